/*
 * Draws in the manner of a GDI device context onto a QImage through a QPainter. Selecting objects
 * and setting colours, modes or clips fills state_, which the drawing calls read and which SaveDC
 * and RestoreDC push and pop as a whole. Drawing calls take their painter from GetPainter, which
 * opens it on first use and leaves it open between calls. Code that writes pixels directly or
 * swaps the target image has to close that painter with Flush first. A context draws either on an
 * image it was handed or, as a memory context, on the bitmap selected into it.
 */
#include "dc.h"

#include <QFontMetrics>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <utility>

namespace {

// GetPixel's answer for a point outside the target or the clip; a COLORREF made by RGB has a zero
// top byte, so no real colour equals it.
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Accepts rectangles with swapped edges: {10, 5, 4, 9} becomes x 4, y 5, width 6, height 4. Going
// through width and height keeps the right and bottom edges exclusive, whereas QRect's own right()
// and bottom() are inclusive.
QRect ToQRect(const RECT& r) {
  CRect n(r);
  n.NormalizeRect();
  return QRect(n.left, n.top, n.Width(), n.Height());
}

QString ToQString(std::u16string_view text) { return QString::fromUtf16(text.data(), text.size()); }

// A negative count means the text ends at its null; otherwise exactly count characters are taken,
// nulls included. Null text gives an empty view whatever the count.
std::u16string_view View(const char16_t* text, int count) {
  if (!text) return {};
  return count < 0 ? std::u16string_view(text) : std::u16string_view(text, count);
}

// Black and white pixels alternating, aligned to the surface's origin.
const QImage& HalftoneTile() {
  static const QImage tile = [] {
    QImage t(2, 2, QImage::Format_RGB32);
    t.setPixel(0, 0, 0xFFFFFFFF);
    t.setPixel(1, 1, 0xFFFFFFFF);
    t.setPixel(1, 0, 0xFF000000);
    t.setPixel(0, 1, 0xFF000000);
    return t;
  }();
  return tile;
}

// The colour matters to the solid style only. Hollow yields a default QBrush, which paints
// nothing.
QBrush ToQBrush(CBrush::Style style, COLORREF color) {
  switch (style) {
    case CBrush::Style::Solid:
      return QBrush(ToQColor(color));
    case CBrush::Style::Halftone:
      return QBrush(HalftoneTile());
    case CBrush::Style::Hollow:
      break;
  }
  return QBrush();
}

// The frame of rect, size thick: rect less rect shrunk by size.
QRegion FrameRegion(const RECT& rect, SIZE size) {
  // When the rectangle is too small to have an inside, the whole of it is frame. A 10 by 10
  // rectangle with size 1 gives a ring of 100 - 64 = 36 pixels.
  CRect inner(rect);
  inner.DeflateRect(size.cx, size.cy);
  const QRegion outer(ToQRect(rect));
  return inner.IsRectEmpty() ? outer : outer.subtracted(QRegion(ToQRect(inner)));
}

// Dash lengths in pixels of a one-pixel pen; {0, 0} draws solid.
std::pair<int, int> DashOf(int penStyle) {
  // The first number is the pixels drawn, the second the pixels skipped. Pen styles not named here
  // draw solid.
  if (penStyle == PS_DASH) return {18, 6};
  if (penStyle == PS_DOT) return {3, 3};
  return {0, 0};
}

}  // namespace

// A fixed palette, independent of the desktop's theme. An unknown index gives black, while
// GetSysColorBrush answers null for it.
COLORREF GetSysColor(int index) {
  switch (index) {
    case COLOR_WINDOW:
      return RGB(255, 255, 255);
    case COLOR_WINDOWTEXT:
      return RGB(0, 0, 0);
    case COLOR_HIGHLIGHT:
      return RGB(0, 120, 215);
    case COLOR_HIGHLIGHTTEXT:
      return RGB(255, 255, 255);
    case COLOR_BTNFACE:
      return RGB(240, 240, 240);
    case COLOR_GRAYTEXT:
      return RGB(109, 109, 109);
    default:
      return RGB(0, 0, 0);
  }
}

CBrush* GetSysColorBrush(int index) {
  // The brushes are shared by all callers and live until the program ends, so a caller must not
  // delete them.
  static CBrush window{GetSysColor(COLOR_WINDOW)}, windowText{GetSysColor(COLOR_WINDOWTEXT)},
      highlight{GetSysColor(COLOR_HIGHLIGHT)}, highlightText{GetSysColor(COLOR_HIGHLIGHTTEXT)},
      btnFace{GetSysColor(COLOR_BTNFACE)}, grayText{GetSysColor(COLOR_GRAYTEXT)};
  switch (index) {
    case COLOR_WINDOW:
      return &window;
    case COLOR_WINDOWTEXT:
      return &windowText;
    case COLOR_HIGHLIGHT:
      return &highlight;
    case COLOR_HIGHLIGHTTEXT:
      return &highlightText;
    case COLOR_BTNFACE:
      return &btnFace;
    case COLOR_GRAYTEXT:
      return &grayText;
    default:
      return nullptr;
  }
}

// Computes a * b / c in 64 bits, rounded to the nearest integer with halves going away from zero:
// MulDiv(5, 3, 2) is (15 + 1) / 2 = 8, and MulDiv(-5, 3, 2) is -8. It answers -1 for a zero
// divisor or a result outside int, which a caller can't tell from a true -1.
int MulDiv(int a, int b, int c) {
  if (c == 0) return -1;
  std::int64_t num = static_cast<std::int64_t>(a) * b;
  std::int64_t den = c;
  // Moving the sign to the numerator leaves a positive divisor, so the rounding below has to look
  // at one sign only.
  if (den < 0) {
    num = -num;
    den = -den;
  }
  const std::int64_t q = num >= 0 ? (num + den / 2) / den : -((-num + den / 2) / den);
  if (q > std::numeric_limits<int>::max() || q < std::numeric_limits<int>::min()) return -1;
  return static_cast<int>(q);
}

CDC::CDC() { InitDefaults(); }

// Draws on the caller's image, which is not owned and must outlive its use here. Such a context
// holds no bitmap, so selecting one into it is refused.
CDC::CDC(QImage* target) {
  InitDefaults();
  SetTarget(target);
}

CDC::~CDC() {
  // The painter has to end while its image still exists. The back links are cleared next, because
  // a selected bitmap can outlive this context and would keep pointing at it.
  Flush();
  if (bitmap_) bitmap_->selectedInto_ = nullptr;
  stockBitmap_.selectedInto_ = nullptr;
}

// Only the object pointers and the font are filled in here. The pen's and brush's style, width and
// colour keep the values State starts with, so those have to agree with the stock objects named
// here.
void CDC::InitDefaults() {
  state_ = State{};
  state_.penObject = static_cast<CPen*>(GetStockObject(BLACK_PEN));
  state_.brushObject = static_cast<CBrush*>(GetStockObject(WHITE_BRUSH));
  state_.fontObject = static_cast<CFont*>(GetStockObject(SYSTEM_FONT));
  state_.font = state_.fontObject->GetQFont();
}

// Ends painting on the old image before switching. An image in another pixel format is converted
// in place, so the caller's own image changes format. The clip in state_ is kept and applied when
// the next painter opens.
void CDC::SetTarget(QImage* target) {
  Flush();
  // The exclusive-or drawing works on 32-bit pixels.
  const QImage::Format f = target ? target->format() : QImage::Format_Invalid;
  if (target && !target->isNull() && f != QImage::Format_RGB32 && f != QImage::Format_ARGB32 &&
      f != QImage::Format_ARGB32_Premultiplied)
    target->convertTo(QImage::Format_ARGB32_Premultiplied);
  target_ = target;
}

// Makes this a memory context by giving it its own one-pixel bitmap, the placeholder until a real
// one is selected. A non-null bitmap_ is what marks a memory context; a context that already has
// one is refused.
BOOL CDC::CreateCompatibleDC(CDC* dc) {
  if (bitmap_) return FALSE;
  if (!stockBitmap_.CreateCompatibleBitmap(dc, 1, 1)) return FALSE;
  stockBitmap_.selectedInto_ = this;
  bitmap_ = &stockBitmap_;
  SetTarget(stockBitmap_.GetQImage());
  return TRUE;
}

BOOL CDC::DeleteDC() {
  if (!target_) return FALSE;
  Flush();
  if (bitmap_) bitmap_->selectedInto_ = nullptr;
  bitmap_ = nullptr;
  target_ = nullptr;
  return TRUE;
}

// Takes a bitmap out of this context and puts the stock one back, so target_ never stays on an
// image that is going away. A bitmap that isn't the selected one, or the stock bitmap itself, is
// ignored.
void CDC::ReleaseBitmap(CBitmap* bitmap) {
  if (bitmap != bitmap_ || bitmap == &stockBitmap_) return;
  Flush();
  bitmap->selectedInto_ = nullptr;
  bitmap_ = &stockBitmap_;
  stockBitmap_.selectedInto_ = this;
  SetTarget(stockBitmap_.GetQImage());
}

// The pen's attributes are copied at this moment, so drawing reads state_ and not the object. The
// pointer is kept only to be handed back as the previous pen on the next selection; the object is
// not owned. The brush and font versions work the same way.
CPen* CDC::SelectObject(CPen* pen) {
  if (!pen) return nullptr;
  CPen* old = state_.penObject;
  state_.penObject = pen;
  state_.penStyle = pen->GetStyle();
  state_.penWidth = pen->GetWidth();
  state_.penColor = pen->GetColor();
  return old;
}

CBrush* CDC::SelectObject(CBrush* brush) {
  if (!brush) return nullptr;
  CBrush* old = state_.brushObject;
  state_.brushObject = brush;
  state_.brushStyle = brush->GetStyle();
  state_.brushColor = brush->GetColor();
  return old;
}

CFont* CDC::SelectObject(CFont* font) {
  if (!font) return nullptr;
  CFont* old = state_.fontObject;
  state_.fontObject = font;
  state_.font = font->GetQFont();
  return old;
}

// Moves drawing to the bitmap's image and returns the previous bitmap, at first the stock one, for
// the caller to select back later. Null means refusal and leaves everything as it was.
CBitmap* CDC::SelectObject(CBitmap* bitmap) {
  // Only a memory context holds a bitmap, and a bitmap sits in one context.
  if (!bitmap || !bitmap_ || bitmap->image_.isNull()) return nullptr;
  // Two contexts on one image would mean two painters on it, so a bitmap held by another context
  // has to be deselected there first.
  if (bitmap->selectedInto_ && bitmap->selectedInto_ != this) return nullptr;
  CBitmap* old = bitmap_;
  if (old == bitmap) return old;
  Flush();
  old->selectedInto_ = nullptr;
  bitmap->selectedInto_ = this;
  bitmap_ = bitmap;
  SetTarget(bitmap->GetQImage());
  return old;
}

// Sets the clip from a copy of the region, so the region object can be changed or destroyed
// afterwards. The answer is the clip's kind, not a previous object, and a null region removes the
// clip.
int CDC::SelectObject(CRgn* rgn) { return SelectClipRgn(rgn); }

CGdiObject* CDC::SelectObject(CGdiObject* object) {
  if (!object) return nullptr;
  switch (object->GetKind()) {
    case CGdiObject::Kind::Pen:
      return SelectObject(static_cast<CPen*>(object));
    case CGdiObject::Kind::Brush:
      return SelectObject(static_cast<CBrush*>(object));
    case CGdiObject::Kind::Font:
      return SelectObject(static_cast<CFont*>(object));
    case CGdiObject::Kind::Bitmap:
      return SelectObject(static_cast<CBitmap*>(object));
    case CGdiObject::Kind::Region:
      // A region has no previous object to return, so null here does not mean failure.
      SelectObject(static_cast<CRgn*>(object));
      return nullptr;
  }
  return nullptr;
}

CGdiObject* CDC::SelectStockObject(int id) { return SelectObject(GetStockObject(id)); }

COLORREF CDC::SetTextColor(COLORREF color) { return std::exchange(state_.textColor, color); }

COLORREF CDC::SetBkColor(COLORREF color) { return std::exchange(state_.bkColor, color); }

int CDC::SetBkMode(int mode) {
  if (mode != TRANSPARENT && mode != OPAQUE) return 0;
  return std::exchange(state_.bkMode, mode);
}

int CDC::SetROP2(int mode) {
  // Accepts the whole range of modes, though MixPen gives special treatment to five of them only.
  if (mode < R2_BLACK || mode > R2_WHITE) return 0;
  return std::exchange(state_.rop2, mode);
}

// Returns a painter with no pen, no brush, full opacity and plain blending, or null when there is
// no usable image. The pointer is good until the next Flush. Font and clip are not reset, so a
// caller that narrows the clip must put it back.
QPainter* CDC::GetPainter() {
  if (!target_ || target_->isNull()) return nullptr;
  if (!painter_.isActive()) {
    if (!painter_.begin(target_)) return nullptr;
    // A newly opened painter knows no clip. While it stays open, clip changes reach it through
    // ApplyClip at the point where they are made.
    ApplyClip();
  }
  // MixPen and StretchBlt leave their composition mode set, so it has to be reset on each call or
  // the next drawing would inherit it.
  painter_.setCompositionMode(QPainter::CompositionMode_SourceOver);
  painter_.setOpacity(1.0);
  painter_.setPen(Qt::NoPen);
  painter_.setBrush(Qt::NoBrush);
  // Setting hints costs the engine a recalculation even when they stay.
  const QPainter::RenderHints hints =
      (painter_.renderHints() & ~(QPainter::Antialiasing | QPainter::SmoothPixmapTransform)) |
      QPainter::TextAntialiasing;
  if (painter_.renderHints() != hints) {
    painter_.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform, false);
    painter_.setRenderHint(QPainter::TextAntialiasing, true);
  }
  return &painter_;
}

void CDC::Flush() {
  if (painter_.isActive()) painter_.end();
}

void CDC::ApplyClip() {
  // With the painter closed there is nothing to update, as GetPainter applies the clip from state_
  // when it opens one.
  if (!painter_.isActive()) return;
  if (state_.hasClip) painter_.setClipRegion(state_.clip);
  else painter_.setClipping(false);
}

// Cuts an area to the image and the clip. XorArea depends on this for its bounds, since it writes
// to the scan lines without checking coordinates.
QRegion CDC::Visible(const QRegion& area) const {
  if (!target_) return {};
  QRegion r = area.intersected(target_->rect());
  return state_.hasClip ? r.intersected(state_.clip) : r;
}

// Turns the drawing mode into a colour plus, for the inverting modes, a composition mode set on p
// as a side effect. Brush fills use it as well as pens. It never sets plain blending back, so p
// must come fresh from GetPainter.
QColor CDC::MixPen(QPainter& p, COLORREF color) {
  switch (state_.rop2) {
    case R2_BLACK:
      return QColor(0, 0, 0);
    case R2_WHITE:
      return QColor(255, 255, 255);
    case R2_NOT:
      p.setCompositionMode(QPainter::RasterOp_NotDestination);
      break;
    case R2_XORPEN:
      p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      break;
    case R2_NOTXORPEN:
      p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
      break;
    // The remaining modes paint the plain colour over what is there.
    default:
      break;
  }
  return ToQColor(color);
}

// Draws one straight piece in the current pen style and width. Under the exclusive-or modes a
// pixel painted twice returns to its old colour, which is why the thin-line code below avoids any
// overlap.
void CDC::DrawSegment(QPainter& p, QPoint from, QPoint to, const QColor& color) {
  if (state_.penWidth > 1) {
    // Wide pens have round ends and draw solid, as GDI's cosmetic dashes
    // exist for one-pixel pens only.
    p.setPen(QPen(color, state_.penWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawLine(from, to);
    p.setPen(Qt::NoPen);
    return;
  }
  // One-pixel lines walk the pixels from `from` up to, not including, `to`,
  // in runs along the major axis so each pixel is drawn exactly once.
  const int dx = to.x() - from.x(), dy = to.y() - from.y();
  const int adx = std::abs(dx), ady = std::abs(dy);
  const int steps = std::max(adx, ady);
  const bool xMajor = adx >= ady;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const auto [on, off] = DashOf(state_.penStyle);
  // Going left or up, the start pixel is included and the end is not, so the box begins one past
  // the end: from x = 10 to x = 4 gives left = min(10, 5) = 5 and width 6, covering 5 to 10. A
  // line of zero length paints nothing.
  if (!on && (dx == 0 || dy == 0)) {
    // The common straight line in one rectangle, however long it is.
    const QPoint topLeft(std::min(from.x(), to.x() + (dx < 0)), std::min(from.y(), to.y() + (dy < 0)));
    if (steps) p.fillRect(QRect(topLeft, QSize(std::max(adx, 1), std::max(ady, 1))), color);
    return;
  }
  if (!on) {
    // A solid line is one run per step along the minor axis: step m
    // starts at the first i whose rounded minor offset reaches m.
    const int minorSpan = xMajor ? ady : adx;
    // The division rounds up. For 10 steps across and 3 down, rows 1, 2 and 3 start at i = 15 / 6
    // = 2, 35 / 6 = 5 and 55 / 6 = 9, so the runs are 2, 3, 4 and 1 pixels long, 10 in all.
    // minorSpan can't be zero here, since straight lines have already returned.
    auto firstOf = [&](int m) {
      return m == 0 ? 0 : static_cast<int>(((2LL * m - 1) * steps + 2LL * minorSpan - 1) / (2LL * minorSpan));
    };
    for (int m = 0, begin = 0; m <= minorSpan && begin < steps; ++m) {
      const int end = std::min(firstOf(m + 1), steps);
      if (begin < end) {
        const int length = end - begin;
        // A rectangle needs its lowest coordinate. Walking backwards, steps 2 to 4 lie at offsets
        // -2 to -4, so the run starts at -(5 - 1) = -4.
        const int a = (xMajor ? sx : sy) < 0 ? -(end - 1) : begin;
        const QPoint corner = xMajor ? from + QPoint(a, m * sy) : from + QPoint(m * sx, a);
        p.fillRect(QRect(corner, xMajor ? QSize(length, 1) : QSize(1, length)), color);
      }
      begin = end;
    }
    return;
  }
  QRect run;
  // Paints the pixels gathered so far and starts afresh, so a dash becomes a few rectangles
  // instead of one call for each pixel.
  auto flush = [&] {
    if (!run.isNull()) p.fillRect(run, color);
    run = QRect();
  };
  for (int i = 0; i < steps; ++i) {
    // Rounds the minor offset to the nearest pixel, the same rule firstOf inverts for solid lines,
    // so dashed and solid lines follow the same path.
    const int minor = static_cast<int>((2LL * i * (xMajor ? ady : adx) + steps) / (2LL * steps));
    const QPoint px = from + QPoint(xMajor ? i * sx : minor * sx, xMajor ? minor * sy : i * sy);
    // For PS_DASH the period is 24: steps 0 to 17 are drawn and 18 to 23 skipped. The count starts
    // at zero in each segment, so the pattern restarts at every corner of a figure.
    if (on && i % (on + off) >= on) {
      flush();
      continue;
    }
    const QRect dot(px, QSize(1, 1));
    // A pixel joins the run only when it touches its end in the same row or column; a step along
    // the minor axis begins a new run.
    const bool extends =
        !run.isNull() && (xMajor ? px.y() == run.top() && (px.x() == run.left() - 1 || px.x() == run.right() + 1)
                                 : px.x() == run.left() && (px.y() == run.top() - 1 || px.y() == run.bottom() + 1));
    if (extends) {
      run = run.united(dot);
    } else {
      flush();
      run = dot;
    }
  }
  // The last run has no gap or step after it to trigger its painting.
  flush();
}

CPoint CDC::MoveTo(int x, int y) { return std::exchange(state_.position, CPoint(x, y)); }

BOOL CDC::LineTo(int x, int y) {
  // The position moves even when nothing can be drawn.
  const CPoint from = std::exchange(state_.position, CPoint(x, y));
  QPainter* p = GetPainter();
  if (!p) return FALSE;
  if (PenDraws()) DrawSegment(*p, QPoint(from.x, from.y), QPoint(x, y), MixPen(*p, state_.penColor));
  return TRUE;
}

// Each segment leaves out its end point, which the next one draws as its start. With a one-pixel
// pen the points (0,0), (5,0), (5,5) therefore paint the corner once and leave (5,5) unpainted.
// The current position is neither used nor moved.
BOOL CDC::Polyline(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPainter* p = GetPainter();
  if (!p) return FALSE;
  if (!PenDraws()) return TRUE;
  const QColor color = MixPen(*p, state_.penColor);
  for (int i = 1; i < count; ++i)
    DrawSegment(*p, QPoint(points[i - 1].x, points[i - 1].y), QPoint(points[i].x, points[i].y), color);
  return TRUE;
}

BOOL CDC::Polygon(const POINT* points, int count) {
  if (!points || count < 2) return FALSE;
  QPainter* p = GetPainter();
  if (!p) return FALSE;
  QPolygon polygon;
  for (int i = 0; i < count; ++i) polygon << QPoint(points[i].x, points[i].y);
  if (state_.brushStyle != CBrush::Style::Hollow) {
    const QColor fill = MixPen(*p, state_.brushColor);
    p->setBrush(state_.brushStyle == CBrush::Style::Solid ? QBrush(fill) : ToQBrush(state_.brushStyle, 0));
    p->drawPolygon(polygon, Qt::OddEvenFill);
    p->setBrush(Qt::NoBrush);
  }
  if (!PenDraws()) return TRUE;
  const QColor color = MixPen(*p, state_.penColor);
  // The remainder leads the last point back to the first and so closes the outline.
  for (int i = 0; i < count; ++i) DrawSegment(*p, polygon[i], polygon[(i + 1) % count], color);
  return TRUE;
}

BOOL CDC::Rectangle(int left, int top, int right, int bottom) {
  CRect r(left, top, right, bottom);
  r.NormalizeRect();
  QPainter* p = GetPainter();
  if (!p) return FALSE;
  // Without a pen GDI fills one pixel less to the right and below.
  CRect inside = r;
  if (!PenDraws()) {
    inside.right -= 1;
    inside.bottom -= 1;
  } else if (state_.penWidth > 1) {
    inside.DeflateRect(state_.penWidth, state_.penWidth);
  } else {
    // The fill stops short of the frame, so under an exclusive-or mode the two don't cancel each
    // other. For (0, 0, 10, 10) the fill covers 1 to 8 and the outline runs along 0 and 9.
    inside.DeflateRect(1, 1);
  }
  if (state_.brushStyle != CBrush::Style::Hollow && !inside.IsRectEmpty()) {
    const QColor fill = MixPen(*p, state_.brushColor);
    p->fillRect(ToQRect(inside),
                state_.brushStyle == CBrush::Style::Solid ? QBrush(fill) : ToQBrush(state_.brushStyle, 0));
  }
  if (!PenDraws() || r.IsRectEmpty()) return TRUE;
  const QColor color = MixPen(*p, state_.penColor);
  if (state_.penWidth > 1) {
    // A wide pen frames the rectangle from the inside.
    for (const QRect& band : FrameRegion(r, CSize(state_.penWidth, state_.penWidth))) p->fillRect(band, color);
    return TRUE;
  }
  // Walking round a rectangle one pixel thick would pass over the same pixels there and back, so
  // it is filled in one go.
  if (r.Width() == 1 || r.Height() == 1) {
    p->fillRect(ToQRect(r), color);
    return TRUE;
  }
  // Right and bottom are exclusive, hence the - 1. Each corner starts exactly one side, and as
  // sides leave out their end, it is painted once.
  const QPoint corners[] = {{r.left, r.top}, {r.right - 1, r.top}, {r.right - 1, r.bottom - 1}, {r.left, r.bottom - 1}};
  for (int i = 0; i < 4; ++i) DrawSegment(*p, corners[i], corners[(i + 1) % 4], color);
  return TRUE;
}

BOOL CDC::Rectangle(const RECT* rect) { return rect && Rectangle(rect->left, rect->top, rect->right, rect->bottom); }

// Paints with the given brush and ignores the selected pen, brush and drawing mode.
void CDC::FillRect(const RECT* rect, CBrush* brush) {
  if (!rect || !brush || brush->GetStyle() == CBrush::Style::Hollow) return;
  QPainter* p = GetPainter();
  if (p) p->fillRect(ToQRect(*rect), ToQBrush(brush->GetStyle(), brush->GetColor()));
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
  if (!rect) return;
  // MFC fills through the background colour and leaves it set.
  state_.bkColor = color;
  QPainter* p = GetPainter();
  if (p) p->fillRect(ToQRect(*rect), ToQColor(color));
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
  const RECT r{x, y, x + cx, y + cy};
  FillSolidRect(&r, color);
}

void CDC::FrameRect(const RECT* rect, CBrush* brush) {
  if (!rect || !brush || brush->GetStyle() == CBrush::Style::Hollow) return;
  QPainter* p = GetPainter();
  if (!p) return;
  const QBrush fill = ToQBrush(brush->GetStyle(), brush->GetColor());
  for (const QRect& band : FrameRegion(*rect, CSize(1, 1))) p->fillRect(band, fill);
}

// Flips the bits of the brush's colour in the visible pixels, so a second call with the same
// arguments brings the colours back. It relies on SetTarget having made the image 32 bits a pixel.
void CDC::XorArea(const QRegion& area, CBrush::Style style, COLORREF color) {
  if (style == CBrush::Style::Hollow || !target_ || target_->isNull()) return;
  // Direct pixel access needs the painter closed: the image may detach.
  // Inverted pixels come out opaque; GDI surfaces have no alpha.
  Flush();
  // A COLORREF keeps red in its lowest byte, the image's pixels keep it in the third, so the
  // channels are swapped here: RGB(255, 0, 0) becomes 0xFF0000.
  const std::uint32_t mask = (static_cast<std::uint32_t>(GetRValue(color)) << 16) |
                             (static_cast<std::uint32_t>(GetGValue(color)) << 8) | GetBValue(color);
  for (const QRect& r : Visible(area)) {
    for (int y = r.top(); y <= r.bottom(); ++y) {
      auto* line = reinterpret_cast<std::uint32_t*>(target_->scanLine(y));
      for (int x = r.left(); x <= r.right(); ++x) {
        // The halftone brush is white where x + y is even.
        const std::uint32_t m = style == CBrush::Style::Halftone ? ((x + y) % 2 == 0 ? 0xFFFFFF : 0) : mask;
        line[x] = (line[x] ^ m) | 0xFF000000;
      }
    }
  }
}

void CDC::InvertRect(const RECT* rect) {
  if (rect) XorArea(QRegion(ToQRect(*rect)), CBrush::Style::Solid, RGB(255, 255, 255));
}

// Drawing the same rectangle a second time erases it.
void CDC::DrawFocusRect(const RECT* rect) {
  if (rect) XorArea(FrameRegion(*rect, CSize(1, 1)), CBrush::Style::Halftone, 0);
}

// Erases the previous drag frame and draws the new one. This works only if lastRect, lastSize and
// lastBrush are what the last call drew, as erasing is just the same flip repeated. A null
// lastRect means there is nothing to erase.
void CDC::DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush,
                       CBrush* lastBrush) {
  if (!rect) return;
  if (!brush) brush = CBrush::GetHalftoneBrush();
  if (!lastBrush) lastBrush = brush;
  const QRegion now = FrameRegion(*rect, size);
  const QRegion before = lastRect ? FrameRegion(*lastRect, lastSize) : QRegion();
  const bool sameBrush = brush->GetStyle() == lastBrush->GetStyle() && brush->GetColor() == lastBrush->GetColor();
  if (sameBrush) {
    // Pixels in both frames stay as they are: no flicker where they overlap.
    XorArea(now.xored(before), brush->GetStyle(), brush->GetColor());
    return;
  }
  // With different brushes the frames need a pass each: the first undoes the old mask, the second
  // applies the new one, also where they overlap.
  XorArea(before, lastBrush->GetStyle(), lastBrush->GetColor());
  XorArea(now, brush->GetStyle(), brush->GetColor());
}

BOOL CDC::PatBlt(int x, int y, int width, int height, DWORD rop) {
  const QRect area = ToQRect(RECT{x, y, x + width, y + height});
  // The inverting operations come first because XorArea works with the painter closed; the others
  // need it open.
  switch (rop) {
    case PATINVERT:
      XorArea(QRegion(area), state_.brushStyle, state_.brushColor);
      return TRUE;
    case DSTINVERT:
      XorArea(QRegion(area), CBrush::Style::Solid, RGB(255, 255, 255));
      return TRUE;
    default:
      break;
  }
  QPainter* p = GetPainter();
  if (!p) return FALSE;
  switch (rop) {
    case PATCOPY:
      // A hollow brush counts as success with nothing painted.
      if (state_.brushStyle != CBrush::Style::Hollow) p->fillRect(area, ToQBrush(state_.brushStyle, state_.brushColor));
      return TRUE;
    case BLACKNESS:
      p->fillRect(area, QColor(0, 0, 0));
      return TRUE;
    case WHITENESS:
      p->fillRect(area, QColor(255, 255, 255));
      return TRUE;
    default:
      return FALSE;
  }
}

BOOL CDC::TextOut(int x, int y, std::u16string_view text) {
  QPainter* p = GetPainter();
  if (!p) return FALSE;
  const QString s = ToQString(text);
  const QFontMetrics fm(state_.font);
  if (state_.bkMode == OPAQUE) p->fillRect(QRect(x, y, fm.horizontalAdvance(s), fm.height()), ToQColor(state_.bkColor));
  p->setFont(state_.font);
  p->setPen(ToQColor(state_.textColor));
  // x and y name the top left of the text, while Qt draws from the baseline: with an ascent of 12,
  // y = 20 puts the baseline at 32.
  p->drawText(QPoint(x, y + fm.ascent()), s);
  return TRUE;
}

BOOL CDC::TextOut(int x, int y, const char16_t* text, int count) { return TextOut(x, y, View(text, count)); }

// Lays out text in a rectangle and returns its height. With DT_CALCRECT it only measures and
// resizes rect from its left and top, which needs no target image.
int CDC::DrawText(std::u16string_view text, RECT* rect, UINT format) {
  if (!rect) return 0;
  const QFontMetrics fm(state_.font);
  const bool singleLine = format & DT_SINGLELINE;
  int flags = (format & DT_CENTER) ? Qt::AlignHCenter : (format & DT_RIGHT) ? Qt::AlignRight : Qt::AlignLeft;
  // As in GDI, vertical alignment applies to single lines only.
  flags |= !singleLine             ? Qt::AlignTop
           : (format & DT_VCENTER) ? Qt::AlignVCenter
           : (format & DT_BOTTOM)  ? Qt::AlignBottom
                                   : Qt::AlignTop;
  if (singleLine) flags |= Qt::TextSingleLine;
  if (format & DT_WORDBREAK) flags |= Qt::TextWordWrap;
  if (!(format & DT_NOPREFIX)) flags |= Qt::TextShowMnemonic;
  const QRect box = ToQRect(*rect);
  QString s = ToQString(text);
  if (format & DT_END_ELLIPSIS) {
    // Lines are shortened one by one, so each that is too wide gets its own ellipsis.
    QStringList lines = singleLine ? QStringList{s} : s.split(QLatin1Char('\n'));
    for (QString& line : lines) line = fm.elidedText(line, Qt::ElideRight, box.width(), flags);
    s = lines.join(QLatin1Char('\n'));
  }
  // Measured after shortening, so the size and the opaque background fit the text as drawn.
  const QRect bound = fm.boundingRect(box, flags, s);
  if (format & DT_CALCRECT) {
    rect->right = rect->left + bound.width();
    rect->bottom = rect->top + bound.height();
    return bound.height();
  }
  QPainter* p = GetPainter();
  if (!p) return 0;
  // The clip set below must not outlive this call, because GetPainter doesn't reset it while the
  // painter stays open.
  p->save();
  if (!(format & DT_NOCLIP)) p->setClipRect(box, Qt::IntersectClip);
  if (state_.bkMode == OPAQUE) p->fillRect(bound, ToQColor(state_.bkColor));
  p->setFont(state_.font);
  p->setPen(ToQColor(state_.textColor));
  p->drawText(box, flags, s);
  p->restore();
  return bound.height();
}

int CDC::DrawText(const char16_t* text, int count, RECT* rect, UINT format) {
  return DrawText(View(text, count), rect, format);
}

// Measures the text as one line and counts an ampersand as an ordinary character, unlike DrawText
// without DT_NOPREFIX. Empty text has width 0 but still the font's height.
CSize CDC::GetTextExtent(std::u16string_view text) const {
  const QFontMetrics fm(state_.font);
  return CSize(fm.horizontalAdvance(ToQString(text)), fm.height());
}

CSize CDC::GetTextExtent(const char16_t* text, int count) const { return GetTextExtent(View(text, count)); }

// Saves a copy of state_ and returns its level, counted from 1. The selected bitmap lies outside
// state_, so RestoreDC doesn't bring it back.
int CDC::SaveDC() {
  saved_.push_back(state_);
  return static_cast<int>(saved_.size());
}

BOOL CDC::RestoreDC(int level) {
  const int size = static_cast<int>(saved_.size());
  // Negative levels count back from the newest: with three saved, -1 means level 3 and -2 level 2.
  // Restoring level 2 also drops level 3 and leaves only level 1 saved.
  const int wanted = level < 0 ? size + level + 1 : level;
  if (level == 0 || wanted < 1 || wanted > size) return FALSE;
  state_ = saved_[wanted - 1];
  saved_.resize(wanted - 1);
  // An open painter still has the clip that was set after the save.
  ApplyClip();
  return TRUE;
}

int CDC::ClipKind() const { return state_.hasClip ? CRgn::KindOf(state_.clip) : SIMPLEREGION; }

int CDC::IntersectClipRect(int left, int top, int right, int bottom) {
  const QRegion r(ToQRect(RECT{left, top, right, bottom}));
  // The clip can only shrink here; with none set, the rectangle itself becomes the clip.
  state_.clip = state_.hasClip ? state_.clip.intersected(r) : r;
  state_.hasClip = true;
  ApplyClip();
  return ClipKind();
}

int CDC::IntersectClipRect(const RECT* rect) {
  if (!rect) return RGN_ERROR;
  return IntersectClipRect(rect->left, rect->top, rect->right, rect->bottom);
}

int CDC::SelectClipRgn(const CRgn* rgn) { return SelectClipRgn(rgn, RGN_COPY); }

int CDC::SelectClipRgn(const CRgn* rgn, int mode) {
  if (!rgn) {
    if (mode != RGN_COPY) return RGN_ERROR;
    state_.hasClip = false;
    state_.clip = QRegion();
    ApplyClip();
    return SIMPLEREGION;
  }
  // For combining, having no clip counts as a clip of the whole image. RGN_DIFF on a fresh context
  // thus leaves the image less the region.
  const QRegion current = state_.hasClip ? state_.clip : QRegion(target_ ? target_->rect() : QRect());
  const QRegion& r = rgn->GetQRegion();
  switch (mode) {
    case RGN_COPY:
      state_.clip = r;
      break;
    case RGN_AND:
      state_.clip = current.intersected(r);
      break;
    case RGN_OR:
      state_.clip = current.united(r);
      break;
    case RGN_XOR:
      state_.clip = current.xored(r);
      break;
    case RGN_DIFF:
      state_.clip = current.subtracted(r);
      break;
    default:
      // Leaves before hasClip is set, so an unknown mode changes nothing.
      return RGN_ERROR;
  }
  state_.hasClip = true;
  ApplyClip();
  return ClipKind();
}

// Answers 1 with the clip copied into rgn, 0 when there is no clip, leaving rgn as it was, and -1
// for a null rgn.
int CDC::GetClipRgn(CRgn* rgn) const {
  if (!rgn) return -1;
  if (!state_.hasClip) return 0;
  rgn->SetQRegion(state_.clip);
  return 1;
}

int CDC::GetClipBox(RECT* rect) const {
  if (!rect) return RGN_ERROR;
  const QRegion visible = Visible(QRegion(target_ ? target_->rect() : QRect()));
  // This box has inclusive right and bottom edges, so one is added to each below to give a RECT's
  // exclusive ones.
  const QRect box = visible.boundingRect();
  *rect = visible.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  return visible.isEmpty() ? NULLREGION : CRgn::KindOf(visible);
}

// Returns the part as an image of its own, or a null image when there is no source or the size is
// not positive; the callers take null as failure. Pixels beyond the source's edge come out as
// zero.
QImage CDC::SourcePart(CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc) {
  if (!src || !src->target_ || src->target_->isNull() || widthSrc <= 0 || heightSrc <= 0) return {};
  // copy() also takes a part from this very context before it is overdrawn.
  return src->target_->copy(xSrc, ySrc, widthSrc, heightSrc);
}

BOOL CDC::BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop) {
  return StretchBlt(x, y, width, height, src, xSrc, ySrc, width, height, rop);
}

BOOL CDC::StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                     DWORD rop) {
  // Plain copying to a positive size is the only operation carried out; others answer FALSE
  // without drawing.
  if (rop != SRCCOPY || width <= 0 || height <= 0) return FALSE;
  const QRect from(xSrc, ySrc, widthSrc, heightSrc);
  // Another context's pixels are drawn where they lie; a part of this very
  // context, one reaching past the source's edge or one to be stretched is
  // copied first.
  const bool direct = src && src->target_ && src->target_ != target_ && src->target_->rect().contains(from) &&
                      width == widthSrc && height == heightSrc;
  const QImage part = direct ? QImage() : SourcePart(src, xSrc, ySrc, widthSrc, heightSrc);
  QPainter* p = direct || !part.isNull() ? GetPainter() : nullptr;
  if (!p) return FALSE;
  // Replaces the target's pixels, alpha included, instead of blending over them.
  p->setCompositionMode(QPainter::CompositionMode_Source);
  if (direct) {
    p->drawImage(QRect(x, y, width, height), *src->target_, from);
  } else {
    p->drawImage(QRect(x, y, width, height), part);
  }
  return TRUE;
}

BOOL CDC::AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                     BLENDFUNCTION blend) {
  if (blend.BlendOp != AC_SRC_OVER || width <= 0 || height <= 0) return FALSE;
  QImage part = SourcePart(src, xSrc, ySrc, widthSrc, heightSrc);
  QPainter* p = part.isNull() ? nullptr : GetPainter();
  if (!p) return FALSE;
  // Without AC_SRC_ALPHA the source counts as opaque.
  if (!(blend.AlphaFormat & AC_SRC_ALPHA)) part = part.convertToFormat(QImage::Format_RGB32);
  // Scales the source's opacity as a whole, on top of any alpha its pixels have: 255 gives 1.0 and
  // 51 gives 0.2.
  p->setOpacity(blend.SourceConstantAlpha / 255.0);
  p->drawImage(QRect(x, y, width, height), part);
  p->setOpacity(1.0);
  return TRUE;
}

BOOL CDC::TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                         UINT keyColor) {
  if (width <= 0 || height <= 0) return FALSE;
  QImage part = SourcePart(src, xSrc, ySrc, widthSrc, heightSrc);
  QPainter* p = part.isNull() ? nullptr : GetPainter();
  if (!p) return FALSE;
  // Scaling comes before the key test and picks existing pixels without mixing. Smooth scaling
  // would blend the key colour into its neighbours, and those pixels would no longer match it.
  part =
      part.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation).convertToFormat(QImage::Format_ARGB32);
  const QRgb key = qRgb(GetRValue(keyColor), GetGValue(keyColor), GetBValue(keyColor));
  // Pixels of the key colour become fully transparent and the rest opaque; alpha plays no part in
  // the comparison. Drawing the result then leaves the target visible where the key was.
  for (int row = 0; row < part.height(); ++row) {
    auto* line = reinterpret_cast<QRgb*>(part.scanLine(row));
    for (int col = 0; col < part.width(); ++col)
      line[col] = (line[col] & 0xFFFFFF) == (key & 0xFFFFFF) ? 0 : (line[col] | 0xFF000000);
  }
  p->drawImage(QPoint(x, y), part);
  return TRUE;
}

COLORREF CDC::GetPixel(int x, int y) const {
  if (!target_ || !target_->valid(x, y) || (state_.hasClip && !state_.clip.contains(QPoint(x, y)))) return CLR_INVALID;
  return FromQColor(target_->pixelColor(x, y));
}
