#include "wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "voice_render.h"

namespace sinvox {
namespace {

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

uint32_t Le32(const unsigned char* p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t Le16(const unsigned char* p) { return uint16_t(p[0] | p[1] << 8); }

void Put32(unsigned char* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<unsigned char>(v >> (8 * i));
}
void Put16(unsigned char* p, uint16_t v) {
  p[0] = static_cast<unsigned char>(v);
  p[1] = static_cast<unsigned char>(v >> 8);
}

// The PCM sub-format of WAVE_FORMAT_EXTENSIBLE, after its first two bytes.
constexpr unsigned char kPcmGuidTail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80,
                                            0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};

bool IsPcm(const unsigned char* fmt, uint32_t size) {
  uint16_t tag = Le16(fmt);
  if (tag == 1) return true;
  return tag == 0xFFFE && size >= 40 && Le16(fmt + 24) == 1 &&
         std::memcmp(fmt + 26, kPcmGuidTail, sizeof kPcmGuidTail) == 0;
}

}  // namespace

int WaveData::frames() const {
  if (channels <= 0) return 0;
  return int(samples.size() / size_t(channels) / kFrameSamples);
}

int ReadWave(const std::string& path, WaveData& out, int* frames, bool headerOnly) {
  out = WaveData{};
  File file(std::fopen(path.c_str(), "rb"));
  if (!file) return kWaveUnreadable;
  unsigned char riff[12];
  size_t got = std::fread(riff, 1, sizeof riff, file.get());
  if (got == 0 && std::ferror(file.get())) return kWaveUnreadable;
  if (got != sizeof riff || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4))
    return kWaveUnsupported;

  int channels = 0, bits = 0;
  bool haveFormat = false;
  unsigned char header[8];
  while (std::fread(header, 1, sizeof header, file.get()) == sizeof header) {
    uint32_t size = Le32(header + 4);
    if (!std::memcmp(header, "fmt ", 4)) {
      if (size < 16 || size > 1024) return kWaveUnsupported;
      unsigned char fmt[1024];
      if (std::fread(fmt, 1, size, file.get()) != size) return kWaveUnsupported;
      if (size % 2) std::fgetc(file.get());
      channels = Le16(fmt + 2);
      bits = Le16(fmt + 14);
      if (!IsPcm(fmt, size) || Le32(fmt + 4) != uint32_t(kSampleRate) || channels < 1 ||
          channels > 2 || (bits != 8 && bits != 16) || Le16(fmt + 12) != channels * bits / 8)
        return kWaveUnsupported;
      haveFormat = true;
    } else if (!std::memcmp(header, "data", 4)) {
      if (!haveFormat) return kWaveUnsupported;
      // A data size past the end of a cut-off file counts what is there.
      long here = std::ftell(file.get());
      std::fseek(file.get(), 0, SEEK_END);
      long available = std::max(0L, std::ftell(file.get()) - here);
      std::fseek(file.get(), here, SEEK_SET);
      size_t bytes = std::min<size_t>(size, size_t(available));
      size_t bytesPerSample = size_t(bits / 8);
      size_t count = bytes / bytesPerSample / size_t(channels) * size_t(channels);
      out.channels = channels;
      if (frames) *frames = int(count / size_t(channels) / kFrameSamples);
      if (headerOnly) return 0;
      std::vector<unsigned char> raw(count * bytesPerSample);
      if (std::fread(raw.data(), 1, raw.size(), file.get()) != raw.size()) return kWaveUnreadable;
      out.samples.resize(count);
      for (size_t i = 0; i < count; ++i)
        out.samples[i] = bits == 8 ? (int(raw[i]) - 128) / 128.0f
                                   : int16_t(Le16(&raw[2 * i])) / 32768.0f;
      return 0;
    } else {
      if (std::fseek(file.get(), long(size) + long(size % 2), SEEK_CUR)) return kWaveUnsupported;
    }
  }
  if (std::ferror(file.get())) return kWaveUnreadable;
  return kWaveUnsupported;
}

WaveWriter::~WaveWriter() { Close(); }

bool WaveWriter::Open(const std::string& path, int channels) {
  Close();
  channels_ = channels;
  failed_ = false;
  dataBytes_ = 0;
  file_ = std::fopen(path.c_str(), "wb");
  if (!file_) return false;
  unsigned char header[44] = {};
  if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
  return !failed_;
}

bool WaveWriter::Write(const float* samples, int sampleFrames) {
  if (!file_ || sampleFrames <= 0) return file_ != nullptr;
  size_t count = size_t(sampleFrames) * size_t(channels_);
  std::vector<unsigned char> bytes(count * 2);
  for (size_t i = 0; i < count; ++i) {
    float v = std::clamp(samples[i], -1.0f, 1.0f);
    Put16(&bytes[2 * i], uint16_t(int16_t(std::lrint(v * 32767.0f))));
  }
  if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) failed_ = true;
  dataBytes_ += long(bytes.size());
  return !failed_;
}

bool WaveWriter::Close() {
  if (!file_) return !failed_;
  unsigned char header[44];
  std::memcpy(header, "RIFF", 4);
  Put32(header + 4, uint32_t(36 + dataBytes_));
  std::memcpy(header + 8, "WAVEfmt ", 8);
  Put32(header + 16, 16);
  Put16(header + 20, 1);
  Put16(header + 22, uint16_t(channels_));
  Put32(header + 24, uint32_t(kSampleRate));
  Put32(header + 28, uint32_t(kSampleRate * 2 * channels_));
  Put16(header + 32, uint16_t(2 * channels_));
  Put16(header + 34, 16);
  std::memcpy(header + 36, "data", 4);
  Put32(header + 40, uint32_t(dataBytes_));
  if (std::fseek(file_, 0, SEEK_SET) || std::fwrite(header, 1, sizeof header, file_) != sizeof header)
    failed_ = true;
  if (std::fclose(file_)) failed_ = true;
  file_ = nullptr;
  return !failed_;
}

}  // namespace sinvox
