#pragma once

#include <cstddef>

namespace lexcut {

// Strict UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF); reads no byte at or past `length`. cppjieba's own decoder
// accepts any continuation bytes, so it cannot be the test.
bool IsValidUtf8(const char* text, std::size_t length);

}  // namespace lexcut
