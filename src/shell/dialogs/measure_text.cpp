/*
 * Measures with a copy of the font in a memory DC, so that no window is needed and nothing is
 * drawn.
 */
#include "measure_text.h"

#include "dc.h"

int MeasureTextWidth(const CString* text, CFont* font) {
  if (!text || !font) return 0;
  LOGFONTW description{};
  font->GetLogFont(&description);
  CFont measured;
  measured.CreateFontIndirect(&description);
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CFont* old = dc.SelectObject(&measured);
  CRect rect(0, 0, 100, 100);
  // DT_CALCRECT fits the rectangle to the text, so its starting size sets no limit.
  dc.DrawText(*text, &rect, DT_SINGLELINE | DT_CALCRECT);
  dc.SelectObject(old);
  return rect.Width();
}
