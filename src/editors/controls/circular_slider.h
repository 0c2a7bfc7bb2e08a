// A slider drawn as a round knob: the thumb travels on an arc around the
// centre, the arc up to the value is filled and the value may be written in
// the middle. The base slider keeps the range, position, pictures, keyboard
// and drag state; the knob replaces its line by angles.
//
// Knob angles are degrees clockwise from the bottom (6 o'clock): 0 bottom,
// 90 left, 180 top, 270 right. The arc runs from the start margin s to
// 360 - e (the end margin); the part across the bottom between them is dead.
#pragma once

#include "gdi_objects.h"
#include "slider.h"

class CCircularSliderCtrl : public LibUIDK::CSliderCtrlEx {
public:
  ~CCircularSliderCtrl() override;

  // Reinterpreted as the arc's start and end angles, each taken modulo 360.
  void SetTrackMargins(int start, int end) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  // Made over a windowless placeholder and bound to it; FALSE when the
  // window cannot be made.
  virtual BOOL CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id);
  // -1 when the range is empty, else 0.
  virtual int DrawKnob(CDC* pDC);
  // The thumb's rectangle at the current position; untouched when there is
  // no thumb (an empty range or no orbit).
  virtual void GetThumbRect(LPRECT rect);
  using CWnd::Create;

  void SetShowValue(BOOL show) { m_bShowValue = show; }
  void SetPercentSign(BOOL percent) { m_bPercentSign = percent; }
  void SetTextFont(const LOGFONTW& font) { m_lfText = font; }
  void SetTextColor(COLORREF color) { m_crText = color; }
  void SetDisabledTextColor(COLORREF color) { m_crDisabledText = color; }
  void SetOrbitRadius(int radius) { m_nOrbitRadius = radius; }
  int GetOrbitRadius() const { return m_nOrbitRadius; }

  // The knob angle of a client point; false at the very centre, which has
  // no direction.
  bool PointerAngle(CPoint point, float* angle) const;

protected:
  // The base's hit tests and hover use the thumb on its orbit.
  CRect ThumbRect(int pos) const override;

private:
  int ArcLength() const { return 360 - m_look.marginStart - m_look.marginEnd; }
  CRect ThumbRectAt(float knobAngle) const;
  float ValueAngle() const;
  int PositionOfTurn(float degrees) const;
  LRESULT OnPress(WPARAM wParam, LPARAM lParam);
  void OnDrag(CPoint point);
  void NotifyChange(int previous);
  void DrawFilledArc(CDC* pDC, const CRect& client);
  void DrawThumb(CDC* pDC);
  void DrawValue(CDC* pDC, const CRect& client);

  BOOL m_bShowValue = FALSE;
  BOOL m_bPercentSign = TRUE;
  LOGFONTW m_lfText{};
  COLORREF m_crText = RGB(0, 0, 0);
  COLORREF m_crDisabledText = RGB(127, 127, 127);
  int m_nOrbitRadius = 0;
  float m_fDragAngle = 0;
  // The angle turned since the press, followed move by move so that a turn
  // across the bottom does not jump; the value follows it within the range.
  float m_fTurned = 0;
  float m_fLastAngle = 0;
};
