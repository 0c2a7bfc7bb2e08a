/*
 * Paces whoever plays a mix: Write blocks, inside PortAudio or on a clock, and false tells the
 * caller to end. Both sinks keep a reference to the caller's StopSignal, which must outlive them.
 * A stop from another thread wakes the null sink at once, while the PortAudio sink looks for it
 * only after its current write returns.
 */
#include "audio_sink.h"

#include <portaudio.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "voice_render.h"

namespace sinvox {
namespace {

// PortAudio's set-up calls are not safe from several threads at once.
std::mutex& PortAudioLock() {
  static std::mutex lock;
  return lock;
}

class NullSink : public AudioSink {
public:
  NullSink(StopSignal& stop, double pace) : stop_(stop), pace_(pace), start_(std::chrono::steady_clock::now()) {}

  bool Write(const float*, int sampleFrames) override {
    written_ += sampleFrames;
    // Due times count from the start, not from the previous write, so that late wake-ups do not
    // add up: at pace 2, one second's worth of frames is due half a second after the start.
    auto due = std::chrono::duration<double>(double(written_) / (kSampleRate * pace_));
    return !stop_.WaitUntil(start_ + std::chrono::duration_cast<std::chrono::steady_clock::duration>(due));
  }
  void Finish(bool) override {}

private:
  StopSignal& stop_;
  double pace_;
  std::chrono::steady_clock::time_point start_;
  long long written_ = 0;
};

class PortAudioSink : public AudioSink {
public:
  PortAudioSink(StopSignal& stop, PaStream* stream) : stop_(stop), stream_(stream) {}
  ~PortAudioSink() override { Finish(false); }

  bool Write(const float* stereo, int sampleFrames) override {
    if (!stream_) return false;
    PaError error = Pa_WriteStream(stream_, stereo, static_cast<unsigned long>(sampleFrames));
    // An underflow only means that this write came late and left a gap, so playing goes on.
    if (error != paNoError && error != paOutputUnderflowed) {
      std::printf(">> sinvox: sound output failed: %s\n", Pa_GetErrorText(error));
      return false;
    }
    return !stop_.IsStopped();
  }

  void Finish(bool drain) override {
    // Null after the first call, so the destructor does nothing once a drained finish has closed
    // the stream.
    if (!stream_) return;
    std::lock_guard guard(PortAudioLock());
    if (drain) Pa_StopStream(stream_);
    else Pa_AbortStream(stream_);
    Pa_CloseStream(stream_);
    stream_ = nullptr;
  }

private:
  StopSignal& stop_;
  PaStream* stream_;
};

bool PortAudioReady() {
  // Runs once, under the lock its caller holds; a failure is kept, and later calls do not try
  // again.
  static const bool ready = Pa_Initialize() == paNoError;
  return ready;
}

PaStream* OpenDefaultStream() {
  std::lock_guard guard(PortAudioLock());
  if (!PortAudioReady()) return nullptr;
  PaStream* stream = nullptr;
  if (Pa_OpenDefaultStream(&stream, 0, 2, paFloat32, kSampleRate, paFramesPerBufferUnspecified, nullptr, nullptr) !=
      paNoError)
    return nullptr;
  if (Pa_StartStream(stream) != paNoError) {
    Pa_CloseStream(stream);
    return nullptr;
  }
  return stream;
}

double PaceFromEnvironment() {
  const char* text = std::getenv("SINVOX_PACE");
  // atof gives 0 for text that is no number, which then falls back to 1 as a negative pace does.
  double pace = text ? std::atof(text) : 1.0;
  return pace > 0 ? pace : 1.0;
}

}  // namespace

void StopSignal::Stop() {
  {
    std::lock_guard guard(lock_);
    stopped_ = true;
  }
  wake_.notify_all();
}

void StopSignal::Reset() {
  std::lock_guard guard(lock_);
  stopped_ = false;
}

bool StopSignal::IsStopped() {
  std::lock_guard guard(lock_);
  return stopped_;
}

bool StopSignal::WaitUntil(std::chrono::steady_clock::time_point deadline) {
  std::unique_lock guard(lock_);
  // The flag is looked at before any waiting, so a stop raised earlier gives true at once, even
  // past the deadline.
  return wake_.wait_until(guard, deadline, [this] { return stopped_; });
}

std::unique_ptr<AudioSink> OpenPlaybackSink(StopSignal& stop) {
  const char* audio = std::getenv("SINVOX_AUDIO");
  if (!audio || std::strcmp(audio, "null") != 0) {
    if (PaStream* stream = OpenDefaultStream()) return std::make_unique<PortAudioSink>(stop, stream);
    std::printf(">> sinvox: no sound device, playing to the null sink\n");
  }
  return std::make_unique<NullSink>(stop, PaceFromEnvironment());
}

}  // namespace sinvox
