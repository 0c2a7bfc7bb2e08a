// Undo records: one per edit made on the timelines, with what undo and
// redo need to revert or replay it.
#pragma once

#include <cstdint>
#include <vector>

#include "note.h"
#include "param_line.h"
#include "segment.h"
#include "time_base.h"

constexpr int ACTION_TEMPO_ADD = 4;
constexpr int ACTION_TEMPO_DELETE = 5;
constexpr int ACTION_TEMPO_MOVE = 6;
constexpr int ACTION_BEAT_ADD = 7;
constexpr int ACTION_BEAT_DELETE = 8;
constexpr int ACTION_BEAT_MOVE = 9;
constexpr int ACTION_SEGMENT_ADD = 10;
constexpr int ACTION_SEGMENT_DELETE = 11;
constexpr int ACTION_SEGMENT_MOVE = 12;
constexpr int ACTION_NOTE_ADD = 13;
constexpr int ACTION_NOTE_DELETE = 14;
constexpr int ACTION_NOTE_MOVE = 15;
constexpr int ACTION_NOTE_PASTE = 16;
constexpr int ACTION_NOTE_LYRIC = 17;
constexpr int ACTION_TMG_MOVE = 18;
constexpr int ACTION_LINE_PIT = 19;
constexpr int ACTION_LINE_VOL = 20;
constexpr int ACTION_LINE_VIA = 21;
constexpr int ACTION_LINE_VIF = 22;

constexpr int MAX_UNDO_ACTIONS = 100000;

struct CTempoMove {
  Tempo* target = nullptr;
  Tempo* replaced = nullptr;  // the entry the move landed on and removed
  std::int32_t oldTick = 0;
  std::int32_t oldBpmX100 = 12000;
  std::int32_t newTick = 0;
  std::int32_t newBpmX100 = 12000;
};

struct CTempoDelete {
  Tempo* tempo = nullptr;
};

// The new bar of a signature that the move took out of the list.
constexpr std::int32_t BEAT_MOVED_OUT = -1;

struct CBeatMove {
  Beat* target = nullptr;
  Beat* replaced = nullptr;
  std::int32_t oldBar = 0;
  std::int32_t newBar = 0;  // BEAT_MOVED_OUT when moved off the start
};

struct CBeatDelete {
  Beat* beat = nullptr;
};

// before and after are copies of the base part only.
struct CSegmentMove {
  CSegmentMove() = default;
  CSegmentMove(const CSegmentMove&) = default;
  CSegmentMove& operator=(const CSegmentMove&) = default;
  virtual ~CSegmentMove() = default;
  Segment* segment = nullptr;
  Segment before;
  Segment after;
};

struct CSegmentDelete {
  Segment* segment = nullptr;
};

struct CNoteMove {
  SingSegment* segment = nullptr;
  Note* note = nullptr;
  Note before;
  Note after;
};

struct CNotePaste {
  SingSegment* segment = nullptr;  // pasted into
  std::int32_t cut = 0;            // 1: the paste took the cut note out
  Note* cutNote = nullptr;         // its owner stays the segment it was cut from
  Note* pasted = nullptr;
};

struct CNoteDelete {
  SingSegment* segment = nullptr;
  Note* note = nullptr;
};

// The pinyin goes with the lyric: the synthesis sings the pinyin, so an
// undone lyric must not keep the newer syllable.
struct CNoteModifyLyrics {
  SingSegment* segment = nullptr;
  Note* note = nullptr;
  char16_t oldLyric[NOTE_TEXT_UNITS] = {};
  char16_t newLyric[NOTE_TEXT_UNITS] = {};
  char16_t oldPinyin[NOTE_TEXT_UNITS] = {};
  char16_t newPinyin[NOTE_TEXT_UNITS] = {};
};

struct CTMGLineMove {
  Note* note = nullptr;
  std::int32_t index = -1;  // timing mark 0-4
  std::int32_t oldCurrent = -1;
  std::int32_t newCurrent = -1;
};

// Copies share the objects they point at. A record frees nothing by being
// destroyed; the document frees what a dropped record alone still holds
// (FreeObjectsHeldWhenDone / FreeObjectsHeldWhenUndone).
class CZovaAction {
public:
  CZovaAction() = default;
  CZovaAction(const CZovaAction&) = default;
  CZovaAction(CZovaAction&&) = default;
  CZovaAction& operator=(const CZovaAction&) = default;
  CZovaAction& operator=(CZovaAction&&) = default;
  virtual ~CZovaAction() = default;

  // A record in the undo list (its edit is in force) alone holds the marks
  // its moves removed: replaced entries and marks moved off the start.
  void FreeObjectsHeldWhenDone();
  // A record in the redo list (its edit was undone) alone holds what its
  // edit had added: the added mark, segment or note, the pasted notes.
  void FreeObjectsHeldWhenUndone();

  std::int32_t kind = 0;
  Tempo* tempo = nullptr;
  std::vector<CTempoMove> tempoMoves;
  std::vector<CTempoDelete> tempoDeletes;
  Beat* beat = nullptr;
  std::vector<CBeatMove> beatMoves;
  std::vector<CBeatDelete> beatDeletes;
  Segment* segment = nullptr;  // a SingSegment for notes and lines
  std::vector<CSegmentMove> segmentMoves;
  std::vector<CSegmentDelete> segmentDeletes;
  Note* note = nullptr;
  std::vector<CNoteMove> noteMoves;
  std::vector<CNotePaste> notePastes;
  std::vector<CNoteDelete> noteDeletes;
  std::vector<CNoteModifyLyrics> lyricChanges;
  std::vector<CTMGLineMove> timingMoves;
  ParamLine pointsBefore;  // the whole user line before the stroke
  ParamLine pointsAfter;   // and after it
};
