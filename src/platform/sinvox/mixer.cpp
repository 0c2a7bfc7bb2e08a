#include "mixer.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <system_error>
#include <thread>

#include "voice_render.h"
#include "wav_file.h"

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

// Adds a block of a part's samples that starts at sample frame `at` of the mix.
void Accumulate(const Part& part, Gains g, const float* __restrict in, long count, long at,
                std::vector<float>& mix) {
  long mixFrames = long(mix.size() / 2);
  long first = std::max(0L, -at);
  long last = std::min(count, mixFrames - at);
  float* __restrict out = mix.data() + 2 * at;
  if (part.channels == 2) {
    for (long i = first; i < last; ++i) {
      out[2 * i] += in[2 * i] * g.left;
      out[2 * i + 1] += in[2 * i + 1] * g.right;
    }
  } else {
    for (long i = first; i < last; ++i) {
      out[2 * i] += in[i] * g.left;
      out[2 * i + 1] += in[i] * g.right;
    }
  }
}

void AddPart(const Part& part, std::vector<float>& room, std::vector<float>& mix) {
  Gains g = GainsOf(part.volume, part.pan);
  long at = part.startSample;
  part.produce(room, [&](const float* samples, long count) {
    Accumulate(part, g, samples, count, at, mix);
    at += count;
  });
}

int FramesOf(const std::vector<float>& mix) { return int(mix.size() / 2 / kFrameSamples); }

}  // namespace

Mixer::Mixer(int singing, int speech, int accompaniment, int frames, MixerCallback callback)
    : frames_(frames),
      callback_(callback),
      singing_(size_t(singing)),
      speech_(size_t(speech)),
      accompaniment_(size_t(accompaniment)) {}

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
  mixed_ = false;
  mix_.clear();
  return true;
}

std::optional<Mixer::Settings> Mixer::BeginRun() {
  std::lock_guard guard(lock_);
  if (running_) return std::nullopt;
  running_ = true;
  return Settings{chunk_, loop_};
}

void Mixer::EndRun() {
  stop_.Reset();
  std::lock_guard guard(lock_);
  running_ = false;
}

int Mixer::RunOnThread(const std::function<int()>& body) {
  int result = -1;
  try {
    std::thread engine([&] {
      try {
        result = body();
      } catch (const std::exception& e) {
        std::printf(">> sinvox: the mix failed: %s\n", e.what());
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

int Mixer::Play() {
  std::optional<Settings> settings = BeginRun();
  if (!settings) return -1;
  return RunOnThread([&] {
    std::unique_ptr<AudioSink> sink = OpenPlaybackSink(stop_);
    return PlayOut(*sink, settings->chunk, settings->loop);
  });
}

int Mixer::Export(const std::string& path) {
  std::optional<Settings> settings = BeginRun();
  if (!settings) return -1;
  return RunOnThread([&] { return WriteOut(path, settings->chunk); });
}

int Mixer::PlayOut(AudioSink& sink, int chunk, bool loop) {
  const std::vector<float>* mix = Mix();
  int total = mix ? FramesOf(*mix) : std::max(frames_, 1);
  int pos = 0;
  bool stopped = !mix || stop_.IsStopped();
  while (!stopped) {
    int n = std::min(chunk, total - pos);
    stopped = !sink.Write(&(*mix)[size_t(pos) * kFrameSamples * 2], n * kFrameSamples);
    pos += n;
    if (!stopped) Notify(pos, total);
    if (pos >= total) {
      if (!loop) break;
      pos = 0;
    }
  }
  sink.Finish(!stopped);
  Notify(total + 1, total);
  return 0;
}

int Mixer::WriteOut(const std::string& path, int chunk) {
  const std::vector<float>* mix = Mix();
  int total = mix ? FramesOf(*mix) : std::max(frames_, 1);
  WaveWriter writer;
  bool ok = writer.Open(path);
  for (int pos = 0; mix && ok && pos < total && !stop_.IsStopped();) {
    int n = std::min(chunk, total - pos);
    ok = writer.Write(&(*mix)[size_t(pos) * kFrameSamples * 2], n * kFrameSamples);
    pos += n;
    if (ok) Notify(pos, total);
  }
  ok = writer.Close() && ok;
  if (!ok) std::printf(">> sinvox: cannot write the wave file %s\n", path.c_str());
  Notify(total + 1, total);
  return ok ? 0 : -2;
}

void Mixer::Pause() { stop_.Stop(); }

void Mixer::Clear() {
  cleared_ = true;
  stop_.Stop();
}

void Mixer::Notify(int current, int total) {
  if (callback_ && !cleared_) callback_(current, total);
}

const std::vector<float>* Mixer::Mix() {
  std::lock_guard guard(lock_);
  if (mixed_) return &mix_;
  std::vector<const Part*> parts;
  for (auto* slots : {&singing_, &speech_, &accompaniment_})
    for (const auto& part : *slots)
      if (part && part->produce) parts.push_back(&*part);
  std::vector<float> room;
  if (frames_ > 0) {
    mix_.assign(size_t(frames_) * kFrameSamples * 2, 0.0f);
    for (const Part* part : parts) {
      if (stop_.IsStopped()) return nullptr;
      AddPart(*part, room, mix_);
    }
  } else {
    // As long as the content: every part is made before the length is known.
    std::vector<Part> made;
    long end = kFrameSamples;
    for (const Part* part : parts) {
      if (stop_.IsStopped()) return nullptr;
      auto samples = std::make_shared<std::vector<float>>();
      part->produce(room, [&](const float* block, long count) {
        samples->insert(samples->end(), block, block + count * part->channels);
      });
      end = std::max(end, part->startSample + long(samples->size()) / part->channels);
      Part copy = *part;
      copy.produce = [samples, channels = part->channels](std::vector<float>&, const Part::Take& take) {
        take(samples->data(), long(samples->size()) / channels);
      };
      made.push_back(std::move(copy));
    }
    mix_.assign(size_t((end + kFrameSamples - 1) / kFrameSamples * kFrameSamples) * 2, 0.0f);
    for (const Part& part : made) AddPart(part, room, mix_);
  }
  mixed_ = true;
  return &mix_;
}

}  // namespace sinvox
