/*
 * Checks the data under kAppDir by putting it through the engine's own calls: song voices and the
 * speech voice are loaded, and piano samples are measured and one is played. Nothing is written
 * there; the one export goes to a TempDir.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

namespace fs = std::filesystem;

std::string FirstLine(const std::string& path) {
  std::string bytes = ReadBytes(path);
  // Without a line end the search gives npos and the whole text is returned. Stopping at \r as
  // well keeps it out of the line in files with CRLF ends.
  return bytes.substr(0, bytes.find_first_of("\r\n"));
}

TEST(InstalledDataTest, SongVoiceFoldersHoldEveryFile) {
  int voices = 0;
  for (const auto& entry : fs::directory_iterator(kAppDir + "/voice/song")) {
    std::string name = entry.path().filename().string();
    // The folder's name is also the base name of its files, as in linxi/linxi.inf.
    std::string base = entry.path().string() + "/" + name;
    for (const char* ext : {".inf", ".voice", ".bnk", ".chr", ".nsp"})
      EXPECT_TRUE(fs::exists(base + ext)) << base << ext;
    // rfind from position 0 can match only at the very start, so this tests a prefix.
    EXPECT_EQ(FirstLine(base + ".chr").rfind("name=", 0), 0u) << name;
    std::string voice = base + ".voice";
    const char* files[1] = {voice.c_str()};
    SongEngineHandle engine = nullptr;
    SongBankHandle bank = nullptr;
    EXPECT_EQ(createSongEngineBank(&engine, 1, files, &bank, (base + ".inf").c_str(), (base + ".bnk").c_str(),
                                   (base + ".nsp").c_str()),
              0)
        << name;
    freeSongEngine(engine, bank);
    ++voices;
  }
  // Keeps an empty folder from passing with nothing checked.
  EXPECT_GE(voices, 2);
}

TEST(InstalledDataTest, TheSpeechVoiceAndItsDisplayNameInGbk) {
  std::string folder = kAppDir + "/voice/speech/vemio/";
  std::string files[3] = {folder + "vemio_nor.voice", folder + "vemio_hap.voice", folder + "vemio_sad.voice"};
  const char* paths[3] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
  SpeechEngineHandle engine = createSpeechEngine(3, paths, (kAppDir + "/dict/").c_str());
  EXPECT_NE(engine, nullptr);
  freeSpeechEngine(engine);
  // "name=" and the GBK bytes of 维米欧.
  EXPECT_EQ(FirstLine(folder + "vemio.chr"), "name=\xce\xac\xc3\xd7\xc5\xb7");
}

TEST(InstalledDataTest, PianoSamplesForEveryKeyAreAccepted) {
  std::string pwa = kAppDir + "/work/pwa/";
  // 75 white and 53 black keys make 128; the two checks after the loops show that the numbering
  // ends there.
  for (int i = 0; i < 75; ++i) EXPECT_GT(getWaveFileLen((pwa + "w" + std::to_string(i)).c_str()), 0) << i;
  for (int i = 0; i < 53; ++i) EXPECT_GT(getWaveFileLen((pwa + "b" + std::to_string(i)).c_str()), 0) << i;
  EXPECT_FALSE(fs::exists(pwa + "w75"));
  EXPECT_FALSE(fs::exists(pwa + "b53"));
}

// Index 0 is G10, so A9 is 6, and each octave down adds 7 white keys: 6 + 5 * 7 = 41. The pitch
// may be off by 0.6 percent, about 2.6 Hz.
TEST(InstalledDataTest, APianoSampleSoundsItsKey) {
  // A4 (key 57) is white key 41 counted from G10.
  std::string path = kAppDir + "/work/pwa/w41";
  MixerHandle m = initMixer(1, 0, 0, 1, 0, 0, nullptr);
  ASSERT_EQ(addWave(m, 0, 0.0f, 0.0f, path.c_str(), 0, getWaveFileLen(path.c_str())), 0);
  TempDir dir;
  ASSERT_EQ(exportMixer(m, dir.Path("a4.wav").c_str()), 0);
  Stereo out = ReadExport(dir.Path("a4.wav"));
  ASSERT_GT(out.left.size(), 24000u);
  EXPECT_NEAR(EstimateF0(out.left, 2400, 12000, 200, 1000), 440.0, 440.0 * 0.006);
  clearMixer(m);
}

}  // namespace
}  // namespace sinvox_test
