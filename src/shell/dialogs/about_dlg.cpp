#include "about_dlg.h"

#include <algorithm>

#include "main_frame.h"
#include "main_frame_handler.h"
#include "measure_text.h"
#include "program_settings.h"

namespace {

constexpr int TEXT_MARGIN = 30;

// The width of the control's text in the font the control draws it in.
int TextWidthOf(LibUIDK::CUIWnd* dialog, UINT id) {
  if (auto* text = dynamic_cast<LibUIDK::CWLText*>(dialog->GetWLControl(id))) {
    const CString shown = text->GetWindowText();
    return MeasureTextWidth(&shown, text->GetFont());
  }
  CWnd* control = dialog->GetDlgItem(static_cast<int>(id));
  if (!control || !(control->GetStyle() & WS_VISIBLE)) return 0;
  CString shown;
  control->GetWindowText(shown);
  return MeasureTextWidth(&shown, control->GetFont());
}

}  // namespace

CAboutDlg::CAboutDlg() { SetHandler(std::make_unique<CAboutDlgHandler>()); }

const AFX_MSGMAP* CAboutDlg::GetThisMessageMap() {
  // The base dialog's map is linked in so that messages other than WM_CREATE still find its
  // handlers.
  static const AFX_MSGMAP map{CZovaDialog::GetThisMessageMap(), {MapMessage(WM_CREATE, &CAboutDlg::OnCreate)}};
  return &map;
}

// The box grows to fit the longest of its three texts, each in its own
// control's font.
LRESULT CAboutDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  LibUIDK::CWLWnd* version = GetWLControl(IDC_WL_TXT_VERSION);
  if (!version) return 0;
  int widest = 0;
  for (UINT id : {IDC_WL_TXT_VERSION, IDC_WL_TXT_COPYRIGHT, IDC_BTN_HOMEPAGE})
    widest = std::max(widest, TextWidthOf(this, id));
  CRect place;
  version->GetRectInParent(&place);
  CRect window;
  GetWindowRect(&window);
  CRect client;
  GetClientRect(&client);
  // The texts need this much of the client area; the frame comes on top.
  const int needed = place.left + widest + TEXT_MARGIN;
  if (needed > client.Width())
    MoveWindow(window.left, window.top, window.Width() - client.Width() + needed, window.Height());
  return 0;
}

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CAboutDlgHandler::GetHandlerTable() const {
  using H = CAboutDlgHandler;
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
      Message(WM_CREATE, &H::OnCreate),
      Message(WM_IUI_QUERY_HANDLER, &H::Empty),
      Command(IDC_BTN_HOMEPAGE, &H::OnHomePage),
      Command(IDC_BTN_OK, &H::Empty),
  };
  return table;
}

int CAboutDlgHandler::OnCreate(CWnd* pWnd, WPARAM, LPARAM) {
  auto* dialog = static_cast<LibUIDK::CUIWnd*>(pWnd);
  if (LibUIDK::CWLWnd* version = dialog->GetWLControl(IDC_WL_TXT_VERSION)) version->SetWindowText(u"Zova ver 2.1.02");
  if (LibUIDK::CWLWnd* notice = dialog->GetWLControl(IDC_WL_TXT_COPYRIGHT))
    notice->SetWindowText(CString(MakerNotice()));
  // Without an address there is nothing to show or open.
  if (CWnd* homePage = dialog->GetDlgItem(IDC_BTN_HOMEPAGE)) {
    const std::u16string address = HomePageAddress();
    homePage->SetWindowText(CString(address));
    if (address.empty()) homePage->ShowWindow(SW_HIDE);
  }
  return 0;
}

// The main window's home-page command; the box stays open.
int CAboutDlgHandler::OnHomePage(CWnd*, WPARAM wParam, LPARAM lParam) {
  if (!g_pMainFrame) return 0;
  // The main frame is passed in place of the dialog, so it is the owner window when the page is
  // opened.
  return static_cast<CMainFrameHandler*>(g_pMainFrame->GetHandler())->OnHomePage(g_pMainFrame, wParam, lParam);
}
