#include "mixer.h"

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <system_error>
#include <thread>

#include "voice_render.h"
#include "wav_file.h"

namespace sinvox {
namespace {

// Play mixes in blocks of 100 ms, up to three ahead of the sink; export in
// blocks of half a second, so that the helper threads wake seldom beside
// the work they take.
constexpr long kPlayBlock = 4800;
constexpr long kRingBlocks = 3;
constexpr long kExportBlock = 24000;

// The mix made ahead on a thread of its own, into a ring that the run's
// thread empties into the sink or the file.
class MixAhead {
public:
  // A sample frame is two floats, so with play blocks of 4800 the ring holds 14400 sample frames
  // in 28800 floats. The thread starts in the body, when the members it uses are built.
  MixAhead(Mixdown& mix, bool loop) : mix_(mix), loop_(loop), ring_(size_t(2 * kRingBlocks * mix.blockFrames())) {
    maker_ = std::thread([this] { Make(); });
  }
  ~MixAhead() { Stop(); }

  // Stops the making; what it threw is thrown here.
  void Finish() {
    // The join comes first, so the maker can no longer write failure_ when it is read without the
    // lock.
    Stop();
    if (failure_) std::rethrow_exception(failure_);
  }

  // Hands up to `most` sample frames, as they come, to use(stereo, count)
  // where they lie in the ring, in two runs where it wraps: the making
  // writes only where the ring is free, so no lock is held meanwhile. The
  // number handed, 0 once the mix has ended.
  template <typename Use>
  long Take(long most, Use use) {
    long first = 0, n = 0;
    {
      std::unique_lock guard(lock_);
      wake_.wait(guard, [this] { return held_ > 0 || ended_; });
      first = first_;
      n = std::min(most, held_);
    }
    for (long done = 0; done < n;) {
      const long at = (first + done) % capacity();
      const long run = std::min(n - done, capacity() - at);
      use(ring_.data() + 2 * at, run);
      done += run;
    }
    {
      std::lock_guard guard(lock_);
      first_ = (first_ + n) % capacity();
      held_ -= n;
    }
    wake_.notify_all();
    return n;
  }

private:
  void Stop() {
    {
      std::lock_guard guard(lock_);
      closed_ = true;
    }
    wake_.notify_all();
    if (maker_.joinable()) maker_.join();
  }

  void Make() {
    std::vector<float> block;  // for a block that would run past the ring's end
    long made = 0;             // of this pass
    try {
      for (;;) {
        long end = 0;  // where the next block goes in the ring
        {
          std::unique_lock guard(lock_);
          wake_.wait(guard, [this] { return closed_ || held_ <= capacity() - mix_.blockFrames(); });
          if (closed_ || (made >= mix_.samples() && !loop_)) break;
          end = (first_ + held_) % capacity();
        }
        if (made >= mix_.samples()) made = 0;
        // Made straight into the ring where it fits before the ring's end:
        // the taking reads only what is held, so no lock is held meanwhile.
        const bool fits = end + mix_.blockFrames() <= capacity();
        if (!fits) block.resize(size_t(2 * mix_.blockFrames()));
        const long n = mix_.Next(fits ? ring_.data() + 2 * end : block.data());
        if (!fits) CopyIn(block.data(), n, end);
        made += n;
        Hold(n);
      }
    } catch (...) {
      std::lock_guard guard(lock_);
      failure_ = std::current_exception();
    }
    {
      std::lock_guard guard(lock_);
      ended_ = true;
    }
    wake_.notify_all();
  }

  // Into the free part of the ring from `end` on, wrapping at its end.
  void CopyIn(const float* stereo, long n, long end) {
    for (long done = 0; done < n;) {
      const long at = (end + done) % capacity();
      const long run = std::min(n - done, capacity() - at);
      std::copy_n(stereo + 2 * done, 2 * run, ring_.begin() + 2 * at);
      done += run;
    }
  }

  void Hold(long n) {
    {
      std::lock_guard guard(lock_);
      held_ += n;
    }
    wake_.notify_all();
  }

  long capacity() const { return long(ring_.size() / 2); }  // sample frames

  Mixdown& mix_;
  const bool loop_;
  std::mutex lock_;  // guards what follows
  std::condition_variable wake_;
  std::vector<float> ring_;
  long first_ = 0, held_ = 0;  // sample frames
  bool closed_ = false, ended_ = false;
  std::exception_ptr failure_;
  std::thread maker_;
};

}  // namespace

Mixer::Mixer(int singing, int speech, int accompaniment, int frames, MixerCallback callback)
    : frames_(frames),
      callback_(callback),
      singing_(size_t(singing)),
      speech_(size_t(speech)),
      accompaniment_(size_t(accompaniment)) {}

// A chunk below 1 is refused because the loops of a run would never advance.
bool Mixer::SetChunkSize(int frames) {
  std::lock_guard guard(lock_);
  if (frames < 1 || running_) return false;
  chunk_ = frames;
  return true;
}

bool Mixer::SetLoop(bool loop) {
  std::lock_guard guard(lock_);
  if (running_) return false;
  loop_ = loop;
  return true;
}

bool Mixer::SetPart(PartKind kind, int index, Part part) {
  std::lock_guard guard(lock_);
  auto& slots = kind == PartKind::kSinging ? singing_ : kind == PartKind::kSpeech ? speech_ : accompaniment_;
  if (running_ || index < 0 || index >= int(slots.size())) return false;
  slots[size_t(index)] = std::move(part);
  return true;
}

// Slots that are empty or have no stream to start are left out. The order of the slots is the
// order in which Mixdown adds the parts.
std::optional<Mixer::Run> Mixer::BeginRun() {
  std::lock_guard guard(lock_);
  if (running_ || cleared_) return std::nullopt;
  running_ = true;
  Run run{chunk_, loop_, {}};
  for (auto* slots : {&singing_, &speech_, &accompaniment_})
    for (const auto& part : *slots)
      if (part && part->start) run.parts.push_back(*part);
  return run;
}

void Mixer::EndRun() {
  // Under the lock, so that a pause either reaches this run or none.
  std::lock_guard guard(lock_);
  running_ = false;
  stop_.Reset();
}

// Exceptions are caught inside the thread, since one that left it would end the process. The
// result stays -1 then, and the join makes it readable here.
int Mixer::RunOnThread(const std::function<int()>& body) {
  int result = -1;
  try {
    std::thread engine([&] {
      try {
        result = body();
      } catch (const std::exception& e) {
        std::printf(">> sinvox: the mix failed: %s\n", e.what());
        // A current above total marks the end, as in a finished run; with frames_ at 0 this gives
        // 2 of 1.
        Notify(std::max(frames_, 1) + 1, std::max(frames_, 1));
      }
    });
    engine.join();
  } catch (const std::system_error& e) {
    // Without a thread of its own the run still ends, so that the caller's
    // end handling runs.
    std::printf(">> sinvox: no thread for the mix: %s\n", e.what());
    Notify(std::max(frames_, 1) + 1, std::max(frames_, 1));
  }
  EndRun();
  return result;
}

int Mixer::Play(const OpenSink& open) {
  std::optional<Run> run = BeginRun();
  if (!run) return -1;
  return RunOnThread([&] {
    std::unique_ptr<AudioSink> sink = open(stop_);
    return PlayOut(*sink, *run);
  });
}

int Mixer::Export(const std::string& path) {
  std::optional<Run> run = BeginRun();
  if (!run) return -1;
  return RunOnThread([&] { return WriteOut(path, *run); });
}

// A fixed length cuts longer parts and leaves silence after shorter ones. Otherwise content one
// sample frame past a whole frame gets another full frame, and a mix without parts still lasts
// one.
long Mixer::SamplesOf(const std::vector<Part>& parts) const {
  if (frames_ > 0) return long(frames_) * kFrameSamples;
  // As long as the content, in whole frames.
  long end = kFrameSamples;
  for (const Part& part : parts) end = std::max(end, part.startSample + part.sampleFrames);
  return (end + kFrameSamples - 1) / kFrameSamples * kFrameSamples;
}

int Mixer::PlayOut(AudioSink& sink, const Run& run) {
  const long samples = SamplesOf(run.parts);
  const int total = int(samples / kFrameSamples);
  bool stopped = stop_.IsStopped();
  {
    Mixdown mix(run.parts, samples, kPlayBlock, HelpersFor(int(run.parts.size())), run.loop);
    MixAhead ahead(mix, run.loop);
    for (int pos = 0; !stopped;) {
      const int n = std::min(run.chunk, total - pos);
      for (long left = long(n) * kFrameSamples; left > 0 && !stopped;) {
        const long got = ahead.Take(std::min(left, kPlayBlock), [&](const float* stereo, long count) {
          stopped = stopped || !sink.Write(stereo, int(count));
        });
        stopped = stopped || got == 0;
        left -= got;
      }
      pos += n;
      if (!stopped) Notify(pos, total);
      if (pos >= total) {
        if (!run.loop) break;
        pos = 0;
      }
    }
    ahead.Finish();
  }
  sink.Finish(!stopped);
  Notify(total + 1, total);
  return 0;
}

int Mixer::WriteOut(const std::string& path, const Run& run) {
  const long samples = SamplesOf(run.parts);
  const int total = int(samples / kFrameSamples);
  WaveWriter writer;
  bool written = writer.Open(path);
  bool cut = false;
  if (written) {
    Mixdown mix(run.parts, samples, kExportBlock, HelpersFor(int(run.parts.size())), false);
    MixAhead ahead(mix, false);
    for (int pos = 0; written && pos < total;) {
      if (stop_.IsStopped()) {
        cut = true;
        break;
      }
      const int n = std::min(run.chunk, total - pos);
      for (long left = long(n) * kFrameSamples; written && left > 0;) {
        const long got = ahead.Take(std::min(left, kExportBlock), [&](const float* stereo, long count) {
          written = written && writer.Write(stereo, int(count));
        });
        written = written && got > 0;
        left -= got;
      }
      pos += n;
      if (written) Notify(pos, total);
    }
    ahead.Finish();
  }
  written = written && !cut && writer.Commit();
  if (!written) writer.Abandon();
  if (!written && !cut) std::printf(">> sinvox: cannot write the wave file %s\n", path.c_str());
  Notify(total + 1, total);
  return written ? 0 : cut ? kExportCutShort : kExportNotWritten;
}

// Outside a run this does nothing, so a pause does not carry over to the next one.
void Mixer::Pause() {
  std::lock_guard guard(lock_);
  if (running_) stop_.Stop();
}

// cleared_ is set before the signal, so that the run it wakes finds Notify already silent.
// BeginRun refuses later runs.
void Mixer::Clear() {
  cleared_ = true;
  stop_.Stop();
}

void Mixer::Notify(int current, int total) {
  if (callback_ && !cleared_) callback_(current, total);
}

}  // namespace sinvox
