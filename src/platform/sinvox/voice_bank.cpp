/*
 * Loads a song voice's description, syllable list and consonant lengths from three text files, and
 * answers how long an initial lasts. ReadSongBank takes the files in turn and gives up without the
 * format line or a single syllable, while the lengths are optional. ConsonantFrames then prefers
 * the bank's own length to the built-in table.
 */
#include "voice_bank.h"

#include <fstream>
#include <sstream>

namespace sinvox {
namespace {

// Lengths in 5 ms frames: stops short, aspirates and affricates longer,
// fricatives longest.
const std::unordered_map<std::string, int>& BuiltInConsonants() {
  static const std::unordered_map<std::string, int> table = {
      {"b", 4},   {"d", 4},  {"g", 4},  {"p", 9},   {"t", 9},  {"k", 9},  {"m", 7}, {"n", 7},
      {"l", 7},   {"r", 7},  {"f", 10}, {"h", 10},  {"j", 8},  {"zh", 8}, {"z", 8}, {"q", 12},
      {"ch", 12}, {"c", 12}, {"x", 14}, {"sh", 14}, {"s", 14}, {"y", 4},  {"w", 4}};
  return table;
}

// Lines without "#" comments and surrounding blanks; false when the file
// does not open.
template <class Fn>
bool ForEachLine(const std::string& path, Fn fn) {
  std::ifstream in(path);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    // With no "#" in the line, find gives npos and substr keeps the whole line.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    fn(words);
  }
  return true;
}

}  // namespace

int SongBank::ConsonantFrames(const std::string& initial) const {
  if (initial.empty()) return 0;
  auto own = consonantFrames.find(initial);
  if (own != consonantFrames.end()) return own->second;
  auto builtIn = BuiltInConsonants().find(initial);
  return builtIn != BuiltInConsonants().end() ? builtIn->second : 6;
}

bool ReadSongBank(const std::string& infPath, const std::string& bnkPath, const std::string& nspPath, SongBank& out) {
  // Emptied before the checks, so that a false answer leaves no syllables or lengths of an earlier
  // bank behind.
  out = SongBank{};
  bool ours = false;
  if (!ForEachLine(infPath,
                   [&](std::istringstream& words) {
                     std::string word;
                     if (words >> word && word == "format=sinvox-bank-1") ours = true;
                   }) ||
      !ours)
    return false;
  ForEachLine(bnkPath, [&](std::istringstream& words) {
    std::string syllable;
    while (words >> syllable) out.syllables.insert(syllable);
  });
  if (out.syllables.empty()) return false;
  ForEachLine(nspPath, [&](std::istringstream& words) {
    std::string initial;
    int frames = 0;
    // A line with no number, or one outside 0 to 40, is passed over; of two good lines for one
    // initial the later wins.
    if (words >> initial >> frames && frames >= 0 && frames <= 40) out.consonantFrames[initial] = frames;
  });
  return true;
}

}  // namespace sinvox
