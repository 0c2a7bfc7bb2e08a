// The program's private window messages and notification codes: the one
// table shared by the document, the views, the main window and its handler.
//
// A window travels in wParam or lParam as its HWND and the receiver takes
// the object with CWnd::FromHandle, which is null once the window is gone.
// Windowless controls, rows, segments, notes and records travel as
// pointers, valid only during the call. Every message that crosses from one
// window to another, with both sides (w: wParam, l: lParam, = the answer):
//
// Document notices, from the document to its views in order, then the main window (and its handler):
//   WM_DOC_PLAYPOS_CHANGED         views: w old tick, l new tick; main window: w 0, l 0        = 0
//   WM_DOC_MARKER_CHANGED          timeline views: w Marker*, l 0 enabled/1 disabled/2 moved    = 0
//   WM_DOC_TEMPO_CHANGED           views, main window: w Tempo* or null, l DOC_OP_*             = 0
//   WM_DOC_BEAT_CHANGED            views, main window: w Beat* or null, l DOC_OP_*              = 0
//   WM_DOC_SEGMENT_CHANGED         views, grid, handler: w SegmentNotice*, l DOC_OP_*   = 0 (grid: -1 not its track)
//   WM_DOC_TRACK_CHANGED           views, grid, handler: w TrackNotice*, l DOC_OP_ADDED/REMOVED = 0
//   WM_DOC_NOTE_CHANGED            timeline views: w NoteNotice*, l DOC_OP_*                    = 0
//   WM_DOC_SPEAK_SEGMENT_CHANGED   multi-track view, grid: w SpeakSegment* or null, l 0         = 0
//   WM_DOC_NOTE_TIMING_CHANGED     piano editor: w Note*, l 0                                   = 0
//   WM_DOC_CLEARED                 main window: w 0, l 0                                        = 0
//   WM_DOC_START/END_MARKER_ENABLED  main window only: w the enabled flag, l 0                  = 0
//
// To the main window (its window procedure, its handler's table or its message map):
//   WM_SPEAK/SING/AUDIO_SEGMENT_CREATED  a segment made with the window: w 0 (audio: from a project or 0),
//                                  l the segment                                                = non-zero refuses it
//   WM_GET_SPEECH/SONG_VOICES      main window itself: w 0, l std::vector<std::u16string>*      = 0
//   WM_LYRIC_TO_PINYIN             piano editor: w const char16_t* lyric, l char16_t[9]         = 1 filled
//   WM_PREVIEW/STOP_WHITE/BLACK_KEY  piano editor: w key index, l the editor's HWND             = 0
//   WM_OPEN_PROJECT_FILE           main window itself, for a drop: w 0, l const char16_t* path  = 0 opened
//   WM_OPEN_DOCUMENT_FILE          the application: w the CWinApp*, l const char16_t* path      = non-zero handled
//   WM_GET_PIANO_VIEW_RANGE        multi-track view: w 0, l PianoViewRange* to fill             = 0
//   WM_PIANO_VIEW_RESIZED/SCROLLED piano editor: w 0, l the editor's HWND                       = 0
//   WM_MARKS_MOVED                 timeline view: w the view's HWND, l 0                        = 0
//   WM_IS_BUSY                     views, document: w 0, l 0                                    = busy mode
//   WM_GET_PIANO_KEY_HEIGHT        any: w 0, l 0                                                = key row height
//   WM_SET_BUSY_MODE               speech grid: w 1 enter, 0 leave, l 0                         = 0
//   WM_VERSION_CHECKED             the start-up check's thread, posted: w the version, l 0      = 0
//   WM_ADD_TEMPO_AT                timeline view: w bar | beat << 16, l the view's HWND         = 0 OK, -1 Cancel
//   WM_ADD_BEAT_AT                 timeline view: w bar, l the view's HWND                      = 0 OK, -1 Cancel
//   WM_EDIT_TEMPO, WM_EDIT_BEAT    timeline view: w 0, l CTempoWLCtrl* / CBeatWLCtrl*           = 0
//   WM_NEW_SEGMENT_DIALOG          multi-track view: w the view's HWND, l NMSEGMENTDRAWN*       = 0 add, -1 not
//   WM_OPEN_SEGMENT                multi-track view: w tick, l SingSegment* or null             = 0 opened, 1 emptied
//
// From the main window:
//   WM_FORWARD_WHEEL               to the piano editor: w and l the wheel message's             = 0
//   WM_SET_LANE                    to the piano editor: w 0, l lane 0-5                         = 0
//   WM_GET_KEY_ROW_HEIGHT          to the piano editor: w 0, l 0                                = pixels
//
// Inside the editors (the queries WM_GET_QUANTIZE ... WM_GET_SCROLLBAR_SIZE a view asks itself):
//   WM_GET_CURRENT_TRACK           track header -> multi-track view: w 0, l 0                   = CTrack* or null
//   WM_GET_SCROLL_X/HEADER_WIDTH/MARGIN_X  accompaniment control -> multi-track view: w 0, l 0 = pixels
//   WM_GET_LANE, WM_IS_NOTE_CUT    note control -> piano editor: w 0 / Note*, l 0               = lane / cut flag
//   WM_PIE_SHARES_CHANGED          pie chart -> speech grid: w PieSplitNotice*, l the chart's HWND = 0, -1 no line
//   WM_HSCROLL                     knob or slider -> its parent: w code | position << 16, l its HWND = 0
//   WM_VSCROLL                     histogram bar (windowless) -> histogram: w code | pos << 16, l the CWLWnd* = 0
//   WM_IUI_GET_TIP_TEXT            slider -> its parent: w CString* to rewrite, l the slider's HWND = 0
//   WM_IUI_WL_CREATED              windowless control -> its parent: w 0, l the CWLWnd*         = 0
//
// WM_NOTIFY: w the sender's id; the header's hwndFrom is the sender's HWND:
//   NM_CLICK                       track header -> multi-track view: NMHDR                      = 0
//   NM_CLICK (ruler)               timeline view -> parent, reflected to the view: NMMOUSE (item data 1, point)
//   VN_PLAYPOS_CHANGED, VN_QUANTIZE_CHANGED, VN_VIEW_ACTIVATED  timeline view -> main window: NMHDR
//   VN_CURRENT_TRACK_CHANGED       multi-track view -> main window: NMTRACKPOINT (CTrack*, no control)
//   VN_SEGMENT_SELECTED/SELECT_DONE  speech row, as its view -> main window: NMTRACKPOINT (CTrack*,
//                                  CSpeakSegmentWLCtrl*); nobody acts on SELECT_DONE
//   VN_SEGMENT_DRAWN               multi-track view -> main window, reflected: NMSEGMENTDRAWN (SpeakSegment*, CTrack*)
//   VN_SELECT_DONE, VN_NOTE_DRAWN, VN_*_LINE_DRAWN  piano editor -> main window, reflected: NMSELECTDONE,
//                                  NMNOTEDRAWN (Note*; non-zero refuses it), NMHDR
#pragma once

#include "win_types.h"

// Document notices.
constexpr UINT WM_DOC_PLAYPOS_CHANGED = 8624;
constexpr UINT WM_DOC_MARKER_CHANGED = 8625;
constexpr UINT WM_DOC_TEMPO_CHANGED = 8626;
constexpr UINT WM_DOC_BEAT_CHANGED = 8627;
constexpr UINT WM_DOC_SEGMENT_CHANGED = 8628;
constexpr UINT WM_DOC_TRACK_CHANGED = 8629;
constexpr UINT WM_DOC_NOTE_CHANGED = 8630;
constexpr UINT WM_DOC_SPEAK_SEGMENT_CHANGED = 8631;
constexpr UINT WM_DOC_NOTE_TIMING_CHANGED = 8632;
constexpr UINT WM_DOC_CLEARED = 8633;
constexpr UINT WM_DOC_START_MARKER_ENABLED = 8130;
constexpr UINT WM_DOC_END_MARKER_ENABLED = 8131;

// Change codes carried in lParam of the document notices.
constexpr int DOC_OP_ADDED = 0;
constexpr int DOC_OP_REMOVED = 1;
constexpr int DOC_OP_CHANGED = 2;
constexpr int DOC_OP_LYRIC_CHANGED = 5;

// Segment creation and command-layer services.
constexpr UINT WM_SPEAK_SEGMENT_CREATED = 8524;
constexpr UINT WM_SING_SEGMENT_CREATED = 8525;
constexpr UINT WM_AUDIO_SEGMENT_CREATED = 8526;
constexpr UINT WM_GET_SPEECH_VOICES = 8527;
constexpr UINT WM_GET_SONG_VOICES = 8528;
constexpr UINT WM_LYRIC_TO_PINYIN = 8426;
constexpr UINT WM_PREVIEW_WHITE_KEY = 8431;
constexpr UINT WM_STOP_WHITE_KEY = 8432;
constexpr UINT WM_PREVIEW_BLACK_KEY = 8433;
constexpr UINT WM_STOP_BLACK_KEY = 8434;
constexpr UINT WM_OPEN_PROJECT_FILE = 8212;
constexpr UINT WM_OPEN_DOCUMENT_FILE = 1214;

// Main-window services, answered in its own window procedure.
constexpr UINT WM_GET_PIANO_VIEW_RANGE = 8124;
constexpr UINT WM_PIANO_VIEW_RESIZED = 8125;
constexpr UINT WM_PIANO_VIEW_SCROLLED = 8126;
constexpr UINT WM_MARKS_MOVED = 8127;
constexpr UINT WM_IS_BUSY = 8128;
constexpr UINT WM_GET_PIANO_KEY_HEIGHT = 8129;
// wParam 1 enters busy mode, 0 leaves it: a run the speech grid started
// (one line played alone) shows as the main window's own.
constexpr UINT WM_SET_BUSY_MODE = 8132;
// Posted to the main window by the start-up version check's thread: wParam
// the version the server gave (an int; negative when the request failed).
constexpr UINT WM_VERSION_CHECKED = 8133;
constexpr UINT WM_FORWARD_WHEEL = 8245;

// Timeline queries and requests.
constexpr UINT WM_GET_QUANTIZE = 8224;
constexpr UINT WM_GET_GRID = 8225;
constexpr UINT WM_GET_QUANTIZE_TICKS = 8226;
constexpr UINT WM_GET_GRID_TICKS = 8227;
constexpr UINT WM_GET_BAR_WIDTH = 8228;
constexpr UINT WM_GET_ZOOM_X = 8229;
constexpr UINT WM_SNAP_X = 8230;
constexpr UINT WM_ADD_TEMPO_AT = 8234;
constexpr UINT WM_EDIT_TEMPO = 8235;
constexpr UINT WM_ADD_BEAT_AT = 8236;
constexpr UINT WM_EDIT_BEAT = 8237;
constexpr UINT WM_GET_TOOL = 8238;
constexpr UINT WM_HAS_MARK_SELECTION = 8239;
constexpr UINT WM_IS_PIANO_EDITOR = 8240;
constexpr UINT WM_GET_SCROLLBAR_SIZE = 8244;

// Multi-track view.
constexpr UINT WM_GET_ROW_HEIGHT = 8324;
constexpr UINT WM_NEW_SEGMENT_DIALOG = 8325;
constexpr UINT WM_OPEN_SEGMENT = 8326;
constexpr UINT WM_GET_CURRENT_TRACK = 8327;
constexpr UINT WM_GET_SCROLL_X = 8328;
constexpr UINT WM_GET_HEADER_WIDTH = 8329;
constexpr UINT WM_GET_MARGIN_X = 8330;

// Piano editor.
constexpr UINT WM_GET_LANE = 8424;
constexpr UINT WM_SET_LANE = 8425;
constexpr UINT WM_IS_NOTE_CUT = 8427;
constexpr UINT WM_GET_KEY_ROW_HEIGHT = 8428;

// Speech grid.
constexpr UINT WM_PIE_SHARES_CHANGED = 8634;

// WM_NOTIFY codes of the program's views.
constexpr int VN_QUANTIZE_CHANGED = -498;
constexpr int VN_VIEW_ACTIVATED = -499;
constexpr int VN_SELECT_DONE = -500;
constexpr int VN_NOTE_DRAWN = -501;
constexpr int VN_VOL_LINE_DRAWN = -502;
constexpr int VN_PIT_LINE_DRAWN = -503;
constexpr int VN_VIA_LINE_DRAWN = -504;
constexpr int VN_SEGMENT_DRAWN = -504;  // the multi-track view's own; never meets the piano editor's
constexpr int VN_VIF_LINE_DRAWN = -505;
constexpr int VN_PLAYPOS_CHANGED = -506;
constexpr int VN_SEGMENT_SELECTED = -507;
constexpr int VN_SEGMENT_SELECT_DONE = -508;
constexpr int VN_CURRENT_TRACK_CHANGED = -510;
