/*
 * Paints the header's marks and play flags and formats the marks' texts. Tempo and time-signature
 * marks share one routine that fills the rectangle and centres the text, with the colour showing
 * whether they are selected. Flags draw a picture stretched around a resize point and own their
 * two pictures until destruction.
 */
#include "mark_controls.h"

#include "dc.h"

namespace {

int DrawMark(CDC* pDC, const CRect& rect, COLORREF fill, const CString& text) {
  pDC->FillSolidRect(&rect, fill);
  RECT r = rect;
  pDC->DrawText(text, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
  return 0;
}

}  // namespace

CString FormatTempoText(int bpmX100) {
  CString text;
  // The tempo is stored in hundredths, padded to two digits: 12050 gives 120.50 and 9005 gives
  // 90.05.
  text.Format(u"%d.%02d", bpmX100 / 100, bpmX100 % 100);
  return text;
}

CString FormatBeatText(const Beat& beat) {
  CString text;
  text.Format(u"%d/%d", beat.numerator, beat.denominator);
  return text;
}

int CTempoWLCtrl::Draw(CDC* pDC) {
  if (!pDC || !m_pTempo) return 0;
  return DrawMark(pDC, GetRectInHost(), GetCheck() ? TEMPO_MARK_SELECTED_COLOR : MARK_COLOR,
                  FormatTempoText(m_pTempo->bpmX100));
}

int CBeatWLCtrl::Draw(CDC* pDC) {
  if (!pDC || !m_pBeat) return 0;
  return DrawMark(pDC, GetRectInHost(), GetCheck() ? BEAT_MARK_SELECTED_COLOR : MARK_COLOR, FormatBeatText(*m_pBeat));
}

CPPFlagWLCtrl::~CPPFlagWLCtrl() {
  if (m_pEnabledPicture) LibUIDK::ReleaseImage(m_pEnabledPicture);
  if (m_pDisabledPicture) LibUIDK::ReleaseImage(m_pDisabledPicture);
}

void CPPFlagWLCtrl::SetPictures(LPCTSTR enabled, LPCTSTR disabled) {
  LibUIDK::AssignImage(m_pEnabledPicture, enabled);
  LibUIDK::AssignImage(m_pDisabledPicture, disabled);
}

int CPPFlagWLCtrl::SetResizePoint(const POINT* point) {
  if (!point) return -1;
  m_ptResize = *point;
  return 0;
}

int CPPFlagWLCtrl::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return 1;
  CRect rect;
  GetRectInParent(&rect);
  LibUIDK::DrawImage(pDC, IsWindowEnabled() ? m_pEnabledPicture : m_pDisabledPicture, &rect, m_ptResize);
  return 0;
}

int CPPFlagWLCtrl::HitTestDragZone(int, int, BOOL setCursor) {
  // The position is ignored: the whole flag can be dragged while it is enabled and visible.
  if (!IsWindowEnabled() || !IsWindowVisible()) return HTCLIENT;
  if (setCursor) SetCursor(LoadCursor(nullptr, IDC_HAND));
  return HIT_DRAG_BODY;
}
