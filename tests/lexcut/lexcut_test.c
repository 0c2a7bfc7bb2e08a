/* The library as an outside C caller sees it: only the public header, only
 * the library. Expected words and tags are cppjieba's own answers for the
 * same sentences and the shipped dictionaries. */
#define _POSIX_C_SOURCE 200809L

#include "jieba.h"

#include <limits.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <unistd.h>

/* Counted by CHECK and turned into the exit code at the end of main. The one test that runs a
   second thread joins it, so two threads never count at once. */
static int failures;

/* Prints the failed condition and carries on, so code after a CHECK must test a pointer again
   before using it. It writes to stdout because stderr is redirected during a capture. */
#define CHECK(cond)                                                          \
  do {                                                                       \
    if (!(cond)) {                                                           \
      fprintf(stdout, "%s:%d: failed: %s (%s)\n", __FILE__, __LINE__, #cond, \
              current_case);                                                 \
      ++failures;                                                            \
    }                                                                        \
  } while (0)

/* Names the running case in failure messages. It is set before the checks and points at text that
   outlives them. */
static const char* current_case = "";

/* The closing NULL of a word list takes up one of these places. */
enum { MAX_WORDS = 32 };

static char data_dir[PATH_MAX];
static char scratch_dir[PATH_MAX];

/* A few paths live at once (one call builds up to five). */
static const char* InFolder(const char* folder, const char* name) {
  static char paths[8][PATH_MAX];
  static int next;
  char* path = paths[next++ % 8];
  /* snprintf answers the length it needed, so a result of PATH_MAX or more means the path was cut
     short. Going on would open some other file. */
  if (snprintf(path, PATH_MAX, "%s/%s", folder, name) >= PATH_MAX) {
    fprintf(stdout, "path too long: %s/%s\n", folder, name);
    exit(2);
  }
  return path;
}

static const char* DataFile(const char* name) { return InFolder(data_dir, name); }

static const char* ScratchFile(const char* name) { return InFolder(scratch_dir, name); }

static SegmenterHandle OpenSegmenter(void) {
  return NewJieba(DataFile("jieba.dict.utf8"), DataFile("hmm_model.utf8"),
                  DataFile("user.dict.utf8"));
}

/* The extractor takes the IDF table and the stop words before the user dictionary, so the order
   differs from a mere extension of NewJieba's. */
static ExtractorHandle OpenExtractor(void) {
  return NewExtractor(DataFile("jieba.dict.utf8"), DataFile("hmm_model.utf8"),
                      DataFile("idf.utf8"), DataFile("stop_words.utf8"),
                      DataFile("user.dict.utf8"));
}

/* ---- checks shared by the groups ---- */

static size_t SpanCount(const WordSpan* spans) {
  /* Relies on the closing entry whose word is NULL; the array itself must not be NULL. */
  size_t count = 0;
  while (spans[count].word) {
    ++count;
  }
  return count;
}

/* A span is not ended by a NUL, so it is compared by length. The lengths are compared first, which
   keeps memcmp inside both strings. */
static int SpanIs(const char* word, size_t length, const char* expected) {
  return length == strlen(expected) && memcmp(word, expected, length) == 0;
}

/* Each span must begin exactly where the last one ended, so gaps, overlaps and copies of the text
   are all caught. The spans point into the caller's own buffer, and the closing entry must have
   length 0. */
static void CheckSpansTile(const WordSpan* spans, const char* text, size_t length) {
  const char* next = text;
  for (; spans->word; ++spans) {
    CHECK(spans->word == next);
    CHECK(spans->length > 0);
    next += spans->length;
  }
  CHECK(spans->length == 0);
  CHECK(next == text + length);
}

/* Takes the end from the count, as Tag reports one, instead of looking for a closing entry. */
static void CheckTaggedSpansTile(const TaggedWordSpan* spans, int count, const char* text,
                                 size_t length) {
  const char* next = text;
  for (int i = 0; i < count; ++i) {
    CHECK(spans[i].word == next);
    CHECK(spans[i].length > 0);
    next += spans[i].length;
  }
  CHECK(next == text + length);
}

static void CheckWords(const WordSpan* spans, const char* const* expected) {
  size_t i = 0;
  for (; expected[i]; ++i) {
    CHECK(spans[i].word != NULL);
    /* Stops at the first missing word, since entries behind the closing one must not be read. */
    if (!spans[i].word) {
      return;
    }
    CHECK(SpanIs(spans[i].word, spans[i].length, expected[i]));
  }
  /* The result must end with the expected list: a surplus word fails here. */
  CHECK(spans[i].word == NULL);
}

/* A copy with no NUL after it, so that the sanitizer build catches any read
 * past the given length. */
static char* ExactCopy(const char* bytes, size_t length) {
  /* malloc(0) may answer NULL, so an empty text still gets one byte. */
  char* copy = malloc(length > 0 ? length : 1);
  memcpy(copy, bytes, length);
  return copy;
}

/* Standard error of the calls between the two, as read back. */
static FILE* capture;
/* Holds the real standard error while the descriptor points at the temporary file. There is one
   such place, so captures cannot be nested. */
static int saved_stderr;

/* Flushing first sends earlier output to the real stream. The descriptor itself is redirected, so
   messages written inside the library are caught no matter which stream code it uses. */
static void BeginCapture(void) {
  fflush(stderr);
  capture = tmpfile();
  saved_stderr = dup(STDERR_FILENO);
  dup2(fileno(capture), STDERR_FILENO);
}

static int EndCaptureSaidSomething(void) {
  /* Output still buffered has to reach the temporary file before the descriptor is put back, or it
     would appear on the real stream and be missed here. */
  fflush(stderr);
  dup2(saved_stderr, STDERR_FILENO);
  close(saved_stderr);
  char head[8] = {0};
  /* The duplicated descriptor shares its position with the file, which now stands at the end of
     what was written. Without rewinding nothing would be read. */
  rewind(capture);
  /* Reads at most seven bytes, the length of the prefix looked for, and the zeroed eighth byte
     ends the string. */
  const size_t read = fread(head, 1, sizeof head - 1, capture);
  fclose(capture);
  return read > 0 && strncmp(head, "lexcut:", 7) == 0;
}

/* ---- cutting, tagging, extraction on known sentences ---- */

static const struct {
  const char* text;
  const char* words[MAX_WORDS];
} kCutCases[] = {
    {"我来到北京清华大学", {"我", "来到", "北京", "清华大学", NULL}},
    {"他来到了网易杭研大厦", {"他", "来到", "了", "网易", "杭研", "大厦", NULL}},
    {"小明硕士毕业于中国科学院计算所，后在日本京都大学深造",
     {"小明", "硕士", "毕业", "于", "中国科学院", "计算所", "，", "后", "在", "日本京都大学",
      "深造", NULL}},
    {"蓝翔区块链云计算", {"蓝翔", "区块链", "云计算", NULL}},
    {"", {NULL}},
};

/* The text is an exact copy that must stay alive until the spans have been checked, because they
   point into it. */
static void TestCut(SegmenterHandle segmenter) {
  for (size_t i = 0; i < sizeof kCutCases / sizeof kCutCases[0]; ++i) {
    current_case = kCutCases[i].text;
    const size_t length = strlen(kCutCases[i].text);
    char* text = ExactCopy(kCutCases[i].text, length);
    WordSpan* spans = Cut(segmenter, text, length);
    CHECK(spans != NULL);
    if (spans) {
      CheckWords(spans, kCutCases[i].words);
      CheckSpansTile(spans, text, length);
    }
    FreeWords(spans);
    free(text);
  }
}

/* Passed directly, without a copy, where a test needs text that goes on past the given length. */
static const char* const kTractor =
    "我是拖拉机学院手扶拖拉机专业的。不用多久，我就会升职加薪，当上CEO，走上人生巅峰。";

static const struct {
  const char* text;
  const char* pairs[2 * MAX_WORDS]; /* word, tag, word, tag, ..., NULL */
} kTagCases[] = {
    {"我来到北京清华大学", {"我", "r", "来到", "v", "北京", "ns", "清华大学", "nt", NULL}},
    {"他来到了网易杭研大厦",
     {"他", "r", "来到", "v", "了", "ul", "网易", "n", "杭研", "x", "大厦", "n", NULL}},
    {"我是拖拉机学院手扶拖拉机专业的。不用多久，我就会升职加薪，当上CEO，走上人生巅峰。",
     {"我", "r", "是", "v", "拖拉机", "n", "学院", "n", "手扶拖拉机", "n", "专业", "n",
      "的", "uj", "。", "x", "不用", "v", "多久", "m", "，", "x", "我", "r",
      "就", "d", "会", "v", "升职", "v", "加薪", "nr", "，", "x", "当上", "t",
      "CEO", "eng", "，", "x", "走上", "v", "人生", "n", "巅峰", "n", "。", "x", NULL}},
    /* The user dictionary's words carry its tags, or none ("x" by rule). */
    {"蓝翔区块链云计算", {"蓝翔", "nz", "区块链", "nz", "云计算", "x", NULL}},
};

/* Words and tags are compared pair by pair, then the spans are checked to cover the text without
   gaps. */
static void TestTag(SegmenterHandle segmenter) {
  for (size_t i = 0; i < sizeof kTagCases / sizeof kTagCases[0]; ++i) {
    current_case = kTagCases[i].text;
    const char* const* pairs = kTagCases[i].pairs;
    const size_t length = strlen(kTagCases[i].text);
    char* text = ExactCopy(kTagCases[i].text, length);
    /* Starts at -1 so that a call which never writes the count cannot pass for one that found
       nothing. */
    int count = -1;
    TaggedWordSpan* spans = Tag(segmenter, text, length, &count);
    CHECK(spans != NULL);
    int expected_count = 0;
    while (pairs[2 * expected_count]) {
      ++expected_count;
    }
    CHECK(count == expected_count);
    /* Comparing only when the counts agree keeps k inside both the result and the list of pairs. */
    if (spans && count == expected_count) {
      for (int k = 0; k < count; ++k) {
        CHECK(SpanIs(spans[k].word, spans[k].length, pairs[2 * k]));
        CHECK(strcmp(spans[k].tag, pairs[2 * k + 1]) == 0);
      }
      CheckTaggedSpansTile(spans, count, text, length);
    }
    FreeWordTags(spans);
    free(text);
  }
}

static const struct {
  const char* text;
  /* Words with exactly this tag are dropped; an empty name matches none of the tags in its case
     and keeps the whole cut. */
  const char* tag_name;
  const char* words[MAX_WORDS];
} kCutWithoutTagCases[] = {
    {"我是拖拉机学院手扶拖拉机专业的。不用多久，我就会升职加薪，当上CEO，走上人生巅峰。", "x",
     {"我", "是", "拖拉机", "学院", "手扶拖拉机", "专业", "的", "不用", "多久", "我", "就", "会",
      "升职", "加薪", "当上", "CEO", "走上", "人生", "巅峰", NULL}},
    {"我是拖拉机学院手扶拖拉机专业的。不用多久，我就会升职加薪，当上CEO，走上人生巅峰。", "n",
     {"我", "是", "的", "。", "不用", "多久", "，", "我", "就", "会", "升职", "加薪", "，", "当上",
      "CEO", "，", "走上", "。", NULL}},
    /* Only an exact match leaves a word out: "u" is not "uj" nor "ul". */
    {"他来到了网易杭研大厦", "u", {"他", "来到", "了", "网易", "杭研", "大厦", NULL}},
    {"，。", "x", {NULL}},
    {"我来到北京", "", {"我", "来到", "北京", NULL}},
};

/* The kept words must stand exactly where Tag puts them. */
static void CheckKeptWordsMatchTag(SegmenterHandle segmenter, const WordSpan* spans,
                                   const char* text, size_t length, const char* tag_name) {
  /* Uses Tag as the reference: walks its spans, skips those with the given tag and expects the
     remaining ones in the same order. Both calls work on the same text, so equal positions mean
     equal pointers. */
  int count = 0;
  TaggedWordSpan* tagged = Tag(segmenter, text, length, &count);
  size_t kept = 0;
  for (int k = 0; k < count; ++k) {
    if (strcmp(tagged[k].tag, tag_name) == 0) {
      continue;
    }
    CHECK(spans[kept].word == tagged[k].word);
    CHECK(spans[kept].length == tagged[k].length);
    /* The result ended too early. Leaving the loop here avoids reading past its closing entry. */
    if (!spans[kept].word) {
      break;
    }
    ++kept;
  }
  CHECK(spans[kept].word == NULL && spans[kept].length == 0);
  FreeWordTags(tagged);
}

static void TestCutWithoutTagName(SegmenterHandle segmenter) {
  for (size_t i = 0; i < sizeof kCutWithoutTagCases / sizeof kCutWithoutTagCases[0]; ++i) {
    /* Several cases use the same sentence, so the tag is what tells them apart in a message. */
    current_case = kCutWithoutTagCases[i].tag_name;
    const size_t length = strlen(kCutWithoutTagCases[i].text);
    char* text = ExactCopy(kCutWithoutTagCases[i].text, length);
    /* The kept words are checked twice, against the fixed list and against Tag, which also shows
       that they keep their places in the text when others are left out between them. */
    WordSpan* spans = CutWithoutTagName(segmenter, text, length, kCutWithoutTagCases[i].tag_name);
    CHECK(spans != NULL);
    if (spans) {
      CheckWords(spans, kCutWithoutTagCases[i].words);
      CheckKeptWordsMatchTag(segmenter, spans, text, length, kCutWithoutTagCases[i].tag_name);
    }
    FreeWords(spans);
    free(text);
  }
}

static const struct {
  const char* text;
  /* An upper limit: fewer keywords come back when the text does not hold enough. */
  size_t top_n;
  struct {
    const char* word;
    /* Counted in bytes from the start of the text. 硕士 follows the two characters 小明 of three bytes
       each, so it stands at 6. */
    size_t offset;
  } keywords[8];
} kExtractCases[] = {
    {"我是拖拉机学院手扶拖拉机专业的。不用多久，我就会升职加薪，当上CEO，走上人生巅峰。", 5,
     {{"CEO", 93}, {"升职", 72}, {"加薪", 78}, {"手扶拖拉机", 21}, {"巅峰", 111}, {NULL, 0}}},
    {"小明硕士毕业于中国科学院计算所，后在日本京都大学深造", 5,
     {{"日本京都大学", 54}, {"计算所", 36}, {"小明", 0}, {"深造", 72}, {"硕士", 6}, {NULL, 0}}},
    /* A repeated keyword points at its first occurrence. */
    {"拖拉机，拖拉机", 3, {{"拖拉机", 0}, {NULL, 0}}},
    {"我来到北京清华大学", 0, {{NULL, 0}}},
    {"", 5, {{NULL, 0}}},
};

static void TestExtract(ExtractorHandle extractor) {
  for (size_t i = 0; i < sizeof kExtractCases / sizeof kExtractCases[0]; ++i) {
    current_case = kExtractCases[i].text;
    const size_t length = strlen(kExtractCases[i].text);
    char* text = ExactCopy(kExtractCases[i].text, length);
    WordSpan* spans = Extract(extractor, text, length, kExtractCases[i].top_n);
    CHECK(spans != NULL);
    if (spans) {
      size_t k = 0;
      /* The order of the keywords is part of the expectation. The loop ends with the shorter list,
         and the check after it requires that both have ended, so a missing or surplus keyword
         fails. */
      for (; kExtractCases[i].keywords[k].word && spans[k].word; ++k) {
        /* Comparing addresses, not just letters, is what tells the first occurrence of a repeated
           keyword from a later one. */
        CHECK(spans[k].word == text + kExtractCases[i].keywords[k].offset);
        CHECK(SpanIs(spans[k].word, spans[k].length, kExtractCases[i].keywords[k].word));
      }
      CHECK(kExtractCases[i].keywords[k].word == NULL && spans[k].word == NULL);
    }
    FreeWords(spans);
    free(text);
  }
}

/* A length shorter than the text limits the keywords to those inside it. */
static void TestExtractWithinLength(ExtractorHandle extractor) {
  current_case = "extract within length";
  /* The first 15 characters of kTractor, 45 bytes. CEO stands at byte 93 of the full sentence, so
     it would fall outside the bounds checked below if the length were ignored. */
  const size_t length = strlen("我是拖拉机学院手扶拖拉机专业的");
  WordSpan* spans = Extract(extractor, kTractor, length, 10);
  CHECK(spans != NULL && SpanCount(spans) > 0);
  for (const WordSpan* span = spans; span && span->word; ++span) {
    CHECK(span->word >= kTractor && span->word + span->length <= kTractor + length);
  }
  FreeWords(spans);
}

/* Every span tiles texts beyond the known sentences: ASCII, digits, blanks,
 * four-byte characters, a NUL inside the length. */
static void TestSpansTileMixedText(SegmenterHandle segmenter) {
  static const char kMixed[] = "Hello, 世界! 2024年\t😀 测试\n完成。\0尾巴";
  current_case = "mixed text";
  /* sizeof counts the bytes behind the embedded NUL too, where strlen would stop. One is taken off
     for the terminator the compiler adds. */
  const size_t length = sizeof kMixed - 1;
  WordSpan* spans = Cut(segmenter, kMixed, length);
  CHECK(spans != NULL);
  if (spans) {
    CheckSpansTile(spans, kMixed, length);
  }
  int count = 0;
  TaggedWordSpan* tagged = Tag(segmenter, kMixed, length, &count);
  CheckTaggedSpansTile(tagged, count, kMixed, length);
  FreeWords(spans);
  FreeWordTags(tagged);
}

/* ---- user words ---- */

/* Changes the segmenter's dictionary: run it after the other cuts. */
static void TestUserWordChangesTheCut(SegmenterHandle segmenter) {
  current_case = "user word";
  static const char kText[] = "男默女泪";
  const char* before[] = {"男默", "女泪", NULL};
  const char* after[] = {"男默女泪", NULL};

  /* Shows first that the dictionary does not know the word yet; otherwise the single span after
     the insertion would prove nothing. */
  WordSpan* spans = Cut(segmenter, kText, strlen(kText));
  CheckWords(spans, before);
  FreeWords(spans);

  CHECK(JiebaInsertUserWord(segmenter, "男默女泪"));
  spans = Cut(segmenter, kText, strlen(kText));
  CheckWords(spans, after);
  CheckSpansTile(spans, kText, strlen(kText));
  FreeWords(spans);

  int count = 0;
  TaggedWordSpan* tagged = Tag(segmenter, kText, strlen(kText), &count);
  /* The word was inserted without a tag of its own, and \"u\" is the one Tag is expected to report
     for it. */
  CHECK(count == 1 && strcmp(tagged[0].tag, "u") == 0);
  FreeWordTags(tagged);

  /* Nothing can be inserted for these, so the answer is false. */
  CHECK(!JiebaInsertUserWord(segmenter, ""));
  BeginCapture();
  /* The byte E4 announces a character of three bytes, but an ASCII letter follows, so the word is
     not valid UTF-8 and must be refused with a message. */
  CHECK(!JiebaInsertUserWord(segmenter, "\xE4\x41\x42"));
  CHECK(EndCaptureSaidSomething());
}

/* ---- empty texts and freeing ---- */

static void TestEmptyTextsAndFreeing(SegmenterHandle segmenter) {
  current_case = "empty text";
  static const char kText[] = "我来到北京";
  int count = -1;
  /* An empty text is no failure: the answer is an array to be freed, with the count set to 0. NULL
     is kept for invalid arguments. */
  TaggedWordSpan* tagged = Tag(segmenter, kText, 0, &count);
  CHECK(tagged != NULL && count == 0);
  FreeWordTags(tagged);

  /* FreeWords and FreeWordTags take each other's results. */
  current_case = "free functions interchange";
  WordSpan* spans = Cut(segmenter, kText, strlen(kText));
  FreeWordTags((TaggedWordSpan*)spans);
  tagged = Tag(segmenter, kText, strlen(kText), &count);
  FreeWords((WordSpan*)tagged);
}

/* ---- failures ---- */

static void WriteScratchFile(const char* name, const char* content) {
  /* Replaces a file of the same name. The scratch folder must have been made already, as its path
     goes into the name. */
  FILE* file = fopen(ScratchFile(name), "w");
  fputs(content, file);
  fclose(file);
}

/* A word of `characters` times 字 (three bytes each), then `rest`. */
static char* LongWord(size_t characters, const char* rest) {
  static const char kCharacter[] = "\xE5\xAD\x97";
  /* Room for three bytes per character, the rest and the closing NUL. The caller frees the result. */
  char* word = malloc(characters * 3 + strlen(rest) + 1);
  for (size_t i = 0; i < characters; ++i) {
    memcpy(word + 3 * i, kCharacter, 3);
  }
  strcpy(word + 3 * characters, rest);
  return word;
}

/* Writes the head unchanged and then one long entry. With a good line as the head, a refusal must
   come from the long word behind it. */
static void WriteLongWordFile(const char* name, const char* head, size_t characters,
                              const char* rest) {
  char* word = LongWord(characters, rest);
  FILE* file = fopen(ScratchFile(name), "w");
  fputs(head, file);
  fputs(word, file);
  fclose(file);
  free(word);
}

/* cppjieba never matches a word longer than this many characters. */
enum { LONGEST_WORD = 512, HUGE_WORD = 100000 };

/* One row of four start values, four rows of four transition values and four lines of character
   and value pairs. The broken models differ from this layout by ending early, shortening a row or
   giving a pair two characters. */
static const char kSmallHmm[] =
    "-0.26 -3.14e+100 -3.14e+100 -1.46\n"
    "-3.14e+100 -0.51 -0.91 -3.14e+100\n-0.59 -3.14e+100 -3.14e+100 -0.80\n"
    "-3.14e+100 -0.33 -1.26 -3.14e+100\n-0.72 -3.14e+100 -3.14e+100 -0.66\n"
    "北:-5.1,京:-6.2\n北:-5.3,京:-6.0\n北:-7.1,京:-6.8\n北:-4.9,京:-5.5\n";

/* Small good files stand beside the bad ones, so that each case fails for
 * its one bad file only, without loading the large shipped ones. */
static void MakeScratchFiles(void) {
  /* mkdtemp replaces the X characters in place, so the template is copied into a writable array,
     which afterwards holds the folder's real path. */
  snprintf(scratch_dir, sizeof scratch_dir, "/tmp/lexcut-test-XXXXXX");
  CHECK(mkdtemp(scratch_dir) != NULL);
  WriteScratchFile("small.dict", "北京 5 ns\n大学 7 n\n");
  WriteScratchFile("small.hmm", kSmallHmm);
  WriteScratchFile("small.user", "云计算\n蓝翔 nz\n");
  WriteScratchFile("small.idf", "北京 3.5\n大学 2.5\n");
  WriteScratchFile("small.stop", "的\n");
  WriteScratchFile("empty.utf8", "");
  WriteScratchFile("two_columns.dict", "北京 5 ns\n大学 7\n");
  WriteScratchFile("zero_weight.dict", "北京 0 ns\n");
  WriteScratchFile("zero_decimal_weight.dict", "北京 5 ns\n大学 0.0e5 n\n");
  WriteScratchFile("two_spaces.dict", "北京  5 ns\n");
  /* A decimal weight, a space at a line's end and no last line break all load. */
  WriteScratchFile("loose.dict", "北京 5.5e1 ns \n大学 7 n");
  WriteScratchFile("blank_line.dict", "北京 5 ns\n\n大学 7 n\n");
  WriteScratchFile("truncated.hmm", "-0.26 -3.14e+100 -3.14e+100 -1.46\n");
  WriteScratchFile("bad_row.hmm", "-0.26 -3.14e+100 -1.46\n");
  WriteScratchFile("bad_emission.hmm",
               "1 2 3 4\n1 2 3 4\n1 2 3 4\n1 2 3 4\n1 2 3 4\n"
               "耀:-10.4,北京:-9.1\n耀:-10.4\n耀:-10.4\n耀:-10.4\n");
  WriteScratchFile("negative.idf", "北京 -3\n");
  /* The long words come in pairs around the limit: 512 characters must load and 513 must not,
     which fixes the boundary from both sides. */
  WriteLongWordFile("longest_word.dict", "北京 5 ns\n", LONGEST_WORD, " 3 n\n");
  WriteLongWordFile("longest_word.user", "蓝翔 nz\n", LONGEST_WORD, " nz\n");
  WriteLongWordFile("long_word.dict", "北京 5 ns\n", LONGEST_WORD + 1, " 3 n\n");
  WriteLongWordFile("long_word.user", "蓝翔 nz\n", LONGEST_WORD + 1, "\n");
  WriteLongWordFile("long_tagged_word.user", "", LONGEST_WORD + 1, " nz\n");
  WriteLongWordFile("huge_word.user", "", HUGE_WORD, "\n");
}

/* The list has to name each file that MakeScratchFiles writes. rmdir removes empty folders only,
   so a file left out here would leave the folder behind. */
static void RemoveScratchFiles(void) {
  static const char* const kNames[] = {
      "small.dict",  "small.hmm",     "small.user",  "small.idf",        "small.stop",
      "empty.utf8",  "two_columns.dict", "zero_weight.dict", "zero_decimal_weight.dict",
      "two_spaces.dict", "loose.dict", "blank_line.dict", "truncated.hmm",
      "bad_row.hmm", "bad_emission.hmm", "negative.idf", "longest_word.dict", "longest_word.user",
      "long_word.dict", "long_word.user", "long_tagged_word.user", "huge_word.user"};
  for (size_t i = 0; i < sizeof kNames / sizeof kNames[0]; ++i) {
    unlink(ScratchFile(kNames[i]));
  }
  rmdir(scratch_dir);
}

/* Used as an index into the paths of TestBadDataFilesGiveNull, so the order must match the array
   built there. */
enum Good { DICT, HMM, USER, IDF, STOP };

/* Each case names the one file that is bad; the others are the small good ones. */
static const struct {
  const char* what;
  int extractor; /* NewExtractor, else NewJieba */
  enum Good bad;
  const char* name; /* below the scratch folder; "." for the folder itself, NULL for a NULL path */
} kBadDataCases[] = {
    {"missing dictionary", 0, DICT, "missing.utf8"},
    {"dictionary is a folder", 0, DICT, "."},
    {"empty dictionary", 0, DICT, "empty.utf8"},
    {"dictionary line with two columns", 0, DICT, "two_columns.dict"},
    {"dictionary word of weight 0", 0, DICT, "zero_weight.dict"},
    {"dictionary word of weight 0.0e5", 0, DICT, "zero_decimal_weight.dict"},
    {"dictionary line with two spaces between columns", 0, DICT, "two_spaces.dict"},
    {"blank dictionary line", 0, DICT, "blank_line.dict"},
    {"null dictionary path", 0, DICT, NULL},
    {"dictionary word of 513 characters", 0, DICT, "long_word.dict"},
    {"missing HMM model", 0, HMM, "missing.utf8"},
    {"HMM model ends early", 0, HMM, "truncated.hmm"},
    {"HMM row of three numbers", 0, HMM, "bad_row.hmm"},
    {"HMM emission of two characters", 0, HMM, "bad_emission.hmm"},
    {"missing user dictionary", 0, USER, "missing.utf8"},
    {"null user dictionary path", 0, USER, NULL},
    {"user dictionary word of 513 characters", 0, USER, "long_word.user"},
    {"user dictionary word of 513 characters with a tag", 0, USER, "long_tagged_word.user"},
    {"extractor: missing dictionary", 1, DICT, "missing.utf8"},
    {"extractor: bad HMM model", 1, HMM, "truncated.hmm"},
    {"extractor: missing IDF table", 1, IDF, "missing.utf8"},
    {"extractor: empty IDF table", 1, IDF, "empty.utf8"},
    {"extractor: IDF average not positive", 1, IDF, "negative.idf"},
    {"extractor: missing stop words", 1, STOP, "missing.utf8"},
    {"extractor: empty stop words", 1, STOP, "empty.utf8"},
    {"extractor: missing user dictionary", 1, USER, "missing.utf8"},
    {"extractor: dictionary word of 513 characters", 1, DICT, "long_word.dict"},
    {"extractor: user dictionary word of 513 characters", 1, USER, "long_word.user"},
};

/* The counterpart to the bad files: since the small set loads, a NULL in the next test must come
   from the one file exchanged there. */
static void TestSmallGoodFilesLoad(void) {
  current_case = "small good files";
  SegmenterHandle segmenter =
      NewJieba(ScratchFile("small.dict"), ScratchFile("small.hmm"), ScratchFile("small.user"));
  CHECK(segmenter != NULL);
  FreeJieba(segmenter);
  ExtractorHandle extractor = NewExtractor(ScratchFile("small.dict"), ScratchFile("small.hmm"),
                                           ScratchFile("small.idf"), ScratchFile("small.stop"),
                                           ScratchFile("small.user"));
  CHECK(extractor != NULL);
  FreeExtractor(extractor);

  current_case = "dictionary of loose lines";
  segmenter = NewJieba(ScratchFile("loose.dict"), ScratchFile("small.hmm"), ScratchFile("small.user"));
  CHECK(segmenter != NULL);
  FreeJieba(segmenter);

  /* Words at exactly the limit, in both the main and the user dictionary. */
  current_case = "words of 512 characters";
  segmenter = NewJieba(ScratchFile("longest_word.dict"), ScratchFile("small.hmm"),
                       ScratchFile("longest_word.user"));
  CHECK(segmenter != NULL);
  FreeJieba(segmenter);
}

static void TestBadDataFilesGiveNull(void) {
  for (size_t i = 0; i < sizeof kBadDataCases / sizeof kBadDataCases[0]; ++i) {
    current_case = kBadDataCases[i].what;
    /* Built anew for each case, so an exchanged path does not carry over. Together with the bad
       one, six of the eight path buffers are in use at once. */
    const char* paths[] = {ScratchFile("small.dict"), ScratchFile("small.hmm"), ScratchFile("small.user"),
                           ScratchFile("small.idf"), ScratchFile("small.stop")};
    paths[kBadDataCases[i].bad] = kBadDataCases[i].name ? ScratchFile(kBadDataCases[i].name) : NULL;
    BeginCapture();
    /* A void pointer holds either kind of handle. Which constructor made it is looked up again
       below to pick the matching free function. */
    void* handle = kBadDataCases[i].extractor
                       ? NewExtractor(paths[DICT], paths[HMM], paths[IDF], paths[STOP], paths[USER])
                       : NewJieba(paths[DICT], paths[HMM], paths[USER]);
    /* A NULL alone is not enough: each refused file must also give a message that begins with the
       library's name. */
    CHECK(EndCaptureSaidSomething());
    CHECK(handle == NULL);
    if (kBadDataCases[i].extractor) {
      FreeExtractor(handle);
    } else {
      FreeJieba(handle);
    }
  }
}

/* cppjieba splits the user-dictionary argument into several files. */
static void TestUserDictionaryList(void) {
  /* Has room for two full paths and the separator between them. */
  char list[3 * PATH_MAX];
  current_case = "user dictionary list";
  snprintf(list, sizeof list, "%s|%s", ScratchFile("small.user"), ScratchFile("small.user"));
  SegmenterHandle segmenter = NewJieba(ScratchFile("small.dict"), ScratchFile("small.hmm"), list);
  CHECK(segmenter != NULL);
  FreeJieba(segmenter);

  /* The second separator is tried with one good and one missing file: a single bad entry must make
     the whole call fail. */
  snprintf(list, sizeof list, "%s;%s", ScratchFile("small.user"), ScratchFile("missing.utf8"));
  BeginCapture();
  segmenter = NewJieba(ScratchFile("small.dict"), ScratchFile("small.hmm"), list);
  CHECK(EndCaptureSaidSomething());
  CHECK(segmenter == NULL);
}

/* cppjieba frees its dictionary trie one call deep per character of a word,
 * so a word far past the longest it matches would overflow the stack of the
 * thread that frees the handle. Run on a small stack to find that early. */
static void* LongWordsOnOneThread(void* unused) {
  (void)unused;
  SegmenterHandle segmenter =
      NewJieba(ScratchFile("small.dict"), ScratchFile("small.hmm"), ScratchFile("small.user"));
  CHECK(segmenter != NULL);
  if (!segmenter) {
    return NULL;
  }
  char* longest = LongWord(LONGEST_WORD, "");
  char* too_long = LongWord(LONGEST_WORD + 1, "");
  char* huge = LongWord(HUGE_WORD, "");
  /* The word at the limit must go in. The one a character longer and the huge one must be refused
     before they reach the dictionary. */
  CHECK(JiebaInsertUserWord(segmenter, longest));
  BeginCapture();
  CHECK(!JiebaInsertUserWord(segmenter, too_long));
  CHECK(!JiebaInsertUserWord(segmenter, huge));
  CHECK(EndCaptureSaidSomething());
  /* Getting the 512 characters back as one span shows that the longest word was stored and can be
     matched. */
  WordSpan* spans = Cut(segmenter, longest, strlen(longest));
  CHECK(spans != NULL && SpanCount(spans) == 1);
  FreeWords(spans);
  /* Freed on this thread on purpose, so that walking down the longest word has to fit the small
     stack. */
  FreeJieba(segmenter);
  free(longest);
  free(too_long);
  free(huge);

  BeginCapture();
  /* The same huge word arriving by file must be refused while loading, and whatever was built
     until then is given up on the small stack too. */
  segmenter = NewJieba(ScratchFile("small.dict"), ScratchFile("small.hmm"),
                       ScratchFile("huge_word.user"));
  CHECK(EndCaptureSaidSomething());
  CHECK(segmenter == NULL);
  FreeJieba(segmenter);
  return NULL;
}

static void TestLongWordsAreRefused(void) {
  current_case = "long words";
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  /* 512 KiB is little for a thread but must be enough for the longest permitted word. */
  pthread_attr_setstacksize(&attributes, 512 * 1024);
  pthread_t thread;
  CHECK(pthread_create(&thread, &attributes, LongWordsOnOneThread, NULL) == 0);
  /* Waiting here keeps the thread's checks from overlapping with those of the next test. */
  pthread_join(thread, NULL);
  pthread_attr_destroy(&attributes);
}

static const struct {
  const char* what;
  const char* bytes;
  /* Given separately because a case may end in the middle of its string: four bytes of 我来到 hold
     the first character and one byte of the second. */
  size_t length;
} kBadTextCases[] = {
    {"truncated sequence", "\xE6\x88", 2},
    {"length cuts a character", "我来到", 4},
    {"lead byte before ASCII, which cppjieba would take", "\xE4\x41\x42", 3},
    {"lone continuation byte", "\x80", 1},
    {"overlong '/'", "\xC0\xAF", 2},
    {"surrogate", "\xED\xA0\x80", 3},
    {"above U+10FFFF", "\xF4\x90\x80\x80", 4},
    {"byte 0xFF", "ab\xFF", 3},
};

static void TestBadTextGivesFailureResult(SegmenterHandle segmenter, ExtractorHandle extractor) {
  for (size_t i = 0; i < sizeof kBadTextCases / sizeof kBadTextCases[0]; ++i) {
    current_case = kBadTextCases[i].what;
    const size_t length = kBadTextCases[i].length;
    char* text = ExactCopy(kBadTextCases[i].bytes, length);
    /* One capture covers the four calls, so the check at the end tells that the first output
       carried the library's prefix, not how many messages there were. */
    BeginCapture();

    /* Malformed text has two kinds of failure result. Cut answers NULL, while the other three
       answer an empty array that still has to be freed; Tag also sets its count to 0. */
    CHECK(Cut(segmenter, text, length) == NULL);

    WordSpan* kept = CutWithoutTagName(segmenter, text, length, "x");
    CHECK(kept != NULL && kept[0].word == NULL);
    FreeWords(kept);

    int count = -1;
    TaggedWordSpan* tagged = Tag(segmenter, text, length, &count);
    CHECK(tagged != NULL && count == 0);
    FreeWordTags(tagged);

    WordSpan* keywords = Extract(extractor, text, length, 5);
    CHECK(keywords != NULL && keywords[0].word == NULL);
    FreeWords(keywords);

    CHECK(EndCaptureSaidSomething());
    free(text);
  }
}

static void TestNullArguments(SegmenterHandle segmenter, ExtractorHandle extractor) {
  static const char kText[] = "我来到北京";
  const size_t length = strlen(kText);
  int count = -1;
  current_case = "null arguments";

  /* For a missing argument NULL is the answer throughout, also from the functions that give an
     empty array for malformed text. */
  CHECK(Cut(NULL, kText, length) == NULL);
  CHECK(Cut(segmenter, NULL, length) == NULL);
  CHECK(CutWithoutTagName(NULL, kText, length, "x") == NULL);
  CHECK(CutWithoutTagName(segmenter, NULL, length, "x") == NULL);
  CHECK(CutWithoutTagName(segmenter, kText, length, NULL) == NULL);
  CHECK(Tag(NULL, kText, length, &count) == NULL && count == 0);
  /* Reset so that the 0 left by the call before cannot satisfy the next check. */
  count = -1;
  CHECK(Tag(segmenter, NULL, length, &count) == NULL && count == 0);
  CHECK(Tag(segmenter, kText, length, NULL) == NULL);
  CHECK(!JiebaInsertUserWord(NULL, "北京"));
  CHECK(!JiebaInsertUserWord(segmenter, NULL));
  CHECK(Extract(NULL, kText, length, 5) == NULL);
  CHECK(Extract(extractor, NULL, length, 5) == NULL);
  /* Freeing NULL must do nothing, which lets callers free a result without testing it first. */
  FreeJieba(NULL);
  FreeExtractor(NULL);
  FreeWords(NULL);
  FreeWordTags(NULL);
}

int main(int argc, char** argv) {
  /* The exit code is 2 for a wrong call and 1 for data that cannot be loaded or for failed checks. */
  if (argc != 2) {
    fprintf(stderr, "usage: %s <folder of liblexcut.so and its data files>\n", argv[0]);
    return 2;
  }
  snprintf(data_dir, sizeof data_dir, "%s", argv[1]);

  /* The large dictionaries are loaded once, and both handles are shared by the tests below. */
  SegmenterHandle segmenter = OpenSegmenter();
  ExtractorHandle extractor = OpenExtractor();
  if (!segmenter || !extractor) {
    fprintf(stdout, "cannot load the data files in %s\n", data_dir);
    return 1;
  }

  TestCut(segmenter);
  TestTag(segmenter);
  TestCutWithoutTagName(segmenter);
  TestExtract(extractor);
  TestExtractWithinLength(extractor);
  TestSpansTileMixedText(segmenter);
  TestEmptyTextsAndFreeing(segmenter);
  /* The tests up to the removal read the scratch files, so they must stay between these two calls. */
  MakeScratchFiles();
  TestSmallGoodFilesLoad();
  TestBadDataFilesGiveNull();
  TestUserDictionaryList();
  TestLongWordsAreRefused();
  RemoveScratchFiles();
  TestBadTextGivesFailureResult(segmenter, extractor);
  TestNullArguments(segmenter, extractor);
  TestUserWordChangesTheCut(segmenter);

  FreeExtractor(extractor);
  FreeJieba(segmenter);
  if (failures) {
    fprintf(stdout, "lexcut_test: %d checks failed\n", failures);
    return 1;
  }
  fprintf(stdout, "lexcut_test: all checks passed\n");
  return 0;
}
