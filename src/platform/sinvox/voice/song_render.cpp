// Singing: the score's syllables on the score's per-frame pitch, volume and
// vibrato.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "articulation.h"

namespace sinvox {
namespace {

constexpr int kPointsPerFrame = kFrameSamples / kControlStep;
constexpr float kMaxVolume = 2.0f;
constexpr float kMaxVibratoDepth = 2.0f;   // semitones
constexpr float kMaxVibratoRate = 12.0f;   // Hz

// The value of a per-frame curve at a point, frames read at their start and
// joined by straight lines; missing frames are neutral.
float CurveAt(const std::vector<float>& curve, size_t point, float neutral) {
  const size_t frame = point / kPointsPerFrame;
  const float here = frame < curve.size() ? curve[frame] : neutral;
  const float next = frame + 1 < curve.size() ? curve[frame + 1] : here;
  const float t = float(point % kPointsPerFrame) / kPointsPerFrame;
  const float value = here + t * (next - here);
  return std::isfinite(value) ? value : neutral;
}

// The pitch per frame, with the unpitched frames inside a syllable (a
// consonant led in from a rest) taking the nearest pitch of that syllable.
std::vector<float> SungPitch(const SongScore& score) {
  std::vector<float> pitch(score.pitchHz.size());
  for (size_t f = 0; f < pitch.size(); ++f) {
    const float hz = score.pitchHz[f];
    pitch[f] = std::isfinite(hz) && hz > 0 ? hz : 0.0f;
  }
  for (const SungSyllable& s : score.syllables) {
    const int first = std::max(s.startFrame, 0);
    const int end = std::min<int>(s.endFrame, int(pitch.size()));
    for (int f = end - 2; f >= first; --f) {
      if (pitch[f] <= 0) pitch[f] = pitch[f + 1];
    }
    for (int f = first + 1; f < end; ++f) {
      if (pitch[f] <= 0) pitch[f] = pitch[f - 1];
    }
  }
  return pitch;
}

bool HasPitch(const std::vector<float>& pitch, int start, int end) {
  return std::any_of(pitch.begin() + start, pitch.begin() + end, [](float hz) { return hz > 0; });
}

// Syllables with no pitch at all are rests, and stay silent.
std::vector<ArticulationKey> SungKeys(const SongScore& score, const std::vector<float>& pitch) {
  const int frames = int(pitch.size());
  std::vector<ArticulationKey> keys;
  const auto& syllables = score.syllables;
  for (size_t i = 0; i < syllables.size(); ++i) {
    const SungSyllable& s = syllables[i];
    const int start = std::clamp(s.startFrame, 0, frames);
    const int end = std::clamp(s.endFrame, start, frames);
    Phones phones;
    if (!HasPitch(pitch, start, end) || !ResolvePhones(s.initial, s.final, phones)) continue;
    SyllableTiming timing;
    timing.sung = true;
    timing.start = double(start) * kFrameSamples;
    timing.end = double(end) * kFrameSamples;
    const double length = timing.end - timing.start;
    const double initial = s.consonantFrames > 0 ? double(s.consonantFrames) * kFrameSamples
                                                 : DefaultInitialSamples(phones);
    timing.vowelStart = timing.start + (phones.hasInitial ? std::min(initial, 0.6 * length) : 0.0);
    timing.joinsNext = i + 1 < syllables.size() && syllables[i + 1].startFrame <= end;
    if (!keys.empty() && keys.back().at > timing.start) continue;  // overlaps the one before
    AppendSyllable(phones, timing, keys);
  }
  return keys;
}

}  // namespace

void RenderSong(const SongScore& score, const Timbre& timbre, std::vector<float>& samples) {
  const int frames = int(score.pitchHz.size());
  samples.resize(size_t(frames) * kFrameSamples);  // RenderTrack clears what it renders into
  const std::vector<float> pitch = SungPitch(score);
  const std::vector<ArticulationKey> keys = SungKeys(score, pitch);
  if (keys.empty()) {
    std::fill(samples.begin(), samples.end(), 0.0f);
    return;
  }

  const size_t count = size_t(frames) * kPointsPerFrame + 1;
  std::vector<ControlPoint> points(count);
  KeyPath path(keys);
  float carried = 0;
  for (float hz : pitch) {
    if (hz > 0) {
      carried = hz;
      break;
    }
  }
  double vibratoPhase = 0;
  for (size_t p = 0; p < count; ++p) {
    const size_t frame = std::min<size_t>(p / kPointsPerFrame, size_t(frames) - 1);
    const float here = pitch[frame];
    const float next = frame + 1 < pitch.size() ? pitch[frame + 1] : here;
    const bool voiced = here > 0;
    const float hz = voiced && next > 0 ? CurveAt(pitch, p, here) : here;
    const float depth = std::clamp(CurveAt(score.vibratoDepth, p, 0.0f), 0.0f, kMaxVibratoDepth);
    const float rate = std::clamp(CurveAt(score.vibratoRate, p, 0.0f), 0.0f, kMaxVibratoRate);
    if (voiced) carried = hz * std::exp2(depth * float(std::sin(vibratoPhase)) / 12.0f);
    vibratoPhase += 2 * std::numbers::pi * rate * kControlStep / kSampleRate;
    const float gain = std::clamp(CurveAt(score.volume, p, 1.0f), 0.0f, kMaxVolume);
    points[p] = MakePoint(path.At(double(p) * kControlStep), timbre, carried, voiced, gain);
  }
  RenderTrack(points, timbre.formantScale, samples);
}

std::vector<float> RenderSong(const SongScore& score, const Timbre& timbre) {
  std::vector<float> samples;
  RenderSong(score, timbre, samples);
  return samples;
}

}  // namespace sinvox
