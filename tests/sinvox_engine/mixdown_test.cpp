// The mix made a block at a time, on any number of threads, and played
// through a ring to a sink, gives the samples of the whole mix made at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio_sink.h"
#include "mixdown.h"
#include "mixer.h"
#include "sinvox_test_support.h"
#include "voice_render.h"
#include "wav_file.h"

namespace sinvox {
namespace {

using sinvox_test::TempDir;

constexpr long kFrame = kFrameSamples;

struct Gains {
  float left, right;
};

// A part and the gains its volume and pan must give.
struct MixedPart {
  Part part;
  Gains gains;
};

SongScore Phrase(int frames) {
  SongScore score;
  score.pitchHz.assign(size_t(frames), 0.0f);
  for (int at = 5, k = 0; at + 40 < frames; at += 45, ++k) {
    score.syllables.push_back({k % 2 ? "sh" : "", k % 3 ? "ang" : "a", at, k % 2 ? 10 : 0, at + 40});
    for (int f = at; f < at + 40; ++f) score.pitchHz[size_t(f)] = 180.0f + float(10 * (k % 5));
  }
  return score;
}

std::vector<SpokenSyllable> Line(int syllables) {
  std::vector<SpokenSyllable> line;
  for (int k = 0; k < syllables; ++k) {
    SpokenSyllable s;
    s.initial = k % 2 ? "n" : "h";
    s.final = k % 5 == 4 ? "" : "ao";
    s.tone = 1 + k % 4;
    s.frames = 25;
    line.push_back(s);
  }
  return line;
}

template <class Voice>
Part VoicePart(std::shared_ptr<const Voice> voice, long start, float volume, float pan) {
  return {volume, pan, start, 1, voice->samples(), [voice] { return voice->Start(); }};
}

// Frame k of a recording holds levels that change every sample.
std::string Recording(const TempDir& dir, const std::string& name, int channels, int bits, int frames) {
  std::vector<float> samples(size_t(frames * kFrame * channels));
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = 0.4f * std::sin(0.013f * float(i)) * (i % 2 ? 1.0f : -0.7f);
  std::string path = dir.Path(name);
  sinvox_test::WriteWave(path, channels, bits, 48000, samples);
  return path;
}

Part WavePart(const std::string& path, int channels, long start, long first, long count, float volume, float pan) {
  return {volume, pan, start, channels, count, [=] { return OpenWaveStream(path, channels, first, count); }};
}

constexpr long kBlock = 4800;
constexpr long kMixSamples = 10 * kBlock + 2400 + 3 * kFrame;

// Each case is one part that the others sound beside.
std::vector<MixedPart> Parts(const TempDir& dir) {
  std::vector<MixedPart> parts;
  parts.push_back({VoicePart(std::make_shared<const SungVoice>(Phrase(200), Timbre{}), 0, 0.0f, 0.0f), {1, 1}});
  // A spoken line that starts inside a block, quieter and to the right.
  parts.push_back({VoicePart(std::make_shared<const SpokenVoice>(Line(12), Prosody{}, SpeechTimbres{}),
                             2 * kBlock + 1234, -0.5f, 0.5f),
                   {0.25f, 0.5f}});
  // One that starts before the mix: its first samples are cut.
  parts.push_back(
      {VoicePart(std::make_shared<const SpokenVoice>(Line(8), Prosody{}, SpeechTimbres{}), -3001, 0.0f, 0.0f), {1, 1}});
  // A mono recording from its eighth frame on, louder and hard left.
  parts.push_back(
      {WavePart(Recording(dir, "mono.wav", 1, 16, 100), 1, 0, 7 * kFrame, 80 * kFrame, 0.5f, -1.0f), {1.5f, 0.0f}});
  // A stereo recording that starts later in the mix.
  parts.push_back(
      {WavePart(Recording(dir, "stereo.wav", 2, 16, 100), 2, 20 * kFrame + 17, 0, 100 * kFrame, 0.0f, 0.0f), {1, 1}});
  // An 8-bit recording longer than the mix.
  parts.push_back(
      {WavePart(Recording(dir, "long.wav", 1, 8, 400), 1, 100, 0, 400 * kFrame, -0.5f, 0.0f), {0.5f, 0.5f}});
  return parts;
}

// The whole mix at once: every part made in one go and added in order.
std::vector<float> WholeMix(const std::vector<MixedPart>& parts, long samples) {
  std::vector<float> mix(size_t(2 * samples), 0.0f);
  for (const MixedPart& p : parts) {
    const int channels = p.part.channels;
    std::vector<float> all(size_t(p.part.sampleFrames * channels));
    p.part.start()->Render(all.data(), p.part.sampleFrames);
    for (long j = 0; j < p.part.sampleFrames; ++j) {
      const long at = p.part.startSample + j;
      if (at < 0 || at >= samples) continue;
      const float left = all[size_t(j * channels)], right = all[size_t(j * channels + channels - 1)];
      mix[size_t(2 * at)] += left * p.gains.left;
      mix[size_t(2 * at + 1)] += right * p.gains.right;
    }
  }
  return mix;
}

std::vector<Part> JustParts(const std::vector<MixedPart>& parts) {
  std::vector<Part> out;
  for (const MixedPart& p : parts) out.push_back(p.part);
  return out;
}

struct BlockCase {
  int helpers;
  long blockFrames;
};

class MixdownTest : public ::testing::TestWithParam<BlockCase> {
protected:
  TempDir dir_;
};

TEST_P(MixdownTest, BlocksGiveTheWholeMixTwice) {
  const std::vector<MixedPart> parts = Parts(dir_);
  const std::vector<float> whole = WholeMix(parts, kMixSamples);
  Mixdown mix(JustParts(parts), kMixSamples, GetParam().blockFrames, GetParam().helpers, true);
  // Past the end the mix starts again, as a loop plays it.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    std::vector<float> made, block(size_t(2 * mix.blockFrames()));
    while (made.size() < whole.size()) {
      const long n = mix.Next(block.data());
      ASSERT_GT(n, 0);
      made.insert(made.end(), block.begin(), block.begin() + 2 * n);
    }
    EXPECT_EQ(made, whole);
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, MixdownTest,
                         ::testing::Values(BlockCase{0, kBlock}, BlockCase{1, 1001}, BlockCase{5, 48000}),
                         [](const auto& info) {
                           return std::to_string(info.param.helpers) + "HelpersBlocksOf" +
                                  std::to_string(info.param.blockFrames);
                         });

// Keeps every sample it is given while the run is not stopped.
class KeepingSink : public AudioSink {
public:
  KeepingSink(StopSignal& stop, std::vector<float>& kept) : stop_(stop), kept_(kept) {}
  bool Write(const float* stereo, int sampleFrames) override {
    if (stop_.IsStopped()) return false;
    kept_.insert(kept_.end(), stereo, stereo + 2 * sampleFrames);
    return true;
  }
  void Finish(bool) override {}

private:
  StopSignal& stop_;
  std::vector<float>& kept_;
};

Mixer* g_mixer = nullptr;
std::vector<int> g_currents;
int PauseOnThirdPass(int current, int total) {
  if (current <= total) g_currents.push_back(current);
  int wraps = 0;
  for (size_t i = 1; i < g_currents.size(); ++i) wraps += g_currents[i] < g_currents[i - 1];
  if (wraps == 2 && current == 50) g_mixer->Pause();
  return total;
}

TEST(MixerPlay, EveryFrameReachesTheSinkOnceInOrderAcrossLoops) {
  TempDir dir;
  const std::vector<MixedPart> parts = Parts(dir);
  const int frames = int(kMixSamples / kFrame);
  const std::vector<float> whole = WholeMix(parts, kMixSamples);
  Mixer mixer(0, 0, int(parts.size()), frames, PauseOnThirdPass);
  for (size_t i = 0; i < parts.size(); ++i) ASSERT_TRUE(mixer.SetPart(PartKind::kAccompaniment, int(i), parts[i].part));
  ASSERT_TRUE(mixer.SetChunkSize(10));
  ASSERT_TRUE(mixer.SetLoop(true));
  g_mixer = &mixer;
  g_currents.clear();
  std::vector<float> kept;
  EXPECT_EQ(mixer.Play([&](StopSignal& stop) { return std::make_unique<KeepingSink>(stop, kept); }), 0);

  // Two whole passes, then the third paused after its fifth chunk: nothing
  // of the chunk after the pause is heard.
  ASSERT_EQ(kept.size(), 2 * whole.size() + 2 * 50 * kFrame);
  for (size_t i = 0; i < kept.size(); ++i) {
    if (kept[i] != whole[i % whole.size()]) {
      ADD_FAILURE() << "sample " << i / 2 << " of the run differs";
      break;
    }
  }
  // Chunks of 10 frames, the last of a pass cut at its end.
  std::vector<int> expected;
  for (int pass = 0; pass < 3; ++pass) {
    for (int current = 10; current < (pass < 2 ? frames : 51); current += 10) expected.push_back(current);
    if (pass < 2) expected.push_back(frames);
  }
  EXPECT_EQ(g_currents, expected);
}

}  // namespace
}  // namespace sinvox
