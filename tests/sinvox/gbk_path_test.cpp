/*
 * Checks that file paths given to the engine in GBK reach files whose names are in UTF-8 on disk.
 * The fixture creates its files through the UTF-8 name, and the tests hand over the GBK spelling
 * of the same folder. To show that a file was really read, the cases look at a result that depends
 * on its content, such as a syllable count, a lead time or a sound level. The remaining tests
 * cover bytes that are not GBK, and messages, which must print the path in UTF-8.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

// A program folder named 歌声文件夹: on disk in UTF-8, handed to the engine
// in GBK as the program does.
class GbkPathTest : public ::testing::Test {
protected:
  void SetUp() override {
    std::filesystem::create_directories(Utf8("dict"));
    WriteText(Utf8("nor.voice"), "basePitchHz=200\n");
    // One character a line: its Unicode code point in hex, then its pinyin with the tone. These
    // are the two characters of the text analysed below.
    WriteText(Utf8("dict/pinyin.txt"), "4F60 ni3\n597D hao3\n");
    WriteText(Utf8("bank.inf"), "format=sinvox-bank-1\n");
    WriteText(Utf8("bank.bnk"), "ni hao\n");
    // A length of 13 for "n", which the song bank case expects back as the lead of "ni".
    WriteText(Utf8("bank.nsp"), "n 13\n");
    // Twenty frames of 240 samples, each at 0.5, so the length is 20 and the RMS level 0.5.
    WriteWave(Utf8("tone.wav"), 1, 16, 48000, std::vector<float>(20 * 240, 0.5f));
  }

  std::string Utf8(const std::string& name) const {
    // A hex escape takes in every hex digit that follows it. The slash ends the last one here; a
    // name starting with a letter from a to f, set right after it, would be swallowed.
    return dir_.Path("\xe6\xad\x8c\xe5\xa3\xb0\xe6\x96\x87\xe4\xbb\xb6\xe5\xa4\xb9/" + name);
  }
  std::string Gbk(const std::string& name) const {
    return dir_.Path("\xb8\xe8\xc9\xf9\xce\xc4\xbc\xfe\xbc\xd0/" + name);
  }

  TempDir dir_;
};

// The lead of "ni" after a rest: the .nsp file's length for "n".
int LeadOfNi(SongEngineHandle engine, SongBankHandle bank) {
  PhonemeList list({{"sil", 0, 20}, {"ni", 57, 40}, {"sil", 0, 10}});
  int lead = 0, index = 0, extension = 0, splitCount = 0;
  float r2 = 0, r3 = 0;
  // Four curves of zeros in one block, one after the other, each list.frames long; the call gets a
  // pointer to the start of each.
  std::vector<float> curves(size_t(4 * list.frames));
  float* c = curves.data();
  synthesizeSongParameter(engine, bank, list.Texts(), list.starts.data(), list.lengths.data(), list.keys.data(),
                          list.count(), &lead, &index, &extension, &r2, &r3, 1, c, c + list.frames, c + 2 * list.frames,
                          c + 3 * list.frames, list.frames, nullptr, &splitCount, 0);
  // Stays 0 if the call wrote nothing, which the caller's comparison with 13 turns into a failure.
  return lead;
}

TEST_F(GbkPathTest, EveryPathTakingCallOpensAGbkPath) {
  struct Case {
    const char* name;
    std::function<bool()> works;
  } cases[] = {
      {"createSpeechEngine reads its voice files and dictionary",
       [&] {
         std::string voice = Gbk("nor.voice");
         const char* files[1] = {voice.c_str()};
         SpeechEngineHandle engine = createSpeechEngine(1, files, Gbk("dict/").c_str());
         const SinvoxText* texts;
         const int *codes, *lengths;
         const float *volumes, *tones;
         int count = 0;
         // The text is two GBK characters in 4 bytes, and the result must be two syllables. That
         // takes both the voice file and the dictionary.
         bool ok = engine && synthesizeSpeechParameter(engine, "\xc4\xe3\xba\xc3", 4, nullptr, nullptr, &texts, &codes,
                                                       &volumes, &lengths, &tones, &count) == 2;
         freeSpeechEngine(engine);
         return ok;
       }},
      {"createSongEngineBank reads .voice, .inf, .bnk and .nsp",
       [&] {
         std::string voice = Gbk("nor.voice");
         const char* files[1] = {voice.c_str()};
         SongEngineHandle engine = nullptr;
         SongBankHandle bank = nullptr;
         // The order matters: the engine and bank are used for "ni" only once their creation has
         // returned 0.
         bool ok = createSongEngineBank(&engine, 1, files, &bank, Gbk("bank.inf").c_str(), Gbk("bank.bnk").c_str(),
                                        Gbk("bank.nsp").c_str()) == 0 &&
                   LeadOfNi(engine, bank) == 13;
         freeSongEngine(engine, bank);
         return ok;
       }},
      {"getWaveFileLen", [&] { return getWaveFileLen(Gbk("tone.wav").c_str()) == 20; }},
      {"addWave and exportMixer",
       [&] {
         MixerHandle m = initMixer(1, 0, 0, 1, 0, 20, nullptr);
         bool ok = addWave(m, 0, 0.0f, 0.0f, Gbk("tone.wav").c_str(), 0, 20) == 0 &&
                   exportMixer(m, Gbk("out.wav").c_str()) == 0;
         clearMixer(m);
         // Read back under the UTF-8 name. Had the export used the GBK bytes as they are, the file
         // would lie under another name.
         Stereo out = ReadExport(Utf8("out.wav"));
         return ok && out.left.size() == 20u * 240 && Rms(out.left, 0, out.left.size()) > 0.49;
       }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.works()) << c.name;
}

TEST_F(GbkPathTest, APathThatIsNotGbkIsRefused) {
  const char* broken = "/tmp/\xff\xff.wav";  // 0xFF leads no GBK character
  // Refused with -1, like a file that is missing.
  EXPECT_EQ(getWaveFileLen(broken), -1);
  MixerHandle m = initMixer(1, 0, 0, 1, 0, 20, nullptr);
  EXPECT_EQ(addWave(m, 0, 0.0f, 0.0f, broken, 0, 20), -1);
  // Also -1 here, whereas a well-formed path that cannot be written gives -2.
  EXPECT_EQ(exportMixer(m, broken), -1);
  clearMixer(m);
}

TEST_F(GbkPathTest, MessagesNameAGbkPathInUtf8) {
  struct Case {
    const char* name;
    std::function<void()> fail;
    // The text that the engine must print: the path in UTF-8, although the call was given GBK.
    std::string named;
  } cases[] = {
      {"a voice file that is missing",
       [&] {
         std::string voice = Gbk("missing.voice");
         const char* files[1] = {voice.c_str()};
         EXPECT_EQ(createSpeechEngine(1, files, Gbk("dict/").c_str()), nullptr);
       },
       Utf8("missing.voice")},
      {"a dictionary folder that is missing",
       [&] {
         // The voice file is a good one, so the missing dictionary is what gets reported.
         std::string voice = Gbk("nor.voice");
         const char* files[1] = {voice.c_str()};
         EXPECT_EQ(createSpeechEngine(1, files, Gbk("none/").c_str()), nullptr);
       },
       Utf8("none/")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::internal::CaptureStdout();
    c.fail();
    // Ends the capture, which has to happen before the next case starts a new one.
    const std::string printed = testing::internal::GetCapturedStdout();
    EXPECT_NE(printed.find(c.named), std::string::npos) << printed;
  }
}

}  // namespace
}  // namespace sinvox_test
