// Undo and redo: each takes the newest record of its list, reverts or
// replays it by kind, announces the changes with no sender view and moves
// the record to the other list.
#include <algorithm>

#include "message_core.h"
#include "window_messages.h"
#include "zova_doc.h"

namespace {

// The cast is unchecked: call it only for records whose segment is a singing one, as the note and
// line kinds are.
SingSegment* SingOf(Segment* segment) { return static_cast<SingSegment*>(segment); }

// Only the place comes back from a move record: handles, owner, name and
// valid flag stay the segment's own (an engine freed since must not return).
void PlaceSegmentAt(CZovaDoc& doc, Segment* segment, const Segment& copy) {
  // The positions are written without a notice, so the views learn of the change from the call
  // below. The segment must have an owner, whose key goes into that notice.
  RestoreSegmentPositions({{segment, copy.pos, copy.width}});
  doc.NotifySegment(nullptr, segment->owner->key, segment, DOC_OP_CHANGED);
}

// A moved note leaves its place with its present geometry, so that the
// notes it overlapped there lose their flags; it then takes the copy and
// is inserted, which flags what it overlaps at the copied place. Owner
// and overlap flag are the note's own, never the copy's.
void PlaceNoteAs(Note* note, const Note& copy, SingSegment* segment) {
  segment->notes->RepositionNotes({{note, copy.start, copy.length, copy.key}});
  // Read after the repositioning, which may just have changed the flag; a value saved earlier
  // would bring back a stale one when the copy has been written over the note.
  const bool overlapped = note->overlapped;
  SingSegment* owner = note->owner;
  *note = copy;
  note->overlapped = overlapped;
  note->owner = owner;
}

// A cut note goes back to the segment it was cut from, which its owner
// still names; the pasted-into segment when it names none.
SingSegment* CutSource(const CNotePaste& paste) { return paste.cutNote->owner ? paste.cutNote->owner : paste.segment; }

void SetLyric(CZovaDoc& doc, const CNoteModifyLyrics& change, const char16_t* lyric, const char16_t* pinyin) {
  // Copies the full NOTE_TEXT_UNITS units however short the text is, so both sources must have
  // that many readable units. The last unit is then set to zero, which keeps the stored text
  // terminated even if the source filled it.
  std::copy_n(lyric, NOTE_TEXT_UNITS, change.note->lyric);
  change.note->lyric[NOTE_TEXT_UNITS - 1] = 0;
  std::copy_n(pinyin, NOTE_TEXT_UNITS, change.note->pinyin);
  change.note->pinyin[NOTE_TEXT_UNITS - 1] = 0;
  doc.NotifyNote(nullptr, change.segment, change.note, DOC_OP_LYRIC_CHANGED);
}

void SetTimingMark(CZovaDoc& doc, const CTMGLineMove& move, int current) {
  // A mark outside the table is skipped without a notice.
  if (move.index < 0 || move.index >= TIMING_POINT_COUNT) return;
  move.note->timing[move.index].current = current;
  doc.NotifyNoteTiming(nullptr, move.note);
}

// Every kind that is not PIT, VOL or VIA gives the VIF line, so this may only be called for the
// four line kinds.
ParamLine* UserLine(SingSegment* segment, int kind) {
  switch (kind) {
    case ACTION_LINE_PIT:
      return segment->pitUser;
    case ACTION_LINE_VOL:
      return segment->volUser;
    case ACTION_LINE_VIA:
      return segment->viaUser;
    default:
      return segment->vifUser;
  }
}

// Assigns the recorded points into the line object the segment already owns; the segment's pointer
// to it stays the same.
void SetUserLine(CZovaDoc& doc, const CZovaAction& action, const ParamLine& points) {
  *UserLine(SingOf(action.segment), action.kind) = points;
  doc.InvalidateViews(nullptr);
}

void UndoTempoMoves(CZovaDoc& doc, const CZovaAction& action) {
  for (const CTempoMove& move : action.tempoMoves) {
    // Out of the list before its tick changes, since places are found by halving over ticks in
    // order. A mark that the move dropped from the list is not found here, and the call then does
    // nothing.
    doc.TakeOutTempo(move.target);
    move.target->tick = move.oldTick;
    move.target->bpmX100 = move.oldBpmX100;
    // InsertTempo accepts equal ticks, which is needed midway. If marks at 480 and 960 were both
    // moved by 480, the first step puts one back from 1440 to 960 while the other still stands at
    // 960; AddTempo would copy its values into that one instead of listing it.
    doc.InsertTempo(move.target);
    doc.NotifyTempo(nullptr, DOC_OP_CHANGED);
    // Only after the target has left this tick: were it still there, AddTempo would overwrite the
    // target's values and leave the replaced mark unlisted.
    if (move.replaced) doc.AddTempo(move.replaced);
  }
}

void RedoTempoMoves(CZovaDoc& doc, const CZovaAction& action) {
  for (const CTempoMove& move : action.tempoMoves) {
    // A negative new tick records a mark that fell off the front: one at 240 moved by -480 has
    // -240 here.
    if (move.newTick < 0) {
      // Announced while still listed, as the move did.
      if (doc.FindTempo(move.target) >= 0) doc.NotifyTempo(move.target, DOC_OP_REMOVED);
      doc.TakeOutTempo(move.target);
    } else {
      doc.TakeOutTempo(move.target);
      move.target->tick = move.newTick;
      move.target->bpmX100 = move.newBpmX100;
      doc.InsertTempo(move.target);
    }
    doc.NotifyTempo(nullptr, DOC_OP_CHANGED);
    // Target and replaced mark share a tick for a moment; the removal goes by pointer, so it takes
    // the right one.
    if (move.replaced) doc.RemoveTempo(move.replaced);
  }
}

// Follows the same order as UndoTempoMoves. Only the bar is put back, because a move leaves
// numerator and denominator alone.
void UndoBeatMoves(CZovaDoc& doc, const CZovaAction& action) {
  for (const CBeatMove& move : action.beatMoves) {
    doc.TakeOutBeat(move.target);
    move.target->bar = move.oldBar;
    doc.InsertBeat(move.target);
    if (move.replaced) doc.AddBeat(move.replaced);
  }
  doc.NotifyBeat(nullptr, DOC_OP_CHANGED);
}

void RedoBeatMoves(CZovaDoc& doc, const CZovaAction& action) {
  for (const CBeatMove& move : action.beatMoves) {
    // The move stores this code instead of a bar when the signature falls below the lowest bar
    // kept. That need not be a negative bar: with bar 1 as the lowest, a move from bar 2 by -2
    // aims at bar 0.
    if (move.newBar == BEAT_MOVED_OUT) {
      if (doc.FindBeat(move.target) >= 0) doc.NotifyBeat(move.target, DOC_OP_REMOVED);
      doc.TakeOutBeat(move.target);
    } else {
      doc.TakeOutBeat(move.target);
      move.target->bar = move.newBar;
      doc.InsertBeat(move.target);
    }
    doc.NotifyBeat(nullptr, DOC_OP_CHANGED);
    if (move.replaced) doc.RemoveBeat(move.replaced);
  }
}

void UndoNotePastes(CZovaDoc& doc, const CZovaAction& action) {
  for (const CNotePaste& paste : action.notePastes) {
    paste.segment->notes->Remove(paste.pasted);
    doc.NotifyNote(nullptr, paste.segment, paste.pasted, DOC_OP_REMOVED);
    if (!paste.cut) continue;
    // Worked out once, before the note changes hands, so that the insert and the notice name the
    // same segment.
    SingSegment* source = CutSource(paste);
    doc.GetRecycleBin().ReleaseNote(paste.cutNote);
    doc.AddNote(paste.cutNote, source, true);
    doc.NotifyNote(nullptr, source, paste.cutNote, DOC_OP_ADDED);
  }
}

void RedoNotePastes(CZovaDoc& doc, const CZovaAction& action) {
  for (const CNotePaste& paste : action.notePastes) {
    doc.AddNote(paste.pasted, paste.segment, true);
    doc.NotifyNote(nullptr, paste.segment, paste.pasted, DOC_OP_ADDED);
    if (!paste.cut) continue;
    SingSegment* source = CutSource(paste);
    doc.GetRecycleBin().HoldNote(paste.cutNote, paste.segment);  // parked as the paste parked it
    source->notes->Remove(paste.cutNote);
    doc.NotifyNote(nullptr, source, paste.cutNote, DOC_OP_REMOVED);
  }
}

// Leaves the record unchanged, so the same one can be replayed later. Records point at the live
// objects, which must therefore outlive their removal from the lists. A kind handled here needs
// its counterpart in Replay.
void Revert(CZovaDoc& doc, const CZovaAction& action) {
  CZovaRecycleBin& bin = doc.GetRecycleBin();
  switch (action.kind) {
    case ACTION_TEMPO_ADD:
      // Unlisted but not freed or parked in the bin: the record keeps the pointer, and Replay
      // lists the same object again.
      doc.RemoveTempo(action.tempo);
      break;
    case ACTION_TEMPO_DELETE:
      for (const CTempoDelete& d : action.tempoDeletes) {
        bin.ReleaseTempo(d.tempo);
        doc.AddTempo(d.tempo);
      }
      break;
    case ACTION_TEMPO_MOVE:
      UndoTempoMoves(doc, action);
      break;
    case ACTION_BEAT_ADD:
      doc.RemoveBeat(action.beat);
      break;
    case ACTION_BEAT_DELETE:
      for (const CBeatDelete& d : action.beatDeletes) {
        bin.ReleaseBeat(d.beat);
        doc.AddBeat(d.beat);
      }
      break;
    case ACTION_BEAT_MOVE:
      UndoBeatMoves(doc, action);
      break;
    case ACTION_SEGMENT_ADD:
      action.segment->owner->DeleteSegment(action.segment);
      break;
    case ACTION_SEGMENT_DELETE:
      for (const CSegmentDelete& d : action.segmentDeletes) {
        bin.ReleaseSegment(d.segment);
        // The parked segment still names its track. AddSegment appends it, so its index may differ
        // from the one before the deletion, and sends the notice itself.
        d.segment->owner->AddSegment(d.segment);
      }
      break;
    case ACTION_SEGMENT_MOVE:
      for (const CSegmentMove& move : action.segmentMoves) PlaceSegmentAt(doc, move.segment, move.before);
      break;
    case ACTION_NOTE_ADD:
      SingOf(action.segment)->notes->Remove(action.note);
      doc.NotifyNote(nullptr, SingOf(action.segment), action.note, DOC_OP_REMOVED);
      break;
    case ACTION_NOTE_DELETE:
      for (const CNoteDelete& d : action.noteDeletes) {
        bin.ReleaseNote(d.note);
        doc.AddNote(d.note, d.segment, true);
        doc.NotifyNote(nullptr, d.segment, d.note, DOC_OP_ADDED);
      }
      break;
    case ACTION_NOTE_MOVE:
      for (const CNoteMove& move : action.noteMoves) {
        PlaceNoteAs(move.note, move.before, move.segment);
        doc.NotifyNote(nullptr, move.segment, move.note, DOC_OP_CHANGED);
      }
      break;
    case ACTION_NOTE_PASTE:
      UndoNotePastes(doc, action);
      break;
    case ACTION_NOTE_LYRIC:
      for (const CNoteModifyLyrics& change : action.lyricChanges)
        SetLyric(doc, change, change.oldLyric, change.oldPinyin);
      break;
    case ACTION_TMG_MOVE:
      for (const CTMGLineMove& move : action.timingMoves) SetTimingMark(doc, move, move.oldCurrent);
      break;
    case ACTION_LINE_PIT:
    case ACTION_LINE_VOL:
    case ACTION_LINE_VIA:
    case ACTION_LINE_VIF:
      // The whole line is exchanged, not single points; the record's kind tells which line.
      SetUserLine(doc, action, action.pointsBefore);
      break;
    default:
      break;
  }
}

void Replay(CZovaDoc& doc, const CZovaAction& action) {
  CZovaRecycleBin& bin = doc.GetRecycleBin();
  switch (action.kind) {
    case ACTION_TEMPO_ADD:
      doc.AddTempo(action.tempo);
      break;
    case ACTION_TEMPO_DELETE:
      for (const CTempoDelete& d : action.tempoDeletes) {
        // RemoveTempo does not free the mark, which stays in the bin until an undo releases it.
        bin.HoldTempo(d.tempo);
        doc.RemoveTempo(d.tempo);
      }
      break;
    case ACTION_TEMPO_MOVE:
      RedoTempoMoves(doc, action);
      break;
    case ACTION_BEAT_ADD:
      doc.AddBeat(action.beat);
      break;
    case ACTION_BEAT_DELETE:
      for (const CBeatDelete& d : action.beatDeletes) {
        bin.HoldBeat(d.beat);
        doc.RemoveBeat(d.beat);
      }
      break;
    case ACTION_BEAT_MOVE:
      RedoBeatMoves(doc, action);
      break;
    case ACTION_SEGMENT_ADD:
      action.segment->owner->AddSegment(action.segment);
      break;
    case ACTION_SEGMENT_DELETE:
      for (const CSegmentDelete& d : action.segmentDeletes) {
        // Read before the removal, so that the bin is given the track the segment came from.
        TrackData* owner = d.segment->owner;
        owner->DeleteSegment(d.segment);
        bin.HoldSegment(d.segment, owner);
      }
      break;
    case ACTION_SEGMENT_MOVE:
      for (const CSegmentMove& move : action.segmentMoves) PlaceSegmentAt(doc, move.segment, move.after);
      break;
    case ACTION_NOTE_ADD:
      doc.AddNote(action.note, SingOf(action.segment), true);
      doc.NotifyNote(nullptr, SingOf(action.segment), action.note, DOC_OP_ADDED);
      break;
    case ACTION_NOTE_DELETE:
      for (const CNoteDelete& d : action.noteDeletes) {
        bin.HoldNote(d.note, d.segment);
        d.segment->notes->Remove(d.note);
        doc.NotifyNote(nullptr, d.segment, d.note, DOC_OP_REMOVED);
      }
      break;
    case ACTION_NOTE_MOVE:
      for (const CNoteMove& move : action.noteMoves) {
        PlaceNoteAs(move.note, move.after, move.segment);
        doc.NotifyNote(nullptr, move.segment, move.note, DOC_OP_CHANGED);
      }
      break;
    case ACTION_NOTE_PASTE:
      RedoNotePastes(doc, action);
      break;
    case ACTION_NOTE_LYRIC:
      for (const CNoteModifyLyrics& change : action.lyricChanges)
        SetLyric(doc, change, change.newLyric, change.newPinyin);
      break;
    case ACTION_TMG_MOVE:
      for (const CTMGLineMove& move : action.timingMoves) SetTimingMark(doc, move, move.newCurrent);
      break;
    case ACTION_LINE_PIT:
    case ACTION_LINE_VOL:
    case ACTION_LINE_VIA:
    case ACTION_LINE_VIF:
      SetUserLine(doc, action, action.pointsAfter);
      break;
    default:
      break;
  }
}

}  // namespace

int CZovaDoc::Undo() {
  // SendMessage waits for the window's answer; a busy window refuses the undo before the history
  // is touched.
  if (SendMessage(m_mainWnd, WM_IS_BUSY, 0, 0) != 0) return 1;
  CZovaAction action;
  // An empty list also returns 0, so 0 does not tell the caller that something was undone.
  if (!m_history.TakeUndo(action)) return 0;
  Revert(*this, action);
  // Moved only now, since Revert still had to read the record.
  m_history.PushRedo(std::move(action));
  SetModifiedFlag(1);
  return 0;
}

int CZovaDoc::Redo() {
  if (SendMessage(m_mainWnd, WM_IS_BUSY, 0, 0) != 0) return 1;
  CZovaAction action;
  if (!m_history.TakeRedo(action)) return 0;
  Replay(*this, action);
  // PushUndo and not Push, which would empty the redo list and lose the steps still waiting there.
  m_history.PushUndo(std::move(action));
  SetModifiedFlag(1);
  return 0;
}
