// Speaking: Mandarin tone contours around the voice's resting pitch, the
// syllables' own gain, length and tone range, the line's prosody and the
// mood mix of the three voice variants.
#include <algorithm>
#include <cmath>

#include "articulation.h"

namespace sinvox {
namespace {

// Lays syllables end to end in samples, groups them into phrases and renders them along one
// gliding pitch line. The SpokenVoice constructor runs Lay before ShapePhrases, because phrases
// are split at the pauses that Lay decides on, and the finished plan is not changed afterwards.
// Each SpokenStream shares that plan and keeps its own place in it: the track pulls NextPoint for
// pitch and gain, while FeedKeys hands the syllables' phones to the articulation path. Both walk
// the line forwards only.
constexpr float kSemitonesPerLevel = 3.0f;  // one step of the five tone levels
constexpr float kDeclination = 2.0f;        // semitones a phrase drifts down
constexpr float kNeutralToneGain = 0.8f;
constexpr float kSyllableDecay = 0.2f;    // the level falls this much through a syllable
constexpr float kPitchSmoothing = 0.22f;  // per control point: about a 10 ms lag
constexpr double kInitialShare = 0.35;    // at most this much of a syllable is its initial
constexpr int kMostFrames = 10000;        // a syllable's length at most: 50 s

struct Spoken {
  Phones phones;
  int tone = 5;
  double start = 0;
  double vowelStart = 0;
  double end = 0;
  float gain = 1;
  float toneRatio = 1;
  bool phraseFinal = false;
  float phrasePosition = 0;  // 0 at the phrase's first syllable to 1 at its last
};

Timbre MixTimbres(const SpeechTimbres& timbres, const float (&moods)[3]) {
  float shares[3];
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    shares[i] = std::isfinite(moods[i]) ? std::max(moods[i], 0.0f) : 0.0f;
    sum += shares[i];
  }
  if (sum <= 0) return timbres.normal;
  const Timbre* variants[3] = {&timbres.normal, &timbres.happy, &timbres.sad};
  Timbre mix{0, 0, 0, 0};
  for (int i = 0; i < 3; ++i) {
    // Shares are relative: moods 2, 1, 1 weigh 0.5, 0.25, 0.25, so resting pitches of 200, 240 and
    // 180 Hz mix to 205.
    const float w = shares[i] / sum;
    mix.formantScale += w * variants[i]->formantScale;
    mix.brightness += w * variants[i]->brightness;
    mix.breathiness += w * variants[i]->breathiness;
    mix.basePitchHz += w * variants[i]->basePitchHz;
  }
  return mix;
}

float Knob(int value) { return float(std::clamp(value, 0, 100) - 50) / 50.0f; }  // -1 to 1

// The tone's level (1 low to 5 high) at u, 0 to 1 through the vowel.
float ToneLevel(int tone, bool phraseFinal, float u) {
  struct Contour {
    float start, middle, end;
  };
  Contour c{3.0f, 2.8f, 2.5f};  // neutral
  switch (tone) {
    case 1:
      c = {5.0f, 5.0f, 4.9f};
      break;
    case 2:
      c = {2.8f, 3.5f, 5.0f};
      break;
    case 3:
      c = phraseFinal ? Contour{2.2f, 1.0f, 3.8f} : Contour{2.2f, 1.1f, 1.0f};
      break;
    case 4:
      c = {5.0f, 3.4f, 1.2f};
      break;
    default:
      break;
  }
  // Two straight lines that meet at the middle level: tone 4 is at 4.2 for u = 0.25 and at 2.3 for
  // u = 0.75.
  return u < 0.5f ? c.start + 2 * u * (c.middle - c.start) : c.middle + (2 * u - 1) * (c.end - c.middle);
}

bool IsPause(const Spoken& s) { return s.phones.final.nucleus == Vowel::None; }

std::vector<Spoken> Lay(const std::vector<SpokenSyllable>& syllables, float speed) {
  std::vector<Spoken> line;
  double at = 0;
  for (const SpokenSyllable& s : syllables) {
    Spoken spoken;
    spoken.start = at;
    // Rounding keeps the boundaries on whole samples, and each syllable starts where the last one
    // ended. Here speed is a length factor: 40 frames at 0.5 take 4800 samples.
    at += std::round(double(std::clamp(s.frames, 0, kMostFrames)) * kFrameSamples * speed);
    spoken.end = at;
    spoken.vowelStart = spoken.end;
    // No final, no length or phones that do not resolve make a pause; the phones are then reset
    // below, since IsPause tells a pause by them.
    if (!s.final.empty() && spoken.end > spoken.start && ResolvePhones(s.initial, s.final, spoken.phones)) {
      const double length = spoken.end - spoken.start;
      spoken.vowelStart = spoken.start + std::min(DefaultInitialSamples(spoken.phones), kInitialShare * length);
      spoken.tone = s.tone >= 1 && s.tone <= 4 ? s.tone : 5;
      spoken.gain = std::isfinite(s.gain) ? std::clamp(s.gain, 0.0f, 4.0f) : 1.0f;
      spoken.toneRatio = std::isfinite(s.toneRatio) ? std::clamp(s.toneRatio, 0.0f, 4.0f) : 1.0f;
    } else {
      spoken.phones = Phones{};
    }
    line.push_back(spoken);
  }
  return line;
}

// Tone 3 before tone 3 is said as tone 2; phrases run between pauses.
void ShapePhrases(std::vector<Spoken>& line) {
  size_t first = 0;
  while (first < line.size()) {
    if (IsPause(line[first])) {
      ++first;
      continue;
    }
    size_t end = first;
    while (end < line.size() && !IsPause(line[end])) ++end;
    for (size_t i = first; i < end; ++i) {
      // The next tone is still the written one when it is looked at, so 3 3 3 becomes 2 2 3.
      if (line[i].tone == 3 && i + 1 < end && line[i + 1].tone == 3) line[i].tone = 2;
      line[i].phraseFinal = i + 1 == end;
      // Five syllables get 0, 0.25, 0.5, 0.75 and 1; a lone one gets 0 rather than dividing by
      // zero.
      line[i].phrasePosition = end - first > 1 ? float(i - first) / float(end - first - 1) : 0.0f;
    }
    first = end;
  }
}

}  // namespace

struct SpokenVoice::Plan {
  std::vector<Spoken> line;
  long total = 0;
  Timbre timbre;
  float basePitch = 0;
  float volume = 0;
  bool silent = true;  // nothing but pauses
};

namespace {

// track_ is declared last because its constructor calls NextPoint when the line has any length,
// and that needs path_, the counters and f0_ already set.
class SpokenStream : public SampleStream {
public:
  explicit SpokenStream(std::shared_ptr<const SpokenVoice::Plan> plan)
      : plan_(std::move(plan)),
        path_([this](std::vector<ArticulationKey>& keys) { return FeedKeys(keys); }),
        track_(plan_->total, plan_->timbre.formantScale, [this] { return NextPoint(); }) {}

  void Render(float* out, long count) override {
    plan_->silent ? std::fill(out, out + count, 0.0f) : track_.Render(out, count);
  }
  void Skip(long count) override {
    if (!plan_->silent) track_.Skip(count);
  }

private:
  bool FeedKeys(std::vector<ArticulationKey>& keys) {
    const std::vector<Spoken>& line = plan_->line;
    if (nextKeyed_ >= line.size()) return false;
    const size_t i = nextKeyed_++;
    const Spoken& s = line[i];
    if (IsPause(s)) return true;
    const bool joins = i + 1 < line.size() && !IsPause(line[i + 1]);
    AppendSyllable(s.phones, {s.start, s.vowelStart, s.end, joins, false}, keys);
    return true;
  }

  ControlPoint NextPoint() {
    const std::vector<Spoken>& line = plan_->line;
    const double at = double(point_++) * kControlStep;
    while (current_ + 1 < line.size() && line[current_].end <= at) ++current_;
    // current_ only moves forward, also over entries of no length, and stays on the last one for
    // the track's closing point.
    const Spoken& s = line[current_];
    const double voiced = s.end - s.vowelStart;
    // u stays 0 through the initial, so the contour starts with the vowel and not with the
    // consonant.
    const float u = voiced > 0 ? float(std::clamp((at - s.vowelStart) / voiced, 0.0, 1.0)) : 0.0f;
    // Level 3 is the resting pitch: tone 1 starts at 5, which is 6 semitones up, or about 283 Hz
    // over a base of 200, before the drift. In a pause this comes to 0, so the pitch eases back to
    // the base.
    const float semitones = (ToneLevel(s.tone, s.phraseFinal, u) - 3.0f) * kSemitonesPerLevel * s.toneRatio -
                            kDeclination * s.phrasePosition;
    const float target = plan_->basePitch * std::exp2(semitones / 12.0f);
    // The first point starts on its target instead of gliding up from 0. After that, from 200 Hz
    // towards 300, the next point is 222.
    f0_ = f0_ > 0 ? f0_ + kPitchSmoothing * (target - f0_) : target;
    float gain = plan_->volume * s.gain * (1.0f - kSyllableDecay * u);
    if (s.tone == 5) gain *= kNeutralToneGain;
    return MakePoint(path_.At(at), plan_->timbre, f0_, true, gain);
  }

  std::shared_ptr<const SpokenVoice::Plan> plan_;
  size_t nextKeyed_ = 0;
  KeyPath path_;
  size_t point_ = 0;
  size_t current_ = 0;
  float f0_ = 0;
  TrackStream track_;
};

}  // namespace

SpokenVoice::SpokenVoice(const std::vector<SpokenSyllable>& syllables, const Prosody& prosody,
                         const SpeechTimbres& timbres) {
  auto plan = std::make_shared<Plan>();
  // A length factor: setting 100 halves the syllables and 0 doubles them.
  const float speed = std::exp2(-Knob(prosody.speed));
  plan->line = Lay(syllables, speed);
  plan->line.shrink_to_fit();
  plan->total = plan->line.empty() ? 0 : long(plan->line.back().end);
  ShapePhrases(plan->line);
  plan->timbre = MixTimbres(timbres, prosody.moods);
  plan->timbre.brightness = std::clamp(plan->timbre.brightness + 0.5f * Knob(prosody.quality), 0.0f, 1.0f);
  // Half an octave either way: 200 Hz becomes about 283 at setting 100 and 141 at 0.
  plan->basePitch = plan->timbre.basePitchHz * std::exp2(0.5f * Knob(prosody.pitch));
  plan->volume = float(std::clamp(prosody.volume, 0, 100)) / 50.0f;
  // True for an empty line as well, so its streams write plain zeros.
  plan->silent = std::all_of(plan->line.begin(), plan->line.end(), IsPause);
  plan_ = std::move(plan);
}

long SpokenVoice::samples() const { return plan_->total; }

std::unique_ptr<SampleStream> SpokenVoice::Start() const { return std::make_unique<SpokenStream>(plan_); }

void RenderSpeech(const std::vector<SpokenSyllable>& syllables, const Prosody& prosody, const SpeechTimbres& timbres,
                  std::vector<float>& samples) {
  const SpokenVoice voice(syllables, prosody, timbres);
  samples.resize(size_t(voice.samples()));
  voice.Start()->Render(samples.data(), voice.samples());
}

std::vector<float> RenderSpeech(const std::vector<SpokenSyllable>& syllables, const Prosody& prosody,
                                const SpeechTimbres& timbres) {
  std::vector<float> samples;
  RenderSpeech(syllables, prosody, timbres, samples);
  return samples;
}

}  // namespace sinvox
