// The program's private window messages and notification codes: the one
// table shared by the document, the views, the main window and its handler.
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
