/*
 * Gives the text to the tool's widget; without a widget nothing is set.
 */
#include "tool_tip.h"

#include <QWidget>

#include "control_wnd.h"

BOOL CToolTipCtrl::AddTool(CWnd* tool, LPCTSTR text) {
  QWidget* w = tool ? tool->GetWidget() : nullptr;
  if (!w) return FALSE;
  w->setToolTip(kit::ToQString(text));
  return TRUE;
}
