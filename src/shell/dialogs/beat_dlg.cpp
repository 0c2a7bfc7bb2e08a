/*
 * Edits a time signature through fields that the caller sets before the run and reads after OK.
 * The bar and numerator travel through the data exchange with range checks, while the denominator
 * is kept as a power of two and shown as a list index.
 */
#include "beat_dlg.h"

#include "data_exchange.h"
#include "dialogs.h"
#include "edit.h"
#include "tempo_dlg.h"

namespace {

// Must equal the number of items OnCreate adds, as DenominatorIndex answers with a place in that
// list.
constexpr int DENOMINATOR_ITEMS = 6;  // 1, 2, 4, 8, 16, 32
constexpr int NUMERATOR_MAX = 255;

CComboBox* DenominatorList(CWnd* dialog) {
  return dynamic_cast<CComboBox*>(dialog->GetDlgItem(IDC_CMB_BEAT_DENOMINATOR));
}

}  // namespace

int DenominatorIndex(int denominator) {
  int index = -1;
  // The last power that still fits wins: 6 gives index 2 (the item 4), 64 stops at index 5 (32),
  // and 0 never enters the loop.
  for (int i = 0; i < DENOMINATOR_ITEMS && (1 << i) <= denominator; ++i) index = i;
  return index;
}

const AFX_MSGMAP* CAddBeatDlg::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CZovaDialog::GetThisMessageMap(),
      {MapMessage(WM_CREATE, &CAddBeatDlg::OnCreate), MapCommand(IDC_BTN_OK, &CAddBeatDlg::OnOK)}};
  return &map;
}

void CAddBeatDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_EDT_BAR_POS, bar);
  DDV_MinMaxInt(pDX, bar, 0, DIALOG_BAR_LAST);
  DDX_Text(pDX, IDC_EDT_BEAT_NUMERATOR, numerator);
  DDV_MinMaxInt(pDX, numerator, 1, NUMERATOR_MAX);
}

LRESULT CAddBeatDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  if (CComboBox* list = DenominatorList(this)) {
    for (const char16_t* item : {u"1", u"2", u"4", u"8", u"16", u"32"}) list->AddString(item);
    list->SetCurSel(DenominatorIndex(denominator));
  }
  SetSpinRange(this, IDC_SPN_BAR_POS, 0, DIALOG_BAR_LAST, bar);
  SetSpinRange(this, IDC_SPN_BEAT_NUMERATOR, 1, NUMERATOR_MAX, numerator);
  // A locked signature keeps its bar; numerator and denominator can still be changed.
  if (locked) DisableControls(this, {IDC_EDT_BAR_POS, IDC_SPN_BAR_POS});
  UpdateData(FALSE);
  return 0;
}

LRESULT CAddBeatDlg::OnOK(WPARAM, LPARAM) {
  if (!UpdateData(TRUE)) return 0;
  CComboBox* list = DenominatorList(this);
  const int selected = list ? list->GetCurSel() : -1;
  if (selected < 0) {
    MessageBox(GetSafeHwnd(), u"请选择拍子的分母！", nullptr, MB_OK | MB_ICONERROR);
    return 0;
  }
  // The reverse of DenominatorIndex: item 3 gives 8.
  denominator = 1 << selected;
  EndDialog(DIALOG_OK);
  return 0;
}
