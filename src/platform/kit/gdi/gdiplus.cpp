/*
 * Turns lines and arcs into a clip. A GraphicsPath gathers figures in floating point, a Region
 * fixes the finished path as whole pixels and can then be narrowed, and Graphics selects that
 * region into its device context. A region is built from the path as it stands, so figures added
 * later do not reach it.
 */
#include "gdiplus.h"

#include <cmath>

namespace Gdiplus {

namespace {

QRect ToQRect(const RectF& r) {
  const int left = static_cast<int>(std::lround(r.X)), top = static_cast<int>(std::lround(r.Y));
  return QRect(left, top, static_cast<int>(std::lround(r.X + r.Width)) - left,
               static_cast<int>(std::lround(r.Y + r.Height)) - top);
}

}  // namespace

Status GraphicsPath::AddLine(REAL x1, REAL y1, REAL x2, REAL y2) {
  if (figureOpen_) path_.lineTo(x1, y1);
  else path_.moveTo(x1, y1);
  path_.lineTo(x2, y2);
  figureOpen_ = true;
  return Ok;
}

Status GraphicsPath::AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle) {
  if (width <= 0 || height <= 0) return InvalidParameter;
  const QRectF box(x, y, width, height);
  // Qt counts angles counter-clockwise.
  if (!figureOpen_) path_.arcMoveTo(box, -startAngle);
  path_.arcTo(box, -startAngle, -sweepAngle);
  figureOpen_ = true;
  return Ok;
}

// Only drops the flag: the next line or arc then begins with a move instead of a joining line.
Status GraphicsPath::StartFigure() {
  figureOpen_ = false;
  return Ok;
}

Status GraphicsPath::CloseFigure() {
  path_.closeSubpath();
  figureOpen_ = false;
  return Ok;
}

// A null path leaves the region empty. Combining the polygons by exclusive or keeps the alternate
// rule between them: an area covered twice is outside.
Region::Region(const GraphicsPath* path) {
  if (!path) return;
  for (const QPolygonF& polygon : path->GetQPath().toFillPolygons())
    region_ = region_.xored(QRegion(polygon.toPolygon(), Qt::OddEvenFill));
}

Region::Region(const Rect& rect) : region_(rect.X, rect.Y, rect.Width, rect.Height) {}

Status Region::Intersect(const Rect& rect) {
  region_ = region_.intersected(QRect(rect.X, rect.Y, rect.Width, rect.Height));
  return Ok;
}

Status Region::Intersect(const RectF& rect) {
  region_ = region_.intersected(ToQRect(rect));
  return Ok;
}

Status Region::Intersect(const Region* region) {
  if (!region) return InvalidParameter;
  region_ = region_.intersected(region->region_);
  return Ok;
}

Status Graphics::SetClip(const Region* region, CombineMode mode) {
  if (!dc_ || !region) return InvalidParameter;
  CRgn rgn;
  rgn.SetQRegion(region->GetQRegion());
  // Modes other than intersect and union replace the clip.
  const int rgnMode = mode == CombineModeIntersect ? RGN_AND : mode == CombineModeUnion ? RGN_OR : RGN_COPY;
  return dc_->SelectClipRgn(&rgn, rgnMode) == RGN_ERROR ? InvalidParameter : Ok;
}

Status Graphics::ResetClip() {
  if (!dc_) return InvalidParameter;
  dc_->SelectClipRgn(nullptr);
  return Ok;
}

}  // namespace Gdiplus
