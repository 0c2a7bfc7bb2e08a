#include "midi.h"

#include "ansi_text.h"
#include "import_file.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

constexpr std::size_t kHeaderBytes = 14;
constexpr std::size_t kChunkHeaderBytes = 8;

std::uint16_t readBig16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] << 8 | p[1]); }

std::uint32_t readBig32(const std::uint8_t* p) {
  return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 | p[3];
}

// One event of a track scan that a caller may want; everything else is only
// stepped over.
struct MidiEvent {
  enum Kind { NoteOn, NoteOff, Name, Tempo } kind;
  std::int32_t time = 0;
  int key = 0;
  std::span<const std::uint8_t> text;  // Name
  std::uint32_t tempo = 0;             // Tempo: microseconds per quarter note
};

// Steps through one track chunk and hands each note, name and tempo event to
// onEvent, which answers false to stop the scan (the scan then answers
// false). An event cut off by the end of the chunk, or a time beyond int32,
// ends the scan there.
template <typename OnEvent>
bool scanTrack(std::span<const std::uint8_t> data, OnEvent&& onEvent) {
  std::size_t pos = 0;
  std::uint8_t status = 0;
  std::int64_t time = 0;
  auto has = [&](std::size_t n) { return data.size() - pos >= n; };
  auto skipVarLenBody = [&](std::span<const std::uint8_t>* body) {
    std::uint32_t n = 0;
    if (!Midi::ReadVarLen(data, pos, n) || !has(n)) return false;
    if (body) *body = data.subspan(pos, n);
    pos += n;
    return true;
  };
  while (pos < data.size()) {
    std::uint32_t delta = 0;
    if (!Midi::ReadVarLen(data, pos, delta)) break;
    time += delta;
    if (time > std::numeric_limits<std::int32_t>::max() || pos >= data.size()) break;
    if (data[pos] >= 0x80) status = data[pos++];
    MidiEvent event{};
    event.time = static_cast<std::int32_t>(time);
    switch (status >> 4) {
      case 0x8:
      case 0x9: {
        if (!has(2)) return true;
        event.key = data[pos];
        bool sounding = (status >> 4) == 0x9 && data[pos + 1] != 0;
        pos += 2;
        if (event.key > 127) continue;  // not a key: no note to start or end
        event.kind = sounding ? MidiEvent::NoteOn : MidiEvent::NoteOff;
        if (!onEvent(event)) return false;
        continue;
      }
      case 0xA:
      case 0xB:
      case 0xE:
        if (!has(2)) return true;
        pos += 2;
        continue;
      case 0xC:
      case 0xD:
        if (!has(1)) return true;
        pos += 1;
        continue;
      case 0xF:
        break;
      default:
        continue;  // no status yet: only the delta time was consumed
    }
    if (status == 0xF0 || status == 0xF7) {
      if (!skipVarLenBody(nullptr)) return true;
      continue;
    }
    if (status != 0xFF) continue;
    if (!has(1)) return true;
    std::uint8_t type = data[pos++];
    switch (type) {
      case 0x00:
      case 0x59:
        if (!has(3)) return true;
        pos += 3;
        break;
      case 0x2F:
        if (!has(2)) return true;
        pos += 2;
        break;
      case 0x51:
        if (!has(4)) return true;
        event.kind = MidiEvent::Tempo;
        event.tempo = std::uint32_t{data[pos + 1]} << 16 | std::uint32_t{data[pos + 2]} << 8 | data[pos + 3];
        pos += 4;
        if (!onEvent(event)) return false;
        break;
      case 0x58:
        if (!has(5)) return true;
        pos += 5;
        break;
      case 0x03:
        if (!skipVarLenBody(&event.text)) return true;
        event.kind = MidiEvent::Name;
        if (!onEvent(event)) return false;
        break;
      default:
        if (!skipVarLenBody(nullptr)) return true;
        break;
    }
  }
  return true;
}

// A tempo event of 0, or one so fast that its BPM x 100 would not fit the
// program's tempo, is damage, not a tempo.
bool tempoToBpm(std::uint32_t microsPerQuarter, float& bpm) {
  if (microsPerQuarter == 0) return false;
  bpm = 60000000.0f / static_cast<float>(microsPerQuarter);
  return bpm <= kMaxImportBpm;
}

std::u16string nameFromBytes(std::span<const std::uint8_t> text) {
  auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  return FromAnsi(std::string_view(reinterpret_cast<const char*>(text.data()),
                                   static_cast<std::size_t>(end - text.begin())));
}

}  // namespace

bool Midi::ReadVarLen(std::span<const std::uint8_t> data, std::size_t& pos, std::uint32_t& value) {
  std::uint32_t sum = 0;
  for (std::size_t i = 0; i < 4 && pos + i < data.size(); ++i) {
    std::uint8_t b = data[pos + i];
    sum = sum << 7 | (b & 0x7Fu);
    if (b < 0x80) {
      pos += i + 1;
      value = sum;
      return true;
    }
  }
  return false;
}

bool Midi::Open(std::u16string_view path) {
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, kMaxFileBytes, bytes)) {
    Clear();
    return false;
  }
  return ParseBytes(std::move(bytes));
}

bool Midi::Parse(const std::uint8_t* data, std::size_t size) {
  return ParseBytes(std::vector<std::uint8_t>(data, data + size));
}

bool Midi::ParseBytes(std::vector<std::uint8_t> bytes) {
  Clear();
  bytes_ = std::move(bytes);
  if (bytes_.size() < kHeaderBytes) {
    Clear();
    return false;
  }
  // The header's id, length and format are not needed: tracks follow at 14.
  int trackCount = readBig16(&bytes_[10]);
  division_ = readBig16(&bytes_[12]);
  // A time-code division (high bit set) is no tick count.
  bool ok = division_ != 0 && (division_ & 0x8000) == 0 && ParseTracks(std::min(trackCount, kMaxTracks));
  if (!ok) Clear();
  return ok;
}

bool Midi::ParseTracks(int count) {
  std::size_t pos = kHeaderBytes;
  for (int i = 0; i < count; ++i) {
    if (bytes_.size() - pos < kChunkHeaderBytes) return false;
    std::size_t length = readBig32(&bytes_[pos + 4]);  // the chunk id is not tested
    pos += kChunkHeaderBytes;
    if (length > bytes_.size() - pos) return false;
    Track& track = tracks_.emplace_back(Track{pos, length, 0, {}});
    pos += length;
    bool ok = scanTrack(TrackData(track), [&](const MidiEvent& event) {
      switch (event.kind) {
        case MidiEvent::NoteOn:
          ++track.noteOnCount;
          return true;
        case MidiEvent::NoteOff:
          return true;
        case MidiEvent::Name:
          track.name = nameFromBytes(event.text);
          return true;
        case MidiEvent::Tempo:
          return tempoToBpm(event.tempo, tempo_);
      }
      return true;
    });
    if (!ok) return false;
  }
  return true;
}

void Midi::Clear() {
  bytes_.clear();
  tracks_.clear();
  division_ = 0;
  tempo_ = 0;
}

std::span<const std::uint8_t> Midi::TrackData(const Track& track) const {
  return std::span<const std::uint8_t>(bytes_).subspan(track.offset, track.length);
}

int Midi::GetTrackNoteCount(int track) const { return ValidTrack(track) ? tracks_[track].noteOnCount : 0; }

std::u16string Midi::GetTrackName(int track) const { return ValidTrack(track) ? tracks_[track].name : u""; }

int Midi::GetTrackNotes(int track, std::vector<MidiNote>& notes) const {
  notes.clear();
  if (!ValidTrack(track)) return 0;
  notes.reserve(static_cast<std::size_t>(tracks_[track].noteOnCount));
  // Per key, the notes still waiting for their end, latest last: an end
  // closes the latest open note of its key, whatever its channel.
  std::array<std::vector<std::size_t>, 128> open;
  scanTrack(TrackData(tracks_[track]), [&](const MidiEvent& event) {
    if (event.kind != MidiEvent::NoteOn && event.kind != MidiEvent::NoteOff) return true;
    std::vector<std::size_t>& waiting = open[event.key];
    if (event.kind == MidiEvent::NoteOn) {
      waiting.push_back(notes.size());
      notes.push_back({event.time, 0, event.key});
    } else if (!waiting.empty()) {
      MidiNote& note = notes[waiting.back()];
      note.length = event.time - note.start;
      if (note.length != 0) waiting.pop_back();  // a zero length still waits
    }
    return true;
  });
  return 1;
}
