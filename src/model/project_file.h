// The project file (.zvp): a sequence of little-endian binary records, each
// followed by one byte 10. The writer builds the whole file in memory and
// replaces the old file only when every byte reached the disk; the reader
// takes the whole file into memory and parses it with bounds checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "param_line.h"
#include "win_types.h"

class CZovaDoc;
class Segment;
class TrackData;

constexpr int PROJECT_VERSION = 101;
constexpr std::uint8_t RECORD_END = 10;
// Larger files are not read: no project comes near it, and it bounds what
// a broken file can make the reader allocate.
constexpr std::size_t MAX_PROJECT_BYTES = std::size_t{256} << 20;

// wParam of WM_AUDIO_SEGMENT_CREATED for a segment made by the reader: the
// handler only loads the WAV file at the segment's path when it exists,
// shows no dialog, converts nothing and leaves pos as read. A refusal
// leaves the segment placed with its path, so that the next save keeps it.
constexpr WPARAM AUDIO_SEGMENT_FROM_PROJECT = 1;

// Results of WriteProject.
constexpr int PROJECT_WRITTEN = 1;
// Nothing written, an old file untouched; also for a path that names
// something else than a regular file (a FIFO, a device, a folder).
constexpr int PROJECT_NOT_CREATED = -1;
constexpr int PROJECT_WRITE_FAILED = -2;  // a write, the flush or the close failed; an old file is untouched
constexpr int PROJECT_TOO_LARGE = -3;     // larger than MAX_PROJECT_BYTES, which no reader takes; nothing written

// Results of ReadProject. From -1 to -26: the record whose end byte is
// missing or wrong; from -27 on: a value the program cannot use.
constexpr int PROJECT_READ = 1;
constexpr int PROJECT_NOT_OPENED = 0;
constexpr int PROJECT_END_VERSION = -1;
constexpr int PROJECT_OLD_VERSION = -2;  // 100 or lower
constexpr int PROJECT_END_TEMPO_COUNT = -3;
constexpr int PROJECT_END_TEMPO = -4;
constexpr int PROJECT_END_BEAT_COUNT = -5;
constexpr int PROJECT_END_BEAT = -6;
constexpr int PROJECT_END_TRACK_COUNT = -7;
constexpr int PROJECT_END_TRACK_TYPE = -8;
constexpr int PROJECT_END_TRACK_HEADER = -9;  // speech or singing
constexpr int PROJECT_END_SPEAK_SEGMENT_HEADER = -10;
constexpr int PROJECT_END_TEXT = -11;
constexpr int PROJECT_END_PROSODY = -12;
constexpr int PROJECT_END_PHONEME_COUNT = -13;
constexpr int PROJECT_END_PHONEME = -14;
constexpr int PROJECT_END_SING_SEGMENT_HEADER = -14;
constexpr int PROJECT_END_NOTE_COUNT = -15;
constexpr int PROJECT_END_NOTE = -16;
constexpr int PROJECT_END_VOL_GENERATED = -17;  // the eight lists follow in file order, to -24
constexpr int PROJECT_END_VIF_USER = -24;
constexpr int PROJECT_END_AUDIO_TRACK_HEADER = -25;
constexpr int PROJECT_END_AUDIO_SEGMENT = -26;
constexpr int PROJECT_NEW_VERSION = -27;      // above 101
constexpr int PROJECT_BAD_TEMPO = -28;        // a tempo of 0 or below, a tick below 0, or none at tick 0
constexpr int PROJECT_BAD_BEAT = -29;         // a signature the time-signature dialog cannot make, or none at bar 0
constexpr int PROJECT_BAD_KEY = -30;          // a note key outside 0-127
constexpr int PROJECT_COUNT_TOO_LARGE = -31;  // more records than the rest of the file can hold
constexpr int PROJECT_TOO_MANY_TRACKS = -32;  // a fifth track of a kind
constexpr int PROJECT_BAD_SEGMENT = -33;      // a negative width, or an end past the last tick

// A text the file could not keep as it is: the ANSI code page has no form
// for some of its characters (an emoji, Korean), which the file holds as
// "?". Only these three texts go into the file in that code page; names,
// lyrics and pinyin are kept in UTF-16 and always come back as they were.
enum class ChangedTextKind { SpeechText, Syllable, AccompanimentPath };
struct ChangedText {
  ChangedTextKind kind = ChangedTextKind::SpeechText;
  const TrackData* track = nullptr;
  const Segment* segment = nullptr;
  int phoneme = -1;  // for a syllable: its index in the segment's records
};

// Writes the whole document to the path: 1, or a negative result above.
// When changedTexts is given, it receives, in file order, every text that
// was not written exactly, so that the save can tell the user which.
int WriteProject(const CZovaDoc* doc, std::u16string_view path, std::vector<ChangedText>* changedTexts = nullptr);
// Reads the file into the document, adding to what it holds: 1, 0 when the
// file cannot be read (also when it is not a regular file, such as a FIFO
// or a device, or is larger than MAX_PROJECT_BYTES), or a negative result
// above. What was read before a failure stays in the document (a speech or
// accompaniment track is added only whole; a singing track is added before
// its notes); the caller empties it again.
int ReadProject(CZovaDoc* doc, std::u16string_view path);

// The same on bytes in memory.
void WriteProjectBytes(const CZovaDoc& doc, std::vector<std::uint8_t>& file,
                       std::vector<ChangedText>* changedTexts = nullptr);
int ReadProjectBytes(CZovaDoc* doc, const std::uint8_t* data, std::size_t size);

// The bytes of a file being read, with a position that never passes the end.
struct RecordReader {
  const std::uint8_t* data = nullptr;
  std::size_t size = 0;
  std::size_t pos = 0;

  std::size_t Left() const { return size - pos; }
};

// A count of 1 or more replaces the line's points; 0 or below leaves the
// line as it is (a user line keeps its end points). 1; -1 the count's end
// missing, -2 a point's end missing, -3 more points than the file holds.
int ReadPointList(ParamLine& line, RecordReader& file);
// The byte read, -1 at the end of the file.
inline int ReadRecordEnd(RecordReader& file) { return file.Left() < 1 ? -1 : file.data[file.pos++]; }

// False at the end of the file (the destination is then untouched).
inline bool ReadInt32(RecordReader& file, std::int32_t& value) {
  if (file.Left() < 4) return false;
  const std::uint8_t* b = file.data + file.pos;
  value = static_cast<std::int32_t>(std::uint32_t{b[0]} | std::uint32_t{b[1]} << 8 | std::uint32_t{b[2]} << 16 |
                                    std::uint32_t{b[3]} << 24);
  file.pos += 4;
  return true;
}

inline bool ReadByte(RecordReader& file, std::uint8_t& value) {
  if (file.Left() < 1) return false;
  value = file.data[file.pos++];
  return true;
}
