// Singing: the score's syllables on the score's per-frame pitch, volume and
// vibrato.
#include <algorithm>
#include <cmath>
#include <numbers>

#include "articulation.h"
#include "run_curve.h"

namespace sinvox {
namespace {

// Turns a score into a shared, read-only plan and lets each stream walk that plan one control
// point at a time. The SungVoice constructor fills the pitch gaps first, because both the syllable
// shapes and the starting pitch are read from the filled curve. A SungStream then has its track
// pull NextPoint, which joins the curves at that point with the articulation that FeedKeys
// supplies syllable by syllable. Points are taken in rising order, and the vibrato phase and last
// sung pitch carry over between them.
constexpr int kPointsPerFrame = kFrameSamples / kControlStep;
constexpr float kMaxVolume = 2.0f;
constexpr float kMaxVibratoDepth = 2.0f;  // semitones
constexpr float kMaxVibratoRate = 12.0f;  // Hz

// The value of a per-frame curve at a point, frames read at their start and
// joined by straight lines; missing frames are neutral.
float CurveAt(CurveReader& curve, size_t point, float neutral) {
  const size_t frame = point / kPointsPerFrame;
  const float here = frame < curve.size() ? curve.At(frame) : neutral;
  const float next = frame + 1 < curve.size() ? curve.At(frame + 1) : here;
  const float t = float(point % kPointsPerFrame) / kPointsPerFrame;
  const float value = here + t * (next - here);
  // One NaN or infinite frame also spoils the line leading to it, so the frame before it reads as
  // neutral too. The std::clamp around the calls would let a NaN through, so it has to be stopped
  // here.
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
    // Backwards first, so a gap takes the pitch after it; the forward pass then only fills what
    // trails the last pitch. Frames 0 0 220 0 247 0 become 220 220 220 247 247 0, and then end on
    // 247. Starting at end - 2 keeps f + 1 inside the syllable, so no pitch leaks in from the next
    // one.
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

struct SungSyllableShape {
  Phones phones;
  SyllableTiming timing;
};

// Syllables with no pitch at all are rests, and stay silent.
std::vector<SungSyllableShape> SungShapes(const SongScore& score, const std::vector<float>& pitch) {
  const int frames = int(pitch.size());
  std::vector<SungSyllableShape> shapes;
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
    const double initial =
        s.consonantFrames > 0 ? double(s.consonantFrames) * kFrameSamples : DefaultInitialSamples(phones);
    // The cap leaves the vowel at least 40% of the syllable: in 10 frames (2400 samples) an
    // 8-frame consonant of 1920 samples is cut to 1440.
    timing.vowelStart = timing.start + (phones.hasInitial ? std::min(initial, 0.6 * length) : 0.0);
    timing.joinsNext = i + 1 < syllables.size() && syllables[i + 1].startFrame <= end;
    shapes.push_back({phones, timing});
  }
  shapes.shrink_to_fit();
  return shapes;
}

}  // namespace

struct SungVoice::Plan {
  int frames = 0;
  RunCurve pitch;  // with the unpitched frames inside syllables filled
  RunCurve volume, vibratoDepth, vibratoRate;
  std::vector<SungSyllableShape> shapes;
  Timbre timbre;
  float firstPitch = 0;
};

namespace {

// Member order matters: the curve readers hold references into plan_, and track_ comes last
// because its constructor already calls NextPoint when the track is not empty, which reads the
// members above it. The callbacks capture this, so the stream must stay where it was built.
class SungStream : public SampleStream {
public:
  explicit SungStream(std::shared_ptr<const SungVoice::Plan> plan)
      : plan_(std::move(plan)),
        pitch_(plan_->pitch),
        volume_(plan_->volume),
        depth_(plan_->vibratoDepth),
        rate_(plan_->vibratoRate),
        path_([this](std::vector<ArticulationKey>& keys) { return FeedKeys(keys); }),
        carried_(plan_->firstPitch),
        track_(long(plan_->frames) * kFrameSamples, plan_->timbre.formantScale, [this] { return NextPoint(); }) {}

  void Render(float* out, long count) override {
    Silent() ? std::fill(out, out + count, 0.0f) : track_.Render(out, count);
  }
  void Skip(long count) override {
    if (!Silent()) track_.Skip(count);
  }

private:
  bool Silent() const { return plan_->shapes.empty(); }

  bool FeedKeys(std::vector<ArticulationKey>& keys) {
    const auto& shapes = plan_->shapes;
    if (nextShape_ >= shapes.size()) return false;
    const SungSyllableShape& s = shapes[nextShape_++];
    // A syllable that overlaps the one before is left out.
    if (keys.empty() || keys.back().at <= s.timing.start) AppendSyllable(s.phones, s.timing, keys);
    return true;
  }

  ControlPoint NextPoint() {
    const size_t p = point_++;
    const size_t frames = size_t(plan_->frames);
    // The track asks for one point beyond its last step, at the very end of the song; it falls
    // past the last frame and is held there.
    const size_t frame = std::min<size_t>(p / kPointsPerFrame, frames - 1);
    const float here = pitch_.At(frame);
    const float next = frame + 1 < frames ? pitch_.At(frame + 1) : here;
    const bool voiced = here > 0;
    // Interpolating towards an unpitched frame would slide the note down to 0 Hz: halfway from 220
    // to 0 would be sung at 110.
    const float hz = voiced && next > 0 ? CurveAt(pitch_, p, here) : here;
    const float depth = std::clamp(CurveAt(depth_, p, 0.0f), 0.0f, kMaxVibratoDepth);
    const float rate = std::clamp(CurveAt(rate_, p, 0.0f), 0.0f, kMaxVibratoRate);
    // Depth is in semitones, so a depth of 1 at the sine's peak lifts 220 Hz to about 233.
    // Unvoiced points keep the last value, and before the first note carried_ holds that note's
    // pitch.
    if (voiced) carried_ = hz * std::exp2(depth * float(std::sin(vibratoPhase_)) / 12.0f);
    // Summing the rate point by point keeps the phase continuous when the rate changes.
    vibratoPhase_ += 2 * std::numbers::pi * rate * kControlStep / kSampleRate;
    const float gain = std::clamp(CurveAt(volume_, p, 1.0f), 0.0f, kMaxVolume);
    return MakePoint(path_.At(double(p) * kControlStep), plan_->timbre, carried_, voiced, gain);
  }

  std::shared_ptr<const SungVoice::Plan> plan_;
  CurveReader pitch_, volume_, depth_, rate_;
  size_t nextShape_ = 0;
  KeyPath path_;
  size_t point_ = 0;
  float carried_;
  double vibratoPhase_ = 0;
  TrackStream track_;
};

}  // namespace

SungVoice::SungVoice(const SongScore& score, const Timbre& timbre) {
  auto plan = std::make_shared<Plan>();
  const std::vector<float> pitch = SungPitch(score);
  plan->frames = int(pitch.size());
  plan->shapes = SungShapes(score, pitch);
  plan->pitch = RunCurve(pitch);
  plan->volume = RunCurve(score.volume);
  plan->vibratoDepth = RunCurve(score.vibratoDepth);
  plan->vibratoRate = RunCurve(score.vibratoRate);
  plan->timbre = timbre;
  for (float hz : pitch) {
    if (hz > 0) {
      plan->firstPitch = hz;
      break;
    }
  }
  plan_ = std::move(plan);
}

long SungVoice::samples() const { return long(plan_->frames) * kFrameSamples; }

// Each stream has its own position and shares ownership of the plan, so several can run from one
// voice and outlive it.
std::unique_ptr<SampleStream> SungVoice::Start() const { return std::make_unique<SungStream>(plan_); }

void RenderSong(const SongScore& score, const Timbre& timbre, std::vector<float>& samples) {
  const SungVoice voice(score, timbre);
  samples.resize(size_t(voice.samples()));
  voice.Start()->Render(samples.data(), voice.samples());
}

std::vector<float> RenderSong(const SongScore& score, const Timbre& timbre) {
  std::vector<float> samples;
  RenderSong(score, timbre, samples);
  return samples;
}

}  // namespace sinvox
