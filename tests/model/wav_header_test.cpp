/*
 * Feeds ReadWavHeader byte strings built in memory and checks the fields it fills, where it leaves
 * the file position and what it refuses. The helpers build a file from the inside out: format
 * makes a body, chunk wraps it and may state a false size, and wav joins the chunks under a RIFF
 * header. memoryFile opens the result as a stream, while the last test goes through a real file
 * and a wide path. The reader answers 1 for a header it accepts and 0 for one it refuses.
 */
#include "wav_header.h"

#include "temp_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The lowest byte goes first: 48000 is 0xBB80 and becomes 80 BB 00 00. bytes must not exceed 4,
// since shifting a 32-bit value by 32 or more is undefined.
void appendLittle(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// A chunk with its pad byte when the body is odd; the size field may lie.
Bytes chunk(std::string_view id, const Bytes& body, std::uint32_t size, bool pad = true) {
  Bytes out(id.begin(), id.end());
  appendLittle(out, size, 4);
  out.insert(out.end(), body.begin(), body.end());
  // The pad depends on the real body length, not on the stated size, and the size field does not
  // count it.
  if (pad && body.size() % 2 == 1) out.push_back(0);
  return out;
}

Bytes chunk(std::string_view id, const Bytes& body) { return chunk(id, body, static_cast<std::uint32_t>(body.size())); }

// A PCM format body of the given size (16 standard, 18 with an empty
// extension, 40 extensible); bytes past 16 count up from 0xA0.
Bytes format(int channels, int bits, std::size_t size = 16) {
  Bytes body;
  appendLittle(body, 1, 2);
  appendLittle(body, static_cast<std::uint32_t>(channels), 2);
  appendLittle(body, 48000, 4);
  // Bytes per second: 48000 * 2 * 16 / 8 = 192000 for 16-bit stereo.
  appendLittle(body, static_cast<std::uint32_t>(48000 * channels * bits / 8), 4);
  appendLittle(body, static_cast<std::uint32_t>(channels * bits / 8), 2);
  appendLittle(body, static_cast<std::uint32_t>(bits), 2);
  for (std::uint8_t extra = 0xA0; body.size() < size; ++extra) body.push_back(extra);
  // This matters for a size below the 16 bytes written above: cut to 14, the body loses its bits
  // per sample.
  body.resize(size);
  return body;
}

Bytes wav(const std::vector<Bytes>& chunks) {
  Bytes out = {'R', 'I', 'F', 'F'};
  // The RIFF size counts from the form type on, so it starts at 4 for WAVE and takes in the pad
  // bytes; it ends up 8 less than the file.
  std::size_t size = 4;
  for (const Bytes& c : chunks) size += c.size();
  appendLittle(out, static_cast<std::uint32_t>(size), 4);
  out.insert(out.end(), {'W', 'A', 'V', 'E'});
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  return out;
}

// unique_ptr does not call its deleter on a null pointer, so a failed open does not reach fclose.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// The stream reads the vector's own storage, so the bytes must outlive the File and must not be
// resized while it is open. The non-const reference keeps a temporary from being passed.
File memoryFile(Bytes& bytes) { return File(fmemopen(bytes.data(), bytes.size(), "rb")); }

const Bytes kSamples = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(WavHeader, ReadsHeadersAndLeavesTheFileAtTheSamples) {
  // 25 bytes, so chunk adds a pad byte that the reader must step over to find the next id.
  const Bytes list = {'I', 'N', 'F', 'O', 'I', 'S', 'F', 'T', 13, 0, 0, 0, 'z',
                      'o', 'v', 'a', 0,   0,   0,   0,   0,   0,  0, 0, 0};
  struct Case {
    const char* what;
    std::vector<Bytes> chunks;
    int channels;
    int bits;
    std::uint32_t formatSize;
    // Bytes 16 to 19 of the format body, with zeros where the body ends earlier: 18 bytes give A0
    // A1 00 00.
    std::array<std::uint8_t, 4> extra;
    std::uint32_t dataSize;
  };
  const Case cases[] = {
      {"mono 8 bits", {chunk("fmt ", format(1, 8)), chunk("data", kSamples)}, 1, 8, 16, {}, 8},
      {"stereo 16 bits", {chunk("fmt ", format(2, 16)), chunk("data", kSamples)}, 2, 16, 16, {}, 8},
      {"a JUNK chunk of odd size before the format",
       {chunk("JUNK", Bytes(27, 0x55)), chunk("fmt ", format(2, 16)), chunk("data", kSamples)},
       2,
       16,
       16,
       {},
       8},
      {"a LIST chunk of size 25 before the data",
       {chunk("fmt ", format(1, 16)), chunk("LIST", list), chunk("data", kSamples)},
       1,
       16,
       16,
       {},
       8},
      {"LIST and fact before the format",
       {chunk("LIST", list), chunk("fact", {8, 0, 0, 0}), chunk("fmt ", format(2, 8)), chunk("data", kSamples)},
       2,
       8,
       16,
       {},
       8},
      {"a format with an empty extension",
       {chunk("fmt ", format(1, 16, 18)), chunk("data", kSamples)},
       1,
       16,
       18,
       {0xA0, 0xA1, 0, 0},
       8},
      {"an extensible format",
       {chunk("fmt ", format(2, 16, 40)), chunk("data", kSamples)},
       2,
       16,
       40,
       {0xA0, 0xA1, 0xA2, 0xA3},
       8},
      {"an odd format size", {chunk("fmt ", format(1, 8, 17)), chunk("data", kSamples)}, 1, 8, 17, {0xA0, 0, 0, 0}, 8},
      {"a second format chunk is skipped",
       {chunk("fmt ", format(1, 8)), chunk("fmt ", format(2, 16)), chunk("data", kSamples)},
       1,
       8,
       16,
       {},
       8},
      {"a data size beyond the file is cut to what it holds",
       {chunk("fmt ", format(2, 16)), chunk("data", kSamples, 0xFFFFFFFF)},
       2,
       16,
       16,
       {},
       8},
      {"an odd data chunk without its pad byte",
       {chunk("fmt ", format(1, 8)), chunk("data", {1, 2, 3}, 3, false)},
       1,
       8,
       16,
       {},
       3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = wav(c.chunks);
    File file = memoryFile(bytes);
    WavHeader header;
    ASSERT_EQ(ReadWavHeader(&header, file.get()), 1);
    EXPECT_EQ(std::string(header.riffId.data(), 4), "RIFF");
    EXPECT_EQ(header.riffSize, bytes.size() - 8);
    EXPECT_EQ(std::string(header.formType.data(), 4), "WAVE");
    EXPECT_EQ(std::string(header.formatId.data(), 4), "fmt ");
    EXPECT_EQ(header.formatSize, c.formatSize);
    EXPECT_EQ(header.formatTag, 1);
    EXPECT_EQ(header.channels, c.channels);
    EXPECT_EQ(header.sampleRate, 48000u);
    EXPECT_EQ(header.byteRate, static_cast<std::uint32_t>(48000 * c.channels * c.bits / 8));
    EXPECT_EQ(header.blockAlign, c.channels * c.bits / 8);
    EXPECT_EQ(header.bitsPerSample, c.bits);
    EXPECT_EQ(header.formatExtra, c.extra);
    EXPECT_EQ(std::string(header.dataId.data(), 4), "data");
    EXPECT_EQ(header.dataSize, c.dataSize);
    // The samples begin with 1 and 2, so reading them shows that the stream stands on the first
    // data byte.
    std::uint8_t first[2] = {};
    ASSERT_EQ(std::fread(first, 1, 2, file.get()), 2u);
    EXPECT_EQ(first[0], 1);
    EXPECT_EQ(first[1], 2);
  }
}

TEST(WavHeader, RefusesDamagedHeaders) {
  Bytes fmt = chunk("fmt ", format(2, 16));
  Bytes data = chunk("data", kSamples);
  Bytes cutChunkHeader = wav({fmt});
  // An id and just two of its four size bytes, added after wav() so that the RIFF size does not
  // count them.
  cutChunkHeader.insert(cutChunkHeader.end(), {'d', 'a', 't', 'a', 8, 0});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // Order and length matter here: data before the format is refused though both are present, and
  // so is a LIST size beyond the end, whereas such a size on the data chunk is cut to what the
  // file holds.
  const Case cases[] = {
      {"empty", {}},
      {"a RIFF header cut short", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}},
      {"no chunks", wav({})},
      {"no data chunk", wav({fmt, chunk("LIST", Bytes(10, 0))})},
      {"no format chunk", wav({data})},
      {"the data before the format", wav({data, fmt})},
      {"a format of 14 bytes", wav({chunk("fmt ", format(2, 16, 14)), data})},
      {"a format longer than the file", wav({chunk("fmt ", format(2, 16), 1000)})},
      {"a chunk longer than the file", wav({fmt, chunk("LIST", Bytes(10, 0), 0x7FFFFFFF), data})},
      {"a chunk header cut short", cutChunkHeader},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Bytes bytes = c.bytes;
    File file = memoryFile(bytes);
    // ReadWavHeader also returns 0 for a null file, so after a failed open the row would pass
    // without testing its bytes.
    ASSERT_NE(file, nullptr);
    WavHeader header;
    // Set beforehand so that the 0 checked below must come from the reader.
    header.channels = 2;
    EXPECT_EQ(ReadWavHeader(&header, file.get()), 0);
    EXPECT_EQ(header.channels, 0) << "a refused header is zeroed";
    EXPECT_EQ(header.dataSize, 0u);
  }
}

// With a null file the header is still cleared, which the preset channel count makes visible.
TEST(WavHeader, RefusesNullArguments) {
  Bytes bytes = wav({chunk("fmt ", format(1, 16)), chunk("data", kSamples)});
  File file = memoryFile(bytes);
  WavHeader header;
  header.channels = 1;
  EXPECT_EQ(ReadWavHeader(nullptr, file.get()), 0);
  EXPECT_EQ(ReadWavHeader(&header, nullptr), 0);
  EXPECT_EQ(header.channels, 0);
}

// The file has 88 bytes: 12 of RIFF header, 36 for JUNK with its pad, 24 for the format and 8 + 8
// for the data, so the position after reading must be 80.
TEST(WavHeader, ReadsAFileOpenedByItsWidePath) {
  Bytes bytes = wav({chunk("JUNK", Bytes(27, 0)), chunk("fmt ", format(2, 16)), chunk("data", kSamples)});
  TempFile written("wav_header_test", "伴奏.wav", bytes.data(), bytes.size());
  ASSERT_TRUE(written.written());
  // Declared after written, so the file is closed before its folder is removed.
  File file(OpenFile(written.path(), "rb"));
  ASSERT_NE(file, nullptr);
  WavHeader header;
  ASSERT_EQ(ReadWavHeader(&header, file.get()), 1);
  EXPECT_EQ(header.channels, 2);
  EXPECT_EQ(std::ftell(file.get()), static_cast<long>(bytes.size() - kSamples.size()));
}

}  // namespace
