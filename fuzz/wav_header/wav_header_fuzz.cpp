// Any bytes as a WAV file: no crash, and a header that is read leaves the
// file at its samples with no more sample bytes announced than follow.
#include "wav_header.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::FILE* file = fmemopen(const_cast<std::uint8_t*>(data), size, "rb");
  if (!file) return 0;
  WavHeader header;
  if (ReadWavHeader(&header, file) == 1) {
    long pos = std::ftell(file);
    if (pos < 0 || header.dataSize > size - static_cast<std::size_t>(pos)) std::abort();
  }
  std::fclose(file);
  return 0;
}
