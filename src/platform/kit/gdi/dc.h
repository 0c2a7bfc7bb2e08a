// The device context: GDI drawing over a QPainter on a QImage.
//
// Like GDI, a context keeps its selected pen, brush, font and bitmap, its
// colours, modes, clip and current position between calls, and starts from
// GDI's defaults: black 1-pixel pen, white brush, black text, opaque
// background mode with a white background, R2_COPYPEN and the kit's default
// font (the fallback face, character height 12 pixels, normal weight).
// Coordinates are device pixels; rectangles exclude their right and bottom.
#pragma once

#include "gdi_objects.h"

#include <QPainter>

#include <string_view>
#include <vector>

class CDC;
using HDC = CDC*;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Mix modes of pens and brushes (SetROP2).
constexpr int R2_BLACK = 1;
constexpr int R2_NOTXORPEN = 10;
constexpr int R2_NOT = 6;
constexpr int R2_XORPEN = 7;
constexpr int R2_COPYPEN = 13;
constexpr int R2_WHITE = 16;

// Raster operations of BitBlt, StretchBlt and PatBlt.
constexpr DWORD SRCCOPY = 0x00CC0020;
constexpr DWORD PATCOPY = 0x00F00021;
constexpr DWORD PATINVERT = 0x005A0049;
constexpr DWORD DSTINVERT = 0x00550009;
constexpr DWORD BLACKNESS = 0x00000042;
constexpr DWORD WHITENESS = 0x00FF0062;

// DrawText formats.
constexpr UINT DT_TOP = 0x0000;
constexpr UINT DT_LEFT = 0x0000;
constexpr UINT DT_CENTER = 0x0001;
constexpr UINT DT_RIGHT = 0x0002;
constexpr UINT DT_VCENTER = 0x0004;
constexpr UINT DT_BOTTOM = 0x0008;
constexpr UINT DT_WORDBREAK = 0x0010;
constexpr UINT DT_SINGLELINE = 0x0020;
constexpr UINT DT_NOCLIP = 0x0100;
constexpr UINT DT_CALCRECT = 0x0400;
constexpr UINT DT_NOPREFIX = 0x0800;
constexpr UINT DT_END_ELLIPSIS = 0x8000;

// Constant-alpha blending (AlphaBlend).
constexpr BYTE AC_SRC_OVER = 0x00;
constexpr BYTE AC_SRC_ALPHA = 0x01;
struct BLENDFUNCTION {
  BYTE BlendOp;
  BYTE BlendFlags;
  BYTE SourceConstantAlpha;
  BYTE AlphaFormat;
};

// System colours.
constexpr int COLOR_WINDOW = 5;
constexpr int COLOR_WINDOWTEXT = 8;
constexpr int COLOR_HIGHLIGHT = 13;
constexpr int COLOR_HIGHLIGHTTEXT = 14;
constexpr int COLOR_BTNFACE = 15;
constexpr int COLOR_GRAYTEXT = 17;

// The kit's fixed light theme; an unknown index answers black.
COLORREF GetSysColor(int index);
// A solid stock brush of a system colour, or null for an unknown index.
CBrush* GetSysColorBrush(int index);

// a * b / c rounded to the nearest, halves away from zero; -1 when c is 0
// or the result does not fit in an int.
int MulDiv(int a, int b, int c);

class CDC {
public:
  // A context without a surface: CreateCompatibleDC gives it one.
  CDC();
  // A context drawing into target, which must outlive it. A target that
  // is not 32-bit RGB is converted in place to ARGB32 premultiplied.
  explicit CDC(QImage* target);
  virtual ~CDC();
  CDC(const CDC&) = delete;
  CDC& operator=(const CDC&) = delete;

  HDC GetSafeHdc() { return this; }
  static CDC* FromHandle(HDC dc) { return dc; }
  // The surface drawn into: the selected bitmap of a memory context.
  QImage* GetTarget() const { return target_; }

  // A memory context with a 1 x 1 black bitmap selected, as in GDI.
  BOOL CreateCompatibleDC(CDC* dc);
  BOOL DeleteDC();

  CPen* SelectObject(CPen* pen);
  CBrush* SelectObject(CBrush* brush);
  CFont* SelectObject(CFont* font);
  // Only into a memory context; the previous bitmap, or null on failure.
  CBitmap* SelectObject(CBitmap* bitmap);
  // Selects a copy of the region as the clip; answers its kind.
  int SelectObject(CRgn* rgn);
  CGdiObject* SelectObject(CGdiObject* object);
  CGdiObject* SelectStockObject(int id);
  CPen* GetCurrentPen() const { return state_.penObject; }
  CBrush* GetCurrentBrush() const { return state_.brushObject; }
  CFont* GetCurrentFont() const { return state_.fontObject; }
  CBitmap* GetCurrentBitmap() const { return bitmap_; }

  COLORREF SetTextColor(COLORREF color);
  COLORREF GetTextColor() const { return state_.textColor; }
  COLORREF SetBkColor(COLORREF color);
  COLORREF GetBkColor() const { return state_.bkColor; }
  int SetBkMode(int mode);
  int GetBkMode() const { return state_.bkMode; }
  int SetROP2(int mode);
  int GetROP2() const { return state_.rop2; }

  // Lines leave out their last pixel, as GDI's do.
  CPoint MoveTo(int x, int y);
  CPoint MoveTo(POINT p) { return MoveTo(p.x, p.y); }
  BOOL LineTo(int x, int y);
  BOOL LineTo(POINT p) { return LineTo(p.x, p.y); }
  CPoint GetCurrentPosition() const { return state_.position; }
  BOOL Polyline(const POINT* points, int count);
  // Filled with the brush (alternate rule), outlined with the pen.
  BOOL Polygon(const POINT* points, int count);
  // Outlined with the pen inside the rectangle, filled with the brush.
  BOOL Rectangle(int left, int top, int right, int bottom);
  BOOL Rectangle(const RECT* rect);

  void FillRect(const RECT* rect, CBrush* brush);
  void FillSolidRect(const RECT* rect, COLORREF color);
  void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
  void FrameRect(const RECT* rect, CBrush* brush);
  void InvertRect(const RECT* rect);
  // A dotted frame drawn by exclusive or; drawing it again removes it.
  void DrawFocusRect(const RECT* rect);
  // The frame of rect, size thick, drawn by inverting through the brush
  // (the halftone brush when none); the frame of lastRect, when given,
  // is removed in the same step.
  void DrawDragRect(const RECT* rect, SIZE size, const RECT* lastRect, SIZE lastSize, CBrush* brush = nullptr,
                    CBrush* lastBrush = nullptr);
  // PATCOPY, PATINVERT (with the selected brush), DSTINVERT, BLACKNESS, WHITENESS.
  BOOL PatBlt(int x, int y, int width, int height, DWORD rop);

  // Text at a point: x, y is the top left of the text's cell. The
  // terminated-string forms take the kit's CString as well.
  BOOL TextOut(int x, int y, std::u16string_view text);
  BOOL TextOut(int x, int y, const char16_t* text) { return TextOut(x, y, text, -1); }
  BOOL TextOut(int x, int y, const char16_t* text, int count);
  // Answers the height of the text; with DT_CALCRECT measures only and
  // sets rect's right and bottom. Count -1 means a terminated string.
  int DrawText(std::u16string_view text, RECT* rect, UINT format);
  int DrawText(const char16_t* text, RECT* rect, UINT format) { return DrawText(text, -1, rect, format); }
  int DrawText(const char16_t* text, int count, RECT* rect, UINT format);
  CSize GetTextExtent(std::u16string_view text) const;
  CSize GetTextExtent(const char16_t* text) const { return GetTextExtent(text, -1); }
  CSize GetTextExtent(const char16_t* text, int count) const;

  // Saves everything but the selected bitmap; answers the save level.
  int SaveDC();
  // A positive level restores that save, a negative one counts back.
  BOOL RestoreDC(int level);
  int IntersectClipRect(int left, int top, int right, int bottom);
  int IntersectClipRect(const RECT* rect);
  // Null removes the clip.
  int SelectClipRgn(const CRgn* rgn);
  int SelectClipRgn(const CRgn* rgn, int mode);
  int GetClipBox(RECT* rect) const;
  // Copies the clip into rgn: 1, or 0 when the context draws unclipped
  // (rgn is then left alone), -1 for a null region.
  int GetClipRgn(CRgn* rgn) const;

  // SRCCOPY only; copies every pixel, alpha included.
  BOOL BitBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, DWORD rop);
  // SRCCOPY only, nearest-pixel scaling.
  BOOL StretchBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                  DWORD rop);
  // The source times the constant alpha over the destination; with
  // AC_SRC_ALPHA the source's own alpha counts as well.
  BOOL AlphaBlend(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                  BLENDFUNCTION blend);
  // Copies all but the source pixels of the key colour.
  BOOL TransparentBlt(int x, int y, int width, int height, CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc,
                      UINT keyColor);
  COLORREF GetPixel(int x, int y) const;

  // For the kit's own drawing (pictures, paths): the painter over the
  // target with the clip applied, or null when there is no surface.
  QPainter* GetPainter();
  // Ends painting so the target can be read or copied safely.
  void Flush();

private:
  friend class CBitmap;

  struct State {
    int penStyle = PS_SOLID;
    int penWidth = 1;
    COLORREF penColor = RGB(0, 0, 0);
    CBrush::Style brushStyle = CBrush::Style::Solid;
    COLORREF brushColor = RGB(255, 255, 255);
    QFont font;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    CPoint position;
    bool hasClip = false;
    QRegion clip;
    CPen* penObject = nullptr;
    CBrush* brushObject = nullptr;
    CFont* fontObject = nullptr;
  };

  void InitDefaults();
  void SetTarget(QImage* target);
  // A bitmap selected here is going away: fall back to the stock bitmap.
  void ReleaseBitmap(CBitmap* bitmap);
  void ApplyClip();
  int ClipKind() const;
  QRegion Visible(const QRegion& area) const;
  bool PenDraws() const { return state_.penStyle != PS_NULL; }
  // Sets the painter's mix for the ROP2 mode; answers the colour to draw.
  QColor MixPen(QPainter& p, COLORREF color);
  void DrawSegment(QPainter& p, QPoint from, QPoint to, const QColor& color);
  // Exclusive or of each pixel of area with a colour: all white inverts.
  void XorArea(const QRegion& area, CBrush::Style style, COLORREF color);
  static QImage SourcePart(CDC* src, int xSrc, int ySrc, int widthSrc, int heightSrc);

  QImage* target_ = nullptr;
  QPainter painter_;
  State state_;
  std::vector<State> saved_;
  CBitmap* bitmap_ = nullptr;
  CBitmap stockBitmap_;
};

// The Win32 form used to save a clip before drawing and restore it after.
inline int GetClipRgn(HDC dc, HRGN rgn) { return dc ? dc->GetClipRgn(rgn) : -1; }
