/*
 * Gives the controls their creation, parent notices and background painting, plus text conversion
 * between CString and QString. Notices are sent, not posted, so the parent's handler has finished
 * when the call returns.
 */
#include "control_wnd.h"

#include "dc.h"

namespace kit {

QString ToQString(const CString& text) {
  // The length is passed along, so the copy does not depend on a terminator.
  return QString(reinterpret_cast<const QChar*>(text.GetString()), text.GetLength());
}

CString FromQString(const QString& text) {
  return CString(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<int>(text.size()));
}

BOOL ControlWnd::CreateControl(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  WNDCLASS wc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = className;
  AfxRegisterClass(&wc);
  return Create(className, text, style, rect, parent, id);
}

void ControlWnd::NotifyCommand(WORD code) {
  CWnd* parent = GetParent();
  if (!parent) return;
  // The id shares wParam with the code and is cut to 16 bits: 0x10005 would arrive as 5.
  parent->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(GetDlgCtrlID()), code),
                      reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

LRESULT ControlWnd::NotifyParent(NMHDR& header, UINT code) {
  CWnd* parent = GetParent();
  if (!parent) return 0;
  header.hwndFrom = GetSafeHwnd();
  header.idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  header.code = code;
  return parent->SendMessage(WM_NOTIFY, header.idFrom, reinterpret_cast<LPARAM>(&header));
}

bool ControlWnd::PaintParentBitmap(CDC& dc) {
  CWnd* parent = GetParent();
  if (!parent) return false;
  auto* bitmap = reinterpret_cast<CBitmap*>(parent->SendMessage(WM_IUI_QUERY_BKBITMAP, 0, 0));
  if (!bitmap) return false;
  CRect rect;
  GetClientRect(&rect);
  // The rectangle becomes the parent's coordinates: a control of 80 by 20 at (40, 10) copies that
  // area of the bitmap to its own origin.
  MapWindowPoints(parent, &rect);
  if (QPainter* painter = dc.GetPainter()) {
    painter->drawImage(QPoint(0, 0), *bitmap->GetQImage(), QRect(rect.left, rect.top, rect.Width(), rect.Height()));
  }
  return true;
}

}  // namespace kit

namespace kit {

void ControlWnd::PaintBackground(CDC& dc) {
  // A zero from DrawSkinBackground ends the painting here; the face colour is filled in only for
  // other results.
  if (PaintParentBitmap(dc) || DrawSkinBackground(&dc) == 0) return;
  CRect client;
  GetClientRect(&client);
  dc.FillSolidRect(&client, GetSysColor(COLOR_BTNFACE));
}

}  // namespace kit
