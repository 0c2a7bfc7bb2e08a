#include "circular_slider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dc.h"
#include "gdiplus.h"
#include "paint.h"
#include "view_class.h"
#include "wl_wnd.h"

namespace {

constexpr const char16_t* KNOB_CLASS = u"CircularSliderCtrl32";
constexpr double DEGREES = 180.0 / std::numbers::pi;

// Drawing angles run clockwise from 3 o'clock.
double DrawingRadians(double knobAngle) { return std::fmod(knobAngle + 90.0, 360.0) / DEGREES; }

int Wrap360(int degrees) { return ((degrees % 360) + 360) % 360; }

}  // namespace

CCircularSliderCtrl::~CCircularSliderCtrl() = default;

BOOL CCircularSliderCtrl::CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id) {
  if (!placeholder) return FALSE;
  if (!RegisterViewClass(KNOB_CLASS)) return FALSE;
  CRect rect;
  placeholder->GetRectInParent(&rect);
  if (!CWnd::Create(KNOB_CLASS, u"", style, rect, parent, id)) return FALSE;
  placeholder->AddBindWindow(this);
  return TRUE;
}

void CCircularSliderCtrl::SetTrackMargins(int start, int end) {
  m_marginStart = Wrap360(start);
  m_marginEnd = Wrap360(end);
  Invalidate();
}

// --- geometry ---------------------------------------------------------

CRect CCircularSliderCtrl::ThumbRectAt(float knobAngle) const {
  CRect client;
  GetClientRect(&client);
  const CSize thumb = GetThumbSize();
  const double d = DrawingRadians(knobAngle);
  const int cx = static_cast<int>(m_nOrbitRadius * std::cos(d) + client.Width() / 2);
  const int cy = static_cast<int>(m_nOrbitRadius * std::sin(d) + client.Height() / 2);
  const int left = cx - thumb.cx / 2;
  const int top = cy - thumb.cy / 2;
  return CRect(left, top, left + thumb.cx, top + thumb.cy);
}

float CCircularSliderCtrl::ValueAngle() const {
  const int range = m_max - m_min;
  return static_cast<float>(m_marginStart + ArcLength() * (m_pos - m_min) / range);
}

CRect CCircularSliderCtrl::ThumbRect(int) const {
  if (m_min >= m_max || m_nOrbitRadius <= 0) return CRect();
  return ThumbRectAt(ValueAngle());
}

void CCircularSliderCtrl::GetThumbRect(LPRECT rect) {
  if (!rect || m_min >= m_max || m_nOrbitRadius <= 0) return;
  *rect = ThumbRectAt(ValueAngle());
}

// The knob's centre is the middle of its client area on each axis, so a
// knob that is not square measures angles as it places its thumb.
bool CCircularSliderCtrl::PointerAngle(CPoint point, float* angle) const {
  CRect client;
  GetClientRect(&client);
  const double cx = client.Width() / 2.0;
  const double cy = client.Height() / 2.0;
  const double dx = point.x - cx;
  const double dy = point.y - cy;
  const double r = std::hypot(dx, dy);
  if (r == 0) return false;
  double a = std::asin(dy / r) * DEGREES;
  if (dx < 0 || (dx == 0 && dy < 0)) {
    a = 180 - a;
  } else if (dx > 0 && dy <= 0) {
    a += 360;
  }
  const double turned = a + 270;
  *angle = static_cast<float>(turned - 360 * static_cast<int>(turned / 360));
  return true;
}

// A full circle (both margins 0) is an arc of 360 degrees; only margins that
// leave nothing make an empty arc.
int CCircularSliderCtrl::PositionOfTurn(float degrees) const {
  const int arc = ArcLength();
  if (arc <= 0) return 0;
  return static_cast<int>(static_cast<double>(m_max - m_min) * degrees / arc);
}

// --- pointer ----------------------------------------------------------

void CCircularSliderCtrl::NotifyChange(int previous) {
  if (m_pos == previous) return;
  // A real scroll code, so that default handling reads the message right;
  // the new position in the high word, as the knob's users read it.
  if (CWnd* parent = GetParent()) {
    parent->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(m_pos)),
                        reinterpret_cast<LPARAM>(GetSafeHwnd()));
  }
}

LRESULT CCircularSliderCtrl::OnPress(WPARAM wParam, LPARAM lParam) {
  const CPoint point(lParam);
  SetFocus();
  CRect client;
  GetClientRect(&client);
  if (point.x == client.Width() / 2 || point.y == client.Height() / 2) {
    return CSliderCtrlEx::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
  }
  const CRect thumb = ThumbRect(m_pos);
  m_rcTrackingThumb = thumb;
  if (!thumb.IsRectEmpty() && thumb.PtInRect(point)) {
    SetCapture();
    m_bCaptureThumb = TRUE;
    m_ptDragThumb = point;
    m_nDragPos = m_pos;
    m_fTurned = 0;
    PointerAngle(point, &m_fLastAngle);
    m_fDragAngle = ValueAngle();
    Invalidate();
    return 0;
  }
  float a = 0;
  const int arc = ArcLength();
  if (!PointerAngle(point, &a) || a < m_marginStart || a > 360 - m_marginEnd || arc <= 0) {
    return CSliderCtrlEx::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
  }
  const int previous = m_pos;
  SetPos(m_min + static_cast<int>((a - m_marginStart) * (m_max - m_min) / arc));
  const HWND self = GetSafeHwnd();
  NotifyChange(previous);
  if (!CWnd::FromHandle(self)) return 0;
  // A jump that lands the thumb under the pointer goes on as a thumb drag.
  const CRect moved = ThumbRect(m_pos);
  if (!moved.IsRectEmpty() && moved.PtInRect(point)) SendMessage(WM_LBUTTONDOWN, wParam, lParam);
  Invalidate();
  return 0;
}

void CCircularSliderCtrl::OnDrag(CPoint point) {
  float a = 0;
  // At the very centre there is no direction: everything stays.
  if (!PointerAngle(point, &a)) return;
  float step = a - m_fLastAngle;
  if (step > 180) step -= 360;
  if (step < -180) step += 360;
  m_fLastAngle = a;
  const int range = m_max - m_min;
  m_fTurned += step;
  const int target = m_nDragPos + PositionOfTurn(m_fTurned);
  const int previous = m_pos;
  SetPos(std::clamp(target, m_min, m_max));
  // The thumb follows the pointer's direction along the arc; in the dead
  // zone it stays at the end the value stands at.
  const int whole = Wrap360(static_cast<int>(a));
  if (whole < m_marginStart || whole > 360 - m_marginEnd) {
    const bool atStart = (m_pos - m_min) * 2 < range;
    m_fDragAngle = static_cast<float>(atStart ? m_marginStart : 360 - m_marginEnd);
  } else {
    m_fDragAngle = a;
  }
  m_rcTrackingThumb = ThumbRectAt(m_fDragAngle);
  const HWND self = GetSafeHwnd();
  NotifyChange(previous);
  if (CWnd::FromHandle(self)) Invalidate();
}

LRESULT CCircularSliderCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT: {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      CBitmap bitmap;
      bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
      CDC memory;
      memory.CreateCompatibleDC(&dc);
      CBitmap* old = memory.SelectObject(&bitmap);
      const bool alpha = (m_bkCombined && m_bkCombined->HasAlphaChannel()) || (m_bk[0] && m_bk[0]->HasAlphaChannel());
      if (alpha) PaintBackground(memory);
      DrawKnob(&memory);
      memory.Flush();
      dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
      memory.SelectObject(old);
      return 0;
    }
    case WM_LBUTTONDOWN:
      if (!IsWindowEnabled()) break;
      return OnPress(wParam, lParam);
    case WM_MOUSEMOVE: {
      const CPoint point(lParam);
      if (m_bCaptureThumb) {
        OnDrag(point);
        return 0;
      }
      if (!ThumbRect(m_pos).PtInRect(point) && m_bIsMouseOverThumb) {
        m_bIsMouseOverThumb = FALSE;
        Invalidate();
      }
      return 0;
    }
    default:
      break;
  }
  return CSliderCtrlEx::WindowProc(message, wParam, lParam);
}

// --- drawing ----------------------------------------------------------

int CCircularSliderCtrl::DrawKnob(CDC* pDC) {
  if (!pDC || m_min >= m_max) return -1;
  CRect client;
  GetClientRect(&client);
  const bool enabled = IsWindowEnabled();
  if (m_bkCombined) {
    const int w = m_bkCombined->GetWidth() / 4;
    const CRect frame(enabled ? 0 : 3 * w, 0, enabled ? w : 4 * w, m_bkCombined->GetHeight());
    LibUIDK::DrawImage(pDC, m_bkCombined, &client, &frame);
  } else if (LibUIDK::HKITIMAGE picture = enabled ? m_bk[0] : (m_bk[3] ? m_bk[3] : m_bk[0])) {
    LibUIDK::DrawImage(pDC, picture, &client);
  }
  if (m_fill) DrawFilledArc(pDC, client);
  if (m_nOrbitRadius > 0) DrawThumb(pDC);
  if (m_bShowValue) DrawValue(pDC, client);
  return 0;
}

// The filled frame of the background picture, clipped to the sector from
// the arc's start over the value's share of the arc.
void CCircularSliderCtrl::DrawFilledArc(CDC* pDC, const CRect& client) {
  if (!m_bkCombined) return;
  const int frameWidth = m_bkCombined->GetWidth() / 4;
  const int frameHeight = m_bkCombined->GetHeight();
  const float sweep = static_cast<float>(ArcLength() * (m_pos - m_min) / (m_max - m_min));
  const float t = static_cast<float>(std::min(frameWidth, frameHeight));
  Gdiplus::GraphicsPath path;
  const Gdiplus::PointF centre{frameWidth / 2.0f, frameHeight / 2.0f};
  path.AddLine(centre, centre);
  path.AddArc(-2, -2, t + 4, t + 4, static_cast<float>(std::fmod(m_marginStart + 90.0, 360.0)), sweep);
  path.CloseFigure();
  Gdiplus::Region region(&path);
  region.Intersect(Gdiplus::Rect{0, 0, frameWidth, frameHeight});
  Gdiplus::Graphics graphics(pDC);
  graphics.SetClip(&region);
  const int frame = IsWindowEnabled() ? 1 : 2;
  const CRect source(frame * frameWidth, 0, (frame + 1) * frameWidth, frameHeight);
  LibUIDK::DrawImage(pDC, m_bkCombined, &client, &source);
  graphics.ResetClip();
}

void CCircularSliderCtrl::DrawThumb(CDC* pDC) {
  int state = 0;
  const bool buttonDown = GetKeyState(VK_LBUTTON) < 0;
  if (!IsWindowEnabled()) {
    state = 3;
  } else if (m_bCaptureThumb && buttonDown) {
    state = m_bIsMouseOverThumb ? 2 : 1;
  } else if (!m_bCaptureThumb && m_bIsMouseOverThumb) {
    state = 1;
  }
  const CRect rect = m_bCaptureThumb ? CRect(m_rcTrackingThumb) : ThumbRect(m_pos);
  if (m_thumbCombined) {
    const int w = m_thumbCombined->GetWidth() / 4;
    const CRect source(w * state, 0, w * (state + 1), m_thumbCombined->GetHeight());
    LibUIDK::DrawImage(pDC, m_thumbCombined, &rect, &source);
    return;
  }
  LibUIDK::HKITIMAGE picture = m_thumb[state] ? m_thumb[state] : m_thumb[0];
  if (!picture) return;
  if (picture->HasAlphaChannel()) {
    LibUIDK::DrawImage(pDC, picture, &rect);
    return;
  }
  // Without an alpha channel magenta is the see-through colour.
  CBitmap keyed;
  keyed.CreateCompatibleBitmap(pDC, picture->GetWidth(), picture->GetHeight());
  CDC source;
  source.CreateCompatibleDC(pDC);
  CBitmap* old = source.SelectObject(&keyed);
  const CRect whole(0, 0, picture->GetWidth(), picture->GetHeight());
  LibUIDK::DrawImage(&source, picture, &whole);
  source.Flush();
  pDC->TransparentBlt(rect.left, rect.top, rect.Width(), rect.Height(), &source, 0, 0, whole.Width(), whole.Height(),
                      RGB(255, 0, 255));
  source.SelectObject(old);
}

void CCircularSliderCtrl::DrawValue(CDC* pDC, const CRect& client) {
  CString text;
  text.Format(m_bPercentSign ? u"%d%%" : u"%d", m_pos);
  const int saved = pDC->SaveDC();
  CFont font;
  if (m_lfText.lfFaceName[0] || m_lfText.lfHeight) {
    font.CreateFontIndirect(&m_lfText);
    pDC->SelectObject(&font);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(IsWindowEnabled() ? m_crText : m_crDisabledText);
  RECT rect = client;
  pDC->DrawText(text, &rect, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  pDC->RestoreDC(saved);
}
