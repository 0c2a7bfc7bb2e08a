// Any bytes as a recording: the engine measures it and, when it takes it,
// mixes and exports it.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "sinvox.h"

namespace {
const std::string& ScratchPath() {
  static const std::string path = "/tmp/sinvox-wave-fuzz-" + std::to_string(getpid()) + ".wav";
  return path;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const char* path = ScratchPath().c_str();
  std::FILE* file = std::fopen(path, "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  int frames = getWaveFileLen(path);
  if (frames >= 0 && frames <= 2000) {
    MixerHandle mixer = initMixer(1, 0, 0, 1, 0, 0, nullptr);
    if (addWave(mixer, 0, 0.0f, 0.0f, path, -3, frames) == 0) exportMixer(mixer, "/dev/null");
    clearMixer(mixer);
  }
  std::remove(path);
  return 0;
}
