// Any bytes as the word table: the engine reads it or refuses it, and what
// it reads, it looks words up in and cuts lines with.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "word_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string path = "/tmp/sinvox-words-fuzz-" + std::to_string(getpid()) + ".bin";
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);
  std::string error;
  std::unique_ptr<sinvox::WordTable> table = sinvox::WordTable::Read(path, error);
  std::remove(path.c_str());
  if (!table) return 0;
  // 我们去展览馆买东西，长大了一个
  const std::u32string line = U"\u6211\u4eec\u53bb\u5c55\u89c8\u9986\u4e70\u4e1c\u897f\u957f\u5927\u4e86\u4e00\u4e2a";
  size_t at = 0;
  for (size_t n : table->Cut(line)) {
    table->ReadingOf(line.substr(at, n));
    table->Cut(line.substr(at, n), false);
    at += n;
  }
  return 0;
}
