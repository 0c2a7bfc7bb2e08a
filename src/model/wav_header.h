// Reader of a WAV file's header, up to the start of its sample data, for
// the accompaniment import, which then reads the samples from the same file.
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>

struct WavHeader {
  std::array<char, 4> riffId{};  // the first 12 bytes, as read
  std::uint32_t riffSize = 0;
  std::array<char, 4> formType{};
  std::array<char, 4> formatId{};  // "fmt "
  std::uint32_t formatSize = 0;
  std::uint16_t formatTag = 0;
  std::uint16_t channels = 0;
  std::uint32_t sampleRate = 0;
  std::uint32_t byteRate = 0;
  std::uint16_t blockAlign = 0;
  std::uint16_t bitsPerSample = 0;
  std::array<std::uint8_t, 4> formatExtra{};  // bytes 16-19 of a longer format chunk, else 0
  std::array<char, 4> dataId{};               // "data"
  std::uint32_t dataSize = 0;                 // bytes of sample data; never more than the file still holds
};

// Reads the header from the file's current position. Chunks other than the
// format and data chunks (LIST, fact, JUNK, ...) are skipped wherever they
// stand. 1 with the file left at the first byte of sample data; 0, with the
// header zeroed, for a null argument, a file that ends early, a chunk longer
// than the rest of the file, a format chunk under 16 bytes or missing, or no
// data chunk.
int ReadWavHeader(WavHeader* header, std::FILE* file);
