/*
 * Tests reading and writing project files, in memory and on disk. FileBuilder makes byte-exact
 * files by hand, so the reader is checked without the writer; round trips through Read and Write
 * then check both together. The fixture file covers the record kinds, and its remembered offsets
 * let tests break a record end or cut the file at a known place and expect that record's own code.
 * SmallFile varies one value at a time for the range checks. The ProjectFiles tests save into a
 * folder of their own and also look at what a save leaves beside its target.
 */
#include "project_file.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "doc_recorder.h"
#include "ended_process.h"
#include "fixed_text.h"
#include "zova_doc.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// Builds a file record by record from the layout table, remembering where
// each record ends and which result a wrong end byte there gives, and
// named places to cut the file.
class FileBuilder {
public:
  // Lowest byte first: 12000 is 0x2EE0 and goes out as E0 2E 00 00. The cast to unsigned makes the
  // shifts well defined for negative values, so -1 becomes four bytes of FF.
  FileBuilder& I32(std::int32_t v) {
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<std::uint8_t>(std::uint32_t(v) >> shift));
    return *this;
  }
  FileBuilder& U8(std::uint8_t v) {
    bytes.push_back(v);
    return *this;
  }
  // A fixed wide field, zero-filled to its width.
  FileBuilder& Wide(std::u16string_view text, std::size_t units) {
    // Writes UTF-16 units low byte first. A text as long as the field leaves no room for a zero,
    // which is how the fixture makes names without a terminator.
    for (std::size_t i = 0; i < units; ++i) {
      const char16_t u = i < text.size() ? text[i] : 0;
      U8(static_cast<std::uint8_t>(u)).U8(static_cast<std::uint8_t>(u >> 8));
    }
    return *this;
  }
  // {n + 1, the n bytes, 0}
  FileBuilder& Ansi(std::string_view bytesOfText) {
    // The length counts the final zero: "ni3" is stored as 4 and takes 8 bytes in all. An empty
    // text has length 1.
    I32(static_cast<std::int32_t>(bytesOfText.size() + 1));
    bytes.insert(bytes.end(), bytesOfText.begin(), bytesOfText.end());
    return U8(0);
  }
  FileBuilder& End(int code) {
    // The offset is taken before the end byte 10 is added, so it points at that byte itself and a
    // test can overwrite it.
    ends.push_back({bytes.size(), code});
    return U8(10);
  }
  FileBuilder& Mark(const std::string& name) {
    // Names the place of the next byte to be written, so a mark goes before the record it stands
    // for.
    marks[name] = bytes.size();
    return *this;
  }

  struct RecordEnd {
    std::size_t offset;
    int code;
  };
  Bytes bytes;
  std::vector<RecordEnd> ends;
  std::map<std::string, std::size_t> marks;
};

// Adds to the given document and does not clear it, so tests that expect a single file's content
// start with a fresh one.
int Read(CZovaDoc& doc, const Bytes& bytes) { return ReadProjectBytes(&doc, bytes.data(), bytes.size()); }

Bytes Write(const CZovaDoc& doc) {
  Bytes bytes;
  WriteProjectBytes(doc, bytes);
  return bytes;
}

std::vector<LinePoint> Points(const ParamLine* line) { return {line->begin(), line->end()}; }

// A name that fills its whole field, with no terminator in the file.
std::u16string FullName(std::size_t units) {
  // The characters all differ, so a field cut or shifted by one unit cannot compare equal by
  // chance.
  std::u16string name;
  for (std::size_t i = 0; i < units; ++i) name.push_back(static_cast<char16_t>(u'一' + i));
  return name;
}

// The hand-made file: two tempos, two signatures, a speech track with two
// segments, a singing track, an accompaniment and a track of a kind the
// reader does not know.
FileBuilder Fixture() {
  FileBuilder f;
  // Each End names the result that a wrong byte there must give. The codes are negative, and
  // records of one kind share a code.
  f.I32(101).End(-1);
  f.I32(2).End(-3).I32(0).I32(12000).End(-4).I32(3840).I32(9050).End(-4);
  f.I32(2).End(-5).I32(0).I32(4).I32(4).End(-6).I32(2).I32(6).I32(8).End(-6);
  // The count includes the track of the unknown kind, so the document ends up with three tracks.
  f.I32(4).End(-7);

  f.Mark("speech track").I32(1).I32(2).End(-8);
  // The order is mute, solo, volume, pan. The name fills its 32 units, of which 31 survive the
  // reading, since the last one must become the terminator.
  f.I32(0).I32(1).I32(80).I32(30).Wide(FullName(32), 32).End(-9);
  // This segment lies at 5760 and the next one at 960, out of time order on purpose: the reader
  // has to keep the order of the file.
  f.Mark("speech segment").I32(5760).I32(960).Wide(u"乙", 260).End(-10);
  f.Mark("text").Ansi("\xC4\xE3\xBA\xC3\xCA\xC0\xBD\xE7").End(-11);  // 你好世界 in GBK
  f.U8(60).U8(40).U8(55).U8(45).U8(70).U8(20).U8(10).U8(0).End(-12);
  f.I32(2).End(-13);
  // The three current values (volume, length, tone) come first and their defaults after them, then
  // a 32-bit value and the syllable.
  f.Mark("phoneme").U8(10).U8(20).U8(30).U8(11).U8(21).U8(31).I32(7).Ansi("ni3").End(-14);
  f.U8(12).U8(22).U8(32).U8(13).U8(23).U8(33).I32(-8).Ansi("hao3").End(-14);
  f.Mark("second speech segment").I32(960).I32(480).Wide(FullName(260), 260).End(-10);
  f.Ansi("").End(-11);
  f.U8(50).U8(50).U8(50).U8(50).U8(100).U8(0).U8(0).U8(0).End(-12);
  f.I32(0).End(-13);

  f.Mark("singing track").I32(2).I32(1).End(-8);
  f.I32(1).I32(0).I32(100).I32(0).Wide(u"歌", 32).End(-9);
  // The header of a singing segment ends with -14, the same code as a phoneme record, so the code
  // alone does not tell the two apart.
  f.Mark("singing segment").I32(1920).I32(19200).Wide(u"女声", 260).End(-14);
  f.I32(2).End(-15);
  // A note takes 85 bytes: three numbers (12), two texts of 8 units (32), five pairs of timing
  // values (40) and the end byte. Tests below compute offsets from this size, so a changed layout
  // changes them as well.
  f.Mark("note").I32(960).I32(480).I32(127).Wide(u"一二三四五六七八", 8).Wide(u"yi", 8);
  for (int k = 0; k < 5; ++k) f.I32(k * 10).I32(k * 10 + 1);
  f.End(-16);
  f.I32(0).I32(960).I32(0).Wide(u"啊", 8).Wide(u"a", 8);
  for (int k = 0; k < 10; ++k) f.I32(0);
  f.End(-16);
  // Eight point lists follow, generated before user for volume, pitch, VIA and VIF, with the codes
  // -17 to -24. The points of a list share the code of its count.
  f.Mark("lines").I32(0).End(-17);
  f.I32(0).End(-18);
  f.I32(2).End(-19).I32(0).I32(6000).End(-19).I32(100).I32(6100).End(-19);
  f.Mark("PIT user").I32(3).End(-20).I32(-1).I32(12900).End(-20).I32(500).I32(6000).End(-20);
  f.I32(19201).I32(12900).End(-20);
  f.I32(1).End(-21).I32(5).I32(7).End(-21);
  f.I32(1).End(-22).I32(300).I32(50).End(-22);
  f.I32(0).End(-23);
  f.I32(2).End(-24).I32(-1).I32(100).End(-24).I32(19201).I32(90).End(-24);

  f.Mark("accompaniment track").I32(3).I32(1).End(-8);
  // The layout equals that of the other track headers, but an accompaniment's ends with its own
  // code, -25 instead of -9.
  f.I32(0).I32(0).I32(50).I32(50).Wide(u"伴奏", 32).End(-25);
  f.Mark("accompaniment").I32(0).I32(96000).Ansi("/\xD2\xF4\xC0\xD6/\xB0\xE9\xD7\xE0.wav").End(-26);  // /音乐/伴奏.wav

  // Nothing follows the header of an unknown kind, as the reader takes no further bytes for it.
  // Being last, its end byte is also the last byte of the file, so any shorter file is incomplete.
  f.Mark("unknown track").I32(9).I32(5).End(-8);
  f.Mark("end");
  return f;
}

struct ReadFixture : ::testing::Test {
  // The voice names must be set before the read, which looks up the segment's name in them: 乙 is
  // found at index 1.
  void SetUp() override { doc.speechVoiceNames = {u"甲", u"乙"}; }
  CZovaDoc doc;
};

TEST_F(ReadFixture, HandMadeFileReadsToTheModelItDescribes) {
  ASSERT_EQ(Read(doc, Fixture().bytes), PROJECT_READ);

  ASSERT_EQ(doc.GetTempoCount(), 2);
  EXPECT_EQ(doc.GetTempo(1)->tick, 3840);
  EXPECT_EQ(doc.GetTempo(1)->bpmX100, 9050);
  ASSERT_EQ(doc.GetBeatCount(), 2);
  const Beat& sixEight = *doc.GetBeat(1);
  EXPECT_EQ(sixEight.bar, 2);
  EXPECT_EQ(sixEight.numerator, 6);
  EXPECT_EQ(sixEight.denominator, 8) << "6/8 stays 6/8";
  ASSERT_EQ(doc.GetTrackCount(), 3) << "the unknown kind adds nothing";

  TrackData& speech = *doc.GetTrack(0);
  ASSERT_EQ(speech.GetType(), SEGMENT_SPEAK);
  EXPECT_EQ(speech.doc, &doc);
  EXPECT_EQ(speech.solo, 1);
  EXPECT_EQ(speech.volume, 80);
  EXPECT_EQ(speech.pan, 30);
  EXPECT_EQ(FixedText(speech.name), FullName(31)) << "a full name field keeps its terminator";
  ASSERT_EQ(speech.GetCount(), 2);
  auto& line = static_cast<SpeakSegment&>(*speech.GetAt(0));
  EXPECT_EQ(line.pos, 5760);
  EXPECT_EQ(line.width, 960);
  EXPECT_EQ(line.owner, &speech);
  EXPECT_EQ(line.text, u"你好世界");
  EXPECT_EQ(line.roleIndex, 1) << "the voice of the segment's name";
  EXPECT_EQ((std::vector<int>{line.volume, line.speed, line.pitch, line.quality, line.normalShare, line.happyShare,
                              line.sadShare}),
            (std::vector<int>{60, 40, 55, 45, 70, 20, 10}));
  ASSERT_EQ(line.phonemes.size(), 2u);
  const PhonemeRecord& ni = *line.phonemes[0];
  EXPECT_EQ(ni.syllable, u"ni3");
  EXPECT_EQ((std::vector<int>{ni.volume, ni.length, ni.tone, ni.defaultVolume, ni.defaultLength, ni.defaultTone}),
            (std::vector<int>{10, 20, 30, 11, 21, 31}));
  EXPECT_EQ(ni.value, 7);
  EXPECT_EQ(line.phonemes[1]->syllable, u"hao3");
  EXPECT_EQ(line.phonemes[1]->value, -8);
  auto& second = static_cast<SpeakSegment&>(*speech.GetAt(1));
  EXPECT_EQ(second.pos, 960) << "a segment in the lead-in keeps its place";
  EXPECT_EQ(FixedText(second.name), FullName(259));
  EXPECT_EQ(second.text, u"");
  EXPECT_EQ(second.roleIndex, 0) << "an unknown voice name gives the first voice";

  TrackData& song = *doc.GetTrack(1);
  ASSERT_EQ(song.GetType(), SEGMENT_SING);
  EXPECT_EQ(song.mute, 1);
  EXPECT_EQ(FixedText(song.name), u"歌");
  auto& sing = static_cast<SingSegment&>(*song.GetAt(0));
  EXPECT_EQ(sing.pos, 1920);
  EXPECT_EQ(sing.width, 19200);
  EXPECT_EQ(FixedText(sing.name), u"女声");
  ASSERT_EQ(sing.notes->GetCount(), 2);
  const Note& a = *sing.notes->GetAt(0);
  // The first note starts at 960 and the second at 0, so sorting them during the read would swap
  // the two.
  EXPECT_EQ(a.start, 960) << "notes stay in file order";
  EXPECT_EQ(a.length, 480);
  EXPECT_EQ(a.key, 127);
  EXPECT_EQ(FixedText(a.lyric), u"一二三四五六七八");
  EXPECT_EQ(a.lyric[8], 0);
  EXPECT_EQ(FixedText(a.pinyin), u"yi");
  EXPECT_EQ(a.timing[4].generated, 40);
  // The pairs were written as k * 10 and k * 10 + 1, so the fifth, k = 4, holds 40 and 41.
  EXPECT_EQ(a.timing[4].current, 41);
  EXPECT_EQ(a.owner, &sing);
  EXPECT_FALSE(a.overlapped) << "flags are left as they are";
  EXPECT_EQ(sing.notes->GetAt(1)->key, 0);
  EXPECT_EQ(FixedText(sing.notes->GetAt(1)->lyric), u"啊");

  ASSERT_NE(sing.volGenerated, nullptr);
  EXPECT_TRUE(sing.volGenerated->empty()) << "a generated line stored empty is made empty";
  EXPECT_EQ(Points(sing.volUser), (std::vector<LinePoint>{{-1, 0}, {19201, 0}})) << "count 0 keeps the end points";
  EXPECT_EQ(Points(sing.pitGenerated), (std::vector<LinePoint>{{0, 6000}, {100, 6100}}));
  EXPECT_EQ(Points(sing.pitUser), (std::vector<LinePoint>{{-1, 12900}, {500, 6000}, {19201, 12900}}));
  EXPECT_EQ(Points(sing.viaGenerated), (std::vector<LinePoint>{{5, 7}}));
  EXPECT_EQ(Points(sing.viaUser), (std::vector<LinePoint>{{300, 50}})) << "one point replaces the line";
  EXPECT_TRUE(sing.vifGenerated->empty());
  EXPECT_EQ(Points(sing.vifUser), (std::vector<LinePoint>{{-1, 100}, {19201, 90}}));

  TrackData& backing = *doc.GetTrack(2);
  ASSERT_EQ(backing.GetType(), SEGMENT_AUDIO);
  EXPECT_EQ(FixedText(backing.name), u"伴奏");
  auto& wave = static_cast<AudioSegment&>(*backing.GetAt(0));
  EXPECT_EQ(wave.pos, 0);
  EXPECT_EQ(wave.width, 96000);
  EXPECT_EQ(wave.path, u"/音乐/伴奏.wav");
  EXPECT_EQ(wave.valid, 1);
}

TEST_F(ReadFixture, ReadingTwiceOverwritesTheListsAndAddsTheTracksAgain) {
  const Bytes file = Fixture().bytes;
  ASSERT_EQ(Read(doc, file), PROJECT_READ);
  // Spoils a value that the second read has to put right. Tempos and signatures are replaced by
  // their position, while tracks are appended: 3 + 3 = 6.
  doc.GetTempo(1)->bpmX100 = 1;
  ASSERT_EQ(Read(doc, file), PROJECT_READ);
  EXPECT_EQ(doc.GetTempoCount(), 2);
  EXPECT_EQ(doc.GetTempo(1)->bpmX100, 9050);
  EXPECT_EQ(doc.GetBeatCount(), 2);
  EXPECT_EQ(doc.GetTrackCount(), 6);
}

// The notices of a read, and what it asks of the main window.
TEST(ProjectRead, PlacesSegmentsSilentlyAndLoadsOnlyTheNamedWave) {
  DocWithWindows w;
  std::u16string askedPath;
  // A value the read is not expected to send, so that a message that never came is noticed.
  WPARAM askedFlag = 99;
  w.main.onMessage = [&](const Received& r) {
    // Reset for each message, so that only the request for the wave gets the answer -2.
    w.main.answer = 0;
    if (r.message != WM_AUDIO_SEGMENT_CREATED) return;
    askedFlag = r.wParam;
    // Copied while the message is being handled, since lParam points to the segment itself.
    askedPath = reinterpret_cast<AudioSegment*>(r.lParam)->path;
    w.main.answer = -2;  // the file is missing
  };
  ASSERT_EQ(Read(w.doc, Fixture().bytes), PROJECT_READ);

  std::vector<UINT> toMain;
  for (const Received& r : w.log) {
    if (r.receiver == w.mw) toMain.push_back(r.message);
  }
  // The order matters. The singing segment is announced before its track joins the document and
  // the two notes after it, while the audio segment is announced before its track as well.
  const std::vector<UINT> expected = {WM_DOC_TEMPO_CHANGED,     WM_DOC_TEMPO_CHANGED, WM_DOC_BEAT_CHANGED,
                                      WM_DOC_BEAT_CHANGED,      WM_DOC_TRACK_CHANGED, WM_SING_SEGMENT_CREATED,
                                      WM_DOC_TRACK_CHANGED,     WM_DOC_NOTE_CHANGED,  WM_DOC_NOTE_CHANGED,
                                      WM_AUDIO_SEGMENT_CREATED, WM_DOC_TRACK_CHANGED};
  EXPECT_EQ(toMain, expected) << "no segment notice: the speech segments keep their places";
  int noteNotices = 0;
  // Two notes, each sent to four windows, make 8.
  for (const Received& r : w.log) noteNotices += r.message == WM_DOC_NOTE_CHANGED && r.lParam == DOC_OP_ADDED;
  EXPECT_EQ(noteNotices, 8) << "each note to the three views and the main window";
  EXPECT_EQ(w.main.repainted, (std::vector<HWND>{w.mt, w.sg, w.pe}));

  EXPECT_EQ(askedFlag, AUDIO_SEGMENT_FROM_PROJECT);
  EXPECT_EQ(askedPath, u"/音乐/伴奏.wav");
  // A missing wave file does not fail the read: the segment stays in its track, marked invalid.
  const Segment& refused = *w.doc.GetTrack(2)->GetAt(0);
  EXPECT_EQ(refused.valid, 0);
  EXPECT_EQ(static_cast<const AudioSegment&>(refused).path, u"/音乐/伴奏.wav") << "kept for the next save";
}

TEST(ProjectRead, AFifthTrackOfAKindIsRefusedBeforeItsSegmentIsMade) {
  DocWithWindows w;
  for (int i = 0; i < MAX_TRACKS_PER_KIND; ++i) w.doc.AddTrack(new SingTrackData(&w.doc), TrackKey{});
  // Forgets the notices of the tracks added by hand, so that the log holds only those of the read.
  w.log.clear();
  FileBuilder f;
  f.I32(101).End(-1).I32(1).End(-3).I32(0).I32(12000).End(-4).I32(1).End(-5).I32(0).I32(4).I32(4).End(-6);
  f.I32(1).End(-7).I32(2).I32(1).End(-8).I32(0).I32(0).I32(50).I32(50).Wide(u"", 32).End(-9);
  f.I32(1920).I32(1920).Wide(u"", 260).End(-14).I32(0).End(-15);
  // The file is complete down to its last point list, so nothing but the number of tracks can
  // refuse it.
  for (int list = 0; list < 8; ++list) f.I32(0).End(-17 - list);
  EXPECT_EQ(Read(w.doc, f.bytes), PROJECT_TOO_MANY_TRACKS);
  for (const Received& r : w.log) EXPECT_NE(r.message, WM_SING_SEGMENT_CREATED) << "no engine for a refused track";
  EXPECT_EQ(w.doc.GetTrackCount(), MAX_TRACKS_PER_KIND);
}

TEST_F(ReadFixture, AWrongRecordEndGivesTheCodeOfItsRecord) {
  const FileBuilder f = Fixture();
  for (const FileBuilder::RecordEnd& end : f.ends) {
    Bytes broken = f.bytes;
    broken[end.offset] = 13;
    // A failed read keeps what it had already added. With one shared document the tracks of
    // earlier rounds would pile up to the limit per kind and give another code.
    CZovaDoc fresh;
    EXPECT_EQ(Read(fresh, broken), end.code) << "record end at " << end.offset;
  }
}

TEST_F(ReadFixture, ACutFileGivesTheCodeOfWhatIsMissing) {
  const FileBuilder f = Fixture();
  // Goes through a signed type because the delta may be negative, as for the place 5 bytes before
  // the first note, where the note count begins.
  const auto at = [&](const std::string& mark, std::ptrdiff_t delta = 0) {
    return static_cast<std::size_t>(static_cast<std::ptrdiff_t>(f.marks.at(mark)) + delta);
  };
  struct Cut {
    std::size_t size;
    int code;
  };
  // A count is checked against the bytes left, using the smallest size a record can have, before
  // its records are read. A cut soon after a count therefore gives PROJECT_COUNT_TOO_LARGE, and
  // one deeper inside gives the code of the record it hits. At "note" + 40 two notes would need
  // 170 bytes and 40 are there; at "PIT user" + 12 three points need 27 and 7 are left.
  const Cut cuts[] = {
      {0, PROJECT_END_VERSION},
      {3, PROJECT_END_VERSION},
      {4, PROJECT_END_VERSION},
      {5, PROJECT_END_TEMPO_COUNT},
      {10, PROJECT_COUNT_TOO_LARGE},  // two tempos promised, none there
      {at("speech track"), PROJECT_COUNT_TOO_LARGE},
      {at("speech track", 9), PROJECT_COUNT_TOO_LARGE},  // four tracks need 36 bytes at least
      {at("speech track", 40), PROJECT_END_TRACK_HEADER},
      {at("speech segment"), PROJECT_COUNT_TOO_LARGE},
      {at("text", 6), PROJECT_COUNT_TOO_LARGE},  // two speech segments need 1096 bytes at least
      {at("second speech segment", 520), PROJECT_END_SPEAK_SEGMENT_HEADER},
      {at("singing track", 30), PROJECT_END_TRACK_HEADER},
      {at("singing segment", 8), PROJECT_END_SING_SEGMENT_HEADER},
      {at("note", -5), PROJECT_END_NOTE_COUNT},
      {at("note", 40), PROJECT_COUNT_TOO_LARGE},
      {at("lines", 2), PROJECT_END_VOL_GENERATED},
      {at("PIT user", 3), PROJECT_END_VOL_GENERATED - 3},
      {at("PIT user", 12), PROJECT_COUNT_TOO_LARGE},
      {at("accompaniment track", 20), PROJECT_END_AUDIO_TRACK_HEADER},
      {at("accompaniment", 12), PROJECT_END_AUDIO_SEGMENT},
      {at("unknown track", 8), PROJECT_END_TRACK_TYPE},
      {at("end"), PROJECT_READ},
  };
  for (const Cut& cut : cuts) {
    CZovaDoc fresh;
    EXPECT_EQ(Read(fresh, Bytes(f.bytes.begin(), f.bytes.begin() + cut.size)), cut.code) << "cut at " << cut.size;
  }
}

TEST_F(ReadFixture, EveryShorterFileFailsWithoutReadingPastItsEnd) {
  const Bytes file = Fixture().bytes;
  for (std::size_t size = 0; size < file.size(); ++size) {
    CZovaDoc fresh;
    // Its own copy, so that the sanitizer sees a read past the cut.
    const Bytes cut(file.begin(), file.begin() + size);
    // Failures are 0 or below, so this holds for whichever record the cut falls into.
    EXPECT_LE(Read(fresh, cut), 0) << "cut at " << size;
  }
}

TEST_F(ReadFixture, AFailedReadKeepsWhatCameBeforeAndNoTrackHalfBuilt) {
  const FileBuilder f = Fixture();
  Bytes broken = f.bytes;
  // The header is two numbers and 260 units, 8 + 520 = 528 bytes, so its end byte lies at offset
  // 528.
  broken[f.marks.at("second speech segment") + 528] = 0;  // its header's end
  ASSERT_EQ(Read(doc, broken), PROJECT_END_SPEAK_SEGMENT_HEADER);
  EXPECT_EQ(doc.GetTempoCount(), 2);
  EXPECT_EQ(doc.GetBeatCount(), 2);
  EXPECT_EQ(doc.GetTrackCount(), 0) << "the speech track being read is dropped";

  CZovaDoc other;
  broken = f.bytes;
  // A note's end byte is at offset 84 of its 85 bytes, so 84 + 85 is that of the second note.
  broken[f.marks.at("note") + 84 + 85] = 0;  // the second note's end
  ASSERT_EQ(Read(other, broken), PROJECT_END_NOTE);
  // Unlike the speech track above, a singing track joins the document before its notes are read. A
  // failure among them leaves the track there with the notes read so far, here one.
  ASSERT_EQ(other.GetTrackCount(), 2) << "a singing track is in the document before its notes";
  EXPECT_EQ(static_cast<SingSegment*>(other.GetTrack(1)->GetAt(0))->notes->GetCount(), 1);
}

// A small valid file, and the values a case changes in it.
struct SmallFile {
  std::int32_t version = 101;
  std::vector<Tempo> tempos = {{0, 12000}};
  std::vector<Beat> beats = {{0, 4, 4}};
  int singTracks = 1;
  std::int32_t key = 60;
  std::int32_t lineWidth = 960, songPos = 1920, songWidth = 1920;
  std::int32_t textLength = 2;
  // When set, these replace only the count written to the file; the records behind it stay as they
  // are. That makes counts which promise more than the file holds.
  std::optional<std::int32_t> tempoCount, beatCount, trackCount, segmentCount, phonemeCount, noteCount, pointCount;

  Bytes Build() const {
    FileBuilder f;
    f.I32(version).End(-1);
    f.I32(tempoCount.value_or(static_cast<std::int32_t>(tempos.size()))).End(-3);
    for (const Tempo& t : tempos) f.I32(t.tick).I32(t.bpmX100).End(-4);
    f.I32(beatCount.value_or(static_cast<std::int32_t>(beats.size()))).End(-5);
    for (const Beat& b : beats) f.I32(b.bar).I32(b.numerator).I32(b.denominator).End(-6);
    f.I32(trackCount.value_or(1 + singTracks)).End(-7);
    // One speech track comes first in the file, so the track count is 1 + singTracks.
    f.I32(1).I32(segmentCount.value_or(1)).End(-8).I32(0).I32(0).I32(50).I32(50).Wide(u"", 32).End(-9);
    f.I32(0).I32(lineWidth).Wide(u"", 260).End(-10);
    // The text is always "a" and its zero, two bytes, which only a textLength of 2 describes.
    f.I32(textLength).U8('a').U8(0).End(-11);
    f.I32(0).I32(0).End(-12);
    f.I32(phonemeCount.value_or(1)).End(-13);
    f.U8(1).U8(2).U8(3).U8(4).U8(5).U8(6).I32(0).I32(2).U8('a').U8(0).End(-14);
    for (int i = 0; i < singTracks; ++i) {
      f.I32(2).I32(1).End(-8).I32(0).I32(0).I32(50).I32(50).Wide(u"", 32).End(-9);
      f.I32(songPos).I32(songWidth).Wide(u"", 260).End(-14);
      // The 16 units cover both texts of the note, lyric and pinyin, at 8 units each.
      f.I32(noteCount.value_or(1)).End(-15).I32(0).I32(480).I32(key).Wide(u"", 16);
      for (int k = 0; k < 10; ++k) f.I32(0);
      f.End(-16);
      for (int list = 0; list < 8; ++list) {
        // List 3, counted from 0, is the user's pitch line, the one whose count a case may change.
        f.I32(list == 3 ? pointCount.value_or(2) : 2).End(-17 - list);
        // The two end points of a line for the default width of 1920: x = -1 and x = 1920 + 1.
        f.I32(-1).I32(0).End(-17 - list).I32(1921).I32(0).End(-17 - list);
      }
    }
    return f.bytes;
  }
};

// Whatever their order, tempo records read to the list AddTempo builds: in
// tick order, one entry per tick, holding the last values the file gives it.
TEST(ProjectRead, TemposInAnyOrderReadToOneEntryPerTickInTickOrder) {
  std::vector<Tempo> ascending;
  for (int i = 0; i < 1000000; ++i) ascending.push_back({i * 10, 6000 + i % 9000});
  // The extra record goes in just before the one already at tick 5000000. That later one holds
  // 6000 + 500000 % 9000 = 11000 and must win over the 100.
  ascending.insert(ascending.begin() + 500000, {5000000, 100});  // twice at one tick
  std::vector<Tempo> descending;
  // The worst order for a sorted list, as each record belongs in front of those before it. Tick 0,
  // which a file must have, comes last.
  for (int i = 2000; i >= 0; --i) descending.push_back({i * 480, 12000 - i});
  std::vector<Tempo> shuffled;
  // The fixed seed gives the same file on each run with the same library. With 20000 records on
  // 5000 possible ticks, most ticks occur several times.
  std::mt19937 random(20);
  std::uniform_int_distribution<int> tick(0, 4999);
  for (int i = 0; i < 20000; ++i) shuffled.push_back({tick(random) * 480, 3000 + i});
  // Makes sure that there is a tempo at tick 0, without which the file would be refused, and sets
  // its final value.
  shuffled.push_back({0, 12000});
  struct Case {
    const char* what;
    std::vector<Tempo> records;
  };
  for (const Case& c : {Case{"ascending", ascending}, Case{"descending", descending}, Case{"shuffled", shuffled}}) {
    SmallFile file;
    file.tempos = c.records;
    CZovaDoc doc;
    ASSERT_EQ(Read(doc, file.Build()), PROJECT_READ) << c.what;
    // The last record of each tick, in tick order.
    std::vector<Tempo> sorted = c.records;
    // The sort must be stable: records of one tick keep their file order, so the last of a run is
    // the value that counts.
    std::stable_sort(sorted.begin(), sorted.end(), [](const Tempo& a, const Tempo& b) { return a.tick < b.tick; });
    std::vector<std::pair<int, int>> expected;
    for (const Tempo& t : sorted) {
      if (!expected.empty() && expected.back().first == t.tick) {
        expected.back().second = t.bpmX100;
      } else {
        expected.emplace_back(t.tick, t.bpmX100);
      }
    }
    std::vector<std::pair<int, int>> read;
    for (int i = 0; i < doc.GetTempoCount(); ++i) read.emplace_back(doc.GetTempo(i)->tick, doc.GetTempo(i)->bpmX100);
    // Compared as a plain truth value, so a failure does not print lists of up to a million pairs.
    EXPECT_TRUE(read == expected) << c.what;
  }
}

TEST(ProjectRead, ValuesTheProgramCannotUseAreRefusedWithTheirOwnCodes) {
  struct Case {
    const char* what;
    // A plain function pointer is enough, since the changes capture nothing.
    void (*change)(SmallFile&);
    int code;
  };
  // The cases sit on both sides of the limits. A denominator is a power of two up to 32, a
  // numerator lies from 1 to 255, and tick 0 and bar 0 need an entry. A song at 1920 with width
  // INT_MAX - 1920 ends on INT_MAX and is refused; one tick less passes. With width INT_MAX the
  // line's end point at width + 1 has no int32 value. A note count of -1 reads no notes, so the
  // note's first number, 0, is taken for the volume line's count and the next byte is no record
  // end.
  const Case cases[] = {
      {"valid", [](SmallFile&) {}, PROJECT_READ},
      {"version 100", [](SmallFile& f) { f.version = 100; }, PROJECT_OLD_VERSION},
      {"version -1", [](SmallFile& f) { f.version = -1; }, PROJECT_OLD_VERSION},
      {"version 102", [](SmallFile& f) { f.version = 102; }, PROJECT_NEW_VERSION},
      {"zero tempo",
       [](SmallFile& f) {
         f.tempos = {{0, 0}};
       },
       PROJECT_BAD_TEMPO},
      {"negative tempo",
       [](SmallFile& f) {
         f.tempos = {{0, -12000}};
       },
       PROJECT_BAD_TEMPO},
      {"tempo before tick 0",
       [](SmallFile& f) {
         f.tempos.push_back({-480, 12000});
       },
       PROJECT_BAD_TEMPO},
      {"no tempo at tick 0",
       [](SmallFile& f) {
         f.tempos = {{480, 12000}};
       },
       PROJECT_BAD_TEMPO},
      {"no tempo", [](SmallFile& f) { f.tempos.clear(); }, PROJECT_BAD_TEMPO},
      {"denominator 0",
       [](SmallFile& f) {
         f.beats = {{0, 4, 0}};
       },
       PROJECT_BAD_BEAT},
      {"denominator -4",
       [](SmallFile& f) {
         f.beats = {{0, 4, -4}};
       },
       PROJECT_BAD_BEAT},
      {"denominator 3",
       [](SmallFile& f) {
         f.beats = {{0, 4, 3}};
       },
       PROJECT_BAD_BEAT},
      {"denominator 64",
       [](SmallFile& f) {
         f.beats = {{0, 4, 64}};
       },
       PROJECT_BAD_BEAT},
      {"denominator 32",
       [](SmallFile& f) {
         f.beats = {{0, 255, 32}};
       },
       PROJECT_READ},
      {"numerator 0",
       [](SmallFile& f) {
         f.beats = {{0, 0, 4}};
       },
       PROJECT_BAD_BEAT},
      {"numerator 256",
       [](SmallFile& f) {
         f.beats = {{0, 256, 4}};
       },
       PROJECT_BAD_BEAT},
      {"bar 1000",
       [](SmallFile& f) {
         f.beats.push_back({1000, 4, 4});
       },
       PROJECT_BAD_BEAT},
      {"no signature at bar 0",
       [](SmallFile& f) {
         f.beats = {{1, 4, 4}};
       },
       PROJECT_BAD_BEAT},
      {"no signature", [](SmallFile& f) { f.beats.clear(); }, PROJECT_BAD_BEAT},
      {"key -1", [](SmallFile& f) { f.key = -1; }, PROJECT_BAD_KEY},
      {"key 128", [](SmallFile& f) { f.key = 128; }, PROJECT_BAD_KEY},
      {"key 127", [](SmallFile& f) { f.key = 127; }, PROJECT_READ},
      {"tempo count", [](SmallFile& f) { f.tempoCount = INT_MAX; }, PROJECT_COUNT_TOO_LARGE},
      {"signature count", [](SmallFile& f) { f.beatCount = INT_MAX; }, PROJECT_COUNT_TOO_LARGE},
      {"track count", [](SmallFile& f) { f.trackCount = INT_MAX; }, PROJECT_COUNT_TOO_LARGE},
      {"segment count", [](SmallFile& f) { f.segmentCount = 1 << 20; }, PROJECT_COUNT_TOO_LARGE},
      {"phoneme count", [](SmallFile& f) { f.phonemeCount = INT_MAX; }, PROJECT_COUNT_TOO_LARGE},
      {"note count", [](SmallFile& f) { f.noteCount = INT_MAX; }, PROJECT_COUNT_TOO_LARGE},
      {"point count", [](SmallFile& f) { f.pointCount = INT_MAX; }, PROJECT_COUNT_TOO_LARGE},
      {"negative counts read nothing", [](SmallFile& f) { f.noteCount = -1; }, PROJECT_END_VOL_GENERATED},
      {"text longer than the file", [](SmallFile& f) { f.textLength = INT_MAX; }, PROJECT_END_TEXT},
      {"negative text length", [](SmallFile& f) { f.textLength = -7; }, PROJECT_END_TEXT},
      {"four singing tracks", [](SmallFile& f) { f.singTracks = 4; }, PROJECT_READ},
      {"five singing tracks", [](SmallFile& f) { f.singTracks = 5; }, PROJECT_TOO_MANY_TRACKS},
      {"negative line width", [](SmallFile& f) { f.lineWidth = -1; }, PROJECT_BAD_SEGMENT},
      {"song of the largest width", [](SmallFile& f) { f.songPos = -1920, f.songWidth = INT_MAX; },
       PROJECT_BAD_SEGMENT},
      {"song ending past the last tick", [](SmallFile& f) { f.songWidth = INT_MAX - 1920; }, PROJECT_BAD_SEGMENT},
      {"song ending on the last tick but one", [](SmallFile& f) { f.songWidth = INT_MAX - 1921; }, PROJECT_READ},
  };
  for (const Case& c : cases) {
    SmallFile file;
    c.change(file);
    CZovaDoc doc;
    EXPECT_EQ(Read(doc, file.Build()), c.code) << c.what;
  }
}

// Every kind of record, with texts GBK holds and one longer than the
// original program's 1024-byte buffer.
void FillEveryKind(CZovaDoc& doc) {
  doc.AddTempo(new Tempo{0, 12000});
  doc.AddTempo(new Tempo{7680, 15050});
  doc.AddBeat(new Beat{0, 4, 4});
  doc.AddBeat(new Beat{4, 3, 8});

  auto* speech = new SpeakTrackData(&doc);
  SetFixedText(speech->name, u"说话1");
  speech->mute = 1;
  auto* line = new SpeakSegment(3840, 1440);
  SetFixedText(line->name, u"小云");
  line->text = u"今天天气很好，我们去公园吧！";
  line->volume = 70;
  line->sadShare = 30;
  line->phonemes.push_back(new PhonemeRecord{u"jin1", 1, 2, 3, 4, 5, 6, 99});
  line->phonemes.push_back(new PhonemeRecord{u"天", 7, 8, 9, 10, 11, 12, -3});
  speech->AddSegment(line);
  // Placed at 960, before the first segment's 3840, so the round trip also shows that file order
  // is kept.
  auto* longLine = new SpeakSegment(960, 480);
  longLine->text = std::u16string(1500, u'长');
  speech->AddSegment(longLine);
  doc.AddTrack(speech, TrackKey{});

  auto* song = new SingTrackData(&doc);
  SetFixedText(song->name, u"唱歌1");
  auto* sing = new SingSegment(1920, 19200);
  SetFixedText(sing->name, u"女声一号");
  for (int i = 0; i < 3; ++i) {
    auto* note = new Note;
    // The notes touch without overlapping: 0 to 480, 480 to 960 and 960 to 1440.
    note->start = i * 480;
    note->length = 480;
    note->key = 60 - i;
    // The middle lyric has eight characters and fills its field in the file, so it is stored there
    // without a terminator.
    SetFixedText(note->lyric, i == 1 ? u"八个字的歌词好长" : u"啦");
    SetFixedText(note->pinyin, u"la");
    note->timing[2] = {30 + i, 40 + i, 0};
    doc.AddNote(note, sing, true);
  }
  sing->pitGenerated = new ParamLine{{0, 6000}, {480, 5900}};
  // A generated line that exists but holds no points, beside the pitch line above that has some;
  // both are written as lists with a count.
  sing->volGenerated = new ParamLine;
  // Put in after the first end point to keep the line in order of x: -1, 700, 19201.
  sing->pitUser->insert(std::next(sing->pitUser->begin()), LinePoint{700, 5800});
  (void)song->SetSingleSegment(sing);
  doc.AddTrack(song, TrackKey{});

  auto* backing = new AudioTrackData(&doc);
  SetFixedText(backing->name, u"伴奏");
  (void)backing->SetSingleSegment(new AudioSegment(0, 57600, u"/tmp/歌曲/伴奏 1.wav"));
  doc.AddTrack(backing, TrackKey{});
  // An accompaniment track without a segment, which must come back with a count of 0.
  doc.AddTrack(new AudioTrackData(&doc), TrackKey{});
}

struct ProjectFiles : ::testing::Test {
  void SetUp() override {
    // The process id keeps test programs running at the same time out of each other's folder.
    // Leftovers under the same name are removed before the folder is made.
    folder = fs::path(::testing::TempDir()) / ("project_file_test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override { fs::remove_all(folder); }

  std::u16string Path(const std::string& name) const { return FromUtf8((folder / name).string()); }
  static Bytes Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The names in the folder, or in one below it.
  std::vector<std::string> Names(const std::string& below = "") const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder / below)) names.push_back(entry.path().filename().string());
    // A directory is listed in no particular order, so the names are sorted before they are
    // compared.
    std::sort(names.begin(), names.end());
    return names;
  }

  fs::path folder;
};

TEST_F(ProjectFiles, EveryKindOfRecordRoundTripsByteForByte) {
  CZovaDoc doc;
  FillEveryKind(doc);
  ASSERT_EQ(WriteProject(&doc, Path("歌.zvp")), PROJECT_WRITTEN);
  const Bytes written = Contents(folder / "歌.zvp");

  CZovaDoc back;
  ASSERT_EQ(ReadProject(&back, Path("歌.zvp")), PROJECT_READ);
  // Writing the document that was read and comparing bytes covers every field the file stores,
  // without listing them here.
  EXPECT_EQ(Write(back), written);
  EXPECT_EQ(Names(), std::vector<std::string>{"歌.zvp"}) << "nothing left beside it";
}

TEST(ProjectWrite, TextsGoThroughGbkAndComeBack) {
  CZovaDoc doc;
  FillEveryKind(doc);
  const Bytes file = Write(doc);
  // Looks for the text's bytes anywhere in the file, so it shows the encoding but not the place.
  const auto holds = [&](const std::string& text) {
    const Bytes bytes(text.begin(), text.end());
    return std::search(file.begin(), file.end(), bytes.begin(), bytes.end()) != file.end();
  };
  EXPECT_TRUE(holds(ToAnsi(u"今天天气很好，我们去公园吧！")));
  // The zero is part of the search. The spoken text also contains 天, but with another character
  // behind it, so only the stored syllable matches.
  EXPECT_TRUE(holds(std::string("\xCC\xEC", 2) + '\0')) << "the syllable 天 in GBK";
  EXPECT_TRUE(holds(ToAnsi(u"/tmp/歌曲/伴奏 1.wav")));

  CZovaDoc back;
  ASSERT_EQ(Read(back, file), PROJECT_READ);
  auto& line = static_cast<SpeakSegment&>(*back.GetTrack(0)->GetAt(0));
  EXPECT_EQ(line.text, u"今天天气很好，我们去公园吧！");
  EXPECT_EQ(line.phonemes[1]->syllable, u"天");
  EXPECT_EQ(static_cast<SpeakSegment&>(*back.GetTrack(0)->GetAt(1)).text, std::u16string(1500, u'长'))
      << "3000 GBK bytes: longer than the old 1024-byte buffer";
  EXPECT_EQ(FixedText(static_cast<SingSegment&>(*back.GetTrack(1)->GetAt(0)).notes->GetAt(1)->lyric),
            u"八个字的歌词好长");
  EXPECT_EQ(static_cast<AudioSegment&>(*back.GetTrack(2)->GetAt(0)).path, u"/tmp/歌曲/伴奏 1.wav");
  EXPECT_EQ(back.GetTrack(3)->GetCount(), 0);
}

std::string Describe(const CZovaDoc& doc, const std::vector<ChangedText>& changed) {
  std::string text;
  for (const ChangedText& c : changed) {
    int track = 0;
    while (track < doc.GetTrackCount() && doc.GetTrack(track) != c.track) ++track;
    const char* kinds[] = {"speech text", "syllable", "accompaniment path"};
    text += std::string(kinds[static_cast<int>(c.kind)]) + " of track " + std::to_string(track) + " segment " +
            std::to_string(c.track->IndexOf(c.segment)) + " phoneme " + std::to_string(c.phoneme) + "; ";
  }
  return text;
}

// The file keeps texts in GBK; the writer says which ones lost characters.
TEST_F(ProjectFiles, TextsGbkCannotHoldAreListedAndSavedWithQuestionMarks) {
  CZovaDoc doc;
  FillEveryKind(doc);
  TrackData& speech = *doc.GetTrack(0);
  SetFixedText(speech.name, u"说话😀");  // names are UTF-16 in the file
  auto& first = static_cast<SpeakSegment&>(*speech.GetAt(0));
  first.text = u"真的吗?";
  first.phonemes[1]->syllable = u"안";
  static_cast<SpeakSegment&>(*speech.GetAt(1)).text = u"你好😀，안녕?";
  SetFixedText(static_cast<SingSegment&>(*doc.GetTrack(1)->GetAt(0)).notes->GetAt(0)->lyric, u"안");
  static_cast<AudioSegment&>(*doc.GetTrack(2)->GetAt(0)).path = u"/tmp/🎵.wav";

  std::vector<ChangedText> changed(3);  // emptied first
  ASSERT_EQ(WriteProject(&doc, Path("a.zvp"), &changed), PROJECT_WRITTEN);
  EXPECT_EQ(Describe(doc, changed),
            "syllable of track 0 segment 0 phoneme 1; speech text of track 0 segment 1 phoneme -1; "
            "accompaniment path of track 2 segment 0 phoneme -1; ");
  EXPECT_EQ(Contents(folder / "a.zvp"), Write(doc)) << "the same bytes as without the list";

  CZovaDoc back;
  ASSERT_EQ(ReadProject(&back, Path("a.zvp")), PROJECT_READ);
  EXPECT_EQ(FixedText(back.GetTrack(0)->name), u"说话😀");
  EXPECT_EQ(static_cast<SpeakSegment&>(*back.GetTrack(0)->GetAt(0)).phonemes[1]->syllable, u"?");
  EXPECT_EQ(static_cast<SpeakSegment&>(*back.GetTrack(0)->GetAt(1)).text, u"你好?，???");
  EXPECT_EQ(FixedText(static_cast<SingSegment&>(*back.GetTrack(1)->GetAt(0)).notes->GetAt(0)->lyric), u"안");
  EXPECT_EQ(static_cast<AudioSegment&>(*back.GetTrack(2)->GetAt(0)).path, u"/tmp/?.wav");

  std::vector<ChangedText> none(1);
  EXPECT_EQ(WriteProject(&back, Path("a.zvp"), &none), PROJECT_WRITTEN);
  EXPECT_TRUE(none.empty()) << "a \"?\" already in a text is the text's own";
}

TEST(ProjectWrite, TheDefaultProjectWritesTheseBytes) {
  CZovaDoc doc;
  doc.AddTempo(new Tempo);
  doc.AddBeat(new Beat);
  doc.AddTrack(new SpeakTrackData(&doc), TrackKey{});
  auto* song = new SingTrackData(&doc);
  (void)song->SetSingleSegment(new SingSegment(1920, 19200));
  doc.AddTrack(song, TrackKey{});

  FileBuilder f;
  f.I32(101).End(-1).I32(1).End(-3).I32(0).I32(12000).End(-4).I32(1).End(-5).I32(0).I32(4).I32(4).End(-6);
  f.I32(2).End(-7);
  f.I32(1).I32(0).End(-8).I32(0).I32(0).I32(50).I32(50).Wide(u"", 32).End(-9);
  f.I32(2).I32(1).End(-8).I32(0).I32(0).I32(50).I32(50).Wide(u"", 32).End(-9);
  f.I32(1920).I32(19200).Wide(u"", 260).End(-14).I32(0).End(-15);
  for (int value : {0, 12900, 100, 100}) {
    f.I32(0).End(0);
    f.I32(2).End(0).I32(-1).I32(value).End(0).I32(19201).I32(value).End(0);
  }
  EXPECT_EQ(Write(doc), f.bytes);
}

TEST(ProjectWrite, ASingingTrackWithoutASegmentReadsBackEmpty) {
  CZovaDoc doc;
  doc.AddTempo(new Tempo);
  doc.AddBeat(new Beat);
  doc.AddTrack(new SingTrackData(&doc), TrackKey{});
  CZovaDoc back;
  ASSERT_EQ(Read(back, Write(doc)), PROJECT_READ);
  ASSERT_EQ(back.GetTrackCount(), 1);
  EXPECT_EQ(back.GetTrack(0)->GetCount(), 0);
}

TEST_F(ProjectFiles, ASaveThatCannotCreateTheFileFailsAndTouchesNothing) {
  std::ofstream(folder / "plain") << "not a folder";
  EXPECT_EQ(WriteProject(nullptr, Path("a.zvp")), PROJECT_NOT_CREATED);
  CZovaDoc doc;
  FillEveryKind(doc);
  EXPECT_EQ(WriteProject(&doc, Path("plain/a.zvp")), PROJECT_NOT_CREATED);
  EXPECT_EQ(WriteProject(&doc, FromUtf8(folder.string())), PROJECT_NOT_CREATED) << "a folder";
  EXPECT_EQ(WriteProject(&doc, u""), PROJECT_NOT_CREATED);
  EXPECT_EQ(Contents(folder / "plain"), Bytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'l', 'd', 'e', 'r'}));
  EXPECT_EQ(Names(), std::vector<std::string>{"plain"});
}

TEST_F(ProjectFiles, ASaveWhoseWritesFailLeavesThePreviousFile) {
  CZovaDoc small;
  small.AddTempo(new Tempo);
  small.AddBeat(new Beat);
  ASSERT_EQ(WriteProject(&small, Path("a.zvp")), PROJECT_WRITTEN);
  const Bytes before = Contents(folder / "a.zvp");
  CZovaDoc big;
  FillEveryKind(big);

  // Files may not grow beyond 100 bytes: as on a full disk, writes fail.
  rlimit saved{};
  ::getrlimit(RLIMIT_FSIZE, &saved);
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit tiny = saved;
  tiny.rlim_cur = 100;
  ::setrlimit(RLIMIT_FSIZE, &tiny);
  const int result = WriteProject(&big, Path("a.zvp"));
  ::setrlimit(RLIMIT_FSIZE, &saved);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(result, PROJECT_WRITE_FAILED);
  EXPECT_EQ(Contents(folder / "a.zvp"), before);
  EXPECT_EQ(Names(), std::vector<std::string>{"a.zvp"}) << "the unfinished file is removed";
}

// A file system of 2 MB of its own, for as long as the object lives.
class SmallDisk {
public:
  explicit SmallDisk(const fs::path& where) : m_where(where) {
    fs::create_directories(where);
    m_mounted = ::mount("none", where.c_str(), "tmpfs", 0, "size=2m") == 0;
  }
  ~SmallDisk() {
    if (m_mounted) ::umount2(m_where.c_str(), MNT_DETACH);
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return m_mounted; }
  // Writes a file that takes every byte left.
  void Fill() const {
    std::FILE* file = std::fopen((m_where / "filler").c_str(), "wb");
    std::setvbuf(file, nullptr, _IONBF, 0);
    const std::vector<char> block(65536, 'x');
    for (std::size_t size = block.size(); size > 0; size /= 2) {
      while (std::fwrite(block.data(), 1, size, file) == size) {
      }
    }
    std::fclose(file);
  }

private:
  fs::path m_where;
  bool m_mounted = false;
};

TEST_F(ProjectFiles, ASaveOntoAFullDiskFailsAndKeepsThePreviousFile) {
  const SmallDisk disk(folder / "disk");
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a small tmpfs here (needs root); the full disk is not tried";
  CZovaDoc small;
  small.AddTempo(new Tempo);
  small.AddBeat(new Beat);
  ASSERT_EQ(WriteProject(&small, Path("disk/a.zvp")), PROJECT_WRITTEN);
  const Bytes before = Contents(folder / "disk/a.zvp");
  disk.Fill();
  CZovaDoc big;
  FillEveryKind(big);
  EXPECT_EQ(WriteProject(&big, Path("disk/a.zvp")), PROJECT_WRITE_FAILED);
  EXPECT_EQ(Contents(folder / "disk/a.zvp"), before);
  EXPECT_EQ(Names("disk"), (std::vector<std::string>{"a.zvp", "filler"})) << "the unfinished file is removed";
}

// The reader takes files of up to MAX_PROJECT_BYTES; the writer never makes
// a larger one that could not be opened again.
TEST_F(ProjectFiles, AProjectTooLargeToReadIsNotSaved) {
  std::ofstream(folder / "a.zvp") << "old";
  CZovaDoc doc;
  doc.AddTempo(new Tempo);
  doc.AddBeat(new Beat);
  auto* track = new SpeakTrackData(&doc);
  auto* line = new SpeakSegment(1920, 960);
  track->AddSegment(line);
  doc.AddTrack(track, TrackKey{});
  line->text.assign(MAX_PROJECT_BYTES - Write(doc).size() + 1, u'a');

  EXPECT_EQ(WriteProject(&doc, Path("a.zvp")), PROJECT_TOO_LARGE) << "one byte over";
  EXPECT_EQ(Contents(folder / "a.zvp"), Bytes({'o', 'l', 'd'}));
  EXPECT_EQ(Names(), std::vector<std::string>{"a.zvp"});

  line->text.pop_back();
  EXPECT_EQ(WriteProject(&doc, Path("a.zvp")), PROJECT_WRITTEN) << "at the limit";
  EXPECT_EQ(fs::file_size(folder / "a.zvp"), MAX_PROJECT_BYTES);
}

TEST_F(ProjectFiles, ASaveReplacesTheOldFileKeepingItsModeAndLinks) {
  std::ofstream(folder / "real.zvp") << "old";
  fs::permissions(folder / "real.zvp", fs::perms::owner_read | fs::perms::owner_write);
  fs::create_symlink(folder / "real.zvp", folder / "link.zvp");
  CZovaDoc doc;
  FillEveryKind(doc);
  ASSERT_EQ(WriteProject(&doc, Path("link.zvp")), PROJECT_WRITTEN);
  EXPECT_TRUE(fs::is_symlink(folder / "link.zvp"));
  EXPECT_EQ(Contents(folder / "real.zvp"), Write(doc));
  EXPECT_EQ(fs::status(folder / "real.zvp").permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.zvp", "real.zvp"}));
}

// What saves cut short left beside the same file goes with the next save,
// unless its process still runs; nothing else beside it is touched.
TEST_F(ProjectFiles, ASaveRemovesWhatInterruptedSavesOfItLeft) {
  const std::string ended = EndedProcessId();
  const std::string running = std::to_string(::getpid());
  struct Case {
    std::string name;
    bool kept;
    const char* why;
  };
  const Case cases[] = {
      {"real.zvp.~" + ended + "-0", false, "its process has ended"},
      {"real.zvp.~" + ended + "-42", false, "its process has ended"},
      {"real.zvp.~" + running + "-0", true, "its process runs"},
      {"other.zvp.~" + ended + "-0", true, "another file's"},
      {"real.zvp.~" + ended, true, "not the pattern"},
      {"real.zvp.~" + ended + "-0.bak", true, "not the pattern"},
      {"real.zvp.~-" + ended + "-0", true, "not the pattern"},
  };
  for (const Case& c : cases) std::ofstream(folder / c.name) << "left";
  // Neither a link nor a folder of that name is ever removed.
  fs::create_symlink(folder / "real.zvp", folder / ("real.zvp.~" + ended + "-1"));
  fs::create_directory(folder / ("real.zvp.~" + ended + "-2"));
  std::ofstream(folder / "real.zvp") << "old";
  fs::create_symlink(folder / "real.zvp", folder / "link.zvp");

  CZovaDoc doc;
  FillEveryKind(doc);
  ASSERT_EQ(WriteProject(&doc, Path("link.zvp")), PROJECT_WRITTEN) << "beside the file the link names";
  for (const Case& c : cases) EXPECT_EQ(fs::exists(folder / c.name), c.kept) << c.name << ": " << c.why;
  EXPECT_TRUE(fs::is_symlink(folder / ("real.zvp.~" + ended + "-1")));
  EXPECT_TRUE(fs::is_directory(folder / ("real.zvp.~" + ended + "-2")));
}

TEST_F(ProjectFiles, AFileThatCannotBeReadGivesZero) {
  CZovaDoc doc;
  EXPECT_EQ(ReadProject(&doc, Path("missing.zvp")), PROJECT_NOT_OPENED);
  EXPECT_EQ(ReadProject(&doc, FromUtf8(folder.string())), PROJECT_NOT_OPENED) << "a folder";
  EXPECT_EQ(ReadProject(nullptr, Path("missing.zvp")), PROJECT_NOT_OPENED);
  std::ofstream(folder / "empty.zvp");
  EXPECT_EQ(ReadProject(&doc, Path("empty.zvp")), PROJECT_END_VERSION);
}

TEST(PointList, CountsDecideWhatHappensToTheLine) {
  struct Case {
    std::vector<std::int32_t> records;  // count, then x and y of each point
    int result;
    std::vector<LinePoint> line;
  };
  const std::vector<LinePoint> defaults = {{-1, 0}, {101, 0}};
  const Case cases[] = {
      {{0}, 1, defaults},         {{-3}, 1, defaults},
      {{1, 50, 7}, 1, {{50, 7}}}, {{2, 1, 2, 3, 4}, 1, {{1, 2}, {3, 4}}},
      {{2, 1, 2}, -3, defaults},
  };
  for (const Case& c : cases) {
    FileBuilder f;
    f.I32(c.records[0]).End(-1);
    for (std::size_t i = 1; i < c.records.size(); i += 2) f.I32(c.records[i]).I32(c.records[i + 1]).End(-2);
    ParamLine line(defaults.begin(), defaults.end());
    RecordReader in{f.bytes.data(), f.bytes.size(), 0};
    EXPECT_EQ(ReadPointList(line, in), c.result) << "count " << c.records[0];
    EXPECT_EQ(Points(&line), c.line) << "count " << c.records[0];
  }
}

}  // namespace
