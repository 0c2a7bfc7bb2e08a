// The sung voice, measured: pitch, pitch curves, vowel colour, length and
// level, and what bad scores give.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <limits>

#include "sound_measure.h"
#include "voice_render.h"

namespace sinvox {
namespace {

using namespace voice_test;

constexpr size_t kFrame = kFrameSamples;

// One syllable held over the whole score at a fixed pitch.
SongScore HeldNote(const std::string& initial, const std::string& final, int frames, float hz) {
  SongScore score;
  // The numbers are the start frame, the length of the consonant and the end frame. With an
  // initial the vowel starts at frame 12, without one at frame 0.
  score.syllables.push_back({initial, final, 0, initial.empty() ? 0 : 12, frames});
  score.pitchHz.assign(size_t(frames), hz);
  return score;
}

// Key 57 is 440 Hz, so the keys run from 110 Hz (33) to 1760 Hz (81), four octaves.
TEST(SungPitch, NoteOfEachKeyHasItsFrequency) {
  for (int key : {33, 40, 45, 52, 57, 60, 64, 69, 72, 76, 81}) {
    SCOPED_TRACE(key);
    const double hz = KeyHz(key);
    const std::vector<float> out = RenderSong(HeldNote("", "a", 100, float(hz)), Timbre{});
    // The steady part, away from the attack and the release.
    const double measured = EstimateF0(out, 20 * kFrame, 80 * kFrame, hz / 1.5, hz * 1.5);
    ASSERT_GT(measured, 0);
    EXPECT_NEAR(Cents(measured, hz), 0.0, 10.0);
  }
}

TEST(SungPitch, GlideIsFollowed) {
  // A rise of five semitones over 400 ms, between two held stretches.
  SongScore score = HeldNote("", "a", 200, 0);
  for (size_t f = 0; f < 200; ++f) {
    // The rise runs from frame 60 to frame 140. Halfway, at frame 100, t is 0.5 and the pitch is
    // 2.5 semitones above key 45.
    const double t = std::clamp((double(f) - 60) / 80, 0.0, 1.0);
    score.pitchHz[f] = float(KeyHz(45) * std::exp2(5 * t / 12));
  }
  const std::vector<float> out = RenderSong(score, Timbre{});
  const auto track = TrackF0(out, 20 * kFrame, 180 * kFrame, 150, 400);
  // Guards the loop below, which would pass without checking anything if the track were empty.
  ASSERT_GT(track.size(), 50u);
  for (const TrackPoint& p : track) {
    // Turns seconds back into frames of 5 ms, so that the expected curve uses the same formula as
    // the score. A window centred at 0.5 s is frame 100 and should lie 250 cents up.
    const double frame = p.seconds * 1000 / 5;
    const double t = std::clamp((frame - 60) / 80, 0.0, 1.0);
    EXPECT_NEAR(Cents(p.hz, KeyHz(45)), 500 * t, 20.0) << "at " << p.seconds << " s";
  }
}

TEST(SungPitch, VibratoIsFollowed) {
  constexpr double kDepth = 0.5;  // semitones
  constexpr double kRate = 5.0;   // Hz
  SongScore score = HeldNote("", "a", 300, float(KeyHz(52)));
  score.vibratoDepth.assign(300, float(kDepth));
  score.vibratoRate.assign(300, float(kRate));
  const std::vector<float> out = RenderSong(score, Timbre{});
  // The window is 20 ms, a tenth of one vibrato cycle of 200 ms. A longer one would average over
  // more of the wave and flatten its measured peaks.
  const auto track = TrackF0(out, 20 * kFrame, 280 * kFrame, 200, 500, 20, 5);
  double low = 1e9, high = -1e9;
  for (const TrackPoint& p : track) {
    // The sine starts at phase zero at the start of the score. A depth of 0.5 semitones is 50
    // cents each way, so this checks the phase as well as the size of the swing.
    const double expected = 100 * kDepth * std::sin(2 * std::numbers::pi * kRate * p.seconds);
    const double cents = Cents(p.hz, KeyHz(52));
    EXPECT_NEAR(cents, expected, 15.0) << "at " << p.seconds << " s";
    low = std::min(low, cents), high = std::max(high, cents);
  }
  // From lowest to highest is twice the depth: 100 cents here.
  EXPECT_NEAR(high - low, 200 * kDepth, 20.0);
}

// HeldNote leaves both vibrato curves empty, which must mean a steady pitch and not some default
// wobble.
TEST(SungPitch, NoVibratoWhenCurvesAreMissing) {
  const std::vector<float> out = RenderSong(HeldNote("", "o", 200, float(KeyHz(50))), Timbre{});
  for (const TrackPoint& p : TrackF0(out, 20 * kFrame, 180 * kFrame, 100, 300)) {
    EXPECT_NEAR(Cents(p.hz, KeyHz(50)), 0.0, 5.0);
  }
}

struct VowelCase {
  const char* final;
  double f1, f2;    // Hz, a mid-range adult voice
  double valleyDb;  // how far the envelope dips between them at least
};

// The harmonic nearest hz within a tolerance that is a local maximum of
// the envelope; -1 when there is none.
int PeakNear(const std::vector<double>& levels, double f0, double hz) {
  const double tolerance = 0.15 * hz + f0 / 2;
  int best = -1;
  for (size_t k = 1; k + 1 < levels.size(); ++k) {
    if (std::fabs(double(k + 1) * f0 - hz) > tolerance) continue;
    // A level equal to its neighbour still counts as a peak, so a flat top is not lost.
    if (levels[k] < levels[k - 1] || levels[k] < levels[k + 1]) continue;
    if (best < 0 || levels[k] > levels[size_t(best)]) best = int(k);
  }
  return best;
}

TEST(SungVowel, SpectrumPeaksNearTheFirstTwoFormants) {
  // Close formants (u, o) merge into a shoulder more than a dip.
  const VowelCase cases[] = {
      {"a", 800, 1250, 3}, {"i", 290, 2250, 12}, {"u", 330, 700, 0.5}, {"e", 500, 1200, 6}, {"o", 520, 850, 0.5},
  };
  // A low pitch samples the envelope every 100 Hz, closely enough to show both formants and the
  // dip between them.
  constexpr double kF0 = 100;
  for (const VowelCase& c : cases) {
    SCOPED_TRACE(c.final);
    const std::vector<float> out = RenderSong(HeldNote("", c.final, 200, float(kF0)), Timbre{});
    const std::vector<double> levels = HarmonicLevels(out, 40 * kFrame, 160 * kFrame, kF0, 3000);
    const int first = PeakNear(levels, kF0, c.f1), second = PeakNear(levels, kF0, c.f2);
    ASSERT_GE(first, 0);
    ASSERT_GE(second, 0);
    // F1 is the strongest harmonic of the vowel.
    EXPECT_EQ(std::max_element(levels.begin(), levels.end()) - levels.begin(), first);
    // The range needs first to lie before second. It does, because the tolerance bands of each
    // pair don't overlap: for "u", the closest pair, they take in 300 to 400 Hz and 600 to 800 Hz.
    const double valley = *std::min_element(levels.begin() + first, levels.begin() + second);
    EXPECT_GE(levels[size_t(second)] - valley, c.valleyDb);
  }
}

TEST(SungVowel, FormantScaleMovesTheFormants) {
  Timbre small;
  small.formantScale = 1.2f;
  constexpr double kF0 = 100;
  const auto f2Of = [&](const Timbre& timbre) {
    const std::vector<float> out = RenderSong(HeldNote("", "i", 200, float(kF0)), timbre);
    const std::vector<double> levels = HarmonicLevels(out, 40 * kFrame, 160 * kFrame, kF0, 3500);
    // Skipping 12 entries leaves out the harmonics up to 1200 Hz, where the stronger first formant
    // of "i" would win. Index 22 is harmonic 23, or 2300 Hz. The answer moves in steps of 100 Hz,
    // about 4% of F2, which is why the ratio below has a tolerance of 0.08.
    return double(std::max_element(levels.begin() + 12, levels.end()) - levels.begin() + 1) * kF0;
  };
  EXPECT_NEAR(f2Of(small) / f2Of(Timbre{}), 1.2, 0.08);
}

TEST(SungLength, OutputHasTheFramesSent) {
  // The pitch curve sets the length. Scores of 1 and 7 frames are shorter than the 12 frames of
  // their consonant and must still give exactly the frames asked for.
  for (int frames : {0, 1, 7, 200, 1001}) {
    SongScore score = HeldNote("m", "a", frames, 220);
    score.volume.assign(3, 1.0f);  // shorter curves are allowed
    EXPECT_EQ(RenderSong(score, Timbre{}).size(), size_t(frames) * kFrame) << frames;
  }
}

TEST(SungLength, SoundStaysInsideItsSyllables) {
  SongScore score;
  score.pitchHz.assign(300, 220);
  score.syllables = {{"", "a", 50, 0, 100}, {"", "o", 200, 0, 250}};
  const std::vector<float> out = RenderSong(score, Timbre{});
  // Nothing has sounded before the first syllable, so this must be exact zero. The later gaps are
  // measured from 10 frames after a syllable's end and allow a faint tail.
  EXPECT_EQ(Rms(out, 0, 50 * kFrame), 0.0);
  EXPECT_GT(Rms(out, 60 * kFrame, 90 * kFrame), 0.01);
  EXPECT_LT(Rms(out, 110 * kFrame, 190 * kFrame), 1e-4);
  EXPECT_GT(Rms(out, 210 * kFrame, 240 * kFrame), 0.01);
  EXPECT_LT(Rms(out, 260 * kFrame, 300 * kFrame), 1e-4);
}

TEST(SungLevel, VolumeCurveScalesTheLevel) {
  SongScore score = HeldNote("", "a", 300, 220);
  score.volume.assign(300, 1.0f);
  std::fill(score.volume.begin() + 100, score.volume.begin() + 200, 0.5f);
  std::fill(score.volume.begin() + 200, score.volume.end(), 1.5f);
  const std::vector<float> out = RenderSong(score, Timbre{});
  const double full = Rms(out, 30 * kFrame, 90 * kFrame);
  // Each window starts 10 frames after the volume step, to leave out the change itself. Dividing
  // by the first stretch makes the check independent of how loud the voice is. The value of 1.5
  // shows that volumes above 1 are not cut to 1.
  EXPECT_NEAR(Rms(out, 110 * kFrame, 190 * kFrame) / full, 0.5, 0.05);
  EXPECT_NEAR(Rms(out, 210 * kFrame, 280 * kFrame) / full, 1.5, 0.1);
}

TEST(SungLevel, PeaksStayBelowFullScaleAcrossVowelsAndPitches) {
  for (const char* final : {"a", "i", "u", "e", "o", "v", "er", "ang", "iao"}) {
    // The keys go from about 131 Hz to 2093 Hz. At the top the fundamental lies far above the
    // first formants, so this also checks that high notes neither vanish nor jump in level.
    for (int key : {36, 48, 60, 72, 84}) {
      const std::vector<float> out = RenderSong(HeldNote("", final, 100, float(KeyHz(key))), Timbre{});
      EXPECT_LT(Peak(out), 0.7f) << final << " key " << key;
      EXPECT_GT(Rms(out, 20 * kFrame, 80 * kFrame), 0.02) << final << " key " << key;
    }
  }
}

TEST(SungConsonant, InitialsAreNoiseOrVoicingBeforeTheVowel) {
  struct Case {
    const char* initial;
    bool noisy;  // hiss above 3 kHz dominates the consonant
  };
  for (const Case& c :
       {Case{"s", true}, Case{"sh", true}, Case{"x", true}, Case{"c", true}, Case{"m", false}, Case{"l", false}}) {
    SongScore score;
    score.pitchHz.assign(100, 200);
    // The consonant fills frames 10 to 30. The window from 18 to 28 stays inside it, clear of the
    // onset and of the vowel.
    score.syllables = {{c.initial, "a", 10, 20, 100}};
    const std::vector<float> out = RenderSong(score, Timbre{});
    const double consonant = Rms(out, 18 * kFrame, 28 * kFrame);
    EXPECT_GT(consonant, 0.002) << c.initial;
    // Comparing with the flag checks both ways: hisses must lie above 3 kHz, while "m" and "l"
    // must not.
    EXPECT_EQ(MedianFrequency(out, 18 * kFrame, 28 * kFrame) > 3000, c.noisy) << c.initial;
    EXPECT_GT(Rms(out, 50 * kFrame, 90 * kFrame), consonant) << c.initial;
  }
}

TEST(SungConsonant, StopIsSilenceThenBurst) {
  SongScore score;
  score.pitchHz.assign(100, 200);
  score.syllables = {{"t", "a", 10, 20, 100}};
  const std::vector<float> out = RenderSong(score, Timbre{});
  // The windows leave a gap between frames 13 and 16, so the test doesn't fix the exact moment of
  // the burst.
  EXPECT_LT(Rms(out, 10 * kFrame, 13 * kFrame), 1e-4);   // the closure
  EXPECT_GT(Rms(out, 16 * kFrame, 29 * kFrame), 0.002);  // burst and aspiration
}

TEST(SungRender, SameScoreGivesTheSameSamples) {
  SongScore score;
  score.pitchHz.assign(400, 0);
  // The score covers two syllables that touch at frame 150, a gap from 300 to 310, and syllables
  // with and without a consonant, while the pitch steps up a key at each hundred frames.
  score.syllables = {{"x", "iao", 10, 15, 150}, {"sh", "eng", 150, 15, 300}, {"", "ai", 310, 0, 390}};
  for (size_t f = 10; f < 390; ++f) score.pitchHz[f] = float(KeyHz(55 + int(f / 100)));
  score.vibratoDepth.assign(400, 0.3f);
  score.vibratoRate.assign(400, 5.5f);
  const std::vector<float> first = RenderSong(score, Timbre{});
  RenderSong(HeldNote("s", "i", 50, 300), Timbre{});  // nothing carries over
  // The comparison is exact, so noise in the consonants must repeat sample for sample as well.
  EXPECT_EQ(RenderSong(score, Timbre{}), first);

  // Memory that held a longer part before: nothing of it stays.
  std::vector<float> used(2 * first.size(), 1.0f);
  RenderSong(score, Timbre{}, used);
  EXPECT_EQ(used, first);
  // A score without syllables must still write its zeros over the song left in the buffer.
  SongScore rest;
  rest.pitchHz.assign(50, 0);
  RenderSong(rest, Timbre{}, used);
  EXPECT_EQ(used, std::vector<float>(50 * kFrame, 0.0f));
}

TEST(SungBadInput, GivesSilenceNotACrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    SongScore score;
  };
  std::vector<Case> cases;
  cases.push_back({"empty score", SongScore{}});
  cases.push_back({"zero pitch", HeldNote("b", "a", 100, 0)});
  cases.push_back({"negative pitch", HeldNote("", "a", 100, -220)});
  cases.push_back({"NaN pitch", HeldNote("", "a", 100, nan)});
  cases.push_back({"infinite pitch", HeldNote("", "a", 100, std::numeric_limits<float>::infinity())});
  cases.push_back({"unknown final", HeldNote("", "xq", 100, 220)});
  // "w" is a letter of the spelling but not an initial: SplitPinyin gives "wu" an empty one.
  cases.push_back({"unknown initial", HeldNote("w", "a", 100, 220)});
  cases.push_back({"empty final", HeldNote("s", "", 100, 220)});
  {
    SongScore s = HeldNote("", "a", 100, 220);
    s.syllables.clear();
    cases.push_back({"no syllables", s});
  }
  {
    SongScore s = HeldNote("", "a", 100, 220);
    // One syllable starts after the 100 frames, one lies wholly before frame 0 with a negative
    // consonant length, and one ends before it starts.
    s.syllables = {{"", "a", 150, 0, 400}, {"", "a", -50, -3, -10}, {"", "a", 60, 0, 20}};
    cases.push_back({"syllables outside or backwards", s});
  }
  {
    SongScore s = HeldNote("", "a", 100, 220);
    s.volume.assign(100, 0.0f);
    cases.push_back({"volume zero", s});
  }
  {
    SongScore s = HeldNote("", "a", 100, 220);
    s.volume.assign(100, -2.0f);
    cases.push_back({"negative volume", s});
  }
  for (const Case& c : cases) {
    const std::vector<float> out = RenderSong(c.score, Timbre{});
    // Bad content doesn't shorten the output: the caller still gets a sample for each frame of
    // pitch, and each must be exactly zero.
    EXPECT_EQ(out.size(), c.score.pitchHz.size() * kFrame) << c.name;
    EXPECT_EQ(Peak(out), 0.0f) << c.name;
  }
}

// One bad value sits in the middle of an otherwise normal curve, so it reaches a voice that is
// already sounding. The output may be anything finite and bounded, not necessarily silence.
TEST(SungBadInput, WildCurvesStayBounded) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  for (float wild : {nan, std::numeric_limits<float>::infinity(), 1e9f, -1e9f}) {
    for (int curve = 0; curve < 4; ++curve) {
      SongScore s = HeldNote("s", "a", 100, 220);
      std::vector<float>* curves[] = {&s.pitchHz, &s.volume, &s.vibratoDepth, &s.vibratoRate};
      curves[curve]->assign(100, 1.0f);
      // The value 1 is harmless for the other curves, but here it would be a pitch of 1 Hz.
      if (curve == 0) curves[curve]->assign(100, 220.0f);
      (*curves[curve])[50] = wild;
      const std::vector<float> out = RenderSong(s, Timbre{});
      // This has to be checked apart from the peak, because Peak passes over NaN samples.
      for (float v : out) ASSERT_TRUE(std::isfinite(v)) << "curve " << curve << " value " << wild;
      EXPECT_LT(Peak(out), 2.0f) << "curve " << curve << " value " << wild;
    }
  }
}

}  // namespace
}  // namespace sinvox
