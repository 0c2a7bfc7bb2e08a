// Render speed of the voice: a sung phrase and a spoken line, each about
// 20 seconds, reported as "realtime" (seconds of sound per second of CPU).
#include <benchmark/benchmark.h>

#include <cmath>

#include "voice_render.h"

namespace {

using namespace sinvox;

// Forty syllables of half a second, legato, with vibrato.
SongScore Phrase() {
  const char* syllables[] = {"xiao", "xing", "liang", "jing", "zai", "tian", "shang", "ma", "ku", "zhi"};
  SongScore score;
  for (int i = 0; i < 40; ++i) {
    SungSyllable s;
    SplitPinyin(syllables[i % 10], s.initial, s.final);
    s.startFrame = i * 100;
    s.consonantFrames = 12;
    s.endFrame = s.startFrame + 100;
    score.syllables.push_back(s);
    const float hz = 440.0f * std::exp2(float((i * 5) % 12 - 9) / 12.0f);
    for (int f = 0; f < 100; ++f) {
      score.pitchHz.push_back(hz);
      score.vibratoDepth.push_back(f > 40 ? 0.3f : 0.0f);
      score.vibratoRate.push_back(5.5f);
    }
  }
  return score;
}

// Forty syllables of 0.3 s with a pause after every eighth.
std::vector<SpokenSyllable> Line() {
  const char* syllables[] = {"ni", "hao", "wo", "shi", "ren", "gong", "zhi", "neng"};
  std::vector<SpokenSyllable> line;
  for (int i = 0; i < 40; ++i) {
    SpokenSyllable s;
    SplitPinyin(syllables[i % 8], s.initial, s.final);
    s.tone = 1 + i % 4;
    s.frames = 60;
    line.push_back(s);
    if (i % 8 == 7) line.push_back({"", "", 5, 40, 1.0f, 1.0f});
  }
  return line;
}

void Report(benchmark::State& state, size_t samples) {
  state.counters["realtime"] =
      benchmark::Counter(double(samples) / kSampleRate * double(state.iterations()), benchmark::Counter::kIsRate);
}

void BM_RenderSong(benchmark::State& state) {
  const SongScore score = Phrase();
  size_t samples = 0;
  for (auto _ : state) {
    std::vector<float> out = RenderSong(score, Timbre{});
    samples = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, samples);
}
BENCHMARK(BM_RenderSong)->Unit(benchmark::kMillisecond);

void BM_RenderSpeech(benchmark::State& state) {
  const std::vector<SpokenSyllable> line = Line();
  size_t samples = 0;
  for (auto _ : state) {
    std::vector<float> out = RenderSpeech(line, Prosody{}, SpeechTimbres{});
    samples = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  Report(state, samples);
}
BENCHMARK(BM_RenderSpeech)->Unit(benchmark::kMillisecond);

}  // namespace
