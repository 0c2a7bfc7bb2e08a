// The few GDI+ pieces the round knob needs: a path of lines and arcs made
// into a region, intersected with a rectangle and used as the clip.
// A Graphics over a device context shares that context's clip, so the
// context's own drawing (pictures) honours SetClip until ResetClip.
#pragma once

#include "dc.h"

#include <QPainterPath>
#include <QRegion>

namespace Gdiplus {

using REAL = float;
using INT = int;

enum Status { Ok = 0, InvalidParameter = 2 };
enum CombineMode { CombineModeReplace = 0, CombineModeIntersect = 1, CombineModeUnion = 2 };

struct PointF {
  REAL X;
  REAL Y;
};

struct Rect {
  INT X;
  INT Y;
  INT Width;
  INT Height;
};

struct RectF {
  REAL X;
  REAL Y;
  REAL Width;
  REAL Height;
};

// Angles are degrees clockwise from 3 o'clock (y grows downwards). A line
// or an arc added to an open figure is joined to it by a straight line.
class GraphicsPath {
public:
  Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
  Status AddLine(PointF from, PointF to) { return AddLine(from.X, from.Y, to.X, to.Y); }
  Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
  Status AddArc(const RectF& r, REAL startAngle, REAL sweepAngle) {
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
  }
  Status StartFigure();
  Status CloseFigure();

  const QPainterPath& GetQPath() const { return path_; }

private:
  QPainterPath path_;
  bool figureOpen_ = false;
};

// The pixels inside a path (alternate rule) or a rectangle.
class Region {
public:
  Region() = default;
  explicit Region(const GraphicsPath* path);
  explicit Region(const Rect& rect);

  Status Intersect(const Rect& rect);
  Status Intersect(const RectF& rect);
  Status Intersect(const Region* region);

  const QRegion& GetQRegion() const { return region_; }

private:
  QRegion region_;
};

class Graphics {
public:
  explicit Graphics(HDC dc) : dc_(dc) {}

  Status SetClip(const Region* region, CombineMode mode = CombineModeReplace);
  Status ResetClip();

private:
  CDC* dc_;
};

}  // namespace Gdiplus
