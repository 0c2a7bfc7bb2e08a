// A voice made stretch by stretch gives the samples it makes in one go,
// whatever the stretches' lengths and wherever a stream starts.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "sound_measure.h"
#include "voice_render.h"

namespace sinvox {
namespace {

using namespace voice_test;

// The phrase and the line below are built from frames; this gives the samples in one frame, so the
// last test can state its sample count as 300 * kFrame.
constexpr size_t kFrame = kFrameSamples;

// Long enough that the voice drops the keys it has passed many times over.
SongScore Phrase() {
  // Initials and finals are paired by index, so 40 syllables run through these eight pairs five
  // times, among them a syllable with an empty initial.
  const char* initials[] = {"x", "", "zh", "m", "s", "t", "l", "q"};
  const char* finals[] = {"iao", "a", "ang", "en", "i", "uo", "v", "ing"};
  SongScore score;
  int at = 10;
  for (int k = 0; k < 40; ++k) {
    // Lengths run 30, 41, 52, 63, 74 and start over. With six rests of 15 frames and the 10 frames
    // of lead-in, the last syllable ends at frame 2180 and the pitch curve holds 2190.
    const int length = 30 + 11 * (k % 5);
    score.syllables.push_back({initials[k % 8], finals[k % 8], at, k % 3 ? 0 : 12, at + length});
    at += length + (k % 6 == 5 ? 15 : 0);  // a rest now and then
  }
  score.pitchHz.assign(size_t(at + 10), 0.0f);
  // Frames outside the syllables keep the 0 from assign. The key changes every 37 frames, a step
  // that no syllable length shares, so key changes also fall inside syllables.
  for (const SungSyllable& s : score.syllables)
    for (int f = s.startFrame; f < s.endFrame; ++f) score.pitchHz[size_t(f)] = float(KeyHz(50 + (f / 37) % 12));
  // Curves shorter than the score, with stretches that leave their neutral value.
  for (size_t f = 0; f < score.pitchHz.size() * 2 / 3; ++f) {
    // In each 90 frames the volume climbs from 0.60 to 0.89 over the first 30, then stays at 1.
    score.volume.push_back(f % 90 < 30 ? 0.6f + 0.01f * float(f % 30) : 1.0f);
    score.vibratoDepth.push_back(f % 200 > 80 ? 0.4f : 0.0f);
    score.vibratoRate.push_back(5.5f);
  }
  return score;
}

std::vector<SpokenSyllable> Line() {
  const char* initials[] = {"n", "h", "", "sh", "q", "zh", "c", "b"};
  const char* finals[] = {"i", "ao", "", "i", "ing", "ong", "ai", "a"};
  std::vector<SpokenSyllable> line;
  // The periods 8, 5, 4, 6 and 7 differ, so pairs, tones, lengths, gains and ratios keep meeting
  // in new combinations instead of repeating together.
  for (int k = 0; k < 48; ++k) {
    SpokenSyllable s;
    s.initial = initials[k % 8];
    s.final = finals[k % 8];
    s.tone = 1 + k % 5;
    s.frames = 20 + 7 * (k % 4);
    s.gain = 0.7f + 0.05f * float(k % 6);
    s.toneRatio = 0.5f + 0.1f * float(k % 7);
    line.push_back(s);
  }
  return line;
}

SpeechTimbres Moods() {
  SpeechTimbres t;
  t.happy.brightness = 0.9f;
  t.sad.basePitchHz = 150;
  return t;
}

struct Voice {
  long samples;
  std::function<std::unique_ptr<SampleStream>()> start;
};

struct VoiceCase {
  const char* name;
  // A function rather than a finished voice, so the voice is built when a test runs and not while
  // the cases are being registered.
  std::function<Voice()> make;
};

template <class V>
Voice Keep(std::shared_ptr<const V> voice) {
  // The lambda holds its own shared pointer, so the voice lives at least as long as the Voice that
  // starts streams on it.
  return {voice->samples(), [voice] { return voice->Start(); }};
}

std::vector<float> InStretches(SampleStream& stream, long samples, long stretch) {
  // The filler is far from any sound, so a sample that one run writes and another leaves alone
  // shows up as a difference.
  std::vector<float> out(size_t(samples), -99.0f);
  // The last stretch is cut to what is left: 1000 samples in stretches of 480 are asked for as
  // 480, 480 and 40. The stretch must be above zero or the loop does not end.
  for (long at = 0; at < samples; at += stretch) stream.Render(out.data() + at, std::min(stretch, samples - at));
  return out;
}

class VoiceStreamTest : public ::testing::TestWithParam<VoiceCase> {};

TEST_P(VoiceStreamTest, StretchesGiveTheSamplesOfOneGo) {
  const Voice voice = GetParam().make();
  ASSERT_GT(voice.samples, 48000) << "longer than the longest stretch";
  const std::vector<float> whole = InStretches(*voice.start(), voice.samples, voice.samples);
  EXPECT_GT(Rms(whole, 0, whole.size()), 0.005) << "something is heard";
  for (long stretch : {1L, 7L, 480L, 48000L}) {
    SCOPED_TRACE(stretch);
    // The floats are compared exactly, with no tolerance. Each length needs a fresh stream,
    // because rendering moves a stream forward.
    EXPECT_EQ(InStretches(*voice.start(), voice.samples, stretch), whole);
  }
}

TEST_P(VoiceStreamTest, AStreamStartsAnywhere) {
  const Voice voice = GetParam().make();
  const std::vector<float> whole = InStretches(*voice.start(), voice.samples, voice.samples);
  for (long skip : {1L, 119L, 120L, 5000L, 33333L}) {
    SCOPED_TRACE(skip);
    std::unique_ptr<SampleStream> stream = voice.start();
    stream->Skip(skip);
    const std::vector<float> rest = InStretches(*stream, voice.samples - skip, 1000);
    // rest holds samples - skip values, just as many as whole has from skip on, so this
    // three-iterator comparison stops at the end of whole.
    EXPECT_TRUE(std::equal(rest.begin(), rest.end(), whole.begin() + skip));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Voices, VoiceStreamTest,
    ::testing::Values(
        VoiceCase{"SungPhrase", [] { return Keep(std::make_shared<const SungVoice>(Phrase(), Timbre{})); }},
        VoiceCase{"BrightLowSinger",
                  [] {
                    Timbre t;
                    t.formantScale = 1.15f;
                    t.brightness = 0.9f;
                    t.breathiness = 0.2f;
                    return Keep(std::make_shared<const SungVoice>(Phrase(), t));
                  }},
        VoiceCase{"SpokenLine", [] { return Keep(std::make_shared<const SpokenVoice>(Line(), Prosody{}, Moods())); }},
        VoiceCase{"SpokenSlowHighMixedMoods",
                  [] {
                    Prosody p;
                    p.speed = 20;
                    p.pitch = 80;
                    p.quality = 70;
                    p.moods[1] = 0.5f;
                    p.moods[2] = 0.25f;
                    return Keep(std::make_shared<const SpokenVoice>(Line(), p, Moods()));
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(VoiceStream, ASilentPartGivesSilenceInAnyStretch) {
  SongScore rests;
  rests.pitchHz.assign(300, 0.0f);
  // The syllable covers frames up to 200 while the pitch is 0 throughout, so silence has to come
  // from the pitch and not from a lack of syllables.
  rests.syllables = {{"", "a", 10, 0, 200}};
  const SungVoice voice(rests, Timbre{});
  std::unique_ptr<SampleStream> stream = voice.Start();
  // Comparing whole vectors checks the length too, and the filler of InStretches shows that the
  // zeros were really written.
  EXPECT_EQ(InStretches(*stream, voice.samples(), 7), std::vector<float>(300 * kFrame, 0.0f));
}

}  // namespace
}  // namespace sinvox
