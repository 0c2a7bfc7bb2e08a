/* lexcut: Chinese word cutting, part-of-speech tagging and keyword
 * extraction through plain C functions.
 *
 * Texts and paths are 8-bit; texts are UTF-8 and lengths are byte counts.
 * Result arrays are allocated by the library and given back to FreeWords
 * (or FreeWordTags for Tag); their word pointers point into the caller's
 * text and stay valid as long as that text does.
 *
 * Failures: NewJieba and NewExtractor answer NULL, with a message on
 * standard error, when a data file is missing, unreadable or of a form
 * cppjieba cannot load.
 * A NULL handle, text or result pointer is answered with NULL (or false,
 * or a count of 0). Text that is not valid UTF-8 makes Cut answer NULL and
 * CutWithoutTagName, Tag and Extract answer an empty result.
 *
 * Calls on one handle may overlap, except JiebaInsertUserWord, which
 * changes the dictionary the others read. */
#ifndef LEXCUT_JIEBA_H
#define LEXCUT_JIEBA_H

#include <stdbool.h>
#include <stddef.h>

#if defined(__GNUC__)
#define LEXCUT_EXPORT __attribute__((visibility("default")))
#else
#define LEXCUT_EXPORT
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef void* SegmenterHandle;
typedef void* ExtractorHandle;

/* One word of a Cut, CutWithoutTagName or Extract result; an array ends
 * with the record {NULL, 0}. */
typedef struct WordSpan {
  const char* word;
  size_t length;
} WordSpan;

/* One word of a Tag result; the array has no terminating record, its
 * length is returned separately. */
typedef struct TaggedWordSpan {
  const char* word;
  size_t length;
  char* tag;
} TaggedWordSpan;

/* user_dict_path may name several files separated by '|' or ';', or be
 * empty for none. */
LEXCUT_EXPORT SegmenterHandle NewJieba(const char* dict_path, const char* hmm_path, const char* user_dict_path);
LEXCUT_EXPORT void FreeJieba(SegmenterHandle handle);

/* NULL also when the words do not tile exactly `length` bytes. */
LEXCUT_EXPORT WordSpan* Cut(SegmenterHandle handle, const char* text, size_t length);
/* Leaves out every word whose tag equals tag_name. */
LEXCUT_EXPORT WordSpan* CutWithoutTagName(SegmenterHandle handle, const char* text, size_t length,
                                          const char* tag_name);
/* Stores the number of records in *count. */
LEXCUT_EXPORT TaggedWordSpan* Tag(SegmenterHandle handle, const char* text, size_t length, int* count);

/* Either function releases any result array, tag texts included. */
LEXCUT_EXPORT void FreeWords(WordSpan* words);
LEXCUT_EXPORT void FreeWordTags(TaggedWordSpan* words);

/* False for an empty word or one that is not valid UTF-8. */
LEXCUT_EXPORT bool JiebaInsertUserWord(SegmenterHandle handle, const char* word);

LEXCUT_EXPORT ExtractorHandle NewExtractor(const char* dict_path, const char* hmm_path, const char* idf_path,
                                           const char* stop_words_path, const char* user_dict_path);
/* The top_n keywords of the text up to its NUL, but never past `length`
 * bytes; each record points at the keyword's first occurrence. */
LEXCUT_EXPORT WordSpan* Extract(ExtractorHandle handle, const char* text, size_t length, size_t top_n);
LEXCUT_EXPORT void FreeExtractor(ExtractorHandle handle);

#ifdef __cplusplus
}
#endif

#endif
