/*
 * Draws a bar filled in proportion to a position within a range, using images where set and system
 * colours otherwise. Messages change the range and position and ask for a repaint, and WM_PAINT
 * works out the filled width afresh.
 */
#include "progress.h"

#include <QWidget>
#include <algorithm>

#include "paint.h"

CProgressCtrl::~CProgressCtrl() {
  if (m_track) LibUIDK::ReleaseImage(m_track);
  if (m_filled) LibUIDK::ReleaseImage(m_filled);
}

BOOL CProgressCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"Progress", u"", style, rect, parent, id);
}

void CProgressCtrl::SetImages(LPCTSTR track, LPCTSTR filled) {
  LibUIDK::AssignImage(m_track, track);
  LibUIDK::AssignImage(m_filled, filled);
  Invalidate();
}

LRESULT CProgressCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PBM_SETRANGE:
    case PBM_SETRANGE32: {
      const LRESULT old = MAKELPARAM(static_cast<WORD>(m_min), static_cast<WORD>(m_max));
      m_min = message == PBM_SETRANGE ? static_cast<short>(LOWORD(lParam)) : static_cast<int>(wParam);
      m_max = message == PBM_SETRANGE ? static_cast<short>(HIWORD(lParam)) : static_cast<int>(lParam);
      // A maximum below the minimum is raised to it. This must come before the clamp, which needs
      // its limits in order.
      m_max = std::max(m_min, m_max);
      m_pos = std::clamp(m_pos, m_min, m_max);
      Invalidate();
      return old;
    }
    case PBM_SETPOS: {
      const int old = m_pos;
      m_pos = std::clamp(static_cast<int>(wParam), m_min, m_max);
      if (m_pos != old) Invalidate();
      return old;
    }
    case PBM_GETPOS:
      return m_pos;
    case WM_PAINT: {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      if (m_track) {
        LibUIDK::DrawImage(&dc, m_track, &client);
      } else {
        dc.FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
      }
      CRect filled = client;
      // Position 25 in a range of 0 to 100 fills 50 of a client 200 wide. An empty range fills
      // nothing and is kept from the division.
      filled.right = m_max > m_min ? MulDiv(client.Width(), m_pos - m_min, m_max - m_min) : 0;
      if (filled.right > 0) {
        if (m_filled) {
          // Takes the same share of the image as of the bar, so it is uncovered, not squeezed: 50
          // of 200 shows 75 of an image 300 wide.
          const CRect source(0, 0, MulDiv(m_filled->GetWidth(), filled.right, std::max(1, client.Width())),
                             m_filled->GetHeight());
          LibUIDK::DrawImage(&dc, m_filled, &filled, &source);
        } else {
          dc.FillSolidRect(&filled, GetSysColor(COLOR_HIGHLIGHT));
        }
      }
      return 0;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
