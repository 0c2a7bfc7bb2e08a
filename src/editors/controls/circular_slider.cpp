/*
 * Turns pointer directions into slider positions, and positions back into a thumb on an orbit,
 * both by way of the arc between the two margins. A press on the thumb records a position, and the
 * moves after it add up the angle turned since; a press elsewhere on the arc jumps to the value
 * there. Changes are sent to the parent at once, so the code after a report looks up the window
 * handle before it goes on. Painting reads the same state and, in a drag, the stored thumb
 * rectangle.
 */
#include "circular_slider.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "dc.h"
#include "gdiplus.h"
#include "paint.h"
#include "control_window.h"
#include "wl_wnd.h"

namespace {

constexpr const char16_t* KNOB_CLASS = u"CircularSliderCtrl32";
constexpr double DEGREES = 180.0 / std::numbers::pi;

// Drawing angles run clockwise from 3 o'clock.
double DrawingRadians(double knobAngle) { return std::fmod(knobAngle + 90.0, 360.0) / DEGREES; }

// The remainder keeps the sign of its left side, hence the second round: -30 stays -30, then
// becomes 330; 360 becomes 0.
int Wrap360(int degrees) { return ((degrees % 360) + 360) % 360; }

}  // namespace

CCircularSliderCtrl::~CCircularSliderCtrl() = default;

BOOL CCircularSliderCtrl::CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id) {
  return CreateOverPlaceholder(this, KNOB_CLASS, style, placeholder, parent, id);
}

void CCircularSliderCtrl::SetTrackMargins(int start, int end) {
  m_look.marginStart = Wrap360(start);
  m_look.marginEnd = Wrap360(end);
  Invalidate();
}

// --- geometry ---------------------------------------------------------

CRect CCircularSliderCtrl::ThumbRectAt(float knobAngle) const {
  CRect client;
  GetClientRect(&client);
  const CSize thumb = GetThumbSize();
  // Screen y grows downwards, so these angles run clockwise. In a client 100 by 100 with an orbit
  // of 30, knob angle 90 is drawing angle 180 and the thumb's centre lands at (20, 50).
  const double d = DrawingRadians(knobAngle);
  const int cx = static_cast<int>(m_nOrbitRadius * std::cos(d) + client.Width() / 2);
  const int cy = static_cast<int>(m_nOrbitRadius * std::sin(d) + client.Height() / 2);
  const int left = cx - thumb.cx / 2;
  const int top = cy - thumb.cy / 2;
  return CRect(left, top, left + thumb.cx, top + thumb.cy);
}

float CCircularSliderCtrl::ValueAngle() const {
  // Callers must have checked that max is above min, or this divides by zero. The share is cut to
  // whole degrees: with both margins 45 and a range of 0 to 100, position 33 stands at 45 + 89 =
  // 134.
  const int range = m_look.max - m_look.min;
  return static_cast<float>(m_look.marginStart + ArcLength() * (m_look.pos - m_look.min) / range);
}

CRect CCircularSliderCtrl::ThumbRect(int) const {
  if (m_look.min >= m_look.max || m_nOrbitRadius <= 0) return CRect();
  return ThumbRectAt(ValueAngle());
}

void CCircularSliderCtrl::GetThumbRect(LPRECT rect) {
  if (!rect || m_look.min >= m_look.max || m_nOrbitRadius <= 0) return;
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
  // Arcsine covers only the right half, -90 to 90. The left half and straight up are mirrored
  // through 180, and the upper right quarter is lifted by a full turn. A point straight left gives
  // 0, then 180; adding 270 makes 450, which comes down to knob angle 90.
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
  // The result is a distance in positions, cut towards zero: on an arc of 270 and a range of 0 to
  // 100, a turn of 54 degrees is 20 steps and one of 2 degrees is none.
  const int arc = ArcLength();
  if (arc <= 0) return 0;
  return static_cast<int>(static_cast<double>(m_look.max - m_look.min) * degrees / arc);
}

// --- pointer ----------------------------------------------------------

void CCircularSliderCtrl::NotifyChange(int previous) {
  if (m_look.pos == previous) return;
  // A real scroll code, so that default handling reads the message right;
  // the new position in the high word, as the knob's users read it.
  if (CWnd* parent = GetParent()) {
    // The cast keeps the low 16 bits, so a position of -1 arrives as 65535.
    parent->SendMessage(WM_HSCROLL, MAKEWPARAM(TB_THUMBTRACK, static_cast<WORD>(m_look.pos)),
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
  const CRect thumb = ThumbRect(m_look.pos);
  m_rcTrackingThumb = thumb;
  if (!thumb.IsRectEmpty() && thumb.PtInRect(point)) {
    SetCapture();
    m_bCaptureThumb = TRUE;
    m_ptDragThumb = point;
    // The drag counts from this position and a turn of zero, so grabbing the thumb off its centre
    // does not move the value.
    m_nDragPos = m_look.pos;
    m_fTurned = 0;
    PointerAngle(point, &m_fLastAngle);
    m_fDragAngle = ValueAngle();
    Invalidate();
    return 0;
  }
  float a = 0;
  const int arc = ArcLength();
  if (!PointerAngle(point, &a) || a < m_look.marginStart || a > 360 - m_look.marginEnd || arc <= 0) {
    return CSliderCtrlEx::WindowProc(WM_LBUTTONDOWN, wParam, lParam);
  }
  const int previous = m_look.pos;
  // Reverses ValueAngle: with margins of 45 and a range of 0 to 100, angle 180 gives 135 * 100 /
  // 270 = 50.
  SetPos(m_look.min + static_cast<int>((a - m_look.marginStart) * (m_look.max - m_look.min) / arc));
  // Copied before the report, because the parent's handler runs inside it and may destroy this
  // window; members are touched again only after the lookup.
  const HWND self = GetSafeHwnd();
  NotifyChange(previous);
  if (!CWnd::FromHandle(self)) return 0;
  // A jump that lands the thumb under the pointer goes on as a thumb drag.
  const CRect moved = ThumbRect(m_look.pos);
  // The repeated press finds the thumb under the pointer and takes the drag branch above, so it
  // does not come round again.
  if (!moved.IsRectEmpty() && moved.PtInRect(point)) SendMessage(WM_LBUTTONDOWN, wParam, lParam);
  Invalidate();
  return 0;
}

void CCircularSliderCtrl::OnDrag(CPoint point) {
  float a = 0;
  // At the very centre there is no direction: everything stays.
  if (!PointerAngle(point, &a)) return;
  float step = a - m_fLastAngle;
  // Takes the shorter way round: from 350 to 10 the difference is -340, which becomes 20. This
  // holds as long as the pointer turns less than half a circle between two moves.
  if (step > 180) step -= 360;
  if (step < -180) step += 360;
  m_fLastAngle = a;
  const int range = m_look.max - m_look.min;
  // The sum is not clamped, only the position is. After a turn past the end, the pointer must come
  // back over the excess before the value moves again.
  m_fTurned += step;
  const int target = m_nDragPos + PositionOfTurn(m_fTurned);
  const int previous = m_look.pos;
  SetPos(std::clamp(target, m_look.min, m_look.max));
  // The thumb follows the pointer's direction along the arc; in the dead
  // zone it stays at the end the value stands at.
  const int whole = Wrap360(static_cast<int>(a));
  if (whole < m_look.marginStart || whole > 360 - m_look.marginEnd) {
    // The nearer end is picked by value, not by pointer: in a range of 0 to 100, position 49 holds
    // the thumb at the start and 50 at the end.
    const bool atStart = (m_look.pos - m_look.min) * 2 < range;
    m_fDragAngle = static_cast<float>(atStart ? m_look.marginStart : 360 - m_look.marginEnd);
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
    case WM_PAINT:
      PaintBuffered(this, [this](CDC* dc) {
        if (m_look.HasSeeThroughBackground()) PaintBackground(*dc);
        DrawKnob(dc);
      });
      return 0;
    case WM_LBUTTONDOWN:
      return OnPress(wParam, lParam);
    case WM_MOUSEMOVE: {
      const CPoint point(lParam);
      if (m_bCaptureThumb) {
        OnDrag(point);
        return 0;
      }
      if (!ThumbRect(m_look.pos).PtInRect(point) && m_bIsMouseOverThumb) {
        m_bIsMouseOverThumb = FALSE;
        Invalidate();
      }
      // Moves stop here with or without a drag, so the base's own move handling does not run on
      // top of the angles.
      return 0;
    }
    default:
      break;
  }
  return CSliderCtrlEx::WindowProc(message, wParam, lParam);
}

// --- drawing ----------------------------------------------------------

int CCircularSliderCtrl::DrawKnob(CDC* pDC) {
  // An empty range must stop here, as the filled arc divides by it.
  if (!pDC || m_look.min >= m_look.max) return -1;
  CRect client;
  GetClientRect(&client);
  const bool enabled = IsWindowEnabled();
  m_look.Background().Draw(pDC, enabled ? 0 : 3, &client);
  if (m_look.fill) DrawFilledArc(pDC, client);
  if (m_nOrbitRadius > 0) DrawThumb(pDC);
  if (m_bShowValue) DrawValue(pDC, client);
  return 0;
}

// The filled frame of the background picture, clipped to the sector from
// the arc's start over the value's share of the arc.
void CCircularSliderCtrl::DrawFilledArc(CDC* pDC, const CRect& client) {
  const kit::StatePictures& background = m_look.Background();
  if (!background.IsCombined()) return;
  const int frameWidth = background.Size().cx;
  const int frameHeight = background.Size().cy;
  const float sweep = static_cast<float>(ArcLength() * (m_look.pos - m_look.min) / (m_look.max - m_look.min));
  const float t = static_cast<float>(std::min(frameWidth, frameHeight));
  Gdiplus::GraphicsPath path;
  const Gdiplus::PointF centre{frameWidth / 2.0f, frameHeight / 2.0f};
  // A line of no length puts the centre into the path; the arc then joins on to it and closing the
  // figure leads back, which makes a pie slice.
  path.AddLine(centre, centre);
  // The circle reaches two pixels past the picture on each side, so its rounding does not cut the
  // outer edge: a side of 60 gives a box from -2 to 62.
  path.AddArc(-2, -2, t + 4, t + 4, static_cast<float>(std::fmod(m_look.marginStart + 90.0, 360.0)), sweep);
  path.CloseFigure();
  Gdiplus::Region region(&path);
  region.Intersect(Gdiplus::Rect{0, 0, frameWidth, frameHeight});
  Gdiplus::Graphics graphics(pDC);
  graphics.SetClip(&region);
  background.Draw(pDC, IsWindowEnabled() ? 1 : 2, &client);
  graphics.ResetClip();
}

void CCircularSliderCtrl::DrawThumb(CDC* pDC) {
  int state = 0;
  // The capture mark alone does not show the thumb as pressed; the button must be down as well,
  // else a captured thumb is drawn in state 0.
  const bool buttonDown = GetKeyState(VK_LBUTTON) < 0;
  if (!IsWindowEnabled()) {
    state = 3;
  } else if (m_bCaptureThumb && buttonDown) {
    state = m_bIsMouseOverThumb ? 2 : 1;
  } else if (!m_bCaptureThumb && m_bIsMouseOverThumb) {
    state = 1;
  }
  const CRect rect = m_bCaptureThumb ? CRect(m_rcTrackingThumb) : ThumbRect(m_look.pos);
  const kit::StatePictures& thumb = m_look.Thumb();
  if (thumb.IsCombined()) {
    thumb.Draw(pDC, state, &rect);
    return;
  }
  LibUIDK::HKITIMAGE picture = thumb.Single(state);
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
  // A bitmap must not be deleted while a device context still holds it.
  source.SelectObject(old);
}

void CCircularSliderCtrl::DrawValue(CDC* pDC, const CRect& client) {
  CString text;
  // The sign follows the bare position, not its share of the range: 50 in a range of 0 to 200
  // reads 50%.
  text.Format(m_bPercentSign ? u"%d%%" : u"%d", m_look.pos);
  const int saved = pDC->SaveDC();
  CFont font;
  // With neither a face name nor a height set, the text keeps the font already in the device
  // context.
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
