/*
 * Feeds GBK text to a speech engine and checks the syllables it gives back, the pinyin of short
 * texts and the length of an exported line. Each test has its own fixture, whose SetUp selects
 * null audio and ends the test if there is no engine. The arrays of an Analysis run in parallel:
 * entry i of texts, codes, lengths, volumes and tones belongs to one syllable or pause. The last
 * test hands such an analysis to a mixer and exports it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

class SpeechTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SINVOX_AUDIO", "null", 1);
    ASSERT_NE(voices_.speech, nullptr);
  }
  Voices voices_;
};

// 你好，世界。
const std::string kLine = "\xc4\xe3\xba\xc3\xa3\xac\xca\xc0\xbd\xe7\xa1\xa3";

TEST_F(SpeechTest, ALineBecomesSyllablesWithPinyinAndPauses) {
  Analysis a = Analyse(voices_.speech, kLine);
  // Twelve bytes of GBK make six entries: four characters and two punctuation marks, which take a
  // place of their own.
  ASSERT_EQ(a.result, 6);
  EXPECT_EQ(a.texts, (std::vector<std::string>{"ni2", "hao3", "\xa3\xac", "shi4", "jie4", "\xa1\xa3"}));
  int sum = 0;
  for (size_t i = 0; i < a.texts.size(); ++i) {
    EXPECT_GE(a.lengths[i], 1);
    EXPECT_LE(a.lengths[i], 100);
    EXPECT_NEAR(a.volumes[i], 1.0f, 0.2f);
    EXPECT_GE(a.tones[i] / 5, 1.0f);
    EXPECT_LT(a.tones[i] / 5, 256.0f) << "a tone's fifth fits a byte";
    sum += a.lengths[i];
  }
  EXPECT_EQ(a.totalFrames, sum);
  // A pause has code 0, while a syllable's code leaves its spoken tone as the remainder by 8.
  EXPECT_EQ(a.codes[2], 0) << "a pause";
  EXPECT_EQ(a.codes[5], 0);
  EXPECT_EQ(a.codes[0] % 8, 2) << "ni3 before hao3 is spoken in the second tone";
  EXPECT_EQ(a.codes[3] % 8, 4);
  EXPECT_NE(a.codes[0], a.codes[1]);
  EXPECT_GT(a.lengths[5], a.lengths[2]) << "a full stop pauses longer than a comma";
}

// The line analysed in between would bring out state that one call leaves behind for the next.
TEST_F(SpeechTest, TheSameTextGivesTheSameOutput) {
  Analysis first = Analyse(voices_.speech, kLine);
  Analyse(voices_.speech, "\xb0\xa1");  // another line in between
  Analysis again = Analyse(voices_.speech, kLine);
  EXPECT_EQ(first.texts, again.texts);
  EXPECT_EQ(first.codes, again.codes);
  EXPECT_EQ(first.lengths, again.lengths);
  EXPECT_EQ(first.tones, again.tones);
}

TEST_F(SpeechTest, NothingToSpeakGivesNoSyllables) {
  for (const std::string& text :
       {std::string(), std::string("\xa3\xac\xa1\xa3"), std::string("abc 123"), std::string("\xa1\xa3\xa3\xac")}) {
    Analysis a = Analyse(voices_.speech, text);
    // Zero and a negative result both pass here; what counts is that no syllables come with them.
    EXPECT_LE(a.result, 0) << text;
    EXPECT_TRUE(a.texts.empty());
  }
}

TEST_F(SpeechTest, TheByteLengthBoundsTheText) {
  const SinvoxText* texts;
  const int *codes, *lengths;
  const float *volumes, *tones;
  int count = 0;
  // Four bytes cover two double-byte characters, so the result is 2 although the string runs on
  // past them.
  EXPECT_EQ(synthesizeSpeechParameter(voices_.speech, kLine.c_str(), 4, nullptr, nullptr, &texts, &codes, &volumes,
                                      &lengths, &tones, &count),
            2);
  EXPECT_EQ(std::string(texts[1]), "hao3");
}

TEST_F(SpeechTest, PinyinOfACharacterOfPinyinTextAndOfADash) {
  struct Case {
    std::string text;
    int result;
    std::string pinyin;
  } cases[] = {{"\xd6\xd0", 0, "zhong"},                         // 中
               {"\xb3\xa4", 0, "chang"},                         // 长, the common reading
               {"\xbe\xf5", 0, "jue"},                           // 觉, alone: no word to read it by
               {"\xd2\xbb", 0, "yi"},                            // 一 and 不 alone, no next tone to change by
               {"\xb2\xbb", 0, "bu"},    {"\xc2\xcc", 0, "lv"},  // 绿
               {"Zhuang4", 0, "zhuang"}, {"a", 0, "a"},         {"-", 0, "-"},      {"", -1, ""},
               {"\xa3\xac", -1, ""},  // ，
               {" ni3 ", 0, "ni"},       {"a-b", -1, ""},       {"ni hao", -1, ""}, {"shuangshuang", -1, ""}};
  for (const Case& c : cases) {
    // The filler shows that a refused text still gets an empty string written. Eight bytes hold
    // "zhuang" and its terminator, but could not hold the twelve letters of "shuangshuang".
    char pinyin[8] = "xxxxxxx";
    EXPECT_EQ(charactor2pinyin(c.text.c_str(), pinyin), c.result) << c.text;
    EXPECT_EQ(std::string(pinyin), c.pinyin) << c.text;
  }
}

TEST_F(SpeechTest, AddSpeechSpeaksFromTheCodesForTheirLengths) {
  Analysis a = Analyse(voices_.speech, kLine);
  MixerHandle m = SpeakingMixer(voices_.speech, a, {0, 50, 50});
  ASSERT_NE(m, nullptr);
  // The engine that analysed the line is not needed once the part is added.
  freeSpeechEngine(voices_.speech);
  voices_.speech = nullptr;
  TempDir dir;
  ASSERT_EQ(exportMixer(m, dir.Path("line.wav").c_str()), 0);
  EXPECT_EQ(getWaveFileLen(dir.Path("line.wav").c_str()), a.totalFrames);
  clearMixer(m);
}

}  // namespace
}  // namespace sinvox_test
