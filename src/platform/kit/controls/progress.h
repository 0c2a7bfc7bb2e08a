// The progress bar, the splitter between two panes, the dock panel that lays
// out its children, and static tool tips.
#pragma once

#include <vector>

#include "control_wnd.h"
#include "picture_cache.h"

constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETPOS = WM_USER + 8;

// Its range and position come by message too, so another thread may post
// PBM_SETPOS; the position is kept in the range.
class CProgressCtrl : public kit::ControlWnd {
public:
  ~CProgressCtrl() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  void SetRange(int min, int max) { SendMessage(PBM_SETRANGE32, static_cast<WPARAM>(min), max); }
  int SetPos(int pos) { return static_cast<int>(SendMessage(PBM_SETPOS, static_cast<WPARAM>(pos))); }
  int GetPos() const { return m_pos; }
  // The bar's pictures: the empty track and the filled part, stretched.
  void SetImages(LPCTSTR track, LPCTSTR filled);
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  int m_min = 0;
  int m_max = 100;
  int m_pos = 0;
  LibUIDK::HKITIMAGE m_track = nullptr;
  LibUIDK::HKITIMAGE m_filled = nullptr;
};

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

// Lays its children out inside its rectangle in the order they were added:
// a docked child takes its height (or width) from the side it docks to, a
// filling child takes what is left. That size is the child's own when it was
// added, or the one it was given since by someone else (a splitter); a
// rectangle too small for it does not shrink it for later layouts. Adding,
// removing and a new rectangle lay out at once.
class CDockPanel {
public:
  void SetRect(const RECT& rect);
  const CRect& GetRect() const { return m_rect; }
  void AddChild(CWnd* child, DockSide side);
  void RemoveChild(CWnd* child);
  void Relayout();
  size_t GetChildCount() const { return m_children.size(); }

private:
  struct Docked {
    CWnd* wnd;
    DockSide side;
    CSize wanted;
    CRect given;  // in the parent's client coordinates
  };
  CRect m_rect;
  std::vector<Docked> m_children;
};

}  // namespace LibUIDK

// Static tool tips: the text shows while the pointer rests on the tool.
class CToolTipCtrl {
public:
  BOOL Create(CWnd*) { return TRUE; }
  BOOL AddTool(CWnd* tool, LPCTSTR text);
  void UpdateTipText(LPCTSTR text, CWnd* tool) { AddTool(tool, text); }
  void DelTool(CWnd* tool) { AddTool(tool, u""); }
};
