// A mix of singing, speech and accompaniment parts, played through a sink
// or exported, reporting its progress through the caller's callback from
// the engine's own thread.
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "audio_sink.h"
#include "mixdown.h"
#include "sinvox.h"

namespace sinvox {

enum class PartKind { kSinging, kSpeech, kAccompaniment };

// exportMixer's results beside 0 and -1.
constexpr int kExportNotWritten = -2;
constexpr int kExportCutShort = -3;

class Mixer {
public:
  Mixer(int singing, int speech, int accompaniment, int frames, MixerCallback callback);

  bool SetChunkSize(int frames);
  bool SetLoop(bool loop);
  // False for an index outside the kind's slots or while running.
  bool SetPart(PartKind kind, int index, Part part);

  // Both run on a thread of their own and return when it has ended; play
  // opens its sink there.
  using OpenSink = std::function<std::unique_ptr<AudioSink>(StopSignal& stop)>;
  int Play(const OpenSink& open = OpenPlaybackSink);
  int Export(const std::string& path);
  // Ends the run in progress, if any, within one chunk.
  void Pause();
  // No callback starts after this; the run in progress ends.
  void Clear();

private:
  struct Run {
    int chunk;
    bool loop;
    std::vector<Part> parts;  // in the order their samples are added
  };
  std::optional<Run> BeginRun();
  void EndRun();
  int RunOnThread(const std::function<int()>& body);
  int PlayOut(AudioSink& sink, const Run& run);
  int WriteOut(const std::string& path, const Run& run);
  long SamplesOf(const std::vector<Part>& parts) const;
  void Notify(int current, int total);

  const int frames_;
  const MixerCallback callback_;
  std::mutex lock_;  // guards what follows, and the pausing of a run
  std::vector<std::optional<Part>> singing_, speech_, accompaniment_;
  int chunk_ = 10;
  bool loop_ = false;
  bool running_ = false;

  std::atomic<bool> cleared_{false};
  StopSignal stop_;
};

}  // namespace sinvox
