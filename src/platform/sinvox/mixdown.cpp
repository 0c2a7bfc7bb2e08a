#include "mixdown.h"

#include <algorithm>

namespace sinvox {
namespace {

struct Gains {
  float left;
  float right;
};

// Volume -1 is silence, 0 unity, 1 double; pan keeps the near side at the
// volume and lowers the far side.
Gains GainsOf(float volume, float pan) {
  float gain = std::clamp(1.0f + volume, 0.0f, 2.0f);
  pan = std::clamp(pan, -1.0f, 1.0f);
  return {gain * std::min(1.0f, 1.0f - pan), gain * std::min(1.0f, 1.0f + pan)};
}

}  // namespace

struct Mixdown::Voice {
  explicit Voice(Part p)
      : part(std::move(p)),
        gains(GainsOf(part.volume, part.pan)),
        first(std::max(part.startSample, 0L)),
        block(size_t(kBlock) * size_t(part.channels)) {}

  void Make(long blockStart) {
    if (!stream) {
      stream = part.start();
      stream->Skip(blockStart + at - part.startSample);
    }
    stream->Render(block.data(), count);
  }

  // Adds what Make made to the block of the mix.
  void Accumulate(float* mix) const {
    const float* __restrict in = block.data();
    float* __restrict out = mix + 2 * at;
    const Gains g = gains;
    if (part.channels == 2) {
      for (long i = 0; i < count; ++i) {
        out[2 * i] += in[2 * i] * g.left;
        out[2 * i + 1] += in[2 * i + 1] * g.right;
      }
    } else {
      for (long i = 0; i < count; ++i) {
        out[2 * i] += in[i] * g.left;
        out[2 * i + 1] += in[i] * g.right;
      }
    }
  }

  Part part;
  Gains gains;
  long first;  // the first sample frame of the mix it sounds in
  std::unique_ptr<SampleStream> stream;  // only while it sounds
  std::vector<float> block;
  long at = 0, count = 0;  // where in the block being made, and how much
};

Mixdown::Mixdown(std::vector<Part> parts, long samples, RenderPool& pool) : samples_(samples), pool_(pool) {
  voices_.reserve(parts.size());
  for (Part& part : parts) voices_.emplace_back(std::move(part));
}

Mixdown::~Mixdown() = default;

long Mixdown::Next(float* stereo) {
  if (position_ >= samples_) {
    position_ = 0;
    for (Voice& v : voices_) v.stream.reset();
  }
  const long start = position_, end = std::min(samples_, start + kBlock);
  sounding_.clear();
  for (size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    const long from = std::max(start, v.first);
    const long to = std::min({end, v.part.startSample + v.part.sampleFrames, samples_});
    if (from >= to) continue;
    v.at = from - start;
    v.count = to - from;
    sounding_.push_back(i);
  }
  pool_.Run(int(sounding_.size()), [&](int k) { voices_[sounding_[size_t(k)]].Make(start); });
  std::fill(stereo, stereo + 2 * (end - start), 0.0f);
  for (size_t i : sounding_) {
    Voice& v = voices_[i];
    v.Accumulate(stereo);
    // A part that has ended gives its memory back at once.
    if (start + v.at + v.count >= v.part.startSample + v.part.sampleFrames) v.stream.reset();
  }
  position_ = end;
  return end - start;
}

}  // namespace sinvox
