/*
 * Turns the sounds and timing of a syllable into timed vocal tract shapes, and reads the shapes
 * back as control points. AppendSyllable writes the initial's keys first and the final's after
 * them, through one KeyWriter that keeps their times in order. KeyPath::At asks for more keys when
 * the reading runs past those it holds, and interpolates between the two around the sample.
 * MakePoint then applies the pitch, timbre and gain. Samples have to be read at rising times,
 * because keys already passed may be gone.
 */
#include "articulation.h"

#include <algorithm>
#include <cmath>

namespace sinvox {
namespace {

constexpr double kSamplesPerMs = kSampleRate / 1000.0;
constexpr float kAspirationLevel = 0.5f;  // h and the aspirated stops, through the vocal tract
constexpr float kBreathLevel = 1.0f;      // breathiness, relative to the voice
constexpr float kCodaVoice = 0.7f;        // the nasal coda is quieter than its vowel
constexpr float kF1OverPitch = 1.1f;
constexpr float kLoudnessTopHz = 5000;
constexpr int kLoudnessHarmonics = 24;
constexpr float kLeastGain = 0.01f, kMostGain = 8.0f;
constexpr float kLowestPitch = 20, kHighestPitch = 2500;  // above the top of any singer

double Ms(double ms) { return ms * kSamplesPerMs; }

// Aspiration and frication stay at 0 and the noise band at its defaults; callers that want noise
// set them afterwards.
Articulation Shape(Vowel vowel) {
  const FormantTarget& t = TargetOf(vowel);
  Articulation a;
  std::copy(std::begin(t.hz), std::end(t.hz), a.formantHz);
  std::copy(std::begin(t.bw), std::end(t.bw), a.bandwidthHz);
  a.voice = t.level;
  return a;
}

// Keeps the formants and the noise band, so a glide to or from this shape is a plain fade in
// level, with no sweep of the formants.
Articulation Quiet(Articulation a) {
  a.voice = a.aspiration = a.frication = 0;
  return a;
}

Articulation Lerp(const Articulation& a, const Articulation& b, float t) {
  Articulation r;
  for (int f = 0; f < 4; ++f) {
    r.formantHz[f] = a.formantHz[f] + t * (b.formantHz[f] - a.formantHz[f]);
    r.bandwidthHz[f] = a.bandwidthHz[f] + t * (b.bandwidthHz[f] - a.bandwidthHz[f]);
  }
  r.voice = a.voice + t * (b.voice - a.voice);
  r.aspiration = a.aspiration + t * (b.aspiration - a.aspiration);
  r.frication = a.frication + t * (b.frication - a.frication);
  r.fricationHz = a.fricationHz + t * (b.fricationHz - a.fricationHz);
  r.fricationBw = a.fricationBw + t * (b.fricationBw - a.fricationBw);
  return r;
}

// Puts keys in time order whatever times it is asked for. A 10 ms unaspirated stop wants its burst
// 2 ms before its start: the clamp moves it to the start. The low bound must not exceed the high
// one.
class KeyWriter {
public:
  KeyWriter(std::vector<ArticulationKey>& keys, double low, double high) : keys_(keys), low_(low), high_(high) {}
  void Put(double at, const Articulation& shape) {
    at = std::clamp(at, low_, high_);
    // A key asked for too early moves up to the time of the last one, which may also belong to the
    // syllable before.
    if (!keys_.empty()) at = std::max(at, keys_.back().at);
    keys_.push_back({at, shape});
  }

private:
  std::vector<ArticulationKey>& keys_;
  double low_;
  double high_;
};

bool IsVoiced(Manner manner) {
  return manner == Manner::Nasal || manner == Manner::Lateral || manner == Manner::Rhotic;
}

Vowel Sonorant(const InitialShape& initial) {
  if (initial.manner == Manner::Lateral) return Vowel::Lateral;
  if (initial.manner == Manner::Rhotic) return Vowel::Rhotic;
  // Both nasals have the same manner, so the F2 locus tells them apart: 900 for m falls below
  // 1200, 1700 for n above.
  return initial.locusF2 < 1200 ? Vowel::MurmurM : Vowel::MurmurN;
}

// The noise of a voiceless initial, coloured by the vowel that follows.
Articulation NoiseBase(const InitialShape& initial, const Articulation& vowel) {
  Articulation a = Quiet(vowel);
  a.fricationHz = initial.noiseHz;
  a.fricationBw = initial.noiseBw;
  return a;
}

// Silence, a burst that peaks after 1 ms, then weaker noise. An aspirated stop of 90 ms bursts at
// 22.5 ms and breathes from 28.5 to 86 ms; a plain one of 25 ms bursts at 13 ms.
void AppendStop(const InitialShape& initial, const Articulation& base, double start, double end, KeyWriter& w) {
  const double length = end - start;
  const double burst = initial.aspirated ? start + std::min(0.25 * length, Ms(25)) : end - Ms(12);
  Articulation shape = base;
  w.Put(start, base);
  // The same silent shape twice holds the closure; with one key the noise would swell from the
  // start.
  w.Put(burst, base);
  shape.frication = initial.noiseLevel;
  w.Put(burst + Ms(1), shape);
  shape.frication = 0.2f * initial.noiseLevel;
  shape.aspiration = initial.aspirated ? kAspirationLevel : 0.3f * kAspirationLevel;
  w.Put(burst + Ms(6), shape);
  if (initial.aspirated) {
    shape.frication = 0;
    shape.aspiration = 0.8f * kAspirationLevel;
    w.Put(end - Ms(4), shape);
  }
}

// Silence, a sharp release, then steady frication. With aspiration and 120 ms, the release is at
// 24 ms, the noise is steady from 32 to 84 ms, and breath has replaced it by 92 ms.
void AppendAffricate(const InitialShape& initial, const Articulation& base, double start, double end, KeyWriter& w) {
  const double length = end - start;
  const double release = start + (initial.aspirated ? 0.2 : 0.3) * length;
  const double fricationEnd = initial.aspirated ? start + 0.7 * length : end - Ms(5);
  Articulation shape = base;
  w.Put(start, base);
  w.Put(release, base);
  shape.frication = 1.3f * initial.noiseLevel;
  w.Put(release + Ms(2), shape);
  shape.frication = initial.noiseLevel;
  w.Put(release + Ms(8), shape);
  w.Put(fricationEnd, shape);
  if (initial.aspirated) {
    shape.frication = 0;
    shape.aspiration = kAspirationLevel;
    w.Put(fricationEnd + Ms(8), shape);
    shape.aspiration = 0.7f * kAspirationLevel;
    // In a short initial this time can fall before the previous key: at 30 ms it is 27 against 29,
    // and the writer uses 29.
    w.Put(end - Ms(3), shape);
  }
}

void AppendFricative(const InitialShape& initial, const Articulation& base, double start, double end, KeyWriter& w) {
  // The noise swells over 20 ms, or over a quarter of a fricative shorter than 80 ms.
  const double ramp = std::min(Ms(20), 0.25 * (end - start));
  Articulation shape = base;
  w.Put(start, base);
  shape.frication = initial.noiseLevel;
  shape.aspiration = initial.aspirated ? kAspirationLevel : 0;
  w.Put(start + ramp, shape);
  w.Put(end - Ms(4), shape);
}

void AppendSonorant(const InitialShape& initial, double start, double end, KeyWriter& w) {
  Articulation shape = Shape(Sonorant(initial));
  if (initial.manner == Manner::Rhotic) {
    shape.frication = initial.noiseLevel;
    shape.fricationHz = initial.noiseHz;
    shape.fricationBw = initial.noiseBw;
  }
  w.Put(start, Quiet(shape));
  w.Put(start + std::min(Ms(12), 0.3 * (end - start)), shape);
  // Still sounding at its end, unlike the noisy initials, so that the voice runs on into the
  // vowel. AppendFinal adds no silent key after it.
  w.Put(end, shape);
}

void AppendInitial(const InitialShape& initial, const Articulation& vowel, double start, double end, KeyWriter& w) {
  const Articulation base = NoiseBase(initial, vowel);
  switch (initial.manner) {
    case Manner::Stop:
      return AppendStop(initial, base, start, end, w);
    case Manner::Affricate:
      return AppendAffricate(initial, base, start, end, w);
    case Manner::Fricative:
      return AppendFricative(initial, base, start, end, w);
    default:
      return AppendSonorant(initial, start, end, w);
  }
}

// The vowel as it leaves the consonant: F2 starts near the consonant's place.
Articulation OnsetOf(const Phones& phones, const Articulation& vowel) {
  Articulation onset = vowel;
  if (!phones.hasInitial) return onset;
  // Halfway to the locus: after d (1700), a vowel with F2 at 1250 starts at 1475. A locus of 0
  // leaves F2 alone.
  if (phones.initial.locusF2 > 0) onset.formantHz[1] += 0.5f * (phones.initial.locusF2 - onset.formantHz[1]);
  if (!IsVoiced(phones.initial.manner)) onset.formantHz[0] *= 0.8f;
  return onset;
}

// Glides from the onset through the medial to the nucleus, holds it, then moves into the off-glide
// or coda and fades. For a spoken "uan" of 200 ms that does not join the next syllable: medial at
// 35 ms, nucleus from 70 to 120 ms, coda full at 175 ms, silence at 200 ms. Sung for 1000 ms, the
// nucleus lasts from 70 to 870 ms.
void AppendFinal(const Phones& phones, const SyllableTiming& t, KeyWriter& w) {
  const FinalShape& final = phones.final;
  const double length = t.end - t.vowelStart;
  const Articulation first = Shape(final.medial != Vowel::None ? final.medial : final.nucleus);
  const Articulation nucleus = Shape(final.nucleus);
  const bool voicedOnset = phones.hasInitial && IsVoiced(phones.initial.manner);
  const Articulation onset = OnsetOf(phones, first);

  if (!voicedOnset) {
    w.Put(t.vowelStart, Quiet(onset));
    // The voice comes in within 6 ms after a consonant, but takes up to 15 ms when the syllable
    // opens on its vowel.
    w.Put(t.vowelStart + std::min(Ms(phones.hasInitial ? 6 : 15), 0.2 * length), onset);
  }
  w.Put(t.vowelStart + std::min(Ms(35), 0.3 * length), first);
  if (final.medial != Vowel::None) {
    w.Put(t.vowelStart + (t.sung ? std::min(Ms(70), 0.3 * length) : 0.35 * length), nucleus);
  }

  const double release = t.joinsNext ? std::min(Ms(8), 0.1 * length) : std::min(Ms(25), 0.2 * length);
  const bool tail = final.offglide != Vowel::None || final.coda != Coda::None;
  const double tailLength = t.sung ? std::min(Ms(130), 0.35 * length) : 0.4 * length;
  w.Put(t.end - (tail ? tailLength : release), nucleus);
  Articulation last = nucleus;
  if (final.offglide != Vowel::None) {
    last = Shape(final.offglide);
    last.voice = 0.9f * nucleus.voice;
    w.Put(t.end - release, last);
  }
  if (final.coda != Coda::None) {
    // The murmur gives the formants; its own level is replaced by a share of the nucleus's.
    last = Shape(final.coda == Coda::N ? Vowel::MurmurN : Vowel::MurmurNg);
    last.voice = kCodaVoice * nucleus.voice;
    w.Put(t.end - 0.4 * tailLength, Lerp(nucleus, last, 0.8f));
    // In a short final the release can come before the key above: spoken at 100 ms without a join,
    // 80 against 84 ms. The writer then puts both at 84.
    w.Put(t.end - release, last);
  }
  w.Put(t.end, Quiet(last));
}

}  // namespace

double DefaultInitialSamples(const Phones& phones) { return phones.hasInitial ? Ms(phones.initial.defaultMs) : 0.0; }

void AppendSyllable(const Phones& phones, const SyllableTiming& timing, std::vector<ArticulationKey>& keys) {
  // An empty span would give the writer crossed bounds, for which std::clamp is undefined.
  if (timing.end <= timing.start) return;
  KeyWriter writer(keys, timing.start, timing.end);
  const FinalShape& final = phones.final;
  if (phones.hasInitial && timing.vowelStart > timing.start) {
    // The shape the final begins with, so that the noise already has the formants the voice will
    // open on.
    const Articulation vowel = Shape(final.medial != Vowel::None ? final.medial : final.nucleus);
    AppendInitial(phones.initial, vowel, timing.start, timing.vowelStart, writer);
  }
  AppendFinal(phones, timing, writer);
}

Articulation KeyPath::At(double sample) {
  for (;;) {
    while (next_ < keys_.size() && keys_[next_].at <= sample) ++next_;
    if (next_ < keys_.size() || fed_) break;
    // The loop goes round again even after a false, so keys added by that last call are still
    // read, and a call that adds none leads to another.
    fed_ = !feed_(keys_);
  }
  // The key before the next one stays: it starts the stretch being read.
  if (next_ > 64) {
    // With next_ at 65, 64 keys go and the one before the next becomes the first. Dropping them in
    // batches saves moving the rest at each key.
    keys_.erase(keys_.begin(), keys_.begin() + std::ptrdiff_t(next_ - 1));
    next_ = 1;
  }
  if (keys_.empty()) return {};
  if (next_ == 0) return Quiet(keys_.front().shape);
  if (next_ == keys_.size()) return Quiet(keys_.back().shape);
  const ArticulationKey& a = keys_[next_ - 1];
  const ArticulationKey& b = keys_[next_];
  const double span = b.at - a.at;
  // Of keys at the same time the last one counts, since the loop above passes them all; the shape
  // jumps there.
  return Lerp(a.shape, b.shape, span > 0 ? float((sample - a.at) / span) : 1.0f);
}

// The power of the voiced sound through these formants at this pitch, from
// the source's harmonics (amplitude 1 / h) up to 5 kHz, with each formant's
// response |H(f)|^2 = 1 / ((1 - (f/F)^2)^2 + (f B / F^2)^2).
float VoicedPower(const ControlPoint& p) {
  const float f0 = std::max(p.f0Hz, 20.0f);
  // At 200 Hz, 25 harmonics would fit and 24 are taken; at 2500 Hz, 2.
  const int harmonics = std::clamp(int(kLoudnessTopHz / f0), 1, kLoudnessHarmonics);
  float inverse[4];
  for (int k = 0; k < 4; ++k) inverse[k] = 1.0f / p.formantHz[k];
  float power = 0;
  for (int h = 1; h <= harmonics; ++h) {
    const float f = f0 * float(h);
    float denominator = float(h * h);
    for (int k = 0; k < 4; ++k) {
      const float u = f * inverse[k];
      // Keeps the denominator above zero when a harmonic falls right on a formant, where u is 1.
      const float damping = f * p.bandwidthHz[k] * inverse[k] * inverse[k];
      denominator *= (1 - u * u) * (1 - u * u) + damping * damping;
    }
    power += 1.0f / denominator;
  }
  return power;
}

// The voice's gain that gives every vowel at every pitch the loudness of
// an open vowel at a middle pitch: without it a high note on a close vowel
// fades, and a harmonic on a formant booms.
float LoudnessGain(const ControlPoint& p) {
  static const float reference = [] {
    ControlPoint open;
    const FormantTarget& a = TargetOf(Vowel::A);
    std::copy(std::begin(a.hz), std::end(a.hz), open.formantHz);
    std::copy(std::begin(a.bw), std::end(a.bw), open.bandwidthHz);
    open.f0Hz = 200;
    return VoicedPower(open);
  }();
  const float power = VoicedPower(p);
  // The root turns a ratio of powers into one of amplitudes: a quarter of the reference power
  // gives a gain of 2. A power that is not usable leaves the voice as it is.
  return std::isfinite(power) && power > 0 ? std::clamp(std::sqrt(reference / power), kLeastGain, kMostGain) : 1.0f;
}

ControlPoint MakePoint(const Articulation& shape, const Timbre& timbre, float f0Hz, bool voiced, float gain) {
  ControlPoint p;
  // Without voice the breathiness goes too, as it is scaled by this value.
  const float voice = voiced ? shape.voice : 0.0f;
  p.f0Hz = std::clamp(f0Hz, kLowestPitch, kHighestPitch);
  p.voice = voice * gain;
  p.aspiration = (shape.aspiration + kBreathLevel * timbre.breathiness * voice) * gain;
  p.frication = shape.frication * gain;
  p.fricationHz = shape.fricationHz;
  p.fricationBw = shape.fricationBw;
  p.brightness = timbre.brightness;
  for (int f = 0; f < 4; ++f) {
    p.formantHz[f] = shape.formantHz[f] * timbre.formantScale;
    p.bandwidthHz[f] = shape.bandwidthHz[f] * timbre.formantScale;
  }
  // A high voice opens F1 above its pitch, as singers do.
  p.formantHz[0] = std::max(p.formantHz[0], kF1OverPitch * p.f0Hz);
  // Comes last because it reads the final pitch and formants, including the raised F1. The noises
  // are left out of it.
  if (p.voice > 0) p.voice *= LoudnessGain(p);
  return p;
}

}  // namespace sinvox
