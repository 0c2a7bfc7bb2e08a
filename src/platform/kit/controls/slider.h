// The skinned slider: a range, a position kept inside it, pictures for the
// background and the thumb, and an optional tracking tool tip.
#pragma once

#include <QLabel>
#include <QPointer>

#include "control_wnd.h"
#include "picture_cache.h"
#include "skin.h"
#include "slider_look.h"

constexpr DWORD TBS_HORZ = 0x0000;
constexpr DWORD TBS_VERT = 0x0002;
constexpr int TB_LINEUP = 0;
constexpr int TB_LINEDOWN = 1;
constexpr int TB_PAGEUP = 2;
constexpr int TB_PAGEDOWN = 3;
constexpr int TB_THUMBPOSITION = 4;
constexpr int TB_THUMBTRACK = 5;
constexpr int TB_TOP = 6;
constexpr int TB_BOTTOM = 7;
constexpr int TB_ENDTRACK = 8;

namespace LibUIDK {

// While the pointer moves over a slider with a tracking tool tip, the parent
// gets WM_IUI_GET_TIP_TEXT with wParam a CString* holding the default text
// (the position) that it may rewrite, and lParam the slider.
//
// A press on the thumb drags it: WM_HSCROLL (WM_VSCROLL when vertical) with
// TB_THUMBTRACK and the position on every change, then TB_THUMBPOSITION and
// TB_ENDTRACK at the release, then NM_RELEASEDCAPTURE. A press beside the
// thumb pages a fifth of the range towards the pointer (TB_PAGEUP or
// TB_PAGEDOWN, then TB_ENDTRACK). lParam is always the slider's window. A
// vertical slider has its minimum at the top.
class CSliderCtrlEx : public kit::ControlWnd {
public:
  ~CSliderCtrlEx() override;
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  using CWnd::Create;

  void SetRange(int min, int max, BOOL redraw = FALSE);
  int GetRangeMin() const { return m_look.min; }
  int GetRangeMax() const { return m_look.max; }
  // Kept inside the range; repaints and tells nobody.
  void SetPos(int pos);
  int GetPos() const { return m_look.pos; }
  // Pixels kept free of the thumb at the start and end of the track.
  virtual void SetTrackMargins(int start, int end);
  void GetTrackMargins(int& start, int& end) const;

  // A combined picture holds the four states side by side (normal, hover,
  // pressed, disabled); the other form takes one picture per state, and the
  // normal one stands in for a missing one. The slider's background
  // pictures are its look's and stand for the control base's.
  void SetBkCombineImage(LPCTSTR name);
  void SetBkImages(LPCTSTR normal, LPCTSTR disabled);
  void SetThumbCombineImage(LPCTSTR name);
  void SetThumbImages(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled);
  CSize GetThumbSize() const;
  // The track up to the thumb drawn filled.
  void SetFill(BOOL fill) {
    m_look.fill = fill != FALSE;
    Invalidate();
  }
  BOOL GetFill() const { return m_look.fill; }

  // Takes the pictures and fill of a skin style (<style kind="slider" bk=
  // thumb= fill=>); FALSE when the skin has no such style.
  BOOL SetSkinStyle(LPCTSTR name);
  // Applies skin attributes: bk, bkdisabled, thumb, thumbhover,
  // thumbpressed, thumbdisabled, bkcombine, thumbcombine, fill.
  void ApplySkinAttributes(const SkinAttributes& attributes);

  // Switches the tracking tool tip on; it stands at the pointer plus the
  // offset while the pointer is over the slider.
  BOOL AddToolTip(CPoint offset = CPoint(12, 20));
  bool IsToolTipShown() const;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Drag state, readable by name through WM_IUI_GET_MEMBER.
  BOOL m_bCaptureThumb = FALSE;
  CPoint m_ptDragThumb;
  int m_nDragPos = 0;
  CRect m_rcTrackingThumb;
  BOOL m_bIsMouseOverThumb = FALSE;
  BOOL m_bIsMouseOver = FALSE;

protected:
  // The thumb's rectangle for a position, in client coordinates.
  virtual CRect ThumbRect(int pos) const;
  // The position under a client point while dragging from the press.
  virtual int DragPosition(CPoint point) const;
  virtual void DrawSlider(CDC& dc);
  void* MemberAddress(const char16_t* name);
  // The keyboard (slider_keys.cpp); true when the key is the slider's.
  bool OnSliderKey(UINT key);
  int VisualState(bool thumb) const;
  CSize ClientSize() const;

  kit::SliderLook m_look;

private:
  bool IsVertical() const { return (GetStyle() & TBS_VERT) != 0; }
  void Notify(int code);
  void UpdateToolTip(CPoint client);
  void HideToolTip();
  QPointer<QLabel> m_tip;
  CPoint m_tipOffset;
};

}  // namespace LibUIDK
