// The batch-lyrics dialog: many lyrics typed at once, as Chinese
// characters or as pinyin.
#pragma once

#include "zova_dialog.h"

class CBatInputLyricsDlg : public CZovaDialog {
public:
  int SetSkinWindowId() override { return m_skinWindowId = IDW_BAT_INPUT_LYRICS; }
  void DoDataExchange(CDataExchange* pDX) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  int mode = 1;  // 1 Chinese characters, 0 pinyin
  CString text;

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnOK(WPARAM wParam, LPARAM lParam);
};

// Drops line breaks, ASCII digits and punctuation but the hyphen-minus,
// and in Chinese mode the spaces; letters and everything above ASCII stay.
CString CleanLyrics(const CString& text, int mode);
