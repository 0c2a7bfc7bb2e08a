// How the engine reads a line: by words, with the tones Standard Mandarin
// speaks. Each case checks the syllable texts and the tones in the codes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

struct Case {
  const char* text;    // UTF-8
  const char* spoken;  // syllables with their spoken tones
};

// "ni2 hao3" for an analysis, pauses left out; each text's tone digit
// must be the tone its code carries.
std::string Spoken(const Analysis& a) {
  std::string out;
  for (size_t i = 0; i < a.texts.size(); ++i) {
    if (a.codes[i] == 0) continue;
    if (a.texts[i].back() - '0' != a.codes[i] % 8) return "code and text differ at " + a.texts[i];
    out += (out.empty() ? "" : " ") + a.texts[i];
  }
  return out;
}

class SpokenReadingTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(voices_.speech, nullptr); }

  void ExpectSpoken(const std::vector<Case>& cases) {
    for (const Case& c : cases) EXPECT_EQ(Spoken(Analyse(voices_.speech, Gbk(c.text))), c.spoken) << c.text;
  }

  Voices voices_;
};

TEST_F(SpokenReadingTest, ACharacterOfSeveralReadingsIsReadByItsWord) {
  ExpectSpoken({{"长大", "zhang3 da4"},
                {"长度", "chang2 du4"},
                {"睡觉", "shui4 jiao4"},
                {"觉得", "jue2 de5"},
                {"银行", "yin2 hang2"},
                {"行人", "xing2 ren2"},
                {"重要", "zhong4 yao4"},
                {"重新", "chong2 xin1"},
                {"音乐", "yin1 yue4"},
                {"快乐", "kuai4 le4"},
                {"便宜", "pian2 yi5"},
                {"方便", "fang1 bian4"},
                {"他长大了", "ta1 zhang3 da4 le5"}});
}

TEST_F(SpokenReadingTest, AThirdToneBeforeAThirdToneRisesByItsGrouping) {
  ExpectSpoken({{"你好", "ni2 hao3"},
                {"老虎", "lao2 hu3"},
                {"展览馆", "zhan2 lan2 guan3"},
                {"小老虎", "xiao3 lao2 hu3"},
                {"我很好", "wo2 hen2 hao3"},
                {"我也很好", "wo2 ye3 hen2 hao3"},
                {"好，你好", "hao3 ni2 hao3"},
                {"姐姐", "jie3 jie5"},
                {"我们", "wo3 men5"}});
}

TEST_F(SpokenReadingTest, YiAndBuChangeWithTheToneThatFollows) {
  ExpectSpoken({{"一天", "yi4 tian1"},       {"一年", "yi4 nian2"},       {"一起", "yi4 qi3"},
                {"一定", "yi2 ding4"},       {"一个", "yi2 ge5"},         {"一二三", "yi1 er4 san1"},
                {"十一", "shi2 yi1"},        {"第一", "di4 yi1"},         {"第一天", "di4 yi1 tian1"},
                {"统一", "tong3 yi1"},       {"不吃", "bu4 chi1"},        {"不来", "bu4 lai2"},
                {"不好", "bu4 hao3"},        {"不是", "bu2 shi4"},        {"不去", "bu2 qu4"},
                {"对不起", "dui4 bu5 qi3"},  {"看一看", "kan4 yi5 kan4"}, {"去不去", "qu4 bu5 qu4"},
                {"好不好", "hao3 bu5 hao3"}, {"三一三", "san1 yi1 san1"}});
}

TEST_F(SpokenReadingTest, NeutralTonesComeFromTheDictionary) {
  ExpectSpoken({{"朋友", "peng2 you5"},
                {"名字", "ming2 zi5"},
                {"东西", "dong1 xi1"},  // the dictionary's first sense, 'east and west'
                {"妈妈", "ma1 ma5"},
                {"桌子", "zhuo1 zi5"},
                {"什么", "shen2 me5"},
                {"喜欢", "xi3 huan5"}});
}

TEST_F(SpokenReadingTest, PlainSentencesKeepTheirCharactersTones) {
  ExpectSpoken({{"春天来了", "chun1 tian1 lai2 le5"},
                {"他在学校", "ta1 zai4 xue2 xiao4"},
                {"欢迎光临", "huan1 ying2 guang1 lin2"},
                {"你好，世界。", "ni2 hao3 shi4 jie4"},
                {"星期天去公园", "xing1 qi1 tian1 qu4 gong1 yuan2"}});
}

// A dictionary folder with the character table but a word table that is
// missing or broken: the engine still speaks, character by character.
TEST(SpokenReadingWithoutWords, ABadWordTableLeavesCharacterReadings) {
  for (const std::string& words : {std::string(), std::string("SVWT"), std::string("SVWT\1\0\0\0garbage", 15),
                                   ReadBytes(kAppDir + "/dict/words.bin").substr(0, 4000)}) {
    TempDir dir;
    std::filesystem::create_directories(dir.Path("dict"));
    // 长 and 大 each by its first reading; 你 and 好 still change by the rules.
    WriteText(dir.Path("dict/pinyin.txt"), "957F chang2\n5927 da4\n4F60 ni3\n597D hao3\n");
    if (!words.empty()) WriteText(dir.Path("dict/words.bin"), words);
    std::string voice = WriteTimbre(dir, "nor.voice");
    const char* files[1] = {voice.c_str()};
    SpeechEngineHandle engine = createSpeechEngine(1, files, dir.Path("dict/").c_str());
    ASSERT_NE(engine, nullptr) << words.size();
    EXPECT_EQ(Spoken(Analyse(engine, Gbk("长大你好"))), "chang2 da4 ni2 hao3") << words.size();
    freeSpeechEngine(engine);
  }
}

// 你好 as a listener hears it: the first syllable's pitch rises through its
// vowel, as a second tone does, where a third would dip.
TEST_F(SpokenReadingTest, NiHaoIsSpokenWithARisingFirstSyllable) {
  setenv("SINVOX_AUDIO", "null", 1);
  Analysis a = Analyse(voices_.speech, Gbk("你好"));
  ASSERT_EQ(a.texts, (std::vector<std::string>{"ni2", "hao3"}));
  MixerHandle m = SpeakingMixer(voices_.speech, a, {100, 0, 0});
  ASSERT_NE(m, nullptr);
  TempDir dir;
  ASSERT_EQ(exportMixer(m, dir.Path("nihao.wav").c_str()), 0);
  clearMixer(m);
  const Stereo out = ReadExport(dir.Path("nihao.wav"));
  const size_t samples = size_t(a.lengths[0]) * 240;
  ASSERT_GE(out.left.size(), samples);
  std::vector<voice_test::TrackPoint> track = voice_test::TrackF0(out.left, samples / 4, samples, 120, 500, 30, 10);
  ASSERT_GE(track.size(), 3u);
  std::ostringstream shape;
  double lowest = track.front().hz;
  for (const voice_test::TrackPoint& p : track) {
    ASSERT_GT(p.hz, 0) << shape.str();
    lowest = std::min(lowest, p.hz);
    shape << p.hz << " ";
  }
  EXPECT_GT(voice_test::Cents(track.back().hz, track.front().hz), 200) << shape.str();
  EXPECT_GT(voice_test::Cents(lowest, track.front().hz), -50) << "no dip: " << shape.str();
}

}  // namespace
}  // namespace sinvox_test
