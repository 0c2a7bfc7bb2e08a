// The tempo dialog: a tempo mark's position (bar, beat from 1 and a tick
// offset inside the beat) and its BPM.
#pragma once

#include "zova_dialog.h"

constexpr int DIALOG_BAR_LAST = 999;
constexpr float TEMPO_BPM_MIN = 20.0f;
constexpr float TEMPO_BPM_MAX = 400.0f;

class CAddTempoDlg : public CZovaDialog {
public:
  explicit CAddTempoDlg(int locked) : locked(locked) {}
  int SetSkinWindowId() override { return m_skinWindowId = IDW_ADD_TEMPO; }
  void DoDataExchange(CDataExchange* pDX) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  int bar = 0;
  int beat = 1;
  float bpm = 120.0f;
  int tickOffset = 0;
  int beatsPerBar = 1;
  int maxTickOffset = 0;
  int locked;

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnOK(WPARAM wParam, LPARAM lParam);
};
