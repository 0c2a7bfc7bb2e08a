// The kit's picture cache: PNG and BMP files below the skin folder, loaded
// once and shared by name, counted, and released by whoever took them.
// Names may use '\' or '/' ("Splash\SS_loop-01.png").
//
// Nine-grid drawing about a resize point (x, y): the picture is cut through
// column x and row y. The parts left of column x and right of it, above row
// y and below it, keep their size; column x and row y are stretched to fill
// the rest. So a picture 2x + 1 wide with resize point x keeps an x-pixel
// border on both sides. When the target is smaller than the fixed parts,
// they shrink in proportion and the stretched column or row vanishes. A
// point outside the picture is moved to its nearest edge.
//
// The resize point belongs to the drawing, not to the cached picture: one
// file may be drawn about different points. Pictures are scaled by the
// nearest pixel, as StretchBlt does, so stretched borders stay sharp.
#pragma once

#include "dc.h"

#include <QImage>

#include <string>
#include <string_view>

namespace LibUIDK {

class CKitImage {
public:
  int GetWidth() const { return image_.width(); }
  int GetHeight() const { return image_.height(); }
  bool HasAlphaChannel() const { return image_.hasAlphaChannel(); }
  const QImage& GetQImage() const { return image_; }
  const std::u16string& GetName() const { return name_; }

private:
  friend class ImageCache;
  CKitImage(std::u16string name, QImage image) : name_(std::move(name)), image_(std::move(image)) {}

  std::u16string name_;
  QImage image_;
  int references_ = 0;
};

using HKITIMAGE = CKitImage*;

// The folder picture names are relative to. Pictures already taken stay.
void SetSkinFolder(std::u16string_view folder);
std::u16string GetSkinFolder();

// Takes a reference to the named picture: null when it cannot be loaded,
// which is reported on standard error once per name.
HKITIMAGE GetImage(std::u16string_view name);
// Releases what slot holds and takes the named picture into it; 0, or -1
// when the picture cannot be loaded (slot is then null).
int AssignImage(HKITIMAGE& slot, std::u16string_view name);
// Gives back a reference and clears image; the last one frees the picture.
// 0, or -1 for a null image.
int ReleaseImage(HKITIMAGE& image);

// Each answers 0 when it drew and -1 when there was nothing to draw (no
// picture, no context, an empty rectangle); drawing honours the clip and
// blends pictures that have an alpha channel.
// The whole picture stretched over dest.
int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest);
// The whole picture, nine-grid about the resize point.
int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest, POINT resizePoint);
// A part of the picture stretched over dest.
int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source);
// A part, nine-grid about a resize point counted from the part's top left.
int DrawImage(CDC* dc, HKITIMAGE image, const RECT* dest, const RECT* source, POINT resizePoint);

}  // namespace LibUIDK
