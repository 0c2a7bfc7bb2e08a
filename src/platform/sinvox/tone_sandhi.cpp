#include "tone_sandhi.h"

#include <string_view>

namespace sinvox {
namespace {

constexpr char32_t kYi = U'\u4E00', kBu = U'\u4E0D', kOrdinal = U'\u7B2C';  // 一 不 第

// 〇零一二三四五六七八九十: digits said one after another keep 一 level.
bool IsDigit(char32_t c) {
  return std::u32string_view(U"\u3007\u96F6\u4E00\u4E8C\u4E09\u56DB\u4E94\u516D\u4E03\u516B\u4E5D\u5341").find(c) !=
         std::u32string_view::npos;
}

// What 一 and 不 hear of the next syllable: a neutral one by its own tone.
int HeardTone(const ToneSyllable& next) { return next.tone == 5 ? next.plainTone : next.tone; }

// Between two of the same character, as in 看一看 and 去不去.
bool BetweenTwins(const std::vector<ToneSyllable>& run, size_t i) {
  return i > 0 && i + 1 < run.size() && run[i - 1].character == run[i + 1].character;
}

// 一 keeps its first tone as an ordinal, when counting and at the end of a
// word or the run; it is neutral between twins; otherwise it rises before
// a fourth tone and falls before the others.
int ToneOfYi(const std::vector<ToneSyllable>& run, size_t i, bool endsWord) {
  const bool ordinal = i > 0 && run[i - 1].character == kOrdinal;
  const bool counting =
      (i > 0 && IsDigit(run[i - 1].character)) || (i + 1 < run.size() && IsDigit(run[i + 1].character));
  if (ordinal || counting || endsWord || i + 1 == run.size()) return 1;
  if (BetweenTwins(run, i)) return 5;
  return HeardTone(run[i + 1]) == 4 ? 2 : 4;
}

// 不 is neutral between twins and rises before a fourth tone.
int ToneOfBu(const std::vector<ToneSyllable>& run, size_t i) {
  if (BetweenTwins(run, i)) return 5;
  return i + 1 < run.size() && HeardTone(run[i + 1]) == 4 ? 2 : 4;
}

struct Group {
  size_t begin = 0, end = 0;
  std::vector<Group> children;  // none for one syllable
};

Group Syllables(size_t begin, size_t end) {
  Group g{begin, end, {}};
  for (size_t i = begin; i < end && end - begin > 1; ++i) g.children.push_back({i, i + 1, {}});
  return g;
}

Group WordGroup(size_t begin, const ToneWord& word) {
  if (word.parts.size() < 2) return Syllables(begin, begin + word.syllables);
  Group g{begin, begin + word.syllables, {}};
  for (size_t part : word.parts) {
    g.children.push_back(Syllables(begin, begin + part));
    begin += part;
  }
  return g;
}

// Two words of one syllable each make one foot; every other word is a foot
// of its own.
Group Phrase(const std::vector<ToneWord>& words) {
  Group phrase;
  size_t at = 0;
  for (size_t w = 0; w < words.size(); ++w) {
    if (words[w].syllables == 1 && w + 1 < words.size() && words[w + 1].syllables == 1) {
      phrase.children.push_back({at, at + 2, {{at, at + 1, {}}, {at + 1, at + 2, {}}}});
      at += 2;
      ++w;
      continue;
    }
    phrase.children.push_back(WordGroup(at, words[w]));
    at += words[w].syllables;
  }
  phrase.end = at;
  return phrase;
}

// Inner groups first; then, left to right, a group ending in a third tone
// before one that starts with a third tone ends in a second.
void RaiseThirdTones(const Group& g, std::vector<int>& tones) {
  for (const Group& child : g.children) RaiseThirdTones(child, tones);
  for (size_t k = 0; k + 1 < g.children.size(); ++k) {
    int& last = tones[g.children[k].end - 1];
    if (last == 3 && tones[g.children[k + 1].begin] == 3) last = 2;
  }
}

}  // namespace

std::vector<int> SpokenTones(const std::vector<ToneSyllable>& run, const std::vector<ToneWord>& words) {
  std::vector<int> tones;
  size_t i = 0;
  for (const ToneWord& word : words) {
    for (size_t k = 0; k < word.syllables && i < run.size(); ++k, ++i) {
      const ToneSyllable& s = run[i];
      const bool endsWord = word.syllables > 1 && k + 1 == word.syllables;
      int tone = s.tone;
      if (s.character == kYi && s.tone == 1) tone = ToneOfYi(run, i, endsWord);
      else if (s.character == kBu && s.tone == 4) tone = ToneOfBu(run, i);
      tones.push_back(tone);
    }
  }
  RaiseThirdTones(Phrase(words), tones);
  return tones;
}

}  // namespace sinvox
