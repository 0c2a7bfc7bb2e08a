/*
 * Walks the chunks of a WAV stream from the caller's current position and fills a header struct
 * with little-endian fields. ReadWavHeader opens a ChunkFile, which measures the bytes left, and
 * readHeader then loops over chunk headers, handing the format chunk to readFormat and stopping at
 * the data chunk. Reads and skips go through ChunkFile, whose own position must stay equal to the
 * stream's. The caller's struct receives values only when the whole walk succeeds.
 */
#include "wav_header.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace {

constexpr std::size_t kMinFormatBytes = 16;
constexpr std::size_t kFormatBytes = 20;

std::uint16_t readLittle16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t readLittle32(const std::uint8_t* p) {
  // Each byte is widened before its shift, since a promoted int could not hold 0x80 or more moved
  // up 24 bits. Bytes 44 AC 00 00 give 0xAC44, which is 44100.
  return p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 | std::uint32_t{p[3]} << 24;
}

bool isId(const std::array<char, 4>& id, std::string_view name) {
  return std::string_view(id.data(), id.size()) == name;
}

// The file between its current position and its end, read only through
// these steps so that no chunk size can take a read past the end.
class ChunkFile {
public:
  explicit ChunkFile(std::FILE* file) : file_(file) {}

  bool Open() {
    // Offsets are absolute, so a header may start partway into the file: start 100 and end 1100
    // leave 1000 bytes.
    pos_ = std::ftell(file_);
    if (pos_ < 0 || std::fseek(file_, 0, SEEK_END) != 0) return false;
    end_ = std::ftell(file_);
    return end_ >= pos_ && std::fseek(file_, pos_, SEEK_SET) == 0;
  }
  // Not negative once Open has succeeded, because Read and Skip refuse to go past the end; the
  // unsigned casts below rely on that.
  long Remaining() const { return end_ - pos_; }
  bool Read(void* out, std::size_t n) {
    if (static_cast<unsigned long>(Remaining()) < n || std::fread(out, 1, n, file_) != n) return false;
    pos_ += static_cast<long>(n);
    return true;
  }
  bool Skip(std::uint32_t n) {
    if (static_cast<unsigned long>(Remaining()) < n) return false;
    pos_ += static_cast<long>(n);
    return std::fseek(file_, pos_, SEEK_SET) == 0;
  }
  // A chunk body is padded to an even size, but the last chunk of a file
  // may lack its pad byte.
  bool SkipPad(std::uint32_t bodySize) { return Skip(std::min<long>(bodySize & 1u, Remaining())); }
  bool SkipBody(std::uint32_t n) { return Skip(n) && SkipPad(n); }

private:
  std::FILE* file_;
  long pos_ = 0;
  long end_ = 0;
};

bool readChunkHeader(ChunkFile& file, std::array<char, 4>& id, std::uint32_t& size) {
  std::uint8_t bytes[8];
  if (!file.Read(bytes, sizeof bytes)) return false;
  std::memcpy(id.data(), bytes, 4);
  size = readLittle32(bytes + 4);
  return true;
}

bool readFormat(ChunkFile& file, std::uint32_t size, WavHeader& header) {
  if (size < kMinFormatBytes) return false;
  // Zero-filled so that a 16-byte chunk leaves formatExtra at zero. A 40-byte chunk has 20 bytes
  // copied and the other 20 skipped.
  std::uint8_t body[kFormatBytes] = {};
  std::uint32_t copied = std::min<std::uint32_t>(size, kFormatBytes);
  if (!file.Read(body, copied) || !file.Skip(size - copied) || !file.SkipPad(size)) return false;
  header.formatTag = readLittle16(body);
  header.channels = readLittle16(body + 2);
  header.sampleRate = readLittle32(body + 4);
  header.byteRate = readLittle32(body + 8);
  header.blockAlign = readLittle16(body + 12);
  header.bitsPerSample = readLittle16(body + 14);
  std::memcpy(header.formatExtra.data(), body + 16, 4);
  return true;
}

bool readHeader(ChunkFile& file, WavHeader& header) {
  std::uint8_t riff[12];
  if (!file.Read(riff, sizeof riff)) return false;  // RIFF and WAVE are not tested
  std::memcpy(header.riffId.data(), riff, 4);
  header.riffSize = readLittle32(riff + 4);
  std::memcpy(header.formType.data(), riff + 8, 4);
  bool haveFormat = false;
  std::array<char, 4> id;
  std::uint32_t size = 0;
  while (readChunkHeader(file, id, size)) {
    if (isId(id, "data")) {
      if (!haveFormat) return false;
      header.dataId = id;
      header.dataSize = static_cast<std::uint32_t>(std::min<long>(size, file.Remaining()));
      return true;
    }
    // The data chunk was dealt with above, so a data size beyond the end of the file is not
    // refused here.
    if (size > static_cast<unsigned long>(file.Remaining())) return false;
    // A second format chunk goes to the skipping branch, so the first one counts.
    if (isId(id, "fmt ") && !haveFormat) {
      header.formatId = id;
      header.formatSize = size;
      if (!readFormat(file, size, header)) return false;
      haveFormat = true;
    } else if (!file.SkipBody(size)) {
      return false;
    }
  }
  return false;
}

}  // namespace

int ReadWavHeader(WavHeader* header, std::FILE* file) {
  if (!header) return 0;
  *header = {};
  if (!file) return 0;
  ChunkFile chunks(file);
  WavHeader read;
  if (!chunks.Open() || !readHeader(chunks, read)) return 0;
  *header = read;
  return 1;
}
