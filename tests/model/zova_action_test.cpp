/*
 * Checks who owns what in the undo machinery: the action record, the recycle bin and the history
 * with its two lists. A record holds plain pointers and frees nothing itself. The history frees an
 * object when it drops a record that alone still holds it, and the bin frees what is still parked
 * when it is destroyed. ProbeSegment counts destructions where a test needs a number; for the
 * other objects a sanitizer build has to notice a leak or a double free.
 */
#include <gtest/gtest.h>

#include "doc_recorder.h"
#include "recycle_bin.h"
#include "undo_history.h"
#include "zova_action.h"

namespace {

// A singing segment that reports its own destruction.
class ProbeSegment : public SingSegment {
public:
  // The segment keeps the counter's address, so the int must be declared before whatever may free
  // the segment.
  explicit ProbeSegment(int* destroyed) : SingSegment(0, 100), m_destroyed(destroyed) {}
  ~ProbeSegment() override { ++*m_destroyed; }

private:
  int* m_destroyed;
};

// Several defaults are added up for one check: two tempos of 12000 make 24000, and three indices
// of -1 make -3.
TEST(CZovaAction, DefaultsOfTheRecordAndItsElements) {
  CZovaAction a;
  EXPECT_EQ(a.kind, 0);
  EXPECT_EQ(a.tempo, nullptr);
  EXPECT_EQ(a.segment, nullptr);
  EXPECT_TRUE(a.pointsBefore.empty());
  CTempoMove tm;
  EXPECT_EQ(tm.oldBpmX100 + tm.newBpmX100, 24000);
  CTMGLineMove tmg;
  EXPECT_EQ(tmg.index + tmg.oldCurrent + tmg.newCurrent, -3);
  CSegmentMove sm;
  EXPECT_EQ(sm.segment, nullptr);
  EXPECT_EQ(sm.before.valid, 1);
  CNoteMove nm;
  EXPECT_EQ(std::u16string(nm.before.lyric), u"啊");
  CNoteModifyLyrics ml;
  EXPECT_EQ(ml.oldLyric[0] + ml.newLyric[0], 0);
  // Two kinds are pinned by value, so a shift in their numbering shows up here.
  EXPECT_EQ(ACTION_TEMPO_ADD, 4);
  EXPECT_EQ(ACTION_LINE_VIF, 22);
}

// The note and the segment are on the stack, so the test also shows that neither the record nor
// its copy frees what it points to.
TEST(CZovaAction, CopiesShareTheObjectsAndCopyEveryList) {
  Note note;
  SingSegment segment(0, 10);
  CZovaAction a;
  a.kind = ACTION_NOTE_MOVE;
  a.segment = &segment;
  a.note = &note;
  CNoteMove move;
  move.note = &note;
  move.before.start = 5;
  a.noteMoves.push_back(move);
  a.noteMoves.push_back(move);
  a.pointsBefore = {{-1, 0}, {11, 0}};
  a.pointsAfter = {{-1, 1}};
  CZovaAction copy = a;
  EXPECT_EQ(copy.kind, ACTION_NOTE_MOVE);
  EXPECT_EQ(copy.note, &note);
  EXPECT_EQ(copy.segment, &segment);
  ASSERT_EQ(copy.noteMoves.size(), 2u);
  EXPECT_EQ(copy.noteMoves[1].before.start, 5);
  EXPECT_EQ(copy.pointsBefore, a.pointsBefore);
  EXPECT_EQ(copy.pointsAfter.size(), 1u);
}

// A release hands the object back to the caller, which is why the test deletes it afterwards.
// Releasing it again, or releasing something that was not parked, returns -1.
TEST(CZovaRecycleBin, HoldAndRelease) {
  CZovaRecycleBin bin;
  SingSegment a(0, 1), b(0, 1);
  Note* note = new Note;
  EXPECT_EQ(bin.HoldNote(note, &a), 0);
  EXPECT_EQ(bin.HoldNote(note, &b), 0);
  EXPECT_EQ(bin.GetParkedNotes().size(), 1u);
  EXPECT_EQ(bin.GetParkedNotes().at(note), &b) << "a second hold replaces the segment";

  Tempo notParked;
  auto* tempo = new Tempo;
  bin.HoldTempo(tempo);
  EXPECT_EQ(bin.ReleaseTempo(&notParked), -1);
  EXPECT_EQ(bin.GetParkedTempos().size(), 1u);
  EXPECT_EQ(bin.ReleaseTempo(tempo), 0);
  EXPECT_EQ(bin.ReleaseTempo(tempo), -1);
  delete tempo;

  auto* beat = new Beat;
  bin.HoldBeat(beat);
  EXPECT_EQ(bin.GetParkedBeats().at(beat), 1);
  EXPECT_EQ(bin.ReleaseBeat(beat), 0);
  delete beat;
  EXPECT_EQ(bin.ReleaseNote(note), 0);
  EXPECT_TRUE(bin.IsEmpty());
  delete note;
}

TEST(CZovaRecycleBin, FreesWhatItStillHoldsThroughTheirOwnDestructors) {
  int destroyed = 0;
  {
    CZovaRecycleBin bin;
    auto* segment = new ProbeSegment(&destroyed);
    segment->AddNote(new Note);  // freed by the segment itself
    // Declared after the bin and so destroyed before it: the bin may keep this pointer, but must
    // not use it while freeing the segment.
    SpeakTrackData track(nullptr);
    bin.HoldSegment(segment, &track);
    EXPECT_EQ(bin.GetParkedSegments().at(segment), &track);
    bin.HoldNote(new Note, nullptr);
    bin.HoldTempo(new Tempo);
    bin.HoldBeat(new Beat);
    auto* released = new ProbeSegment(&destroyed);
    bin.HoldSegment(released, nullptr);
    EXPECT_EQ(bin.ReleaseSegment(released), 0);
    delete released;
    // This one came from the delete above; the segment still parked follows when the block ends.
    EXPECT_EQ(destroyed, 1);
  }
  EXPECT_EQ(destroyed, 2);
}

CZovaAction Record(int kind) {
  CZovaAction a;
  a.kind = kind;
  return a;
}

// Push stands for a new edit and empties the redo list, while PushUndo adds to the undo list and
// leaves the redo list alone. Two calls before and two after the redo pushes make the four undo
// records.
TEST(UndoHistory, PushPutsTheNewestFirstAndEmptiesTheRedoList) {
  UndoHistory history;
  history.Push(Record(ACTION_TEMPO_ADD));
  history.Push(Record(ACTION_NOTE_LYRIC));
  history.PushRedo(Record(ACTION_TMG_MOVE));
  history.PushRedo(Record(ACTION_LINE_PIT));
  EXPECT_EQ(history.GetUndoList().front().kind, ACTION_NOTE_LYRIC);
  EXPECT_EQ(history.GetRedoList().size(), 2u);
  history.PushUndo(Record(ACTION_BEAT_ADD));
  EXPECT_EQ(history.GetRedoList().size(), 2u) << "only a new edit empties the redo list";
  history.Push(Record(ACTION_SEGMENT_MOVE));
  EXPECT_TRUE(history.GetRedoList().empty());
  EXPECT_EQ(history.GetUndoList().size(), 4u);

  CZovaAction taken;
  EXPECT_TRUE(history.TakeUndo(taken));
  EXPECT_EQ(taken.kind, ACTION_SEGMENT_MOVE);
  EXPECT_FALSE(history.TakeRedo(taken));
  EXPECT_EQ(taken.kind, ACTION_SEGMENT_MOVE) << "untouched when the list is empty";
}

// The undo list gets two records more than it may hold and loses its two oldest. The redo list
// gets one too many; the first one pushed has a kind of its own, so the back of the list shows
// which record went.
TEST(UndoHistory, BothListsKeepTheNewestHundredThousand) {
  UndoHistory history;
  for (int i = 0; i < MAX_UNDO_ACTIONS; ++i) history.PushUndo(Record(ACTION_TMG_MOVE));
  history.PushUndo(Record(ACTION_NOTE_ADD));  // no note: nothing to free
  history.Push(Record(ACTION_LINE_VOL));
  EXPECT_EQ(history.GetUndoList().size(), static_cast<std::size_t>(MAX_UNDO_ACTIONS));
  EXPECT_EQ(history.GetUndoList().front().kind, ACTION_LINE_VOL);
  EXPECT_EQ(history.GetUndoList()[1].kind, ACTION_NOTE_ADD);
  for (int i = 0; i <= MAX_UNDO_ACTIONS; ++i) history.PushRedo(Record(i == 0 ? ACTION_BEAT_MOVE : ACTION_TMG_MOVE));
  EXPECT_EQ(history.GetRedoList().size(), static_cast<std::size_t>(MAX_UNDO_ACTIONS));
  EXPECT_EQ(history.GetRedoList().back().kind, ACTION_TMG_MOVE) << "the oldest went";
}

// The list a record is in decides what it holds alone. An addition in the redo list has been
// undone, so its object lives nowhere else; a deletion there has put its object back.
TEST(UndoHistory, DroppedRecordsFreeWhatOnlyTheyHold) {
  int destroyed = 0;
  UndoHistory history;
  // Undone additions: the added objects live only in the records.
  CZovaAction segmentAdd = Record(ACTION_SEGMENT_ADD);
  segmentAdd.segment = new ProbeSegment(&destroyed);
  history.PushRedo(segmentAdd);
  CZovaAction noteAdd = Record(ACTION_NOTE_ADD);
  noteAdd.note = new Note;
  history.PushRedo(noteAdd);
  CZovaAction tempoAdd = Record(ACTION_TEMPO_ADD);
  tempoAdd.tempo = new Tempo;
  history.PushRedo(tempoAdd);
  CZovaAction beatAdd = Record(ACTION_BEAT_ADD);
  beatAdd.beat = new Beat;
  history.PushRedo(beatAdd);
  CZovaAction paste = Record(ACTION_NOTE_PASTE);
  Note cutNote;  // back in its segment after the undo: not freed
  paste.notePastes.push_back({nullptr, 1, &cutNote, new Note});
  history.PushRedo(paste);
  // An undone deletion holds nothing: its objects are back in the project.
  int kept = 0;
  ProbeSegment inProject(&kept);
  CZovaAction deletion = Record(ACTION_SEGMENT_DELETE);
  deletion.segmentDeletes.push_back({&inProject});
  history.PushRedo(deletion);

  // The new edit drops the six redo records at once, and that is when their objects are freed.
  history.Push(Record(ACTION_TMG_MOVE));
  EXPECT_EQ(destroyed, 1);
  EXPECT_EQ(kept, 0);

  // A done move alone holds the marks it removed.
  Tempo moved;
  CZovaAction move = Record(ACTION_TEMPO_MOVE);
  // This move landed on another mark, so the record holds the replaced one; the target is still
  // listed and, being on the stack here, must not be freed.
  move.tempoMoves.push_back({&moved, new Tempo{960, 6000}, 480, 12000, 960, 12000});
  // Moved from 100 to -380, off the timeline: nothing was replaced, and the target itself is what
  // the record holds.
  move.tempoMoves.push_back({new Tempo{100, 12000}, nullptr, 100, 12000, -380, 12000});
  CZovaAction beatMove = Record(ACTION_BEAT_MOVE);
  Beat stays;
  beatMove.beatMoves.push_back({&stays, new Beat{3, 3, 4}, 2, 3});
  beatMove.beatMoves.push_back({new Beat{1, 3, 4}, nullptr, 1, BEAT_MOVED_OUT});
  history.PushUndo(move);
  history.PushUndo(beatMove);
  history.Clear();  // the sanitizer build fails on a leak or a double free
  EXPECT_TRUE(history.GetUndoList().empty());
  EXPECT_TRUE(history.GetRedoList().empty());
}

// Both tempo moves have the same target: it goes from 480 to 960, replacing the mark there, then
// from 960 to -1040 and out of the list. The first record must free the replaced mark and the
// second the target, so that the target is not freed twice.
TEST(UndoHistory, TheDocumentFreesTheMarkAMoveReplacedWhenItIsDestroyed) {
  DocWithWindows w;
  w.doc.InsertTempo(new Tempo{0, 12000});
  w.doc.InsertTempo(new Tempo{480, 12000});
  w.doc.InsertTempo(new Tempo{960, 12000});
  w.doc.InsertBeat(new Beat{0, 4, 4});
  w.doc.InsertBeat(new Beat{1, 3, 4});
  w.doc.MoveTempos({1}, 480);
  w.doc.MoveTempos({1}, -2000);
  w.doc.MoveBeats({1}, -1);
  EXPECT_EQ(w.doc.GetTempoCount(), 1);
  EXPECT_EQ(w.doc.GetBeatCount(), 1);
  EXPECT_EQ(w.doc.GetUndoList().size(), 3u);
  // An addition that stands does not own its tempo, which is still in the document's list, so
  // dropping this record must not free it.
  CZovaAction record = Record(ACTION_TEMPO_ADD);
  record.tempo = w.doc.GetTempo(0);
  EXPECT_EQ(w.doc.PushAction(record), 0);
  EXPECT_EQ(w.doc.GetUndoList().front().tempo, w.doc.GetTempo(0)) << "a copy, sharing the tempo";
  // The removed marks live only in the records; destroying the document
  // frees them once (checked by the sanitizer build).
}

}  // namespace
