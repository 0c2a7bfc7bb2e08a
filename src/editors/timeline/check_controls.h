// The selectable and the draggable bases of the timelines' windowless
// controls.
#pragma once

#include "wl_wnd.h"

// The program's draggable controls answer their hit test with 20 + the
// Windows code, so that the kit leaves the drag to the view; the view takes
// the code - 20 as its drag mode.
constexpr int HIT_DRAG_OFFSET = 20;
constexpr int HIT_DRAG_BODY = HIT_DRAG_OFFSET + HTCAPTION;  // 22
constexpr int HIT_DRAG_LEFT = HIT_DRAG_OFFSET + HTLEFT;     // 30
constexpr int HIT_DRAG_RIGHT = HIT_DRAG_OFFSET + HTRIGHT;   // 31

// A windowless control with a selected flag (its check state).
class CCheckWLCtrl : public LibUIDK::CWLWnd {
public:
  // Stores the flag and repaints the control; 0.
  int SetCheck(int selected);
  int GetCheck() const { return m_nCheck; }

  // The control's rectangle in its host's client coordinates.
  CRect GetRectInHost() const;

private:
  int m_nCheck = 0;
};

// A selectable control grabbed by its body or by either end.
class CDragWLCtrl : public CCheckWLCtrl {
public:
  // The left 5 pixels size the left end, the right 4 and the edge the right
  // end, the rest moves the control; a disabled control cannot be grabbed.
  int HitTestDragZone(int x, int y, BOOL setCursor) override;
};
