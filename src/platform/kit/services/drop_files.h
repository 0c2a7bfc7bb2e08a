// Files dropped on a window: Qt's drops of local files become WM_DROPFILES
// with a drop handle the window queries and finishes.
#pragma once

#include <vector>

#include "wnd.h"

struct HDROP__;
using HDROP = HDROP__*;

// Lets the window take dropped files (or stop taking them). Windows created
// with WS_EX_ACCEPTFILES take them from the start.
void DragAcceptFiles(HWND wnd, BOOL accept);
// index 0xFFFFFFFF answers the count; a null buffer the length of a path;
// otherwise the path is copied, cut to size - 1 characters and terminated,
// and the count of characters copied is answered. 0 for a bad index.
UINT DragQueryFile(HDROP drop, UINT index, LPTSTR buffer, UINT size);
// The point of the drop in the window's client coordinates.
BOOL DragQueryPoint(HDROP drop, POINT* point);
void DragFinish(HDROP drop);

namespace kit {
// What a drop of these paths at a client point does: WM_DROPFILES to the
// window (wParam the drop handle), which finishes the drop with DragFinish.
// A drop with no local file sends nothing.
void DeliverDroppedFiles(HWND wnd, const std::vector<CString>& paths, POINT point);
}  // namespace kit
