// Splitting toneless pinyin into initial and final.
#include <gtest/gtest.h>

#include "voice_render.h"

namespace sinvox {
namespace {

// The finals are spelled for sound, not copied from the letters. A syllable written with y or w
// gets an empty initial and its full final, so "wei" gives "ui" and "you" gives "iu". The v stands
// in where y hides it ("yue" gives "ve"), while after a written initial the letters stay as they
// are ("que" gives "ue").
TEST(SplitPinyin, SplitsSyllables) {
  struct Case {
    const char* syllable;
    const char* initial;
    const char* final;
  };
  const Case cases[] = {
      {"zhang", "zh", "ang"}, {"an", "", "an"},   {"chuang", "ch", "uang"}, {"shi", "sh", "i"},   {"zi", "z", "i"},
      {"ba", "b", "a"},       {"guo", "g", "uo"}, {"xiong", "x", "iong"},   {"ju", "j", "u"},     {"que", "q", "ue"},
      {"lv", "l", "v"},       {"nve", "n", "ve"}, {"lue", "l", "ue"},       {"yu", "", "v"},      {"yue", "", "ve"},
      {"yuan", "", "van"},    {"yun", "", "vn"},  {"yi", "", "i"},          {"yin", "", "in"},    {"ying", "", "ing"},
      {"ya", "", "ia"},       {"yan", "", "ian"}, {"you", "", "iu"},        {"yong", "", "iong"}, {"wu", "", "u"},
      {"wei", "", "ui"},      {"wen", "", "un"},  {"weng", "", "ueng"},     {"wo", "", "uo"},     {"wang", "", "uang"},
      {"er", "", "er"},       {"e", "", "e"},     {"ng", "", "ng"},         {"n", "", "n"},       {"m", "", "m"},
      {"hm", "h", "m"},       {"diu", "d", "iu"}, {"gui", "g", "ui"},       {"zun", "z", "un"},   {"ri", "r", "i"},
  };
  for (const Case& c : cases) {
    // Neither output starts empty, so a call that forgets to clear the initial of "an" fails
    // instead of passing by luck.
    std::string initial = "?", final = "?";
    ASSERT_TRUE(SplitPinyin(c.syllable, initial, final)) << c.syllable;
    EXPECT_EQ(initial, c.initial) << c.syllable;
    EXPECT_EQ(final, c.final) << c.syllable;
  }
}

// Letters that look right are not enough: "jang" is made of an initial and a final that both
// exist, but not together. Tone digits, capitals and trailing letters are refused too, and a
// refused text must leave both outputs as they were.
TEST(SplitPinyin, RejectsWhatIsNotASyllable) {
  const char* cases[] = {"",       "xyz", "zhang1", "Zhang", "gi",  "jang", "bua", "fiao", "ker",
                         "zhangg", "yai", "wong",   "ü",     "a b", "-",    "sil", "sp"};
  for (const char* text : cases) {
    std::string initial = "kept", final = "kept";
    EXPECT_FALSE(SplitPinyin(text, initial, final)) << text;
    EXPECT_EQ(initial, "kept") << text;
    EXPECT_EQ(final, "kept") << text;
  }
}

}  // namespace
}  // namespace sinvox
