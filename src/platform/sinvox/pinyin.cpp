#include "pinyin.h"

#include <dlfcn.h>
#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <memory>

#include "dictionary_file.h"

namespace sinvox {
namespace {

constexpr int kBase = 30;
constexpr int kMaxSymbols = 5;
constexpr int kZh = 27, kCh = 28, kSh = 29;

// Symbols of a toneless pinyin in reading order; empty when it has none
// that fit.
std::vector<int> Symbols(std::string_view pinyin) {
  std::vector<int> out;
  for (size_t i = 0; i < pinyin.size(); ++i) {
    char c = pinyin[i];
    if (c < 'a' || c > 'z') return {};
    if (i + 1 < pinyin.size() && pinyin[i + 1] == 'h' && (c == 'z' || c == 'c' || c == 's')) {
      out.push_back(c == 'z' ? kZh : c == 'c' ? kCh : kSh);
      ++i;
    } else {
      out.push_back(c - 'a' + 1);
    }
  }
  if (out.size() > size_t(kMaxSymbols)) return {};
  return out;
}

// The next blank-separated field of a line, taken off its front.
std::string_view NextField(std::string_view& line) {
  constexpr std::string_view kBlanks = " \t\r\v\f";
  const size_t first = std::min(line.find_first_not_of(kBlanks), line.size());
  const size_t end = std::min(line.find_first_of(kBlanks, first), line.size());
  std::string_view field = line.substr(first, end - first);
  line.remove_prefix(end);
  return field;
}

// "<hex code point> <pinyin><tone>"; other lines are left out.
void ReadTableLine(std::string_view line, PinyinTable& table) {
  std::string_view hex = NextField(line), reading = NextField(line);
  if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
  unsigned long code = 0;
  if (std::from_chars(hex.data(), hex.data() + hex.size(), code, 16).ec != std::errc() || reading.size() < 2) return;
  const char digit = reading.back();
  if (digit < '1' || digit > '5') return;
  table[char32_t(code)] = {std::string(reading.substr(0, reading.size() - 1)), digit - '0'};
}

}  // namespace

int EncodeSyllable(std::string_view pinyin, int tone) {
  if (tone < 1 || tone > 5) return -1;
  std::vector<int> symbols = Symbols(pinyin);
  if (symbols.empty()) return -1;
  int code = 0;
  for (size_t i = symbols.size(); i-- > 0;) code = code * kBase + symbols[i];
  return code * 8 + tone;
}

bool DecodeSyllable(int code, std::string& pinyin, int& tone) {
  pinyin.clear();
  tone = 0;
  if (code == 0) return true;
  if (code < 0) return false;
  tone = code % 8;
  if (tone < 1 || tone > 5) return false;
  for (int rest = code / 8; rest > 0; rest /= kBase) {
    int s = rest % kBase;
    if (s == 0) return false;
    if (s == kZh) pinyin += "zh";
    else if (s == kCh) pinyin += "ch";
    else if (s == kSh) pinyin += "sh";
    else pinyin += char('a' + s - 1);
  }
  return true;
}

const PinyinTable* LoadPinyinTable(const std::string& folder) {
  return LoadDictionaryFile<PinyinTable>(folder, "pinyin.txt", [](const std::string& path) {
    std::unique_ptr<PinyinTable> table;
    std::ifstream in(path, std::ios::binary);
    if (!in) return table;
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    table = std::make_unique<PinyinTable>();
    table->reserve(text.size() / 10);
    for (size_t start = 0; start < text.size();) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      ReadTableLine(std::string_view(text).substr(start, end - start), *table);
      start = end + 1;
    }
    if (table->empty()) table.reset();
    return table;
  });
}

const PinyinTable* DefaultPinyinTable() {
  Dl_info info{};
  if (!dladdr(reinterpret_cast<void*>(&DefaultPinyinTable), &info) || !info.dli_fname) return nullptr;
  std::string library = info.dli_fname;
  size_t slash = library.rfind('/');
  std::string folder = slash == std::string::npos ? "." : library.substr(0, slash);
  return LoadPinyinTable(folder + "/dict/");
}

std::vector<GbkChar> SplitGbk(std::string_view text) {
  std::vector<GbkChar> out;
  iconv_t cd = iconv_open("UTF-32LE", "GBK");
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back({text.substr(i, 1), lead});
      ++i;
      continue;
    }
    size_t n = (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    GbkChar c{text.substr(i, n), 0};
    if (n == 2 && cd != reinterpret_cast<iconv_t>(-1)) {
      char in[2] = {text[i], text[i + 1]};
      unsigned char outBytes[4] = {};
      char* inPtr = in;
      char* outPtr = reinterpret_cast<char*>(outBytes);
      size_t inLeft = 2, outLeft = 4;
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
      if (iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft) != size_t(-1) && outLeft == 0)
        c.code = char32_t(outBytes[0] | outBytes[1] << 8 | outBytes[2] << 16 | outBytes[3] << 24);
    }
    out.push_back(c);
    i += n;
  }
  if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
  return out;
}

}  // namespace sinvox
