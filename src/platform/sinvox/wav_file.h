// WAV files: the accompaniment and preview recordings the mixer reads, and
// the 16-bit stereo files it writes.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

namespace sinvox {

constexpr int kWaveUnreadable = -1;
constexpr int kWaveUnsupported = -2;

struct WaveData {
  int channels = 0;             // 1 or 2
  std::vector<float> samples;   // interleaved, -1 to 1
  int frames() const;           // whole 5 ms frames
};

// Reads a PCM file of 1 or 2 channels, 8 or 16 bits, 48000 Hz. 0, or
// kWaveUnreadable when the file cannot be read, kWaveUnsupported when it is
// not such a file. With headerOnly the samples are not read but `channels`
// and the frame count (out) are.
int ReadWave(const std::string& path, WaveData& out, int* frames = nullptr, bool headerOnly = false);

// Writes interleaved samples as 48 kHz 16-bit PCM, clipping to full scale;
// the header is written first and completed by Close.
class WaveWriter {
 public:
  WaveWriter() = default;
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;
  ~WaveWriter();

  bool Open(const std::string& path, int channels = 2);
  bool Write(const float* samples, int sampleFrames);
  bool Close();  // false when any write failed

 private:
  std::FILE* file_ = nullptr;
  int channels_ = 2;
  long dataBytes_ = 0;
  bool failed_ = false;
};

}  // namespace sinvox
