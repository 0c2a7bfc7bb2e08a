// The speech-segment dialog: the line a drawn speech segment says and the
// voice that says it.
#pragma once

#include "segment.h"
#include "ui_wnd_handler.h"
#include "view_messages.h"
#include "zova_dialog.h"

class CAddSegmentDlg : public CZovaDialog {
public:
  // The record of the drawn segment, whose segment the dialog fills.
  CAddSegmentDlg(const NMSEGMENTDRAWN& drawn, int isNew);
  int SetSkinWindowId() override { return m_skinWindowId = IDW_ADD_SEGMENT; }
  void DoDataExchange(CDataExchange* pDX) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  NMSEGMENTDRAWN drawn;
  SpeakSegment* segment;
  CString text;
  CString voiceName;
  int isNew;

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
};

class CAddSegmentDlgHandler : public LibUIDK::CUIWndHandler {
public:
  CAddSegmentDlgHandler() : CUIWndHandler(IDW_ADD_SEGMENT) {}
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;
  int OnCreate(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnOK(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
};
