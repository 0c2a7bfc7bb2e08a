/*
 * Keeps the shared document pointer and the two divisions in file-level variables.
 */
#include "editor_frame.h"

#include "zova_doc.h"

namespace {

CZovaDoc* g_document = nullptr;
int g_quantizeDivision = 16;
int g_gridDivision = 16;

// A power of two has a single bit set: 16 & 15 is 0, but 12 & 11 is 8, so 12 is refused.
bool IsDivision(int division) { return division >= 1 && division <= 64 && (division & (division - 1)) == 0; }

}  // namespace

void SetEditorDocument(CZovaDoc* doc) { g_document = doc; }
CZovaDoc* GetEditorDocument() { return g_document; }
HWND GetMainFrameWindow() { return g_document ? g_document->GetMainWindow() : nullptr; }

int GetQuantizeSetting() { return g_quantizeDivision; }
int GetGridSetting() { return g_gridDivision; }

void SetQuantizeSetting(int division) {
  if (IsDivision(division)) g_quantizeDivision = division;
}

void SetGridSetting(int division) {
  if (IsDivision(division)) g_gridDivision = division;
}
