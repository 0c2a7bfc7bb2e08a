// Pinyin: the syllable codes that speech lines keep, the character table
// made from the Unihan readings, and GBK text split into characters.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sinvox {

// A syllable code is code(pinyin) * 8 + tone; 0 is a pause (see sinvox.h).
// -1 when the pinyin is not lower-case letters of at most five symbols or
// the tone is not 1 to 5.
int EncodeSyllable(std::string_view pinyin, int tone);
// False for a negative code or one that is not a syllable; a pause gives ""
// and tone 0.
bool DecodeSyllable(int code, std::string& pinyin, int& tone);

struct Reading {
  std::string pinyin;  // toneless, "v" for u-umlaut
  int tone = 5;        // 1 to 4, 5 neutral
};

// The character table "pinyin.txt": a line "<hex code point> <pinyin><tone>"
// per character; other lines are left out, and of two lines for one
// character the later holds.
class PinyinTable {
public:
  // Null when the file is missing or holds no reading.
  static std::unique_ptr<PinyinTable> Read(const std::string& path);
  // Null when the table has no reading of `c`.
  const Reading* Find(char32_t c) const;

private:
  void ReadLine(std::string_view line);

  std::vector<std::pair<char32_t, Reading>> readings_;  // by character
};

// The table of a dictionary folder, read once per folder and kept; null
// when it is missing or empty.
const PinyinTable* LoadPinyinTable(const std::string& folder);
// The table of the dictionary folder beside the library itself.
const PinyinTable* DefaultPinyinTable();

struct GbkChar {
  std::string_view bytes;  // one or two bytes of the text
  char32_t code = 0;       // its Unicode code point, 0 when it is not GBK
};
std::vector<GbkChar> SplitGbk(std::string_view text);

}  // namespace sinvox
