#include "command_states.h"

#include <algorithm>

#include "Resource.h"

namespace {

constexpr bool RUNS = true;    // also while a run plays or exports
constexpr bool WAITS = false;  // refused while a run plays or exports

constexpr CommandState Command(UINT id, unsigned needs, bool busy) { return {id, id, needs, busy}; }
constexpr CommandState Commands(UINT first, UINT last, unsigned needs, bool busy) { return {first, last, needs, busy}; }

// While a run plays, only what leaves the document and the tracks it reads
// alone gets through: stop, help, the quantize setting and exit (which
// stops the run first).
constexpr CommandState TABLE[] = {
    // The menu bar.
    Command(ID_FILE_NEW, NEED_NOTHING, WAITS),
    Command(ID_FILE_OPEN, NEED_NOTHING, WAITS),
    Command(ID_FILE_SAVE, NEED_NOTHING, WAITS),
    Command(ID_FILE_SAVE_AS, NEED_NOTHING, WAITS),
    Command(ID_FILE_IMPORT_MIDI, NEED_SINGING_TRACK, WAITS),
    Command(ID_FILE_IMPORT_NN, NEED_SINGING_TRACK, WAITS),
    Command(ID_FILE_EXPORT_WAV, NEED_NOTHING, WAITS),
    Command(ID_APP_EXIT, NEED_NOTHING, RUNS),
    Command(ID_EDIT_UNDO, NEED_UNDO_STEP, WAITS),
    Command(ID_EDIT_REDO, NEED_REDO_STEP, WAITS),
    Commands(ID_VOICE_SWITCH_SPEECH, ID_VOICE_SWITCH_SONG, NEED_NOTHING, WAITS),
    Commands(ID_SONG_VOICE_FIRST, ID_SONG_VOICE_LAST, NEED_NOTHING, WAITS),
    Commands(ID_ENGINE_1, ID_ENGINE_2, NEED_NOTHING, WAITS),
    Command(ID_TRACK_DELETE, NEED_DELETABLE_TRACK, WAITS),
    Command(ID_TRACK_INSERT_SPEAK, NEED_CURRENT_TRACK | NEED_ROOM_FOR_SPEAK_TRACK, WAITS),
    Command(ID_TRACK_APPEND_SPEAK, NEED_ROOM_FOR_SPEAK_TRACK, WAITS),
    Command(ID_TRACK_INSERT_SING, NEED_CURRENT_TRACK | NEED_ROOM_FOR_SING_TRACK, WAITS),
    Command(ID_TRACK_APPEND_SING, NEED_ROOM_FOR_SING_TRACK, WAITS),
    Command(ID_TRACK_INSERT_AUDIO, NEED_CURRENT_TRACK | NEED_ROOM_FOR_AUDIO_TRACK, WAITS),
    Command(ID_TRACK_APPEND_AUDIO, NEED_ROOM_FOR_AUDIO_TRACK, WAITS),
    Command(ID_HELP, NEED_NOTHING, RUNS),
    Command(ID_HELP_CHECK_UPDATE, NEED_NOTHING, RUNS),
    Command(ID_APP_ABOUT, NEED_NOTHING, RUNS),
    // The segment's and the piano editor's menus.
    Command(ID_SEGMENT_DELETE, NEED_UNSUNG_ROW_CLICKED, WAITS),
    Commands(ID_NOTE_CUT, ID_NOTE_SELECT_ALL, NEED_NOTHING, WAITS),
    Command(ID_NOTE_BATCH_LYRICS, NEED_NOTE_CLICKED, WAITS),
    Command(ID_AUTO_COMPOSE, NEED_NOTHING, WAITS),
    // The quantize menu: the piano editor has no whole or half notes to
    // snap to, and the triplets are its own.
    Commands(ID_QUANTIZE_1, ID_QUANTIZE_2, NEED_PIANO_INACTIVE, RUNS),
    Commands(ID_QUANTIZE_4, ID_QUANTIZE_64, NEED_NOTHING, RUNS),
    Command(ID_QUANTIZE_TRIPLET, NEED_PIANO_ACTIVE, RUNS),
    // The tool bar, and the keys that click its tool and lane buttons.
    Commands(IDC_RAD_ARROW, IDC_RAD_RUBBER, NEED_IDLE, WAITS),
    Commands(ID_TOOL_ARROW, ID_TOOL_RUBBER, NEED_IDLE, WAITS),
    Command(IDC_BTN_TO_BEGIN, NEED_IDLE, WAITS),
    // Play refuses by itself while a run is on.
    Command(IDC_BTN_PLAY, NEED_IDLE, RUNS),
    Command(IDC_BTN_STOP, NEED_RUNNING, RUNS),
    Command(IDC_CHK_REPEAT, NEED_IDLE, WAITS),
    Commands(IDC_CHK_START_FLAG, IDC_CHK_END_FLAG, NEED_IDLE, WAITS),
    Commands(IDC_BTN_BPM_VALUE, IDC_BTN_BEAT_VALUE, NEED_IDLE, WAITS),
    Command(IDC_BTN_QUANTIZE_VALUE, NEED_NOTHING, RUNS),
    // The lanes belong to the piano editor.
    Commands(IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, NEED_IDLE | NEED_PIANO_SHOWN, WAITS),
    Commands(ID_LANE_NOR, ID_LANE_VIF, NEED_IDLE | NEED_PIANO_SHOWN, WAITS),
    Command(IDC_BTN_LOGO, NEED_NOTHING, RUNS),
    Command(IDC_BTN_AD, NEED_NOTHING, RUNS),
};

constexpr CommandState UNLISTED{0, 0, NEED_NOTHING, WAITS};

const CommandState& RowOf(UINT id) {
  const auto* row = std::find_if(std::begin(TABLE), std::end(TABLE),
                                 [id](const CommandState& r) { return id >= r.first && id <= r.last; });
  return row == std::end(TABLE) ? UNLISTED : *row;
}

}  // namespace

std::span<const CommandState> CommandStates() { return TABLE; }

bool IsCommandEnabled(UINT id, unsigned holding) { return RowOf(id).EnabledBy(holding); }

bool RunsWhileBusy(UINT id) { return RowOf(id).runsWhileBusy; }
