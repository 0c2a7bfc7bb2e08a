/*
 * Puts a C interface over cppjieba's segmenter, tagger and keyword extractor. A handle is an
 * opaque pointer to a heap object, built once its data files have passed their checks, and goes
 * back to the matching free function. Cutting, tagging and extraction check the text, run cppjieba
 * inside Guarded and turn its output into byte spans of the caller's text, held in one malloc
 * block. An inserted user word enters the same trie that later cuts and tags on that handle read.
 */
#include "jieba.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <cppjieba/DictTrie.hpp>
#include <cppjieba/HMMModel.hpp>
#include <cppjieba/KeywordExtractor.hpp>
#include <cppjieba/MPSegment.hpp>
#include <cppjieba/MixSegment.hpp>
#include <cppjieba/PosTagger.hpp>

#include "data_files.h"
#include "report_error.h"
#include "utf8_check.h"
#include "word_length.h"

namespace {

using lexcut::ReportError;
using TagPairs = std::vector<std::pair<std::string, std::string>>;

// MixSegment's cut read as byte spans of the caller's text: the same word
// ranges, without the string cppjieba makes of every word.
class SpanCutter : public cppjieba::MixSegment {
public:
  using MixSegment::MixSegment;

  WordSpan* CutToSpans(const char* text, size_t length) const;
};

// cppjieba's Jieba class cannot serve: it also loads the keyword files.
struct Segmenter {
  // Members are initialised in declaration order, so trie and model must stay declared above mp
  // and mix, which take their addresses. Those addresses point into this same object, so a
  // Segmenter must not be copied or moved.
  Segmenter(const std::string& dict_path, const std::string& hmm_path, const std::string& user_dict_path)
      : trie(dict_path, user_dict_path), model(hmm_path), mp(&trie), mix(&trie, &model) {}

  cppjieba::DictTrie trie;  // not const: JiebaInsertUserWord changes it
  cppjieba::HMMModel model;
  cppjieba::MPSegment mp;
  SpanCutter mix;
  cppjieba::PosTagger tagger;
};

// The cast checks nothing: the handle must come from NewJieba. Null passes through as null.
Segmenter* AsSegmenter(SegmenterHandle handle) { return static_cast<Segmenter*>(handle); }

cppjieba::KeywordExtractor* AsExtractor(ExtractorHandle handle) {
  return static_cast<cppjieba::KeywordExtractor*>(handle);
}

// No C++ exception may reach a C caller.
template <typename Result, typename Body>
Result Guarded(Result failure, Body body) noexcept {
  // After either catch, control falls through to the last line and the caller gets `failure`. This
  // covers exceptions only; a cppjieba call that ends the process has to be prevented beforehand.
  try {
    return body();
  } catch (const std::exception& error) {
    ReportError(error.what());
  } catch (...) {
    ReportError("unexpected failure");
  }
  return failure;
}

bool IsTextUsable(const char* text, size_t length) {
  if (lexcut::IsValidUtf8(text, length)) {
    return true;
  }
  ReportError("text is not valid UTF-8");
  return false;
}

// A null answer then always means the memory could not be had, also for
// an empty result.
void* AllocateResult(size_t bytes) { return std::malloc(bytes > 0 ? bytes : 1); }

// One record more than `count` leaves room for the terminator: 3 words take 4 records. malloc
// leaves the memory unset, so the caller must write that last record itself.
WordSpan* AllocateSpans(size_t count) { return static_cast<WordSpan*>(AllocateResult((count + 1) * sizeof(WordSpan))); }

WordSpan* SpanCutter::CutToSpans(const char* text, size_t length) const {
  // The copy holds the same bytes as `text`, so offsets found in it apply to the caller's buffer
  // too.
  const std::string sentence(text, length);
  cppjieba::PreFilter filter(symbols_, sentence);
  // The ranges hold iterators into runes owned by `filter`, which must therefore outlive the loop
  // that reads them.
  std::vector<cppjieba::WordRange> ranges;
  ranges.reserve(length / 2);
  // The filter splits the sentence at separator symbols, and the words of each piece are appended
  // in text order. Passing true lets the HMM model join characters the dictionary does not cover.
  while (filter.HasNext()) {
    const cppjieba::PreFilter::Range range = filter.Next();
    Cut(range.begin, range.end, ranges, true);
  }
  WordSpan* spans = AllocateSpans(ranges.size());
  if (!spans) {
    return nullptr;
  }
  // The words tile the text; anything else is a fault worth refusing.
  size_t offset = 0;
  for (size_t i = 0; i < ranges.size(); ++i) {
    const cppjieba::WordRange& r = ranges[i];
    // `right` is the word's last character, not one past it, so its own length is added. Two
    // 3-byte characters at offsets 6 and 9 give 9 + 3 - 6 = 6 bytes.
    const size_t size = r.right->offset + r.right->len - r.left->offset;
    if (r.left->offset != offset) {
      std::free(spans);
      return nullptr;
    }
    spans[i] = {text + offset, size};
    offset += size;
  }
  // The loop finds gaps between words; this finds a missing tail. Words of 6 and 2 bytes in a
  // 9-byte text end at 8, and the result is refused.
  if (offset != length) {
    std::free(spans);
    return nullptr;
  }
  spans[ranges.size()] = {nullptr, 0};
  return spans;
}

// Holds the terminator alone, so a caller can tell "no words" from the null that reports a
// failure.
WordSpan* EmptySpans() {
  WordSpan* spans = AllocateSpans(0);
  if (spans) {
    spans[0] = {nullptr, 0};
  }
  return spans;
}

// Text that is not UTF-8 tags to no pairs, as cppjieba does with text it
// cannot decode.
TagPairs TagText(const Segmenter& segmenter, const char* text, size_t length) {
  TagPairs pairs;
  if (IsTextUsable(text, length)) {
    // The tagger has no dictionary of its own; `mix` both cuts the text and supplies the
    // dictionary with the tags.
    segmenter.tagger.Tag(std::string(text, length), pairs, segmenter.mix);
  }
  return pairs;
}

// Must run before the paths are used as std::string, which cannot be built from null. An empty
// path passes here.
bool AllPathsGiven(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (!path) {
      ReportError("a data file path is null");
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" {

SegmenterHandle NewJieba(const char* dict_path, const char* hmm_path, const char* user_dict_path) {
  if (!AllPathsGiven({dict_path, hmm_path, user_dict_path})) {
    return nullptr;
  }
  // Evaluation stops at the first file refused, so later ones are not read.
  if (!lexcut::CheckDictionary(dict_path) || !lexcut::CheckHmmModel(hmm_path) ||
      !lexcut::CheckUserDictionaries(user_dict_path)) {
    return nullptr;
  }
  return Guarded<SegmenterHandle>(nullptr, [&] { return new Segmenter(dict_path, hmm_path, user_dict_path); });
}

// Deleting through the real type runs the destructors of the trie and model; a null handle does
// nothing.
void FreeJieba(SegmenterHandle handle) { delete AsSegmenter(handle); }

WordSpan* Cut(SegmenterHandle handle, const char* text, size_t length) {
  if (!handle || !text || !IsTextUsable(text, length)) {
    return nullptr;
  }
  return Guarded<WordSpan*>(nullptr, [&] { return AsSegmenter(handle)->mix.CutToSpans(text, length); });
}

WordSpan* CutWithoutTagName(SegmenterHandle handle, const char* text, size_t length, const char* tag_name) {
  if (!handle || !text || !tag_name) {
    return nullptr;
  }
  return Guarded<WordSpan*>(nullptr, [&]() -> WordSpan* {
    const TagPairs pairs = TagText(*AsSegmenter(handle), text, length);
    // Sized for the case that no word is left out; `kept` then marks where the terminator goes,
    // and records after it stay unused.
    WordSpan* spans = AllocateSpans(pairs.size());
    if (!spans) {
      return nullptr;
    }
    size_t kept = 0;
    size_t offset = 0;
    for (const auto& [word, tag] : pairs) {
      if (tag != tag_name) {
        spans[kept++] = {text + offset, word.size()};
      }
      // Advances for dropped words too, as the pairs carry no positions. With words of 6, 3 and 6
      // bytes and the middle one dropped, the spans start at 0 and 9.
      offset += word.size();
    }
    spans[kept] = {nullptr, 0};
    return spans;
  });
}

// One block holds the records followed by their tag texts, so that the
// single free() of FreeWordTags releases everything.
TaggedWordSpan* Tag(SegmenterHandle handle, const char* text, size_t length, int* count) {
  // Cleared before anything can fail, so each null return leaves a count of 0.
  if (count) {
    *count = 0;
  }
  if (!handle || !text || !count) {
    return nullptr;
  }
  return Guarded<TaggedWordSpan*>(nullptr, [&]() -> TaggedWordSpan* {
    const TagPairs pairs = TagText(*AsSegmenter(handle), text, length);
    if (pairs.size() > INT_MAX) {
      return nullptr;
    }
    // Each tag needs its bytes and a NUL: tags "n" and "v" take 4 bytes.
    size_t tag_bytes = 0;
    for (const auto& pair : pairs) {
      tag_bytes += pair.second.size() + 1;
    }
    const size_t record_bytes = pairs.size() * sizeof(TaggedWordSpan);
    auto* records = static_cast<TaggedWordSpan*>(AllocateResult(record_bytes + tag_bytes));
    if (!records) {
      return nullptr;
    }
    // The records come first because they need malloc's alignment, while chars can start anywhere.
    // With 24-byte records, two words put the first tag at byte 48.
    char* tag_text = reinterpret_cast<char*>(records) + record_bytes;
    size_t offset = 0;
    for (size_t i = 0; i < pairs.size(); ++i) {
      const auto& [word, tag] = pairs[i];
      std::memcpy(tag_text, tag.c_str(), tag.size() + 1);
      records[i] = {text + offset, word.size(), tag_text};
      tag_text += tag.size() + 1;
      offset += word.size();
    }
    *count = static_cast<int>(pairs.size());
    return records;
  });
}

void FreeWords(WordSpan* words) { std::free(words); }

void FreeWordTags(TaggedWordSpan* words) { std::free(words); }

bool JiebaInsertUserWord(SegmenterHandle handle, const char* word) {
  // cppjieba answers true for an empty word although it inserts nothing.
  if (!handle || !word || word[0] == '\0' || !IsTextUsable(word, std::strlen(word))) {
    return false;
  }
  return Guarded(false, [&] {
    // The limit counts characters, not bytes: a word of three 3-byte characters counts as 3.
    cppjieba::Unicode runes;
    if (!cppjieba::DecodeUTF8RunesInString(word, runes) || !lexcut::FitsTrie(runes.size())) {
      ReportError("word is longer than " + std::to_string(cppjieba::MAX_WORD_LENGTH) + " characters");
      return false;
    }
    return AsSegmenter(handle)->trie.InsertUserWord(word, "u");
  });
}

ExtractorHandle NewExtractor(const char* dict_path, const char* hmm_path, const char* idf_path,
                             const char* stop_words_path, const char* user_dict_path) {
  if (!AllPathsGiven({dict_path, hmm_path, idf_path, stop_words_path, user_dict_path})) {
    return nullptr;
  }
  if (!lexcut::CheckDictionary(dict_path) || !lexcut::CheckHmmModel(hmm_path) || !lexcut::CheckIdfTable(idf_path) ||
      !lexcut::CheckStopWords(stop_words_path) || !lexcut::CheckUserDictionaries(user_dict_path)) {
    return nullptr;
  }
  return Guarded<ExtractorHandle>(nullptr, [&] {
    return new cppjieba::KeywordExtractor(dict_path, hmm_path, idf_path, stop_words_path, user_dict_path);
  });
}

WordSpan* Extract(ExtractorHandle handle, const char* text, size_t length, size_t top_n) {
  if (!handle || !text) {
    return nullptr;
  }
  // Up to the NUL as before, but a text without one is not read past length.
  const size_t text_length = strnlen(text, length);
  // Only the part before the NUL is checked and searched: for "ab", NUL, "cd" with length 5,
  // text_length is 2, and bytes after the NUL cannot make the text invalid.
  if (!IsTextUsable(text, text_length)) {
    return EmptySpans();
  }
  return Guarded<WordSpan*>(nullptr, [&]() -> WordSpan* {
    std::vector<cppjieba::KeywordExtractor::Word> keywords;
    AsExtractor(handle)->Extract(std::string(text, text_length), keywords, top_n);
    // Sized by what was found, which can be fewer than top_n.
    WordSpan* spans = AllocateSpans(keywords.size());
    if (!spans) {
      return nullptr;
    }
    // Every keyword has at least one offset: it was counted where it stands.
    for (size_t i = 0; i < keywords.size(); ++i) {
      spans[i] = {text + keywords[i].offsets.front(), keywords[i].word.size()};
    }
    spans[keywords.size()] = {nullptr, 0};
    return spans;
  });
}

void FreeExtractor(ExtractorHandle handle) { delete AsExtractor(handle); }

}  // extern "C"
