/*
 * Connects the slider's look to a window: it turns mouse, keyboard and paint messages into calls
 * on m_look and reports changes to the parent. Range, position, margins and pictures live in
 * m_look, while this class holds the drag, hover and tool tip state. A drag starts on a button
 * press over the thumb, follows the moves and ends at the release or when the capture is lost.
 * SetPos never notifies, so the input handlers call Notify themselves after it. Notifications are
 * sent synchronously, so the parent's code runs in the middle of these handlers.
 */
#include "slider.h"

#include <QLabel>
#include <algorithm>
#include <cstring>

#include "paint.h"

namespace LibUIDK {

// The tip is a top-level label without a Qt parent, so nothing else deletes it with the slider.
// The QPointer reads null if there is no label or it is already gone, and deleting null does
// nothing.
CSliderCtrlEx::~CSliderCtrlEx() { delete m_tip.data(); }

BOOL CSliderCtrlEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"SliderEx", u"", style, rect, parent, id);
}

// The look pulls the position into the new range, so the position can change here without the
// parent being told.
void CSliderCtrlEx::SetRange(int min, int max, BOOL redraw) {
  m_look.SetRange(min, max);
  if (redraw) Invalidate();
}

// The look returns false when the clamped value equals the present one, which saves a repaint.
void CSliderCtrlEx::SetPos(int pos) {
  if (m_look.SetPos(pos)) Invalidate();
}

void CSliderCtrlEx::SetTrackMargins(int start, int end) {
  m_look.marginStart = start;
  m_look.marginEnd = end;
  Invalidate();
}

void CSliderCtrlEx::GetTrackMargins(int& start, int& end) const {
  start = m_look.marginStart;
  end = m_look.marginEnd;
}

void CSliderCtrlEx::SetBkCombineImage(LPCTSTR name) {
  m_look.SetBkCombineImage(name);
  Invalidate();
}

void CSliderCtrlEx::SetBkImages(LPCTSTR normal, LPCTSTR disabled) {
  m_look.SetBkImages(normal, disabled);
  Invalidate();
}

void CSliderCtrlEx::SetThumbCombineImage(LPCTSTR name) {
  m_look.SetThumbCombineImage(name);
  Invalidate();
}

void CSliderCtrlEx::SetThumbImages(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled) {
  m_look.SetThumbImages(normal, hover, pressed, disabled);
  Invalidate();
}

CSize CSliderCtrlEx::ClientSize() const {
  CRect client;
  GetClientRect(&client);
  return client.Size();
}

CSize CSliderCtrlEx::GetThumbSize() const { return m_look.ThumbSize(ClientSize(), IsVertical()); }

CRect CSliderCtrlEx::ThumbRect(int pos) const { return m_look.ThumbRect(ClientSize(), IsVertical(), pos); }

// Measures from the press point and the position held then, not from the last move, so rounding
// errors do not add up over a long drag.
int CSliderCtrlEx::DragPosition(CPoint point) const {
  const int moved = IsVertical() ? point.y - m_ptDragThumb.y : point.x - m_ptDragThumb.x;
  return m_look.DraggedPos(ClientSize(), IsVertical(), m_nDragPos, moved);
}

// The high word carries only the low 16 bits of the position: 70000 arrives as 4464. A parent with
// a larger range has to ask the slider through GetPos.
void CSliderCtrlEx::Notify(int code) {
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(m_look.pos)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
  }
}

BOOL CSliderCtrlEx::SetSkinStyle(LPCTSTR name) {
  const SkinStyle* style = FindSkinStyle(name);
  // An unknown name leaves the slider exactly as it was.
  if (!style) return FALSE;
  CControlBase::SetSkinStyle(name);
  ApplySkinAttributes(style->attributes);
  return TRUE;
}

void CSliderCtrlEx::ApplySkinAttributes(const SkinAttributes& a) {
  m_look.ApplySkinAttributes(a);
  Invalidate();
}

BOOL CSliderCtrlEx::AddToolTip(CPoint offset) {
  // The label is made once; a later call only changes the offset. It stays hidden until the next
  // mouse move over the slider.
  if (!m_tip) {
    m_tip = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    m_tip->setMargin(2);
  }
  m_tipOffset = offset;
  return TRUE;
}

bool CSliderCtrlEx::IsToolTipShown() const { return m_tip && m_tip->isVisible(); }

void CSliderCtrlEx::UpdateToolTip(CPoint client) {
  if (!m_tip) return;
  CString text;
  text.Format(u"%d", m_look.pos);
  if (CWnd* parent = GetParent()) {
    // The parent gets the address of a local string, so it may rewrite the text during the call
    // but must not keep the pointer.
    parent->SendMessage(WM_IUI_GET_TIP_TEXT, reinterpret_cast<WPARAM>(&text), reinterpret_cast<LPARAM>(GetSafeHwnd()));
  }
  // The parent's handler may have destroyed the slider's window, or the label may be gone, so both
  // are checked again before the tip is placed.
  if (!CWnd::FromHandle(GetSafeHwnd()) || !m_tip) return;
  ClientToScreen(&client);
  m_tip->setText(kit::ToQString(text));
  m_tip->adjustSize();
  m_tip->move(client.x + m_tipOffset.x, client.y + m_tipOffset.y);
  if (!m_tip->isVisible()) m_tip->show();
}

void CSliderCtrlEx::HideToolTip() {
  if (m_tip) m_tip->hide();
}

// The result is the picture index: 0 normal, 1 hover, 2 pressed, 3 disabled. The order of the
// tests matters: disabled beats pressed, and pressed beats hover, so a dragged thumb stays pressed
// even when the pointer slips off it.
int CSliderCtrlEx::VisualState(bool thumb) const {
  if (!IsWindowEnabled()) return 3;
  if (thumb && m_bCaptureThumb) return 2;
  if (thumb ? m_bIsMouseOverThumb : m_bIsMouseOver) return 1;
  return 0;
}

void CSliderCtrlEx::DrawSlider(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  // A background with see-through parts shows the parent's picture behind it.
  if (m_look.HasSeeThroughBackground() || !m_look.HasBackground()) PaintBackground(dc);
  // The background is asked for in state 0 or 3 only, which are the two slots that SetBkImages
  // fills.
  m_look.Draw(dc, client, IsVertical(), IsWindowEnabled() ? 0 : 3, VisualState(true));
}

// Hands out pointers into this object: they last as long as the slider does, and the caller has to
// know each member's type. An unknown name gives null.
void* CSliderCtrlEx::MemberAddress(const char16_t* name) {
  if (!name) return nullptr;
  const std::u16string_view n(name);
  if (n == u"m_bCaptureThumb") return &m_bCaptureThumb;
  if (n == u"m_ptDragThumb") return &m_ptDragThumb;
  if (n == u"m_nDragPos") return &m_nDragPos;
  if (n == u"m_rcTrackingThumb") return &m_rcTrackingThumb;
  if (n == u"m_bIsMouseOverThumb") return &m_bIsMouseOverThumb;
  if (n == u"m_bIsMouseOver") return &m_bIsMouseOver;
  return nullptr;
}

LRESULT CSliderCtrlEx::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Unpacked for every message but meaningful only for the mouse ones. The macros keep the sign,
  // which matters when a captured pointer goes left of or above the client area.
  const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      DrawSlider(dc);
      return 0;
    }
    case WM_IUI_GET_MEMBER:
      return reinterpret_cast<LRESULT>(MemberAddress(reinterpret_cast<const char16_t*>(wParam)));
    case WM_LBUTTONDOWN: {
      const CRect thumb = ThumbRect(m_look.pos);
      if (thumb.PtInRect(point)) {
        m_bCaptureThumb = TRUE;
        m_ptDragThumb = point;
        m_nDragPos = m_look.pos;
        m_rcTrackingThumb = thumb;
        // With the capture, moves and the release still arrive when the pointer leaves the slider
        // during the drag.
        SetCapture();
        Invalidate();
        return 0;
      }
      const bool before = IsVertical() ? point.y < thumb.top : point.x < thumb.left;
      // A range of 0 to 100 pages by 20. A range of 0 to 3 would give 0, so the step is raised to
      // 1.
      const int page = std::max(1, (m_look.max - m_look.min) / 5);
      // SetPos clamps at the ends, but the codes below are sent even if the position did not
      // change.
      SetPos(m_look.pos + (before ? -page : page));
      Notify(before ? TB_PAGEUP : TB_PAGEDOWN);
      Notify(TB_ENDTRACK);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const bool overThumb = ThumbRect(m_look.pos).PtInRect(point);
      // Compares with the old hover flags, so it has to come before they are overwritten. Moves
      // that change neither flag cause no repaint here.
      if (!m_bIsMouseOver || overThumb != static_cast<bool>(m_bIsMouseOverThumb)) Invalidate();
      m_bIsMouseOver = TRUE;
      m_bIsMouseOverThumb = overThumb;
      if (m_bCaptureThumb) {
        const int pos = DragPosition(point);
        // Several pixels may map to one position; the parent hears only of real changes.
        if (pos != m_look.pos) {
          SetPos(pos);
          m_rcTrackingThumb = ThumbRect(m_look.pos);
          Notify(TB_THUMBTRACK);
          // The parent may destroy the slider while handling the message; then there is no window
          // left to place a tip for.
          if (!CWnd::FromHandle(GetSafeHwnd())) return 0;
        }
      }
      UpdateToolTip(point);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (m_bCaptureThumb) {
        // Cleared before the capture is released, because ReleaseCapture brings WM_CAPTURECHANGED
        // back into this same branch, and a flag still set would send the closing notifications
        // twice.
        m_bCaptureThumb = FALSE;
        if (message == WM_LBUTTONUP && GetCapture() == this) ReleaseCapture();
        Invalidate();
        Notify(TB_THUMBPOSITION);
        Notify(TB_ENDTRACK);
        NMHDR header{};
        NotifyParent(header, NM_RELEASEDCAPTURE);
      }
      return 0;
    case WM_MOUSELEAVE:
      // Only the hover flags are reset; a drag in progress goes on until the release or the loss
      // of the capture.
      m_bIsMouseOver = m_bIsMouseOverThumb = FALSE;
      HideToolTip();
      Invalidate();
      return 0;
    case WM_KEYDOWN:
      // Keys the slider does not use go on to the base class.
      if (OnSliderKey(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_ENABLE:
      Invalidate();
      break;
    case WM_DESTROY:
      // The pictures go with the window, as the views expect.
      m_look.ReleasePictures();
      HideToolTip();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace LibUIDK
