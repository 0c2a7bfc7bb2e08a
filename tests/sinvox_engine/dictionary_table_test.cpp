// The dictionary tables read from the files as they lie: a broken word
// table is refused with its reason, and the character table keeps the
// later line of a character whatever order its lines are in.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "pinyin.h"
#include "sinvox_test_support.h"
#include "word_table.h"

namespace sinvox {
namespace {

using sinvox_test::TempDir;

// Copies bytes because a field may lie at an unaligned offset. The string must already reach at
// least four bytes past `at`; nothing here checks it.
void Put32(std::string& bytes, size_t at, uint32_t value) { std::memcpy(&bytes[at], &value, 4); }
uint32_t Get32(const std::string& bytes, size_t at) {
  uint32_t value;
  std::memcpy(&value, &bytes[at], 4);
  return value;
}

// Header fields of "words.bin" and the fields of its first entry.
constexpr size_t kVersion = 4, kEntries = 8, kSlots = 12, kKeys = 16, kTextBytes = 20, kUnknownCost = 24;
// The four magic bytes and six fields of four bytes each, the last one at 24.
constexpr size_t kHeaderBytes = 28;
// Offsets from the start of an entry. The character count is changed as a single byte, the cost as
// a float.
constexpr size_t kKey = 0, kText = 4, kChars = 8, kCost = 12;

TEST(WordTableRead, TheInstalledTableReadsWordsWhereTheyLie) {
  TempDir dir;
  sinvox_test::WriteText(dir.Path("words.bin"), sinvox_test::ReadBytes(sinvox_test::kAppDir + "/dict/words.bin"));
  std::string error;
  std::unique_ptr<WordTable> table = WordTable::Read(dir.Path("words.bin"), error);
  ASSERT_NE(table, nullptr) << error;
  // The lookup takes the whole word and gives one reading per character, so index 2 is the last of
  // the three.
  std::optional<std::vector<Reading>> reading = table->ReadingOf(U"\u5c55\u89c8\u9986");  // 展览馆
  ASSERT_TRUE(reading);
  ASSERT_EQ(reading->size(), 3u);
  EXPECT_EQ((*reading)[2].pinyin, "guan");
  EXPECT_EQ((*reading)[2].tone, 3);
  // Cut answers with word lengths in characters: the first two form one word and the third stands
  // alone, though ReadingOf knows all three as one entry.
  EXPECT_EQ(table->Cut(U"\u5c55\u89c8\u9986", false), (std::vector<size_t>{2, 1}));
}

TEST(WordTableRead, ABrokenTableIsRefusedWithItsReason) {
  const std::string good = sinvox_test::ReadBytes(sinvox_test::kAppDir + "/dict/words.bin");
  // The header fields are read below without a bounds check, so a file that is too small must end
  // the test here.
  ASSERT_GT(good.size(), kHeaderBytes);
  const uint32_t slots = Get32(good, kSlots), entries = Get32(good, kEntries), keys = Get32(good, kKeys);
  // The slots follow the header at four bytes each, and the entries follow the slots: with 8 slots
  // the first entry would lie at 28 + 32 = 60.
  const size_t entry = kHeaderBytes + 4 * size_t(slots);
  auto putFloat = [](std::string& bytes, size_t at, float value) { std::memcpy(&bytes[at], &value, 4); };
  // Several cases use the first value out of range, such as a key equal to the key count or a text
  // offset equal to the text size. The slot count 1u << 31 is a power of two, so only the file
  // size can rule it out; its 4 * 2^31 bytes would wrap to 0 in 32 bits. A NaN cost compares false
  // with everything, so a plain test for a negative value would let it through.
  const struct {
    const char* what;
    std::function<void(std::string&)> spoil;
    const char* reason;
  } cases[] = {
      {"a header cut short", [](std::string& b) { b.resize(kHeaderBytes - 1); }, " is too short"},
      {"another magic", [](std::string& b) { b[3] = 'X'; }, " is not a word table"},
      {"another version", [](std::string& b) { Put32(b, kVersion, 2); }, " is not a word table"},
      {"slots not a power of two", [&](std::string& b) { Put32(b, kSlots, slots - 1); }, " is not a word table"},
      {"as many entries as slots", [&](std::string& b) { Put32(b, kEntries, slots); }, " is not a word table"},
      {"slots past the end", [](std::string& b) { Put32(b, kSlots, 1u << 31); }, " is not a word table"},
      {"texts one byte short", [](std::string& b) { b.pop_back(); }, " is not a word table"},
      {"a slot past the entries", [&](std::string& b) { Put32(b, kHeaderBytes, entries + 1); }, " is not a word table"},
      {"a key past the keys", [&](std::string& b) { Put32(b, entry + kKey, keys); }, " is not a word table"},
      {"a word of no characters", [&](std::string& b) { b[entry + kChars] = 0; }, " is not a word table"},
      {"a word of nine characters", [&](std::string& b) { b[entry + kChars] = 9; }, " is not a word table"},
      {"a reading past the texts", [&](std::string& b) { Put32(b, entry + kText, Get32(b, kTextBytes)); },
       " is not a word table"},
      {"a negative cost", [&](std::string& b) { putFloat(b, entry + kCost, -1); }, " is not a word table"},
      {"an unknown cost not a number", [&](std::string& b) { putFloat(b, kUnknownCost, std::nanf("")); },
       " is not a word table"},
  };
  TempDir dir;
  const std::string path = dir.Path("words.bin");
  for (const auto& c : cases) {
    // Each case spoils a fresh copy, so exactly one kind of damage is behind each refusal.
    std::string bytes = good;
    c.spoil(bytes);
    sinvox_test::WriteText(path, bytes);
    std::string error;
    EXPECT_EQ(WordTable::Read(path, error), nullptr) << c.what;
    EXPECT_EQ(error, path + c.reason) << c.what;
  }
}

// A missing file and a folder get the same message, which differs from the one for bad contents.
TEST(WordTableRead, WhatIsNoFileIsNotOpened) {
  TempDir dir;
  ASSERT_EQ(::mkdir(dir.Path("folder.bin").c_str(), 0700), 0);
  for (const std::string& path : {dir.Path("missing.bin"), dir.Path("folder.bin")}) {
    std::string error;
    EXPECT_EQ(WordTable::Read(path, error), nullptr) << path;
    EXPECT_EQ(error, "cannot open " + path);
  }
}

TEST(PinyinTableRead, TheLaterLineOfACharacterHoldsInAnyOrder) {
  struct Expected {
    char32_t code;
    const char* pinyin;  // null: no reading
    int tone;
  };
  // The second text mixes accepted forms (a tab, a CRLF ending, a 0x prefix, a trailing word, no
  // final newline) with lines that give no reading: no tone digit, a code that is not hexadecimal,
  // tone 6. In it 957F comes first as chang2 and later as zhang3, with a lower code between them,
  // and zhang3 must hold.
  const struct {
    const char* what;
    const char* text;
    std::vector<Expected> expected;
  } cases[] = {
      {"lines in order", "4F60 ni2\n4F60 ni3\n597D hao3\n", {{0x4F60, "ni", 3}, {0x597D, "hao", 3}}},
      {"lines out of order",
       "# readings\n957F chang2\n4F60\tni3\r\n0x5927 da4 big\n957F zhang3\n4E00 yi\nzz hao3\n4E8C er6\n5927 dai4",
       {{0x4F60, "ni", 3}, {0x5927, "dai", 4}, {0x957F, "zhang", 3}, {0x4E00, nullptr, 0}, {0x4E8C, nullptr, 0}}},
  };
  TempDir dir;
  for (const auto& c : cases) {
    sinvox_test::WriteText(dir.Path("pinyin.txt"), c.text);
    std::unique_ptr<PinyinTable> table = PinyinTable::Read(dir.Path("pinyin.txt"));
    ASSERT_NE(table, nullptr) << c.what;
    for (const Expected& e : c.expected) {
      const Reading* reading = table->Find(e.code);
      // A character without a reading is reported as a null pointer, so there is nothing further
      // to compare.
      if (!e.pinyin) {
        EXPECT_EQ(reading, nullptr) << c.what << " " << std::hex << uint32_t(e.code);
        continue;
      }
      ASSERT_NE(reading, nullptr) << c.what << " " << std::hex << uint32_t(e.code);
      EXPECT_EQ(reading->pinyin, e.pinyin) << c.what;
      EXPECT_EQ(reading->tone, e.tone) << c.what;
    }
  }
}

TEST(PinyinTableRead, ATableWithoutReadingsIsNone) {
  TempDir dir;
  sinvox_test::WriteText(dir.Path("empty.txt"), "");
  // Neither line yields a reading, the first for want of a tone and the second of a code, so a
  // file that opens can still give no table.
  sinvox_test::WriteText(dir.Path("bad.txt"), "4F60 ni\nhello\n");
  ASSERT_EQ(::mkdir(dir.Path("folder.txt").c_str(), 0700), 0);
  for (const char* name : {"missing.txt", "empty.txt", "bad.txt", "folder.txt"})
    EXPECT_EQ(PinyinTable::Read(dir.Path(name)), nullptr) << name;
}

}  // namespace
}  // namespace sinvox
