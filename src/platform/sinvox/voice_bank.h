// A song voice's bank: the syllables it sings (.bnk) and the lengths of its
// consonants (.nsp), checked against its description (.inf).
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace sinvox {

struct SongBank {
  std::unordered_set<std::string> syllables;             // toneless pinyin
  std::unordered_map<std::string, int> consonantFrames;  // by initial

  bool Sings(std::string_view pinyin) const { return syllables.count(std::string(pinyin)) > 0; }
  // The bank's length for an initial, a built-in one when it names none.
  int ConsonantFrames(const std::string& initial) const;
};

// False when the .inf file is not a bank description of ours or the .bnk
// file is missing or empty; a missing .nsp file leaves the built-in lengths.
bool ReadSongBank(const std::string& infPath, const std::string& bnkPath, const std::string& nspPath, SongBank& out);

}  // namespace sinvox
