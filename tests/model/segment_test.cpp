/*
 * Checks the segment and track classes through their visible effects: field values, return codes,
 * and the messages that reach recording windows. Segments are first tested alone, for creation,
 * defaults, copying and freeing, then inside tracks, where the fixture's document logs each notice
 * with its receiver. Ownership moves through raw pointers: a track that accepts a segment keeps
 * it, and one that is removed, replaced or refused goes back to the test, which must free it.
 * Tests that count notices therefore clear the log after their setup calls.
 */
#include <gtest/gtest.h>

#include <set>

#include "doc_recorder.h"
#include "fixed_text.h"
#include "segment.h"
#include "track_data.h"

namespace {

using Points = std::vector<LinePoint>;
Points Of(const ParamLine* line) { return {line->begin(), line->end()}; }

// A window that answers the creation messages and looks at the segment
// while it handles them.
class CreationWindow : public CCoreWindow {
public:
  // The cast back from lParam is valid only if the sender passed a Segment pointer, not a pointer
  // to the derived class. The dynamic_cast finds a SingSegment only once its constructor has been
  // entered, so a message sent from the base constructor would leave userLinesAtCreation at 0.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    messages.push_back(message);
    EXPECT_EQ(wParam, 0u);
    auto* segment = reinterpret_cast<Segment*>(lParam);
    seen = segment;
    if (auto* sing = dynamic_cast<SingSegment*>(segment)) userLinesAtCreation = sing->pitUser->size();
    return answer;
  }
  std::vector<UINT> messages;
  Segment* seen = nullptr;
  std::size_t userLinesAtCreation = 0;
  LRESULT answer = 0;
};

TEST(Segment, CreationMessageGoesToTheWindowOnceTheSegmentIsWhole) {
  msgcore::SetUiThread();
  struct Case {
    LRESULT answer;
    int valid;
  };
  // The answer decides validity: 0 keeps the segment valid, while -2 and 1 both clear the flag, so
  // the sign does not matter. A new window per case starts with an empty message list.
  for (Case c : {Case{0, 1}, Case{-2, 0}, Case{1, 0}}) {
    CreationWindow w;
    w.answer = c.answer;
    auto speak = SpeakSegment::Create(w.GetSafeHwnd(), 0, 100);
    auto sing = SingSegment::Create(w.GetSafeHwnd(), 1920, 19200);
    EXPECT_EQ(w.userLinesAtCreation, 2u) << "the handler sees the user lines";
    auto audio = AudioSegment::Create(w.GetSafeHwnd(), 1920, 61440, u"a.wav");
    // Each creation overwrites seen, so after three calls it holds the last segment, the audio
    // one.
    EXPECT_EQ(w.seen, audio.get());
    EXPECT_EQ(w.messages,
              (std::vector<UINT>{WM_SPEAK_SEGMENT_CREATED, WM_SING_SEGMENT_CREATED, WM_AUDIO_SEGMENT_CREATED}));
    EXPECT_EQ(speak->valid, c.valid);
    EXPECT_EQ(sing->valid, c.valid);
    EXPECT_EQ(audio->valid, c.valid);
  }
}

TEST(Segment, WithoutAWindowNothingIsSentAndTheSegmentStaysValid) {
  msgcore::SetUiThread();
  // The handle outlives its window: w is destroyed at the end of the inner block, which leaves
  // gone naming a window that no longer exists. Create has to cope with that as well as with null.
  HWND gone;
  {
    CreationWindow w;
    gone = w.GetSafeHwnd();
  }
  for (HWND window : {static_cast<HWND>(nullptr), gone}) {
    EXPECT_EQ(SpeakSegment::Create(window, 0, 1)->valid, 1);
    EXPECT_EQ(SingSegment::Create(window, 0, 1)->valid, 1);
    EXPECT_EQ(AudioSegment::Create(window, 0, 1, u"")->valid, 1);
  }
}

TEST(Segment, Defaults) {
  SpeakSegment speak(10, 20);
  EXPECT_EQ(speak.GetType(), SEGMENT_SPEAK);
  EXPECT_EQ(speak.pos + speak.width, 30);
  EXPECT_EQ(speak.valid, 1);
  EXPECT_EQ(speak.owner, nullptr);
  EXPECT_EQ(speak.engine, nullptr);
  EXPECT_EQ((std::vector<int>{speak.volume, speak.speed, speak.pitch, speak.quality, speak.normalShare,
                              speak.happyShare, speak.sadShare, speak.spare}),
            (std::vector<int>{50, 50, 50, 50, 100, 0, 0, 0}));
  EXPECT_TRUE(speak.GetText().empty());
  EXPECT_EQ(speak.roleIndex, 0);

  SingSegment sing(1920, 19200);
  EXPECT_EQ(sing.GetType(), SEGMENT_SING);
  EXPECT_TRUE(sing.notes->IsEmpty());
  // A user line starts with two points that lie one step outside the segment on either side: -1,
  // and width + 1, here 19200 + 1 = 19201. The generated lines below start as null instead.
  EXPECT_EQ(Of(sing.pitUser), (Points{{-1, 12900}, {19201, 12900}}));
  EXPECT_EQ(Of(sing.volUser), (Points{{-1, 0}, {19201, 0}}));
  EXPECT_EQ(Of(sing.viaUser), (Points{{-1, 100}, {19201, 100}}));
  EXPECT_EQ(Of(sing.vifUser), (Points{{-1, 100}, {19201, 100}}));
  for (ParamLine* generated : {sing.pitGenerated, sing.volGenerated, sing.viaGenerated, sing.vifGenerated}) {
    EXPECT_EQ(generated, nullptr);
  }
  EXPECT_EQ(sing.songVoiceIndex, 0);

  AudioSegment audio(0, 5, u"x.wav");
  EXPECT_EQ(audio.GetType(), SEGMENT_AUDIO);
  EXPECT_EQ(audio.path, u"x.wav");
  EXPECT_EQ(audio.sampleRate + audio.frameCount + audio.bits + audio.channels, 0);
  EXPECT_EQ(audio.left, nullptr);
  EXPECT_EQ(Segment().GetType(), SEGMENT_PLAIN);
}

TEST(Segment, ResetLinesUseTheCurrentWidth) {
  SingSegment sing(0, 100);
  // One line gets an extra point and another is emptied, to show that a reset rebuilds the line
  // whatever it held. The end point must come from the width at the time of the call, 400 + 1 =
  // 401, not from the 100 given at construction.
  sing.pitUser->push_back({50, 1});
  sing.volUser->clear();
  sing.width = 400;
  sing.ResetPITLine();
  sing.ResetVOLLine();
  sing.ResetVIALine();
  sing.ResetVIFLine();
  EXPECT_EQ(Of(sing.pitUser), (Points{{-1, 12900}, {401, 12900}}));
  EXPECT_EQ(Of(sing.volUser), (Points{{-1, 0}, {401, 0}}));
  EXPECT_EQ(Of(sing.viaUser), (Points{{-1, 100}, {401, 100}}));
  EXPECT_EQ(Of(sing.vifUser), (Points{{-1, 100}, {401, 100}}));
}

TEST(Segment, CopyFromTakesTheBasePartAndKeepsTheClass) {
  SpeakTrackData track(nullptr);
  SpeakSegment from(100, 200);
  SetFixedText(from.name, u"voice");
  // The segment's own address serves only as a recognisable pointer value. Engine, bank and owner
  // are copied as pointers, so both segments then refer to the same objects.
  from.engine = &from;
  from.bank = &track;
  from.owner = &track;
  from.valid = 0;
  from.volume = 7;
  // The target is of another class on purpose: GetType must still answer SEGMENT_SING after the
  // copy.
  SingSegment to(0, 0);
  to.CopyFrom(from);
  EXPECT_EQ(to.GetType(), SEGMENT_SING);
  EXPECT_EQ(to.pos, 100);
  EXPECT_EQ(to.width, 200);
  EXPECT_EQ(FixedText(to.name), u"voice");
  EXPECT_EQ(to.engine, &from);
  EXPECT_EQ(to.bank, &track);
  EXPECT_EQ(to.owner, &track);
  EXPECT_EQ(to.valid, 0);
}

TEST(Segment, SegmentsFreeWhatTheyOwn) {
  // Run under the sanitizer build: a leak or a double free fails it.
  auto speak = std::make_unique<SpeakSegment>(0, 1);
  // The record is handed over as a raw pointer, as are the note, the line and the buffers below;
  // the test deletes none of them.
  speak->phonemes.push_back(new PhonemeRecord{u"ni", 1, 2, 3, 1, 2, 3, 0});
  auto sing = std::make_unique<SingSegment>(0, 1);
  sing->AddNote(new Note);
  sing->pitGenerated = new ParamLine{{0, 1}};
  auto audio = std::make_unique<AudioSegment>(0, 1, u"");
  audio->left = new std::uint8_t[4];
  audio->right = new std::uint8_t[4];
  // Deleting through the base pointer must still free the note and the lines, which needs a
  // virtual destructor.
  std::unique_ptr<Segment> asBase = std::move(sing);
  asBase.reset();
  // The destructor runs after this, so the list must be left empty or the record would be freed
  // twice.
  speak->ClearPhonemes();
  EXPECT_TRUE(speak->phonemes.empty());
}

TEST(FixedText, CutsWithoutSplittingAPairAndZeroFills) {
  char16_t field[4];
  // Four units hold three characters and the terminator, so "abcdef" is cut to "abc".
  SetFixedText(field, u"abcdef");
  EXPECT_EQ(FixedText(field), u"abc");
  // The last character takes two UTF-16 units. With "ab" and the terminator that makes five, one
  // too many, and cutting after three units would leave half a pair, so both halves are dropped.
  SetFixedText(field, u"ab\U0001F600");
  EXPECT_EQ(FixedText(field), u"ab") << "the pair does not fit whole";
  // The field still holds "ab" from before, so the zeros checked next must have been written by
  // this call. The units are unsigned, so their sum is 0 only if each is 0.
  SetFixedText(field, u"a");
  EXPECT_EQ(field[1] + field[2] + field[3], 0);
  char16_t full[3] = {u'x', u'y', u'z'};
  EXPECT_EQ(FixedText(full), u"xyz") << "no terminator: the whole field";
}

TEST(TrackKey, RandomVersionFourNeverNull) {
  std::set<std::vector<std::uint32_t>> seen;
  for (int i = 0; i < 200; ++i) {
    TrackKey key = TrackKey::Generate();
    EXPECT_FALSE(key.IsNull());
    // The version sits in the top four bits of the second word, and the variant, binary 10, in the
    // top two bits of the third word's low byte.
    EXPECT_EQ(key.data[1] >> 28, 4u);
    EXPECT_EQ(key.data[2] & 0xC0u, 0x80u);
    seen.insert({key.data[0], key.data[1], key.data[2], key.data[3]});
  }
  // A repeated key would collapse in the set and make it smaller than 200.
  EXPECT_EQ(seen.size(), 200u);
  EXPECT_TRUE(TrackKey{}.IsNull());
}

class TrackDataTest : public ::testing::Test {
protected:
  // Declared before the track, because members are built in order and the track takes the
  // document's address; it is also destroyed after the track.
  DocWithWindows w;
  SpeakTrackData speak{&w.doc};
};

TEST_F(TrackDataTest, Defaults) {
  EXPECT_EQ(speak.doc, &w.doc);
  EXPECT_FALSE(speak.key.IsNull());
  EXPECT_EQ(speak.GetCount(), 0);
  EXPECT_EQ(speak.mute + speak.solo, 0);
  EXPECT_EQ(speak.volume, 50);
  EXPECT_EQ(speak.pan, 50);
  EXPECT_EQ(FixedText(speak.name), u"");
  EXPECT_EQ(speak.GetType(), SEGMENT_SPEAK);
  EXPECT_EQ(SingTrackData(nullptr).GetType(), SEGMENT_SING);
  EXPECT_EQ(AudioTrackData(nullptr).GetType(), SEGMENT_AUDIO);
}

TEST_F(TrackDataTest, AddSegmentIsAnnouncedToEveryViewAndTheMainWindow) {
  auto* s = new SpeakSegment(0, 10);
  EXPECT_EQ(speak.AddSegment(s), 0);
  EXPECT_EQ(speak.AddSegment(new SpeakSegment(20, 10)), 1);
  EXPECT_EQ(s->owner, &speak);
  // Two additions times four receivers give eight entries. The refused null below must leave that
  // number unchanged.
  ASSERT_EQ(w.log.size(), 8u);
  const std::vector<HWND> receivers = w.Receivers();
  EXPECT_EQ(std::vector<HWND>(receivers.begin(), receivers.begin() + 4), (std::vector<HWND>{w.mt, w.sg, w.pe, w.mw}));
  EXPECT_EQ(w.log[0].message, WM_DOC_SEGMENT_CHANGED);
  EXPECT_EQ(w.log[0].lParam, DOC_OP_ADDED);
  EXPECT_EQ(w.log[0].segment.key, speak.key);
  EXPECT_EQ(w.log[0].segment.segment, s);
  EXPECT_EQ(speak.AddSegment(nullptr), -1);
  EXPECT_EQ(w.log.size(), 8u);
}

TEST_F(TrackDataTest, SingTrackRefusesAddSegment) {
  SingTrackData sing(&w.doc);
  // A segment on the stack is fine here only because the track refuses it and so never owns it.
  SingSegment s(0, 10);
  EXPECT_EQ(sing.AddSegment(&s), -1);
  EXPECT_EQ(s.owner, nullptr);
  EXPECT_EQ(sing.GetCount(), 0);
  EXPECT_TRUE(w.log.empty());
}

TEST_F(TrackDataTest, ModifySegmentCopiesAndSkipsTheSender) {
  Segment* stored = new SpeakSegment(0, 10);
  speak.AddSegment(stored);
  w.log.clear();
  Segment changed(500, 60);
  struct Case {
    const Segment* segment;
    int index, result;
  };
  // Null is tested before the index: null with index 5 gives -1, not -2. The track holds one
  // segment, so index 1 is just past the end.
  for (Case c : {Case{nullptr, 0, -1}, Case{nullptr, 5, -1}, Case{&changed, 1, -2}, Case{&changed, -1, -2}}) {
    EXPECT_EQ(speak.ModifySegment(w.pe, c.index, c.segment), c.result);
  }
  EXPECT_TRUE(w.log.empty());
  changed.owner = &speak;
  // The window passed first is the sender and gets no notice, so w.mt is missing from the
  // receivers. The stored object stays in place and takes the new values; the notice points to it,
  // not to changed.
  EXPECT_EQ(speak.ModifySegment(w.mt, 0, &changed), 0);
  EXPECT_EQ(stored->pos, 500);
  EXPECT_EQ(stored->width, 60);
  EXPECT_EQ(w.Receivers(), (std::vector<HWND>{w.sg, w.pe, w.mw}));
  EXPECT_EQ(w.log[0].lParam, DOC_OP_CHANGED);
  EXPECT_EQ(w.log[0].segment.segment, stored);
}

TEST_F(TrackDataTest, DeleteSegmentAtAnnouncesBeforeTheSegmentLeaves) {
  auto* s = new SpeakSegment(0, 10);
  speak.AddSegment(s);
  w.log.clear();
  std::vector<int> indexDuringNotice;
  // Runs while the notice is being handled. An index of 0 proves the segment is still in the track
  // then, so a receiver can look it up.
  w.speechGrid.onMessage = [&](const Received&) { indexDuringNotice.push_back(speak.IndexOf(s)); };
  EXPECT_EQ(speak.DeleteSegmentAt(1), -1);
  EXPECT_EQ(speak.DeleteSegmentAt(0), 0);
  EXPECT_EQ(indexDuringNotice, (std::vector<int>{0}));
  EXPECT_EQ(w.log[0].lParam, DOC_OP_REMOVED);
  EXPECT_EQ(w.Receivers(), (std::vector<HWND>{w.mt, w.sg, w.pe, w.mw}));
  EXPECT_EQ(speak.GetCount(), 0);
  // Removal does not free the segment, so the test takes it over here. The pointer stays valid for
  // the second removal, which fails because the track no longer holds it.
  std::unique_ptr<Segment> notFreed(s);
  EXPECT_EQ(speak.DeleteSegment(s), -1);
}

TEST_F(TrackDataTest, DeleteSegmentGivesTheIndexItHad) {
  auto* a = new SpeakSegment(0, 10);
  auto* b = new SpeakSegment(20, 10);
  speak.AddSegment(a);
  speak.AddSegment(b);
  EXPECT_EQ(speak.DeleteSegment(b), 1);
  std::unique_ptr<Segment> owned(b);
  EXPECT_EQ(speak.GetAt(0), a);
  EXPECT_EQ(speak.GetAt(1), nullptr);
  EXPECT_EQ(speak.GetAt(-1), nullptr);
}

TEST_F(TrackDataTest, SetSingleSegmentGivesBackWhatTheTrackNoLongerHolds) {
  AudioTrackData audio(&w.doc);
  auto* first = new AudioSegment(0, 10, u"1.wav");
  EXPECT_EQ(audio.SetSingleSegment(first), nullptr);
  auto* second = new AudioSegment(0, 10, u"2.wav");
  std::unique_ptr<Segment> replaced = audio.SetSingleSegment(second);
  EXPECT_EQ(replaced.get(), first) << "replaced, not freed";
  EXPECT_EQ(audio.GetAt(0), second);
  EXPECT_EQ(second->owner, &audio);
  // Returning the held segment here would give it two owners and free it twice, so the result is
  // null.
  EXPECT_EQ(audio.SetSingleSegment(second), nullptr) << "already the one";
  EXPECT_TRUE(w.log.empty()) << "no notice";

  speak.AddSegment(new SpeakSegment(0, 1));
  speak.AddSegment(new SpeakSegment(2, 1));
  auto* third = new SpeakSegment(4, 1);
  // With two segments there is no single one to replace, so the track keeps both and hands the new
  // one back without an owner.
  std::unique_ptr<Segment> refused = speak.SetSingleSegment(third);
  EXPECT_EQ(refused.get(), third);
  EXPECT_EQ(third->owner, nullptr);
  EXPECT_EQ(speak.GetCount(), 2);
}

TEST(RestoreSegmentPositions, WritesPosAndWidthWithoutNotice) {
  SpeakSegment a(0, 10), b(50, 10);
  RestoreSegmentPositions({{&a, 100, 20}, {&b, 300, 40}});
  // Packs both values into one number, 100 * 1000 + 20 = 100020, which is unambiguous while the
  // width stays below 1000.
  EXPECT_EQ(a.pos * 1000 + a.width, 100020);
  EXPECT_EQ(b.pos * 1000 + b.width, 300040);
}

}  // namespace
