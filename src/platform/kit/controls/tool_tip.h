// Static tool tips.
#pragma once

#include "wnd.h"

// Static tool tips: the text shows while the pointer rests on the tool.
class CToolTipCtrl {
public:
  BOOL Create(CWnd*) { return TRUE; }
  BOOL AddTool(CWnd* tool, LPCTSTR text);
  void UpdateTipText(LPCTSTR text, CWnd* tool) { AddTool(tool, text); }
  void DelTool(CWnd* tool) { AddTool(tool, u""); }
};
