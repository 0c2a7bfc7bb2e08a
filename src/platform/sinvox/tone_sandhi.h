// The tones a speaker of Standard Mandarin gives a run of words spoken
// without a pause: 一 and 不 change with what follows, and a third tone
// before a third tone rises, applied from the innermost grouping outwards.
#pragma once

#include <cstddef>
#include <vector>

namespace sinvox {

struct ToneSyllable {
  char32_t character = 0;
  int tone = 5;       // the dictionary's tone in its word, neutral as 5
  int plainTone = 5;  // the character's own tone, which a neutral one stands on
};

struct ToneWord {
  size_t syllables = 1;
  // For a word of three or more syllables, the lengths of the words it is
  // made of; empty when it is not made of smaller words.
  std::vector<size_t> parts;
};

// One tone per syllable; the words cover the run in order.
std::vector<int> SpokenTones(const std::vector<ToneSyllable>& run, const std::vector<ToneWord>& words);

}  // namespace sinvox
