// The slider's keyboard, as the system's track bar has it: the arrows step
// by one (left and up toward the minimum), Page Up and Page Down by a fifth
// of the range, Home and End to the ends. Each key that moves the position
// reports its code, then TB_ENDTRACK.
#include "slider.h"

#include <algorithm>

namespace LibUIDK {

bool CSliderCtrlEx::OnSliderKey(UINT key) {
  const int page = std::max(1, (m_look.max - m_look.min) / 5);
  int pos = m_look.pos;
  int code = 0;
  switch (key) {
    case VK_LEFT:
    case VK_UP:
      pos -= 1;
      code = TB_LINEUP;
      break;
    case VK_RIGHT:
    case VK_DOWN:
      pos += 1;
      code = TB_LINEDOWN;
      break;
    case VK_PRIOR:
      pos -= page;
      code = TB_PAGEUP;
      break;
    case VK_NEXT:
      pos += page;
      code = TB_PAGEDOWN;
      break;
    case VK_HOME:
      pos = m_look.min;
      code = TB_TOP;
      break;
    case VK_END:
      pos = m_look.max;
      code = TB_BOTTOM;
      break;
    default:
      return false;
  }
  SetPos(pos);
  const HWND self = GetSafeHwnd();
  Notify(code);
  if (CWnd::FromHandle(self)) Notify(TB_ENDTRACK);
  return true;
}

}  // namespace LibUIDK
