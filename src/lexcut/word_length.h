#pragma once

#include <cppjieba/Trie.hpp>

namespace lexcut {

// cppjieba never matches a word longer than MAX_WORD_LENGTH characters, and
// frees its trie one call deep per character, so a much longer word would
// only overflow the stack of whoever frees the handle. Such words are
// refused wherever one could enter the trie.
inline bool FitsTrie(std::size_t characters) { return characters <= cppjieba::MAX_WORD_LENGTH; }

}  // namespace lexcut
