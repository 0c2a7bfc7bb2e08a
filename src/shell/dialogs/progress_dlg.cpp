/*
 * Shows a running export and ends when the export does. Title and message are stored before the
 * window exists and put into the controls at creation, after which the window and its bar are
 * handed to the player until the window is destroyed.
 */
#include "progress_dlg.h"

#include "player.h"

CProgressDlg::CProgressDlg() { SetHandler(std::make_unique<CProgressDlgHandler>()); }

void CProgressDlg::SetTitle(std::u16string title) {
  m_title = std::move(title);
  if (GetSafeHwnd()) SetWindowText(CString(m_title));
}

// Only stored: a message set after creation does not reach the control.
void CProgressDlg::SetText(std::u16string text) { m_text = std::move(text); }

const AFX_MSGMAP* CProgressDlg::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CUIWnd::GetThisMessageMap(),
      {MapMessage(WM_CREATE, &CProgressDlg::OnCreate), MapMessage(WM_DESTROY, &CProgressDlg::OnDestroy)}};
  return &map;
}

// The export may have ended before the window existed: attaching then
// closes the dialog as soon as its run has started.
LRESULT CProgressDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  CWnd* title = GetDlgItem(IDC_STA_TITLE);
  CWnd* info = GetDlgItem(IDC_STA_INFO);
  CWnd* bar = GetDlgItem(IDC_PRG_PROGRESS);
  // All three controls are needed, the bar above all, since its handle goes to the export.
  if (!title || !info || !bar) return -1;
  title->SetWindowText(CString(m_title));
  info->SetWindowText(CString(m_text));
  SetWindowText(CString(m_title));
  // Last, because it may close the dialog at once and the texts should be in place by then.
  AttachExportDialog(GetSafeHwnd(), bar->GetSafeHwnd());
  return 0;
}

LRESULT CProgressDlg::OnDestroy(WPARAM, LPARAM) {
  DetachExportDialog(GetSafeHwnd());
  return 0;
}

LRESULT CProgressDlg::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SETTEXT:
      // A new window title is copied to the title control here, so SetTitle needs to set only the
      // window's text.
      if (CWnd* title = GetDlgItem(IDC_STA_TITLE)) title->SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
      break;
    case WM_SYSCOMMAND:
      // The low four bits of a system command are used by Windows itself and must be masked off.
      // Swallowing SC_CLOSE keeps the close box and Alt+F4 from turning into the WM_CLOSE below.
      if ((wParam & 0xFFF0) == SC_CLOSE) return 0;
      break;
    case WM_CLOSE:
      EndDialog(PROGRESS_CLOSED);
      return 0;
    default:
      break;
  }
  return CUIWnd::WindowProc(message, wParam, lParam);
}

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CProgressDlgHandler::GetHandlerTable() const {
  using H = CProgressDlgHandler;
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
      Message(WM_CREATE, &H::Empty),
      Message(WM_IUI_QUERY_HANDLER, &H::Empty),
  };
  return table;
}
