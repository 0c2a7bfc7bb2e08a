/*
 * Registers a window class under the caller's name with one fixed style, cursor and background.
 */
#include "view_class.h"

#include "dc.h"

BOOL RegisterViewClass(LPCTSTR className) {
  WNDCLASS wc;
  wc.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.background = COLOR_WINDOW + 1;
  wc.lpszClassName = className;
  return AfxRegisterClass(&wc);
}
