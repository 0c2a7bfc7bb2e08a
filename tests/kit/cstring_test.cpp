// The framework string over UTF-16.
#include <gtest/gtest.h>

#include "cstring.h"

namespace {

TEST(KitCString, FormatCoversTheConversionsTheProgramUses) {
  struct Case {
    const char16_t* expected;
    CString got;
  };
  auto format = [](const char16_t* f, auto... args) {
    CString s;
    s.Format(f, args...);
    return s;
  };
  // The padded rows show the rules: %02d makes 0 into 00, %4d puts two spaces before -3, and %hs
  // takes a narrow string into the UTF-16 text.
  const Case cases[] = {
      {u"120.00", format(u"%d.%02d", 120, 0)},
      {u"3/4", format(u"%d/%d", 3, 4)},
      {u" 7", format(u" %d", 7)},
      {u"音量 85", format(u"音量 %d", 85)},
      {u"啊[a]", format(u"%s[%s]", u"啊", u"a")},
      {u"50%", format(u"%d%%", 50)},
      {u"1:2:030", format(u"%d:%d:%03d", 1, 2, 30)},
      {u"Splash\\SS_loop-07.png", format(u"Splash\\SS_loop-%02d.png", 7)},
      {u"1/16", format(u"1/%d", 16)},
      {u"ff|  -3|x", format(u"%x|%4d|%c", 255, -3, u'x')},
      {u"2.5", format(u"%.1f", 2.5)},
      {u"E10001", format(u"E%05u", 10001u)},
      {u"abc", format(u"%hs", "abc")},
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.expected);
  CString s(u"a");
  s.AppendFormat(u"%d", 1);
  EXPECT_EQ(s, u"a1");
}

TEST(KitCString, PartsSearchesAndEdits) {
  CString path(u"C:\\Zova\\voice\\song.bin");
  // The last backslash is at index 13, so Left(13) leaves it out and Mid(14) starts just behind
  // it.
  const int slash = path.ReverseFind(u'\\');
  EXPECT_EQ(path.Left(slash), u"C:\\Zova\\voice");
  EXPECT_EQ(path.Mid(slash + 1), u"song.bin");
  EXPECT_EQ(path.Right(3), u"bin");
  EXPECT_EQ(path.Find(u"Zova"), 3);
  EXPECT_EQ(path.Find(u'x'), -1);
  // A start beyond the end gives an empty string.
  EXPECT_EQ(path.Mid(100), u"");
  // Replace answers the number of characters it exchanged.
  EXPECT_EQ(path.Replace(u'\\', u'/'), 3);
  EXPECT_EQ(path, u"C:/Zova/voice/song.bin");
  CString padded(u"  词 \t");
  EXPECT_EQ(padded.Trim(), u"词");
  EXPECT_EQ(CString(u"Zova").CompareNoCase(u"zOVA"), 0);
  CString buffer;
  char16_t* p = buffer.GetBuffer(9);
  p[0] = u'h';
  p[1] = u'a';
  p[2] = 0;
  // Without a length given, ReleaseBuffer takes the text up to the zero written at index 2, so
  // that terminator must be in place first.
  buffer.ReleaseBuffer();
  EXPECT_EQ(buffer.GetLength(), 2);
}

}  // namespace
