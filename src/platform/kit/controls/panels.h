// The splitter between two panes and the windowless dock panel that lays
// out its children.
#pragma once

#include <vector>

#include "control_wnd.h"
#include "wl_wnd.h"

namespace LibUIDK {

constexpr DWORD SPLS_HORZ = 0x0000;  // a bar lying across, panes above and below
constexpr DWORD SPLS_VERT = 0x0001;  // a standing bar, panes left and right

// A bar the user drags between two panes. At the release the panes' facing
// edges follow the bar (the other edges stay) and the parent gets
// WM_IUI_SPLITTER_MOVED (wParam the id, lParam the bar's window). A pane
// keeps at least its minimum size.
class CSplitterBar : public kit::ControlWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  // Pane 0 lies before the bar, pane 1 after it; either may be replaced.
  void SetPane(int index, CWnd* pane);
  CWnd* GetPane(int index) const { return index == 0 || index == 1 ? m_panes[index] : nullptr; }
  void SetMinPaneSize(int size) { m_minPane = size; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  bool IsVertical() const { return (GetStyle() & SPLS_VERT) != 0; }
  void MoveTo(int offset);
  CWnd* m_panes[2] = {};
  bool m_dragging = false;
  int m_grab = 0;
  int m_minPane = 0;
};

enum DockSide { DOCK_TOP, DOCK_BOTTOM, DOCK_LEFT, DOCK_RIGHT, DOCK_FILL };

// The windowless dock panel: lays its children out inside its rectangle in
// the order they were added: a docked child takes its height (or width) from
// the side it docks to, a filling child takes what is left. That size is the
// child's own when it was added, or the one it was given since by someone
// else (a splitter); a rectangle too small for it does not shrink it for
// later layouts. Adding, removing and moving the panel lay out at once.
class CDockPanel : public CWLWnd {
public:
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) override;
  using CWLWnd::MoveWindow;
  void AddChild(CWnd* child, DockSide side);
  void RemoveChild(CWnd* child);
  void Relayout();
  size_t GetChildCount() const { return m_children.size(); }

private:
  struct Docked {
    CWnd* wnd;
    DockSide side;
    CSize wanted;
    CRect given;  // in the host's client coordinates
  };
  std::vector<Docked> m_children;
};

}  // namespace LibUIDK
