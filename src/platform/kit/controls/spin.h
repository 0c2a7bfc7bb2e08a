// The spin control: two arrows that step a position within a range and
// show it in the buddy edit.
#pragma once

#include "control_wnd.h"

constexpr DWORD UDS_SETBUDDYINT = 0x0002;

// A press on the upper half steps up, on the lower half down; the position
// stays in the range, the buddy shows it, and the parent gets WM_VSCROLL
// with SB_THUMBPOSITION and the new position (lParam the spin's window).
// With UDS_SETBUDDYINT the position is the buddy's number while the buddy
// holds one, so a step goes from what the user typed.
class CSpinButtonCtrl : public kit::ControlWnd {
public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;
  void SetRange(int lower, int upper) { SetRange32(lower, upper); }
  void SetRange32(int lower, int upper);
  void GetRange32(int& lower, int& upper) const;
  int SetPos(int pos);
  int GetPos() const;
  CWnd* SetBuddy(CWnd* buddy);
  CWnd* GetBuddy() const { return m_buddy; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  // The buddy's integer kept in the range; false when it holds none.
  bool BuddyPos(int* pos) const;
  void ShowInBuddy();
  int m_lower = 0;
  int m_upper = 100;
  int m_pos = 0;
  CWnd* m_buddy = nullptr;
};
