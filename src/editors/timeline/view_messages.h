// What the views, the main window and its handler say to each other beyond
// the numbers: the message and notification numbers stand in the model's one
// table (window_messages.h, included here); this header adds the tools and
// lanes the queries answer and the records some notifications carry.
#pragma once

#include "geometry.h"
#include "nm_mouse.h"
#include "window_messages.h"

class CTrack;
struct Note;
class SpeakSegment;
namespace LibUIDK {
class CWLWnd;
}

// No view answers WM_HAS_MARK_SELECTION (it reads 0), so the main window's
// reaction to WM_MARKS_MOVED changes nothing. VN_VIA_LINE_DRAWN and
// VN_SEGMENT_DRAWN share -504: a handler of either tells them apart by the
// sender, each being reflected to the view that sent it.
//
// Who sends what to whom, with both parameters and the answer, stands in
// window_messages.h.

// Answered to WM_GET_TOOL; shared by both editors.
enum EditTool { TOOL_ARROW = 0, TOOL_PENCIL = 1, TOOL_LINE = 2, TOOL_RUBBER = 3 };

// Answered to WM_GET_LANE by the piano editor.
enum PianoLane { LANE_NOR = 0, LANE_TMG = 1, LANE_PIT = 2, LANE_VOL = 3, LANE_VIA = 4, LANE_VIF = 5 };

// The ruler click's NM_CLICK carries this item data; the point is in the
// view's client coordinates.
constexpr UINT_PTR RULER_CLICK_ITEM_DATA = 1;

// Filled by the piano editor for WM_GET_PIANO_VIEW_RANGE (lParam).
struct PianoViewRange {
  int firstTick = 0;
  int firstKeyRow = 0;
  int lastTick = 0;
  int lastKeyRow = 0;
};

// VN_SEGMENT_SELECTED, VN_SEGMENT_SELECT_DONE and VN_CURRENT_TRACK_CHANGED:
// the row, the segment control (none for a row change) and the client point.
struct NMTRACKPOINT {
  NMHDR hdr;
  CTrack* row;
  LibUIDK::CWLWnd* control;
  int x;
  int y;
  int reserved;
};

// VN_SEGMENT_DRAWN: a speech segment drawn in a row.
struct NMSEGMENTDRAWN {
  NMHDR hdr;
  SpeakSegment* segment;
  CTrack* row;
};

// VN_SELECT_DONE: the band the pointer or the rubber spanned.
struct NMSELECTDONE {
  NMHDR hdr;
  RECT band;
};

// VN_NOTE_DRAWN: the new note; a non-zero answer refuses it.
struct NMNOTEDRAWN {
  NMHDR hdr;
  Note* note;
};
