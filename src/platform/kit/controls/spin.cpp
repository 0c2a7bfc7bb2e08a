#include "spin.h"

#include <algorithm>

#include "paint.h"

BOOL CSpinButtonCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"Spin", u"", style, rect, parent, id);
}

void CSpinButtonCtrl::SetRange32(int lower, int upper) {
  m_lower = std::min(lower, upper);
  m_upper = std::max(lower, upper);
  m_pos = std::clamp(m_pos, m_lower, m_upper);
}

void CSpinButtonCtrl::GetRange32(int& lower, int& upper) const {
  lower = m_lower;
  upper = m_upper;
}

// Returns the stored position, which can differ from a number typed in the buddy.
int CSpinButtonCtrl::SetPos(int pos) {
  const int old = m_pos;
  m_pos = std::clamp(pos, m_lower, m_upper);
  ShowInBuddy();
  return old;
}

bool CSpinButtonCtrl::BuddyPos(int* pos) const {
  if (!(GetStyle() & UDS_SETBUDDYINT) || !m_buddy || !m_buddy->GetSafeHwnd()) return false;
  CString text;
  m_buddy->GetWindowText(text);
  bool ok = false;
  const int value = kit::ToQString(text).trimmed().toInt(&ok);
  // On failure *pos stays as it was, which lets GetPos fall back on m_pos. With 0 to 100, a typed
  // 250 reads as 100.
  if (ok) *pos = std::clamp(value, m_lower, m_upper);
  return ok;
}

int CSpinButtonCtrl::GetPos() const {
  int pos = m_pos;
  BuddyPos(&pos);
  return pos;
}

// The buddy is borrowed: clear or replace it before it is destroyed.
CWnd* CSpinButtonCtrl::SetBuddy(CWnd* buddy) {
  CWnd* old = m_buddy;
  m_buddy = buddy;
  return old;
}

void CSpinButtonCtrl::ShowInBuddy() {
  if (!m_buddy || !m_buddy->GetSafeHwnd()) return;
  CString text;
  text.Format(u"%d", m_pos);
  m_buddy->SetWindowText(text);
}

LRESULT CSpinButtonCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_LBUTTONDOWN: {
      CRect client;
      GetClientRect(&client);
      const bool up = GET_Y_LPARAM(lParam) < client.Height() / 2;
      SetPos(GetPos() + (up ? 1 : -1));
      if (CWnd* parent = GetParent()) {
        parent->SendMessage(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, static_cast<WORD>(m_pos)),
                            reinterpret_cast<LPARAM>(GetSafeHwnd()));
      }
      return 0;
    }
    case WM_PAINT: {
      CPaintDC dc(this);
      CRect client;
      GetClientRect(&client);
      dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
      const int mid = client.Height() / 2;
      const int cx = client.Width() / 2;
      const COLORREF arrow = IsWindowEnabled() ? GetSysColor(COLOR_WINDOWTEXT) : GetSysColor(COLOR_GRAYTEXT);
      for (int i = 0; i < 4; ++i) {
        dc.FillSolidRect(cx - i, mid / 2 - 2 + i, 2 * i + 1, 1, arrow);
        dc.FillSolidRect(cx - i, mid + mid / 2 + 2 - i, 2 * i + 1, 1, arrow);
      }
      return 0;
    }
    case WM_ENABLE:
      Invalidate();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
