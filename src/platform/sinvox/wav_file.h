// WAV files: the accompaniment and preview recordings the mixer reads, and
// the 16-bit stereo files it writes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "voice_render.h"

namespace sinvox {

constexpr int kWaveUnreadable = -1;
constexpr int kWaveUnsupported = -2;

// Reads a PCM file of 1 or 2 channels, 8 or 16 bits, 48000 Hz in blocks.
class WaveReader {
public:
  WaveReader() = default;
  WaveReader(const WaveReader&) = delete;
  WaveReader& operator=(const WaveReader&) = delete;
  ~WaveReader();

  // 0, kWaveUnreadable when the file cannot be read or the path (after
  // links) names no regular file, kWaveUnsupported when it is not such a
  // file. A data size past the end of a cut-off file counts
  // what is there.
  int Open(const std::string& path);
  int channels() const { return channels_; }
  long sampleFrames() const { return sampleFrames_; }
  long position() const { return position_; }
  int frames() const;  // whole 5 ms frames
  // Interleaved samples, -1 to 1, from sample frame `first` on; the number
  // of sample frames read.
  bool Seek(long first);
  long Read(float* out, long maxSampleFrames);

private:
  std::FILE* file_ = nullptr;
  int channels_ = 0;
  int bytesPerSample_ = 0;
  long dataStart_ = 0;
  long sampleFrames_ = 0;
  long position_ = 0;
  std::vector<unsigned char> raw_;  // 8-bit samples
  std::vector<int16_t> wide_;       // 16-bit samples
};

// Frames [first, first + count) of a recording's samples as a part of a
// mix; silence where the file no longer holds them.
std::unique_ptr<SampleStream> OpenWaveStream(const std::string& path, int channels, long first, long count);

// Writes interleaved samples as 48 kHz 16-bit PCM, clipping to full scale,
// into a new file beside the target that takes the target's place only when
// it is complete: a failed or abandoned file leaves the target as it was and
// is removed. A link is followed, and the new file keeps the old one's mode.
// Open refuses a target that is there but not a regular file.
class WaveWriter {
public:
  WaveWriter() = default;
  WaveWriter(const WaveWriter&) = delete;
  WaveWriter& operator=(const WaveWriter&) = delete;
  ~WaveWriter();  // abandons a file not committed

  bool Open(const std::string& path, int channels = 2);
  bool Write(const float* samples, int sampleFrames);  // false once any write failed
  bool Commit();                                       // completes the file on disk and puts it in place
  void Abandon();

private:
  std::FILE* file_ = nullptr;
  std::string target_, temporary_;
  int channels_ = 2;
  long dataBytes_ = 0;
  long startedToDisk_ = 0;  // data bytes sent on their way to the disk
  std::vector<float> scaled_;
  std::vector<int16_t> buffer_;
  std::vector<char> stdioBuffer_;  // the file's, while it is open
  bool failed_ = false;
};

}  // namespace sinvox
