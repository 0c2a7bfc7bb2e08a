// A ".voice" file: "key=value" lines naming the Timbre fields, "#" comments
// and blank lines; every field has a range, and a key may be left out.
#include <charconv>
#include <fstream>
#include <sstream>

#include "voice_render.h"

namespace sinvox {
namespace {

constexpr std::streamsize kMaxFileBytes = 64 * 1024;

// Ties a key in the file to the Timbre member it sets and the range accepted for it, both ends
// included.
struct Field {
  std::string_view key;
  float Timbre::*member;
  float low;
  float high;
};

constexpr Field kFields[] = {
    {"formantScale", &Timbre::formantScale, 0.5f, 2.0f},
    {"brightness", &Timbre::brightness, 0.0f, 1.0f},
    {"breathiness", &Timbre::breathiness, 0.0f, 1.0f},
    {"basePitchHz", &Timbre::basePitchHz, 40.0f, 1000.0f},
};

// The result is a view into text and must not outlive it. Trimming the carriage return lets files
// with Windows line ends through.
std::string_view Trim(std::string_view text) {
  const size_t first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  const size_t last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

bool ParseNumber(std::string_view text, float& value) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  // The number has to use up the whole text, so "1.0x" fails, as does an empty value.
  return ec == std::errc() && ptr == end;
}

bool ApplyLine(std::string_view line, Timbre& timbre) {
  const size_t eq = line.find('=');
  if (eq == std::string_view::npos) return false;
  const std::string_view key = Trim(line.substr(0, eq));
  float value = 0;
  if (!ParseNumber(Trim(line.substr(eq + 1)), value)) return false;
  for (const Field& field : kFields) {
    if (field.key != key) continue;
    // Written as a negated range test so that NaN, which from_chars can parse, is refused as well.
    if (!(value >= field.low && value <= field.high)) return false;
    timbre.*field.member = value;
    return true;
  }
  return false;
}

}  // namespace

bool ReadTimbre(const std::string& path, Timbre& out) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  // One byte more than the limit is asked for, so that a file that is too long shows in gcount
  // without being read whole.
  std::string text(kMaxFileBytes + 1, '\0');
  file.read(text.data(), kMaxFileBytes + 1);
  if (file.bad() || file.gcount() > kMaxFileBytes) return false;
  text.resize(static_cast<size_t>(file.gcount()));

  // Keys left out keep these defaults, a repeated key takes its last value, and out is written
  // only after every line has passed.
  Timbre timbre;
  int fields = 0;
  std::istringstream lines(text);
  for (std::string raw; std::getline(lines, raw);) {
    const std::string_view line = Trim(raw);
    if (line.empty() || line[0] == '#') continue;
    if (!ApplyLine(line, timbre)) return false;
    ++fields;
  }
  if (fields == 0) return false;
  out = timbre;
  return true;
}

}  // namespace sinvox
