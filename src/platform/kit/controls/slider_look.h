// What a slider shows, shared by the window slider and the windowless one:
// its range and position, the track's margins, the pictures of its
// background and thumb, and the fill up to the thumb.
#pragma once

#include "dc.h"
#include "geometry.h"
#include "picture_cache.h"
#include "skin.h"

namespace kit {

using LibUIDK::HKITIMAGE;

class SliderLook {
public:
  SliderLook() = default;
  SliderLook(const SliderLook&) = delete;
  SliderLook& operator=(const SliderLook&) = delete;
  ~SliderLook() { ReleasePictures(); }

  void SetRange(int min, int max);
  // Kept inside the range; true when the position changed.
  bool SetPos(int pos);

  // A combined picture holds the four states side by side (normal, hover,
  // pressed, disabled); the other form takes one picture per state, and the
  // normal one stands in for a missing one.
  void SetBkCombineImage(LPCTSTR name);
  void SetBkImages(LPCTSTR normal, LPCTSTR disabled);
  void SetThumbCombineImage(LPCTSTR name);
  void SetThumbImages(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled);
  // bk, bkdisabled, thumb, thumbhover, thumbpressed, thumbdisabled,
  // bkcombine, thumbcombine, fill.
  void ApplySkinAttributes(const LibUIDK::SkinAttributes& attributes);
  void ReleasePictures();

  // Geometry inside a slider of `size`, from its left top.
  CSize ThumbSize(CSize size, bool vertical) const;
  CRect ThumbRect(CSize size, bool vertical, int pos) const;
  // The position a press at `from` moved by `moved` pixels along the track
  // gives.
  int DraggedPos(CSize size, bool vertical, int from, int moved) const;

  bool HasBackground() const { return m_bkCombined || m_bk[0]; }
  bool HasSeeThroughBackground() const;
  // Draws the slider over `area` of the context: the background of its
  // state (0 normal, 3 disabled), the fill, then the thumb in `thumbState`
  // (0 normal, 1 hover, 2 pressed, 3 disabled).
  void Draw(CDC& dc, const CRect& area, bool vertical, int bkState, int thumbState) const;

  int min = 0;
  int max = 100;
  int pos = 0;
  int marginStart = 0;
  int marginEnd = 0;
  bool fill = false;

private:
  int TrackLength(CSize size, bool vertical) const;
  static void DrawState(CDC& dc, HKITIMAGE combined, const HKITIMAGE* single, int state, const CRect& rect);

  HKITIMAGE m_bkCombined = nullptr;
  HKITIMAGE m_bk[4] = {};
  HKITIMAGE m_thumbCombined = nullptr;
  HKITIMAGE m_thumb[4] = {};
};

}  // namespace kit
