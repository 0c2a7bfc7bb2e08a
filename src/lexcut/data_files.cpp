#include "data_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include <cppjieba/Unicode.hpp>
#include <limonp/StringUtil.hpp>

#include "report_error.h"
#include "word_length.h"

namespace lexcut {

namespace {

using Columns = std::vector<std::string>;

// A directory or a FIFO opens as a stream too; only a regular file is data.
bool OpenDataFile(const std::string& path, std::ifstream& file) {
  std::error_code error;
  if (std::filesystem::is_regular_file(path, error)) {
    file.open(path);
  }
  if (!file.is_open()) {
    ReportError("cannot open data file '" + path + "'");
    return false;
  }
  return true;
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
bool IsDictionaryLine(const std::string& line, Columns& columns) {
  limonp::Split(line, columns, " ");
  cppjieba::Unicode word;
  return columns.size() == 3 && cppjieba::DecodeUTF8RunesInString(columns[0], word) &&
         FitsTrie(word) && std::atof(columns[1].c_str()) > 0.0;
}

// cppjieba takes the first column of a line of one to three as the word;
// it stores nothing for other lines, and nothing it cannot decode.
bool IsUserDictionaryLine(const std::string& line, Columns& columns) {
  limonp::Split(line, columns, " ");
  if (columns.empty() || columns.size() > 3) {
    return true;
  }
  cppjieba::Unicode word;
  return !cppjieba::DecodeUTF8RunesInString(columns[0], word) || FitsTrie(word);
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
    cppjieba::Unicode rune;
    if (parts.size() != 2 || !cppjieba::DecodeUTF8RunesInString(parts[0], rune) ||
        rune.size() != 1) {
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckDictionary(const std::string& path) {
  std::ifstream file;
  if (!OpenDataFile(path, file)) {
    return false;
  }
  std::string line;
  Columns columns;  // reused: the dictionary has hundreds of thousands of lines
  std::size_t line_number = 0;
  while (std::getline(file, line)) {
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
    std::ifstream file;
    if (!OpenDataFile(path, file)) {
      return false;
    }
    std::string line;
    Columns columns;
    for (std::size_t line_number = 1; std::getline(file, line); ++line_number) {
      if (!IsUserDictionaryLine(line, columns)) {
        return Malformed(path, line_number);
      }
    }
  }
  return true;
}

bool CheckIdfTable(const std::string& path) {
  std::ifstream file;
  if (!OpenDataFile(path, file)) {
    return false;
  }
  // cppjieba skips malformed lines but counts them in the average, which
  // it asserts to be positive.
  std::string line;
  std::size_t line_count = 0;
  double idf_sum = 0.0;
  Columns columns;
  for (; std::getline(file, line); ++line_count) {
    limonp::Split(line, columns, " ");
    if (columns.size() == 2) {
      idf_sum += std::atof(columns[1].c_str());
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
