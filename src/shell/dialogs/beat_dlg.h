// The time-signature dialog: the bar a signature starts at, its numerator
// and its denominator.
#pragma once

#include "zova_dialog.h"

class CAddBeatDlg : public CZovaDialog {
public:
  explicit CAddBeatDlg(int locked) : locked(locked) {}
  int SetSkinWindowId() override { return m_skinWindowId = IDW_ADD_BEAT; }
  void DoDataExchange(CDataExchange* pDX) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  int locked;
  int bar = 0;
  int numerator = 4;
  int denominator = 4;

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnOK(WPARAM wParam, LPARAM lParam);
};

// The denominator list's item for a denominator: the largest power of two
// not above it, from 1 to 32; -1 (nothing chosen) below 1.
int DenominatorIndex(int denominator);
