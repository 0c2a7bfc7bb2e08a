/*
 * Holds a slider's range, position, margins and pictures, and does the geometry and drawing
 * without a window of its own. Callers pass in the size and orientation each time, so nothing has
 * to be updated when the control is resized. ThumbRect turns a position into pixels and DraggedPos
 * turns pixels moved into a position; both scale by TrackLength, which keeps the thumb in step
 * with the pointer.
 */
#include "slider_look.h"

#include <algorithm>

namespace kit {

namespace {

// The thumb's extent along the track when there is no thumb picture; across the track it then
// fills the whole control.
constexpr int kDefaultThumb = 10;

}  // namespace

void SliderLook::SetRange(int newMin, int newMax) {
  min = newMin;
  // A reversed range collapses to its minimum: (10, 5) becomes 10 to 10. This has to precede the
  // clamp below, as std::clamp requires min <= max.
  max = std::max(newMin, newMax);
  pos = std::clamp(pos, min, max);
}

bool SliderLook::SetPos(int newPos) {
  newPos = std::clamp(newPos, min, max);
  if (newPos == pos) return false;
  pos = newPos;
  return true;
}

void SliderLook::SetBkCombineImage(LPCTSTR name) { m_bk.SetCombined(name); }

// Fills the normal and disabled slots only; hover and pressed are left untouched.
void SliderLook::SetBkImages(LPCTSTR normal, LPCTSTR disabled) {
  m_bk.Set(0, normal);
  m_bk.Set(3, disabled);
}

void SliderLook::SetThumbCombineImage(LPCTSTR name) { m_thumb.SetCombined(name); }

void SliderLook::SetThumbImages(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled) {
  m_thumb.SetEach(normal, hover, pressed, disabled);
}

void SliderLook::ApplySkinAttributes(const LibUIDK::SkinAttributes& a) {
  if (a.Has(u"bk")) SetBkImages(a.Get(u"bk"), a.Get(u"bkdisabled"));
  if (a.Has(u"thumb"))
    SetThumbImages(a.Get(u"thumb"), a.Get(u"thumbhover"), a.Get(u"thumbpressed"), a.Get(u"thumbdisabled"));
  // The combined pictures are applied after the separate ones, so they win when a skin gives both.
  // Attributes that are absent change nothing.
  if (a.Has(u"bkcombine")) SetBkCombineImage(a.Get(u"bkcombine"));
  if (a.Has(u"thumbcombine")) SetThumbCombineImage(a.Get(u"thumbcombine"));
  if (a.Has(u"fill")) fill = a.GetInt(u"fill") != 0;
}

void SliderLook::ReleasePictures() {
  m_bk.Release();
  m_thumb.Release();
}

CSize SliderLook::ThumbSize(CSize size, bool vertical) const {
  if (!m_thumb.IsEmpty()) return m_thumb.Size();
  return vertical ? CSize(size.cx, kDefaultThumb) : CSize(kDefaultThumb, size.cy);
}

// The distance the thumb's leading edge can travel, not the length of the control. A width of 200
// with a thumb of 10 and margins of 5 and 5 gives 180. It stops at 0 when the control is too
// small.
int SliderLook::TrackLength(CSize size, bool vertical) const {
  const CSize thumb = ThumbSize(size, vertical);
  const int length = vertical ? size.cy - thumb.cy : size.cx - thumb.cx;
  return std::max(0, length - marginStart - marginEnd);
}

CRect SliderLook::ThumbRect(CSize size, bool vertical, int at) const {
  const CSize thumb = ThumbSize(size, vertical);
  // The test avoids dividing by an empty range. With 0 to 100 and a track of 180, position 25
  // gives an offset of 45; with a start margin of 5 the thumb begins at 50.
  const int offset = max > min ? MulDiv(at - min, TrackLength(size, vertical), max - min) : 0;
  const int start = marginStart + offset;
  if (vertical) {
    const int x = (size.cx - thumb.cx) / 2;
    return CRect(x, start, x + thumb.cx, start + thumb.cy);
  }
  const int y = (size.cy - thumb.cy) / 2;
  return CRect(start, y, start + thumb.cx, y + thumb.cy);
}

int SliderLook::DraggedPos(CSize size, bool vertical, int from, int moved) const {
  const int length = TrackLength(size, vertical);
  // The inverse of ThumbRect: on a track of 180 with a range of 100, moving 9 pixels adds 5. With
  // no room to travel the position stays at the one held at the press.
  const int delta = length > 0 ? MulDiv(moved, max - min, length) : 0;
  return std::clamp(from + delta, min, max);
}

bool SliderLook::HasSeeThroughBackground() const { return m_bk.HasAlphaChannel(); }

void SliderLook::Draw(CDC& dc, const CRect& area, bool vertical, int bkState, int thumbState) const {
  m_bk.Draw(&dc, bkState, &area);
  CRect thumb = ThumbRect(area.Size(), vertical, pos);
  // ThumbRect works from a zero origin, so the result is shifted to where the area really lies.
  thumb.OffsetRect(area.left, area.top);
  if (!HasBackground()) {
    CRect track = area;
    if (vertical) {
      // A two-pixel line in the middle: an area 20 wide gets it from 9 to 11.
      track.left = area.left + area.Width() / 2 - 1;
      track.right = track.left + 2;
    } else {
      track.top = area.top + area.Height() / 2 - 1;
      track.bottom = track.top + 2;
    }
    dc.FillSolidRect(&track, GetSysColor(COLOR_GRAYTEXT));
  }
  if (fill) {
    CRect filled = area;
    // A vertical bar fills from its bottom up to the thumb.
    if (vertical) {
      filled.top = thumb.CenterPoint().y;
      filled.bottom = area.bottom - marginEnd;
    } else {
      filled.left = area.left + marginStart;
      // The fill ends under the middle of the thumb, which is drawn last and covers the edge.
      filled.right = thumb.CenterPoint().x;
    }
    dc.FillSolidRect(&filled, GetSysColor(COLOR_HIGHLIGHT));
  }
  if (!m_thumb.IsEmpty()) {
    m_thumb.Draw(&dc, thumbState, &thumb);
  } else {
    dc.FillSolidRect(&thumb, thumbState == 3 ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_WINDOWTEXT));
  }
}

}  // namespace kit
