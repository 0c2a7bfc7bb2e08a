// The sound of a mix, made a block at a time. Each part makes its blocks in
// order on the engine's helper threads, a few ahead of the mix, so that
// parts run side by side without waiting for one another at every block;
// the blocks are then added in the parts' order, so that the result is the
// same on any number of threads.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "voice_render.h"

namespace sinvox {

struct Part {
  float volume = 0;      // -1 to 1, 0 unity
  float pan = 0;         // -1 left to 1 right
  long startSample = 0;  // where the part's first sample lands in the mix; before 0 cuts its start
  int channels = 1;
  long sampleFrames = 0;  // the part's length
  // A fresh stream of the part's samples from its first; called on the
  // engine's threads, any number of times.
  std::function<std::unique_ptr<SampleStream>()> start;
};

class Mixdown {
public:
  // blockFrames: sample frames per block; helpers: threads beside the one
  // that asks for the blocks (fewer when the system gives fewer); loop: the
  // mix is asked for past its end.
  Mixdown(std::vector<Part> parts, long samples, long blockFrames, int helpers, bool loop);
  ~Mixdown();
  Mixdown(const Mixdown&) = delete;
  Mixdown& operator=(const Mixdown&) = delete;

  long samples() const { return samples_; }
  long blockFrames() const { return blockFrames_; }

  // The next block of the mix into stereo (room for blockFrames() sample
  // frames): its length in sample frames, cut at the mix's end; the block
  // after the last starts the mix again. What a part's stream threw is
  // thrown here.
  long Next(float* stereo);

private:
  struct Voice;
  void Help();
  Voice* TakeWork(long wanted);
  void Make(Voice& voice, std::unique_lock<std::mutex>& guard);

  const long samples_;
  const long blockFrames_;
  const long passBlocks_;  // blocks in one pass of the mix
  const long lastBlock_;   // the last block any part makes
  std::vector<std::unique_ptr<Voice>> voices_;
  long next_ = 0;  // the block Next gives, counted over every pass

  std::mutex lock_;  // guards the voices' progress and what follows
  std::condition_variable work_, made_;
  std::exception_ptr failure_;
  bool quit_ = false;
  std::vector<std::thread> helpers_;
};

// Helpers for a mix of `parts` parts: one thread per core the process may
// run on, the caller's own included.
int HelpersFor(int parts);

}  // namespace sinvox
