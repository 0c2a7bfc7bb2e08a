// What the program's own controls share: a window made over a windowless
// placeholder of the skin and bound to it, and a paint through one memory
// bitmap of the client size.
#pragma once

#include <functional>

#include "dc.h"
#include "wl_wnd.h"
#include "wnd.h"

// Registers the class and makes the window over the placeholder's
// rectangle; a rectangle placeholder then carries it along. FALSE when the
// class or the window cannot be made.
BOOL CreateOverPlaceholder(CWnd* wnd, LPCTSTR className, DWORD style, LibUIDK::CWLWnd* placeholder, CWnd* parent,
                           UINT id);

// Answers WM_PAINT: `draw` paints into the memory context, which then goes
// to the screen in one copy.
void PaintBuffered(CWnd* wnd, const std::function<void(CDC*)>& draw);
