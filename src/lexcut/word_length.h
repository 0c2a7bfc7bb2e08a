#pragma once

#include <cppjieba/Trie.hpp>

namespace lexcut {

// cppjieba never matches a word longer than MAX_WORD_LENGTH characters, and
// frees its trie one call deep per character, so a much longer word would
// only overflow the stack of whoever frees the handle. Such words are
// refused wherever one could enter the trie.
inline bool FitsTrie(const cppjieba::Unicode& word) {
  return word.size() <= cppjieba::MAX_WORD_LENGTH;
}

}  // namespace lexcut
