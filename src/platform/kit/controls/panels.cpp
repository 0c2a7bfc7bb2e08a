/*
 * Moves windows inside a parent in two ways. The splitter records the grab at the button press,
 * moves nothing during the drag, and at the release lets MoveTo place the bar and both panes
 * before it tells the parent. The dock panel keeps an ordered list of children, and Relayout cuts
 * each one's strip from the rectangle still free. The rectangle it gave each child last time shows
 * whether someone else has resized that child since.
 */
#include "panels.h"

#include <QWidget>
#include <algorithm>

#include "paint.h"

namespace LibUIDK {

BOOL CSplitterBar::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"Splitter", u"", style, rect, parent, id);
}

void CSplitterBar::SetPane(int index, CWnd* pane) {
  if (index == 0 || index == 1) m_panes[index] = pane;
}

// The bar's near edge goes to `offset` in the parent's client coordinates,
// kept so that each pane keeps its minimum; then the panes follow it.
void CSplitterBar::MoveTo(int offset) {
  CWnd* parent = GetParent();
  CRect bar;
  // Bar and panes are all measured before anything moves, in the parent's client coordinates.
  GetWindowRect(&bar);
  parent->ScreenToClient(&bar);
  const int thickness = IsVertical() ? bar.Width() : bar.Height();
  CRect panes[2];
  for (int i = 0; i < 2; ++i) {
    if (!m_panes[i]) continue;
    m_panes[i]->GetWindowRect(&panes[i]);
    parent->ScreenToClient(&panes[i]);
  }
  // A missing pane makes the bar's own edge the limit on that side.
  int low = IsVertical() ? (m_panes[0] ? panes[0].left : bar.left) : (m_panes[0] ? panes[0].top : bar.top);
  int high = IsVertical() ? (m_panes[1] ? panes[1].right : bar.right) : (m_panes[1] ? panes[1].bottom : bar.bottom);
  low += m_panes[0] ? m_minPane : 0;
  high -= thickness + (m_panes[1] ? m_minPane : 0);
  // With panes from 0 to 400, a bar of 6 and a minimum of 50, low is 50 and high 344, so 380
  // becomes 344. When the room is too small for both minimums, high falls below low; std::max
  // keeps the clamp valid and pane 0 gets its minimum.
  offset = std::clamp(offset, low, std::max(low, high));
  if (IsVertical()) {
    MoveWindow(offset, bar.top, thickness, bar.Height());
    if (m_panes[0]) m_panes[0]->MoveWindow(panes[0].left, panes[0].top, offset - panes[0].left, panes[0].Height());
    if (m_panes[1])
      m_panes[1]->MoveWindow(offset + thickness, panes[1].top, panes[1].right - offset - thickness, panes[1].Height());
  } else {
    MoveWindow(bar.left, offset, bar.Width(), thickness);
    if (m_panes[0]) m_panes[0]->MoveWindow(panes[0].left, panes[0].top, panes[0].Width(), offset - panes[0].top);
    if (m_panes[1])
      m_panes[1]->MoveWindow(panes[1].left, offset + thickness, panes[1].Width(), panes[1].bottom - offset - thickness);
  }
}

LRESULT CSplitterBar::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_CREATE:
      if (QWidget* w = GetWidget()) w->setCursor(IsVertical() ? Qt::SizeHorCursor : Qt::SizeVerCursor);
      break;
    case WM_LBUTTONDOWN:
      m_dragging = true;
      // Where in the bar it was grabbed, so it does not jump at the release: grabbed at 2 and
      // released at 210 in the parent, it goes to 208.
      m_grab = IsVertical() ? point.x : point.y;
      SetCapture();
      return 0;
    case WM_LBUTTONUP: {
      if (!m_dragging) return 0;
      // Cleared before the capture is released, so the drag is already over if WM_CAPTURECHANGED
      // follows.
      m_dragging = false;
      if (GetCapture() == this) ReleaseCapture();
      CPoint inParent = point;
      MapWindowPoints(GetParent(), &inParent, 1);
      MoveTo((IsVertical() ? inParent.x : inParent.y) - m_grab);
      GetParent()->SendMessage(WM_IUI_SPLITTER_MOVED, static_cast<WPARAM>(GetDlgCtrlID()),
                               reinterpret_cast<LPARAM>(GetSafeHwnd()));
      return 0;
    }
    case WM_CAPTURECHANGED:
      // Losing the capture cancels the drag: bar and panes stay where they were.
      m_dragging = false;
      return 0;
    case WM_PAINT: {
      CPaintDC dc(this);
      PaintBackground(dc);
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

void CDockPanel::MoveWindow(LPCRECT rect, BOOL repaint) {
  // The panel must have its new rectangle first, because Relayout reads it.
  CWLWnd::MoveWindow(rect, repaint);
  Relayout();
}

namespace {

CRect rectInParent(CWnd* wnd) {
  CRect r;
  wnd->GetWindowRect(&r);
  if (CWnd* parent = wnd->GetParent()) parent->ScreenToClient(&r);
  return r;
}

}  // namespace

void CDockPanel::AddChild(CWnd* child, DockSide side) {
  // Adding a child again moves it to the end of the order instead of listing it twice. Its present
  // size becomes the wanted one, so size it before adding.
  std::erase_if(m_children, [child](const Docked& d) { return d.wnd == child; });
  const CRect now = rectInParent(child);
  m_children.push_back({child, side, now.Size(), now});
  Relayout();
}

void CDockPanel::RemoveChild(CWnd* child) {
  std::erase_if(m_children, [child](const Docked& d) { return d.wnd == child; });
  Relayout();
}

void CDockPanel::Relayout() {
  CRect free;
  GetRectInParent(&free);
  for (Docked& d : m_children) {
    // A child without a window takes no room but keeps its place. The list holds plain pointers:
    // remove a child before its object is deleted.
    if (!d.wnd->GetSafeHwnd()) continue;
    const CRect now = rectInParent(d.wnd);
    // A child wanting 30 but squeezed to 20 still has the rectangle given to it, so 30 is kept and
    // returns when there is room.
    if (now != d.given) d.wanted = now.Size();
    const CSize wanted = d.wanted;
    CRect to = free;
    switch (d.side) {
      case DOCK_TOP:
        to.bottom = std::min(free.bottom, free.top + wanted.cy);
        free.top = to.bottom;
        break;
      case DOCK_BOTTOM:
        to.top = std::max(free.top, free.bottom - wanted.cy);
        free.bottom = to.top;
        break;
      case DOCK_LEFT:
        to.right = std::min(free.right, free.left + wanted.cx);
        free.left = to.right;
        break;
      case DOCK_RIGHT:
        to.left = std::max(free.left, free.right - wanted.cx);
        free.right = to.left;
        break;
      case DOCK_FILL:
        // Nothing is left in height, so a filling child belongs last.
        free.top = free.bottom;
        break;
    }
    d.wnd->MoveWindow(&to);
    d.given = to;
  }
}

}  // namespace LibUIDK
