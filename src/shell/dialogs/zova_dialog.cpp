/*
 * Gives the dialogs their common OK and Cancel and two helpers that set up controls. Derived maps
 * chain to this one, so a class without its own entry for a button ends its run here. Both helpers
 * pass over ids the dialog lacks.
 */
#include "zova_dialog.h"

#include "spin.h"

const AFX_MSGMAP* CZovaDialog::GetThisMessageMap() {
  static const AFX_MSGMAP map{CUIWnd::GetThisMessageMap(),
                              {MapCommand(IDC_BTN_OK, &CZovaDialog::OnDialogOK),
                               MapCommand(IDC_BTN_CANCEL, &CZovaDialog::OnDialogCancel)}};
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

void SetSpinRange(CWnd* dialog, int id, int lower, int upper, int pos) {
  if (auto* spin = dynamic_cast<CSpinButtonCtrl*>(dialog->GetDlgItem(id))) {
    // The range goes first, because a position outside the current range is moved into it.
    spin->SetRange32(lower, upper);
    spin->SetPos(pos);
  }
}

void DisableControls(CWnd* dialog, std::initializer_list<int> ids) {
  for (int id : ids) {
    if (CWnd* control = dialog->GetDlgItem(id)) control->EnableWindow(FALSE);
  }
}
