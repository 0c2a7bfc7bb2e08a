/*
 * Builds small MIDI files as byte vectors, has Midi parse them and compares the tracks, notes,
 * names and tempo it then reports. The helpers stack up: appendBig writes one number, header and
 * appendTrack write chunks with it, and midiFile joins those into a whole file whose track count
 * and chunk lengths agree. Damaged input is made by bending such a file afterwards. Tests that
 * check for leftovers parse a good file first and reuse the same Midi, because a refused file has
 * to clear what the earlier one left.
 */
#include "midi.h"

#include "temp_file.h"
#include "time_base.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// Writes the lowest "bytes" bytes of the value, highest first, as MIDI stores its numbers: 480 in
// two bytes gives 0x01 0xE0. Anything above that width is dropped.
void appendBig(Bytes& out, std::uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The fixed part is the chunk name, the body length 6 and format 1. With the two numbers after it
// the header takes 14 bytes, which the cut in RefusesDamagedFiles relies on.
Bytes header(int trackCount, int division) {
  Bytes out = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
  appendBig(out, static_cast<std::uint32_t>(trackCount), 2);
  appendBig(out, static_cast<std::uint32_t>(division), 2);
  return out;
}

// The length is taken from the events, so the chunk always matches its header. No end-of-track
// event is added: tracks without one must parse as well.
void appendTrack(Bytes& out, const Bytes& events) {
  out.insert(out.end(), {'M', 'T', 'r', 'k'});
  appendBig(out, static_cast<std::uint32_t>(events.size()), 4);
  out.insert(out.end(), events.begin(), events.end());
}

Bytes midiFile(const std::vector<Bytes>& tracks, int division = 480) {
  Bytes out = header(static_cast<int>(tracks.size()), division);
  for (const Bytes& events : tracks) appendTrack(out, events);
  return out;
}

bool parse(Midi& midi, const Bytes& bytes) { return midi.Parse(bytes.data(), bytes.size()); }

// Drops the result of GetTrackNotes, so it suits only tracks known to exist.
std::vector<MidiNote> notesOf(const Midi& midi, int track) {
  std::vector<MidiNote> notes;
  midi.GetTrackNotes(track, notes);
  return notes;
}

// Turns the notes into one text, such as {0,192,60} for start, length and key, so that a failed
// comparison shows both lists in full.
std::string describe(const std::vector<MidiNote>& notes) {
  std::string text;
  for (const MidiNote& n : notes)
    text += "{" + std::to_string(n.start) + "," + std::to_string(n.length) + "," + std::to_string(n.key) + "}";
  return text;
}

// Track 0: a name followed by a non-zero delta, a tempo of 500000 us (120
// BPM), a time signature. Track 1: a GBK name, notes under running status
// over other channel events, a second tempo of 600000 us (100 BPM).
Bytes twoTrackFile() {
  // The delta 0x83 0x60 is 3 * 128 + 96 = 480, which puts this tempo at tick 480, later than the
  // one in the other track at tick 192.
  Bytes conductor = {
      0x00, 0xFF, 0x03, 0x05, 'P',  'i',  'a',  'n',  'o',  // name
      0x83, 0x60, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20,       // delta 480, tempo 500000
      0x00, 0xFF, 0x58, 0x04, 0x04, 0x02, 0x18, 0x08,       // 4/4
      0x00, 0xFF, 0x2F, 0x00,
  };
  // A line that starts its event with a data byte, such as 0x3E, reuses the last channel status.
  // The delta 0x81 0x00 is 128 ticks, which takes the time from 192 to 320.
  Bytes notes = {
      0x00, 0xFF, 0x03, 0x04, 0xB8, 0xD6, 0xC7, 0xD9,  // name 钢琴
      0x00, 0xC0, 0x05,                                // program change
      0x00, 0x90, 0x3C, 0x40,                          // t 0: key 60 on
      0x60, 0x3E, 0x50,                                // t 96: key 62 on, running status
      0x60, 0x3C, 0x00,                                // t 192: velocity 0 ends key 60
      0x00, 0x80, 0x3E, 0x00,                          // t 192: key 62 off
      0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0,        // tempo 600000
      0x00, 0xE0, 0x00, 0x40,                          // pitch bend
      0x00, 0xB0, 0x07, 0x64,                          // controller
      0x00, 0xF0, 0x03, 0x01, 0x02, 0xF7,              // system exclusive
      0x00, 0xFF, 0x01, 0x02, 'h',  'i',               // text event
      0x81, 0x00, 0x90, 0x40, 0x40,                    // t 320: key 64 on
      0x30, 0x40, 0x00,                                // t 368: key 64 ends
      0x00, 0xFF, 0x2F, 0x00,
  };
  return midiFile({conductor, notes}, 96);
}

TEST(MidiReader, ReadsTwoTrackFile) {
  Midi midi;
  ASSERT_TRUE(parse(midi, twoTrackFile()));
  EXPECT_EQ(midi.GetTrackCount(), 2);
  EXPECT_EQ(midi.GetDivision(), 96);
  // The 100 BPM event lies at tick 192 and the 120 BPM one at tick 480, so a choice by time
  // instead of file order would give 120 here.
  EXPECT_FLOAT_EQ(midi.GetTempo(), 100.0f) << "the last tempo in file order wins";

  struct Case {
    int track;
    std::u16string name;
    std::vector<MidiNote> notes;
  };
  // Starts and lengths are the file's own ticks, not rescaled by the division of 96: key 64 runs
  // from 320 to 368 and gives {320, 48, 64}.
  const Case cases[] = {
      {0, u"Piano", {}},
      {1, u"钢琴", {{0, 192, 60}, {96, 96, 62}, {320, 48, 64}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.track);
    EXPECT_EQ(midi.GetTrackName(c.track), c.name);
    EXPECT_EQ(midi.GetTrackNoteCount(c.track), static_cast<int>(c.notes.size()));
    std::vector<MidiNote> notes;
    EXPECT_EQ(midi.GetTrackNotes(c.track, notes), 1);
    EXPECT_EQ(describe(notes), describe(c.notes));
  }
}

TEST(MidiReader, PairsNoteEventsOfOneTrack) {
  Bytes farNoteOn;  // nine of the longest delta times, each with an empty text event
  // The longest delta is 268435455 ticks. Eight of them make 2147483640, still within int32, and
  // the ninth goes past its maximum of 2147483647, so the note-on behind them must not be read.
  for (int i = 0; i < 9; ++i) farNoteOn.insert(farNoteOn.end(), {0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x00});
  farNoteOn.insert(farNoteOn.end(), {0x00, 0x90, 0x3C, 0x40});
  struct Case {
    const char* what;
    Bytes events;
    int noteOns;
    std::vector<MidiNote> notes;
  };
  // Length 0 marks a note that has not ended, which is why an end at the start tick leaves it
  // open. With two notes of key 60 begun at 0 and 10, the end at 20 closes the later one with
  // length 10 and the end at 30 closes the first with length 30. Damage inside a track ends only
  // that track: the parse still succeeds and keeps the notes read before it.
  const Case cases[] = {
      {"running status counts both note-ons", {0x00, 0x90, 0x3C, 0x40, 0x00, 0x3E, 0x40}, 2, {{0, 0, 60}, {0, 0, 62}}},
      {"velocity 0 ends the latest open note of its key",
       {0x00, 0x90, 0x3C, 0x40, 0x05, 0x3C, 0x40, 0x05, 0x3C, 0x00},
       2,
       {{0, 0, 60}, {5, 5, 60}}},
      {"two notes of one key end in reverse order",
       {0x00, 0x90, 0x3C, 0x40, 0x0A, 0x3C, 0x40, 0x0A, 0x80, 0x3C, 0x00, 0x0A, 0x3C, 0x00},
       2,
       {{0, 30, 60}, {10, 10, 60}}},
      {"a note-off of another channel ends the note",
       {0x00, 0x90, 0x3C, 0x40, 0x08, 0x85, 0x3C, 0x00},
       1,
       {{0, 8, 60}}},
      {"an end at the start tick leaves the note waiting for the next end",
       {0x00, 0x90, 0x3C, 0x40, 0x00, 0x80, 0x3C, 0x00, 0x07, 0x3C, 0x00},
       1,
       {{0, 7, 60}}},
      {"an end without an open note changes nothing",
       {0x00, 0x80, 0x3C, 0x00, 0x00, 0x90, 0x3E, 0x01},
       1,
       {{0, 0, 62}}},
      {"a data byte before any status is only a delta time", {0x10, 0x20, 0x90, 0x3C, 0x40}, 1, {{48, 0, 60}}},
      {"a key byte above 127 is no note", {0x00, 0x90, 0xBC, 0x40, 0x00, 0x90, 0x3C, 0x40}, 1, {{0, 0, 60}}},
      {"a four-byte delta time", {0xFF, 0xFF, 0xFF, 0x7F, 0x90, 0x3C, 0x40}, 1, {{0x0FFFFFFF, 0, 60}}},
      {"a time beyond int32 ends the track", farNoteOn, 0, {}},
      {"a note-on cut off by the end of the chunk", {0x00, 0x90, 0x3C, 0x40, 0x00, 0x90, 0x3E}, 1, {{0, 0, 60}}},
      {"a name longer than the chunk ends the track", {0x00, 0xFF, 0x03, 0x7F, 'a', 0x00, 0x90, 0x3C, 0x40}, 0, {}},
      {"a delta time of five bytes ends the track", {0x80, 0x80, 0x80, 0x80, 0x00, 0x90, 0x3C, 0x40}, 0, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Midi midi;
    ASSERT_TRUE(parse(midi, midiFile({c.events})));
    EXPECT_EQ(midi.GetTrackNoteCount(0), c.noteOns);
    std::vector<MidiNote> notes = notesOf(midi, 0);
    EXPECT_EQ(describe(notes), describe(c.notes));
  }
}

TEST(MidiReader, KeepsTheLastTempoOfTheFile) {
  const Bytes tempo120 = {0x00, 0xFF, 0x51, 0x03, 0x07, 0xA1, 0x20};
  const Bytes tempo100 = {0x00, 0xFF, 0x51, 0x03, 0x09, 0x27, 0xC0};
  struct Case {
    std::vector<Bytes> tracks;
    float bpm;
  };
  // BPM is 60000000 divided by the microseconds: 500000 gives 120 and 600000 gives 100. A file
  // without a tempo event reports 0, so the caller can tell that none was given.
  const Case cases[] = {
      {{{}}, 0.0f},
      {{tempo120}, 120.0f},
      {{tempo120, tempo100}, 100.0f},
      {{tempo100, tempo120}, 120.0f},
  };
  for (const Case& c : cases) {
    Midi midi;
    ASSERT_TRUE(parse(midi, midiFile(c.tracks)));
    EXPECT_FLOAT_EQ(midi.GetTempo(), c.bpm);
  }
}

// A tempo event holds whole microseconds per quarter note: the BPM it gives
// is kept to the nearest hundredth, so 90 BPM (666667 us) stays 90.00.
TEST(MidiReader, TheTempoRoundsToTheNearestHundredthOfABpm) {
  // 60000000 / 666667 is 89.99996, or 8999.996 hundredths: cutting off the fraction would give
  // 8999, rounding gives 9000.
  const struct {
    std::uint32_t micros;
    int bpmX100;
  } cases[] = {{666667, 9000}, {500000, 12000}, {461538, 13000}, {545455, 11000}, {451128, 13300}, {1500000, 4000}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.micros);
    const Bytes tempo = {0x00,
                         0xFF,
                         0x51,
                         0x03,
                         static_cast<std::uint8_t>(c.micros >> 16),
                         static_cast<std::uint8_t>(c.micros >> 8),
                         static_cast<std::uint8_t>(c.micros)};
    Midi midi;
    ASSERT_TRUE(parse(midi, midiFile({tempo})));
    EXPECT_EQ(BpmToX100(midi.GetTempo()), c.bpmX100);
  }
}

// Today's writers store track names in UTF-8, older ones in GBK: a name
// that is valid UTF-8 with a character beyond ASCII reads as UTF-8, any
// other as GBK.
TEST(MidiReader, ATrackNameReadsAsUtf8WhenItIsValidUtf8ElseAsGbk) {
  // The GBK bytes D6 D0 start like a two-byte UTF-8 character, but D0 is no continuation byte, so
  // the whole name falls back to GBK. An ASCII name reads the same in both encodings.
  const struct {
    const char* what;
    Bytes bytes;
    std::u16string name;
  } cases[] = {
      {"UTF-8", {0xE9, 0x92, 0xA2, 0xE7, 0x90, 0xB4}, u"钢琴"},
      {"GBK", {0xB8, 0xD6, 0xC7, 0xD9}, u"钢琴"},
      {"GBK of a text whose first bytes look like UTF-8", {0xD6, 0xD0, 0xCE, 0xC4}, u"中文"},
      {"ASCII", {'B', 'a', 's', 's'}, u"Bass"},
      {"UTF-8 mixed with ASCII", {'S', 'o', 'n', 'g', ' ', 0xE4, 0xB8, 0x80}, u"Song 一"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The length is a variable-length quantity; one byte is enough as long as the name stays below
    // 128 bytes.
    Bytes name = {0x00, 0xFF, 0x03, static_cast<std::uint8_t>(c.bytes.size())};
    name.insert(name.end(), c.bytes.begin(), c.bytes.end());
    Midi midi;
    ASSERT_TRUE(parse(midi, midiFile({name})));
    EXPECT_EQ(midi.GetTrackName(0), c.name);
  }
}

TEST(MidiReader, ReadsAtMostAThousandTracks) {
  // The header tells the truth about 1200 tracks, so the limit shortens the result and does not
  // make the file an error.
  Bytes bytes = header(1200, 480);
  for (int i = 0; i < 1200; ++i) appendTrack(bytes, {0x00, 0x90, 0x3C, 0x40});
  Midi midi;
  ASSERT_TRUE(parse(midi, bytes));
  EXPECT_EQ(midi.GetTrackCount(), 1000);
  EXPECT_EQ(midi.GetTrackNoteCount(999), 1);
  std::vector<MidiNote> notes;
  // One index below the range, the first one past it, and one that is in the file but beyond the
  // limit. They give empty answers, not a failure.
  for (int track : {-1, 1000, 1199}) {
    SCOPED_TRACE(track);
    EXPECT_EQ(midi.GetTrackNotes(track, notes), 0);
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(midi.GetTrackNoteCount(track), 0);
    EXPECT_EQ(midi.GetTrackName(track), u"");
  }
}

TEST(MidiReader, RefusesDamagedFiles) {
  Bytes shortHeader = twoTrackFile();
  shortHeader.resize(13);
  Bytes shortChunk = midiFile({{0x00, 0x90, 0x3C, 0x40}});
  // The chunk still announces 4 bytes while 3 are left.
  shortChunk.pop_back();
  Bytes missingTrack = header(2, 480);
  appendTrack(missingTrack, {0x00, 0x90, 0x3C, 0x40});
  Bytes hugeChunk = header(1, 480);
  // The length is the largest 32-bit value with one byte behind it. Added to a position in 32 bits
  // it would wrap around and seem to fit.
  hugeChunk.insert(hugeChunk.end(), {'M', 'T', 'r', 'k', 0xFF, 0xFF, 0xFF, 0xFF, 0x00});
  struct Case {
    const char* what;
    Bytes bytes;
  };
  // A division with its top bit set, as in 0xE728, counts time-code frames instead of ticks per
  // quarter note. Two microseconds per quarter note are 30000000 BPM, or 3000000000 hundredths,
  // more than an int32 holds.
  const Case cases[] = {
      {"empty", {}},
      {"a header cut short", shortHeader},
      {"division 0", midiFile({{0x00, 0x90, 0x3C, 0x40}}, 0)},
      {"a time-code division", midiFile({{0x00, 0x90, 0x3C, 0x40}}, 0xE728)},
      {"a chunk longer than the rest of the file", shortChunk},
      {"a chunk length of 4 GB", hugeChunk},
      {"fewer tracks than announced", missingTrack},
      {"a chunk header cut short", Bytes(missingTrack.begin(), missingTrack.end() - 6)},
      {"a tempo of 0", midiFile({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x00}})},
      {"a tempo too fast for the program", midiFile({{0x00, 0xFF, 0x51, 0x03, 0x00, 0x00, 0x02}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Midi midi;
    // A good file comes first, so that tracks or a tempo surviving the refused parse would show.
    ASSERT_TRUE(parse(midi, twoTrackFile()));
    EXPECT_FALSE(parse(midi, c.bytes));
    EXPECT_EQ(midi.GetTrackCount(), 0) << "nothing of the earlier file is kept";
    EXPECT_EQ(midi.GetTempo(), 0.0f);
  }
}

TEST(MidiReader, AcceptsAFileWithoutTracks) {
  Midi midi;
  EXPECT_TRUE(parse(midi, header(0, 480)));
  EXPECT_EQ(midi.GetTrackCount(), 0);
}

TEST(MidiReader, ReadsVariableLengthQuantities) {
  struct Case {
    Bytes bytes;
    bool ok;
    std::uint32_t value;
    std::size_t end;
  };
  // Each byte gives seven bits and its top bit says that another follows: 0x81 0x00 is 1 * 128 + 0
  // = 128. Four bytes are the most allowed. A failed read leaves the position where it was.
  const Case cases[] = {
      {{0x00}, true, 0, 1},
      {{0x7F, 0x11}, true, 127, 1},
      {{0x81, 0x00}, true, 128, 2},
      {{0xFF, 0x7F}, true, 16383, 2},
      {{0xFF, 0xFF, 0xFF, 0x7F}, true, 0x0FFFFFFF, 4},
      {{0x81}, false, 0, 0},
      {{0x80, 0x80, 0x80, 0x80, 0x00}, false, 0, 0},
      {{}, false, 0, 0},
  };
  for (const Case& c : cases) {
    std::size_t pos = 0;
    std::uint32_t value = 0;
    EXPECT_EQ(Midi::ReadVarLen(c.bytes, pos, value), c.ok);
    EXPECT_EQ(value, c.value);
    EXPECT_EQ(pos, c.end);
  }
}

TEST(MidiReader, OpensAFileByItsWidePath) {
  Bytes bytes = twoTrackFile();
  TempFile file("midi_reader_test", "歌.mid", bytes.data(), bytes.size());
  ASSERT_TRUE(file.written());
  Midi midi;
  EXPECT_TRUE(midi.Open(file.path()));
  EXPECT_EQ(midi.GetTrackNoteCount(1), 3);
  // The longer path names no file; the failed open must also drop the tracks of the open before
  // it.
  EXPECT_FALSE(midi.Open(file.path() + u"x"));
  EXPECT_EQ(midi.GetTrackCount(), 0);
}

}  // namespace
