/*
 * Takes a block of lyrics and reduces it to the characters that can be sung. OK reads the edit,
 * then the radio buttons, and cleans the text by the mode they give before the dialog ends, so the
 * caller finds the result in text and mode.
 */
#include "bat_input_lyrics_dlg.h"

#include "buttons.h"
#include "data_exchange.h"

namespace {

// In mode 1 "你 好,a-1" becomes "你好a-"; in mode 0 the space stays as well, since it parts the
// syllables.
bool IsDropped(char16_t c, int mode) {
  if (c == u'\r' || c == u'\n') return true;
  if (c == u' ') return mode == 1;
  if (c >= u'!' && c <= u'@') return c != u'-';
  return (c >= u'[' && c <= u'`') || (c >= u'{' && c <= u'~');
}

}  // namespace

CString CleanLyrics(const CString& text, int mode) {
  std::u16string kept;
  for (char16_t c : text.str()) {
    if (!IsDropped(c, mode)) kept += c;
  }
  return CString(kept);
}

const AFX_MSGMAP* CBatInputLyricsDlg::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CZovaDialog::GetThisMessageMap(),
      {MapMessage(WM_CREATE, &CBatInputLyricsDlg::OnCreate), MapCommand(IDC_BTN_OK, &CBatInputLyricsDlg::OnOK)}};
  return &map;
}

void CBatInputLyricsDlg::DoDataExchange(CDataExchange* pDX) { DDX_Text(pDX, IDC_EDT_INPUT, text); }

LRESULT CBatInputLyricsDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  // The checked button agrees with the initial mode of 1.
  CheckRadioButton(this, IDC_RAD_INPUT_CHINESE, IDC_RAD_INPUT_PINYIN, IDC_RAD_INPUT_CHINESE);
  return 0;
}

LRESULT CBatInputLyricsDlg::OnOK(WPARAM, LPARAM) {
  if (!UpdateData(TRUE)) return 0;
  mode = GetCheckedRadioButton(this, IDC_RAD_INPUT_CHINESE, IDC_RAD_INPUT_PINYIN) == IDC_RAD_INPUT_CHINESE ? 1 : 0;
  text = CleanLyrics(text, mode);
  EndDialog(DIALOG_OK);
  return 0;
}
