/*
 * Lets the user type what a drawn speech segment says and pick its voice, and writes both straight
 * into that segment on OK. The handler fills the voice list from g_speechVoiceNames, and an item's
 * place in it becomes the segment's role. OK first reads the controls into the dialog's fields,
 * then sets the voice, then the text; an answer of -1 keeps the dialog open.
 */
#include "add_segment_dlg.h"

#include <algorithm>

#include "data_exchange.h"
#include "dialogs.h"
#include "edit.h"
#include "main_frame.h"
#include "speech_line.h"
#include "voices.h"

namespace {

CComboBox* VoiceList(CWnd* dialog) { return dynamic_cast<CComboBox*>(dialog->GetDlgItem(IDC_CMB_SINGER)); }

// The chosen voice becomes the segment's role and engine as well as its
// name, so that the line is spoken by the voice it is labelled with.
void TakeVoice(SpeakSegment& segment, int role, const CString& name) {
  const int n = std::min(name.GetLength(), SEGMENT_NAME_UNITS - 1);
  std::copy_n(name.GetString(), n, segment.name);
  segment.name[n] = 0;
  // No selection (-1) changes the name only. The same role with a loaded engine is kept, which
  // spares a reload; the same role without one is loaded again.
  if (role < 0 || (role == segment.roleIndex && segment.engine)) return;
  FreeSegmentEngine(segment);
  segment.roleIndex = role;
  segment.engine = LoadSpeechVoice(role);
}

}  // namespace

// The record is copied, but its segment is not: the dialog works on the caller's object, which
// must outlive it.
CAddSegmentDlg::CAddSegmentDlg(const NMSEGMENTDRAWN& drawn, int isNew)
    : drawn(drawn), segment(drawn.segment), isNew(isNew) {
  SetHandler(std::make_unique<CAddSegmentDlgHandler>());
}

const AFX_MSGMAP* CAddSegmentDlg::GetThisMessageMap() {
  static const AFX_MSGMAP map{CZovaDialog::GetThisMessageMap(), {MapMessage(WM_CREATE, &CAddSegmentDlg::OnCreate)}};
  return &map;
}

void CAddSegmentDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_EDT_SEGMENT, text);
  DDX_CBString(pDX, IDC_CMB_SINGER, voiceName);
}

LRESULT CAddSegmentDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  if (isNew) {
    if (LibUIDK::CWLWnd* title = GetWLControl(IDC_WL_TXT_TITLE)) title->SetWindowText(u"新建台词");
  }
  return 0;
}

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CAddSegmentDlgHandler::GetHandlerTable() const {
  using H = CAddSegmentDlgHandler;
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
      Message(WM_CREATE, &H::OnCreate),
      Message(WM_IUI_QUERY_HANDLER, &H::Empty),
      Command(IDC_BTN_OK, &H::OnOK),
      Command(IDC_BTN_CANCEL, &H::Empty),
  };
  return table;
}

int CAddSegmentDlgHandler::OnCreate(CWnd* pWnd, WPARAM, LPARAM) {
  if (CWnd* label = pWnd->GetDlgItem(IDC_STA_SEGMENT_NAME)) label->SetWindowText(u"台词");
  if (CComboBox* voices = VoiceList(pWnd)) {
    // The names must stay in the order of g_speechVoiceNames, because OnOK takes the selected
    // index as the role.
    for (const std::u16string& name : g_speechVoiceNames) voices->AddString(CString(name));
    voices->SetCurSel(0);
  }
  return 0;
}

int CAddSegmentDlgHandler::OnOK(CWnd* pWnd, WPARAM, LPARAM) {
  auto* dialog = static_cast<CAddSegmentDlg*>(pWnd);
  if (!dialog->UpdateData(TRUE)) return -1;
  CComboBox* voices = VoiceList(dialog);
  TakeVoice(*dialog->segment, voices ? voices->GetCurSel() : -1, dialog->voiceName);
  // The text comes last and can be refused; the segment then already has the chosen voice, and the
  // user can correct the text and press OK again.
  if (!SetSpeakSegmentText(dialog->segment, dialog->text.str(), g_pMainFrame ? g_pMainFrame->GetDocument() : nullptr)) {
    MessageBox(dialog->GetSafeHwnd(), u"请输入汉字哦~", nullptr, MB_OK);
    return -1;
  }
  return 0;
}
