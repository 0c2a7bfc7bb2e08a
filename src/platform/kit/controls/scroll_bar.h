// The skinned scroll bar: range, page, position and track position as
// Win32's, the SB_* codes to the parent, pictures from a skin style.
#pragma once

#include "control_wnd.h"
#include "picture_cache.h"

constexpr DWORD SBS_HORZ = 0x0000;
constexpr DWORD SBS_VERT = 0x0001;
constexpr UINT SIF_RANGE = 0x0001;
constexpr UINT SIF_PAGE = 0x0002;
constexpr UINT SIF_POS = 0x0004;
constexpr UINT SIF_DISABLENOSCROLL = 0x0008;
constexpr UINT SIF_TRACKPOS = 0x0010;
constexpr UINT SIF_ALL = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_TRACKPOS;

struct SCROLLINFO {
  UINT cbSize;
  UINT fMask;
  int nMin;
  int nMax;
  UINT nPage;
  int nPos;
  int nTrackPos;
};

namespace LibUIDK {

// The thickness of the kit's scroll bars, in pixels.
constexpr int SCROLLBAR_THICKNESS = 18;

// The bar does not move by itself on line and page codes: the parent calls
// SetScrollPos, as on Windows. Dragging the thumb sends SB_THUMBTRACK with
// the track position (its low 16 bits in the high word; GetScrollInfo gives
// all of it), then SB_THUMBPOSITION at the release; every press ends with
// SB_ENDSCROLL. lParam is the bar's window.
class CScrollBarEx : public kit::ControlWnd {
public:
  ~CScrollBarEx() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  // Binds the bar to a skin style (<style kind="scrollbar" arrowstart=
  // arrowend= track= thumb=>), each picture four states side by side
  // (normal, hover, pressed, disabled); FALSE when the skin has no such style.
  BOOL SetSkinStyle(LPCTSTR name);

  BOOL SetScrollInfo(const SCROLLINFO* info, BOOL redraw = TRUE);
  BOOL GetScrollInfo(SCROLLINFO* info, UINT mask = SIF_ALL) const;
  void SetScrollRange(int min, int max, BOOL redraw = TRUE);
  void GetScrollRange(int* min, int* max) const;
  int SetScrollPos(int pos, BOOL redraw = TRUE);
  int GetScrollPos() const { return m_pos; }
  // The largest position: max - page + 1 when there is a page.
  int GetScrollLimit() const;
  int GetTrackPos() const { return m_trackPos; }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  enum Part { PART_NONE, PART_ARROW_START, PART_PAGE_START, PART_THUMB, PART_PAGE_END, PART_ARROW_END };
  bool IsVertical() const { return (GetStyle() & SBS_VERT) != 0; }
  int Length() const;
  int ArrowSize() const;
  CRect ThumbRect(int pos) const;
  Part PartAt(CPoint point) const;
  int PositionAt(CPoint point) const;
  void Notify(int code, int pos = 0);
  void DrawPart(CDC& dc, HKITIMAGE picture, const CRect& rect, int state);
  void ReleasePictures();

  int m_min = 0;
  int m_max = 100;
  UINT m_page = 0;
  int m_pos = 0;
  int m_trackPos = 0;
  Part m_pressed = PART_NONE;
  CPoint m_dragStart;
  int m_dragPos = 0;
  HKITIMAGE m_pictures[4] = {};  // start arrow, end arrow, track, thumb
};

}  // namespace LibUIDK
