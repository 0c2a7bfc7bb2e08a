// The windowless slider: the window slider's look, drawn by its host into
// the host's context (WM_IUI_WL_DRAW) and worked through the host's input.
#pragma once

#include "slider.h"
#include "slider_look.h"
#include "wl_wnd.h"

namespace LibUIDK {

// Class text "IUIWL_Slider"; TBS_VERT in the style stands it up, its minimum
// at the top. A press on the thumb drags it; a press beside it pages a fifth
// of the range towards the pointer. The host hears every change the user
// makes as WM_VSCROLL (WM_HSCROLL when lying) with the code in the low word
// and the position in the high word, lParam the control: TB_THUMBTRACK while
// dragging, then TB_THUMBPOSITION; TB_PAGEUP or TB_PAGEDOWN for a page;
// TB_ENDTRACK last.
class CWLSliderCtrl : public CWLWnd {
public:
  static constexpr const char16_t* kClassName = u"IUIWL_Slider";

  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id, CWLWnd* wlParent = nullptr);
  using CWLWnd::Create;

  void SetRange(int min, int max, BOOL redraw = FALSE);
  int GetRangeMin() const { return m_look.min; }
  int GetRangeMax() const { return m_look.max; }
  // Kept inside the range; repaints and tells nobody.
  void SetPos(int pos);
  int GetPos() const { return m_look.pos; }
  // Takes the pictures and fill of a skin style; FALSE when the skin has
  // no such style.
  BOOL SetSkinStyle(LPCTSTR name);
  void ApplySkinAttributes(const SkinAttributes& attributes);

  int Draw(CDC* pDC) override;
  void OnKitMouse(UINT message, WPARAM wParam, CPoint pt, int hitCode) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
  bool IsVertical() const { return (GetStyle() & TBS_VERT) != 0; }
  CSize Size() const;
  int ThumbState() const;
  // A drag lasts while the control holds the capture: disabling or hiding
  // it mid-drag ends both.
  bool Dragging() const;
  // Tells the host; false when the control went away meanwhile.
  bool Notify(int code);

  kit::SliderLook m_look;
  bool m_dragging = false;
  bool m_overThumb = false;
  CPoint m_dragPoint;
  int m_dragPos = 0;
};

}  // namespace LibUIDK
