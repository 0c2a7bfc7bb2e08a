/*
 * Lets the user pick one track from a list. AddTrack must fill the rows before the run, as
 * OnCreate copies them into the list once. Selection changes switch the OK button, and OnOK copies
 * the selected row into the chosen fields. After a cancelled run chosenRow is still -1.
 */
#include "select_track_dlg.h"

#include <cstdlib>

#include "ansi_text.h"
#include "dialogs.h"
#include "list_ctrl.h"

const AFX_MSGMAP* CSelectTrackDlg::GetThisMessageMap() {
  using D = CSelectTrackDlg;
  // A class's own entries are searched before its base's, so this OnOK replaces OnDialogOK and
  // must end the run itself.
  static const AFX_MSGMAP map{CZovaDialog::GetThisMessageMap(),
                              {MapMessage(WM_CREATE, &D::OnCreate), MapCommand(IDC_BTN_OK, &D::OnOK),
                               MapNotify(LVN_ITEMCHANGED, IDC_LSTCTRL_TRACK, &D::OnItemChanged)}};
  return &map;
}

int CSelectTrackDlg::AddTrack(std::u16string number, std::u16string name, int noteCount) {
  rows.push_back({std::move(number), std::move(name), noteCount});
  return 0;
}

CListCtrl* CSelectTrackDlg::List() const { return dynamic_cast<CListCtrl*>(GetDlgItem(IDC_LSTCTRL_TRACK)); }

int CSelectTrackDlg::GetSelectedRow() const {
  const CListCtrl* list = List();
  return list ? list->GetNextItem(-1, LVNI_SELECTED) : -1;
}

LRESULT CSelectTrackDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  // Nothing is selected yet; OnItemChanged enables the button when a row is.
  DisableControls(this, {IDC_BTN_OK});
  CListCtrl* list = List();
  if (!list) return 0;
  list->InsertColumn(0, u"No.", LVCFMT_LEFT, 50);
  list->InsertColumn(1, u"音轨名", LVCFMT_LEFT, 350);
  list->InsertColumn(2, u"音符数", LVCFMT_LEFT, 50);
  for (const MidiTrackRow& row : rows) {
    const int index = list->InsertItem(list->GetItemCount(), CString(row.number));
    list->SetItemText(index, 1, CString(row.name));
    CString count;
    count.Format(u"%d", row.noteCount);
    list->SetItemText(index, 2, count);
  }
  return 0;
}

LRESULT CSelectTrackDlg::OnItemChanged(WPARAM, LPARAM) {
  // The notice also comes when a row loses its selection, so the state is read afresh.
  if (CWnd* ok = GetDlgItem(IDC_BTN_OK)) ok->EnableWindow(GetSelectedRow() >= 0);
  return 0;
}

LRESULT CSelectTrackDlg::OnOK(WPARAM, LPARAM) {
  if (!UpdateData(TRUE)) return 0;
  const int row = GetSelectedRow();
  // A valid row also proves that the list exists, since GetSelectedRow gives -1 without one; the
  // code below relies on it.
  if (row < 0) {
    MessageBox(GetSafeHwnd(), u"请选中一行！", nullptr, MB_OK | MB_ICONERROR);
    return 0;
  }
  const CListCtrl* list = List();
  chosenRow = row;
  chosenNumber = list->GetItemText(row, 0).str();
  chosenName = list->GetItemText(row, 1).str();
  // The count is read back from the text OnCreate wrote: 12 became "12" and becomes 12 again.
  chosenNoteCount = std::atoi(ToUtf8(list->GetItemText(row, 2).str()).c_str());
  EndDialog(DIALOG_OK);
  return 0;
}
