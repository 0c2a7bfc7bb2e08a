/*
 * Turns GBK text into UTF-8 with a converter opened and closed within each call; the strict form
 * gives none on failure, where the printable form puts in fixed text.
 */
#include "ansi_path.h"

#include <iconv.h>

#include <cstring>

namespace sinvox {

std::optional<std::string> Utf8Path(const char* gbk) {
  if (!gbk) return std::nullopt;
  iconv_t cd = iconv_open("UTF-8", "CP936");
  if (cd == reinterpret_cast<iconv_t>(-1)) return std::nullopt;
  size_t inLeft = std::strlen(gbk);
  // No byte of code page 936 grows past three bytes of UTF-8.
  std::string out(inLeft * 3, '\0');
  char* in = const_cast<char*>(gbk);
  char* to = out.data();
  size_t outLeft = out.size();
  bool converted = iconv(cd, &in, &inLeft, &to, &outLeft) != size_t(-1);
  iconv_close(cd);
  if (!converted) return std::nullopt;
  // "a" and one Chinese character are three bytes of GBK: nine bytes of room, four used, five cut
  // off.
  out.resize(out.size() - outLeft);
  return out;
}

std::string PrintablePath(const char* gbk) {
  if (!gbk) return "(null)";
  return Utf8Path(gbk).value_or("(a path that is not GBK)");
}

}  // namespace sinvox
