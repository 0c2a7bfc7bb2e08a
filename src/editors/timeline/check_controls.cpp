/*
 * Keeps the check flag of a control and sorts a point by its x alone into left end, right end or
 * body.
 */
#include "check_controls.h"

int CCheckWLCtrl::SetCheck(int selected) {
  m_nCheck = selected;
  Invalidate();
  return 0;
}

CRect CCheckWLCtrl::GetRectInHost() const {
  CRect rect;
  GetRectInParent(&rect);
  return rect;
}

int CDragWLCtrl::HitTestDragZone(int x, int /*y*/, BOOL setCursor) {
  if (!IsWindowEnabled()) return HTCLIENT;
  const int w = GetRectInHost().Width();
  // Tested first, so the left zone wins where both overlap: x 3 in a control 6 wide.
  if (x >= 0 && x <= 4) {
    if (setCursor) SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return HIT_DRAG_LEFT;
  }
  if (x >= w - 4 && x <= w) {
    if (setCursor) SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
    return HIT_DRAG_RIGHT;
  }
  // Outside the control, or in one narrower than 9 pixels, the cursor stays.
  if (setCursor && x > 4 && x < w - 4) SetCursor(LoadCursor(nullptr, IDC_HAND));
  return HIT_DRAG_BODY;
}
