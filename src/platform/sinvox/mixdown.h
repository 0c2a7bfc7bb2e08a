// The sound of a mix, made a block at a time: each part's samples for the
// block are made side by side on a pool of threads, then added in the
// parts' order, so that the result is the same on any number of threads.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "render_pool.h"
#include "voice_render.h"

namespace sinvox {

struct Part {
  float volume = 0;       // -1 to 1, 0 unity
  float pan = 0;          // -1 left to 1 right
  long startSample = 0;   // where the part's first sample lands in the mix; before 0 cuts its start
  int channels = 1;
  long sampleFrames = 0;  // the part's length
  // A fresh stream of the part's samples from its first; called on the
  // engine's threads, any number of times.
  std::function<std::unique_ptr<SampleStream>()> start;
};

class Mixdown {
 public:
  static constexpr long kBlock = 4800;  // sample frames: 100 ms

  Mixdown(std::vector<Part> parts, long samples, RenderPool& pool);
  ~Mixdown();
  long samples() const { return samples_; }

  // The next block of the mix into stereo (room for kBlock sample frames):
  // its length in sample frames, cut at the mix's end; the block after the
  // last starts the mix again.
  long Next(float* stereo);

 private:
  struct Voice;
  std::vector<Voice> voices_;
  const long samples_;
  RenderPool& pool_;
  long position_ = 0;
  std::vector<size_t> sounding_;  // the voices in the block being made
};

}  // namespace sinvox
