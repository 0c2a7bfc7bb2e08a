/*
 * Reads 8- and 16-bit PCM into floats and writes floats as 16-bit PCM. WaveReader::Open walks the
 * chunks up to the sample data, after which Seek and Read share one position; WaveStream wraps a
 * reader to supply a fixed stretch, with silence once reading stops. WaveWriter goes through Open,
 * any number of Writes and Commit: samples go to a temporary file behind a blank header, which
 * Commit fills in before renaming the file over the target. A failed write is remembered in
 * failed_, so that Commit then removes the temporary file instead.
 */
#include "wav_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "mapped_file.h"

namespace sinvox {
namespace {

// 8 MiB, about 44 seconds of 48 kHz 16-bit stereo.
constexpr long kWritebackBytes = 8 << 20;
constexpr size_t kStdioBufferBytes = 1 << 20;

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

// The caller has already read at least 16 bytes of fmt; the size test comes before the extensible
// fields at 24 to 39, which a shorter chunk does not fill.
bool IsPcm(const unsigned char* fmt, uint32_t size) {
  uint16_t tag = Le16(fmt);
  if (tag == 1) return true;
  return tag == 0xFFFE && size >= 40 && Le16(fmt + 24) == 1 &&
         std::memcmp(fmt + 26, kPcmGuidTail, sizeof kPcmGuidTail) == 0;
}

std::FILE* OpenRegularStream(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return nullptr;
  std::FILE* file = ::fdopen(fd, "rb");
  // The descriptor passes to the stream only when fdopen succeeds; otherwise it is still ours to
  // close.
  if (!file) ::close(fd);
  return file;
}

}  // namespace

WaveReader::~WaveReader() {
  if (file_) std::fclose(file_);
}

int WaveReader::frames() const { return int(sampleFrames_ / kFrameSamples); }

int WaveReader::Open(const std::string& path) {
  if (file_) std::fclose(file_);
  channels_ = bytesPerSample_ = 0;
  dataStart_ = sampleFrames_ = position_ = 0;
  file_ = OpenRegularStream(path);
  if (!file_) return kWaveUnreadable;
  unsigned char riff[12];
  size_t got = std::fread(riff, 1, sizeof riff, file_);
  if (got == 0 && std::ferror(file_)) return kWaveUnreadable;
  if (got != sizeof riff || std::memcmp(riff, "RIFF", 4) || std::memcmp(riff + 8, "WAVE", 4)) return kWaveUnsupported;

  int bits = 0;
  unsigned char header[8];
  while (std::fread(header, 1, sizeof header, file_) == sizeof header) {
    uint32_t size = Le32(header + 4);
    if (!std::memcmp(header, "fmt ", 4)) {
      if (size < 16 || size > 1024) return kWaveUnsupported;
      unsigned char fmt[1024];
      if (std::fread(fmt, 1, size, file_) != size) return kWaveUnsupported;
      // RIFF chunks are padded to an even length, and the size does not count the pad byte.
      if (size % 2) std::fgetc(file_);
      channels_ = Le16(fmt + 2);
      bits = Le16(fmt + 14);
      // The last test holds the block size to the other fields: 2 channels of 16 bits must give 4
      // bytes.
      if (!IsPcm(fmt, size) || Le32(fmt + 4) != uint32_t(kSampleRate) || channels_ < 1 || channels_ > 2 ||
          (bits != 8 && bits != 16) || Le16(fmt + 12) != channels_ * bits / 8)
        return kWaveUnsupported;
      bytesPerSample_ = bits / 8;
    } else if (!std::memcmp(header, "data", 4)) {
      // Set only by an accepted "fmt " chunk, so sample data ahead of its format is refused.
      if (!bytesPerSample_) return kWaveUnsupported;
      dataStart_ = std::ftell(file_);
      std::fseek(file_, 0, SEEK_END);
      long available = std::max(0L, std::ftell(file_) - dataStart_);
      std::fseek(file_, dataStart_, SEEK_SET);
      // Counts whole sample frames only: with 1000 bytes promised, 403 present and 16-bit stereo,
      // 403 / 4 gives 100.
      sampleFrames_ = std::min(long(size), available) / (bytesPerSample_ * channels_);
      return 0;
    } else if (std::fseek(file_, long(size) + long(size % 2), SEEK_CUR)) {
      return kWaveUnsupported;
    }
  }
  return std::ferror(file_) ? kWaveUnreadable : kWaveUnsupported;
}

bool WaveReader::Seek(long first) {
  // The end itself is a valid place to seek to; Read then returns 0.
  if (!file_ || first < 0 || first > sampleFrames_) return false;
  position_ = first;
  return std::fseek(file_, dataStart_ + first * bytesPerSample_ * channels_, SEEK_SET) == 0;
}

long WaveReader::Read(float* out, long maxSampleFrames) {
  long n = std::min(maxSampleFrames, sampleFrames_ - position_);
  if (!file_ || n <= 0) return 0;
  size_t count = size_t(n) * size_t(channels_);
  if (bytesPerSample_ == 1) {
    raw_.resize(count);
    count = std::fread(raw_.data(), 1, count, file_);
    // 8-bit samples are unsigned around 128: 0 becomes -1, 128 becomes 0 and 255 about 0.992.
    for (size_t i = 0; i < count; ++i) out[i] = (int(raw_[i]) - 128) / 128.0f;
  } else {
    // Read as they lie, little-endian, so that the loop below runs in
    // vector steps.
    wide_.resize(count);
    count = std::fread(wide_.data(), sizeof(int16_t), count, file_);
    if constexpr (std::endian::native == std::endian::big)
      for (int16_t& v : wide_) v = int16_t(uint16_t(v) << 8 | uint16_t(v) >> 8);
    const int16_t* __restrict in = wide_.data();
    for (size_t i = 0; i < count; ++i) out[i] = float(in[i]) * (1.0f / 32768.0f);
  }
  long frames = long(count) / channels_;
  position_ += frames;
  return frames;
}

namespace {

class WaveStream : public SampleStream {
public:
  // A file that has changed its channel count or become too short to hold `first` leaves left_ at
  // 0, so that Render gives nothing but silence.
  WaveStream(const std::string& path, int channels, long first, long count) : channels_(channels), left_(count) {
    if (reader_.Open(path) < 0 || reader_.channels() != channels || !reader_.Seek(first)) {
      std::printf(">> sinvox: the wave file %s can no longer be read\n", path.c_str());
      left_ = 0;
    }
  }

  void Render(float* out, long count) override {
    while (count > 0 && left_ > 0) {
      const long n = reader_.Read(out, std::min(count, left_));
      if (n <= 0) {
        left_ = 0;
        break;
      }
      out += n * channels_, count -= n, left_ -= n;
    }
    // By now out and count describe just the part not filled, so this pads a short or failed read.
    std::fill(out, out + count * channels_, 0.0f);
  }

  void Skip(long count) override {
    const long n = std::min(count, left_);
    // A failed seek ends the stream; the min below then takes 0 from left_ instead of driving it
    // negative.
    if (!reader_.Seek(reader_.position() + n)) left_ = 0;
    left_ -= std::min(n, left_);
  }

private:
  WaveReader reader_;
  const int channels_;
  long left_;  // sample frames still to read
};

// A new file beside the target, so that the rename stays on one file system.
std::FILE* CreateFileBeside(const std::string& target, std::string& created) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = target + ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // "x" makes fopen fail rather than open a file that already exists. Only that failure is worth
    // another number; any other error would meet the next name too.
    if (std::FILE* file = std::fopen(created.c_str(), "wbx")) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

// A path that does not resolve, such as that of a file yet to be made, is used as given.
std::string FollowLink(const std::string& path) {
  std::error_code error;
  std::filesystem::path real = std::filesystem::canonical(path, error);
  return error ? path : real.string();
}

}  // namespace

std::unique_ptr<SampleStream> OpenWaveStream(const std::string& path, int channels, long first, long count) {
  return std::make_unique<WaveStream>(path, channels, first, count);
}

WaveWriter::~WaveWriter() { Abandon(); }

bool WaveWriter::Open(const std::string& path, int channels) {
  Abandon();
  channels_ = channels;
  failed_ = false;
  dataBytes_ = startedToDisk_ = 0;
  target_ = FollowLink(path);
  // A FIFO, a device or a folder is never replaced by a file.
  struct stat old {};
  const bool exists = ::stat(target_.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return false;
  file_ = CreateFileBeside(target_, temporary_);
  if (!file_) return false;
  // The mix comes a chunk of frames at a time: handed to the system a
  // megabyte at a time, the file costs it a third of what writes of a page
  // or two do.
  stdioBuffer_.resize(kStdioBufferBytes);
  // Must come before any other operation on the stream. The buffer is a member because it has to
  // outlive the stream, which Abandon closes before Open can resize it again.
  std::setvbuf(file_, stdioBuffer_.data(), _IOFBF, stdioBuffer_.size());
  if (exists) ::fchmod(::fileno(file_), old.st_mode & 07777);
  // Holds the first 44 bytes free, since the sizes in the header are known only at Commit.
  unsigned char header[44] = {};
  if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) failed_ = true;
  return !failed_;
}

bool WaveWriter::Write(const float* samples, int sampleFrames) {
  if (!file_ || failed_) return false;
  if (sampleFrames <= 0) return true;
  size_t count = size_t(sampleFrames) * size_t(channels_);
  // Scaled and clipped, then rounded half away from zero: two loops written
  // so that GCC takes vector steps for each (it does not for both in one).
  scaled_.resize(count);
  buffer_.resize(count);
  float* __restrict scaled = scaled_.data();
  int16_t* __restrict out = buffer_.data();
  // With the limit at 32767, adding 0.5 gives at most 32767.5, which the cast below cuts to 32767
  // and so stays within int16_t. A sample of 0.5 becomes 16383.5, then 16384.
  for (size_t i = 0; i < count; ++i) scaled[i] = std::min(std::max(samples[i] * 32767.0f, -32767.0f), 32767.0f);
  for (size_t i = 0; i < count; ++i) out[i] = int16_t(scaled[i] + std::copysign(0.5f, scaled[i]));
  if constexpr (std::endian::native == std::endian::big)
    for (int16_t& v : buffer_) v = int16_t(uint16_t(v) << 8 | uint16_t(v) >> 8);
  if (std::fwrite(buffer_.data(), sizeof(int16_t), count, file_) != count) failed_ = true;
  else dataBytes_ += long(count * sizeof(int16_t));
  // What is written goes to the disk as the export goes on, so that the
  // last wait for it before the file takes its place is short.
  if (!failed_ && dataBytes_ - startedToDisk_ >= kWritebackBytes) {
    // sync_file_range sees only what has reached the system, so the stdio buffer is emptied first.
    // The range starts past the 44 header bytes and only begins the writing; Commit still needs
    // its fsync.
    failed_ = std::fflush(file_) != 0;
    ::sync_file_range(::fileno(file_), 44 + startedToDisk_, dataBytes_ - startedToDisk_, SYNC_FILE_RANGE_WRITE);
    startedToDisk_ = dataBytes_;
  }
  return !failed_;
}

bool WaveWriter::Commit() {
  if (!file_ || failed_) {
    Abandon();
    return false;
  }
  unsigned char header[44];
  std::memcpy(header, "RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36 bytes of header, plus the samples.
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
  // The order matters: the header and samples must be on the disk before the rename, or a crash
  // could leave the target's name on an incomplete file.
  bool written = std::fseek(file_, 0, SEEK_SET) == 0 && std::fwrite(header, 1, sizeof header, file_) == sizeof header &&
                 std::fflush(file_) == 0 && ::fsync(::fileno(file_)) == 0;
  // fclose stands first so that the stream is closed even when an earlier step failed.
  written = std::fclose(file_) == 0 && written;
  file_ = nullptr;
  if (!written || std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    failed_ = true;
    std::remove(temporary_.c_str());
    return false;
  }
  return true;
}

// Does nothing without an open file, so Open and the destructor can call it at any time, also
// after a Commit.
void WaveWriter::Abandon() {
  if (!file_) return;
  std::fclose(file_);
  file_ = nullptr;
  std::remove(temporary_.c_str());
}

}  // namespace sinvox
