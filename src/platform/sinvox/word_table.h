// The word table "words.bin" of a dictionary folder: words of up to eight
// characters, each with its dictionary reading and its cost in a cut (minus
// the log of its frequency), and the cut of a run of characters into the
// words of least total cost.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "mapped_file.h"
#include "pinyin.h"

namespace sinvox {

class WordTable {
public:
  static constexpr size_t kMaxChars = 8;

  // Null, with the reason in `error`, when the file is missing or broken.
  static std::unique_ptr<WordTable> Read(const std::string& path, std::string& error);

  // The reading of exactly these characters, one per character; none when
  // the table holds no such word.
  std::optional<std::vector<Reading>> ReadingOf(std::u32string_view word) const;

  // The lengths of the words a run is cut into, in order. With
  // `wholeWord` false the run itself is never one of them, so that a long
  // word shows the words it is made of.
  std::vector<size_t> Cut(std::u32string_view run, bool wholeWord = true) const;

private:
  struct Entry {
    uint32_t key;   // index of its first code point
    uint32_t text;  // offset of its reading
    uint8_t chars;
    uint8_t textBytes;
    float cost;
  };

  const Entry* Find(std::u32string_view word) const;

  // The arrays below lie in the file, looked over once when it was read.
  MappedFile file_;
  std::span<const uint32_t> slots_;
  std::span<const Entry> entries_;
  std::span<const char32_t> keys_;
  std::string_view texts_;
  float unknownCost_ = 0;
};

// The table of a dictionary folder, read once per folder and kept; null,
// with the reason in `error`, when it cannot be read.
const WordTable* LoadWordTable(const std::string& folder, std::string& error);

}  // namespace sinvox
