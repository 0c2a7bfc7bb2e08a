#include "slider.h"

#include <QLabel>
#include <algorithm>
#include <cstring>

#include "paint.h"

namespace LibUIDK {

namespace {

constexpr int kDefaultThumb = 10;

void assign(HKITIMAGE& slot, LPCTSTR name) {
  if (name && *name) {
    AssignImage(slot, name);
  } else if (slot) {
    ReleaseImage(slot);
  }
}

void release(HKITIMAGE& slot) {
  if (slot) ReleaseImage(slot);
}

}  // namespace

CSliderCtrlEx::~CSliderCtrlEx() {
  ReleasePictures();
  delete m_tip.data();
}

BOOL CSliderCtrlEx::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"SliderEx", u"", style, rect, parent, id);
}

void CSliderCtrlEx::SetRange(int min, int max, BOOL redraw) {
  m_min = min;
  m_max = std::max(min, max);
  m_pos = std::clamp(m_pos, m_min, m_max);
  if (redraw) Invalidate();
}

void CSliderCtrlEx::SetPos(int pos) {
  pos = std::clamp(pos, m_min, m_max);
  if (pos == m_pos) return;
  m_pos = pos;
  Invalidate();
}

void CSliderCtrlEx::SetTrackMargins(int start, int end) {
  m_marginStart = start;
  m_marginEnd = end;
  Invalidate();
}

void CSliderCtrlEx::GetTrackMargins(int& start, int& end) const {
  start = m_marginStart;
  end = m_marginEnd;
}

void CSliderCtrlEx::SetBkCombineImage(LPCTSTR name) {
  assign(m_bkCombined, name);
  Invalidate();
}

void CSliderCtrlEx::SetBkImages(LPCTSTR normal, LPCTSTR disabled) {
  assign(m_bk[0], normal);
  assign(m_bk[3], disabled);
  Invalidate();
}

void CSliderCtrlEx::SetThumbCombineImage(LPCTSTR name) {
  assign(m_thumbCombined, name);
  Invalidate();
}

void CSliderCtrlEx::SetThumbImages(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled) {
  assign(m_thumb[0], normal);
  assign(m_thumb[1], hover);
  assign(m_thumb[2], pressed);
  assign(m_thumb[3], disabled);
  Invalidate();
}

void CSliderCtrlEx::ReleasePictures() {
  release(m_bkCombined);
  release(m_thumbCombined);
  for (int i = 0; i < 4; ++i) {
    release(m_bk[i]);
    release(m_thumb[i]);
  }
}

CSize CSliderCtrlEx::GetThumbSize() const {
  if (m_thumbCombined) return CSize(m_thumbCombined->GetWidth() / 4, m_thumbCombined->GetHeight());
  if (m_thumb[0]) return CSize(m_thumb[0]->GetWidth(), m_thumb[0]->GetHeight());
  CRect client;
  GetClientRect(&client);
  return IsVertical() ? CSize(client.Width(), kDefaultThumb) : CSize(kDefaultThumb, client.Height());
}

int CSliderCtrlEx::TrackLength() const {
  CRect client;
  GetClientRect(&client);
  const CSize thumb = GetThumbSize();
  const int length = IsVertical() ? client.Height() - thumb.cy : client.Width() - thumb.cx;
  return std::max(0, length - m_marginStart - m_marginEnd);
}

CRect CSliderCtrlEx::ThumbRect(int pos) const {
  CRect client;
  GetClientRect(&client);
  const CSize thumb = GetThumbSize();
  const int offset = m_max > m_min ? MulDiv(pos - m_min, TrackLength(), m_max - m_min) : 0;
  const int start = m_marginStart + offset;
  if (IsVertical()) {
    const int x = (client.Width() - thumb.cx) / 2;
    return CRect(x, start, x + thumb.cx, start + thumb.cy);
  }
  const int y = (client.Height() - thumb.cy) / 2;
  return CRect(start, y, start + thumb.cx, y + thumb.cy);
}

int CSliderCtrlEx::DragPosition(CPoint point) const {
  const int moved = IsVertical() ? point.y - m_ptDragThumb.y : point.x - m_ptDragThumb.x;
  const int length = TrackLength();
  const int delta = length > 0 ? MulDiv(moved, m_max - m_min, length) : 0;
  return std::clamp(m_nDragPos + delta, m_min, m_max);
}

void CSliderCtrlEx::Notify(int code) {
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(IsVertical() ? WM_VSCROLL : WM_HSCROLL,
                        MAKEWPARAM(static_cast<WORD>(code), static_cast<WORD>(m_pos)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
  }
}

BOOL CSliderCtrlEx::SetSkinStyle(LPCTSTR name) {
  const SkinStyle* style = GetSkin() && name ? GetSkin()->FindStyle(name) : nullptr;
  if (!style) return FALSE;
  CControlBase::SetSkinStyle(name);
  ApplySkinAttributes(style->attributes);
  return TRUE;
}

void CSliderCtrlEx::ApplySkinAttributes(const SkinAttributes& a) {
  if (a.Has(u"bk")) SetBkImages(a.Get(u"bk"), a.Get(u"bkdisabled"));
  if (a.Has(u"thumb")) SetThumbImages(a.Get(u"thumb"), a.Get(u"thumbhover"), a.Get(u"thumbpressed"), a.Get(u"thumbdisabled"));
  if (a.Has(u"bkcombine")) SetBkCombineImage(a.Get(u"bkcombine"));
  if (a.Has(u"thumbcombine")) SetThumbCombineImage(a.Get(u"thumbcombine"));
  if (a.Has(u"fill")) SetFill(a.GetInt(u"fill") != 0);
}

BOOL CSliderCtrlEx::AddToolTip(CPoint offset) {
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
  text.Format(u"%d", m_pos);
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_IUI_GET_TIP_TEXT, reinterpret_cast<WPARAM>(&text), reinterpret_cast<LPARAM>(this));
  }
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

int CSliderCtrlEx::VisualState(bool thumb) const {
  if (!IsWindowEnabled()) return 3;
  if (thumb && m_bCaptureThumb) return 2;
  if (thumb ? m_bIsMouseOverThumb : m_bIsMouseOver) return 1;
  return 0;
}

void CSliderCtrlEx::DrawState(CDC& dc, HKITIMAGE combined, const HKITIMAGE* single, int state, const CRect& rect) {
  if (combined) {
    const int w = combined->GetWidth() / 4;
    const CRect source(w * state, 0, w * (state + 1), combined->GetHeight());
    DrawImage(&dc, combined, &rect, &source);
  } else if (HKITIMAGE picture = single[state] ? single[state] : single[0]) {
    DrawImage(&dc, picture, &rect);
  }
}

void CSliderCtrlEx::DrawSlider(CDC& dc) {
  CRect client;
  GetClientRect(&client);
  // A background with see-through parts shows the parent's picture behind it.
  const bool alpha = (m_bkCombined && m_bkCombined->HasAlphaChannel()) || (m_bk[0] && m_bk[0]->HasAlphaChannel());
  const bool hasBk = m_bkCombined || m_bk[0];
  if (alpha || !hasBk) PaintBackground(dc);
  const int bkState = IsWindowEnabled() ? 0 : 3;
  DrawState(dc, m_bkCombined, m_bk, bkState, client);
  const CRect thumb = ThumbRect(m_pos);
  if (!hasBk) {
    CRect track = client;
    if (IsVertical()) {
      track.left = client.Width() / 2 - 1;
      track.right = track.left + 2;
    } else {
      track.top = client.Height() / 2 - 1;
      track.bottom = track.top + 2;
    }
    dc.FillSolidRect(&track, GetSysColor(COLOR_GRAYTEXT));
  }
  if (m_fill) {
    CRect filled = client;
    // A vertical bar fills from its bottom up to the thumb.
    if (IsVertical()) {
      filled.top = thumb.CenterPoint().y;
      filled.bottom = client.bottom - m_marginEnd;
    } else {
      filled.left = m_marginStart;
      filled.right = thumb.CenterPoint().x;
    }
    dc.FillSolidRect(&filled, GetSysColor(COLOR_HIGHLIGHT));
  }
  if (m_thumbCombined || m_thumb[0]) {
    DrawState(dc, m_thumbCombined, m_thumb, VisualState(true), thumb);
  } else {
    dc.FillSolidRect(&thumb, VisualState(true) == 3 ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT));
  }
}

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
      if (!IsWindowEnabled()) return 0;
      const CRect thumb = ThumbRect(m_pos);
      if (thumb.PtInRect(point)) {
        m_bCaptureThumb = TRUE;
        m_ptDragThumb = point;
        m_nDragPos = m_pos;
        m_rcTrackingThumb = thumb;
        SetCapture();
        Invalidate();
        return 0;
      }
      const bool before = IsVertical() ? point.y < thumb.top : point.x < thumb.left;
      const int page = std::max(1, (m_max - m_min) / 5);
      SetPos(m_pos + (before ? -page : page));
      Notify(before ? TB_PAGEUP : TB_PAGEDOWN);
      Notify(TB_ENDTRACK);
      return 0;
    }
    case WM_MOUSEMOVE: {
      const bool overThumb = ThumbRect(m_pos).PtInRect(point);
      if (!m_bIsMouseOver || overThumb != static_cast<bool>(m_bIsMouseOverThumb)) Invalidate();
      m_bIsMouseOver = TRUE;
      m_bIsMouseOverThumb = overThumb;
      if (m_bCaptureThumb) {
        const int pos = DragPosition(point);
        if (pos != m_pos) {
          SetPos(pos);
          m_rcTrackingThumb = ThumbRect(m_pos);
          Notify(TB_THUMBTRACK);
          if (!CWnd::FromHandle(GetSafeHwnd())) return 0;
        }
      }
      UpdateToolTip(point);
      return 0;
    }
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
      if (m_bCaptureThumb) {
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
      m_bIsMouseOver = m_bIsMouseOverThumb = FALSE;
      HideToolTip();
      Invalidate();
      return 0;
    case WM_KEYDOWN:
      if (OnSliderKey(static_cast<UINT>(wParam))) return 0;
      break;
    case WM_ENABLE:
      Invalidate();
      break;
    case WM_DESTROY:
      // The pictures go with the window, as the views expect.
      ReleasePictures();
      HideToolTip();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

}  // namespace LibUIDK
