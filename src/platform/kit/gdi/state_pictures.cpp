/*
 * Sets, measures and draws the pictures of a control by state. Changes to a slot go through
 * assign, and while a combined picture is set, Size and Draw use it and ignore those set per
 * state.
 */
#include "state_pictures.h"

namespace kit {

namespace {

void assign(LibUIDK::HKITIMAGE& slot, LPCTSTR name) {
  // A null name counts as empty, and a slot that holds nothing is not handed to ReleaseImage.
  if (name && *name) {
    LibUIDK::AssignImage(slot, name);
  } else if (slot) {
    LibUIDK::ReleaseImage(slot);
  }
}

}  // namespace

void StatePictures::SetCombined(LPCTSTR name) { assign(m_combined, name); }

void StatePictures::Set(int state, LPCTSTR name) {
  if (state >= 0 && state < kStates) assign(m_single[state], name);
}

void StatePictures::SetEach(LPCTSTR normal, LPCTSTR highlight, LPCTSTR pressed, LPCTSTR disabled) {
  const LPCTSTR names[kStates] = {normal, highlight, pressed, disabled};
  for (int i = 0; i < kStates; ++i) Set(i, names[i]);
}

void StatePictures::Release() {
  assign(m_combined, nullptr);
  for (LibUIDK::HKITIMAGE& picture : m_single) assign(picture, nullptr);
}

bool StatePictures::HasAlphaChannel() const {
  // The normal picture speaks for the other single ones, which are not asked.
  return (m_combined && m_combined->HasAlphaChannel()) || (m_single[0] && m_single[0]->HasAlphaChannel());
}

CSize StatePictures::Size() const {
  if (m_combined) return CSize(m_combined->GetWidth() / kStates, m_combined->GetHeight());
  if (m_single[0]) return CSize(m_single[0]->GetWidth(), m_single[0]->GetHeight());
  return CSize();
}

int StatePictures::Draw(CDC* dc, int state, const RECT* dest, POINT resize) const {
  // This check must come first: Single indexes m_single without one.
  if (state < 0 || state >= kStates) return -1;
  const bool stretch = resize.x == 0 && resize.y == 0;
  if (m_combined) {
    // Integer division: a strip 103 wide gives cells of 25, so state 2 reads x from 50 to 75.
    const int w = m_combined->GetWidth() / kStates;
    const CRect source(w * state, 0, w * (state + 1), m_combined->GetHeight());
    return stretch ? LibUIDK::DrawImage(dc, m_combined, dest, &source)
                   : LibUIDK::DrawImage(dc, m_combined, dest, &source, resize);
  }
  LibUIDK::HKITIMAGE picture = Single(state);
  if (!picture) return -1;
  return stretch ? LibUIDK::DrawImage(dc, picture, dest) : LibUIDK::DrawImage(dc, picture, dest, resize);
}

}  // namespace kit
