// When each command of the main window is available: one table that its
// menu items, keys and tool-bar controls all follow, and that says which
// commands still run while a run plays or exports.
#pragma once

#include <span>

#include "wnd.h"

// What may hold in the main window. A command is enabled while all it needs
// holds; the window tells which hold now.
enum CommandNeed : unsigned {
  NEED_NOTHING = 0,
  NEED_IDLE = 1u << 0,     // no run plays or exports
  NEED_RUNNING = 1u << 1,  // a run plays or exports
  NEED_CURRENT_TRACK = 1u << 2,
  NEED_SINGING_TRACK = 1u << 3,    // the current track sings
  NEED_DELETABLE_TRACK = 1u << 4,  // the current track is a recording or not the last of its kind
  NEED_ROOM_FOR_SPEAK_TRACK = 1u << 5,
  NEED_ROOM_FOR_SING_TRACK = 1u << 6,
  NEED_ROOM_FOR_AUDIO_TRACK = 1u << 7,
  NEED_UNDO_STEP = 1u << 8,
  NEED_REDO_STEP = 1u << 9,
  NEED_UNSUNG_ROW_CLICKED = 1u << 10,  // the row under the last right click does not sing
  NEED_NOTE_CLICKED = 1u << 11,        // a note of the piano editor was under the last right click
  NEED_PIANO_ACTIVE = 1u << 12,        // the piano editor is the active view
  NEED_PIANO_INACTIVE = 1u << 13,
  NEED_PIANO_SHOWN = 1u << 14,  // the piano editor fills the lower pane
};

// The commands first..last.
struct CommandState {
  UINT first;
  UINT last;
  unsigned needs;
  bool runsWhileBusy;

  bool EnabledBy(unsigned holding) const { return (needs & ~holding) == 0; }
};

// Every row of the table. A control of the main window whose id is a row's
// command shows the row's state.
std::span<const CommandState> CommandStates();
// A command the table does not list is always enabled and waits while a run
// plays.
bool IsCommandEnabled(UINT id, unsigned holding);
bool RunsWhileBusy(UINT id);
