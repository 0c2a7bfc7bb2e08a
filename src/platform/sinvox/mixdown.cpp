#include "mixdown.h"

#include <sched.h>

#include <algorithm>
#include <limits>
#include <system_error>

namespace sinvox {
namespace {

// Blocks a part may make ahead of the one the mix is adding: enough that a
// helper thread woken late on a busy machine still finds its part ahead.
constexpr long kAhead = 8;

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
  Voice(Part p, long blockFrames)
      : part(std::move(p)),
        gains(GainsOf(part.volume, part.pan)),
        first(std::max(part.startSample, 0L)),
        end(part.startSample + part.sampleFrames),
        blockSamples(size_t(blockFrames) * size_t(part.channels)),
        blocks(size_t(kAhead)) {}

  struct Block {
    std::vector<float> samples;
    long at = 0, count = 0;  // where in the mix's block, and how much; 0 for none
  };

  // Makes the block that starts at mix sample frame `start` and ends at
  // `stop`, into its place among the blocks ahead.
  void Make(long index, long start, long stop) {
    Block& b = blocks[size_t(index % kAhead)];
    if (start == 0) stream.reset();  // a new pass
    const long from = std::max(start, first), to = std::min(stop, end);
    b.count = std::max(0L, to - from);
    b.at = from - start;
    if (b.count == 0) return;
    // Taken when first needed, so that a short mix touches little memory.
    b.samples.resize(blockSamples);
    if (!stream) {
      stream = part.start();
      stream->Skip(from - part.startSample);
    }
    stream->Render(b.samples.data(), b.count);
    // A part that has ended gives its memory back at once.
    if (to == end) stream.reset();
  }

  const Block& BlockOf(long index) const { return blocks[size_t(index % kAhead)]; }

  // Adds the block into the mix; kPlace puts it there in place of what the
  // mix held, as if added to silence.
  template <bool kPlace>
  void Accumulate(long index, float* mix) const {
    const Block& b = BlockOf(index);
    const float* __restrict in = b.samples.data();
    float* __restrict out = mix + 2 * b.at;
    const Gains g = gains;
    if (part.channels == 2) {
      for (long i = 0; i < b.count; ++i) {
        out[2 * i] = (kPlace ? 0.0f : out[2 * i]) + in[2 * i] * g.left;
        out[2 * i + 1] = (kPlace ? 0.0f : out[2 * i + 1]) + in[2 * i + 1] * g.right;
      }
    } else {
      for (long i = 0; i < b.count; ++i) {
        out[2 * i] = (kPlace ? 0.0f : out[2 * i]) + in[i] * g.left;
        out[2 * i + 1] = (kPlace ? 0.0f : out[2 * i + 1]) + in[i] * g.right;
      }
    }
  }

  Part part;
  Gains gains;
  long first, end;                       // the sample frames of the mix it sounds in
  std::unique_ptr<SampleStream> stream;  // only while it sounds
  const size_t blockSamples;
  std::vector<Block> blocks;
  long made = 0;  // blocks made, counted over every pass
  bool busy = false;
};

Mixdown::Mixdown(std::vector<Part> parts, long samples, long blockFrames, int helpers, bool loop)
    : samples_(samples),
      blockFrames_(blockFrames),
      passBlocks_(std::max(1L, (samples + blockFrames - 1) / blockFrames)),
      lastBlock_(loop ? std::numeric_limits<long>::max() : passBlocks_ - 1) {
  for (Part& part : parts) voices_.push_back(std::make_unique<Voice>(std::move(part), blockFrames));
  try {
    for (int i = 0; i < helpers; ++i) helpers_.emplace_back([this] { Help(); });
  } catch (const std::system_error&) {
    // The threads made so far do the work.
  }
}

Mixdown::~Mixdown() {
  {
    std::lock_guard guard(lock_);
    quit_ = true;
  }
  work_.notify_all();
  for (std::thread& t : helpers_) t.join();
}

// The part furthest behind that may make its next block, up to block
// `wanted`; null for none. The lock is held.
Mixdown::Voice* Mixdown::TakeWork(long wanted) {
  wanted = std::min(wanted, lastBlock_);
  Voice* behind = nullptr;
  for (auto& v : voices_)
    if (!v->busy && v->made <= wanted && (!behind || v->made < behind->made)) behind = v.get();
  return behind;
}

// Makes the voice's next block with the lock let go meanwhile.
void Mixdown::Make(Voice& voice, std::unique_lock<std::mutex>& guard) {
  voice.busy = true;
  const long index = voice.made;
  guard.unlock();
  const long start = index % passBlocks_ * blockFrames_;
  std::exception_ptr failure;
  try {
    voice.Make(index, start, std::min(samples_, start + blockFrames_));
  } catch (...) {
    failure = std::current_exception();
  }
  guard.lock();
  voice.busy = false;
  ++voice.made;
  if (failure && !failure_) failure_ = failure;
  // The thread that made it goes on with the voice's next block itself.
  made_.notify_all();
}

void Mixdown::Help() {
  std::unique_lock guard(lock_);
  for (;;) {
    Voice* voice = nullptr;
    work_.wait(guard, [&] { return quit_ || (voice = TakeWork(next_ + kAhead - 1)) != nullptr; });
    if (quit_) return;
    Make(*voice, guard);
  }
}

long Mixdown::Next(float* stereo) {
  const long index = next_;
  {
    std::unique_lock guard(lock_);
    // This thread makes blocks too, only those the mix needs now.
    for (;;) {
      if (failure_) std::rethrow_exception(failure_);
      if (std::all_of(voices_.begin(), voices_.end(), [&](const auto& v) { return v->made > index; })) break;
      if (Voice* voice = TakeWork(index)) Make(*voice, guard);
      else made_.wait(guard);
    }
  }
  const long start = index % passBlocks_ * blockFrames_;
  const long length = std::min(samples_, start + blockFrames_) - start;
  // The first part that sounds in the block is put in place when it sounds
  // through all of it, so that the mix need not be cleared first.
  auto first = std::find_if(voices_.begin(), voices_.end(), [&](const auto& v) { return v->BlockOf(index).count > 0; });
  if (first != voices_.end() && (*first)->BlockOf(index).at == 0 && (*first)->BlockOf(index).count == length) {
    (*first++)->Accumulate<true>(index, stereo);
  } else {
    std::fill(stereo, stereo + 2 * length, 0.0f);
  }
  for (; first != voices_.end(); ++first) (*first)->Accumulate<false>(index, stereo);
  {
    std::lock_guard guard(lock_);
    next_ = index + 1;  // frees the block just added for the next ones
  }
  work_.notify_all();
  return length;
}

int HelpersFor(int parts) {
  cpu_set_t cpus;
  CPU_ZERO(&cpus);
  int cores = sched_getaffinity(0, sizeof cpus, &cpus) == 0 ? CPU_COUNT(&cpus) : 1;
  return std::max(0, std::min(cores, parts) - 1);
}

}  // namespace sinvox
