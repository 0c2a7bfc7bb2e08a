/*
 * Splits a written syllable into an initial and a final that the phone table knows. SplitPinyin
 * respells y and w syllables, takes the initial off others, then checks that the final exists and
 * may follow that initial. The outputs are written on success alone.
 */
#include <string>

#include "phone_table.h"
#include "voice_render.h"

namespace sinvox {
namespace {

// The two-letter initials come first because the first match wins: "z" would otherwise leave
// "hang" of "zhang".
constexpr std::string_view kInitials[] = {"zh", "ch", "sh", "b", "p", "m", "f", "d", "t", "n", "l",
                                          "g",  "k",  "h",  "j", "q", "x", "r", "z", "c", "s"};

bool IsLowerAscii(std::string_view text) {
  for (char c : text) {
    if (c < 'a' || c > 'z') return false;
  }
  // False for empty text, which lets SplitPinyin read the first letter without a check.
  return !text.empty();
}

bool StartsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// The zero-initial spellings with "y" and "w" written as their finals.
std::string FinalOfYW(std::string_view syllable) {
  std::string_view rest = syllable.substr(1);
  if (syllable[0] == 'y') {
    if (rest == "i" || rest == "in" || rest == "ing") return std::string(rest);
    if (rest == "ou") return "iu";
    // "yuan" becomes "van" and "yu" becomes "v".
    if (StartsWith(rest, "u")) return "v" + std::string(rest.substr(1));
    // An empty result makes SplitPinyin refuse the syllable.
    if (StartsWith(rest, "i")) return "";
    return "i" + std::string(rest);
  }
  if (rest == "u") return "u";
  if (rest == "ei") return "ui";
  if (rest == "en") return "un";
  if (StartsWith(rest, "u")) return "";
  return "u" + std::string(rest);
}

bool IsVFinal(std::string_view final) { return StartsWith(final, "v") || final == "ue"; }

// The pairings Mandarin does not have.
bool FitsTogether(std::string_view initial, std::string_view final) {
  if (final == "er" || final == "m" || final == "n" || final == "ng") return initial.empty();
  if (initial.empty()) return final != "ue";
  const bool iFinal = StartsWith(final, "i");
  const bool uFinal = StartsWith(final, "u");
  // Has to come before the v test, which would refuse "ue" after these three. Of the finals in u,
  // this leaves "u", "ue", "uan" and "un".
  if (initial == "j" || initial == "q" || initial == "x")
    return iFinal || (uFinal && final != "ua" && final != "uo" && final != "uai" && final != "ui" && final != "uang" &&
                      final != "ueng");
  if (IsVFinal(final)) return initial == "n" || initial == "l";
  if (iFinal && final != "i") {
    return initial == "b" || initial == "p" || initial == "m" || initial == "d" || initial == "t" || initial == "n" ||
           initial == "l";
  }
  if (final == "i") return initial != "g" && initial != "k" && initial != "h" && initial != "f";
  if (uFinal && final != "u") return initial != "b" && initial != "p" && initial != "m" && initial != "f";
  return true;
}

}  // namespace

bool SplitPinyin(std::string_view syllable, std::string& initial, std::string& final) {
  // Six letters is the longest spelling, as in "zhuang".
  if (syllable.size() > 6 || !IsLowerAscii(syllable)) return false;
  std::string head;
  std::string tail;
  if (syllable == "hm" || syllable == "hng") {
    head = "h";
    tail = syllable.substr(1);
  } else if (syllable[0] == 'y' || syllable[0] == 'w') {
    tail = FinalOfYW(syllable);
  } else {
    tail = syllable;
    // Taking "m" or "n" off as an initial would leave these without a final.
    if (syllable != "m" && syllable != "n" && syllable != "ng") {
      for (std::string_view i : kInitials) {
        if (StartsWith(syllable, i)) {
          head = i;
          tail = syllable.substr(i.size());
          break;
        }
      }
    }
  }
  FinalShape shape;
  if (tail.empty() || !FindFinal(tail, shape)) return false;
  // "hm" and "hng" skip the pairing test, which allows a nasal syllable no initial.
  if (head != "h" || (tail != "m" && tail != "ng")) {
    if (!FitsTogether(head, tail)) return false;
  }
  initial = head;
  final = tail;
  return true;
}

}  // namespace sinvox
