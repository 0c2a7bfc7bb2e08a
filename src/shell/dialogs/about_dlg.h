// The about box: the version, the maker's notice and the home page.
#pragma once

#include "ui_wnd_handler.h"
#include "zova_dialog.h"

// The skin window and the handler class below both go by IDW_ABOUT, so a change of id has to reach
// both.
class CAboutDlg : public CZovaDialog {
public:
  CAboutDlg();
  // The assignment is also the answer: one call stores the id in m_skinWindowId and returns it.
  int SetSkinWindowId() override { return m_skinWindowId = IDW_ABOUT; }
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
};

class CAboutDlgHandler : public LibUIDK::CUIWndHandler {
public:
  CAboutDlgHandler() : CUIWndHandler(IDW_ABOUT) {}
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;
  int OnCreate(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnHomePage(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
};
