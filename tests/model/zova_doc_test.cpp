/*
 * Exercises the document through its public calls: markers, tempo and signature lists, tracks,
 * notes, play position, clearing and saving. The DocTest fixture wires a document to three
 * recording views and a main window. A typical test calls the document, then compares the return
 * value, the lists and the log of notices, including their order. Objects pass to the document as
 * raw pointers, so a test keeps a unique_ptr, or a stack object, where the document is expected
 * not to take or keep them. Moves are also checked by writing the project and reading it back.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <atomic>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>

#include "ansi_text.h"
#include "project_file.h"
#include "doc_recorder.h"

namespace {

// gtest builds a new fixture for each test, so no log entries or lists carry over.
class DocTest : public ::testing::Test {
protected:
  // The returned pointer lets a test compare identity; the document holds the object as long as it
  // is listed.
  Tempo* AddTempoAt(int tick, int bpm) {
    auto* t = new Tempo{tick, bpm};
    w.doc.InsertTempo(t);
    return t;
  }
  std::vector<int> Ticks() const {
    std::vector<int> out;
    for (int i = 0; i < w.doc.GetTempoCount(); ++i) out.push_back(w.doc.GetTempo(i)->tick);
    return out;
  }
  std::vector<int> Bars() const {
    std::vector<int> out;
    for (int i = 0; i < w.doc.GetBeatCount(); ++i) out.push_back(w.doc.GetBeat(i)->bar);
    return out;
  }
  // (message, wParam, lParam) of what the main window got, in order.
  struct Seen {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    // Lets whole vectors of notices be compared at once, so a wrong order or an extra notice fails
    // too.
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> MainWindowGot() const {
    std::vector<Seen> out;
    for (const Received& r : w.log) {
      if (r.receiver == w.mw) out.push_back({r.message, r.wParam, r.lParam});
    }
    return out;
  }
  // Tempo, signature and marker notices carry the object's address in wParam; this makes the
  // expected value for it.
  static WPARAM W(const void* p) { return reinterpret_cast<WPARAM>(p); }

  DocWithWindows w;
};

TEST_F(DocTest, MarkersAtConstruction) {
  EXPECT_EQ(w.doc.GetStartMarker()->tick, 0);
  EXPECT_EQ(w.doc.GetStartMarker()->enabled, 0);
  EXPECT_EQ(w.doc.GetStartMarker()->isStart, 1);
  EXPECT_EQ(w.doc.GetEndMarker()->tick, 0);
  EXPECT_EQ(w.doc.GetEndMarker()->isStart, 0);
  EXPECT_EQ(w.doc.GetPlayPos(), 0);
  EXPECT_EQ(w.doc.IsModified(), 0);
}

// A call returns 0 when it changed something and 1 when the value was already set; in the second
// case nothing is sent.
TEST_F(DocTest, MarkerOperationsAnnounceOnlyRealChanges) {
  Marker* start = w.doc.GetStartMarker();
  Marker* end = w.doc.GetEndMarker();
  EXPECT_EQ(w.doc.SetStartMarkerTick(0), 1);
  EXPECT_EQ(w.doc.EnableEndMarker(0), 1);
  EXPECT_TRUE(w.log.empty());

  EXPECT_EQ(w.doc.SetStartMarkerTick(960), 0);
  EXPECT_EQ(w.doc.EnableStartMarker(1), 0);
  EXPECT_EQ(w.doc.EnableEndMarker(1), 0);
  EXPECT_EQ(w.doc.EnableEndMarker(0), 0);
  EXPECT_EQ(start->tick, 960);
  EXPECT_EQ(start->enabled, 1);
  // Enabling or disabling sends two notices, first the marker change and then the enabled state,
  // while moving the tick sends one. That makes four marker changes to four windows and three
  // enabled notices to one: 19 log entries.
  EXPECT_EQ(MainWindowGot(), (std::vector<Seen>{{WM_DOC_MARKER_CHANGED, W(start), DOC_OP_CHANGED},
                                                {WM_DOC_MARKER_CHANGED, W(start), DOC_OP_ADDED},
                                                {WM_DOC_START_MARKER_ENABLED, 1, 0},
                                                {WM_DOC_MARKER_CHANGED, W(end), DOC_OP_ADDED},
                                                {WM_DOC_END_MARKER_ENABLED, 1, 0},
                                                {WM_DOC_MARKER_CHANGED, W(end), DOC_OP_REMOVED},
                                                {WM_DOC_END_MARKER_ENABLED, 0, 0}}));
  // The enabled notices go to the main window only.
  EXPECT_EQ(w.log.size(), 4u * 4 + 3);
}

// The return value is the index at the time of the call: c goes in at 2 behind b, and d at 480
// then pushes both back by one, to 2 and 3.
TEST_F(DocTest, InsertTempoPutsAnEqualTickBehind) {
  Tempo* a = AddTempoAt(0, 12000);
  Tempo* b = AddTempoAt(960, 9000);
  auto* c = new Tempo{960, 6000};
  EXPECT_EQ(w.doc.InsertTempo(c), 2);
  auto* d = new Tempo{480, 6000};
  EXPECT_EQ(w.doc.InsertTempo(d), 1);
  EXPECT_EQ(w.doc.GetTempo(0), a);
  EXPECT_EQ(w.doc.GetTempo(2), b);
  EXPECT_EQ(w.doc.GetTempo(3), c);
  EXPECT_EQ(w.doc.InsertTempo(nullptr), -1);
  EXPECT_TRUE(w.log.empty()) << "silent";
}

// Ownership depends on the outcome. At a free tick the document lists the object it was given; at
// an occupied one it copies the values and the caller keeps the object, which is why same can live
// on the stack.
TEST_F(DocTest, AddTempoAddsOrCopiesIntoTheEntryAtTheTick) {
  AddTempoAt(0, 12000);
  Tempo* existing = AddTempoAt(960, 9000);
  auto* added = new Tempo{480, 6000};
  EXPECT_EQ(w.doc.AddTempo(added), 1);
  EXPECT_EQ(w.log.back().wParam, W(added));
  EXPECT_EQ(w.log.back().lParam, DOC_OP_ADDED);

  Tempo same{960, 15000};
  EXPECT_EQ(w.doc.AddTempo(&same), 2);
  EXPECT_EQ(w.doc.GetTempoCount(), 3);
  EXPECT_EQ(existing->bpmX100, 15000);
  // Announced as the listed entry that changed, never the caller's object.
  EXPECT_EQ(w.log.back().wParam, W(existing));
  EXPECT_EQ(w.log.back().lParam, DOC_OP_CHANGED);
  EXPECT_EQ(w.doc.AddTempo(nullptr), -1);
}

// Covers places before, on, between and after the entries, which a search in the ordered list has
// to tell apart.
TEST(DocTempos, AddTempoFindsItsPlaceAnywhereInTheList) {
  struct Case {
    int tick;
    int index;    // where the values now stand
    bool merged;  // into the entry that was there
    std::vector<int> ticks;
  };
  const Case cases[] = {
      {-240, 0, false, {-240, 0, 480, 480, 960}},
      {0, 0, true, {0, 480, 480, 960}},
      {240, 1, false, {0, 240, 480, 480, 960}},
      {480, 1, true, {0, 480, 480, 960}},  // the first of two entries at the tick
      {720, 3, false, {0, 480, 480, 720, 960}},
      {960, 3, true, {0, 480, 480, 960}},
      {1440, 4, false, {0, 480, 480, 960, 1440}},
  };
  for (const Case& c : cases) {
    CZovaDoc doc;
    // InsertTempo accepts a second entry at 480, which AddTempo would have merged.
    for (int tick : {0, 480, 480, 960}) doc.InsertTempo(new Tempo{tick, 12000});
    // Kept in a unique_ptr until it is known whether the document took it: a merged tempo is freed
    // here, a listed one is released to the document.
    auto added = std::make_unique<Tempo>(Tempo{c.tick, 7000});
    const int index = doc.AddTempo(added.get());
    EXPECT_EQ(doc.GetTempo(index) != added.get(), c.merged) << c.tick;
    if (!c.merged) added.release();
    EXPECT_EQ(index, c.index) << c.tick;
    EXPECT_EQ(doc.GetTempo(index)->bpmX100, 7000) << c.tick;
    std::vector<int> ticks;
    for (int i = 0; i < doc.GetTempoCount(); ++i) ticks.push_back(doc.GetTempo(i)->tick);
    EXPECT_EQ(ticks, c.ticks) << c.tick;
    // The search by tick must agree with the place AddTempo chose, also for the first of the two
    // entries at 480.
    EXPECT_EQ(doc.FindTempoByTick(c.tick), c.index) << c.tick;
  }
}

// Adding at bar 0 turns 4/4 into 6/8 in the existing entry, packed as 608. The stack object is not
// listed, while the one for bar 3 is.
TEST_F(DocTest, AddBeatCopiesAllThreeValues) {
  w.doc.InsertBeat(new Beat{0, 4, 4});
  Beat same{0, 6, 8};
  EXPECT_EQ(w.doc.AddBeat(&same), 0);
  EXPECT_EQ(w.doc.GetBeat(0)->numerator * 100 + w.doc.GetBeat(0)->denominator, 608);
  EXPECT_EQ(w.doc.AddBeat(new Beat{3, 3, 4}), 1);
  EXPECT_EQ(w.doc.FindBeatByBar(3), 1);
  EXPECT_EQ(w.doc.FindBeatByBar(2), -1);
}

// The removal does not free the entry, so the test owns it from the start and can still use the
// pointer after it has left the list.
TEST_F(DocTest, RemoveTempoAtAnnouncesWhileTheEntryIsStillListed) {
  AddTempoAt(0, 12000);
  std::unique_ptr<Tempo> removed(AddTempoAt(960, 9000));
  std::vector<int> foundDuringNotice;
  // Runs inside the notice: finding index 1 there shows that a window can still look the entry up
  // while it handles the removal.
  w.piano.onMessage = [&](const Received&) { foundDuringNotice.push_back(w.doc.FindTempo(removed.get())); };
  EXPECT_EQ(w.doc.RemoveTempoAt(2), -1);
  EXPECT_EQ(w.doc.RemoveTempoAt(-1), -1);
  EXPECT_EQ(w.doc.RemoveTempoAt(1), 0);
  EXPECT_EQ(foundDuringNotice, (std::vector<int>{1}));
  EXPECT_EQ(w.log.front().lParam, DOC_OP_REMOVED);
  EXPECT_EQ(w.doc.RemoveTempo(removed.get()), -1) << "no longer listed";
  EXPECT_EQ(w.doc.FindTempoByTick(0), 0);
}

// The moved entry keeps its identity and its 9000 and takes over tick 960; the mark that was there
// leaves the list and stays reachable through the undo record, so it must not be deleted by hand.
TEST_F(DocTest, MoveTemposOntoAMarkReplacesIt) {
  Tempo* first = AddTempoAt(0, 12000);
  Tempo* moved = AddTempoAt(480, 9000);
  Tempo* landedOn = AddTempoAt(960, 6000);
  EXPECT_EQ(w.doc.MoveTempos({1}, 480), 0);
  EXPECT_EQ(Ticks(), (std::vector<int>{0, 960}));
  EXPECT_EQ(w.doc.GetTempo(0), first);
  EXPECT_EQ(w.doc.GetTempo(1), moved);
  // The mark that goes is announced first by its address. The closing notice has no address and
  // stands for the list as a whole.
  EXPECT_EQ(MainWindowGot(), (std::vector<Seen>{{WM_DOC_TEMPO_CHANGED, W(landedOn), DOC_OP_REMOVED},
                                                {WM_DOC_TEMPO_CHANGED, 0, DOC_OP_CHANGED}}));
  ASSERT_EQ(w.doc.GetUndoList().size(), 1u);
  const CZovaAction& record = w.doc.GetUndoList().front();
  EXPECT_EQ(record.kind, ACTION_TEMPO_MOVE);
  ASSERT_EQ(record.tempoMoves.size(), 1u);
  const CTempoMove& m = record.tempoMoves[0];
  EXPECT_EQ(m.target, moved);
  EXPECT_EQ(m.replaced, landedOn);
  EXPECT_EQ(std::vector<int>({m.oldTick, m.oldBpmX100, m.newTick, m.newBpmX100}),
            std::vector<int>({480, 9000, 960, 9000}));
  EXPECT_EQ(w.doc.IsModified(), 1);
}

// The entry at index 0 does not move, and an index outside the list is ignored. In the third row
// 480 goes to -480 and is taken out, then 960 goes to 0 and replaces the first entry: one tempo is
// left, yet the record has two elements.
TEST_F(DocTest, MoveTemposInEitherDirection) {
  struct Case {
    const char* what;
    std::vector<int> ticks, indices;
    int delta;
    std::vector<int> after;
    std::size_t elements;
  };
  const Case cases[] = {
      {"forward, several", {0, 480, 960}, {1, 2}, 480, {0, 960, 1440}, 2},
      {"backward, several", {0, 480, 960}, {1, 2}, -240, {0, 240, 720}, 2},
      // Indices are resolved first: the first move shortens the list.
      {"backward off the start, then onto the first", {0, 480, 960}, {1, 2}, -960, {0}, 2},
      {"first entry stays", {0, 480}, {0}, 480, {0, 480}, 0},
      {"out-of-range indices ignored", {0, 480}, {5, -1}, 480, {0, 480}, 0},
  };
  for (const auto& c : cases) {
    DocWithWindows fresh;
    for (int t : c.ticks) fresh.doc.InsertTempo(new Tempo{t, 12000});
    EXPECT_EQ(fresh.doc.MoveTempos(c.indices, c.delta), 0) << c.what;
    std::vector<int> ticks;
    for (int i = 0; i < fresh.doc.GetTempoCount(); ++i) ticks.push_back(fresh.doc.GetTempo(i)->tick);
    EXPECT_EQ(ticks, c.after) << c.what;
    const auto& undo = fresh.doc.GetUndoList();
    // A call that moved nothing makes no undo record and does not mark the document as modified,
    // though it still sends the closing notice.
    EXPECT_EQ(undo.empty() ? 0 : undo.front().tempoMoves.size(), c.elements) << c.what;
    EXPECT_EQ(fresh.doc.IsModified(), c.elements ? 1 : 0) << c.what;
    EXPECT_EQ(fresh.log.back().message, WM_DOC_TEMPO_CHANGED) << c.what;
    EXPECT_EQ(fresh.log.back().wParam, 0u) << "the code 2 notice goes last";
    EXPECT_EQ(fresh.log.back().lParam, DOC_OP_CHANGED);
  }
  // A delta of 0 is answered with 1 before anything is sent.
  EXPECT_EQ(w.doc.MoveTempos({1}, 0), 1);
  EXPECT_TRUE(w.log.empty());
}

// Bar 1 moved by -1 reaches bar 0. Unlike a tempo, which replaces the first entry at tick 0, the
// signature is taken out of the list and bar 0 keeps its own.
TEST_F(DocTest, MoveBeatsToBarZeroOrBelowRemovesTheSignature) {
  w.doc.InsertBeat(new Beat{0, 4, 4});
  Beat* one = new Beat{1, 3, 4};
  w.doc.InsertBeat(one);
  w.doc.InsertBeat(new Beat{4, 6, 8});
  EXPECT_EQ(w.doc.MoveBeats({1}, -1), 0);
  EXPECT_EQ(Bars(), (std::vector<int>{0, 4}));
  EXPECT_EQ(MainWindowGot().front(), (Seen{WM_DOC_BEAT_CHANGED, W(one), DOC_OP_REMOVED}));
  // The record points to the removed signature, which is no longer in the list, and marks the new
  // bar with a special value instead of a number.
  const CBeatMove& m = w.doc.GetUndoList().front().beatMoves.at(0);
  EXPECT_EQ(m.target, one);
  EXPECT_EQ(m.newBar, BEAT_MOVED_OUT);
  // After the removal, index 1 is the signature from bar 4, so it lands on bar 6.
  EXPECT_EQ(w.doc.MoveBeats({1}, 2), 0);
  EXPECT_EQ(Bars(), (std::vector<int>{0, 6}));
  EXPECT_EQ(w.doc.GetUndoList().size(), 2u);
}

// A mark moved by its dialog onto the place of another merges into it, so
// the lists stay what a saved project reads back: one mark per place, with
// the moved mark's values. Each merge is one undo step; a move to a free
// place is none.
TEST_F(DocTest, AMarkMovedByItsDialogOntoAnotherMergesAndReadsBackAsSaved) {
  AddTempoAt(0, 12000);
  Tempo* moved = AddTempoAt(480, 9000);
  AddTempoAt(960, 15000);
  w.doc.InsertBeat(new Beat{0, 4, 4});
  auto* three = new Beat{2, 3, 4};
  w.doc.InsertBeat(three);
  w.doc.InsertBeat(new Beat{4, 6, 8});
  using Tempos = std::vector<std::pair<int, int>>;
  using Beats = std::vector<std::array<int, 3>>;
  // Takes the values out of the document, so that two documents with different objects can be
  // compared.
  auto tempos = [](const CZovaDoc& doc) {
    Tempos out;
    for (int i = 0; i < doc.GetTempoCount(); ++i) out.emplace_back(doc.GetTempo(i)->tick, doc.GetTempo(i)->bpmX100);
    return out;
  };
  auto beats = [](const CZovaDoc& doc) {
    Beats out;
    for (int i = 0; i < doc.GetBeatCount(); ++i) {
      const Beat* b = doc.GetBeat(i);
      out.push_back({b->bar, b->numerator, b->denominator});
    }
    return out;
  };
  const Tempos tempoStart = tempos(w.doc);
  struct Case {
    const char* what;
    std::function<int()> move;
    Tempos tempos;
    Beats beats;
  };
  // The rows run in order on one document, so an expected list includes the effect of the rows
  // before it. moved and three stay listed throughout, since it is the mark they land on that
  // gives way. Onto bar 0 MoveBeatTo merges, where MoveBeats takes the signature out.
  const Case cases[] = {
      {"a signature to a free bar",
       [&] { return w.doc.MoveBeatTo(three, 3); },
       {{0, 12000}, {480, 9000}, {960, 15000}},
       {{0, 4, 4}, {3, 3, 4}, {4, 6, 8}}},
      {"a tempo onto a tempo",
       [&] { return w.doc.MoveTempoTo(moved, 960); },
       {{0, 12000}, {960, 9000}},
       {{0, 4, 4}, {3, 3, 4}, {4, 6, 8}}},
      {"a signature onto a signature",
       [&] { return w.doc.MoveBeatTo(three, 4); },
       {{0, 12000}, {960, 9000}},
       {{0, 4, 4}, {4, 3, 4}}},
      {"a signature onto the first",
       [&] { return w.doc.MoveBeatTo(three, 0); },
       {{0, 12000}, {960, 9000}},
       {{0, 3, 4}}},
      {"a tempo onto the first", [&] { return w.doc.MoveTempoTo(moved, 0); }, {{0, 9000}}, {{0, 3, 4}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.move(), 0);
    EXPECT_EQ(tempos(w.doc), c.tempos);
    EXPECT_EQ(beats(w.doc), c.beats);
    // Writing and reading back must give the same lists, which two marks at one place could not
    // promise if the reader merges them.
    std::vector<std::uint8_t> file;
    WriteProjectBytes(w.doc, file);
    CZovaDoc back;
    ASSERT_EQ(ReadProjectBytes(&back, file.data(), file.size()), PROJECT_READ);
    EXPECT_EQ(tempos(back), c.tempos);
    EXPECT_EQ(beats(back), c.beats);
  }
  // The first row moved to a free bar and is the one without an undo step.
  EXPECT_EQ(w.doc.GetUndoList().size(), std::size(cases) - 1);
  while (!w.doc.GetUndoList().empty()) w.doc.Undo();
  EXPECT_EQ(tempos(w.doc), tempoStart);
  // Undo cannot go back past the unrecorded move, so the 3/4 signature ends at bar 3 and not at
  // its first place, bar 2.
  EXPECT_EQ(beats(w.doc), (Beats{{0, 4, 4}, {3, 3, 4}, {4, 6, 8}}));
}

// The project reader refuses a signature past bar 999 and a tick beyond the
// int range, so a group move that would put any entry there moves nothing.
TEST_F(DocTest, MovesThatWouldLeaveTheReadableRangeAreRefusedWhole) {
  // keys are bars when beats is set and ticks otherwise; they fill the list that indices refers
  // to.
  struct Case {
    const char* what;
    bool beats;
    std::vector<int> keys, indices;
    int delta;
    int result;
    std::vector<int> after;
  };
  // Bar 500 moved by 500 would be 1000, so bar 10 stays too, although 510 would be allowed. With
  // 499 the two land on 509 and the limit itself, 999. For tempos, INT_MAX - 100 plus 200 does not
  // fit in an int, so the range must be checked before the sum is formed.
  const Case cases[] = {
      {"a signature past bar 999", true, {0, 10, 500}, {1, 2}, 500, -2, {0, 10, 500}},
      {"a signature onto bar 999", true, {0, 10, 500}, {1, 2}, 499, 0, {0, 509, 999}},
      {"the first entry does not count", true, {0, 10}, {0, 1}, 989, 0, {0, 999}},
      {"a tempo beyond the int range", false, {0, 480, INT_MAX - 100}, {1, 2}, 200, -2, {0, 480, INT_MAX - 100}},
      {"a tempo moved back is not bounded above",
       false,
       {0, 480, INT_MAX - 100},
       {2},
       -100,
       0,
       {0, 480, INT_MAX - 200}},
  };
  for (const auto& c : cases) {
    DocWithWindows fresh;
    for (int k : c.keys) {
      if (c.beats) fresh.doc.InsertBeat(new Beat{k, 4, 4});
      else fresh.doc.InsertTempo(new Tempo{k, 12000});
    }
    // The other list as a project has it, so that the file can be read.
    if (c.beats) fresh.doc.InsertTempo(new Tempo{0, 12000});
    else fresh.doc.InsertBeat(new Beat{0, 4, 4});
    fresh.log.clear();
    const int result = c.beats ? fresh.doc.MoveBeats(c.indices, c.delta) : fresh.doc.MoveTempos(c.indices, c.delta);
    EXPECT_EQ(result, c.result) << c.what;
    std::vector<int> keys;
    const int count = c.beats ? fresh.doc.GetBeatCount() : fresh.doc.GetTempoCount();
    for (int i = 0; i < count; ++i) keys.push_back(c.beats ? fresh.doc.GetBeat(i)->bar : fresh.doc.GetTempo(i)->tick);
    EXPECT_EQ(keys, c.after) << c.what;
    // A refused move leaves no trace: neither an undo record nor a notice, the closing one
    // included.
    EXPECT_EQ(fresh.doc.GetUndoList().empty(), result != 0) << c.what;
    EXPECT_EQ(fresh.log.empty(), result != 0) << c.what;
    if (result == 0) {
      // What the move left is a file the reader takes back.
      std::vector<std::uint8_t> file;
      WriteProjectBytes(fresh.doc, file);
      DocWithWindows reread;
      EXPECT_EQ(ReadProjectBytes(&reread.doc, file.data(), file.size()), PROJECT_READ) << c.what;
    }
  }
}

// The limit is counted per kind: after four singing tracks a fifth is refused, while a speaking
// track still goes in at index 4.
TEST_F(DocTest, TracksAtMostFourOfEachKind) {
  for (int i = 0; i < 4; ++i) EXPECT_EQ(w.doc.AddTrack(new SingTrackData(&w.doc), TrackKey{}), i);
  // On the stack, because a refused track stays with the caller.
  SingTrackData fifth(&w.doc);
  // Drops the notices of the four additions, so that the check below sees just the refused one.
  w.log.clear();
  EXPECT_EQ(w.doc.AddTrack(&fifth, TrackKey{}), -2) << "refused, and not mistaken for index 1";
  EXPECT_TRUE(w.log.empty());
  EXPECT_EQ(w.doc.AddTrack(new SpeakTrackData(&w.doc), TrackKey{}), 4);
  EXPECT_EQ(w.doc.AddTrack(nullptr, TrackKey{}), -1);
  EXPECT_EQ(w.doc.GetSingTrackCount(), 4);
  EXPECT_EQ(w.doc.GetSpeakTrackCount(), 1);
  EXPECT_EQ(w.doc.GetAudioTrackCount(), 0);
  EXPECT_EQ(w.doc.GetTrackCount(), 5);
}

// The key names the track to insert before. The null key and a key that no track has both append,
// so the final order is c, a, b.
TEST_F(DocTest, AddTrackInsertsBeforeTheKeyOrAppends) {
  auto* a = new SpeakTrackData(&w.doc);
  auto* b = new SingTrackData(&w.doc);
  auto* c = new AudioTrackData(&w.doc);
  EXPECT_EQ(w.doc.AddTrack(a, TrackKey{}), 0);
  EXPECT_EQ(w.doc.AddTrack(b, TrackKey::Generate()), 1) << "unknown key appends";
  EXPECT_EQ(w.doc.AddTrack(c, a->key), 0);
  EXPECT_EQ(w.doc.GetTrack(0), c);
  EXPECT_EQ(w.doc.GetTrack(2), b);
  EXPECT_EQ(w.doc.GetTrack(3), nullptr);
  EXPECT_EQ(w.doc.FindTrack(b->key), b);
  EXPECT_EQ(w.doc.FindTrack(TrackKey{}), nullptr);
  const Received& last = w.log.back();
  EXPECT_EQ(last.message, WM_DOC_TRACK_CHANGED);
  EXPECT_EQ(last.lParam, DOC_OP_ADDED);
  // The notice carries the key the track was inserted before, not the key of the new track.
  EXPECT_EQ(last.track.key, a->key);
  EXPECT_EQ(last.track.track, c);
}

// A window that gets the notice can no longer find the track by its key, but may still read it
// through the pointer, segments included.
TEST_F(DocTest, DeleteTrackAnnouncesAfterItLeftAndBeforeItIsDeleted) {
  auto* track = new SpeakTrackData(&w.doc);
  w.doc.AddTrack(track, TrackKey{});
  track->AddSegment(new SpeakSegment(0, 10));
  // Copied first, since the track is gone once DeleteTrack returns.
  const TrackKey key = track->key;
  w.log.clear();
  EXPECT_EQ(w.doc.DeleteTrack(TrackKey::Generate()), -1);
  EXPECT_TRUE(w.log.empty());
  std::vector<bool> listedDuringNotice;
  std::vector<int> segmentsDuringNotice;
  w.main.onMessage = [&](const Received& r) {
    listedDuringNotice.push_back(w.doc.FindTrack(key) != nullptr);
    segmentsDuringNotice.push_back(r.track.track->GetCount());
  };
  EXPECT_EQ(w.doc.DeleteTrack(key), 0);
  EXPECT_EQ(listedDuringNotice, (std::vector<bool>{false}));
  EXPECT_EQ(segmentsDuringNotice, (std::vector<int>{1}));
  EXPECT_EQ(w.log[0].track.key, key);
  EXPECT_EQ(w.log[0].lParam, DOC_OP_REMOVED);
  EXPECT_EQ(w.doc.GetTrackCount(), 0);
}

// Adds one singing track with a single segment, which the tests use directly; the document owns
// the track.
class NotesTest : public DocTest {
protected:
  NotesTest() {
    auto* track = new SingTrackData(&w.doc);
    segment = new SingSegment(1920, 19200);
    (void)track->SetSingleSegment(segment);
    w.doc.AddTrack(track, TrackKey{});
    // Adding the track was announced; clearing the log lets the tests count just their own
    // notices.
    w.log.clear();
  }
  Note* NewNote(int start, int length) {
    auto* n = new Note;
    n->start = start;
    n->length = length;
    return n;
  }
  SingSegment* segment;
};

// With true the note is put in order and overlaps are marked: the early note runs from 0 to 1100
// and so covers the start of the one at 1000. With false it goes to the end as it is, and its
// overlap flag stays unset although it also starts at 0.
TEST_F(NotesTest, AddNoteOrderedOrAppended) {
  Note* late = NewNote(1000, 100);
  Note* early = NewNote(0, 1100);
  EXPECT_EQ(w.doc.AddNote(late, segment, true), 0);
  EXPECT_EQ(w.doc.AddNote(early, segment, true), 0);
  EXPECT_EQ(segment->notes->GetAt(0), early);
  EXPECT_TRUE(late->overlapped);
  Note* appended = NewNote(0, 10);
  EXPECT_EQ(w.doc.AddNote(appended, segment, false), 0);
  EXPECT_EQ(segment->notes->GetAt(2), appended);
  EXPECT_FALSE(appended->overlapped);
  EXPECT_EQ(appended->owner, segment);
  EXPECT_TRUE(w.log.empty()) << "silent";

  // The outs give the track and the note's index within its segment, here 2 for the appended note.
  TrackData* track = nullptr;
  int index = -1;
  EXPECT_EQ(w.doc.FindSingTrackOfNote(appended, &track, &index), 0);
  EXPECT_EQ(track, w.doc.GetTrack(0));
  EXPECT_EQ(index, 2);
  Note stranger;
  EXPECT_EQ(w.doc.FindSingTrackOfNote(&stranger, &track, &index), -1);
}

// RemoveNotes gets a reference to the very list it empties; walking that list directly would skip
// notes as it shrinks. The notes are not freed by the call, so the test owns them.
TEST_F(NotesTest, RemoveNotesWalksACopyOfTheList) {
  std::vector<std::unique_ptr<Note>> owned;
  for (int i = 0; i < 3; ++i) {
    owned.emplace_back(NewNote(i * 100, 100));
    w.doc.AddNote(owned.back().get(), segment, true);
  }
  // The segment's own list, changed by the removal under the walk.
  EXPECT_EQ(w.doc.RemoveNotes(*segment->notes, segment), 0);
  EXPECT_TRUE(segment->notes->IsEmpty());
  ASSERT_EQ(w.log.size(), 12u);
  for (int i = 0; i < 3; ++i) {
    // Four windows hear of a removal and the main window comes last, so its entries are 3, 7 and
    // 11.
    const Received& r = w.log[i * 4 + 3];
    EXPECT_EQ(r.receiver, w.mw);
    EXPECT_EQ(r.message, WM_DOC_NOTE_CHANGED);
    EXPECT_EQ(r.lParam, DOC_OP_REMOVED);
    EXPECT_EQ(r.note.note, owned[i].get());
    EXPECT_EQ(r.note.segment, segment);
  }
}

// The views get the old position in wParam and the new one in lParam, while the main window gets a
// bare notice and must ask the document.
TEST_F(DocTest, PlayPosGoesToViewsThenTheMainWindowThenTheStatusTexts) {
  w.main.onMessage = [&](const Received&) { w.main.calls.push_back("notice"); };
  EXPECT_EQ(w.doc.SetPlayPos(960), 0);
  EXPECT_EQ(w.doc.GetPlayPos(), 960);
  EXPECT_EQ(w.Receivers(), (std::vector<HWND>{w.mt, w.sg, w.pe, w.mw}));
  EXPECT_EQ(w.log[0].wParam, 0u);
  EXPECT_EQ(w.log[0].lParam, 960);
  EXPECT_EQ(MainWindowGot(), (std::vector<Seen>{{WM_DOC_PLAYPOS_CHANGED, 0, 0}}));
  // The status texts are refreshed after the main window has handled its notice.
  EXPECT_EQ(w.main.calls, (std::vector<std::string>{"notice", "status"}));
  w.doc.SetPlayPos(-30);
  // The second call starts at entry 4. The old position is now 960, and a negative new one is
  // passed on unchanged.
  EXPECT_EQ(static_cast<LPARAM>(w.log[4].wParam), 960);
  EXPECT_EQ(w.log[4].lParam, -30);
}

// done is atomic because the engine thread sets it while this thread polls it.
TEST_F(DocTest, PlayPosFromAnotherThreadIsAnnouncedOnTheUserInterfaceThread) {
  const auto ui = std::this_thread::get_id();
  std::atomic<bool> done{false};
  std::thread engine([&] {
    w.doc.SetPlayPos(192);
    done = true;
  });
  // The notices are handled on this thread, so it has to pump messages while the engine runs and
  // may join only afterwards. The time limit turns a hang into a failure.
  EXPECT_TRUE(msgcore::PumpUntil([&] { return done.load(); }, std::chrono::seconds(5)));
  engine.join();
  EXPECT_EQ(w.doc.GetPlayPos(), 192);
  ASSERT_EQ(w.log.size(), 4u);
  for (const Received& r : w.log) EXPECT_EQ(r.thread, ui);
  EXPECT_EQ(w.main.calls, (std::vector<std::string>{"status"}));
}

// A view can pass itself to be left out; null repaints the three views.
TEST_F(DocTest, InvalidateViewsRepaintsAllButTheGivenView) {
  EXPECT_EQ(w.doc.InvalidateViews(w.sg), 0);
  EXPECT_EQ(w.main.repainted, (std::vector<HWND>{w.mt, w.pe}));
  w.main.repainted.clear();
  w.doc.InvalidateViews(nullptr);
  EXPECT_EQ(w.main.repainted, (std::vector<HWND>{w.mt, w.sg, w.pe}));
  EXPECT_TRUE(w.log.empty()) << "no notice";
}

// The start marker already has its cleared values, so it stays silent. The end marker moves from 0
// to its default tick, which leaves that change and the closing notice.
TEST_F(DocTest, DeleteContentsOnAnEmptyDocumentSendsOnlyRealMarkerChanges) {
  w.doc.DeleteContents();
  Marker* end = w.doc.GetEndMarker();
  EXPECT_EQ(MainWindowGot(),
            (std::vector<Seen>{{WM_DOC_MARKER_CHANGED, W(end), DOC_OP_CHANGED}, {WM_DOC_CLEARED, 0, 0}}));
  // Two notices, each to the three views and then to the main window.
  EXPECT_EQ(w.Receivers(), (std::vector<HWND>{w.mt, w.sg, w.pe, w.mw, w.mt, w.sg, w.pe, w.mw}));
}

// Fills every store the document has, including undo records and the recycle bin, so that clearing
// also has to free objects that are in no list.
TEST_F(DocTest, DeleteContentsEmptiesEverything) {
  auto* first = new SpeakTrackData(&w.doc);
  auto* second = new SingTrackData(&w.doc);
  w.doc.AddTrack(first, TrackKey{});
  w.doc.AddTrack(second, TrackKey{});
  Tempo* t0 = AddTempoAt(0, 12000);
  AddTempoAt(480, 12000);
  AddTempoAt(960, 6000);
  w.doc.InsertBeat(new Beat{0, 4, 4});
  w.doc.MoveTempos({1}, 480);  // a record holding the replaced mark
  w.doc.GetRecycleBin().HoldNote(new Note, nullptr);
  w.doc.GetRecycleBin().HoldTempo(new Tempo);
  w.doc.SetStartMarkerTick(100);
  w.doc.EnableStartMarker(1);
  w.doc.EnableEndMarker(1);
  w.doc.SetPlayPos(500);
  w.log.clear();

  w.doc.DeleteContents();
  EXPECT_EQ(w.doc.GetTrackCount() + w.doc.GetTempoCount() + w.doc.GetBeatCount(), 0);
  EXPECT_TRUE(w.doc.GetUndoList().empty());
  EXPECT_TRUE(w.doc.GetRedoList().empty());
  EXPECT_TRUE(w.doc.GetRecycleBin().IsEmpty());
  EXPECT_EQ(w.doc.GetStartMarker()->tick + w.doc.GetStartMarker()->enabled, 0);
  EXPECT_EQ(w.doc.GetEndMarker()->tick, 1920);
  EXPECT_EQ(w.doc.GetEndMarker()->enabled, 0);
  EXPECT_EQ(w.doc.GetPlayPos(), 500) << "the play position stays";

  std::vector<Seen> got = MainWindowGot();
  // Two tracks, the two tempos left after the merge, one signature, six marker notices and the
  // closing one. The six are a tick change and two disabling notices for each marker.
  ASSERT_EQ(got.size(), 2u + 2 + 1 + 6 + 1);
  EXPECT_EQ(got[0].message, WM_DOC_TRACK_CHANGED);
  // With four receivers per notice, entry 3 is the main window's copy of the first one and entry 7
  // of the second. Tracks go from the back, tempos from the front.
  EXPECT_EQ(w.log[3].track.track, second) << "last track first";
  EXPECT_TRUE(w.log[3].track.key.IsNull());
  EXPECT_EQ(w.log[7].track.track, first);
  EXPECT_EQ(got[2], (Seen{WM_DOC_TEMPO_CHANGED, W(t0), DOC_OP_REMOVED})) << "first tempo first";
  EXPECT_EQ(got[4].message, WM_DOC_BEAT_CHANGED);
  EXPECT_EQ(got.back(), (Seen{WM_DOC_CLEARED, 0, 0}));
}

TEST_F(DocTest, NewDocumentHasTheDefaultContent) {
  // A path and a set flag beforehand, so that the checks below show both being reset.
  w.doc.SetPathName(u"/tmp/x.zvp");
  w.doc.SetModifiedFlag(1);
  EXPECT_EQ(w.doc.OnNewDocument(), 1);
  EXPECT_EQ(w.doc.GetTempoCount(), 1);
  EXPECT_EQ(w.doc.GetTempo(0)->tick, 0);
  EXPECT_EQ(w.doc.GetTempo(0)->bpmX100, 12000);
  ASSERT_EQ(w.doc.GetBeatCount(), 1);
  EXPECT_EQ(w.doc.GetBeat(0)->numerator * 100 + w.doc.GetBeat(0)->denominator, 404);
  // The window rebuilds its tracks, then scrolls, then refreshes its status texts, in this order.
  EXPECT_EQ(w.main.calls, (std::vector<std::string>{"tracks", "scroll", "status"}));
  EXPECT_TRUE(w.doc.GetPathName().empty());
  EXPECT_EQ(w.doc.IsModified(), 0);
  // Default content over a list that already holds the entries merges.
  EXPECT_EQ(w.doc.CreateDefaultContent(), 0);
  EXPECT_EQ(w.doc.GetTempoCount(), 1);
}

// 1 lets the close go on and 0 stops it. The recorded calls show that a clean document asks
// nothing and that saving is tried after a yes and not otherwise.
TEST_F(DocTest, SaveModifiedAnswersWhetherTheCloseMayGoOn) {
  struct Case {
    const char* what;
    int modified;
    SaveAnswer answer;
    bool saveSucceeds;
    int result;
    std::vector<std::string> calls;
  };
  const Case cases[] = {
      {"not modified: no prompt", 0, SaveAnswer::Yes, true, 1, {}},
      {"cancel stops", 1, SaveAnswer::Cancel, true, 0, {"ask"}},
      {"no goes on", 1, SaveAnswer::No, true, 1, {"ask"}},
      {"yes and saved", 1, SaveAnswer::Yes, true, 1, {"ask", "save"}},
      {"yes but the save failed or was cancelled stops", 1, SaveAnswer::Yes, false, 0, {"ask", "save"}},
  };
  for (const auto& c : cases) {
    w.main.calls.clear();
    w.main.saveAnswer = c.answer;
    w.main.saveSucceeds = c.saveSucceeds;
    w.doc.SetModifiedFlag(c.modified);
    EXPECT_EQ(w.doc.SaveModified(), c.result) << c.what;
    EXPECT_EQ(w.main.calls, c.calls) << c.what;
  }
  EXPECT_EQ(w.main.prompt, u"Save changes to Zova?");
}

// A path that is empty, read-only or without a file is not used: the main window's save then gets
// an empty path, and the title is not set.
TEST_F(DocTest, DoFileSaveUsesTheDocumentPathOnlyWhenItIsWritable) {
  namespace fs = std::filesystem;
  // The process id keeps runs at the same time out of each other's folder.
  const fs::path dir = fs::temp_directory_path() / ("zova-doc-" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path writable = dir / "工程.zvp";
  const fs::path readOnly = dir / "ro.zvp";
  std::ofstream(writable) << "x";
  std::ofstream(readOnly) << "x";
  fs::permissions(readOnly, fs::perms::owner_read);
  struct Case {
    std::u16string path;
    std::u16string saved;
    bool titled;
  };
  const Case cases[] = {
      {FromUtf8(writable.string()), FromUtf8(writable.string()), true},
      {FromUtf8(readOnly.string()), u"", false},
      {FromUtf8((dir / "missing.zvp").string()), u"", false},
      {u"", u"", false},
  };
  for (const auto& c : cases) {
    w.main.calls.clear();
    // Cleared for each row, so that a title left by the first one cannot satisfy or spoil the next
    // check.
    w.main.title.clear();
    w.doc.SetPathName(c.path);
    EXPECT_EQ(w.doc.DoFileSave(), 1);
    EXPECT_EQ(w.main.savedPath, c.saved);
    EXPECT_EQ(w.main.title, c.titled ? c.path : u"");
  }
  // A failed save is passed on as 0 by both ways of saving.
  w.main.saveSucceeds = false;
  EXPECT_EQ(w.doc.DoFileSave(), 0);
  EXPECT_EQ(w.doc.OnSaveDocument(u"a"), 0);
  fs::remove_all(dir);

  // This document has no main window, so the question cannot be put, and the answer is the one
  // that stops the close.
  CZovaDoc frameless;
  frameless.SetModifiedFlag(1);
  EXPECT_EQ(frameless.SaveModified(), 0) << "nobody to ask: changes are kept";
}

}  // namespace
