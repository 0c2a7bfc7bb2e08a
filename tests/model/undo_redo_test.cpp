/*
 * Checks that undo and redo bring the document back exactly and send the right notices. A Scene
 * holds a small project with recording windows. An edit function changes it the way an editor
 * would, gets its record onto the undo list and returns the notices it expects. UndoRedoKinds runs
 * the whole case table through undo and redo twice, comparing text snapshots taken before and
 * after the edit. The UndoRedoTest cases then cover what lies outside a single edit: empty lists,
 * a busy main window, the list limit, and records whose objects are about to be freed.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "doc_recorder.h"

namespace {

// One notice as the main window got it: the message, the object it names
// (tempo, beat, segment or note) and the code.
struct Seen {
  UINT message;
  const void* object;
  // In the tempo, beat, segment and note cases, 0 goes with an object that is back in the
  // document, 1 with one taken out and 2 with one changed in place. Lyric changes have their own
  // code, and timing marks send 0.
  LPARAM code;
  bool operator==(const Seen&) const = default;
};

// GoogleTest prints the elements of a mismatching list through this operator.
std::ostream& operator<<(std::ostream& out, const Seen& s) {
  return out << "{" << s.message << " " << s.object << " " << s.code << "}";
}

// A project with three tempo marks, three time signatures, a speech track
// with two lines and two singing tracks, the first with three notes.
struct Scene {
  // Notes a (0 to 480) and b (300 to 780) overlap and c (1200 to 1680) stands clear, so edits to b
  // also change flags on its neighbours. The timing value 10 is the old value that MoveTimingMark
  // records. The log is cleared last, so that notices sent while building the scene are not
  // counted as results of an edit.
  Scene() {
    for (Tempo* t : {t0, t480, t960}) doc.InsertTempo(t);
    for (Beat* b : {b0, b2, b3}) doc.InsertBeat(b);
    doc.AddTrack(speech, TrackKey{});
    speech->AddSegment(line1);
    speech->AddSegment(line2);
    for (SingTrackData* track : {song, song2}) doc.AddTrack(track, TrackKey{});
    (void)song->SetSingleSegment(sing);
    (void)song2->SetSingleSegment(sing2);
    a = AddNoteAt(sing, 0, 480);
    b = AddNoteAt(sing, 300, 480);  // overlaps a
    c = AddNoteAt(sing, 1200, 480);
    x = AddNoteAt(sing2, 960, 240);
    a->timing[2].current = 10;
    w.log.clear();
  }

  // The segment gets the note through the document, as it does in the edits. The scene keeps the
  // returned pointer only to name the note later and does not delete it.
  Note* AddNoteAt(SingSegment* segment, int start, int length) {
    auto* n = new Note;
    n->start = start;
    n->length = length;
    n->key = 60;
    doc.AddNote(n, segment, true);
    return n;
  }

  // The main window's notices, the busy question left out.
  std::vector<Seen> Notices() const {
    std::vector<Seen> out;
    for (const Received& r : w.log) {
      if (r.receiver != w.mw || r.message == WM_IS_BUSY) continue;
      const void* object = reinterpret_cast<const void*>(r.wParam);
      if (r.message == WM_DOC_SEGMENT_CHANGED) object = r.segment.segment;
      if (r.message == WM_DOC_NOTE_CHANGED) object = r.note.note;
      out.push_back({r.message, object, r.lParam});
    }
    return out;
  }

  // Everything undo may touch, as text, so a failure shows the difference.
  std::string Snapshot() {
    std::ostringstream out;
    for (int i = 0; i < doc.GetTempoCount(); ++i) {
      const Tempo* t = doc.GetTempo(i);
      out << "tempo " << t << " " << t->tick << " " << t->bpmX100 << "\n";
    }
    for (int i = 0; i < doc.GetBeatCount(); ++i) {
      const Beat* b = doc.GetBeat(i);
      out << "beat " << b << " " << b->bar << " " << b->numerator << "/" << b->denominator << "\n";
    }
    for (int i = 0; i < doc.GetTrackCount(); ++i) {
      TrackData* track = doc.GetTrack(i);
      // Speech lines are placed by position; a restored line may come back
      // at another index of its track.
      std::vector<Segment*> segments;
      for (int j = 0; j < track->GetCount(); ++j) segments.push_back(track->GetAt(j));
      std::sort(segments.begin(), segments.end(), [](Segment* l, Segment* r) { return l->pos < r->pos; });
      for (Segment* s : segments) {
        out << "segment " << s << " of " << s->owner << " " << s->pos << " " << s->width << " engine " << s->engine
            << "\n";
        if (s->GetType() == SEGMENT_SING) SnapshotSinging(out, static_cast<SingSegment*>(s));
      }
    }
    // What the bin holds counts as state too: undoing a deletion must take the object out of the
    // bin, and redoing it must park it there again.
    CZovaRecycleBin& bin = doc.GetRecycleBin();
    for (auto& [n, s] : bin.GetParkedNotes()) out << "parked note " << n << " from " << s << "\n";
    for (auto& [s, t] : bin.GetParkedSegments()) out << "parked segment " << s << " from " << t << "\n";
    for (auto& [t, one] : bin.GetParkedTempos()) out << "parked tempo " << t << "\n";
    for (auto& [b, one] : bin.GetParkedBeats()) out << "parked beat " << b << "\n";
    return out.str();
  }

  // Notes are printed in list order without sorting, so a note restored at the wrong index fails
  // the comparison. The overlap flags are included because an edit can change them on notes its
  // record does not name.
  static void SnapshotSinging(std::ostringstream& out, SingSegment* s) {
    for (const Note* n : *s->notes) {
      out << " note " << n << " of " << n->owner << " " << n->start << "+" << n->length << " key " << n->key
          << (n->overlapped ? " overlapped" : "") << " " << ToUtf8(n->lyric) << "/" << ToUtf8(n->pinyin) << " tmg";
      for (const TimingPoint& p : n->timing) out << " " << p.current;
      out << "\n";
    }
    for (const ParamLine* line : {s->pitUser, s->volUser, s->viaUser, s->vifUser}) {
      out << " line";
      for (const LinePoint& p : *line) out << " " << p.x << "," << p.y;
      out << "\n";
    }
  }

  // The order of these members matters. They are initialised from top to bottom, and the tracks
  // take the address of doc, which in turn refers into w.
  DocWithWindows w;
  CZovaDoc& doc = w.doc;
  // The marks, tracks and segments are allocated here and handed to the document or a track in the
  // constructor. Scene has no destructor of its own and deletes none of them.
  Tempo *t0 = new Tempo{0, 12000}, *t480 = new Tempo{480, 9000}, *t960 = new Tempo{960, 15000};
  Beat *b0 = new Beat{0, 4, 4}, *b2 = new Beat{2, 3, 4}, *b3 = new Beat{3, 6, 8};
  SpeakTrackData* speech = new SpeakTrackData(&doc);
  SpeakSegment* line1 = new SpeakSegment(0, 960);
  SpeakSegment* line2 = new SpeakSegment(1920, 960);
  SingTrackData* song = new SingTrackData(&doc);
  SingTrackData* song2 = new SingTrackData(&doc);
  SingSegment* sing = new SingSegment(1920, 19200);
  SingSegment* sing2 = new SingSegment(1920, 19200);
  Note *a, *b, *c, *x;
};

// What an edit leads undo and redo to announce.
struct Expected {
  std::vector<Seen> undo;
  std::vector<Seen> redo;
  bool repaints = false;
};

struct EditCase {
  // The name becomes part of the generated test name, so it must be unique in the table and made
  // of letters, digits or underscores.
  const char* name;
  // Makes the edit as its editor does, pushes its record, gives what
  // undo and redo announce.
  std::function<Expected(Scene&)> edit;
};

// GoogleTest finds this by argument-dependent lookup and shows the name; without it, a failing
// parameter would be printed as raw bytes.
void PrintTo(const EditCase& c, std::ostream* out) { *out << c.name; }

CZovaAction Record(int kind) {
  CZovaAction action;
  action.kind = kind;
  return action;
}

constexpr UINT TEMPO = WM_DOC_TEMPO_CHANGED;
constexpr UINT BEAT = WM_DOC_BEAT_CHANGED;
constexpr UINT SEG = WM_DOC_SEGMENT_CHANGED;
constexpr UINT NOTE = WM_DOC_NOTE_CHANGED;
constexpr UINT TIMING = WM_DOC_NOTE_TIMING_CHANGED;

// The marks are parked in the bin as well as taken off the timeline, because undo has to bring
// back these very objects. Both go into one record, so a single undo restores them and announces
// them in the order they were listed.
Expected DeleteTempos(Scene& s) {
  CZovaAction action = Record(ACTION_TEMPO_DELETE);
  for (Tempo* t : {s.t480, s.t960}) {
    action.tempoDeletes.push_back({t});
    s.doc.GetRecycleBin().HoldTempo(t);
    s.doc.RemoveTempo(t);
  }
  s.doc.PushAction(action);
  return {{{TEMPO, s.t480, 0}, {TEMPO, s.t960, 0}}, {{TEMPO, s.t480, 1}, {TEMPO, s.t960, 1}}};
}

Expected DeleteBeats(Scene& s) {
  CZovaAction action = Record(ACTION_BEAT_DELETE);
  for (Beat* b : {s.b2, s.b3}) {
    action.beatDeletes.push_back({b});
    s.doc.GetRecycleBin().HoldBeat(b);
    s.doc.RemoveBeat(b);
  }
  s.doc.PushAction(action);
  return {{{BEAT, s.b2, 0}, {BEAT, s.b3, 0}}, {{BEAT, s.b2, 1}, {BEAT, s.b3, 1}}};
}

// The two states are copied around the change: before while line1 is still at 0 with width 960,
// after once it is at 5760 with width 480. The move carries line1 past line2 at 1920, so the order
// by position changes as well.
Expected MoveSegment(Scene& s) {
  CZovaAction action = Record(ACTION_SEGMENT_MOVE);
  CSegmentMove move;
  move.segment = s.line1;
  move.before.CopyFrom(*s.line1);
  s.line1->pos = 5760;
  s.line1->width = 480;
  move.after.CopyFrom(*s.line1);
  action.segmentMoves.push_back(move);
  s.doc.PushAction(action);
  return {{{SEG, s.line1, 2}}, {{SEG, s.line1, 2}}};
}

// Both notes are parked first and then leave the segment in one call. With b gone, a overlaps
// nothing, so undo has to restore a's flag although the record names only b and c.
Expected DeleteNotes(Scene& s) {
  CZovaAction action = Record(ACTION_NOTE_DELETE);
  NoteList taken;
  for (Note* n : {s.b, s.c}) {
    action.noteDeletes.push_back({s.sing, n});
    s.doc.GetRecycleBin().HoldNote(n, s.sing);
    taken.Append(n);
  }
  s.doc.RemoveNotes(taken, s.sing);
  s.doc.PushAction(action);
  return {{{NOTE, s.b, 0}, {NOTE, s.c, 0}}, {{NOTE, s.b, 1}, {NOTE, s.c, 1}}};
}

// b leaves a, which it overlapped, for c: both ways the flags of notes
// that did not move change.
Expected MoveNote(Scene& s) {
  CZovaAction action = Record(ACTION_NOTE_MOVE);
  CNoteMove move;
  move.segment = s.sing;
  move.note = s.b;
  move.before = *s.b;
  s.sing->notes->RepositionNotes({{s.b, 1000, 480, 58}});
  s.b->timing[1].current = 77;
  move.after = *s.b;
  action.noteMoves.push_back(move);
  s.doc.PushAction(action);
  return {{{NOTE, s.b, 2}}, {{NOTE, s.b, 2}}};
}

// The 0 in the paste record marks a plain copy, so c stays where it is and undo announces only the
// pasted note. PasteOfACut writes 1 there, and its undo also brings the source back.
Expected PasteCopy(Scene& s) {
  CZovaAction action = Record(ACTION_NOTE_PASTE);
  auto* pasted = new Note(*s.c);
  pasted->start = 100;  // overlaps a and b: goes between them, flagged
  s.doc.AddNote(pasted, s.sing, true);
  action.notePastes.push_back({s.sing, 0, s.c, pasted});
  s.doc.PushAction(action);
  return {{{NOTE, pasted, 1}}, {{NOTE, pasted, 0}}};
}

// `source` is cut from `from` and pasted into the first singing segment at
// `start`, as the piano editor pastes: the cut first, then the copy in order.
Expected PasteOfACut(Scene& s, Note* source, SingSegment* from, int start) {
  CZovaAction action = Record(ACTION_NOTE_PASTE);
  // The copy is made while the source is still in its segment. It also copies the overlap flag,
  // which belongs to the old place, so the flag is cleared before the note is added at the new
  // one.
  auto* pasted = new Note(*source);
  pasted->start = start;
  pasted->overlapped = false;
  s.doc.GetRecycleBin().HoldNote(source, s.sing);
  NoteList cut;
  cut.Append(source);
  s.doc.RemoveNotes(cut, from);
  s.doc.AddNote(pasted, s.sing, true);
  action.notePastes.push_back({s.sing, 1, source, pasted});
  s.doc.PushAction(action);
  // Undo takes the pasted note out before it returns the source, and redo keeps the same order:
  // pasted note in, then source out.
  return {{{NOTE, pasted, 1}, {NOTE, source, 0}}, {{NOTE, pasted, 0}, {NOTE, source, 1}}};
}

// x moves from the second singing segment to tick 4000 of the first, clear of its notes, so undo
// has to change two segments.
Expected PasteCut(Scene& s) { return PasteOfACut(s, s.x, s.sing2, 4000); }

// b pasted back over the place it left, before c: a loses its flag and the
// pasted note stands between a and c.
Expected PasteCutInPlace(Scene& s) { return PasteOfACut(s, s.b, s.sing, 600); }

Expected EditLyric(Scene& s) {
  CZovaAction action = Record(ACTION_NOTE_LYRIC);
  CNoteModifyLyrics change;
  change.segment = s.sing;
  change.note = s.a;
  // Whole arrays are copied, not just the text up to a terminator, because a lyric may fill its
  // array.
  std::copy_n(s.a->lyric, NOTE_TEXT_UNITS, change.oldLyric);
  std::copy_n(s.a->pinyin, NOTE_TEXT_UNITS, change.oldPinyin);
  std::u16string_view lyric = u"我们一起唱歌好吗", pinyin = u"men";
  std::copy(lyric.begin(), lyric.end(), s.a->lyric);  // all eight characters
  // The view for the new pinyin brings no terminator, so the array is zeroed first; otherwise the
  // end of a longer old text would remain behind it.
  std::fill(std::begin(s.a->pinyin), std::end(s.a->pinyin), u'\0');
  std::copy(pinyin.begin(), pinyin.end(), s.a->pinyin);
  std::copy_n(s.a->lyric, NOTE_TEXT_UNITS, change.newLyric);
  std::copy_n(s.a->pinyin, NOTE_TEXT_UNITS, change.newPinyin);
  action.lyricChanges.push_back(change);
  s.doc.PushAction(action);
  return {{{NOTE, s.a, DOC_OP_LYRIC_CHANGED}}, {{NOTE, s.a, DOC_OP_LYRIC_CHANGED}}};
}

Expected MoveTimingMark(Scene& s) {
  CZovaAction action = Record(ACTION_TMG_MOVE);
  // The fields are the note, the index of the timing point, and its old and new value. The old
  // value must match the 10 set by Scene, or undo would miss the earlier snapshot.
  action.timingMoves.push_back({s.a, 2, 10, 40});
  s.a->timing[2].current = 40;
  s.doc.PushAction(action);
  return {{{TIMING, s.a, 0}}, {{TIMING, s.a, 0}}};
}

// Builds the edit for one of the four parameter lines; the member pointer selects which line of
// the segment is replaced. The record keeps complete copies of the points from before and after
// the stroke.
std::function<Expected(Scene&)> Stroke(int kind, ParamLine* SingSegment::*line) {
  return [kind, line](Scene& s) {
    CZovaAction action = Record(kind);
    action.segment = s.sing;
    ParamLine& user = *(s.sing->*line);
    action.pointsBefore = user;
    // The outer points lie one step outside the segment's range of 0 to 19200, so undo and redo
    // must carry such points through without clipping them.
    user = {{-1, 5}, {200, 300}, {19201, 5}};
    action.pointsAfter = user;
    s.doc.PushAction(action);
    return Expected{{}, {}, true};
  };
}

const EditCase kCases[] = {
    {"TempoAdd",
     [](Scene& s) {
       auto* t = new Tempo{1440, 6000};
       s.doc.AddTempo(t);
       CZovaAction action = Record(ACTION_TEMPO_ADD);
       action.tempo = t;
       s.doc.PushAction(action);
       return Expected{{{TEMPO, t, 1}}, {{TEMPO, t, 0}}};
     }},
    {"TempoDelete", DeleteTempos},
    {"TempoMoveOntoAnotherMark",
     [](Scene& s) {
       // Index 1 is the mark at 480, which lands on t960 and displaces it. MoveTempos adds its own
       // record, as the test finds one on the list without a push here. Undo first announces the
       // move back and then the return of t960.
       s.doc.MoveTempos({1}, 480);
       return Expected{{{TEMPO, nullptr, 2}, {TEMPO, s.t960, 0}}, {{TEMPO, nullptr, 2}, {TEMPO, s.t960, 1}}};
     }},
    {"TempoMoveOffTheStart",
     [](Scene& s) {
       // 960 - 2000 is below zero, so the mark is dropped instead of moved. Redo therefore
       // announces t960 as gone.
       s.doc.MoveTempos({2}, -2000);
       return Expected{{{TEMPO, nullptr, 2}}, {{TEMPO, s.t960, 1}, {TEMPO, nullptr, 2}}};
     }},
    {"TempoMoveOfTwoMarks",
     [](Scene& s) {
       // The first mark moves to 960, but the mark there moves on to 1440 in the same step, so
       // none is displaced and only the two moves are announced.
       s.doc.MoveTempos({1, 2}, 480);
       return Expected{{{TEMPO, nullptr, 2}, {TEMPO, nullptr, 2}}, {{TEMPO, nullptr, 2}, {TEMPO, nullptr, 2}}};
     }},
    {"BeatAdd",
     [](Scene& s) {
       auto* b = new Beat{5, 2, 4};
       s.doc.AddBeat(b);
       CZovaAction action = Record(ACTION_BEAT_ADD);
       action.beat = b;
       s.doc.PushAction(action);
       return Expected{{{BEAT, b, 1}}, {{BEAT, b, 0}}};
     }},
    {"BeatDelete", DeleteBeats},
    {"BeatMoveOntoAnotherMark",
     [](Scene& s) {
       // b2 moves from bar 2 to bar 3 and displaces b3. Undo announces the returned mark before
       // the move, the reverse of the order in the matching tempo case.
       s.doc.MoveBeats({1}, 1);
       return Expected{{{BEAT, s.b3, 0}, {BEAT, nullptr, 2}}, {{BEAT, nullptr, 2}, {BEAT, s.b3, 1}}};
     }},
    {"BeatMoveOffTheStart",
     [](Scene& s) {
       // The target is bar 2 - 2 = 0, which b0 holds. It is the moved mark b2 that goes, and b0 is
       // not announced at all.
       s.doc.MoveBeats({1}, -2);
       return Expected{{{BEAT, nullptr, 2}}, {{BEAT, s.b2, 1}, {BEAT, nullptr, 2}}};
     }},
    {"SegmentAdd",
     [](Scene& s) {
       auto* line = new SpeakSegment(3840, 960);
       s.speech->AddSegment(line);
       CZovaAction action = Record(ACTION_SEGMENT_ADD);
       action.segment = line;
       s.doc.PushAction(action);
       return Expected{{{SEG, line, 1}}, {{SEG, line, 0}}};
     }},
    {"SegmentDelete",
     [](Scene& s) {
       // The line has to survive DeleteSegment, since undo puts the same object back into the
       // track. The bin is told which track it came from.
       CZovaAction action = Record(ACTION_SEGMENT_DELETE);
       action.segmentDeletes.push_back({s.line1});
       s.doc.GetRecycleBin().HoldSegment(s.line1, s.speech);
       s.speech->DeleteSegment(s.line1);
       s.doc.PushAction(action);
       return Expected{{{SEG, s.line1, 0}}, {{SEG, s.line1, 1}}};
     }},
    {"SegmentMove", MoveSegment},
    {"NoteAdd",
     [](Scene& s) {
       // The note runs from 400 to 600, so undoing the addition must also reset any flags it
       // caused on a and b.
       Note* n = s.AddNoteAt(s.sing, 400, 200);  // overlaps a and b
       CZovaAction action = Record(ACTION_NOTE_ADD);
       action.segment = s.sing;
       action.note = n;
       s.doc.PushAction(action);
       return Expected{{{NOTE, n, 1}}, {{NOTE, n, 0}}};
     }},
    {"NoteDelete", DeleteNotes},
    {"NoteMove", MoveNote},
    {"NotePaste", PasteCopy},
    {"NotePasteOfACutFromAnotherSegment", PasteCut},
    {"NotePasteOfACutOverTheNotesItLeft", PasteCutInPlace},
    {"NoteLyric", EditLyric},
    {"TimingMark", MoveTimingMark},
    {"LinePit", Stroke(ACTION_LINE_PIT, &SingSegment::pitUser)},
    {"LineVol", Stroke(ACTION_LINE_VOL, &SingSegment::volUser)},
    {"LineVia", Stroke(ACTION_LINE_VIA, &SingSegment::viaUser)},
    {"LineVif", Stroke(ACTION_LINE_VIF, &SingSegment::vifUser)},
};

class UndoRedoKinds : public ::testing::TestWithParam<EditCase> {
protected:
  // Every notice goes to the three views and the main window alike.
  void ExpectNoSenderView() const {
    std::vector<int> counts(4, 0);
    const HWND receivers[] = {s.w.mt, s.w.sg, s.w.pe, s.w.mw};
    for (const Received& r : s.w.log) {
      if (r.message == WM_IS_BUSY) continue;
      for (int i = 0; i < 4; ++i) counts[i] += r.receiver == receivers[i];
    }
    EXPECT_EQ(counts, std::vector<int>(4, counts[3]));
  }

  Scene s;
};

TEST_P(UndoRedoKinds, RestoreTheModelExactlyAndAnnounceEachChange) {
  const std::string before = s.Snapshot();
  const Expected expected = GetParam().edit(s);
  const std::string after = s.Snapshot();
  ASSERT_NE(after, before) << "the edit changed nothing";
  ASSERT_EQ(s.doc.GetUndoList().size(), 1u);

  // The second round undoes an edit that was itself redone, which shows errors that redo leaves
  // behind, such as an object missing from the bin.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    s.w.log.clear();
    s.w.main.repainted.clear();
    // Cleared before each call, so that the value 1 checked afterwards can only come from that
    // undo or redo.
    s.doc.SetModifiedFlag(0);
    EXPECT_EQ(s.doc.Undo(), 0);
    EXPECT_EQ(s.Snapshot(), before);
    EXPECT_EQ(s.Notices(), expected.undo);
    ExpectNoSenderView();
    EXPECT_EQ(s.w.main.repainted.size(), expected.repaints ? 3u : 0u);
    EXPECT_EQ(s.doc.IsModified(), 1);
    EXPECT_TRUE(s.doc.GetUndoList().empty());
    EXPECT_EQ(s.doc.GetRedoList().size(), 1u);

    s.w.log.clear();
    s.w.main.repainted.clear();
    s.doc.SetModifiedFlag(0);
    EXPECT_EQ(s.doc.Redo(), 0);
    EXPECT_EQ(s.Snapshot(), after);
    EXPECT_EQ(s.Notices(), expected.redo);
    ExpectNoSenderView();
    EXPECT_EQ(s.w.main.repainted.size(), expected.repaints ? 3u : 0u);
    EXPECT_EQ(s.doc.IsModified(), 1);
    EXPECT_EQ(s.doc.GetUndoList().size(), 1u);
    EXPECT_TRUE(s.doc.GetRedoList().empty());
  }
  // Destroying the scene frees what the record and the bin hold; the
  // sanitizer build reports a leak or a double free.
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UndoRedoKinds, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<EditCase>& info) { return info.param.name; });

class UndoRedoTest : public ::testing::Test {
protected:
  Scene s;
};

// Kind 0 changes nothing in the model and sends no notice, yet its record still moves between the
// lists and the document still counts as modified.
TEST_F(UndoRedoTest, AKindWithoutEffectOnlyMovesAndMarksModified) {
  const std::string before = s.Snapshot();
  s.doc.PushAction(Record(0));
  EXPECT_EQ(s.doc.Undo(), 0);
  EXPECT_EQ(s.doc.GetRedoList().size(), 1u);
  EXPECT_EQ(s.doc.Redo(), 0);
  EXPECT_EQ(s.doc.GetUndoList().size(), 1u);
  EXPECT_EQ(s.doc.IsModified(), 1);
  EXPECT_EQ(s.Snapshot(), before);
  EXPECT_TRUE(s.Notices().empty());
}

// With nothing to undo, the calls still return 0, the same as for success, but they leave the
// modified flag alone.
TEST_F(UndoRedoTest, EmptyListsDoNothing) {
  EXPECT_EQ(s.doc.Undo(), 0);
  EXPECT_EQ(s.doc.Redo(), 0);
  EXPECT_EQ(s.doc.IsModified(), 0);
  EXPECT_TRUE(s.Notices().empty());
}

TEST_F(UndoRedoTest, RefusedWhileTheMainWindowIsBusy) {
  DeleteNotes(s);
  MoveTimingMark(s);
  s.doc.Undo();  // one record on each list
  s.doc.SetModifiedFlag(0);
  const std::string before = s.Snapshot();
  s.w.log.clear();
  // From here the main window answers the busy question with 1, and Undo and Redo return 1 without
  // touching either list.
  s.w.main.answer = 1;
  EXPECT_EQ(s.doc.Undo(), 1);
  EXPECT_EQ(s.doc.Redo(), 1);
  EXPECT_EQ(s.Snapshot(), before);
  EXPECT_EQ(s.doc.GetUndoList().size(), 1u);
  EXPECT_EQ(s.doc.GetRedoList().size(), 1u);
  EXPECT_EQ(s.doc.IsModified(), 0);
  ASSERT_EQ(s.w.log.size(), 2u) << "only the two questions";
  EXPECT_EQ(s.w.log[0].message, WM_IS_BUSY);
  EXPECT_EQ(s.w.log[0].receiver, s.w.mw);
}

// Once the addition is undone, the drawn note is in no segment and only its record on the redo
// list still refers to it. Emptying that list must therefore free the note too. The final count is
// 1 because both earlier records were undone before DeleteNotes pushed its own.
TEST_F(UndoRedoTest, ANewRecordEmptiesTheRedoListAndFreesWhatOnlyItHeld) {
  Note* drawn = s.AddNoteAt(s.sing, 3000, 100);
  CZovaAction add = Record(ACTION_NOTE_ADD);
  add.segment = s.sing;
  add.note = drawn;
  s.doc.PushAction(add);
  MoveTimingMark(s);
  s.doc.Undo();
  s.doc.Undo();
  EXPECT_EQ(s.doc.GetRedoList().size(), 2u);
  EXPECT_EQ(s.sing->notes->IndexOf(drawn), -1);
  DeleteNotes(s);  // frees the drawn note with its record (sanitizer build)
  EXPECT_TRUE(s.doc.GetRedoList().empty());
  EXPECT_EQ(s.doc.Redo(), 0);
  EXPECT_EQ(s.doc.GetUndoList().size(), 1u);
}

// The newest record is at the front and the oldest at the back. After the last two pushes the undo
// list holds a tempo deletion, a lyric change and MAX_UNDO_ACTIONS - 2 timing moves. Undoing them
// all reverses the order, so the tempo deletion ends up last and the lyric change just before it.
TEST_F(UndoRedoTest, BothListsKeepTheNewestHundredThousandRecords) {
  s.doc.PushAction(Record(ACTION_BEAT_MOVE));  // the oldest, dropped below
  for (int i = 0; i < MAX_UNDO_ACTIONS; ++i) s.doc.PushAction(Record(ACTION_TMG_MOVE));
  ASSERT_EQ(s.doc.GetUndoList().size(), static_cast<std::size_t>(MAX_UNDO_ACTIONS));
  EXPECT_EQ(s.doc.GetUndoList().back().kind, ACTION_TMG_MOVE);
  s.doc.PushAction(Record(ACTION_NOTE_LYRIC));
  s.doc.PushAction(Record(ACTION_TEMPO_DELETE));
  for (int i = 0; i < MAX_UNDO_ACTIONS; ++i) ASSERT_EQ(s.doc.Undo(), 0);
  EXPECT_TRUE(s.doc.GetUndoList().empty());
  ASSERT_EQ(s.doc.GetRedoList().size(), static_cast<std::size_t>(MAX_UNDO_ACTIONS));
  EXPECT_EQ(s.doc.GetRedoList().back().kind, ACTION_TEMPO_DELETE) << "the first undone, now the oldest";
  EXPECT_EQ(s.doc.GetRedoList()[MAX_UNDO_ACTIONS - 2].kind, ACTION_NOTE_LYRIC);
  EXPECT_EQ(s.doc.Redo(), 0);
  EXPECT_EQ(s.doc.GetUndoList().front().kind, ACTION_TMG_MOVE);
}

// A segment move restores where the segment was, never what it had: an
// engine freed and replaced since the move must not come back.
TEST_F(UndoRedoTest, SegmentMoveUndoRestoresPositionAndWidthOnly) {
  MoveSegment(s);
  int engine = 0, bank = 0;
  // The pointers refer to plain local ints, so undo may only leave them in place and must not
  // follow them.
  s.line1->engine = &engine;
  s.line1->bank = &bank;
  s.line1->name[0] = u'新';
  s.line1->valid = 0;
  s.doc.Undo();
  EXPECT_EQ(s.line1->pos, 0);
  EXPECT_EQ(s.line1->width, 960);
  EXPECT_EQ(s.line1->engine, &engine);
  EXPECT_EQ(s.line1->bank, &bank);
  EXPECT_EQ(s.line1->name[0], u'新');
  EXPECT_EQ(s.line1->valid, 0);
  EXPECT_EQ(s.line1->owner, s.speech);
}

// Records about a track's notes and segments, on both lists and in the bin,
// then the track goes unrecorded: nothing may reach its freed objects.
TEST_F(UndoRedoTest, DeletingATrackLeavesNoRecordThatReachesIt) {
  // Five records are pushed and one is undone, which leaves four to undo and one to redo, with b,
  // c and line2 in the bin.
  MoveNote(s);
  DeleteNotes(s);
  CZovaAction lineDelete = Record(ACTION_SEGMENT_DELETE);
  lineDelete.segmentDeletes.push_back({s.line2});
  s.doc.GetRecycleBin().HoldSegment(s.line2, s.speech);
  s.speech->DeleteSegment(s.line2);
  s.doc.PushAction(lineDelete);
  MoveSegment(s);
  EditLyric(s);
  s.doc.Undo();
  ASSERT_EQ(s.doc.GetUndoList().size(), 4u);
  ASSERT_EQ(s.doc.GetRedoList().size(), 1u);
  ASSERT_FALSE(s.doc.GetRecycleBin().IsEmpty());

  EXPECT_EQ(s.doc.DeleteTrack(s.song->key), 1);
  // The speech track survives, but its records and its parked line go as well: deleting a track
  // empties both lists and the whole bin.
  EXPECT_TRUE(s.doc.GetUndoList().empty());
  EXPECT_TRUE(s.doc.GetRedoList().empty());
  EXPECT_TRUE(s.doc.GetRecycleBin().IsEmpty());
  s.w.log.clear();
  // More calls than there were records, so a leftover on either list would be reached and show up
  // as a notice.
  for (int i = 0; i < 5; ++i) EXPECT_EQ(s.doc.Undo(), 0);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(s.doc.Redo(), 0);
  EXPECT_TRUE(s.Notices().empty());
  EXPECT_EQ(s.doc.GetTrackCount(), 2);
}

TEST_F(UndoRedoTest, DiscardingNotesFreesThemAndLeavesNoRecordThatReachesThem) {
  DeleteNotes(s);
  MoveTimingMark(s);
  s.doc.Undo();
  s.w.log.clear();
  // The address is kept only for comparison with the notice. The note itself is freed by
  // DiscardNotes and must not be read afterwards.
  Note* a = s.a;
  EXPECT_EQ(s.doc.DiscardNotes(s.sing), 0);
  // Only a is still in the segment, so it alone is announced; b and c were already in the bin and
  // leave it without a notice.
  EXPECT_EQ(s.Notices(), (std::vector<Seen>{{NOTE, a, 1}}));
  EXPECT_TRUE(s.sing->notes->IsEmpty());
  EXPECT_TRUE(s.doc.GetUndoList().empty());
  EXPECT_TRUE(s.doc.GetRedoList().empty());
  EXPECT_TRUE(s.doc.GetRecycleBin().IsEmpty());
  EXPECT_EQ(s.doc.Undo(), 0);
  EXPECT_EQ(s.doc.Redo(), 0);
  EXPECT_EQ(s.doc.DiscardNotes(nullptr), -1);
  EXPECT_EQ(s.sing2->notes->GetCount(), 1) << "other segments keep theirs";
}

}  // namespace
