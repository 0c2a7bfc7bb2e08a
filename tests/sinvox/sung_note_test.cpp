/*
 * Sings one vowel through the mixer, exports it to a wave file and measures pitch and level in the
 * samples read back. Sing does the whole round for one key and optional user curves; Steady then
 * gives the sample range in which the note is measured, away from its start and end.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

// One sung syllable through addSong and exportMixer.
class SungNoteTest : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_NE(voices_.song, nullptr); }

  // Mono samples of "a" on `key` for `frames` frames; the user curves are
  // neutral unless given.
  std::vector<float> Sing(int key, int frames, float userPitch = 0.0f, float userVolume = 1.0f) {
    // A note of 200 frames starts at frame 20, after the leading silence, and ends at frame 220.
    PhonemeList list({{"sil", 0, 20}, {"a", key, frames}, {"sil", 0, 10}});
    std::vector<float> pitch(size_t(list.frames), userPitch), volume(size_t(list.frames), userVolume),
        depth(size_t(list.frames), 0.0f), rate(size_t(list.frames), 0.0f);
    // No vibrato, so that the fundamental holds still.
    depth.assign(depth.size(), -1.0f);
    MixerHandle m = initMixer(1, 1, 0, 0, 0, list.frames, nullptr);
    EXPECT_EQ(addSong(m, 0, 0.0f, 0.0f, voices_.song, voices_.bank, list.Texts(), list.starts.data(),
                      list.lengths.data(), list.keys.data(), list.count(), nullptr, nullptr, nullptr, nullptr, nullptr,
                      0, pitch.data(), volume.data(), depth.data(), rate.data(), list.frames),
              0);
    std::string path = dir_.Path("note.wav");
    EXPECT_EQ(exportMixer(m, path.c_str()), 0);
    EXPECT_EQ(getWaveFileLen(path.c_str()), list.frames) << "the length of the frames sent";
    clearMixer(m);
    // The file is complete once exportMixer returns, so it can be read after the mixer is gone.
    // The next call writes over it.
    return ReadExport(path).left;
  }

  // The steady middle of the note.
  static std::pair<size_t, size_t> Steady(int frames) {
    // The middle half of the note, at 240 samples a frame: 200 frames give frames 70 to 170,
    // samples 16800 to 40800.
    return {size_t(20 + frames / 4) * 240, size_t(20 + frames * 3 / 4) * 240};
  }

  Voices voices_;
  TempDir dir_;
};

// Pitch distance on a log scale: 0 for equal pitches, 1200 for an octave, negative when the
// measured one is lower.
double Cents(double measured, double expected) { return 1200.0 * std::log2(measured / expected); }

TEST_F(SungNoteTest, TheFundamentalIsTheKeysPitch) {
  for (int key : {45, 57, 64}) {
    std::vector<float> out = Sing(key, 200);
    auto [from, to] = Steady(200);
    ASSERT_GT(Rms(out, from, to), 0.01) << "the note is heard";
    // Key 57 is 440 Hz and twelve keys make an octave, so key 45 is 220 Hz.
    double expected = 440.0 * std::pow(2.0, (key - 57) / 12.0);
    // The search range leaves out half and double the expected pitch, so the estimate cannot land
    // an octave off.
    EXPECT_NEAR(Cents(EstimateF0(out, from, to, expected / 1.5, expected * 1.5), expected), 0.0, 10.0) << key;
  }
}

TEST_F(SungNoteTest, AUserPitchCurveReplacesTheNotesPitch) {
  std::vector<float> out = Sing(57, 200, 330.0f);
  auto [from, to] = Steady(200);
  // Key 57 alone would give 440 Hz, about 498 cents above the curve's 330.
  EXPECT_NEAR(Cents(EstimateF0(out, from, to, 200, 500), 330.0), 0.0, 10.0);
}

TEST_F(SungNoteTest, AUserVolumeCurveScalesTheLevel) {
  auto [from, to] = Steady(200);
  double full = Rms(Sing(57, 200), from, to);
  double half = Rms(Sing(57, 200, 0.0f, 0.5f), from, to);
  ASSERT_GT(full, 0.01);
  EXPECT_NEAR(half / full, 0.5, 0.08);
}

TEST_F(SungNoteTest, SilenceAroundTheNoteStaysQuiet) {
  std::vector<float> out = Sing(57, 200);
  EXPECT_LT(Rms(out, 0, 10 * 240), 0.001) << "the leading silence, before the consonant";
}

}  // namespace
}  // namespace sinvox_test
