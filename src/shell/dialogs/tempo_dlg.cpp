/*
 * Edits a tempo mark's place and speed. The caller sets beatsPerBar and maxTickOffset before the
 * run, as they bound the beat and the offset; with their defaults only beat 1 and offset 0 pass.
 */
#include "tempo_dlg.h"

#include "data_exchange.h"

const AFX_MSGMAP* CAddTempoDlg::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CZovaDialog::GetThisMessageMap(),
      {MapMessage(WM_CREATE, &CAddTempoDlg::OnCreate), MapCommand(IDC_BTN_OK, &CAddTempoDlg::OnOK)}};
  return &map;
}

void CAddTempoDlg::DoDataExchange(CDataExchange* pDX) {
  DDX_Text(pDX, IDC_EDT_BAR, bar);
  // A bar outside the timeline would put the mark at a tick nothing can show.
  DDV_MinMaxInt(pDX, bar, 0, DIALOG_BAR_LAST);
  DDX_Text(pDX, IDC_EDT_BEAT, beat);
  DDV_MinMaxInt(pDX, beat, 1, beatsPerBar);
  DDX_Text(pDX, IDC_EDT_TEMPO, bpm);
  DDV_MinMaxFloat(pDX, bpm, TEMPO_BPM_MIN, TEMPO_BPM_MAX);
  DDX_Text(pDX, IDC_EDT_QUANTIZED_TIME, tickOffset);
  DDV_MinMaxInt(pDX, tickOffset, 0, maxTickOffset);
}

LRESULT CAddTempoDlg::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  SetSpinRange(this, IDC_SPN_TEMPO, static_cast<int>(TEMPO_BPM_MIN), static_cast<int>(TEMPO_BPM_MAX),
               static_cast<int>(bpm));
  SetSpinRange(this, IDC_SPN_BEAT, 1, beatsPerBar, beat);
  SetSpinRange(this, IDC_SPN_QUANTIZED_TIME, 0, maxTickOffset, tickOffset);
  // A locked mark keeps its place, and only its BPM can be changed.
  if (locked)
    DisableControls(this, {IDC_EDT_BAR, IDC_EDT_BEAT, IDC_SPN_BEAT, IDC_EDT_QUANTIZED_TIME, IDC_SPN_QUANTIZED_TIME});
  // After the spins, which hold whole numbers only: a bpm of 120.5 puts the spin at 120, while the
  // edit is filled from the field itself.
  UpdateData(FALSE);
  return 0;
}

LRESULT CAddTempoDlg::OnOK(WPARAM, LPARAM) {
  // A value out of range keeps the dialog open.
  if (UpdateData(TRUE)) EndDialog(DIALOG_OK);
  return 0;
}
