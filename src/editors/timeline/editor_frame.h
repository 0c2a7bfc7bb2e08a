// What the editors take from the main window without knowing its class:
// the document it holds (the main window's handle is the document's), and
// the program-wide quantize and grid divisions it sets. The shell names the
// document when its main window is made; until then the views work on none.
#pragma once

#include "win_types.h"

class CZovaDoc;

void SetEditorDocument(CZovaDoc* doc);
CZovaDoc* GetEditorDocument();
// The document's main window, or null.
HWND GetMainFrameWindow();

// One of 1, 2, 4, 8, 16, 32, 64; both 16 when the program starts. Values
// outside that set are ignored.
int GetQuantizeSetting();
int GetGridSetting();
void SetQuantizeSetting(int division);
void SetGridSetting(int division);
