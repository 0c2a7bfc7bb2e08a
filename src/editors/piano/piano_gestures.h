// The state of each mouse gesture of the piano editor, one struct apiece;
// its defaults are the state between gestures.
#pragma once

#include <array>

#include "note.h"
#include "note_controls.h"

// A press on a note box in the notes lane and the move or resize dragged
// from it.
struct NoteDrag {
  // The box pressed last; a release with no box under the pointer reaches it
  // while it holds the capture. It outlives the drag until it goes.
  CNoteWLCtrl* note = nullptr;
  int mode = HTCLIENT;  // HTCAPTION moves; HTLEFT and HTRIGHT resize
  int deltaTicks = 0;
  int deltaRows = 0;
  bool moving = false;  // the ghosts show

  void End() { *this = {.note = note}; }
};

// A drag over the note area that shows a frame: the band that selects the
// notes it meets (arrow and rubber), or the box of a note being drawn
// (pencil and line).
struct FrameDrag {
  bool selecting = false;
  bool drawingNote = false;
  CRect rect;  // in client points
  bool shown = false;
};

// A stroke on the line lanes; the PIT lane's rubber also shows the span it
// sweeps.
struct StrokeDrag {
  std::array<bool, 4> active{};  // by lane: VOL, PIT, VIA, VIF
  CPoint rubberStart;
  CPoint rubberPoint;
};

// The drag of a movable timing mark, recorded as one undo step at its end.
struct MarkDrag {
  Note* note = nullptr;  // its marks stay while the view scrolls
  int oldValue = -1;     // the mark's tick when it was picked up
};
