// The window class the program's own views and controls register: redrawn
// whole on size changes, double clicks on, the arrow cursor, the window
// colour behind. Registering a name again keeps the first class, so every
// view of a class may register it.
#pragma once

#include "wnd.h"

BOOL RegisterViewClass(LPCTSTR className);
