// The common ground of the kit's standard controls: a registered class per
// kind, the notices they send their parent, and text across to Qt.
#pragma once

#include <QString>

#include "ui_wnd.h"
#include "wnd.h"

class CDC;

namespace kit {

QString ToQString(const CString& text);
CString FromQString(const QString& text);

class ControlWnd : public CWnd, public LibUIDK::CControlBase {
protected:
  // Registers the kind's class (double clicks off, the arrow cursor) and
  // creates the control.
  BOOL CreateControl(LPCTSTR className, LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id);
  // WM_COMMAND to the parent: low word the id, high word the code, lParam
  // this control's window.
  void NotifyCommand(WORD code);
  // WM_NOTIFY to the parent with the header filled in; answers the reply.
  LRESULT NotifyParent(NMHDR& header, UINT code);
  // Paints the part of the parent's picture under this control when the
  // parent answers WM_IUI_QUERY_BKBITMAP with a bitmap of its client area;
  // false when it answers none.
  bool PaintParentBitmap(CDC& dc);
  // What lies behind the control: the parent's bitmap, else the parent's
  // skin background, else the face colour.
  void PaintBackground(CDC& dc);
};

}  // namespace kit
