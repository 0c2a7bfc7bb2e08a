/*
 * Feeds NN song texts to the Nn reader and compares its tempo and notes with values worked out by
 * hand. The first line gives the tempo, the next line that is not empty the number of notes, and
 * the lines after it one note each. A bad tempo refuses the file and clears the object, while a
 * bad note line only ends the reading and keeps the notes before it. Two overloads of describe
 * turn read and expected notes into the same text form, so the lists can be compared as strings.
 */
#include "nn_file.h"

#include "ansi_text.h"
#include "temp_file.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

// Passes the length along with the bytes, so the text needs no terminator and may hold bytes such
// as 0xFF.
bool parse(Nn& nn, std::string_view text) {
  return nn.Parse(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

// Holds the values after conversion: start and length are twice the numbers in the file, and pitch
// is 71 minus the file's number. The line "12 8 2" gives 24, 16 and 69.
struct Expected {
  std::string lyric;
  std::int32_t start;
  std::int32_t length;
  std::int32_t pitch;
};

std::string describe(const std::vector<NnNote>& notes) {
  std::string text;
  for (const NnNote& n : notes) {
    EXPECT_STREQ(n.lyric.data(), n.pinyin.data()) << "one text is both lyric and pinyin";
    text += "{" + std::string(n.lyric.data()) + "," + std::to_string(n.start) + "," + std::to_string(n.length) + "," +
            std::to_string(n.pitch) + "}";
  }
  return text;
}

std::string describe(const std::vector<Expected>& notes) {
  std::string text;
  for (const Expected& n : notes)
    text += "{" + n.lyric + "," + std::to_string(n.start) + "," + std::to_string(n.length) + "," +
            std::to_string(n.pitch) + "}";
  return text;
}

// Chinese lyrics in GBK: 你 C4E3, 好 BAC3, 啊 B0A1.
constexpr std::string_view kSong =
    "130.5 4 4 1 0 \n"
    "4\n"
    "1 \xC4\xE3 12 8 2 x\n"
    "\n\n"
    "2 \xBA\xC3 20 4 -3 x\n"
    "  3 \xB0\xA1 24 16 0 x y\n"
    "4 ma 40 8 5 x\n";

TEST(NnReader, ReadsTempoAndNotes) {
  Nn nn;
  ASSERT_TRUE(parse(nn, kSong));
  EXPECT_FLOAT_EQ(nn.GetTempo(), 130.5f);
  const std::vector<Expected> expected = {
      {"\xC4\xE3", 24, 16, 69},
      {"\xBA\xC3", 40, 8, 74},
      {"\xB0\xA1", 48, 32, 71},
      {"ma", 80, 16, 66},
  };
  EXPECT_EQ(nn.GetNoteCount(), 4);
  EXPECT_EQ(describe(nn.GetNotes()), describe(expected));
  // The note keeps the lyric's GBK bytes; turning them into UTF-16 is left to the caller.
  EXPECT_EQ(FromAnsi(nn.GetNotes()[0].lyric.data()), u"你");
}

TEST(NnReader, ReadsNoteLines) {
  struct Case {
    const char* what;
    std::string lines;  // after the tempo line
    std::vector<Expected> notes;
  };
  // The pitch must land in 0 to 127: 71 and -56 give 0 and 127 and stay, while 72 and -57 give -1
  // and 128 and are dropped without ending the reading. The text limit of 9 bytes cuts five GBK
  // characters to four, 8 bytes, because half a character is never kept. The literal after \xFF is
  // split since the digit behind it would otherwise join the hex escape.
  const Case cases[] = {
      {"the worked line", "1\n1 ma 12 8 2 x\n", {{"ma", 24, 16, 69}}},
      {"two leading spaces", "1\n  1 ma 12 8 2 x\n", {{"ma", 24, 16, 69}}},
      {"empty lines are skipped", "\n\n2\n\n1 a 1 1 1 x\n\n\n1 b 2 2 2 x\n", {{"a", 2, 2, 70}, {"b", 4, 4, 69}}},
      {"nothing after the pitch ends the reading", "3\n1 a 1 1 1 x\n1 ma 12 8 2\n1 b 2 2 2 x\n", {{"a", 2, 2, 70}}},
      {"a line cut after its text", "2\n1 ma 12\n1 b 2 2 2 x\n", {}},
      {"a space after the pitch fills the note and ends the reading",
       "2\n1 ma 12 8 2 \n1 b 2 2 2 x\n",
       {{"ma", 24, 16, 69}}},
      {"no more notes than the count line announces", "1\n1 a 1 1 1 x\n1 b 2 2 2 x\n", {{"a", 2, 2, 70}}},
      {"fewer lines than announced", "5\n1 a 1 1 1 x\n", {{"a", 2, 2, 70}}},
      {"a count of 0", "0\n1 a 1 1 1 x\n", {}},
      {"a negative count", "-2\n1 a 1 1 1 x\n", {}},
      {"a count that is no number", "many\n1 a 1 1 1 x\n", {}},
      {"no count line", "", {}},
      {"carriage returns are ordinary bytes", "1\r\n1 ma 12 8 2 x\r\n", {{"ma", 24, 16, 69}}},
      {"a byte 0xFF ends a line",
       "2\n1 a 1 1 1 x\xFF"
       "1 b 2 2 2 x\n",
       {{"a", 2, 2, 70}, {"b", 4, 4, 69}}},
      {"a text over 9 bytes is cut", "1\n1 abcdefghijkl 1 1 1 x\n", {{"abcdefghi", 2, 2, 70}}},
      {"a GBK text is cut between characters",
       "1\n1 \xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1 1 1 1 x\n",
       {{"\xB0\xA1\xB0\xA1\xB0\xA1\xB0\xA1", 2, 2, 70}}},
      {"pitches outside the key rows are dropped",
       "4\n1 a 1 1 72 x\n1 b 1 1 -57 x\n1 c 1 1 71 x\n1 d 1 1 -56 x\n",
       {{"c", 2, 2, 0}, {"d", 2, 2, 127}}},
      {"numbers that are no numbers read as 0", "1\n1 a x 1 y x\n", {{"a", 0, 2, 71}}},
      {"a start too large for ticks ends the reading", "2\n1 a 40000000 1 1 x\n1 b 2 2 2 x\n", {}},
      {"a number beyond int32 ends the reading", "2\n1 a 1 1 99999999999 x\n1 b 2 2 2 x\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Nn nn;
    ASSERT_TRUE(parse(nn, "120 4 4 1 0 \n" + c.lines));
    EXPECT_EQ(nn.GetNoteCount(), static_cast<int>(c.notes.size()));
    EXPECT_EQ(describe(nn.GetNotes()), describe(c.notes));
  }
}

TEST(NnReader, ReadsTheTempoOnlyWhenASpaceFollowsIt) {
  struct Case {
    std::string firstLine;
    bool ok;
    float tempo;
  };
  // The number must start the line and a space must come somewhere after it, so "96.25abc 4"
  // passes and "130.5" does not. In hundredths, 20000000 BPM still fits an int32 and 30000000 does
  // not.
  const Case cases[] = {
      {"130.5 4 4 1 0 ", true, 130.5f},
      {"130.5 ", true, 130.5f},
      {"96.25abc 4", true, 96.25f},
      {"+90 4", true, 90.0f},
      {"20000000 4", true, 20000000.0f},
      {"130.5", false, 0},
      {"", false, 0},
      {" 130.5 4", false, 0},
      {"0 4 4 1 0 ", false, 0},
      {"-120 4", false, 0},
      {"abc 4", false, 0},
      {"nan 4", false, 0},
      {"inf 4", false, 0},
      {"1e39 4", false, 0},
      {"30000000 4", false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.firstLine);
    Nn nn;
    // A good song first, so that a tempo or notes surviving a refusal would show.
    ASSERT_TRUE(parse(nn, kSong));
    EXPECT_EQ(parse(nn, c.firstLine + "\n1\n1 ma 12 8 2 x\n"), c.ok);
    EXPECT_FLOAT_EQ(nn.GetTempo(), c.tempo);
    EXPECT_EQ(nn.GetNoteCount(), c.ok ? 1 : 0) << "a refused file keeps nothing";
  }
}

TEST(NnReader, ReadsNumbersWhateverTheLocale) {
  const char* comma = nullptr;
  // Under these locales the C library expects a decimal comma and would stop at the point in
  // "130.5", reading 130.
  for (const char* name : {"de_DE.UTF-8", "fr_FR.UTF-8", "ru_RU.UTF-8"}) {
    if (std::setlocale(LC_NUMERIC, name)) {
      comma = name;
      break;
    }
  }
  if (!comma) GTEST_SKIP() << "no locale with a decimal comma is installed";
  Nn nn;
  bool ok = parse(nn, kSong);
  // Restored before the assertion, which leaves the test on failure and would hand the changed
  // locale to later tests.
  std::setlocale(LC_NUMERIC, "C");
  ASSERT_TRUE(ok);
  EXPECT_FLOAT_EQ(nn.GetTempo(), 130.5f);
}

TEST(NnReader, OpensAFileByItsWidePath) {
  TempFile file("nn_reader_test", "歌.nn", kSong.data(), kSong.size());
  ASSERT_TRUE(file.written());
  Nn nn;
  EXPECT_TRUE(nn.Open(file.path()));
  EXPECT_EQ(nn.GetNoteCount(), 4);
  EXPECT_FALSE(nn.Open(file.path() + u"x"));
  EXPECT_EQ(nn.GetNoteCount(), 0);
}

}  // namespace
