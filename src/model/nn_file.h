// Reader of .nn note text files for the note import: a tempo line, a count
// line and one line per note, texts in the ANSI code page.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

struct NnNote {
  std::array<char, 10> lyric{};   // zero-terminated ANSI text
  std::array<char, 10> pinyin{};  // the same text as the lyric
  std::int32_t start = 0;         // twice the file value
  std::int32_t length = 0;
  std::int32_t pitch = 0;  // 71 - the file value: 127 - the key value
};

class Nn {
public:
  static constexpr std::size_t kMaxFileBytes = 16u << 20;

  Nn() = default;
  virtual ~Nn() = default;

  // False when the file does not open, is not a regular file, is larger
  // than kMaxFileBytes, or does not parse; nothing is kept then.
  bool Open(std::u16string_view path);
  // False, with nothing kept, unless the first line gives a tempo above 0
  // and at most kMaxImportBpm.
  bool Parse(const std::uint8_t* data, std::size_t size);

  float GetTempo() const { return tempo_; }
  // The notes read: at most as many as the count line announces, fewer when
  // a line ends the reading early or holds a key outside 0-127.
  int GetNoteCount() const { return static_cast<int>(notes_.size()); }
  const std::vector<NnNote>& GetNotes() const { return notes_; }

private:
  struct NoteLine {
    bool filled = false;  // the record holds a note
    bool more = false;    // text followed the last token: read on
  };

  std::string_view ReadLine(char delimiter);
  static bool NextToken(std::string_view& text, char delimiter, std::string_view& token);
  static NoteLine ReadNote(std::string_view line, NnNote& note);
  void Clear();

  std::string_view text_;  // the file during Parse
  std::size_t pos_ = 0;
  float tempo_ = 0;
  std::vector<NnNote> notes_;
};
