/*
 * Deletes the marks, segments and notes that a dropped undo record holds alone, by one path for
 * edits in force and another for undone ones.
 */
#include "zova_action.h"

void CZovaAction::FreeObjectsHeldWhenDone() {
  for (CTempoMove& move : tempoMoves) {
    delete move.replaced;
    if (move.newTick < 0) delete move.target;
  }
  for (CBeatMove& move : beatMoves) {
    delete move.replaced;
    if (move.newBar == BEAT_MOVED_OUT) delete move.target;
  }
  tempoMoves.clear();
  beatMoves.clear();
}

void CZovaAction::FreeObjectsHeldWhenUndone() {
  switch (kind) {
    case ACTION_TEMPO_ADD:
      delete tempo;
      // Nulled so that a repeated call deletes a null pointer, which does nothing.
      tempo = nullptr;
      break;
    case ACTION_BEAT_ADD:
      delete beat;
      beat = nullptr;
      break;
    case ACTION_SEGMENT_ADD:
      delete segment;
      segment = nullptr;
      break;
    case ACTION_NOTE_ADD:
      delete note;
      note = nullptr;
      break;
    case ACTION_NOTE_PASTE:
      for (CNotePaste& paste : notePastes) delete paste.pasted;
      notePastes.clear();
      break;
    default:
      break;
  }
}
