#include "data_files.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <cppjieba/Unicode.hpp>
#include <limonp/StringUtil.hpp>

#include "report_error.h"
#include "word_length.h"

namespace lexcut {

namespace {

using Columns = std::vector<std::string>;
using ColumnViews = std::vector<std::string_view>;

// A directory or a FIFO opens as a stream too; only a regular file is data.
bool OpenDataFile(const std::string& path, std::ifstream& file) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    file.open(path, std::ios::binary);
  }
  if (!file.is_open()) {
    ReportError("cannot open data file '" + path + "'");
    return false;
  }
  return true;
}

// The whole file at once: a dictionary of hundreds of thousands of lines
// is checked in a fraction of the time a stream read line by line takes.
bool ReadDataFile(const std::string& path, std::string& text) {
  std::ifstream file;
  if (!OpenDataFile(path, file)) {
    return false;
  }
  file.seekg(0, std::ios::end);
  const std::streamoff size = file.tellg();
  file.seekg(0, std::ios::beg);
  text.resize(size > 0 ? static_cast<std::size_t>(size) : 0);
  if (!file.read(text.data(), static_cast<std::streamsize>(text.size()))) {
    ReportError("cannot read data file '" + path + "'");
    return false;
  }
  return true;
}

// The lines of a text as std::getline gives them: split at '\n', with no
// empty line after a last '\n'.
class Lines {
public:
  explicit Lines(std::string_view text) : rest_(text) {}

  // A plain loop: memchr costs more than it saves on lines this short.
  bool Next(std::string_view& line) {
    if (rest_.empty()) {
      return false;
    }
    std::size_t end = 0;
    while (end < rest_.size() && rest_[end] != '\n') {
      ++end;
    }
    line = rest_.substr(0, end);
    rest_.remove_prefix(std::min(end + 1, rest_.size()));
    return true;
  }

private:
  std::string_view rest_;
};

// limonp::Split(line, columns, " ") as views into the line.
void SplitAtSpaces(std::string_view line, ColumnViews& columns) {
  columns.clear();
  std::size_t start = 0;
  for (std::size_t at = 0; at < line.size(); ++at) {
    if (line[at] == ' ') {
      columns.push_back(line.substr(start, at - start));
      start = at + 1;
    }
  }
  if (start < line.size()) {
    columns.push_back(line.substr(start));
  }
}

// cppjieba's own decoding, counting the characters without keeping them;
// false where cppjieba cannot decode the word.
bool CountCharacters(std::string_view word, std::size_t& count) {
  count = 0;
  for (std::size_t at = 0; at < word.size(); ++count) {
    const std::size_t length = cppjieba::DecodeUTF8ToRune(word.data() + at, word.size() - at).len;
    if (length == 0) {
      return false;
    }
    at += length;
  }
  return true;
}

// atof(weight) > 0, without a conversion for the whole numbers nearly
// every line holds.
bool IsPositiveWeight(std::string_view weight) {
  bool digits = !weight.empty();
  bool nonzero = false;
  for (const char c : weight) {
    digits = digits && c >= '0' && c <= '9';
    nonzero = nonzero || (c != '0');
  }
  return digits ? nonzero : std::atof(std::string(weight).c_str()) > 0.0;
}

bool Malformed(const std::string& path, std::size_t line_number) {
  ReportError("malformed line " + std::to_string(line_number) + " in '" + path + "'");
  return false;
}

bool Empty(const std::string& path) {
  ReportError("data file '" + path + "' is empty");
  return false;
}

// Weights of zero or less fail cppjieba's assertions; a word it cannot
// decode would be stored with a stale weight.
bool IsDictionaryLine(std::string_view line, ColumnViews& columns) {
  SplitAtSpaces(line, columns);
  std::size_t characters = 0;
  return columns.size() == 3 && CountCharacters(columns[0], characters) && FitsTrie(characters) &&
         IsPositiveWeight(columns[1]);
}

// cppjieba takes the first column of a line of one to three as the word;
// it stores nothing for other lines, and nothing it cannot decode.
bool IsUserDictionaryLine(std::string_view line, ColumnViews& columns) {
  SplitAtSpaces(line, columns);
  if (columns.empty() || columns.size() > 3) {
    return true;
  }
  std::size_t characters = 0;
  return !CountCharacters(columns[0], characters) || FitsTrie(characters);
}

// The HMM loader's own line reader: trimmed, skipping blank and '#' lines.
bool NextModelLine(std::ifstream& file, std::string& line, std::size_t& line_number) {
  while (std::getline(file, line)) {
    ++line_number;
    limonp::Trim(line);
    if (!line.empty() && !limonp::StartsWith(line, "#")) {
      return true;
    }
  }
  return false;
}

bool IsProbabilityRow(const std::string& line) {
  Columns columns;
  limonp::Split(line, columns, " ");
  return columns.size() == 4;
}

// "rune:probability" pairs separated by commas, each rune one character.
bool IsEmissionRow(const std::string& line) {
  Columns pairs;
  limonp::Split(line, pairs, ",");
  for (const std::string& pair : pairs) {
    Columns parts;
    limonp::Split(pair, parts, ":");
    std::size_t characters = 0;
    if (parts.size() != 2 || !CountCharacters(parts[0], characters) || characters != 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckDictionary(const std::string& path) {
  std::string text;
  if (!ReadDataFile(path, text)) {
    return false;
  }
  Lines lines(text);
  std::string_view line;
  ColumnViews columns;  // reused: the dictionary has hundreds of thousands of lines
  std::size_t line_number = 0;
  while (lines.Next(line)) {
    ++line_number;
    if (!IsDictionaryLine(line, columns)) {
      return Malformed(path, line_number);
    }
  }
  return line_number > 0 || Empty(path);
}

bool CheckHmmModel(const std::string& path) {
  std::ifstream file;
  if (!OpenDataFile(path, file)) {
    return false;
  }
  // One row of start probabilities, four of transitions, four of emissions.
  std::string line;
  std::size_t line_number = 0;
  for (int row = 0; row < 9; ++row) {
    if (!NextModelLine(file, line, line_number)) {
      ReportError("HMM model '" + path + "' ends early");
      return false;
    }
    const bool fits = row < 5 ? IsProbabilityRow(line) : IsEmissionRow(line);
    if (!fits) {
      return Malformed(path, line_number);
    }
  }
  return true;
}

bool CheckUserDictionaries(const std::string& paths) {
  if (paths.empty()) {
    return true;
  }
  // cppjieba rejects none of their lines; only a word too long to keep is
  // refused here.
  for (const std::string& path : limonp::Split(paths, "|;")) {
    std::string text;
    if (!ReadDataFile(path, text)) {
      return false;
    }
    Lines lines(text);
    std::string_view line;
    ColumnViews columns;
    for (std::size_t line_number = 1; lines.Next(line); ++line_number) {
      if (!IsUserDictionaryLine(line, columns)) {
        return Malformed(path, line_number);
      }
    }
  }
  return true;
}

bool CheckIdfTable(const std::string& path) {
  std::string text;
  if (!ReadDataFile(path, text)) {
    return false;
  }
  // cppjieba skips malformed lines but counts them in the average, which
  // it asserts to be positive.
  Lines lines(text);
  std::string_view line;
  std::size_t line_count = 0;
  double idf_sum = 0.0;
  ColumnViews columns;
  for (; lines.Next(line); ++line_count) {
    SplitAtSpaces(line, columns);
    if (columns.size() == 2) {
      idf_sum += std::atof(std::string(columns[1]).c_str());
    }
  }
  if (line_count == 0) {
    return Empty(path);
  }
  if (!(idf_sum / line_count > 0.0)) {
    ReportError("IDF table '" + path + "' has no positive average");
    return false;
  }
  return true;
}

bool CheckStopWords(const std::string& path) {
  std::ifstream file;
  if (!OpenDataFile(path, file)) {
    return false;
  }
  std::string line;
  return std::getline(file, line) || Empty(path);
}

}  // namespace lexcut
