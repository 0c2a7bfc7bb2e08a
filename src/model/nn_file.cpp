#include "nn_file.h"

#include "import_file.h"

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

constexpr std::uint8_t kEndByte = 0xFF;  // ends a line like the end of the file
// The import turns a file unit into 60 ticks, which must fit an int32.
constexpr std::int64_t kMaxUnits = std::numeric_limits<std::int32_t>::max() / 60;
constexpr std::int32_t kMaxPitch = 127;

bool isSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view skipSign(std::string_view text, bool& negative) {
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  return text;
}

// Reads the leading integer of the text as atoi would (white space, a sign,
// digits; 0 without digits), whatever the process locale. False when it does
// not fit an int32.
bool parseInt(std::string_view text, std::int32_t& value) {
  bool negative = false;
  text = skipSign(text, negative);
  std::uint64_t magnitude = 0;
  std::errc error = std::from_chars(text.data(), text.data() + text.size(), magnitude).ec;
  if (error == std::errc::invalid_argument) magnitude = 0;
  std::uint64_t limit = std::uint64_t{std::numeric_limits<std::int32_t>::max()} + (negative ? 1 : 0);
  if (error == std::errc::result_out_of_range || magnitude > limit) return false;
  value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                             : static_cast<std::int64_t>(magnitude));
  return true;
}

// The same for a decimal number as atof would read it; false when it is out
// of a float's range.
bool parseFloat(std::string_view text, float& value) {
  bool negative = false;
  text = skipSign(text, negative);
  float magnitude = 0;
  std::errc error = std::from_chars(text.data(), text.data() + text.size(), magnitude).ec;
  if (error == std::errc::result_out_of_range) return false;
  if (error == std::errc::invalid_argument) magnitude = 0;
  value = negative ? -magnitude : magnitude;
  return true;
}

// Bytes of the text that fit maxBytes without splitting a double-byte
// character of the ANSI code page.
std::size_t ansiPrefixLength(std::string_view text, std::size_t maxBytes) {
  std::size_t n = 0;
  while (n < text.size()) {
    auto lead = static_cast<std::uint8_t>(text[n]);
    std::size_t width = lead >= 0x81 && lead <= 0xFE && n + 1 < text.size() ? 2 : 1;
    if (n + width > maxBytes) break;
    n += width;
  }
  return n;
}

void copyText(std::string_view text, std::array<char, 10>& field) {
  field.fill(0);
  text = text.substr(0, ansiPrefixLength(text, field.size() - 1));
  text.copy(field.data(), text.size());
}

}  // namespace

bool Nn::Open(std::u16string_view path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, kMaxFileBytes, bytes)) {
    Clear();
    return false;
  }
  return Parse(bytes.data(), bytes.size());
}

bool Nn::Parse(const std::uint8_t* data, std::size_t size) {
  Clear();
  text_ = std::string_view(reinterpret_cast<const char*>(data), size);
  // The tempo is read only when a space follows it; the four integers after
  // it are used by nothing.
  std::string_view line = ReadLine('\n');
  std::string_view token;
  float tempo = 0;
  if (!NextToken(line, ' ', token) || !parseFloat(token, tempo) || !(tempo > 0 && tempo <= kMaxImportBpm)) {
    Clear();
    return false;
  }
  tempo_ = tempo;
  std::int32_t count = 0;
  if (!parseInt(ReadLine('\n'), count)) count = 0;
  for (std::int32_t i = 0; i < count; ++i) {
    NnNote note;
    NoteLine read = ReadNote(ReadLine('\n'), note);
    if (read.filled) notes_.push_back(note);
    if (!read.more) break;
  }
  text_ = {};
  return true;
}

void Nn::Clear() {
  text_ = {};
  pos_ = 0;
  tempo_ = 0;
  notes_.clear();
}

std::string_view Nn::ReadLine(char delimiter) {
  auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(text_[i]); };
  while (pos_ < text_.size() && text_[pos_] == delimiter) ++pos_;
  std::size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != delimiter && at(pos_) != kEndByte) ++pos_;
  std::string_view line = text_.substr(start, pos_ - start);
  if (pos_ < text_.size()) ++pos_;  // the delimiter or the end byte
  return line;
}

bool Nn::NextToken(std::string_view& text, char delimiter, std::string_view& token) {
  std::size_t i = text.find(delimiter);
  if (i == std::string_view::npos) {
    text = text.substr(text.size());
    return false;
  }
  token = text.substr(0, i);
  text.remove_prefix(i + 1);
  return true;
}

// One note line: a token not used, the text (lyric and pinyin), start,
// length and pitch, and at least one more token. A line that stops short
// fills no note and ends the reading.
Nn::NoteLine Nn::ReadNote(std::string_view line, NnNote& note) {
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  std::string_view token;
  std::int32_t start = 0;
  std::int32_t length = 0;
  std::int32_t pitch = 0;
  if (!NextToken(line, ' ', token) || line.empty()) return {};
  if (!NextToken(line, ' ', token) || line.empty()) return {};
  copyText(token, note.lyric);
  copyText(token, note.pinyin);
  if (!NextToken(line, ' ', token) || line.empty() || !parseInt(token, start)) return {};
  if (!NextToken(line, ' ', token) || line.empty() || !parseInt(token, length)) return {};
  if (!NextToken(line, ' ', token) || !parseInt(token, pitch)) return {};
  if (std::abs(std::int64_t{start}) > kMaxUnits || std::abs(std::int64_t{length}) > kMaxUnits) return {};
  note.start = 2 * start;
  note.length = 2 * length;
  // A pitch outside the 128 key rows is no note; the lines after it are.
  std::int64_t value = 71 - std::int64_t{pitch};
  note.pitch = static_cast<std::int32_t>(value);
  return {value >= 0 && value <= kMaxPitch, !line.empty()};
}
