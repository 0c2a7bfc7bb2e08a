/*
 * Turns a toneless pinyin and its tone into one number and back, reads a table of character
 * readings from a mapped file, and cuts GBK text into characters with their Unicode code points.
 * ReadLine appends the readings; Read then puts them in order and drops duplicates, which the
 * binary search in Find depends on. The code point that SplitGbk gives a character is the key Find
 * takes.
 */
#include "pinyin.h"

#include <dlfcn.h>
#include <iconv.h>

#include <algorithm>
#include <charconv>
#include <memory>

#include "dictionary_file.h"
#include "mapped_file.h"

namespace sinvox {
namespace {

// Symbols are numbered 1 to 29 in base 30, so digit 0 means no symbol. Five digits stay below 30^5
// = 24300000, and eight times that still fits an int.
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
    // Such a pair counts as one symbol, which is how zhuang (zh, u, a, n, g) fits the limit of
    // five.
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

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

// The next blank-separated field of a line, taken off its front.
std::string_view NextField(std::string_view& line) {
  size_t first = 0;
  while (first < line.size() && IsBlank(line[first])) ++first;
  size_t end = first;
  while (end < line.size() && !IsBlank(line[end])) ++end;
  std::string_view field = line.substr(first, end - first);
  line.remove_prefix(end);
  return field;
}

}  // namespace

int EncodeSyllable(std::string_view pinyin, int tone) {
  if (tone < 1 || tone > 5) return -1;
  std::vector<int> symbols = Symbols(pinyin);
  if (symbols.empty()) return -1;
  int code = 0;
  // Going from the last symbol to the first leaves the first in the lowest digit: ma gives 13 + 1
  // * 30 = 43, and with tone 3 the code is 43 * 8 + 3 = 347.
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
  // Lowest digit first gives the letters in reading order: 347 leaves 43, which yields 13 (m),
  // then 1 (a). On a refusal the outputs may already be partly filled.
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

std::unique_ptr<PinyinTable> PinyinTable::Read(const std::string& path) {
  MappedFile file;
  if (!file.Open(path)) return nullptr;
  auto table = std::unique_ptr<PinyinTable>(new PinyinTable);
  std::string_view text = file.bytes();
  table->readings_.reserve(text.size() / 10);
  while (!text.empty()) {
    // The last line may lack its newline, so npos is brought down to the size of the text.
    const size_t end = std::min(text.find('\n'), text.size());
    table->ReadLine(text.substr(0, end));
    text.remove_prefix(std::min(end + 1, text.size()));
  }
  if (table->readings_.empty()) return nullptr;
  // The made table is in order already. Of the lines of one character the
  // last is kept: the first of each run, counted from the end.
  auto& readings = table->readings_;
  auto byCode = [](const auto& a, const auto& b) { return a.first < b.first; };
  // The sort has to be stable: the lines of one character must keep their file order for the later
  // one to win.
  if (!std::is_sorted(readings.begin(), readings.end(), byCode))
    std::stable_sort(readings.begin(), readings.end(), byCode);
  auto sameCode = [](const auto& a, const auto& b) { return a.first == b.first; };
  // Over reversed iterators unique gathers the kept entries at the back, and base() marks where
  // they begin: A1 A2 B1 becomes A2 B1 once the first place is erased.
  readings.erase(readings.begin(), std::unique(readings.rbegin(), readings.rend(), sameCode).base());
  return table;
}

// "<hex code point> <pinyin><tone>"; other lines are left out.
void PinyinTable::ReadLine(std::string_view line) {
  std::string_view hex = NextField(line), reading = NextField(line);
  if (hex.size() > 2 && hex[0] == '0' && (hex[1] == 'x' || hex[1] == 'X')) hex.remove_prefix(2);
  unsigned long code = 0;
  if (std::from_chars(hex.data(), hex.data() + hex.size(), code, 16).ec != std::errc() || reading.size() < 2) return;
  const char digit = reading.back();
  if (digit < '1' || digit > '5') return;
  readings_.push_back({char32_t(code), {std::string(reading.substr(0, reading.size() - 1)), digit - '0'}});
}

const Reading* PinyinTable::Find(char32_t c) const {
  auto found = std::lower_bound(readings_.begin(), readings_.end(), c,
                                [](const auto& entry, char32_t code) { return entry.first < code; });
  return found != readings_.end() && found->first == c ? &found->second : nullptr;
}

const PinyinTable* LoadPinyinTable(const std::string& folder) {
  return LoadDictionaryFile<PinyinTable>(folder, "pinyin.txt", PinyinTable::Read);
}

const PinyinTable* DefaultPinyinTable() {
  Dl_info info{};
  // Asks the loader which file holds this very function, so /opt/app/lib.so leads to
  // /opt/app/dict/.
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
    // A lead byte out of range or at the very end of the text stands alone with code 0, so the
    // loop still moves on.
    size_t n = (lead >= 0x81 && lead <= 0xFE && i + 1 < text.size()) ? 2 : 1;
    GbkChar c{text.substr(i, n), 0};
    if (n == 2 && cd != reinterpret_cast<iconv_t>(-1)) {
      char in[2] = {text[i], text[i + 1]};
      unsigned char outBytes[4] = {};
      char* inPtr = in;
      char* outPtr = reinterpret_cast<char*>(outBytes);
      size_t inLeft = 2, outLeft = 4;
      // Returns the converter to its initial state, so a pair that failed has no effect on the
      // next.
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
