// The export's progress: a title, a bar the export moves and a message. The
// user cannot close it; the export's end does.
#pragma once

#include <string>

#include "ui_wnd_handler.h"
#include "zova_dialog.h"

// What the run answers when the export's end closed the dialog.
constexpr int PROGRESS_CLOSED = 100;

class CProgressDlg : public LibUIDK::CUIWnd {
public:
  CProgressDlg();
  int SetSkinWindowId() override { return m_skinWindowId = IDW_PROGRESS; }
  void SetTitle(std::u16string title);
  void SetText(std::u16string text);

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroy(WPARAM wParam, LPARAM lParam);

  std::u16string m_title;
  std::u16string m_text;
};

class CProgressDlgHandler : public LibUIDK::CUIWndHandler {
public:
  CProgressDlgHandler() : CUIWndHandler(IDW_PROGRESS) {}
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;
};
