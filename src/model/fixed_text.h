// Fixed-size UTF-16 fields of the model (names, lyrics, pinyin): always
// zero-terminated, zero-filled after the text, never holding half a pair.
#pragma once

#include <cstddef>
#include <string_view>

// The text up to the field's first zero unit (or the whole field).
template <std::size_t N>
std::u16string_view FixedText(const char16_t (&field)[N]) {
  std::size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return {field, n};
}

// Stores at most N - 1 units of the text; a surrogate pair that does not
// fit whole is left out.
template <std::size_t N>
void SetFixedText(char16_t (&field)[N], std::u16string_view text) {
  std::size_t n = 0;
  for (; n < N - 1 && n < text.size(); ++n) field[n] = text[n];
  if (n > 0 && n < text.size() && field[n - 1] >= 0xD800 && field[n - 1] <= 0xDBFF) --n;
  for (std::size_t i = n; i < N; ++i) field[i] = 0;
}
