#include "ansi_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>

namespace {

struct Case {
  std::u16string wide;
  std::string ansi;
};

TEST(AnsiText, ConvertsBothWays) {
  const Case cases[] = {
      {u"", ""},
      {u"abc", "abc"},
      {u"啊", "\xB0\xA1"},
      {u"你好a",
       "\xC4\xE3\xBA\xC3"
       "a"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ToAnsi(c.wide), c.ansi);
    EXPECT_EQ(FromAnsi(c.ansi), c.wide);
    EXPECT_EQ(GetAnsiLength(c.wide), static_cast<int>(c.ansi.size()));
  }
}

TEST(AnsiText, CharactersGbkCannotHoldBecomeQuestionMarks) {
  EXPECT_EQ(ToAnsi(u"a\U0001F600b"), "a?b") << "one mark for a whole surrogate pair";
  EXPECT_EQ(ToAnsi(u"\u0E01x"), "?x");
  EXPECT_EQ(FromAnsi("\xFF"
                     "a"),
            u"?a");
}

TEST(AnsiText, ToAnsiTellsWhetherEveryCharacterWasKept) {
  const struct {
    std::u16string wide;
    bool exact;
  } cases[] = {
      {u"", true},
      {u"abc", true},
      {u"真的吗?", true},  // a question mark of the text's own
      {u"a\U0001F600", false},
      {u"안녕", false},
      {std::u16string(1, u'\xD800') + u"a", false},  // half a surrogate pair
  };
  for (const auto& c : cases) {
    // Starts as the opposite of the expected value, so a call that does not write the flag fails.
    bool exact = !c.exact;
    EXPECT_EQ(ToAnsi(c.wide, exact), ToAnsi(c.wide));
    EXPECT_EQ(exact, c.exact) << ToUtf8(c.wide);
  }
}

TEST(AnsiText, CopyToAnsiWritesNBytesAndATerminator) {
  char buffer[8];
  std::memset(buffer, 'x', sizeof buffer);
  CopyToAnsi(u"啊b", 3, buffer);
  EXPECT_EQ(std::string(buffer, 4), std::string("\xB0\xA1"
                                                "b\0",
                                                4));
}

TEST(AnsiText, BufferFormsCutWithoutSplittingACharacter) {
  char ansi[4];
  WideToAnsi(u"a啊啊", ansi, sizeof ansi);
  EXPECT_STREQ(ansi, "a\xB0\xA1");
  char16_t wide[3];
  AnsiToWide(
      "\xB0\xA1"
      "bc",
      wide, 3);
  EXPECT_EQ(std::u16string(wide), u"啊b");
  std::u16string assigned = u"old";
  AssignAnsi("\xB0\xA1", assigned);
  EXPECT_EQ(assigned, u"啊");
}

TEST(AnsiText, PathsOpenAsUtf8) {
  auto dir = std::filesystem::temp_directory_path() / "zova-ansi-test";
  std::filesystem::create_directories(dir);
  std::u16string path = FromUtf8(dir.string()) + u"/歌曲.txt";
  std::FILE* f = OpenFile(path, "wb");
  ASSERT_NE(f, nullptr);
  std::fclose(f);
  EXPECT_TRUE(std::filesystem::exists(dir / u8"歌曲.txt"));
  EXPECT_TRUE(CanOpenFile(path));
  EXPECT_FALSE(CanOpenFile(FromUtf8(dir.string()) + u"/别的.txt"));
  std::filesystem::remove_all(dir);
}

}  // namespace
