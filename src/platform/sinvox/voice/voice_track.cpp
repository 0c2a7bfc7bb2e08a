#include "voice_track.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>

#include "glottal_table.h"
#include "voice_render.h"

namespace sinvox {
namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float kOutputGain = 0.05f;
constexpr float kTiltCoefficient = 0.23f;  // one-pole low pass near 2 kHz: the dark part of the source
constexpr float kDarkest = 0.5f;           // gain above 2 kHz at brightness 0
constexpr float kBrightest = 4.0f;         // and at brightness 1
constexpr float kHissCoefficient = 0.65f;  // one-pole low pass near 8 kHz on the frication
constexpr uint32_t kNoiseSeed = 0x2545F491u;

// The glottal phase runs over 32 bits, the top ones indexing the table.
constexpr int kPhaseFraction = 32 - 11;
static_assert(kGlottalTableSize == 1 << 11);
constexpr uint32_t kFractionMask = (1u << kPhaseFraction) - 1;

// The render loops are built twice, the second time for processors with
// AVX2 and FMA, which take it: three-operand and fused steps.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define RENDER_LOOP __attribute__((target_clones("arch=x86-64-v3", "default")))
#else
#define RENDER_LOOP
#endif

// Four lanes, one per formant of the cascade (GCC and clang vectors).
typedef float Lanes __attribute__((vector_size(16)));

// Formants 5 to 8, fixed and in parallel with the cascade: they give the
// voice the energy above 4 kHz that four formants in cascade cut off. Their
// signs alternate so that they meet the cascade's slope without a notch.
constexpr float kUpperHz[4] = {4500, 5500, 6500, 7500};
constexpr float kUpperBw[4] = {300, 400, 500, 600};
constexpr float kUpperGain[4] = {-0.35f, 0.3f, -0.25f, 0.2f};

// A two-pole resonator y = a x + b y1 + c y2.
struct Coefficients {
  float a, b, c;
};

// Unity gain at 0 Hz, as the vocal tract's formants in cascade need.
Coefficients Resonance(float hz, float bw) {
  hz = std::clamp(hz, 50.0f, 0.45f * kSampleRate);
  bw = std::max(bw, 20.0f);
  const float r = std::exp(-kPi * bw / kSampleRate);
  const float b = 2 * r * std::cos(2 * kPi * hz / kSampleRate);
  const float c = -r * r;
  return {1 - b - c, b, c};
}

// About unity gain at the centre, for the frication noise band; its zeros
// at 0 Hz and at the top keep the noise off the low and the highest bands.
Coefficients BandPass(float hz, float bw) {
  Coefficients k = Resonance(hz, bw);
  k.a = (1 + k.c) / 2;  // (1 - r^2) / 2
  return k;
}

// About unity gain at the centre, without zeros, for the upper formants.
Coefficients Peak(float hz, float bw) {
  Coefficients k = Resonance(hz, bw);
  const float r = std::sqrt(-k.c);
  const float theta = 2 * kPi * std::clamp(hz, 50.0f, 0.45f * kSampleRate) / kSampleRate;
  k.a = (1 - r) * std::sqrt(1 - 2 * r * std::cos(2 * theta) + r * r);
  return k;
}

// One control point as the loops need it.
struct Targets {
  float phaseStep = 0;
  float levelMix = 0;
  float voice = 0;
  float aspiration = 0;
  float frication = 0;
  float brightness = 0;
  Coefficients band{};
  Lanes a{}, b{}, c{};  // formants 1 to 4
};

struct UpperFormants {
  explicit UpperFormants(float tractScale) {
    for (int f = 0; f < 4; ++f) {
      const Coefficients k = Peak(kUpperHz[f] * tractScale, kUpperBw[f] * tractScale);
      a[f] = k.a * kUpperGain[f];
      b[f] = k.b;
      c[f] = k.c;
    }
  }
  Lanes a{}, b{}, c{};
};

float PitchOf(const ControlPoint& p) { return std::clamp(p.f0Hz, 20.0f, kGlottalHighestHz); }

int LevelFor(float hz) {
  int level = 0;
  while (level < kGlottalLevels - 1 && hz > kGlottalLowestHz * float(1 << level)) ++level;
  return level;
}

// Where hz lies between its level's lower pitch bound and its upper one:
// the share of the next, sparser table, so that the tables cross-fade.
float LevelMix(float hz, int level) {
  const float top = kGlottalLowestHz * float(1 << level);
  return std::clamp((hz - top / 2) / (top / 2), 0.0f, 1.0f);
}

Targets TargetsOf(const ControlPoint& p) {
  Targets t;
  t.phaseStep = PitchOf(p) / kSampleRate * kGlottalTableSize;
  t.voice = p.voice;
  t.aspiration = p.aspiration;
  t.frication = p.frication;
  t.brightness = std::clamp(p.brightness, 0.0f, 1.0f);
  t.band = BandPass(p.fricationHz, p.fricationBw);
  for (int f = 0; f < 4; ++f) {
    const Coefficients k = Resonance(p.formantHz[f], p.bandwidthHz[f]);
    t.a[f] = k.a;
    t.b[f] = k.b;
    t.c[f] = k.c;
  }
  return t;
}

bool Silent(const ControlPoint& p) { return p.voice <= 0 && p.aspiration <= 0 && p.frication <= 0; }

// The filters' memory and the noise generator, carried across segments.
// The cascade runs as a pipeline: lane k holds formant k's output for the
// sample k steps back, so all four formants advance in one vector step.
struct State {
  uint32_t phase = 0;
  float tilt = 0;
  float band[2] = {};
  float white[2] = {};
  float bandTop = 0;
  Lanes y1{}, y2{};  // formants 1 to 4
  Lanes z1{}, z2{};  // formants 5 to 8
  uint32_t noise = kNoiseSeed;

  bool Quiet() const {
    float most = std::fabs(band[0]) + std::fabs(band[1]) + std::fabs(bandTop);
    for (int f = 0; f < 4; ++f) most += std::fabs(y1[f]) + std::fabs(y2[f]) + std::fabs(z1[f]) + std::fabs(z2[f]);
    return most < 1e-6f;
  }
  void Clear() {
    tilt = band[0] = band[1] = white[0] = white[1] = bandTop = 0;
    y1 = y2 = z1 = z2 = Lanes{};
  }
};

float NextNoise(uint32_t& noise) {
  noise = noise * 1664525u + 1013904223u;
  return float(int32_t(noise)) * (1.0f / 2147483648.0f);
}

// Each pass below keeps its values in registers and steps every parameter
// once per sample from one control point to the next.
RENDER_LOOP void RenderPulses(const Targets& from, const Targets& to, int level, State& s, float* pulses, int count) {
  const GlottalPoint* lower = Glottal()[level].data();
  const GlottalPoint* upper = Glottal()[std::min(level + 1, kGlottalLevels - 1)].data();
  const float k = 1.0f / float(count);
  // The phase in fixed point: the table index in the top bits, wrapping by itself.
  constexpr float kPhaseUnits = float(1u << kPhaseFraction);
  int64_t step = int64_t(from.phaseStep * kPhaseUnits);
  const int64_t dStep = (int64_t(to.phaseStep * kPhaseUnits) - step) / count;
  float mix = from.levelMix;
  const float dMix = (to.levelMix - mix) * k;
  uint32_t phase = s.phase;
  for (int n = 0; n < count; ++n) {
    phase += uint32_t(step);
    const uint32_t index = phase >> kPhaseFraction;
    const float frac = float(phase & kFractionMask) * (1.0f / kPhaseUnits);
    const float low = lower[index].value + frac * lower[index].slope;
    const float high = upper[index].value + frac * upper[index].slope;
    pulses[n] = low + mix * (high - low);
    step += dStep, mix += dMix;
  }
  s.phase = phase;
}

RENDER_LOOP void RenderFrication(const Targets& from, const Targets& to, State& s, float* out, int count) {
  const float k = 1.0f / float(count);
  float a = from.band.a, b = from.band.b, c = from.band.c, level = from.frication;
  const float da = (to.band.a - a) * k, db = (to.band.b - b) * k, dc = (to.band.c - c) * k;
  const float dLevel = (to.frication - level) * k;
  float y1 = s.band[0], y2 = s.band[1], w1 = s.white[0], w2 = s.white[1], top = s.bandTop;
  uint32_t noise = s.noise;
  for (int n = 0; n < count; ++n) {
    const float white = NextNoise(noise);
    const float y = b * y1 + (c * y2 + a * (white - w2));
    y2 = y1, y1 = y, w2 = w1, w1 = white;
    top = (1 - kHissCoefficient) * top + kHissCoefficient * y;
    out[n] = top * level;
    a += da, b += db, c += dc, level += dLevel;
  }
  s.band[0] = y1, s.band[1] = y2, s.white[0] = w1, s.white[1] = w2, s.bandTop = top, s.noise = noise;
}

// out[n] += kOutputGain * (cascade[n] + the sum of upper[n]'s lanes), four
// samples at a time: the lanes of four samples are transposed so that the
// sums take vector steps, added in the same order as one by one.
void AddTractOutput(const float* cascade, const Lanes* upper, float* out, int count) {
  int n = 0;
  for (; n + 4 <= count; n += 4) {
    const Lanes pairs01 = __builtin_shufflevector(upper[n], upper[n + 1], 0, 2, 4, 6) +
                          __builtin_shufflevector(upper[n], upper[n + 1], 1, 3, 5, 7);
    const Lanes pairs23 = __builtin_shufflevector(upper[n + 2], upper[n + 3], 0, 2, 4, 6) +
                          __builtin_shufflevector(upper[n + 2], upper[n + 3], 1, 3, 5, 7);
    const Lanes sums =
        __builtin_shufflevector(pairs01, pairs23, 0, 2, 4, 6) + __builtin_shufflevector(pairs01, pairs23, 1, 3, 5, 7);
    Lanes here, late;
    std::memcpy(&here, out + n, sizeof here);
    std::memcpy(&late, cascade + n, sizeof late);
    here += kOutputGain * (late + sums);
    std::memcpy(out + n, &here, sizeof here);
  }
  for (; n < count; ++n) {
    const Lanes& z = upper[n];
    out[n] += kOutputGain * (cascade[n] + ((z[0] + z[1]) + (z[2] + z[3])));
  }
}

// Gives the pulses their tilt and level and the breath noise beside them,
// and adds what the vocal tract makes of that source; the cascade's output
// is three samples late (the pipeline's depth). One loop, so that the
// source's recurrence and the formants' overlap in the processor.
RENDER_LOOP void RenderTract(const Targets& from, const Targets& to, const UpperFormants& upper, State& s,
                             const float* pulses, float* out, int count) {
  const float k = 1.0f / float(count);
  float bright = from.brightness, voice = from.voice, breath = from.aspiration;
  const float dBright = (to.brightness - bright) * k, dVoice = (to.voice - voice) * k;
  const float dBreath = (to.aspiration - breath) * k;
  float tilt = s.tilt;
  uint32_t noise = s.noise;
  Lanes a = from.a, b = from.b, c = from.c;
  const Lanes da = (to.a - a) * k, db = (to.b - b) * k, dc = (to.c - c) * k;
  Lanes y1 = s.y1, y2 = s.y2, z1 = s.z1, z2 = s.z2;
  float cascade[kControlStep];
  Lanes upperOut[kControlStep];
  for (int n = 0; n < count; ++n) {
    const float pulse = pulses[n];
    tilt = (1 - kTiltCoefficient) * tilt + kTiltCoefficient * pulse;
    const float glottal = tilt + (kDarkest + bright * (kBrightest - kDarkest)) * (pulse - tilt);
    const float source = glottal * voice + NextNoise(noise) * breath;
    bright += dBright, voice += dVoice, breath += dBreath;

    Lanes in = __builtin_shufflevector(y1, y1, 0, 0, 1, 2);
    in[0] = source;
    const Lanes y = (b * y1 + c * y2) + a * in;
    const Lanes z = (upper.b * z1 + upper.c * z2) + upper.a * source;
    y2 = y1, y1 = y, z2 = z1, z1 = z;
    cascade[n] = y[3];
    upperOut[n] = z;
    a += da, b += db, c += dc;
  }
  s.tilt = tilt, s.noise = noise;
  s.y1 = y1, s.y2 = y2, s.z1 = z1, s.z2 = z2;
  AddTractOutput(cascade, upperOut, out, count);
}

}  // namespace

struct TrackStream::Voice {
  explicit Voice(float tractScale) : upper(tractScale) {}
  State state;
  const UpperFormants upper;
  ControlPoint a;  // the point the next step starts from
  Targets from;
};

TrackStream::TrackStream(long samples, float tractScale, NextPoint next)
    : samples_(samples), next_(std::move(next)), voice_(std::make_unique<Voice>(tractScale)) {
  if (samples_ <= 0) return;
  voice_->a = next_();
  voice_->from = TargetsOf(voice_->a);
}

TrackStream::~TrackStream() = default;

void TrackStream::Step(float* out, int count) {
  Voice& v = *voice_;
  const ControlPoint& a = v.a;
  const ControlPoint b = next_();
  Targets to = TargetsOf(b);
  // Each stretch is cleared as it is rendered, while it is in the cache.
  const bool hiss = a.frication > 0 || b.frication > 0;
  if (!hiss) std::fill(out, out + count, 0.0f);
  if (Silent(a) && Silent(b) && v.state.Quiet()) {
    v.state.Clear();
  } else {
    float pulses[kControlStep];
    const int level = LevelFor(std::max(PitchOf(a), PitchOf(b)));
    v.from.levelMix = LevelMix(PitchOf(a), level);
    to.levelMix = LevelMix(PitchOf(b), level);
    if (hiss) RenderFrication(v.from, to, v.state, out, count);
    RenderPulses(v.from, to, level, v.state, pulses, count);
    RenderTract(v.from, to, v.upper, v.state, pulses, out, count);
  }
  v.from = to;
  v.a = b;
  start_ += count;
}

void TrackStream::Render(float* out, long count) {
  while (count > 0) {
    if (heldFrom_ < heldEnd_) {
      const int n = int(std::min(count, long(heldEnd_ - heldFrom_)));
      std::copy(held_ + heldFrom_, held_ + heldFrom_ + n, out);
      heldFrom_ += n, out += n, count -= n;
      continue;
    }
    if (start_ >= samples_) {
      std::fill(out, out + count, 0.0f);
      return;
    }
    // Whole steps straight into the output, a step cut by the stretch's end
    // into the held samples.
    const int step = int(std::min(long(kControlStep), samples_ - start_));
    if (count >= step) {
      Step(out, step);
      out += step, count -= step;
    } else {
      Step(held_, step);
      heldFrom_ = 0, heldEnd_ = step;
    }
  }
}

void TrackStream::Skip(long count) {
  float scratch[4 * kControlStep];
  while (count > 0) {
    const long n = std::min(count, long(std::size(scratch)));
    Render(scratch, n);
    count -= n;
  }
}

}  // namespace sinvox
