/*
 * Gives the dialogs their common endings and two helpers for their controls. A derived dialog
 * chains its message map to this one, so its own entry for a button is found first and these
 * answer the rest.
 */
#include "zova_dialog.h"

#include "spin.h"

const AFX_MSGMAP* CZovaDialog::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CUIWnd::GetThisMessageMap(),
      {MapCommand(IDC_BTN_OK, &CZovaDialog::OnDialogOK), MapCommand(IDC_BTN_CANCEL, &CZovaDialog::OnDialogCancel),
       MapCommand(IDCANCEL, &CZovaDialog::OnEscape)}};
  return &map;
}

LRESULT CZovaDialog::OnDialogOK(WPARAM, LPARAM) {
  EndDialog(DIALOG_OK);
  return 0;
}

LRESULT CZovaDialog::OnDialogCancel(WPARAM, LPARAM) {
  EndDialog(DIALOG_CANCEL);
  return 0;
}

// A click of the cancel button, so that the dialog's own cancel runs; a
// dialog without one is closed as by its close box.
LRESULT CZovaDialog::OnEscape(WPARAM, LPARAM) {
  CWnd* cancel = GetDlgItem(IDC_BTN_CANCEL);
  if (!cancel) {
    SendMessage(WM_SYSCOMMAND, SC_CLOSE, 0);
  } else if (cancel->IsWindowEnabled()) {
    // Sent as a real click rather than a direct call, so a derived dialog's entry can answer. A
    // disabled cancel button makes Esc do nothing.
    SendMessage(WM_COMMAND, MAKEWPARAM(IDC_BTN_CANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel->GetSafeHwnd()));
  }
  return 0;
}

void SetSpinRange(CWnd* dialog, int id, int lower, int upper, int pos) {
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(dialog->GetDlgItem(id))) {
    // The range goes first, since a position is held to the range in force.
    spin->SetRange32(lower, upper);
    spin->SetPos(pos);
  }
}

void DisableControls(CWnd* dialog, std::initializer_list<int> ids) {
  for (int id : ids) {
    if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(FALSE);
  }
}
