// The splash: an animation of the skin's frames, run modally for about two
// seconds before the main window exists.
#pragma once

#include <array>
#include <cstdint>

#include "Resource.h"
#include "ui_wnd.h"
#include "ui_wnd_handler.h"

constexpr int SPLASH_FRAMES = 72;
constexpr UINT_PTR TIMER_SPLASH = 1;
constexpr UINT SPLASH_PERIOD_MS = 40;
constexpr std::uint32_t SPLASH_SHOWN_MS = 2000;

class CCSplashWndHandler : public LibUIDK::CUIWndHandler {
public:
  CCSplashWndHandler() : CUIWndHandler(IDW_SPLASH) {}
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;
};

class CSplashWnd : public LibUIDK::CUIWnd {
public:
  // Shows the frames "Splash\SS_loop-01.png" to "-72", one a tick; one that
  // cannot be loaded stays null and shows nothing.
  CSplashWnd();
  ~CSplashWnd() override;
  int SetSkinWindowId() override { return m_skinWindowId = IDW_SPLASH; }
  int DrawBackground(CDC* pDC) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  int GetShownFrame() const { return counter - 1; }

private:
  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnTimer(WPARAM wParam, LPARAM lParam);
  void ShowFrame(int index);

  std::array<LibUIDK::HKITIMAGE, SPLASH_FRAMES> frames{};
  LibUIDK::HKITIMAGE* current = nullptr;
  int counter = 0;
  std::uint32_t startTick = 0;
};
