// The framework's string: UTF-16 text with the operations the program uses.
#pragma once

#include <string>

#include "win_types.h"

class CString {
public:
  CString() = default;
  CString(const char16_t* text) : m_text(text ? text : u"") {}
  CString(const char16_t* text, int length) : m_text(text, static_cast<std::size_t>(length)) {}
  CString(std::u16string text) : m_text(std::move(text)) {}
  CString(char16_t ch, int repeat = 1) : m_text(static_cast<std::size_t>(repeat), ch) {}

  int GetLength() const { return static_cast<int>(m_text.size()); }
  bool IsEmpty() const { return m_text.empty(); }
  void Empty() { m_text.clear(); }
  char16_t GetAt(int i) const { return m_text[static_cast<std::size_t>(i)]; }
  void SetAt(int i, char16_t ch) { m_text[static_cast<std::size_t>(i)] = ch; }
  char16_t operator[](int i) const { return GetAt(i); }
  operator const char16_t*() const { return m_text.c_str(); }
  const char16_t* GetString() const { return m_text.c_str(); }
  const std::u16string& str() const { return m_text; }

  // A writable buffer of at least `minLength` characters; ReleaseBuffer cuts
  // the text at its first null (length -1) or at `length`.
  char16_t* GetBuffer(int minLength = 0);
  void ReleaseBuffer(int length = -1);

  CString& operator=(const char16_t* text) {
    m_text = text ? text : u"";
    return *this;
  }
  CString& operator+=(const CString& s) {
    m_text += s.m_text;
    return *this;
  }
  CString& operator+=(const char16_t* s) {
    m_text += s ? s : u"";
    return *this;
  }
  CString& operator+=(char16_t ch) {
    m_text += ch;
    return *this;
  }
  friend CString operator+(CString a, const CString& b) { return a += b; }
  friend CString operator+(CString a, const char16_t* b) { return a += b; }
  friend CString operator+(const char16_t* a, const CString& b) { return CString(a) += b; }
  friend CString operator+(CString a, char16_t b) { return a += b; }
  friend bool operator==(const CString& a, const CString& b) { return a.m_text == b.m_text; }
  friend bool operator==(const CString& a, const char16_t* b) { return a.m_text == (b ? b : u""); }
  friend bool operator<(const CString& a, const CString& b) { return a.m_text < b.m_text; }

  int Compare(const char16_t* s) const { return m_text.compare(s ? s : u""); }
  int CompareNoCase(const char16_t* s) const;
  int Find(char16_t ch, int start = 0) const;
  int Find(const char16_t* s, int start = 0) const;
  int ReverseFind(char16_t ch) const;
  CString Left(int n) const;
  CString Right(int n) const;
  CString Mid(int first, int count = -1) const;
  CString& TrimLeft();
  CString& TrimRight();
  CString& Trim() { return TrimLeft().TrimRight(); }
  int Replace(const char16_t* from, const char16_t* to);
  int Replace(char16_t from, char16_t to);
  CString& MakeUpper();
  CString& MakeLower();

  // printf formats over UTF-16: %d %i %u %x %X %c %s %f %g %e %% with flags,
  // width and precision; %s and %ls take char16_t strings, %hs an 8-bit one.
  // Takes the skin's string resource `id`; FALSE, leaving the text, when the
  // skin has none.
  BOOL LoadString(UINT id);

  void Format(const char16_t* format, ...);
  void AppendFormat(const char16_t* format, ...);

private:
  std::u16string m_text;
};

using LPCWSTR = const char16_t*;
using LPWSTR = char16_t*;
using WCHAR = char16_t;
using TCHAR = char16_t;
