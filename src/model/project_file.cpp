#include "project_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "ansi_text.h"
#include "file_beside.h"
#include "fixed_text.h"
#include "import_file.h"
#include "message_core.h"
#include "window_messages.h"
#include "zova_doc.h"

namespace {

namespace fs = std::filesystem;

// Lyric and pinyin take 8 units in a note record, without terminator.
constexpr std::size_t NOTE_TEXT_FILE_UNITS = NOTE_TEXT_UNITS - 1;

// The smallest size of each counted record, its record end included: a
// count that the rest of the file cannot hold is refused before any
// record is read.
constexpr std::size_t TEMPO_BYTES = 9;
constexpr std::size_t BEAT_BYTES = 13;
constexpr std::size_t TRACK_MIN_BYTES = 9;  // a type record of an unknown kind
constexpr std::size_t NOTE_BYTES = 85;
constexpr std::size_t POINT_BYTES = 9;
constexpr std::size_t PHONEME_MIN_BYTES = 15;
constexpr std::size_t SPEAK_SEGMENT_MIN_BYTES = 529 + 5 + 9 + 5;  // header, empty text, prosody, no phonemes

// The limits of the time-signature dialog.
constexpr int MAX_NUMERATOR = 255;
constexpr int MAX_DENOMINATOR = 32;

constexpr int MAX_KEY = 127;

// Writes records straight into the file; End closes each. The file grows
// ahead in large steps and is cut to its length when the writer goes.
// Texts the file cannot hold exactly are listed where the caller asked.
class RecordWriter {
public:
  RecordWriter(std::vector<std::uint8_t>& file, std::vector<ChangedText>* changedTexts)
      : m_file(file), m_used(file.size()), m_changedTexts(changedTexts) {}
  ~RecordWriter() { m_file.resize(m_used); }
  RecordWriter(const RecordWriter&) = delete;
  RecordWriter& operator=(const RecordWriter&) = delete;

  RecordWriter& Int32(std::int32_t value) {
    std::uint8_t* out = Grow(4);
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) out[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    return *this;
  }
  RecordWriter& Byte(std::uint8_t value) {
    *Grow(1) = value;
    return *this;
  }
  // A fixed wide field: the text, then zero units up to the width.
  RecordWriter& Units(std::u16string_view text, std::size_t width) {
    std::uint8_t* out = Grow(width * 2);
    for (std::size_t i = 0; i < width; ++i) {
      const char16_t unit = i < text.size() ? text[i] : 0;
      out[2 * i] = static_cast<std::uint8_t>(unit);
      out[2 * i + 1] = static_cast<std::uint8_t>(unit >> 8);
    }
    return *this;
  }
  // {n + 1, the n ANSI bytes, 0}, however long the text is; where says
  // which text it is, should it change.
  RecordWriter& AnsiText(std::u16string_view text, const ChangedText& where) {
    bool exact = true;
    const std::string ansi = ToAnsi(text, exact);
    if (!exact && m_changedTexts) m_changedTexts->push_back(where);
    Int32(static_cast<std::int32_t>(ansi.size() + 1));
    if (!ansi.empty()) std::memcpy(Grow(ansi.size()), ansi.data(), ansi.size());
    return Byte(0);
  }
  void End() { Byte(RECORD_END); }

private:
  std::uint8_t* Grow(std::size_t n) {
    if (m_used + n > m_file.size()) m_file.resize(std::max(m_file.size() * 2, m_used + n + 4096));
    std::uint8_t* out = m_file.data() + m_used;
    m_used += n;
    return out;
  }

  std::vector<std::uint8_t>& m_file;
  std::size_t m_used;
  std::vector<ChangedText>* m_changedTexts;
};

// {count} and then each point {x, y}; a missing line is written as count 0.
void WritePointList(RecordWriter& r, const ParamLine* line) {
  r.Int32(line ? static_cast<std::int32_t>(line->size()) : 0).End();
  if (!line) return;
  for (const LinePoint& point : *line) r.Int32(point.x).Int32(point.y).End();
}

// The eight lines of a singing segment in the order the file keeps them.
std::array<ParamLine*, 8> LinesInFileOrder(const SingSegment& segment) {
  return {segment.volGenerated, segment.volUser, segment.pitGenerated, segment.pitUser,
          segment.viaGenerated, segment.viaUser, segment.vifGenerated, segment.vifUser};
}

// The segments of the track's own kind: the file has room for nothing
// else, and for one segment only on singing and accompaniment tracks.
std::vector<const Segment*> SegmentsToWrite(const TrackData& track) {
  std::vector<const Segment*> segments;
  for (int i = 0; i < track.GetCount(); ++i) {
    const Segment* segment = track.GetAt(i);
    if (segment->GetType() == track.GetType()) segments.push_back(segment);
  }
  if (track.GetType() != SEGMENT_SPEAK && segments.size() > 1) segments.resize(1);
  return segments;
}

void WriteSegmentHeader(RecordWriter& r, const Segment& segment) {
  r.Int32(segment.pos).Int32(segment.width).Units(FixedText(segment.name), SEGMENT_NAME_UNITS).End();
}

void WriteSpeakSegment(RecordWriter& r, const TrackData& track, const SpeakSegment& segment) {
  WriteSegmentHeader(r, segment);
  r.AnsiText(segment.text, {ChangedTextKind::SpeechText, &track, &segment}).End();
  r.Byte(segment.volume).Byte(segment.speed).Byte(segment.pitch).Byte(segment.quality);
  r.Byte(segment.normalShare).Byte(segment.happyShare).Byte(segment.sadShare).Byte(segment.spare).End();
  r.Int32(static_cast<std::int32_t>(segment.phonemes.size())).End();
  for (std::size_t i = 0; i < segment.phonemes.size(); ++i) {
    const PhonemeRecord* p = segment.phonemes[i];
    r.Byte(p->volume).Byte(p->length).Byte(p->tone);
    r.Byte(p->defaultVolume).Byte(p->defaultLength).Byte(p->defaultTone);
    r.Int32(p->value).AnsiText(p->syllable, {ChangedTextKind::Syllable, &track, &segment, static_cast<int>(i)});
    r.End();
  }
}

void WriteSingSegment(RecordWriter& r, const SingSegment& segment) {
  WriteSegmentHeader(r, segment);
  r.Int32(segment.notes->GetCount()).End();
  for (const Note* note : *segment.notes) {
    r.Int32(note->start).Int32(note->length).Int32(note->key);
    r.Units(FixedText(note->lyric), NOTE_TEXT_FILE_UNITS).Units(FixedText(note->pinyin), NOTE_TEXT_FILE_UNITS);
    for (const TimingPoint& mark : note->timing) r.Int32(mark.generated).Int32(mark.current);
    r.End();
  }
  for (const ParamLine* line : LinesInFileOrder(segment)) WritePointList(r, line);
}

void WriteAudioSegment(RecordWriter& r, const TrackData& track, const AudioSegment& segment) {
  r.Int32(segment.pos).Int32(segment.width);
  r.AnsiText(segment.path, {ChangedTextKind::AccompanimentPath, &track, &segment}).End();
}

void WriteTrack(RecordWriter& r, const TrackData& track) {
  const std::vector<const Segment*> segments = SegmentsToWrite(track);
  r.Int32(track.GetType()).Int32(static_cast<std::int32_t>(segments.size())).End();
  r.Int32(track.mute).Int32(track.solo).Int32(track.volume).Int32(track.pan);
  r.Units(FixedText(track.name), TRACK_NAME_UNITS).End();
  for (const Segment* segment : segments) {
    switch (segment->GetType()) {
      case SEGMENT_SPEAK:
        WriteSpeakSegment(r, track, static_cast<const SpeakSegment&>(*segment));
        break;
      case SEGMENT_SING:
        WriteSingSegment(r, static_cast<const SingSegment&>(*segment));
        break;
      case SEGMENT_AUDIO:
        WriteAudioSegment(r, track, static_cast<const AudioSegment&>(*segment));
        break;
    }
  }
}

// The old file is replaced only once every byte of the new one is on disk.
int ReplaceFile(std::u16string_view path, const std::vector<std::uint8_t>& bytes) {
  std::error_code error;
  fs::path target(ToUtf8(path));
  // A link is followed, as opening the path would.
  if (fs::path real = fs::canonical(target, error); !error) target = real;
  // A FIFO, a device or a folder is never replaced by a file.
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  if (exists && !S_ISREG(old.st_mode)) return PROJECT_NOT_CREATED;
  RemoveLeftoversBeside(target);
  fs::path temporary;
  std::FILE* file = CreateFileBeside(target, temporary);
  if (!file) return PROJECT_NOT_CREATED;
  // The new file keeps the permissions of the one it replaces.
  if (exists) ::fchmod(::fileno(file), old.st_mode & 07777);
  bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 &&
                 ::fsync(::fileno(file)) == 0;
  written = std::fclose(file) == 0 && written;
  if (!written) {
    fs::remove(temporary, error);
    return PROJECT_WRITE_FAILED;
  }
  fs::rename(temporary, target, error);
  if (error) {
    fs::remove(temporary, error);
    return PROJECT_NOT_CREATED;
  }
  return PROJECT_WRITTEN;
}

bool RecordEnds(RecordReader& in) { return ReadRecordEnd(in) == RECORD_END; }

// True when the rest of the file can hold count records of at least
// recordBytes each.
bool Holds(const RecordReader& in, std::int32_t count, std::size_t recordBytes) {
  return count <= 0 || static_cast<std::uint64_t>(count) * recordBytes <= in.Left();
}

// A segment's end, and the line point one tick past it, must be ticks.
bool FitsTimeline(std::int32_t pos, std::int32_t width) {
  constexpr std::int64_t last = std::numeric_limits<std::int32_t>::max();
  return width >= 0 && width < last && std::int64_t{pos} + width < last;
}

// A fixed wide field of Width units into a model field, which stays
// terminated whatever the file holds.
template <std::size_t Width, std::size_t N>
bool ReadFixedText(RecordReader& in, char16_t (&field)[N]) {
  if (in.Left() < Width * 2) return false;
  char16_t units[Width];
  for (char16_t& unit : units) {
    unit = static_cast<char16_t>(in.data[in.pos] | in.data[in.pos + 1] << 8);
    in.pos += 2;
  }
  SetFixedText(field, FixedText(units));
  return true;
}

// {i32 n + 1, n bytes, 0}: the text up to its first zero byte. A length
// of 0 or below holds no bytes.
bool ReadAnsiText(RecordReader& in, std::u16string& text) {
  std::int32_t length = 0;
  if (!ReadInt32(in, length)) return false;
  const std::size_t body = length > 0 ? static_cast<std::size_t>(length) : 0;
  if (in.Left() < body) return false;
  text.clear();
  if (body == 0) return true;
  const char* bytes = reinterpret_cast<const char*>(in.data + in.pos);
  text = FromAnsi(std::string_view(bytes, ::strnlen(bytes, body)));
  in.pos += body;
  return true;
}

bool IsUsableTempo(const Tempo& tempo) { return tempo.tick >= 0 && tempo.bpmX100 > 0; }

bool IsUsableBeat(const Beat& beat) {
  const int den = beat.denominator;
  return beat.bar >= 0 && beat.bar <= LAST_BAR && beat.numerator >= 1 && beat.numerator <= MAX_NUMERATOR && den >= 1 &&
         den <= MAX_DENOMINATOR && (den & (den - 1)) == 0;
}

// The file does not keep a speech segment's voice: the one whose display
// name the segment bears, else the first.
int SpeechVoiceIndex(const CZovaDoc& doc, std::u16string_view name) {
  const auto& names = doc.speechVoiceNames;
  const auto found = std::find(names.begin(), names.end(), name);
  return found == names.end() ? 0 : static_cast<int>(found - names.begin());
}

class ProjectReader {
public:
  ProjectReader(CZovaDoc& doc, RecordReader& in) : m_doc(doc), m_in(in), m_window(doc.GetMainWindow()) {}

  int Read() {
    for (int (ProjectReader::*part)() : {&ProjectReader::ReadVersion, &ProjectReader::ReadTempos,
                                         &ProjectReader::ReadBeats, &ProjectReader::ReadTracks}) {
      if (const int result = (this->*part)(); result != PROJECT_READ) return result;
    }
    return PROJECT_READ;
  }

private:
  int ReadVersion() {
    std::int32_t version = 0;
    if (!ReadInt32(m_in, version) || !RecordEnds(m_in)) return PROJECT_END_VERSION;
    if (version < PROJECT_VERSION) return PROJECT_OLD_VERSION;
    if (version > PROJECT_VERSION) return PROJECT_NEW_VERSION;
    return PROJECT_READ;
  }

  // The i-th record overwrites the document's i-th entry, without notice,
  // when there is one; otherwise it is added.
  int ReadTempos() {
    std::int32_t count = 0;
    if (!ReadInt32(m_in, count) || !RecordEnds(m_in)) return PROJECT_END_TEMPO_COUNT;
    if (!Holds(m_in, count, TEMPO_BYTES)) return PROJECT_COUNT_TOO_LARGE;
    for (int i = 0; i < count; ++i) {
      Tempo read;
      if (!ReadInt32(m_in, read.tick) || !ReadInt32(m_in, read.bpmX100) || !RecordEnds(m_in)) {
        return PROJECT_END_TEMPO;
      }
      if (!IsUsableTempo(read)) return PROJECT_BAD_TEMPO;
      if (Tempo* existing = m_doc.GetTempo(i)) {
        *existing = read;
        continue;
      }
      auto tempo = std::make_unique<Tempo>(read);
      // An entry at the same tick takes the values; the new one is then ours.
      if (m_doc.GetTempo(m_doc.AddTempo(tempo.get())) == tempo.get()) tempo.release();
    }
    const Tempo* first = m_doc.GetTempo(0);
    return first && first->tick == 0 ? PROJECT_READ : PROJECT_BAD_TEMPO;
  }

  int ReadBeats() {
    std::int32_t count = 0;
    if (!ReadInt32(m_in, count) || !RecordEnds(m_in)) return PROJECT_END_BEAT_COUNT;
    if (!Holds(m_in, count, BEAT_BYTES)) return PROJECT_COUNT_TOO_LARGE;
    for (int i = 0; i < count; ++i) {
      Beat read;
      if (!ReadInt32(m_in, read.bar) || !ReadInt32(m_in, read.numerator) || !ReadInt32(m_in, read.denominator) ||
          !RecordEnds(m_in)) {
        return PROJECT_END_BEAT;
      }
      if (!IsUsableBeat(read)) return PROJECT_BAD_BEAT;
      if (Beat* existing = m_doc.GetBeat(i)) {
        *existing = read;
        continue;
      }
      auto beat = std::make_unique<Beat>(read);
      if (m_doc.GetBeat(m_doc.AddBeat(beat.get())) == beat.get()) beat.release();
    }
    const Beat* first = m_doc.GetBeat(0);
    return first && first->bar == 0 ? PROJECT_READ : PROJECT_BAD_BEAT;
  }

  int ReadTracks() {
    std::int32_t count = 0;
    if (!ReadInt32(m_in, count) || !RecordEnds(m_in)) return PROJECT_END_TRACK_COUNT;
    if (!Holds(m_in, count, TRACK_MIN_BYTES)) return PROJECT_COUNT_TOO_LARGE;
    for (int i = 0; i < count; ++i) {
      if (const int result = ReadTrack(); result != PROJECT_READ) return result;
    }
    return PROJECT_READ;
  }

  int ReadTrack() {
    std::int32_t type = 0;
    std::int32_t segments = 0;
    if (!ReadInt32(m_in, type) || !ReadInt32(m_in, segments) || !RecordEnds(m_in)) return PROJECT_END_TRACK_TYPE;
    switch (type) {
      case SEGMENT_SPEAK:
        return ReadSpeakTrack(segments);
      case SEGMENT_SING:
        return ReadSingTrack(segments);
      case SEGMENT_AUDIO:
        return ReadAudioTrack(segments);
      default:
        return PROJECT_READ;  // an unknown kind holds nothing more
    }
  }

  int ReadTrackHeader(TrackData& track, int code) {
    if (!ReadInt32(m_in, track.mute) || !ReadInt32(m_in, track.solo) || !ReadInt32(m_in, track.volume) ||
        !ReadInt32(m_in, track.pan) || !ReadFixedText<TRACK_NAME_UNITS>(m_in, track.name) || !RecordEnds(m_in)) {
      return code;
    }
    return PROJECT_READ;
  }

  int AddTrack(std::unique_ptr<TrackData> track) {
    if (m_doc.AddTrack(track.get(), TrackKey{}) < 0) return PROJECT_TOO_MANY_TRACKS;
    track.release();
    return PROJECT_READ;
  }

  int ReadSpeakTrack(std::int32_t count) {
    if (m_doc.GetSpeakTrackCount() >= MAX_TRACKS_PER_KIND) return PROJECT_TOO_MANY_TRACKS;
    // Built apart from the document, the track takes its segments without
    // a notice each; the document announces the whole track when it is
    // added. So no handler re-places a segment: each keeps its position.
    auto track = std::make_unique<SpeakTrackData>(nullptr);
    if (const int result = ReadTrackHeader(*track, PROJECT_END_TRACK_HEADER); result != PROJECT_READ) return result;
    if (!Holds(m_in, count, SPEAK_SEGMENT_MIN_BYTES)) return PROJECT_COUNT_TOO_LARGE;
    for (int i = 0; i < count; ++i) {
      if (const int result = ReadSpeakSegment(*track); result != PROJECT_READ) return result;
    }
    track->doc = &m_doc;
    return AddTrack(std::move(track));
  }

  // Made without a window: no creation message and no engine; the open
  // command attaches the engines afterwards.
  int ReadSpeakSegment(SpeakTrackData& track) {
    std::unique_ptr<SpeakSegment> segment = SpeakSegment::Create(nullptr, 0, 0);
    if (!ReadInt32(m_in, segment->pos) || !ReadInt32(m_in, segment->width) ||
        !ReadFixedText<SEGMENT_NAME_UNITS>(m_in, segment->name) || !RecordEnds(m_in)) {
      return PROJECT_END_SPEAK_SEGMENT_HEADER;
    }
    if (!FitsTimeline(segment->pos, segment->width)) return PROJECT_BAD_SEGMENT;
    if (!ReadAnsiText(m_in, segment->text) || !RecordEnds(m_in)) return PROJECT_END_TEXT;
    SpeakSegment& s = *segment;
    for (std::uint8_t* byte :
         {&s.volume, &s.speed, &s.pitch, &s.quality, &s.normalShare, &s.happyShare, &s.sadShare, &s.spare}) {
      if (!ReadByte(m_in, *byte)) return PROJECT_END_PROSODY;
    }
    if (!RecordEnds(m_in)) return PROJECT_END_PROSODY;
    std::int32_t phonemes = 0;
    if (!ReadInt32(m_in, phonemes) || !RecordEnds(m_in)) return PROJECT_END_PHONEME_COUNT;
    if (!Holds(m_in, phonemes, PHONEME_MIN_BYTES)) return PROJECT_COUNT_TOO_LARGE;
    if (phonemes > 0) s.phonemes.reserve(static_cast<std::size_t>(phonemes));
    for (int i = 0; i < phonemes; ++i) {
      if (!ReadPhoneme(s)) return PROJECT_END_PHONEME;
    }
    s.roleIndex = SpeechVoiceIndex(m_doc, FixedText(s.name));
    track.AddSegment(segment.release());
    return PROJECT_READ;
  }

  bool ReadPhoneme(SpeakSegment& segment) {
    auto p = std::make_unique<PhonemeRecord>();
    for (std::uint8_t* byte :
         {&p->volume, &p->length, &p->tone, &p->defaultVolume, &p->defaultLength, &p->defaultTone}) {
      if (!ReadByte(m_in, *byte)) return false;
    }
    if (!ReadInt32(m_in, p->value) || !ReadAnsiText(m_in, p->syllable) || !RecordEnds(m_in)) return false;
    segment.phonemes.push_back(p.release());
    return true;
  }

  int ReadSingTrack(std::int32_t count) {
    if (m_doc.GetSingTrackCount() >= MAX_TRACKS_PER_KIND) return PROJECT_TOO_MANY_TRACKS;
    auto track = std::make_unique<SingTrackData>(&m_doc);
    if (const int result = ReadTrackHeader(*track, PROJECT_END_TRACK_HEADER); result != PROJECT_READ) return result;
    // The writer's form of a track without a segment; files otherwise
    // always hold one.
    if (count < 1) return AddTrack(std::move(track));
    std::int32_t pos = 0;
    std::int32_t width = 0;
    char16_t name[SEGMENT_NAME_UNITS];
    if (!ReadInt32(m_in, pos) || !ReadInt32(m_in, width) || !ReadFixedText<SEGMENT_NAME_UNITS>(m_in, name) ||
        !RecordEnds(m_in)) {
      return PROJECT_END_SING_SEGMENT_HEADER;
    }
    if (!FitsTimeline(pos, width)) return PROJECT_BAD_SEGMENT;
    // The creation handler gives the segment a voice and an engine; the
    // track is in the document before its notes are announced.
    std::unique_ptr<SingSegment> made = SingSegment::Create(m_window, pos, width);
    SingSegment& segment = *made;
    (void)track->SetSingleSegment(made.release());  // an empty track gives nothing back
    if (const int result = AddTrack(std::move(track)); result != PROJECT_READ) return result;
    std::copy(std::begin(name), std::end(name), segment.name);
    std::int32_t notes = 0;
    if (!ReadInt32(m_in, notes) || !RecordEnds(m_in)) return PROJECT_END_NOTE_COUNT;
    if (!Holds(m_in, notes, NOTE_BYTES)) return PROJECT_COUNT_TOO_LARGE;
    for (int i = 0; i < notes; ++i) {
      if (const int result = ReadNote(segment); result != PROJECT_READ) return result;
    }
    if (const int result = ReadLines(segment); result != PROJECT_READ) return result;
    m_doc.InvalidateViews(nullptr);
    return PROJECT_READ;
  }

  // Notes stay in file order, their overlap flags as they are.
  int ReadNote(SingSegment& segment) {
    auto note = std::make_unique<Note>();
    if (!ReadInt32(m_in, note->start) || !ReadInt32(m_in, note->length) || !ReadInt32(m_in, note->key) ||
        !ReadFixedText<NOTE_TEXT_FILE_UNITS>(m_in, note->lyric) ||
        !ReadFixedText<NOTE_TEXT_FILE_UNITS>(m_in, note->pinyin)) {
      return PROJECT_END_NOTE;
    }
    for (TimingPoint& mark : note->timing) {
      if (!ReadInt32(m_in, mark.generated) || !ReadInt32(m_in, mark.current)) return PROJECT_END_NOTE;
    }
    if (!RecordEnds(m_in)) return PROJECT_END_NOTE;
    if (note->key < 0 || note->key > MAX_KEY) return PROJECT_BAD_KEY;
    Note* added = note.release();
    m_doc.AddNote(added, &segment, false);
    m_doc.NotifyNote(nullptr, &segment, added, DOC_OP_ADDED);
    return PROJECT_READ;
  }

  int ReadLines(SingSegment& segment) {
    for (ParamLine** generated :
         {&segment.volGenerated, &segment.pitGenerated, &segment.viaGenerated, &segment.vifGenerated}) {
      if (!*generated) *generated = new ParamLine;
    }
    int code = PROJECT_END_VOL_GENERATED;
    for (ParamLine* line : LinesInFileOrder(segment)) {
      const int result = ReadPointList(*line, m_in);
      if (result == -3) return PROJECT_COUNT_TOO_LARGE;
      if (result < 0) return code;
      --code;
    }
    return PROJECT_READ;
  }

  int ReadAudioTrack(std::int32_t count) {
    if (m_doc.GetAudioTrackCount() >= MAX_TRACKS_PER_KIND) return PROJECT_TOO_MANY_TRACKS;
    auto track = std::make_unique<AudioTrackData>(&m_doc);
    if (const int result = ReadTrackHeader(*track, PROJECT_END_AUDIO_TRACK_HEADER); result != PROJECT_READ) {
      return result;
    }
    if (count >= 1) {
      std::int32_t pos = 0;
      std::int32_t width = 0;
      std::u16string path;
      if (!ReadInt32(m_in, pos) || !ReadInt32(m_in, width) || !ReadAnsiText(m_in, path) || !RecordEnds(m_in)) {
        return PROJECT_END_AUDIO_SEGMENT;
      }
      if (!FitsTimeline(pos, width)) return PROJECT_BAD_SEGMENT;
      auto segment = std::make_unique<AudioSegment>(pos, width, std::move(path));
      LoadWave(*segment);
      (void)track->SetSingleSegment(segment.release());  // an empty track gives nothing back
    }
    return AddTrack(std::move(track));
  }

  // The handler reads the wave data (see AUDIO_SEGMENT_FROM_PROJECT). A
  // refused segment is placed all the same, so that its path is kept.
  void LoadWave(AudioSegment& segment) {
    if (!IsWindow(m_window)) return;
    const LRESULT answer =
        SendMessage(m_window, WM_AUDIO_SEGMENT_CREATED, AUDIO_SEGMENT_FROM_PROJECT, reinterpret_cast<LPARAM>(&segment));
    if (answer != 0) segment.valid = 0;
  }

  CZovaDoc& m_doc;
  RecordReader& m_in;
  HWND m_window;
};

}  // namespace

int ReadPointList(ParamLine& line, RecordReader& file) {
  std::int32_t count = 0;
  if (!ReadInt32(file, count) || !RecordEnds(file)) return -1;
  if (!Holds(file, count, POINT_BYTES)) return -3;
  // Even one point replaces the line: added to a user line's two end
  // points it would break the order of x.
  if (count >= 1) line.clear();
  for (int i = 0; i < count; ++i) {
    LinePoint point;
    if (!ReadInt32(file, point.x) || !ReadInt32(file, point.y) || !RecordEnds(file)) return -2;
    line.push_back(point);
  }
  return 1;
}

void WriteProjectBytes(const CZovaDoc& doc, std::vector<std::uint8_t>& file, std::vector<ChangedText>* changedTexts) {
  file.clear();
  if (changedTexts) changedTexts->clear();
  RecordWriter r(file, changedTexts);
  r.Int32(PROJECT_VERSION).End();
  r.Int32(doc.GetTempoCount()).End();
  for (int i = 0; i < doc.GetTempoCount(); ++i) r.Int32(doc.GetTempo(i)->tick).Int32(doc.GetTempo(i)->bpmX100).End();
  r.Int32(doc.GetBeatCount()).End();
  for (int i = 0; i < doc.GetBeatCount(); ++i) {
    const Beat& beat = *doc.GetBeat(i);
    r.Int32(beat.bar).Int32(beat.numerator).Int32(beat.denominator).End();
  }
  r.Int32(doc.GetTrackCount()).End();
  for (int i = 0; i < doc.GetTrackCount(); ++i) WriteTrack(r, *doc.GetTrack(i));
}

int WriteProject(const CZovaDoc* doc, std::u16string_view path, std::vector<ChangedText>* changedTexts) {
  if (changedTexts) changedTexts->clear();
  if (!doc || path.empty()) return PROJECT_NOT_CREATED;
  std::vector<std::uint8_t> bytes;
  WriteProjectBytes(*doc, bytes, changedTexts);
  if (bytes.size() > MAX_PROJECT_BYTES) return PROJECT_TOO_LARGE;
  return ReplaceFile(path, bytes);
}

int ReadProjectBytes(CZovaDoc* doc, const std::uint8_t* data, std::size_t size) {
  if (!doc) return PROJECT_NOT_OPENED;
  RecordReader in{data, data ? size : 0, 0};
  return ProjectReader(*doc, in).Read();
}

int ReadProject(CZovaDoc* doc, std::u16string_view path) {
  if (!doc) return PROJECT_NOT_OPENED;
  std::vector<std::uint8_t> bytes;
  if (!ReadFileBytes(path, MAX_PROJECT_BYTES, bytes)) return PROJECT_NOT_OPENED;
  return ReadProjectBytes(doc, bytes.data(), bytes.size());
}
