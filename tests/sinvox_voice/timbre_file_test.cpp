// Reading ".voice" files: the shipped voices, and files that are not ones.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "voice_render.h"

namespace sinvox {
namespace {

const std::string kVoices = SINVOX_VOICE_DIR;

// Compares the voices with each other and not with fixed numbers, so their files can be tuned as
// long as these relations hold: happy is higher and brighter than normal, sad is lower, darker and
// breathier.
TEST(TimbreFile, ShippedVoicesReadAndDiffer) {
  Timbre linxi, shanmu, normal, happy, sad;
  ASSERT_TRUE(ReadTimbre(kVoices + "/song/linxi/linxi.voice", linxi));
  ASSERT_TRUE(ReadTimbre(kVoices + "/song/shanmu/shanmu.voice", shanmu));
  ASSERT_TRUE(ReadTimbre(kVoices + "/speech/vemio/vemio_nor.voice", normal));
  ASSERT_TRUE(ReadTimbre(kVoices + "/speech/vemio/vemio_hap.voice", happy));
  ASSERT_TRUE(ReadTimbre(kVoices + "/speech/vemio/vemio_sad.voice", sad));
  EXPECT_GT(linxi.brightness, shanmu.brightness);
  EXPECT_GT(linxi.formantScale, shanmu.formantScale);
  EXPECT_GT(happy.basePitchHz, normal.basePitchHz);
  EXPECT_GT(happy.brightness, normal.brightness);
  EXPECT_LT(sad.basePitchHz, normal.basePitchHz);
  EXPECT_LT(sad.brightness, normal.brightness);
  EXPECT_GT(sad.breathiness, normal.breathiness);
}

class TimbreText : public ::testing::Test {
protected:
  // Runs after a failed test as well, so no file is left for the next one.
  ~TimbreText() override { std::remove(path_.c_str()); }
  bool Read(const std::string& text, Timbre& out) {
    // The unnamed stream closes at the end of this statement, so the text is on disk before
    // ReadTimbre opens the file. Binary mode keeps line ends and control bytes as the test wrote
    // them.
    std::ofstream(path_, std::ios::binary) << text;
    return ReadTimbre(path_, out);
  }
  std::string path_ = ::testing::TempDir() + "timbre_file_test.voice";
};

TEST_F(TimbreText, ReadsKeysCommentsAndSpaces) {
  Timbre t;
  ASSERT_TRUE(Read("# a voice\r\n\n  brightness = 0.25\r\nbasePitchHz=180\n", t));
  EXPECT_FLOAT_EQ(t.brightness, 0.25f);
  EXPECT_FLOAT_EQ(t.basePitchHz, 180.0f);
  EXPECT_FLOAT_EQ(t.formantScale, Timbre{}.formantScale);  // left out: the default
}

TEST_F(TimbreText, RejectsWhatIsNotATimbreFile) {
  const char* cases[] = {
      "",                              // nothing
      "# only a comment\n",            // no value
      "brightness=0.5\nloudness=3\n",  // unknown key
      "brightness=bright\n",           // not a number
      "brightness=0.5x\n",             // trailing junk
      "brightness 0.5\n",              // no "="
      "brightness=1.5\n",              // out of range
      "basePitchHz=0\n",               // out of range
      "formantScale=nan\n",            // not finite
      "\x7f\x45LF\x02\x01\x01",        // a binary file
  };
  for (const char* text : cases) {
    Timbre t;
    // A value that differs from those in the texts shows whether a failed read wrote anything. In
    // the "loudness" case the first line is valid, yet it must not reach the timbre.
    t.brightness = 0.123f;
    EXPECT_FALSE(Read(std::string(text, text + std::char_traits<char>::length(text)), t)) << text;
    EXPECT_FLOAT_EQ(t.brightness, 0.123f) << "unchanged on failure: " << text;
  }
  Timbre t;
  // The length of 17 is given because the text holds a zero byte, where a plain C string would
  // end: 15 characters for the first line, then the zero and a line end.
  EXPECT_FALSE(Read(std::string("brightness=0.5\n\0\n", 17), t));
  // The valid line is followed by one long comment, so the length is the reason left to refuse it.
  EXPECT_FALSE(Read("brightness=0.5\n" + std::string(70000, '#'), t));  // far too long
}

TEST(TimbreFile, MissingFileOrFolderIsFalse) {
  Timbre t;
  EXPECT_FALSE(ReadTimbre(kVoices + "/song/none/none.voice", t));
  // The path exists but is a folder, which some systems let a program open like a file, so reading
  // it must fail as well.
  EXPECT_FALSE(ReadTimbre(kVoices + "/song", t));
  EXPECT_FALSE(ReadTimbre("", t));
}

}  // namespace
}  // namespace sinvox
