/*
 * Checks text in one forward pass, a whole character at a time. DescribeLead turns a non-ASCII
 * first byte into the number of bytes that must follow and the range allowed for the second, and
 * IsValidUtf8 holds the bytes to it. Nothing is kept between calls, and empty text is valid.
 */
#include "utf8_check.h"

namespace lexcut {

namespace {

struct LeadByte {
  std::size_t continuation_count;
  unsigned char second_min;  // the second byte's range rules out overlong
  unsigned char second_max;  // forms, surrogates and code points > U+10FFFF
};

bool DescribeLead(unsigned char lead, LeadByte& out) {
  if (lead >= 0xC2 && lead <= 0xDF) {
    out = {1, 0x80, 0xBF};
  } else if (lead == 0xE0) {
    out = {2, 0xA0, 0xBF};
  } else if (lead == 0xED) {
    // Has to come before the 0xE1 to 0xEF case, which contains 0xED: there ED A0 80, a surrogate,
    // would pass.
    out = {2, 0x80, 0x9F};
  } else if (lead >= 0xE1 && lead <= 0xEF) {
    out = {2, 0x80, 0xBF};
  } else if (lead == 0xF0) {
    out = {3, 0x90, 0xBF};
  } else if (lead >= 0xF1 && lead <= 0xF3) {
    out = {3, 0x80, 0xBF};
  } else if (lead == 0xF4) {
    out = {3, 0x80, 0x8F};
  } else {
    return false;
  }
  return true;
}

bool IsContinuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

bool IsValidUtf8(const char* text, std::size_t length) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text);
  std::size_t i = 0;
  while (i < length) {
    if (bytes[i] < 0x80) {
      ++i;
      continue;
    }
    LeadByte lead;
    // Tested before any further byte is read: E4 BD at the end leaves 1 byte where 2 are due.
    if (!DescribeLead(bytes[i], lead) || length - i - 1 < lead.continuation_count) {
      return false;
    }
    const unsigned char second = bytes[i + 1];
    if (second < lead.second_min || second > lead.second_max) {
      return false;
    }
    for (std::size_t k = 2; k <= lead.continuation_count; ++k) {
      if (!IsContinuation(bytes[i + k])) {
        return false;
      }
    }
    i += lead.continuation_count + 1;
  }
  return true;
}

}  // namespace lexcut
