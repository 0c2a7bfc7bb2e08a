// Device contexts over a window's back buffer: the one WM_PAINT draws with,
// and the one for drawing outside a paint (guides while dragging), which
// reaches the screen when the buffer is next shown.
#pragma once

#include "dc.h"
#include "wnd.h"

struct PAINTSTRUCT {
  HDC hdc;
  BOOL fErase;
  RECT rcPaint;
};

class CPaintDC : public CDC {
public:
  explicit CPaintDC(CWnd* wnd);
  ~CPaintDC() override;
  PAINTSTRUCT m_ps{};

private:
  CWnd* m_wnd;
};

class CClientDC : public CDC {
public:
  explicit CClientDC(CWnd* wnd);
  ~CClientDC() override;

private:
  HWND m_hWnd;
};

using CWindowDC = CClientDC;
