// Where a playing mixer's sound goes: the default sound card through
// PortAudio, or a null sink that only keeps time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace sinvox {

// Raised by a pause or a release; wakes a sink that is waiting.
class StopSignal {
public:
  void Stop();
  void Reset();
  bool IsStopped();
  // True when stopped before the deadline.
  bool WaitUntil(std::chrono::steady_clock::time_point deadline);

private:
  std::mutex lock_;
  std::condition_variable wake_;
  bool stopped_ = false;
};

class AudioSink {
public:
  virtual ~AudioSink() = default;
  // Blocks until the samples are being heard; false when stopped meanwhile.
  virtual bool Write(const float* stereo, int sampleFrames) = 0;
  // Lets what was written play out (drain) or drops it.
  virtual void Finish(bool drain) = 0;
};

// The sound card, unless SINVOX_AUDIO=null or no device opens; then a null
// sink paced in real time, or SINVOX_PACE times faster.
std::unique_ptr<AudioSink> OpenPlaybackSink(StopSignal& stop);

}  // namespace sinvox
