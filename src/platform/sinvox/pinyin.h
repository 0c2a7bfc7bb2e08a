// Pinyin: the syllable codes that speech lines keep, the character table
// made from the Unihan readings, and GBK text split into characters.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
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

using PinyinTable = std::unordered_map<char32_t, Reading>;

// The table "pinyin.txt" of a dictionary folder, read once per folder and
// kept; null when it is missing or empty.
const PinyinTable* LoadPinyinTable(const std::string& folder);
// The table of the dictionary folder beside the library itself.
const PinyinTable* DefaultPinyinTable();

struct GbkChar {
  std::string_view bytes;  // one or two bytes of the text
  char32_t code = 0;       // its Unicode code point, 0 when it is not GBK
};
std::vector<GbkChar> SplitGbk(std::string_view text);

}  // namespace sinvox
