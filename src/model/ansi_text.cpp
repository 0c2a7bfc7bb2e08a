/*
 * Converts text between UTF-16, code page 936 and UTF-8, and opens files by UTF-16 path. Pure
 * ASCII is copied unit by unit; other text goes through convert with an iconv descriptor kept per
 * thread and direction. The buffer functions convert the whole text first and then cut the result
 * to the room given.
 */
#include "ansi_text.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>

namespace {

// WideToAnsi relies on this code page's lead bytes to find character boundaries, so the two must
// change together.
constexpr const char* kAnsiCodePage = "CP936";

// One open iconv descriptor per direction and thread: opening one costs
// far more than converting a short text.
class Converter {
public:
  // A failed open leaves the value -1 in m_cd, which ok() tests before the descriptor is used or
  // closed.
  Converter(const char* to, const char* from) : m_cd(iconv_open(to, from)) {}
  ~Converter() {
    if (ok()) iconv_close(m_cd);
  }
  // A copy would close the same descriptor twice.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  bool ok() const { return m_cd != reinterpret_cast<iconv_t>(-1); }
  iconv_t get() {
    iconv(m_cd, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    return m_cd;
  }

private:
  iconv_t m_cd;
};

// Every code page here keeps ASCII byte for byte, and most texts are ASCII.
template <typename Out, typename In>
bool copyAscii(const In* in, std::size_t count, Out& out) {
  // The cast also handles signed char: byte 0xB0 becomes 0xFFFFFFB0 and fails the test. Empty
  // input passes, so it never opens a converter.
  if (!std::all_of(in, in + count, [](In c) { return static_cast<std::uint32_t>(c) < 0x80; })) return false;
  out.assign(in, in + count);
  return true;
}

// Converts with iconv; an input sequence the target cannot hold, or that
// is not valid in the source, becomes "?" in the output (and clears
// *exact when given).
template <typename Out>
Out convert(Converter& converter, const char* in, std::size_t inBytes, std::size_t unitBytes, bool* exact = nullptr) {
  Out out;
  if (!converter.ok()) {
    if (exact && inBytes > 0) *exact = false;
    return out;
  }
  iconv_t cd = converter.get();
  char* src = const_cast<char*>(in);
  char chunk[256];
  while (inBytes > 0) {
    char* dst = chunk;
    std::size_t room = sizeof chunk;
    // iconv moves src and dst forward and lowers inBytes and room by what it handled, so the next
    // pass resumes where this one stopped.
    std::size_t rc = iconv(cd, &src, &inBytes, &dst, &room);
    // Output made before an error is appended first, which keeps the "?" in its right place. The
    // byte count is turned into units: 6 bytes of UTF-16 are 3 units.
    out.append(reinterpret_cast<const typename Out::value_type*>(chunk),
               static_cast<std::size_t>(dst - chunk) / sizeof(typename Out::value_type));
    // E2BIG only means the chunk is full; the rest follows in the next pass.
    if (rc != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
    // EILSEQ or EINVAL: replace one source character and go on.
    std::size_t skip = unitBytes;
    // Only UTF-16 input has 2-byte units. Skipping both halves turns D83D DE00 into one "?"
    // instead of two. Byte input is skipped one byte at a time, so one bad sequence may give
    // several.
    if (unitBytes == 2 && inBytes >= 4) {
      char16_t unit;
      std::memcpy(&unit, src, 2);
      if (unit >= 0xD800 && unit < 0xDC00) skip = 4;  // a whole surrogate pair
    }
    // Keeps inBytes, which is unsigned, from wrapping below zero and sending the loop past the
    // input.
    skip = std::min(skip, inBytes);
    src += skip;
    inBytes -= skip;
    out.push_back(static_cast<typename Out::value_type>('?'));
    if (exact) *exact = false;
  }
  return out;
}

bool isHighSurrogate(char16_t c) { return c >= 0xD800 && c < 0xDC00; }

}  // namespace

std::string ToAnsi(std::u16string_view text, bool& exact) {
  // Set first because convert only ever clears it, and the ASCII path returns without touching it.
  exact = true;
  std::string out;
  if (copyAscii(text.data(), text.size(), out)) return out;
  // Opened at the thread's first non-ASCII text and closed when the thread ends. Naming the byte
  // order means iconv does not look for a byte order mark.
  thread_local Converter toAnsi(kAnsiCodePage, "UTF-16LE");
  return convert<std::string>(toAnsi, reinterpret_cast<const char*>(text.data()), text.size() * 2, 2, &exact);
}

std::string ToAnsi(std::u16string_view text) {
  bool exact = true;
  return ToAnsi(text, exact);
}

std::u16string FromAnsi(std::string_view ansi) {
  std::u16string out;
  if (copyAscii(ansi.data(), ansi.size(), out)) return out;
  thread_local Converter fromAnsi("UTF-16LE", kAnsiCodePage);
  return convert<std::u16string>(fromAnsi, ansi.data(), ansi.size(), 1);
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  if (copyAscii(text.data(), text.size(), out)) return out;
  thread_local Converter toUtf8("UTF-8", "UTF-16LE");
  return convert<std::string>(toUtf8, reinterpret_cast<const char*>(text.data()), text.size() * 2, 2);
}

std::u16string FromUtf8(std::string_view text, bool& exact) {
  exact = true;
  std::u16string out;
  if (copyAscii(text.data(), text.size(), out)) return out;
  thread_local Converter fromUtf8("UTF-16LE", "UTF-8");
  return convert<std::u16string>(fromUtf8, text.data(), text.size(), 1, &exact);
}

std::u16string FromUtf8(std::string_view text) {
  bool exact = true;
  return FromUtf8(text, exact);
}

// Runs the full conversion just to count, so a caller that needs the bytes too pays for it twice.
int GetAnsiLength(std::u16string_view text) { return static_cast<int>(ToAnsi(text).size()); }

void CopyToAnsi(std::u16string_view text, int n, char* buffer) {
  // A negative n counts as 0, and buffer[0] still receives the terminator.
  if (n < 0) n = 0;
  std::string ansi = ToAnsi(text);
  std::size_t count = std::min(ansi.size(), static_cast<std::size_t>(n));
  std::memcpy(buffer, ansi.data(), count);
  // Zeroes everything from the end of the text through byte n. With n = 5 and 3 bytes of text,
  // bytes 3, 4 and 5 become 0.
  std::memset(buffer + count, 0, static_cast<std::size_t>(n) - count + 1);
}

void AssignAnsi(const char* ansi, std::u16string& wide) { wide = ansi ? FromAnsi(ansi) : std::u16string(); }

void AnsiToWide(const char* ansi, char16_t* wide, std::size_t capacity) {
  // Without room for a terminator nothing is written; the check also keeps capacity - 1 from
  // wrapping.
  if (capacity == 0) return;
  std::u16string text = ansi ? FromAnsi(ansi) : std::u16string();
  std::size_t count = std::min(text.size(), capacity - 1);
  // Applies only when the text was cut. With capacity 3 and the units 0041 D83D DE00, count drops
  // from 2 to 1 rather than keep half a pair.
  if (count > 0 && count < text.size() && isHighSurrogate(text[count - 1])) --count;
  std::memcpy(wide, text.data(), count * 2);
  wide[count] = 0;
}

void WideToAnsi(const char16_t* wide, char* ansi, std::size_t capacity) {
  if (capacity == 0) return;
  std::string text = wide ? ToAnsi(wide) : std::string();
  // Cut at a character boundary: GBK lead bytes are 0x81 to 0xFE.
  std::size_t count = 0;
  while (count < text.size()) {
    std::size_t width = static_cast<unsigned char>(text[count]) >= 0x81 ? 2 : 1;
    // Stops before a character that does not fit whole. With capacity 4 and two 2-byte characters,
    // the second would need 4 of 3 usable bytes, so 2 bytes and the terminator are written.
    if (count + width > capacity - 1) break;
    count += width;
  }
  std::memcpy(ansi, text.data(), count);
  ansi[count] = 0;
}

std::FILE* OpenFile(std::u16string_view path, const char* mode) { return std::fopen(ToUtf8(path).c_str(), mode); }

// Tests by really opening the file, so permissions count as well as existence.
bool CanOpenFile(std::u16string_view path) {
  std::FILE* file = OpenFile(path, "rb");
  if (!file) return false;
  std::fclose(file);
  return true;
}
