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

// One event of a track that a reader may want; everything else is only
// stepped over.
struct MidiEvent {
  enum Kind { NoteOn, NoteOff, Name, Tempo } kind = NoteOn;
  std::int32_t time = 0;
  int key = 0;
  std::span<const std::uint8_t> text;  // Name
  std::uint32_t tempo = 0;             // Tempo: microseconds per quarter note
};

// Steps through one track chunk by the event and meta tables. An event cut
// off by the end of the chunk, or a time beyond int32, ends the track there.
class TrackScanner {
public:
  explicit TrackScanner(std::span<const std::uint8_t> data) : data_(data) {}

  // The next note, name or tempo event; false at the end of the track.
  bool Next(MidiEvent& event) {
    while (pos_ < data_.size()) {
      std::uint32_t delta = 0;
      if (!Midi::ReadVarLen(data_, pos_, delta)) break;
      time_ += delta;
      if (time_ > std::numeric_limits<std::int32_t>::max() || pos_ >= data_.size()) break;
      if (data_[pos_] >= 0x80) status_ = data_[pos_++];  // else running status
      event = MidiEvent{};
      event.time = static_cast<std::int32_t>(time_);
      Step step = StatusEvent(event);
      if (step == Step::Event) return true;
      if (step == Step::End) break;
    }
    pos_ = data_.size();
    return false;
  }

private:
  enum class Step { Event, Skipped, End };

  Step StatusEvent(MidiEvent& event) {
    switch (status_ >> 4) {
      case 0x8:
      case 0x9:
        return NoteEvent(event);
      case 0xA:
      case 0xB:
      case 0xE:
        return Skip(2);
      case 0xC:
      case 0xD:
        return Skip(1);
      case 0xF:
        if (status_ == 0xF0 || status_ == 0xF7) return SkipVarLenBody(nullptr);
        return status_ == 0xFF ? MetaEvent(event) : Step::Skipped;
      default:
        return Step::Skipped;  // no status yet: only the delta time was consumed
    }
  }

  Step NoteEvent(MidiEvent& event) {
    if (!Has(2)) return Step::End;
    event.key = data_[pos_];
    bool sounding = (status_ >> 4) == 0x9 && data_[pos_ + 1] != 0;
    pos_ += 2;
    if (event.key > 127) return Step::Skipped;  // no key: nothing starts or ends
    event.kind = sounding ? MidiEvent::NoteOn : MidiEvent::NoteOff;
    return Step::Event;
  }

  Step MetaEvent(MidiEvent& event) {
    if (!Has(1)) return Step::End;
    switch (data_[pos_++]) {
      case 0x00:
      case 0x59:
        return Skip(3);
      case 0x2F:
        return Skip(2);
      case 0x58:
        return Skip(5);
      case 0x51:
        if (!Has(4)) return Step::End;
        event.kind = MidiEvent::Tempo;
        event.tempo = std::uint32_t{data_[pos_ + 1]} << 16 | std::uint32_t{data_[pos_ + 2]} << 8 | data_[pos_ + 3];
        pos_ += 4;
        return Step::Event;
      case 0x03:
        event.kind = MidiEvent::Name;
        return SkipVarLenBody(&event.text) == Step::End ? Step::End : Step::Event;
      default:
        return SkipVarLenBody(nullptr);
    }
  }

  bool Has(std::size_t n) const { return data_.size() - pos_ >= n; }

  Step Skip(std::size_t n) {
    if (!Has(n)) return Step::End;
    pos_ += n;
    return Step::Skipped;
  }

  // A variable-length count, then that many bytes.
  Step SkipVarLenBody(std::span<const std::uint8_t>* body) {
    std::uint32_t n = 0;
    if (!Midi::ReadVarLen(data_, pos_, n) || !Has(n)) return Step::End;
    if (body) *body = data_.subspan(pos_, n);
    pos_ += n;
    return Step::Skipped;
  }

  std::span<const std::uint8_t> data_;
  std::size_t pos_ = 0;
  std::uint8_t status_ = 0;
  std::int64_t time_ = 0;
};

// A tempo event of 0, or one so fast that its BPM x 100 would not fit the
// program's tempo, is damage, not a tempo.
bool tempoToBpm(std::uint32_t microsPerQuarter, float& bpm) {
  if (microsPerQuarter == 0) return false;
  bpm = 60000000.0f / static_cast<float>(microsPerQuarter);
  return bpm <= kMaxImportBpm;
}

// Today's writers store names in UTF-8, older ones in the ANSI code page: a
// name that is valid UTF-8 throughout is taken as UTF-8 (plain ASCII reads
// the same either way).
std::u16string nameFromBytes(std::span<const std::uint8_t> text) {
  auto end = std::find(text.begin(), text.end(), std::uint8_t{0});
  const std::string_view bytes(reinterpret_cast<const char*>(text.data()),
                               static_cast<std::size_t>(end - text.begin()));
  bool utf8 = true;
  std::u16string name = FromUtf8(bytes, utf8);
  return utf8 ? name : FromAnsi(bytes);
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
    TrackScanner scanner(TrackData(track));
    MidiEvent event;
    while (scanner.Next(event)) {
      if (event.kind == MidiEvent::NoteOn) ++track.noteOnCount;
      if (event.kind == MidiEvent::Name) track.name = nameFromBytes(event.text);
      if (event.kind == MidiEvent::Tempo && !tempoToBpm(event.tempo, tempo_)) return false;
    }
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
  TrackScanner scanner(TrackData(tracks_[track]));
  MidiEvent event;
  while (scanner.Next(event)) {
    if (event.kind != MidiEvent::NoteOn && event.kind != MidiEvent::NoteOff) continue;
    std::vector<std::size_t>& waiting = open[event.key];
    if (event.kind == MidiEvent::NoteOn) {
      waiting.push_back(notes.size());
      notes.push_back({event.time, 0, event.key});
    } else if (!waiting.empty()) {
      MidiNote& note = notes[waiting.back()];
      note.length = event.time - note.start;
      if (note.length != 0) waiting.pop_back();  // a zero length still waits
    }
  }
  return 1;
}
