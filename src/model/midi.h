// Reader of Standard MIDI Files for the note import: per track the sounding
// note-on count and the name, the file's tempo, and one track's notes in the
// file's own ticks. It knows nothing of the project.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct MidiNote {
  std::int32_t start = 0;   // absolute file ticks
  std::int32_t length = 0;  // file ticks; 0 when the note never ends
  std::int32_t key = 0;     // MIDI key 0-127
};

class Midi {
public:
  static constexpr int kMaxTracks = 1000;
  static constexpr std::size_t kMaxFileBytes = 64u << 20;

  Midi() = default;
  virtual ~Midi() = default;

  // False when the file does not open, is not a regular file, is larger
  // than kMaxFileBytes, or is damaged (see Parse); nothing is kept then.
  bool Open(std::u16string_view path);
  // False, with nothing kept, for a file shorter than its header or a track
  // chunk announces, a division of 0 or in time-code form, or a tempo event
  // of 0 or too small for the program's tempo to hold.
  bool Parse(const std::uint8_t* data, std::size_t size);

  int GetTrackCount() const { return static_cast<int>(tracks_.size()); }
  int GetDivision() const { return division_; }
  // BPM of the last tempo event in file order, 0 when there is none.
  float GetTempo() const { return tempo_; }
  // 0 and an empty name for a track index out of range.
  int GetTrackNoteCount(int track) const;
  std::u16string GetTrackName(int track) const;
  // Fills notes in the order of their note-ons; 0 for a track index out of
  // range, else 1.
  int GetTrackNotes(int track, std::vector<MidiNote>& notes) const;

  // Reads a variable-length quantity (at most four bytes) at pos and moves
  // pos past it; false when it runs past the data or is longer.
  static bool ReadVarLen(std::span<const std::uint8_t> data, std::size_t& pos, std::uint32_t& value);

private:
  struct Track {
    std::size_t offset = 0;  // of the chunk data in bytes_
    std::size_t length = 0;
    int noteOnCount = 0;
    std::u16string name;
  };

  bool ParseBytes(std::vector<std::uint8_t> bytes);
  bool ParseTracks(int count);
  void Clear();
  std::span<const std::uint8_t> TrackData(const Track& track) const;
  bool ValidTrack(int track) const { return track >= 0 && track < GetTrackCount(); }

  std::vector<std::uint8_t> bytes_;
  std::vector<Track> tracks_;
  int division_ = 0;
  float tempo_ = 0;
};
