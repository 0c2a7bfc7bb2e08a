#include "wl_slider.h"

#include <algorithm>

namespace LibUIDK {

BOOL CWLSliderCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CWLWnd* wlParent) {
  return CWLWnd::Create(kClassName, u"", style, rect, parent, id, wlParent);
}

void CWLSliderCtrl::SetRange(int min, int max, BOOL redraw) {
  m_look.SetRange(min, max);
  if (redraw) Invalidate();
}

void CWLSliderCtrl::SetPos(int pos) {
  if (m_look.SetPos(pos)) Invalidate();
}

BOOL CWLSliderCtrl::SetSkinStyle(LPCTSTR name) {
  const SkinStyle* style = FindSkinStyle(name);
  if (!style) return FALSE;
  ApplySkinAttributes(style->attributes);
  return TRUE;
}

void CWLSliderCtrl::ApplySkinAttributes(const SkinAttributes& attributes) {
  m_look.ApplySkinAttributes(attributes);
  Invalidate();
}

CSize CWLSliderCtrl::Size() const {
  RECT r;
  GetRectInParent(&r);
  return CRect(r).Size();
}

bool CWLSliderCtrl::Dragging() const { return m_dragging && GetWindowlessCapture() == this; }

int CWLSliderCtrl::ThumbState() const {
  if (!IsWindowEnabled()) return 3;
  if (Dragging()) return 2;
  return m_overThumb ? 1 : 0;
}

int CWLSliderCtrl::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return 1;
  RECT r;
  GetRectInParent(&r);
  m_look.Draw(*pDC, CRect(r), IsVertical(), IsWindowEnabled() ? 0 : 3, ThumbState());
  return 0;
}

bool CWLSliderCtrl::Notify(int code) {
  // Read before the send, because this may be gone afterwards; IsCreated is asked only once
  // FromSerial has found the object.
  const unsigned long long serial = GetSerial();
  ::SendMessage(GetParent()->GetSafeHwnd(), IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(m_look.pos)), reinterpret_cast<LPARAM>(this));
  return FromSerial(serial) && IsCreated();
}

void CWLSliderCtrl::OnKitMouse(UINT message, WPARAM, CPoint pt, int) {
  const CRect thumb = m_look.ThumbRect(Size(), IsVertical(), m_look.pos);
  if (message == WM_MOUSEMOVE && thumb.PtInRect(pt) != m_overThumb) {
    m_overThumb = !m_overThumb;
    Invalidate();
  }
  switch (message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (thumb.PtInRect(pt)) {
        m_dragging = true;
        m_dragPoint = pt;
        m_dragPos = m_look.pos;
        SetWindowlessCapture(this);
        Invalidate();
        return;
      }
      const bool before = IsVertical() ? pt.y < thumb.top : pt.x < thumb.left;
      const int page = std::max(1, (m_look.max - m_look.min) / 5);
      SetPos(m_look.pos + (before ? -page : page));
      if (Notify(before ? TB_PAGEUP : TB_PAGEDOWN)) Notify(TB_ENDTRACK);
      return;
    }
    case WM_MOUSEMOVE: {
      if (!Dragging()) return;
      const int moved = IsVertical() ? pt.y - m_dragPoint.y : pt.x - m_dragPoint.x;
      const int pos = m_look.DraggedPos(Size(), IsVertical(), m_dragPos, moved);
      if (pos == m_look.pos) return;
      SetPos(pos);
      Notify(TB_THUMBTRACK);
      return;
    }
    case WM_LBUTTONUP:
      if (!Dragging()) return;
      m_dragging = false;
      if (GetWindowlessCapture() == this) ReleaseWindowlessCapture();
      Invalidate();
      if (Notify(TB_THUMBPOSITION)) Notify(TB_ENDTRACK);
      return;
    default:
      return;
  }
}

LRESULT CWLSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSELEAVE && m_overThumb && !Dragging()) {
    m_overThumb = false;
    Invalidate();
  }
  return CWLWnd::WindowProc(message, wParam, lParam);
}

}  // namespace LibUIDK
