// The answering order of a kit window: its class's window procedure (a
// WindowProc override), then its event-handler table, then its message map,
// then default processing, which answers 0 to what it does not know.
#include <QGuiApplication>

#include "kit_widget.h"
#include "wl_wnd.h"

namespace {

const AFX_MSGMAP_ENTRY* findEntry(const AFX_MSGMAP* map, UINT message, WPARAM wParam, LPARAM lParam) {
  for (; map; map = map->pBase) {
    for (const AFX_MSGMAP_ENTRY& e : map->entries) {
      if (e.message != message) continue;
      if (message == WM_COMMAND && !MatchesCommandEntry(e.code, e.idFirst, e.idLast, wParam, lParam)) continue;
      if (message == WM_NOTIFY && !MatchesNotifyEntry(e.code, e.idFirst, e.idLast, lParam)) continue;
      return &e;
    }
  }
  return nullptr;
}

}  // namespace

bool MatchesCommandEntry(UINT code, UINT idFirst, UINT idLast, WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  const UINT notifyCode = lParam ? HIWORD(wParam) : 0;
  return notifyCode == code && id >= idFirst && id <= idLast;
}

bool MatchesNotifyEntry(UINT code, UINT idFirst, UINT idLast, LPARAM lParam) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  return header && header->code == code && header->idFrom >= idFirst && header->idFrom <= idLast;
}

namespace LibUIDK {

const std::vector<UIWNDHANDLERENTRY>& CUIWndHandler::GetHandlerTable() const {
  static const std::vector<UIWNDHANDLERENTRY> none;
  return none;
}

// Decision: every matching entry runs, last to first, until one answers
// non-zero; a table is a list of listeners, not a lookup.
LRESULT CUIWndHandler::Dispatch(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = false;
  const auto& table = GetHandlerTable();
  const HWND hWnd = pWnd->GetSafeHwnd();
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (it->message != message) continue;
    if (message == WM_COMMAND && !MatchesCommandEntry(it->code, it->idFirst, it->idLast, wParam, lParam)) continue;
    if (message == WM_NOTIFY && !MatchesNotifyEntry(it->code, it->idFirst, it->idLast, lParam)) continue;
    const int answer = (this->*(it->pfn))(pWnd, wParam, lParam);
    if (answer != 0) {
      handled = true;
      return answer;
    }
    // The entry may have destroyed the window, and with it this handler.
    if (!CWnd::FromHandle(hWnd)) {
      handled = true;
      return 0;
    }
  }
  return 0;
}

}  // namespace LibUIDK

const AFX_MSGMAP* CWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{nullptr, {}};
  return &map;
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (!m_hWnd) return 0;
  const MSG saved = m_current;
  m_current = MSG{m_hWnd, message, wParam, lParam, 0, {0, 0}};
  const HWND self = m_hWnd;
  bool handled = false;
  LRESULT result = 0;
  if (m_handler) result = m_handler->Dispatch(this, message, wParam, lParam, handled);
  if (!handled && CWnd::FromHandle(self)) {
    result = OnWndMsg(message, wParam, lParam, handled);
    if (!handled && CWnd::FromHandle(self)) result = DefWindowProc(message, wParam, lParam);
  }
  if (CCoreWindow::FromHandle(self) == this) m_current = saved;
  return result;
}

LRESULT CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, bool& handled) {
  handled = true;
  if (message == WM_COMMAND) {
    if (OnCommand(wParam, lParam)) return 0;
    handled = false;
    return 0;
  }
  if (message == WM_NOTIFY) {
    LRESULT result = 0;
    if (OnNotify(wParam, lParam, &result)) return result;
    handled = false;
    return 0;
  }
  if (const AFX_MSGMAP_ENTRY* e = findEntry(GetMessageMap(), message, wParam, lParam)) {
    return (this->*(e->pfn))(wParam, lParam);
  }
  handled = false;
  return 0;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const AFX_MSGMAP_ENTRY* e = findEntry(GetMessageMap(), WM_COMMAND, wParam, lParam);
  if (!e) return FALSE;
  (this->*(e->pfn))(wParam, lParam);
  return TRUE;
}

// The parent looks first (its map's notify entries), then the notice is
// reflected to the sender's OnChildNotify, whose answer wins when it takes
// it. A window that sends to itself (windowless controls name their parent
// as sender) is not reflected to.
BOOL CWnd::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (!header) return FALSE;
  BOOL handled = FALSE;
  const HWND self = m_hWnd;
  if (const AFX_MSGMAP_ENTRY* e = findEntry(GetMessageMap(), WM_NOTIFY, wParam, lParam)) {
    *pResult = (this->*(e->pfn))(wParam, lParam);
    handled = TRUE;
  }
  CWnd* sender = header->hwndFrom != self ? CWnd::FromHandle(header->hwndFrom) : nullptr;
  if (sender && CWnd::FromHandle(self)) {
    LRESULT reflected = 0;
    if (sender->OnChildNotify(WM_NOTIFY, wParam, lParam, &reflected)) {
      *pResult = reflected;
      handled = TRUE;
    }
  }
  return handled;
}

BOOL CWnd::OnChildNotify(UINT, WPARAM, LPARAM, LRESULT*) { return FALSE; }

LRESULT CWnd::Default() {
  if (!m_hWnd) return 0;
  return DefWindowProc(m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CANCELMODE:
      if (CWnd::GetCapture() == this) {
        LibUIDK::ReleaseWindowlessCapture();
        ReleaseCapture();
      }
      return 0;
    case WM_SYSCOMMAND:
      // The close box's request becomes WM_CLOSE unless the window took it.
      if ((wParam & 0xFFF0) == SC_CLOSE) return SendMessage(WM_CLOSE);
      return 0;
    case WM_CLOSE:
      DestroyWindow();
      return 0;
    case WM_SETTEXT:
      m_text = reinterpret_cast<LPCTSTR>(lParam);
      if (QWidget* w = GetWidget(); w && w->isWindow()) {
        w->setWindowTitle(QString(reinterpret_cast<const QChar*>(m_text.GetString()), m_text.GetLength()));
      }
      return TRUE;
    case WM_GETTEXT:
      return GetWindowText(reinterpret_cast<LPTSTR>(lParam), static_cast<int>(wParam));
    case WM_SETFONT:
      State().font = reinterpret_cast<CFont*>(wParam);
      if (LOWORD(lParam)) Invalidate();
      return 0;
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(State().font);
    case WM_SETREDRAW:
      State().redrawOff = wParam == 0;
      if (QWidget* w = GetWidget()) w->setUpdatesEnabled(wParam != 0);
      return 0;
    case WM_SETCURSOR:
      return kit::DefaultSetCursor(this, wParam, lParam);
    case WM_ERASEBKGND:
      return kit::EraseBackground(this, reinterpret_cast<HDC>(wParam));
    case WM_MOUSEWHEEL:
      // Unanswered wheels go up to the parent, as on Windows.
      if (m_parent && IsChild()) return m_parent->SendMessage(message, wParam, lParam);
      return 0;
    default:
      // This includes WM_IUI_WLMOUSE_BASE + message: 0 lets the kit go on
      // with its own handling of the control; an answer of 1 stops it.
      return 0;
  }
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

bool WalkPreTranslateTree(MSG* msg) {
  for (CWnd* w = CWnd::FromHandle(msg->hwnd); w; w = w->GetParent()) {
    if (w->PreTranslateMessage(msg)) return true;
    if (!w->IsChild()) break;
  }
  return false;
}
