#include "cstring.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cwctype>

namespace {

// Units from 0x80 up pass through unchanged, so accented and non-Latin letters stay case-sensitive
// wherever this is used.
char16_t fold(char16_t c) { return c < 0x80 ? static_cast<char16_t>(std::towlower(c)) : c; }

bool isSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\v' || c == u'\f'; }

// Counts units up to the first null, so `s` must be non-null and terminated.
std::size_t length16(const char16_t* s) {
  std::size_t n = 0;
  while (s[n]) ++n;
  return n;
}

void appendUtf8(std::u16string& out, const char* s) {
  // Narrow arguments are ASCII or UTF-8; decode the common forms.
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  while (*p) {
    char32_t c = *p++;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // Strips the length marker from the lead byte: a mask of 0x1F, 0x0F or 0x07 for one, two or
    // three following bytes. For E2 82 AC this leaves 2, and the two following bytes build 0x20AC.
    if (extra) c &= 0x3F >> extra;
    // Stops at a byte that is not a continuation byte. The terminating null is such a byte, so a
    // sequence cut short cannot carry the read past the end.
    for (; extra > 0 && (*p & 0xC0) == 0x80; --extra) c = (c << 6) | (*p++ & 0x3F);
    if (c >= 0x10000) {
      // Above 0xFFFF the value needs a surrogate pair. 0x1F600 becomes 0xF600, whose upper bits
      // 0x3D give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
      c -= 0x10000;
      out += static_cast<char16_t>(0xD800 + (c >> 10));
      out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    } else {
      out += static_cast<char16_t>(c);
    }
  }
}

// `width` is a minimum: a longer piece goes out whole. "ab" with width 5 gets three spaces, before
// it or, when `left` is set, after it.
void pad(std::u16string& out, std::u16string piece, int width, bool left) {
  const int missing = width - static_cast<int>(piece.size());
  if (missing > 0 && !left) out.append(static_cast<std::size_t>(missing), u' ');
  out += piece;
  if (missing > 0 && left) out.append(static_cast<std::size_t>(missing), u' ');
}

std::u16string formatList(const char16_t* f, va_list args) {
  std::u16string out;
  while (*f) {
    if (*f != u'%') {
      out += *f++;
      continue;
    }
    ++f;
    if (*f == u'%') {
      out += *f++;
      continue;
    }
    std::string spec = "%";
    bool left = false;
    while (*f == u'-' || *f == u'+' || *f == u' ' || *f == u'#' || *f == u'0') {
      left = left || *f == u'-';
      spec += static_cast<char>(*f++);
    }
    int width = 0;
    if (*f == u'*') {
      width = va_arg(args, int);
      ++f;
    }
    while (*f >= u'0' && *f <= u'9') width = width * 10 + (*f++ - u'0');
    int precision = -1;
    if (*f == u'.') {
      ++f;
      precision = 0;
      if (*f == u'*') {
        precision = va_arg(args, int);
        ++f;
      }
      while (*f >= u'0' && *f <= u'9') precision = precision * 10 + (*f++ - u'0');
    }
    enum { kInt, kShort, kLong, kLongLong, kNarrow, kWide } size = kInt;
    if (*f == u'h') {
      size = f[1] == u's' ? kNarrow : kShort;
      ++f;
    } else if (*f == u'l' && f[1] == u'l') {
      size = kLongLong;
      f += 2;
    } else if (*f == u'l') {
      size = f[1] == u's' || f[1] == u'c' ? kWide : kLong;
      ++f;
    } else if (*f == u'I' && f[1] == u'6' && f[2] == u'4') {
      size = kLongLong;
      f += 3;
    } else if (*f == u'z') {
      size = kLongLong;
      ++f;
    }
    const char16_t conv = *f ? *f++ : u'\0';
    if (width) spec += std::to_string(width);
    if (precision >= 0) spec += "." + std::to_string(precision);
    char buffer[512];
    switch (conv) {
      case u'd':
      case u'i':
      case u'u':
      case u'x':
      case u'X':
      case u'o': {
        const bool isSigned = conv == u'd' || conv == u'i';
        long long v = size == kLongLong ? va_arg(args, long long)
                      : size == kLong
                          ? (isSigned ? va_arg(args, long) : static_cast<long long>(va_arg(args, unsigned long)))
                          : (isSigned ? va_arg(args, int) : static_cast<long long>(va_arg(args, unsigned)));
        if (size == kShort) v = isSigned ? static_cast<short>(v) : static_cast<unsigned short>(v);
        spec += "ll";
        spec += static_cast<char>(conv);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), v);
        appendUtf8(out, buffer);
        break;
      }
      case u'f':
      case u'g':
      case u'e':
      case u'G':
      case u'E': {
        spec += static_cast<char>(conv);
        std::snprintf(buffer, sizeof buffer, spec.c_str(), va_arg(args, double));
        appendUtf8(out, buffer);
        break;
      }
      case u'c': {
        pad(out, std::u16string(1, static_cast<char16_t>(va_arg(args, int))), width, left);
        break;
      }
      case u's':
      case u'S': {
        std::u16string piece;
        if (size == kNarrow) {
          const char* s = va_arg(args, const char*);
          appendUtf8(piece, s ? s : "(null)");
        } else {
          const char16_t* s = va_arg(args, const char16_t*);
          piece = s ? std::u16string(s, length16(s)) : u"(null)";
        }
        if (precision >= 0 && piece.size() > static_cast<std::size_t>(precision))
          piece.resize(static_cast<std::size_t>(precision));
        pad(out, piece, width, left);
        break;
      }
      case u'p': {
        std::snprintf(buffer, sizeof buffer, "%p", va_arg(args, void*));
        appendUtf8(out, buffer);
        break;
      }
      default:
        break;  // an unknown conversion prints nothing
    }
  }
  return out;
}

}  // namespace

char16_t* CString::GetBuffer(int minLength) {
  // Grows but does not shrink. The added units are zero, so text written into them ends at a null
  // that `ReleaseBuffer` can find.
  if (minLength > GetLength()) m_text.resize(static_cast<std::size_t>(minLength));
  return m_text.data();
}

void CString::ReleaseBuffer(int length) {
  if (length < 0) length = static_cast<int>(length16(m_text.c_str()));
  m_text.resize(static_cast<std::size_t>(length));
}

// Folds copies of both sides and compares them unit by unit, so the sign gives the order. A null
// `s` compares as empty text.
int CString::CompareNoCase(const char16_t* s) const {
  std::u16string a = m_text, b = s ? s : u"";
  for (auto& c : a) c = fold(c);
  for (auto& c : b) c = fold(c);
  return a.compare(b);
}

int CString::Find(char16_t ch, int start) const {
  if (start < 0 || start > GetLength()) return -1;
  const auto at = m_text.find(ch, static_cast<std::size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

// A start equal to the length is allowed: an empty `s` is then found at that position, while other
// text gives -1.
int CString::Find(const char16_t* s, int start) const {
  if (!s || start < 0 || start > GetLength()) return -1;
  const auto at = m_text.find(s, static_cast<std::size_t>(start));
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

int CString::ReverseFind(char16_t ch) const {
  const auto at = m_text.rfind(ch);
  return at == std::u16string::npos ? -1 : static_cast<int>(at);
}

CString CString::Left(int n) const { return Mid(0, n); }

// Clamps `n` before calling `Mid`, which would read a negative count as "to the end". On "abcd", 2
// gives "cd", 9 gives the whole text and -1 gives empty text.
CString CString::Right(int n) const {
  n = std::max(0, std::min(n, GetLength()));
  return Mid(GetLength() - n, n);
}

CString CString::Mid(int first, int count) const {
  first = std::max(0, std::min(first, GetLength()));
  // Compares with what remains after `first`, since `first + count` could overflow. On "abcdef",
  // `Mid(4, 10)` has two units left and returns "ef".
  if (count < 0 || count > GetLength() - first) count = GetLength() - first;
  return CString(m_text.substr(static_cast<std::size_t>(first), static_cast<std::size_t>(count)));
}

CString& CString::TrimLeft() {
  std::size_t i = 0;
  while (i < m_text.size() && isSpace(m_text[i])) ++i;
  m_text.erase(0, i);
  return *this;
}

CString& CString::TrimRight() {
  while (!m_text.empty() && isSpace(m_text.back())) m_text.pop_back();
  return *this;
}

int CString::Replace(const char16_t* from, const char16_t* to) {
  if (!from || !*from) return 0;
  // Copies both arguments first, because they may point into `m_text`, which the loop changes.
  const std::u16string f = from, t = to ? to : u"";
  int count = 0;
  // Resumes after the inserted text, so a replacement containing `from` is not replaced again: "a"
  // to "aa" turns "aba" into "aabaa" with a count of 2.
  for (std::size_t at = m_text.find(f); at != std::u16string::npos; at = m_text.find(f, at + t.size())) {
    m_text.replace(at, f.size(), t);
    ++count;
  }
  return count;
}

int CString::Replace(char16_t from, char16_t to) {
  int count = 0;
  for (auto& c : m_text) {
    if (c == from) {
      c = to;
      ++count;
    }
  }
  return count;
}

CString& CString::MakeUpper() {
  for (auto& c : m_text)
    if (c < 0x80) c = static_cast<char16_t>(std::towupper(c));
  return *this;
}

CString& CString::MakeLower() {
  for (auto& c : m_text) c = fold(c);
  return *this;
}

void CString::Format(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  // The result is built completely before it is assigned, so an argument may point into this
  // string's own text.
  m_text = formatList(format ? format : u"", args);
  va_end(args);
}

void CString::AppendFormat(const char16_t* format, ...) {
  va_list args;
  va_start(args, format);
  m_text += formatList(format ? format : u"", args);
  va_end(args);
}
