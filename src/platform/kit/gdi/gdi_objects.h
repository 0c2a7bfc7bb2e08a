// GDI's drawing objects: pens, brushes, fonts, bitmaps and regions.
// A handle is a pointer to the object; a device context copies what it needs
// from an object when it is selected, so drawing never reads a freed object.
#pragma once

#include "geometry.h"

#include <QFont>
#include <QImage>
#include <QRegion>

#include <memory>

class CDC;
class CGdiObject;
class CPen;
class CBrush;
class CFont;
class CBitmap;
class CRgn;

using HGDIOBJ = CGdiObject*;
using HPEN = CPen*;
using HBRUSH = CBrush*;
using HFONT = CFont*;
using HBITMAP = CBitmap*;
using HRGN = CRgn*;

// Pen styles.
constexpr int PS_SOLID = 0;
constexpr int PS_DASH = 1;
constexpr int PS_DOT = 2;
constexpr int PS_NULL = 5;

// Stock objects.
constexpr int WHITE_BRUSH = 0;
constexpr int LTGRAY_BRUSH = 1;
constexpr int GRAY_BRUSH = 2;
constexpr int DKGRAY_BRUSH = 3;
constexpr int BLACK_BRUSH = 4;
constexpr int NULL_BRUSH = 5;
constexpr int HOLLOW_BRUSH = NULL_BRUSH;
constexpr int WHITE_PEN = 6;
constexpr int BLACK_PEN = 7;
constexpr int NULL_PEN = 8;
constexpr int SYSTEM_FONT = 13;
constexpr int DEFAULT_GUI_FONT = 17;

// Font weights and the LOGFONT fields a caller passes through unchanged.
constexpr int FW_DONTCARE = 0;
constexpr int FW_THIN = 100;
constexpr int FW_LIGHT = 300;
constexpr int FW_NORMAL = 400;
constexpr int FW_MEDIUM = 500;
constexpr int FW_SEMIBOLD = 600;
constexpr int FW_BOLD = 700;
constexpr int FW_HEAVY = 900;
constexpr BYTE ANSI_CHARSET = 0;
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE GB2312_CHARSET = 134;
constexpr BYTE OUT_DEFAULT_PRECIS = 0;
constexpr BYTE CLIP_DEFAULT_PRECIS = 0;
constexpr BYTE DEFAULT_QUALITY = 0;
constexpr BYTE ANTIALIASED_QUALITY = 4;
constexpr BYTE CLEARTYPE_QUALITY = 5;
constexpr BYTE DEFAULT_PITCH = 0;
constexpr BYTE FF_DONTCARE = 0;
constexpr BYTE FF_SWISS = 0x20;
constexpr int LF_FACESIZE = 32;

// Region kinds and combination modes.
constexpr int RGN_ERROR = 0;
constexpr int NULLREGION = 1;
constexpr int SIMPLEREGION = 2;
constexpr int COMPLEXREGION = 3;
constexpr int RGN_AND = 1;
constexpr int RGN_OR = 2;
constexpr int RGN_XOR = 3;
constexpr int RGN_DIFF = 4;
constexpr int RGN_COPY = 5;

struct LOGFONTW {
  LONG lfHeight;
  LONG lfWidth;
  LONG lfEscapement;
  LONG lfOrientation;
  LONG lfWeight;
  BYTE lfItalic;
  BYTE lfUnderline;
  BYTE lfStrikeOut;
  BYTE lfCharSet;
  BYTE lfOutPrecision;
  BYTE lfClipPrecision;
  BYTE lfQuality;
  BYTE lfPitchAndFamily;
  char16_t lfFaceName[LF_FACESIZE];
};
using LOGFONT = LOGFONTW;

struct BITMAP {
  LONG bmType;
  LONG bmWidth;
  LONG bmHeight;
  LONG bmWidthBytes;
  WORD bmPlanes;
  WORD bmBitsPixel;
  void* bmBits;
};

class CGdiObject {
public:
  enum class Kind { Pen, Brush, Font, Bitmap, Region };

  virtual ~CGdiObject() = default;
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  Kind GetKind() const { return kind_; }
  // A stock object lives for the whole run and cannot be deleted.
  bool IsStock() const { return stock_; }
  // Returns the object to its state before it was created, so it can be
  // created again; FALSE for a stock object.
  BOOL DeleteObject() { return stock_ ? FALSE : Reset(); }

protected:
  explicit CGdiObject(Kind kind) : kind_(kind) {}
  void MarkStock() { stock_ = true; }
  virtual BOOL Reset() = 0;
  friend HGDIOBJ GetStockObject(int);

private:
  Kind kind_;
  bool stock_ = false;
};

// The stock object with the given id, or null for an unknown id.
HGDIOBJ GetStockObject(int id);

class CPen : public CGdiObject {
public:
  CPen() : CGdiObject(Kind::Pen) {}
  CPen(int style, int width, COLORREF color) : CPen() { CreatePen(style, width, color); }

  BOOL CreatePen(int style, int width, COLORREF color);
  static CPen* FromHandle(HPEN pen) { return pen; }

  int GetStyle() const { return style_; }
  // GDI draws a pen of width 0 one pixel wide.
  int GetWidth() const { return width_ < 1 ? 1 : width_; }
  COLORREF GetColor() const { return color_; }

private:
  BOOL Reset() override;

  int style_ = PS_SOLID;
  int width_ = 1;
  COLORREF color_ = RGB(0, 0, 0);
};

class CBrush : public CGdiObject {
public:
  enum class Style { Solid, Hollow, Halftone };

  CBrush() : CGdiObject(Kind::Brush) {}
  explicit CBrush(COLORREF color) : CBrush() { CreateSolidBrush(color); }

  BOOL CreateSolidBrush(COLORREF color);
  static CBrush* FromHandle(HBRUSH brush) { return brush; }
  // Alternate black and white pixels, the brush of drag frames.
  static CBrush* GetHalftoneBrush();

  Style GetStyle() const { return style_; }
  COLORREF GetColor() const { return color_; }

private:
  BOOL Reset() override;

  Style style_ = Style::Hollow;
  COLORREF color_ = RGB(0, 0, 0);
};

class CFont : public CGdiObject {
public:
  CFont() : CGdiObject(Kind::Font) {}

  BOOL CreateFontIndirect(const LOGFONTW* lf);
  BOOL CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                  BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                  BYTE pitchAndFamily, const char16_t* faceName);
  // Size in tenths of a point, at 96 pixels per inch.
  BOOL CreatePointFont(int pointSize, const char16_t* faceName, CDC* dc = nullptr);
  int GetLogFont(LOGFONTW* lf) const;
  static CFont* FromHandle(HFONT font) { return font; }

  // The Qt font drawing uses: the face, then a CJK-capable face for a
  // face that is not installed and for glyphs the face lacks.
  const QFont& GetQFont() const { return qfont_; }

private:
  BOOL Reset() override;

  LOGFONTW logFont_{};
  QFont qfont_ = MakeQFont(LOGFONTW{});

  static QFont MakeQFont(const LOGFONTW& lf);
};

class CBitmap : public CGdiObject {
public:
  CBitmap() : CGdiObject(Kind::Bitmap) {}
  ~CBitmap() override;

  // Pixels start black; the format is the context's.
  BOOL CreateCompatibleBitmap(CDC* dc, int width, int height);
  int GetBitmap(BITMAP* bm) const;
  CSize GetBitmapSize() const { return CSize(image_.width(), image_.height()); }
  static CBitmap* FromHandle(HBITMAP bitmap) { return bitmap; }

  QImage* GetQImage() { return &image_; }

private:
  friend class CDC;
  BOOL Reset() override;

  QImage image_;
  CDC* selectedInto_ = nullptr;
};

class CRgn : public CGdiObject {
public:
  CRgn() : CGdiObject(Kind::Region) {}

  BOOL CreateRectRgn(int left, int top, int right, int bottom);
  BOOL CreateRectRgnIndirect(const RECT* rect);
  void SetRectRgn(int left, int top, int right, int bottom);
  // Sets this region to a combined with b (b is unused for RGN_COPY).
  int CombineRgn(const CRgn* a, const CRgn* b, int mode);
  int OffsetRgn(int dx, int dy);
  BOOL PtInRegion(int x, int y) const { return region_.contains(QPoint(x, y)); }
  int GetRgnBox(RECT* rect) const;
  static CRgn* FromHandle(HRGN rgn) { return rgn; }

  const QRegion& GetQRegion() const { return region_; }
  void SetQRegion(const QRegion& region) { region_ = region; }

  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  static int KindOf(const QRegion& region);

private:
  BOOL Reset() override;

  QRegion region_;
};

QColor ToQColor(COLORREF color);
COLORREF FromQColor(const QColor& color);
