/*
 * Makes a control's real window where a skin placeholder lies, and paints such controls through an
 * off-screen bitmap.
 */
#include "control_window.h"

#include "gdi_objects.h"
#include "paint.h"
#include "view_class.h"

BOOL CreateOverPlaceholder(CWnd* wnd, LPCTSTR className, DWORD style, LibUIDK::CWLWnd* placeholder, CWnd* parent,
                           UINT id) {
  if (!wnd || !placeholder || !RegisterViewClass(className)) return FALSE;
  CRect rect;
  placeholder->GetRectInParent(&rect);
  // The qualified call goes straight to the plain window creation, past any Create the control
  // declares itself.
  if (!wnd->CWnd::Create(className, u"", style, rect, parent, id)) return FALSE;
  if (auto* bound = dynamic_cast<LibUIDK::CRectCtrl*>(placeholder)) bound->AddBindWindow(wnd);
  return TRUE;
}

void PaintBuffered(CWnd* wnd, const std::function<void(CDC*)>& draw) {
  CPaintDC dc(wnd);
  CRect client;
  wnd->GetClientRect(&client);
  CBitmap bitmap;
  bitmap.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  CBitmap* old = memory.SelectObject(&bitmap);
  draw(&memory);
  memory.Flush();
  dc.BitBlt(0, 0, client.Width(), client.Height(), &memory, 0, 0, SRCCOPY);
  // The bitmap is taken out of the context before both are destroyed.
  memory.SelectObject(old);
}
