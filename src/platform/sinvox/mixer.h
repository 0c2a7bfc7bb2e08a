// A mix of singing, speech and accompaniment parts, played through a sink
// or exported, reporting its progress through the caller's callback from
// the engine's own thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio_sink.h"
#include "sinvox.h"

namespace sinvox {

enum class PartKind { kSinging, kSpeech, kAccompaniment };

struct Part {
  float volume = 0;      // -1 to 1, 0 unity
  float pan = 0;         // -1 left to 1 right
  int startSample = 0;   // where the part's first sample lands in the mix
  int channels = 1;
  // Hands the part's interleaved samples in order to `take`, in one or more
  // blocks of sample frames; runs on the engine's thread. `room` is memory
  // the part may make its samples in, handed from one part to the next so
  // that each long part does not take fresh pages from the system.
  using Take = std::function<void(const float* samples, long sampleFrames)>;
  std::function<void(std::vector<float>& room, const Take& take)> produce;
};

class Mixer {
 public:
  Mixer(int singing, int speech, int accompaniment, int frames, MixerCallback callback);

  bool SetChunkSize(int frames);
  bool SetLoop(bool loop);
  // False for an index outside the kind's slots or while running.
  bool SetPart(PartKind kind, int index, Part part);

  // Both run on a thread of their own and return when it has ended.
  int Play();
  int Export(const std::string& path);
  void Pause();
  // No callback starts after this; the run in progress ends.
  void Clear();

 private:
  struct Settings {
    int chunk;
    bool loop;
  };
  std::optional<Settings> BeginRun();
  void EndRun();
  int RunOnThread(const std::function<int()>& body);
  int PlayOut(AudioSink& sink, int chunk, bool loop);
  int WriteOut(const std::string& path, int chunk);
  void Notify(int current, int total);
  // Interleaved stereo of the whole mix, made on first use; null when a stop
  // came while it was being made.
  const std::vector<float>* Mix();

  const int frames_;
  const MixerCallback callback_;
  std::mutex lock_;  // guards what follows
  std::vector<std::optional<Part>> singing_, speech_, accompaniment_;
  int chunk_ = 10;
  bool loop_ = false;
  bool running_ = false;
  std::vector<float> mix_;
  bool mixed_ = false;

  std::atomic<bool> cleared_{false};
  StopSignal stop_;
};

}  // namespace sinvox
