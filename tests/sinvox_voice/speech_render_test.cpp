// The spoken voice, measured: tones, prosody, moods, lengths and what bad
// lines give.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sound_measure.h"
#include "voice_render.h"

namespace sinvox {
namespace {

using namespace voice_test;

constexpr size_t kFrame = kFrameSamples;

// The same base pitch for the three moods, with defaults for the rest, keeps these tests
// independent of the shipped voice files.
SpeechTimbres Flat() {
  SpeechTimbres t;
  t.normal.basePitchHz = t.happy.basePitchHz = t.sad.basePitchHz = 200;
  return t;
}

// Gain and tone ratio keep their defaults; tests that need others set them on the result.
SpokenSyllable Syllable(const std::string& initial, const std::string& final, int tone, int frames = 80) {
  SpokenSyllable s;
  s.initial = initial;
  s.final = final;
  s.tone = tone;
  s.frames = frames;
  return s;
}

// F0 near the start and near the end of a lone syllable's vowel.
struct Contour {
  double start, end;
};
Contour ToneContour(int tone, float toneRatio = 1.0f) {
  SpokenSyllable s = Syllable("m", "a", tone, 80);
  s.toneRatio = toneRatio;
  const std::vector<float> out = RenderSpeech({s}, Prosody{}, Flat());
  // The first window starts late enough to miss the "m", and the second stops before the release
  // at frame 80. Six frames are 1440 samples, which is enough for EstimateF0: with a lower limit
  // of 100 Hz it needs more than 962.
  return {EstimateF0(out, 22 * kFrame, 28 * kFrame, 100, 600), EstimateF0(out, 64 * kFrame, 70 * kFrame, 100, 600)};
}

TEST(SpokenTone, EachToneHasItsShape) {
  struct Case {
    int tone;
    double lowCents, highCents;  // end against start
  };
  // Tone 3 is missing because it falls and rises again, so its start and end don't describe it.
  // The next test measures its middle.
  for (const Case& c : {Case{1, -100, 100}, Case{2, 300, 1200}, Case{4, -1500, -500}}) {
    const Contour contour = ToneContour(c.tone);
    // A pitch that was not found is 0, and Cents can't make a usable number from it.
    ASSERT_GT(contour.start, 0) << c.tone;
    ASSERT_GT(contour.end, 0) << c.tone;
    const double change = Cents(contour.end, contour.start);
    EXPECT_GT(change, c.lowCents) << "tone " << c.tone;
    EXPECT_LT(change, c.highCents) << "tone " << c.tone;
  }
}

TEST(SpokenTone, ToneOneIsHighAndThreeDipsLow) {
  const Contour one = ToneContour(1), three = ToneContour(3), neutral = ToneContour(5);
  EXPECT_GT(Cents(one.start, neutral.start), 300);
  SpokenSyllable s = Syllable("m", "a", 3, 80);
  const std::vector<float> out = RenderSpeech({s}, Prosody{}, Flat());
  // The lower limit drops to 80 Hz here, since the dip goes below the 200 Hz base. The window is
  // longer to match: 2400 samples against the 1202 that this limit needs.
  const double middle = EstimateF0(out, 42 * kFrame, 52 * kFrame, 80, 500);
  EXPECT_LT(Cents(middle, three.start), -150);  // down to the dip
  EXPECT_GT(Cents(three.end, middle), 300);     // and up again at the end of a line
}

TEST(SpokenTone, ToneRatioScalesTheRange) {
  const auto range = [](float ratio) {
    const Contour c = ToneContour(4, ratio);
    // Start against end makes the fall of tone 4 a positive number, so the ratio of two ranges is
    // easy to read. A ratio of 0 must leave the pitch level.
    return Cents(c.start, c.end);
  };
  EXPECT_NEAR(range(2.0f) / range(1.0f), 2.0, 0.3);
  EXPECT_NEAR(range(0.0f), 0.0, 30);
}

TEST(SpokenProsody, SpeedScalesTheLength) {
  const std::vector<SpokenSyllable> line = {Syllable("n", "i", 3, 40), Syllable("h", "ao", 3, 60),
                                            Syllable("", "", 5, 20)};
  Prosody prosody;
  // 40 + 60 + 20 frames at the default speed give exactly 120, pause included. The highest speed
  // halves this to 60 and the lowest doubles it to 240, with one frame allowed for rounding.
  EXPECT_EQ(RenderSpeech(line, prosody, Flat()).size(), 120 * kFrame);
  prosody.speed = 100;
  EXPECT_NEAR(double(RenderSpeech(line, prosody, Flat()).size()), 60.0 * kFrame, kFrame);
  prosody.speed = 0;
  EXPECT_NEAR(double(RenderSpeech(line, prosody, Flat()).size()), 240.0 * kFrame, kFrame);
}

TEST(SpokenProsody, PitchScalesF0) {
  const std::vector<SpokenSyllable> line = {Syllable("", "a", 1, 80)};
  Prosody prosody;
  const std::vector<float> middle = RenderSpeech(line, prosody, Flat());
  prosody.pitch = 100;
  const std::vector<float> high = RenderSpeech(line, prosody, Flat());
  prosody.pitch = 0;
  const std::vector<float> low = RenderSpeech(line, prosody, Flat());
  const double f = EstimateF0(middle, 30 * kFrame, 60 * kFrame, 80, 800);
  // 600 cents is half an octave, so the ends of the pitch scale multiply F0 by about 1.41 and
  // 0.71. The search range up to 800 Hz has room for both.
  EXPECT_NEAR(Cents(EstimateF0(high, 30 * kFrame, 60 * kFrame, 80, 800), f), 600, 40);
  EXPECT_NEAR(Cents(EstimateF0(low, 30 * kFrame, 60 * kFrame, 80, 800), f), -600, 40);
}

TEST(SpokenProsody, VolumeAndGainScaleTheLevel) {
  const std::vector<SpokenSyllable> line = {Syllable("", "a", 1, 80)};
  const double normal = Rms(RenderSpeech(line, Prosody{}, Flat()), 0, 80 * kFrame);
  Prosody quiet;
  quiet.volume = 25;
  // A volume of 25 gives half the default level, and 0 must give exact silence. The gain of a
  // syllable multiplies the level in direct proportion.
  EXPECT_NEAR(Rms(RenderSpeech(line, quiet, Flat()), 0, 80 * kFrame) / normal, 0.5, 0.03);
  quiet.volume = 0;
  EXPECT_EQ(Peak(RenderSpeech(line, quiet, Flat())), 0.0f);
  std::vector<SpokenSyllable> loud = line;
  loud[0].gain = 1.5f;
  EXPECT_NEAR(Rms(RenderSpeech(loud, Prosody{}, Flat()), 0, 80 * kFrame) / normal, 1.5, 0.05);
}

// A falling "a": its harmonics sweep across the formants.
const std::vector<SpokenSyllable> kFalling = {Syllable("", "a", 4, 80)};

TEST(SpokenProsody, QualityBrightens) {
  // The same falling line is spoken at both ends of the quality scale, so the difference in
  // brightness comes from that setting alone.
  Prosody prosody;
  prosody.quality = 0;
  const double dark = Brightness(RenderSpeech(kFalling, prosody, Flat()), 10 * kFrame, 75 * kFrame);
  prosody.quality = 100;
  const double bright = Brightness(RenderSpeech(kFalling, prosody, Flat()), 10 * kFrame, 75 * kFrame);
  EXPECT_GT(bright - dark, 4.0);
}

// Loads the three speech voices for each test and speaks fixed lines with a chosen mix of moods,
// so that tests compare measured numbers rather than samples.
class SpokenMood : public ::testing::Test {
protected:
  SpokenMood() {
    const std::string dir = SINVOX_VOICE_DIR "/speech/vemio/vemio_";
    // EXPECT and not ASSERT, because the fatal form returns from the function, which a constructor
    // doesn't allow.
    EXPECT_TRUE(ReadTimbre(dir + "nor.voice", timbres_.normal));
    EXPECT_TRUE(ReadTimbre(dir + "hap.voice", timbres_.happy));
    EXPECT_TRUE(ReadTimbre(dir + "sad.voice", timbres_.sad));
  }
  struct Measure {
    double f0, brightness;
  };
  // Two lines are needed: the level tone holds F0 still enough to measure, and the falling one
  // moves its harmonics across the formants for the brightness. The shares are normal, happy and
  // sad, in that order.
  Measure Speak(float normal, float happy, float sad) {
    Prosody prosody;
    prosody.moods[0] = normal, prosody.moods[1] = happy, prosody.moods[2] = sad;
    const std::vector<float> level = RenderSpeech({Syllable("", "a", 1, 80)}, prosody, timbres_);
    const std::vector<float> falling = RenderSpeech(kFalling, prosody, timbres_);
    return {EstimateF0(level, 30 * kFrame, 60 * kFrame, 80, 800), Brightness(falling, 10 * kFrame, 75 * kFrame)};
  }
  SpeechTimbres timbres_;
};

TEST_F(SpokenMood, MoodsChangePitchAndSpectrum) {
  const Measure normal = Speak(1, 0, 0), happy = Speak(0, 1, 0), sad = Speak(0, 0, 1);
  // A factor of 1.05 is about 84 cents, far more than the error of the estimate on a held tone.
  EXPECT_GT(happy.f0, normal.f0 * 1.05);
  EXPECT_GT(happy.brightness, normal.brightness + 1.5);
  EXPECT_LT(sad.f0, normal.f0 / 1.05);
  EXPECT_LT(sad.brightness, normal.brightness - 1.5);
}

TEST_F(SpokenMood, SharesAreMixedInProportion) {
  const Measure normal = Speak(1, 0, 0), happy = Speak(0, 1, 0);
  // 50 and 50 must sound like 1 and 1. Shares that add up to 0 have no proportions, so they fall
  // back to the normal voice instead of dividing by zero.
  const Measure half = Speak(50, 50, 0), same = Speak(1, 1, 0);
  EXPECT_GT(half.f0, normal.f0);
  EXPECT_LT(half.f0, happy.f0);
  EXPECT_NEAR(same.f0, half.f0, 0.5);   // only proportions count
  const Measure none = Speak(0, 0, 0);  // no shares: the normal voice
  EXPECT_NEAR(none.f0, normal.f0, 0.5);
}

TEST(SpokenLine, PausesAreSilentAndSyllablesSound) {
  // A syllable with neither initial nor final is a pause. It takes up its frames in the output: 40
  // + 60 + 40 = 140.
  const std::vector<SpokenSyllable> line = {Syllable("", "", 5, 40), Syllable("d", "a", 4, 60),
                                            Syllable("", "", 5, 40)};
  const std::vector<float> out = RenderSpeech(line, Prosody{}, Flat());
  ASSERT_EQ(out.size(), 140 * kFrame);
  EXPECT_EQ(Rms(out, 0, 40 * kFrame), 0.0);
  EXPECT_GT(Rms(out, 50 * kFrame, 90 * kFrame), 0.02);
  // Starts five frames after the syllable's end at frame 100, to let its release die away.
  EXPECT_LT(Rms(out, 105 * kFrame, 140 * kFrame), 1e-4);
}

TEST(SpokenLine, SameLineGivesTheSameSamples) {
  const std::vector<SpokenSyllable> line = {Syllable("n", "i", 3, 40), Syllable("h", "ao", 3, 60),
                                            Syllable("", "", 5, 20), Syllable("sh", "i", 4, 50),
                                            Syllable("q", "ing", 2, 50)};
  Prosody prosody;
  // Some happy share is mixed in, so the mixing of moods has to repeat exactly too.
  prosody.moods[1] = 0.4f;
  const std::vector<float> first = RenderSpeech(line, prosody, Flat());
  RenderSpeech({Syllable("s", "a", 1)}, Prosody{}, Flat());
  EXPECT_EQ(RenderSpeech(line, prosody, Flat()), first);

  // Memory that held a longer line before: nothing of it stays.
  std::vector<float> used(2 * first.size(), 1.0f);
  RenderSpeech(line, prosody, Flat(), used);
  EXPECT_EQ(used, first);
  // A lone pause must shorten the buffer to 20 frames and overwrite the old speech with zeros.
  RenderSpeech({Syllable("", "", 5, 20)}, Prosody{}, Flat(), used);
  EXPECT_EQ(used, std::vector<float>(20 * kFrame, 0.0f));
}

TEST(SpokenBadInput, GivesSilenceNotACrash) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    const char* name;
    std::vector<SpokenSyllable> line;
    size_t frames;
  };
  SpokenSyllable unknown = Syllable("", "qq", 1, 30);
  SpokenSyllable negative = Syllable("", "a", 1, -30);
  // The longest pause an int can hold must be cut to 10000 frames, or 50 seconds, rather than ask
  // for memory to match.
  SpokenSyllable endless = Syllable("", "", 5, std::numeric_limits<int>::max());
  SpokenSyllable silentGain = Syllable("", "a", 1, 30);
  silentGain.gain = 0;
  SpokenSyllable nanGain = Syllable("", "a", 1, 30);
  nanGain.gain = nan;
  nanGain.toneRatio = nan;
  // An unknown final keeps its place as 30 silent frames, so the syllables after it would not
  // move. A negative length counts as 0 frames.
  const Case cases[] = {
      {"empty line", {}, 0},
      {"unknown final", {unknown}, 30},
      {"negative length", {negative}, 0},
      {"zero gain", {silentGain}, 30},
      {"only pauses", {Syllable("", "", 5, 10), Syllable("", "", 5, 10)}, 20},
      {"endless pause", {endless}, 10000},
  };
  for (const Case& c : cases) {
    const std::vector<float> out = RenderSpeech(c.line, Prosody{}, Flat());
    EXPECT_EQ(out.size(), c.frames * kFrame) << c.name;
    EXPECT_EQ(Peak(out), 0.0f) << c.name;
  }
  // With NaN as gain and tone ratio the samples must be finite, but silence isn't demanded.
  const std::vector<float> out = RenderSpeech({nanGain}, Prosody{}, Flat());
  for (float v : out) ASSERT_TRUE(std::isfinite(v));
  Prosody wild;
  // Each setting lies outside its scale, and the moods mix NaN, a negative share and a huge one.
  // The line must still come out finite and within bounds.
  wild.volume = 1000, wild.speed = -5, wild.pitch = 400, wild.quality = -1;
  wild.moods[0] = nan, wild.moods[1] = -1, wild.moods[2] = 1e30f;
  const std::vector<float> loud = RenderSpeech({Syllable("", "a", 4, 30)}, wild, Flat());
  for (float v : loud) ASSERT_TRUE(std::isfinite(v));
  EXPECT_LT(Peak(loud), 2.0f);
}

}  // namespace
}  // namespace sinvox
