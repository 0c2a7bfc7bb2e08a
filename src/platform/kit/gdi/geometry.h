// Points, sizes, rectangles and colours with Win32's layouts and MFC's helpers.
// Rectangles are half-open: right and bottom lie just outside, as in GDI.
#pragma once

#include "win_types.h"

#include <algorithm>

struct POINT {
  LONG x;
  LONG y;
};

struct SIZE {
  LONG cx;
  LONG cy;
};

struct RECT {
  LONG left;
  LONG top;
  LONG right;
  LONG bottom;
};

using LPRECT = RECT*;
using LPCRECT = const RECT*;
using LPPOINT = POINT*;

using COLORREF = DWORD;

// Packs red into the lowest byte, then green, then blue: RGB(255, 128, 0) is 0x000080FF. The masks
// keep an out-of-range component from spilling into its neighbour, so 256 becomes 0.
constexpr COLORREF RGB(int r, int g, int b) {
  return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// The Win32 rectangle functions; each answers FALSE for a null argument.
inline BOOL SetRect(RECT* r, int left, int top, int right, int bottom) {
  if (!r) return FALSE;
  *r = RECT{left, top, right, bottom};
  return TRUE;
}
inline BOOL SetRectEmpty(RECT* r) { return SetRect(r, 0, 0, 0, 0); }
inline BOOL CopyRect(RECT* dst, const RECT* src) {
  if (!dst || !src) return FALSE;
  *dst = *src;
  return TRUE;
}
// Null counts as empty and answers TRUE. So does an inverted rectangle, whose right lies left of
// its left, not only one of zero width or height.
inline BOOL IsRectEmpty(const RECT* r) { return !r || r->right <= r->left || r->bottom <= r->top; }
// The left and top edges belong to the rectangle, the right and bottom ones do not: {0, 0, 10, 10}
// holds (0, 0) and (9, 9) but not (10, 9).
inline BOOL PtInRect(const RECT* r, POINT p) {
  return r && p.x >= r->left && p.x < r->right && p.y >= r->top && p.y < r->bottom;
}
// Compares edges, not areas: two empty rectangles at different places are unequal.
inline BOOL EqualRect(const RECT* a, const RECT* b) {
  return a && b && a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
inline BOOL OffsetRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left += dx;
  r->right += dx;
  r->top += dy;
  r->bottom += dy;
  return TRUE;
}
// Both sides move, so the width grows by twice dx and the height by twice dy. Negative amounts
// shrink the rectangle and can invert it.
inline BOOL InflateRect(RECT* r, int dx, int dy) {
  if (!r) return FALSE;
  r->left -= dx;
  r->right += dx;
  r->top -= dy;
  r->bottom += dy;
  return TRUE;
}
// An empty intersection is the empty rectangle {0, 0, 0, 0} and answers FALSE.
inline BOOL IntersectRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  // The result is built in a local first, so dst may be the same rectangle as a or b. {0, 0, 10,
  // 10} with {5, 5, 20, 20} gives {5, 5, 10, 10}; with {10, 0, 20, 10}, which only touches it,
  // left and right are both 10 and the result is empty.
  RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
         std::min(a->bottom, b->bottom)};
  if (IsRectEmpty(&r)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  *dst = r;
  return TRUE;
}
// Empty rectangles take no part in a union.
inline BOOL UnionRect(RECT* dst, const RECT* a, const RECT* b) {
  if (!dst || !a || !b) return FALSE;
  if (IsRectEmpty(a) && IsRectEmpty(b)) {
    SetRectEmpty(dst);
    return FALSE;
  }
  // Without these two cases an empty {0, 0, 0, 0} would drag the union out to the origin.
  if (IsRectEmpty(a)) return CopyRect(dst, b);
  if (IsRectEmpty(b)) return CopyRect(dst, a);
  *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
              std::max(a->bottom, b->bottom)};
  return TRUE;
}

// Adds operators but no fields, so it keeps SIZE's layout and passes wherever a SIZE is taken. The
// implicit constructor from SIZE covers the other direction.
class CSize : public SIZE {
public:
  constexpr CSize() : SIZE{0, 0} {}
  constexpr CSize(int cx_, int cy_) : SIZE{cx_, cy_} {}
  constexpr CSize(SIZE s) : SIZE(s) {}

  constexpr bool operator==(const CSize& o) const { return cx == o.cx && cy == o.cy; }
  constexpr bool operator!=(const CSize& o) const { return !(*this == o); }
  constexpr CSize operator+(SIZE o) const { return CSize(cx + o.cx, cy + o.cy); }
  constexpr CSize operator-(SIZE o) const { return CSize(cx - o.cx, cy - o.cy); }
  constexpr CSize operator-() const { return CSize(-cx, -cy); }
  CSize& operator+=(SIZE o) {
    cx += o.cx;
    cy += o.cy;
    return *this;
  }
  CSize& operator-=(SIZE o) {
    cx -= o.cx;
    cy -= o.cy;
    return *this;
  }
};

// A POINT with arithmetic and no further fields. The operand's type picks the meaning: taking away
// a SIZE moves the point, taking away a POINT measures the distance between the two.
class CPoint : public POINT {
public:
  constexpr CPoint() : POINT{0, 0} {}
  constexpr CPoint(int x_, int y_) : POINT{x_, y_} {}
  constexpr CPoint(POINT p) : POINT(p) {}
  constexpr CPoint(SIZE s) : POINT{s.cx, s.cy} {}
  // MFC's point from a packed lParam: signed low word x, signed high word y.
  constexpr explicit CPoint(LPARAM l) : POINT{GET_X_LPARAM(l), GET_Y_LPARAM(l)} {}

  void SetPoint(int x_, int y_) {
    x = x_;
    y = y_;
  }
  void Offset(int dx, int dy) {
    x += dx;
    y += dy;
  }
  void Offset(POINT p) { Offset(p.x, p.y); }
  void Offset(SIZE s) { Offset(s.cx, s.cy); }

  constexpr bool operator==(const CPoint& o) const { return x == o.x && y == o.y; }
  constexpr bool operator!=(const CPoint& o) const { return !(*this == o); }
  constexpr CPoint operator+(SIZE s) const { return CPoint(x + s.cx, y + s.cy); }
  constexpr CPoint operator-(SIZE s) const { return CPoint(x - s.cx, y - s.cy); }
  constexpr CPoint operator+(POINT p) const { return CPoint(x + p.x, y + p.y); }
  // The difference of two points is a size, as in MFC.
  constexpr CSize operator-(POINT p) const { return CSize(x - p.x, y - p.y); }
  constexpr CPoint operator-() const { return CPoint(-x, -y); }
  CPoint& operator+=(SIZE s) {
    x += s.cx;
    y += s.cy;
    return *this;
  }
  CPoint& operator-=(SIZE s) {
    x -= s.cx;
    y -= s.cy;
    return *this;
  }
  CPoint& operator+=(POINT p) {
    x += p.x;
    y += p.y;
    return *this;
  }
  // Unlike the binary minus of two points, this changes the point in place and leaves it a point.
  CPoint& operator-=(POINT p) {
    x -= p.x;
    y -= p.y;
    return *this;
  }
};

// A RECT with helpers and no further fields. Many members share their name with a global rectangle
// function and forward to it; the leading :: is needed there, since the member's name hides the
// global one. Nothing keeps the edges in order, so Width and Height can be negative until
// NormalizeRect is called.
class CRect : public RECT {
public:
  constexpr CRect() : RECT{0, 0, 0, 0} {}
  constexpr CRect(int l, int t, int r, int b) : RECT{l, t, r, b} {}
  constexpr CRect(const RECT& r) : RECT(r) {}
  // A null pointer gives the rectangle {0, 0, 0, 0}.
  constexpr CRect(const RECT* r) : RECT(r ? *r : RECT{0, 0, 0, 0}) {}
  // The far corner is the near one plus the size: (10, 20) with size (30, 40) gives {10, 20, 40,
  // 60}.
  constexpr CRect(POINT topLeft, SIZE size) : RECT{topLeft.x, topLeft.y, topLeft.x + size.cx, topLeft.y + size.cy} {}
  constexpr CRect(POINT topLeft, POINT bottomRight) : RECT{topLeft.x, topLeft.y, bottomRight.x, bottomRight.y} {}

  constexpr int Width() const { return right - left; }
  constexpr int Height() const { return bottom - top; }
  constexpr CSize Size() const { return CSize(Width(), Height()); }
  constexpr CPoint TopLeft() const { return CPoint(left, top); }
  constexpr CPoint BottomRight() const { return CPoint(right, bottom); }
  // Integer division drops the half: the centre of {0, 0, 5, 5} is (2, 2).
  constexpr CPoint CenterPoint() const { return CPoint((left + right) / 2, (top + bottom) / 2); }

  BOOL IsRectEmpty() const { return ::IsRectEmpty(this); }
  // Stricter than empty: {5, 5, 5, 5} is empty but not null.
  constexpr BOOL IsRectNull() const { return left == 0 && top == 0 && right == 0 && bottom == 0; }
  BOOL PtInRect(POINT p) const { return ::PtInRect(this, p); }
  BOOL EqualRect(const RECT* r) const { return ::EqualRect(this, r); }

  void SetRect(int l, int t, int r, int b) { ::SetRect(this, l, t, r, b); }
  void SetRectEmpty() { ::SetRectEmpty(this); }
  // A null r leaves this rectangle unchanged.
  void CopyRect(const RECT* r) { ::CopyRect(this, r); }
  void OffsetRect(int dx, int dy) { ::OffsetRect(this, dx, dy); }
  void OffsetRect(POINT p) { OffsetRect(p.x, p.y); }
  void OffsetRect(SIZE s) { OffsetRect(s.cx, s.cy); }
  void InflateRect(int dx, int dy) { ::InflateRect(this, dx, dy); }
  void InflateRect(SIZE s) { InflateRect(s.cx, s.cy); }
  // Each side moves outwards by its own amount: {10, 10, 20, 20} inflated by (1, 2, 3, 4) becomes
  // {9, 8, 23, 24}.
  void InflateRect(int l, int t, int r, int b) {
    left -= l;
    top -= t;
    right += r;
    bottom += b;
  }
  // The fields of r are read as four margins, not as a position; r must not be null.
  void InflateRect(const RECT* r) { InflateRect(r->left, r->top, r->right, r->bottom); }
  // Shrinking by more than half the size inverts the rectangle: {0, 0, 10, 10} deflated by 6 is
  // {6, 6, 4, 4}, which counts as empty.
  void DeflateRect(int dx, int dy) { ::InflateRect(this, -dx, -dy); }
  void DeflateRect(SIZE s) { DeflateRect(s.cx, s.cy); }
  void DeflateRect(int l, int t, int r, int b) { InflateRect(-l, -t, -r, -b); }
  void DeflateRect(const RECT* r) { DeflateRect(r->left, r->top, r->right, r->bottom); }
  BOOL IntersectRect(const RECT* a, const RECT* b) { return ::IntersectRect(this, a, b); }
  BOOL UnionRect(const RECT* a, const RECT* b) { return ::UnionRect(this, a, b); }
  // Each axis is put in order by itself, so a rectangle dragged out in any direction ends with
  // left <= right and top <= bottom.
  void NormalizeRect() {
    if (left > right) std::swap(left, right);
    if (top > bottom) std::swap(top, bottom);
  }
  void MoveToX(int x) {
    // The right edge goes first, while the old left still gives the width. Moving {10, 0, 30, 5}
    // to x = 5 sets right to 25, then left to 5; the other order would change the width.
    right = x + Width();
    left = x;
  }
  void MoveToY(int y) {
    bottom = y + Height();
    top = y;
  }
  void MoveToXY(int x, int y) {
    MoveToX(x);
    MoveToY(y);
  }
  void MoveToXY(POINT p) { MoveToXY(p.x, p.y); }

  // Lets a CRect be handed straight to functions that take a RECT pointer. The pointer is to this
  // object, so what they write lands here.
  operator RECT*() { return this; }
  operator const RECT*() const { return this; }

  bool operator==(const CRect& r) const { return ::EqualRect(this, &r); }
  bool operator!=(const CRect& r) const { return !(*this == r); }
  CRect operator+(POINT p) const {
    CRect r(*this);
    r.OffsetRect(p);
    return r;
  }
  CRect operator-(POINT p) const {
    CRect r(*this);
    r.OffsetRect(-p.x, -p.y);
    return r;
  }
  CRect operator+(SIZE s) const {
    CRect r(*this);
    r.OffsetRect(s);
    return r;
  }
  CRect operator-(SIZE s) const {
    CRect r(*this);
    r.OffsetRect(-s.cx, -s.cy);
    return r;
  }
  CRect& operator+=(POINT p) {
    OffsetRect(p);
    return *this;
  }
  CRect& operator-=(POINT p) {
    OffsetRect(-p.x, -p.y);
    return *this;
  }
  CRect& operator+=(SIZE s) {
    OffsetRect(s);
    return *this;
  }
  CRect& operator-=(SIZE s) {
    OffsetRect(-s.cx, -s.cy);
    return *this;
  }
  // Intersection and union, as MFC's & and |.
  CRect operator&(const RECT& r) const {
    CRect o;
    o.IntersectRect(this, &r);
    return o;
  }
  CRect operator|(const RECT& r) const {
    CRect o;
    o.UnionRect(this, &r);
    return o;
  }
  // This rectangle is both source and target, which works because the global function finishes its
  // reading before it writes. Without overlap it becomes {0, 0, 0, 0}.
  CRect& operator&=(const RECT& r) {
    IntersectRect(this, &r);
    return *this;
  }
  // Starting from a default CRect, repeated use gathers a bounding rectangle: the first non-empty
  // r is copied whole, and empty ones change nothing.
  CRect& operator|=(const RECT& r) {
    UnionRect(this, &r);
    return *this;
  }
};
