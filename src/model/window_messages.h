// The program's private window messages and notification codes: the one
// table shared by the document, the views, the main window and its handler.
//
// A window travels in wParam or lParam as its HWND and the receiver takes
// the object with CWnd::FromHandle (which is null once the window is gone);
// windowless controls, rows, segments, notes and records travel as
// pointers, valid only during the call. Every message that crosses from one
// window to another, with its two sides:
//
// message                      sender -> receiver              wParam                 lParam               answer
// ---------------------------- ------------------------------- ---------------------- -------------------- ------------------------------
// WM_DOC_PLAYPOS_CHANGED       document -> views, main window  old tick / 0           new tick / 0         0
// WM_DOC_MARKER_CHANGED        document -> timeline views      Marker*                0, 1 or 2            0
// WM_DOC_TEMPO_CHANGED         document -> views, main window  Tempo* or null         DOC_OP_*             0
// WM_DOC_BEAT_CHANGED          document -> views, main window  Beat* or null          DOC_OP_*             0
// WM_DOC_SEGMENT_CHANGED       document -> views, grid, handler SegmentNotice*        DOC_OP_*             0 (-1 from the grid: not its track)
// WM_DOC_TRACK_CHANGED         document -> views, grid, handler TrackNotice*          DOC_OP_ADDED/REMOVED 0
// WM_DOC_NOTE_CHANGED          document -> timeline views      NoteNotice*            DOC_OP_*             0
// WM_DOC_SPEAK_SEGMENT_CHANGED document -> multi-track, grid   SpeakSegment* or null  0                    0
// WM_DOC_NOTE_TIMING_CHANGED   document -> piano editor        Note*                  0                    0
// WM_DOC_CLEARED               document -> main window         0                      0                    0
// WM_DOC_START/END_MARKER_ENABLED document -> main window      enabled flag           0                    0
// WM_SPEAK/SING/AUDIO_SEGMENT_CREATED segment made with a window -> that window (the main window's handler)
//                                                               0 (audio: AUDIO_SEGMENT_FROM_PROJECT or 0) the segment  non-zero refuses it
// WM_GET_SPEECH/SONG_VOICES    main window -> its handler      0                      std::vector<std::u16string>* to fill  0
// WM_LYRIC_TO_PINYIN           piano editor -> main window     const char16_t* lyric  char16_t[9] pinyin   1 when filled
// WM_PREVIEW/STOP_WHITE/BLACK_KEY piano editor -> main window  key index              the editor's HWND    0
// WM_OPEN_PROJECT_FILE         main window -> itself (a drop)  0                      const char16_t* path 0 opened
// WM_OPEN_DOCUMENT_FILE        application -> main window      the CWinApp*           const char16_t* path non-zero handled
// WM_GET_PIANO_VIEW_RANGE      multi-track view -> main window 0                      PianoViewRange* to fill  0
// WM_PIANO_VIEW_RESIZED/SCROLLED piano editor -> main window   0                      the editor's HWND    0 (the multi-track view repaints)
// WM_MARKS_MOVED               timeline view -> main window    the view's HWND        0                    0
// WM_IS_BUSY                   views, document -> main window  0                      0                    busy mode
// WM_GET_PIANO_KEY_HEIGHT      any -> main window              0                      0                    key row height
// WM_SET_BUSY_MODE             speech grid -> main window      1 enter, 0 leave       0                    0
// WM_VERSION_CHECKED           start-up check's thread -> main window (posted)  the version (int) 0          0
// WM_FORWARD_WHEEL             main window -> piano editor     the wheel's wParam     the wheel's lParam   0
// WM_GET_QUANTIZE ... WM_GET_SCROLLBAR_SIZE (queries)  a view or its controls -> the view itself; see each constant
// WM_ADD_TEMPO_AT              timeline view -> main window    bar | beat << 16       the view's HWND      0 after OK, -1 after Cancel
// WM_EDIT_TEMPO                timeline view -> main window    0                      CTempoWLCtrl*        0
// WM_ADD_BEAT_AT               timeline view -> main window    bar                    the view's HWND      0 after OK, -1 after Cancel
// WM_EDIT_BEAT                 timeline view -> main window    0                      CBeatWLCtrl*         0
// WM_NEW_SEGMENT_DIALOG        multi-track view -> main window the view's HWND        NMSEGMENTDRAWN*      0 add the line, -1 not
// WM_OPEN_SEGMENT              multi-track view -> main window tick                   SingSegment* or null 0 opened, 1 emptied
// WM_GET_CURRENT_TRACK         track header -> multi-track view 0                     0                    the current CTrack* or null
// WM_GET_SCROLL_X/HEADER_WIDTH/MARGIN_X accompaniment control -> multi-track view 0   0                    pixels
// WM_GET_LANE, WM_IS_NOTE_CUT  note controls -> piano editor   0 / Note*              0                    lane / cut flag
// WM_SET_LANE                  main window -> piano editor     0                      lane 0-5             0
// WM_GET_KEY_ROW_HEIGHT        main window -> piano editor     0                      0                    pixels
// WM_PIE_SHARES_CHANGED        pie chart -> speech grid        PieSplitNotice*        the chart's HWND     0, -1 without a line
// WM_HSCROLL (knobs)           round knob -> its parent        code | position << 16  the knob's HWND      0
//
// WM_NOTIFY (wParam the sender's id; the header's hwndFrom the sender's HWND):
// NM_CLICK                     track header -> multi-track view NMHDR                               0
// NM_CLICK (ruler)             timeline view -> parent, reflected to the view  NMMOUSE (item data 1, point)   0
// VN_PLAYPOS_CHANGED           timeline view -> main window    NMHDR                                0
// VN_QUANTIZE_CHANGED, VN_VIEW_ACTIVATED  timeline view -> main window  NMHDR                       0
// VN_CURRENT_TRACK_CHANGED     multi-track view -> main window NMTRACKPOINT (row CTrack*, no control) 0
// VN_SEGMENT_SELECTED          speech row (as the view) -> main window  NMTRACKPOINT (row, CSpeakSegmentWLCtrl*) 0
// VN_SEGMENT_SELECT_DONE       speech row (as the view) -> main window  as above, nobody acts on it  0
// VN_SEGMENT_DRAWN             multi-track view -> main window, reflected to the view  NMSEGMENTDRAWN (SpeakSegment*, CTrack*) 0
// VN_SELECT_DONE, VN_NOTE_DRAWN, VN_*_LINE_DRAWN  piano editor -> main window, reflected to the editor
//                                                               NMSELECTDONE / NMNOTEDRAWN (Note*) / NMHDR   VN_NOTE_DRAWN: non-zero refuses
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
