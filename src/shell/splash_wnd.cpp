#include "splash_wnd.h"

#include "paint.h"

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& CCSplashWndHandler::GetHandlerTable() const {
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{Message(WM_CREATE, &CCSplashWndHandler::Empty)};
  return table;
}

CSplashWnd::CSplashWnd() { SetHandler(std::make_unique<CCSplashWndHandler>()); }

CSplashWnd::~CSplashWnd() {
  for (LibUIDK::HKITIMAGE& frame : frames) LibUIDK::ReleaseImage(frame);
}

const AFX_MSGMAP* CSplashWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CUIWnd::GetThisMessageMap(),
      {MapMessage(WM_CREATE, &CSplashWnd::OnCreate), MapMessage(WM_TIMER, &CSplashWnd::OnTimer)}};
  return &map;
}

LRESULT CSplashWnd::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  startTick = GetTickCount();
  SetTimer(TIMER_SPLASH, SPLASH_PERIOD_MS);
  return 0;
}

LRESULT CSplashWnd::OnTimer(WPARAM wParam, LPARAM) {
  if (wParam != TIMER_SPLASH) return Default();
  if (GetTickCount() - startTick >= SPLASH_SHOWN_MS) {
    KillTimer(TIMER_SPLASH);
    EndDialog(1);
  }
  // A slow machine's late ticks stay on the last frame.
  if (counter < SPLASH_FRAMES) ShowFrame(counter++);
  Invalidate(TRUE);
  return Default();
}

// A frame is decoded when it is first shown and freed when the next one is,
// as none is shown twice: start-up holds one frame, not all of them.
void CSplashWnd::ShowFrame(int index) {
  if (index > 0) LibUIDK::ReleaseImage(frames[static_cast<std::size_t>(index - 1)]);
  CString name;
  name.Format(u"Splash\\SS_loop-%02d.png", index + 1);
  current = &frames[static_cast<std::size_t>(index)];
  *current = LibUIDK::GetImage(name.str());
}

int CSplashWnd::DrawBackground(CDC* pDC) {
  // No frame is selected before the first tick.
  if (!current) return CUIWnd::DrawBackground(pDC);
  CRect client;
  GetClientRect(&client);
  LibUIDK::DrawImage(pDC, *current, &client);
  DrawWindowlessChildren(pDC);
  return 0;
}
