/*
 * Draws a scroll bar and turns mouse input into WM_HSCROLL or WM_VSCROLL for the parent. Setters
 * go through SetScrollInfo, which keeps the position within the range; mouse input leaves m_pos
 * alone, so the parent has to set it in answer to the notices. During a thumb drag m_trackPos runs
 * ahead of m_pos and is what gets drawn. ThumbRect turns positions into pixels and PositionAt
 * turns the drag back into positions.
 */
#include "scroll_bar.h"

#include <algorithm>

#include "paint.h"

namespace LibUIDK {

namespace {

constexpr int kMinThumb = 8;

}  // namespace

CScrollBarEx::~CScrollBarEx() { ReleasePictures(); }

BOOL CScrollBarEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"ScrollBarEx", u"", style, rect, parent, id);
}

void CScrollBarEx::ReleasePictures() {
  for (HKITIMAGE& picture : m_pictures) {
    if (picture) ReleaseImage(picture);
  }
}

BOOL CScrollBarEx::SetSkinStyle(LPCTSTR name) {
  // Looked up before anything is released, so an unknown name leaves the old pictures in place.
  const SkinStyle* style = GetSkin() && name ? GetSkin()->FindStyle(name) : nullptr;
  if (!style) return FALSE;
  CControlBase::SetSkinStyle(name);
  ReleasePictures();
  // The order fixes the indexes WM_PAINT uses: 0 and 1 the arrows, 2 the track, 3 the thumb.
  const char16_t* parts[4] = {u"arrowstart", u"arrowend", u"track", u"thumb"};
  for (int i = 0; i < 4; ++i) {
    const CString file = style->attributes.Get(parts[i]);
    if (!file.IsEmpty()) AssignImage(m_pictures[i], file.str());
  }
  Invalidate();
  return TRUE;
}

BOOL CScrollBarEx::SetScrollInfo(const SCROLLINFO* info, BOOL redraw) {
  if (!info) return FALSE;
  // Range, page and position are taken in this order because each is limited by the one before.
  // The clamp runs even when no position is given, since a new range or page can push the old one
  // out: with 0 to 99 and a page of 10, position 95 becomes 90.
  if (info->fMask & SIF_RANGE) {
    m_min = info->nMin;
    m_max = std::max(info->nMin, info->nMax);
  }
  if (info->fMask & SIF_PAGE) {
    m_page = std::min<UINT>(info->nPage, static_cast<UINT>(m_max - m_min + 1));
  }
  if (info->fMask & SIF_POS) m_pos = info->nPos;
  m_pos = std::clamp(m_pos, m_min, GetScrollLimit());
  // While a part is pressed the track position is left alone, so a parent that sets the position
  // in answer to SB_THUMBTRACK does not disturb the drag.
  if (!m_pressed) m_trackPos = m_pos;
  if (redraw) Invalidate();
  return TRUE;
}

BOOL CScrollBarEx::GetScrollInfo(SCROLLINFO* info, UINT mask) const {
  if (!info) return FALSE;
  // The mask argument decides, not the one in the record, which is overwritten. Fields not asked
  // for keep their contents.
  info->fMask = mask;
  if (mask & SIF_RANGE) {
    info->nMin = m_min;
    info->nMax = m_max;
  }
  if (mask & SIF_PAGE) info->nPage = m_page;
  if (mask & SIF_POS) info->nPos = m_pos;
  if (mask & SIF_TRACKPOS) info->nTrackPos = m_trackPos;
  return TRUE;
}

void CScrollBarEx::SetScrollRange(int min, int max, BOOL redraw) {
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, min, max, 0, 0, 0};
  SetScrollInfo(&info, redraw);
}

void CScrollBarEx::GetScrollRange(int* min, int* max) const {
  if (min) *min = m_min;
  if (max) *max = m_max;
}

int CScrollBarEx::SetScrollPos(int pos, BOOL redraw) {
  const int old = m_pos;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_POS, 0, 0, 0, pos, 0};
  SetScrollInfo(&info, redraw);
  return old;
}

// The range includes both ends, so with 0 to 99 and a page of 10 the limit is 90 and the last page
// shows 90 to 99. Pages of 0 and 1 both reach the maximum.
int CScrollBarEx::GetScrollLimit() const { return std::max(m_min, m_max - std::max(0, static_cast<int>(m_page) - 1)); }

int CScrollBarEx::Length() const {
  CRect client;
  GetClientRect(&client);
  return IsVertical() ? client.Height() : client.Width();
}

// A bar too short for two full arrows is split between them, which leaves no track or a single
// pixel.
int CScrollBarEx::ArrowSize() const { return std::min(SCROLLBAR_THICKNESS, Length() / 2); }

// The thumb's length is the page's share of the track, its place the
// position's share of what is left.
CRect CScrollBarEx::ThumbRect(int pos) const {
  CRect client;
  GetClientRect(&client);
  const int track = std::max(0, Length() - 2 * ArrowSize());
  const int range = m_max - m_min + 1;
  // With a track of 160, a range of 0 to 99 and a page of 25, the thumb is 160 * 25 / 100 = 40
  // long. The limit is then 75, so position 30 starts 30 * 120 / 75 = 48 behind the arrow. Without
  // a page the thumb has a fixed length.
  int thumb = m_page > 0 ? MulDiv(track, static_cast<int>(m_page), range) : SCROLLBAR_THICKNESS;
  thumb = std::min(track, std::max(kMinThumb, thumb));
  const int span = GetScrollLimit() - m_min;
  // When everything fits on one page the span is 0; the thumb then stays at the start and nothing
  // is divided by zero.
  const int start = ArrowSize() + (span > 0 ? MulDiv(pos - m_min, track - thumb, span) : 0);
  if (IsVertical()) return CRect(0, start, client.Width(), start + thumb);
  return CRect(start, 0, start + thumb, client.Height());
}

CScrollBarEx::Part CScrollBarEx::PartAt(CPoint point) const {
  // Just the place along the bar counts; a point beside it still hits the part at that height or
  // width.
  const int at = IsVertical() ? point.y : point.x;
  const CRect thumb = ThumbRect(m_pos);
  const int thumbStart = IsVertical() ? thumb.top : thumb.left;
  const int thumbEnd = IsVertical() ? thumb.bottom : thumb.right;
  if (at < 0 || at >= Length()) return PART_NONE;
  if (at < ArrowSize()) return PART_ARROW_START;
  if (at >= Length() - ArrowSize()) return PART_ARROW_END;
  if (at < thumbStart) return PART_PAGE_START;
  if (at >= thumbEnd) return PART_PAGE_END;
  return PART_THUMB;
}

int CScrollBarEx::PositionAt(CPoint point) const {
  const CRect thumb = ThumbRect(m_dragPos);
  const int thumbLength = IsVertical() ? thumb.Height() : thumb.Width();
  const int free = Length() - 2 * ArrowSize() - thumbLength;
  const int moved = IsVertical() ? point.y - m_dragStart.y : point.x - m_dragStart.x;
  const int span = GetScrollLimit() - m_min;
  // The reverse of ThumbRect, measured from the press and not from the last move, so rounding does
  // not add up. With 120 free pixels and a span of 75, a drag of 24 pixels is 15 positions.
  const int delta = free > 0 ? MulDiv(moved, span, free) : 0;
  return std::clamp(m_dragPos + delta, m_min, GetScrollLimit());
}

void CScrollBarEx::Notify(int code, int pos) {
  if (CWnd* parent = GetParent()) {
    // The message carries the low 16 bits of the position: 70000 arrives as 4464. For larger
    // ranges the parent can read the full value with GetScrollInfo and SIF_TRACKPOS, since
    // m_trackPos is set before the notice.
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(pos)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
  }
}

void CScrollBarEx::DrawPart(CDC& dc, HKITIMAGE picture, const CRect& rect, int state) {
  if (!picture) {
    dc.FillSolidRect(&rect, state == 2 ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_GRAYTEXT));
    return;
  }
  // The picture holds four states side by side; at 64 pixels wide, state 2 is taken from 32 to 48.
  // Painting uses 0 for rest, 2 for pressed and 3 for disabled.
  const int w = picture->GetWidth() / 4;
  const CRect source(w * state, 0, w * (state + 1), picture->GetHeight());
  const CPoint middle(w / 2, picture->GetHeight() / 2);
  DrawImage(&dc, picture, &rect, &source, middle);
}

LRESULT CScrollBarEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      PaintBackground(dc);
      const int state = IsWindowEnabled() ? 0 : 3;
      // Skipped without a picture, because the plain fill has the same colour as the thumb at rest
      // and would hide it.
      if (m_pictures[2]) DrawPart(dc, m_pictures[2], client, state);
      const int a = ArrowSize();
      const CRect start = IsVertical() ? CRect(0, 0, client.right, a) : CRect(0, 0, a, client.bottom);
      const CRect end = IsVertical() ? CRect(0, client.bottom - a, client.right, client.bottom)
                                     : CRect(client.right - a, 0, client.right, client.bottom);
      DrawPart(dc, m_pictures[0], start, m_pressed == PART_ARROW_START ? 2 : state);
      DrawPart(dc, m_pictures[1], end, m_pressed == PART_ARROW_END ? 2 : state);
      DrawPart(dc, m_pictures[3], ThumbRect(m_pressed == PART_THUMB ? m_trackPos : m_pos),
               m_pressed == PART_THUMB ? 2 : state);
      return 0;
    }
    case WM_LBUTTONDOWN: {
      m_pressed = PartAt(point);
      if (m_pressed == PART_NONE) return 0;
      SetCapture();
      Invalidate();
      switch (m_pressed) {
        case PART_ARROW_START:
          Notify(SB_LINEUP);
          break;
        case PART_ARROW_END:
          Notify(SB_LINEDOWN);
          break;
        case PART_PAGE_START:
          Notify(SB_PAGEUP);
          break;
        case PART_PAGE_END:
          Notify(SB_PAGEDOWN);
          break;
        default:
          m_dragStart = point;
          m_dragPos = m_trackPos = m_pos;
          break;
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (m_pressed == PART_THUMB) {
        const int pos = PositionAt(point);
        // Moves too small to reach another position send nothing.
        if (pos != m_trackPos) {
          m_trackPos = pos;
          Invalidate();
          Notify(SB_THUMBTRACK, pos);
        }
      }
      return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED: {
      if (m_pressed == PART_NONE) return 0;
      const Part pressed = m_pressed;
      // Cleared before the capture is released, so a WM_CAPTURECHANGED that follows finds nothing
      // pressed and the closing notices go out once. Losing the capture in a drag ends it like a
      // release, at the last tracked position.
      m_pressed = PART_NONE;
      if (message == WM_LBUTTONUP && GetCapture() == this) ReleaseCapture();
      Invalidate();
      // The parent may destroy the bar while handling SB_THUMBPOSITION. The handle is kept in a
      // local so that the check for the window does not touch the object.
      const HWND self = GetSafeHwnd();
      if (pressed == PART_THUMB) Notify(SB_THUMBPOSITION, m_trackPos);
      if (CWnd::FromHandle(self)) Notify(SB_ENDSCROLL);
      return 0;
    }
    case WM_ENABLE:
      // Enabled and disabled bars use different picture states.
      Invalidate();
      break;
    case WM_DESTROY:
      ReleasePictures();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace LibUIDK
