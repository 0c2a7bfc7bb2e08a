// Which window lies under a point: the window system's stacking and window
// regions decide, as Qt's widgets know them.
#include <QApplication>

#include "kit_widget.h"

namespace {

// The kit window a widget belongs to: the widget itself or a Qt widget a
// control holds inside it.
CWnd* owningWindow(QWidget* widget) {
  for (; widget; widget = widget->parentWidget()) {
    if (auto* kitWidget = dynamic_cast<kit::KitWidget*>(widget); kitWidget && kitWidget->Owner()) {
      return kitWidget->Owner();
    }
  }
  return nullptr;
}

}  // namespace

CWnd* CWnd::ChildWindowFromPoint(POINT point, UINT flags) const {
  RECT client;
  GetClientRect(&client);
  if (!PtInRect(&client, point)) return nullptr;
  // Later children lie on top.
  for (auto it = m_children.rbegin(); it != m_children.rend(); ++it) {
    CWnd* child = *it;
    if (!child->IsChild()) continue;
    if ((flags & CWP_SKIPINVISIBLE) && !child->IsWindowVisible()) continue;
    if ((flags & CWP_SKIPDISABLED) && !child->IsWindowEnabled()) continue;
    RECT r;
    child->GetWindowRect(&r);
    ScreenToClient(&r);
    if (PtInRect(&r, point)) return child;
  }
  return const_cast<CWnd*>(this);
}

CWnd* CWnd::WindowFromPoint(POINT point) {
  CWnd* wnd = owningWindow(QApplication::widgetAt(point.x, point.y));
  // A disabled window hands the point to the window it lies in.
  while (wnd && !wnd->IsWindowEnabled() && wnd->IsChild()) wnd = wnd->GetParent();
  return wnd && wnd->IsWindowEnabled() && wnd->IsWindowVisible() ? wnd : nullptr;
}

HWND WindowFromPoint(POINT point) {
  CWnd* wnd = CWnd::WindowFromPoint(point);
  return wnd ? wnd->GetSafeHwnd() : nullptr;
}

HWND ChildWindowFromPoint(HWND parent, POINT point) {
  CWnd* wnd = CWnd::FromHandle(parent);
  CWnd* child = wnd ? wnd->ChildWindowFromPoint(point) : nullptr;
  return child ? child->GetSafeHwnd() : nullptr;
}
