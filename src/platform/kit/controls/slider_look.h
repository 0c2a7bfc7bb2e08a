// What a slider shows, shared by the window slider and the windowless one:
// its range and position, the track's margins, the pictures of its
// background and thumb, and the fill up to the thumb.
#pragma once

#include "dc.h"
#include "geometry.h"
#include "picture_cache.h"
#include "skin.h"
#include "state_pictures.h"

namespace kit {

class SliderLook {
public:
  SliderLook() = default;
  SliderLook(const SliderLook&) = delete;
  SliderLook& operator=(const SliderLook&) = delete;
  ~SliderLook() { ReleasePictures(); }

  void SetRange(int min, int max);
  // Kept inside the range; true when the position changed.
  bool SetPos(int pos);

  // Pictures of the four states, combined or one per state
  // (state_pictures.h).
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

  bool HasBackground() const { return !m_bk.IsEmpty(); }
  const StatePictures& Background() const { return m_bk; }
  const StatePictures& Thumb() const { return m_thumb; }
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

  StatePictures m_bk;
  StatePictures m_thumb;
};

}  // namespace kit
