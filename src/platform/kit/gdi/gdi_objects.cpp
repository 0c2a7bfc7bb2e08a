/*
 * Gives the pens, brushes, fonts, bitmaps and regions their contents and holds the shared stock
 * objects. Create calls fill an object in place, and DeleteObject goes through Reset, which
 * empties it for reuse unless it is marked as stock. The font creators end in CreateFontIndirect,
 * which keeps the LOGFONT as given beside the Qt font built from it. A bitmap also knows the
 * context it is selected into, and makes that context let go before its pixels are replaced or
 * freed.
 */
#include "gdi_objects.h"

#include "dc.h"

#include <QFontDatabase>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

namespace {

// Installed by scripts/setup; it covers Latin and Chinese.
const QString kFallbackFace = QStringLiteral("WenQuanYi Micro Hei");

// The size of a font whose LOGFONT height is 0 (also the stock fonts).
constexpr int kDefaultCharHeight = 12;

// Stops after LF_FACESIZE characters, so a face name that fills its array without a terminator is
// not read past the end.
QString FaceName(const char16_t* face) {
  if (!face) return {};
  const char16_t* end = face;
  while (end < face + LF_FACESIZE && *end) ++end;
  return QString::fromUtf16(face, end - face);
}

// Clearing the whole array first and copying at most 31 characters leaves a terminator in place; a
// longer name is cut short.
void CopyFaceName(char16_t (&dst)[LF_FACESIZE], const char16_t* face) {
  std::fill(std::begin(dst), std::end(dst), u'\0');
  if (!face) return;
  for (int i = 0; i < LF_FACESIZE - 1 && face[i]; ++i) dst[i] = face[i];
}

}  // namespace

// COLORREF carries no alpha here, so the result is opaque; FromQColor in turn drops any alpha.
QColor ToQColor(COLORREF color) { return QColor(GetRValue(color), GetGValue(color), GetBValue(color)); }

COLORREF FromQColor(const QColor& color) { return RGB(color.red(), color.green(), color.blue()); }

HGDIOBJ GetStockObject(int id) {
  // Built once, on the first call, so later calls answer the same pointers. The hollow brush needs
  // no arguments, because a brush starts out hollow.
  struct Stock {
    CBrush white{RGB(255, 255, 255)}, ltGray{RGB(192, 192, 192)}, gray{RGB(128, 128, 128)}, dkGray{RGB(64, 64, 64)},
        black{RGB(0, 0, 0)}, hollow;
    CPen whitePen{PS_SOLID, 1, RGB(255, 255, 255)}, blackPen{PS_SOLID, 1, RGB(0, 0, 0)},
        nullPen{PS_NULL, 1, RGB(0, 0, 0)};
    CFont font;
    Stock() {
      // Marking makes DeleteObject refuse, so one caller cannot reset an object that the others
      // share.
      for (CGdiObject* o : std::initializer_list<CGdiObject*>{&white, &ltGray, &gray, &dkGray, &black, &hollow,
                                                              &whitePen, &blackPen, &nullPen, &font})
        o->MarkStock();
    }
  };
  static Stock stock;
  switch (id) {
    case WHITE_BRUSH:
      return &stock.white;
    case LTGRAY_BRUSH:
      return &stock.ltGray;
    case GRAY_BRUSH:
      return &stock.gray;
    case DKGRAY_BRUSH:
      return &stock.dkGray;
    case BLACK_BRUSH:
      return &stock.black;
    case NULL_BRUSH:
      return &stock.hollow;
    case WHITE_PEN:
      return &stock.whitePen;
    case BLACK_PEN:
      return &stock.blackPen;
    case NULL_PEN:
      return &stock.nullPen;
    // The stock fonts are all the kit's default font.
    case SYSTEM_FONT:
    case DEFAULT_GUI_FONT:
      return &stock.font;
    default:
      return nullptr;
  }
}

// An unsupported style leaves the pen as it was. The width is stored unchecked; GetWidth raises
// anything below 1 to 1.
BOOL CPen::CreatePen(int style, int width, COLORREF color) {
  if (style != PS_SOLID && style != PS_DASH && style != PS_DOT && style != PS_NULL) return FALSE;
  style_ = style;
  width_ = width;
  color_ = color;
  return TRUE;
}

BOOL CPen::Reset() {
  style_ = PS_SOLID;
  width_ = 1;
  color_ = RGB(0, 0, 0);
  return TRUE;
}

BOOL CBrush::Reset() {
  style_ = Style::Hollow;
  color_ = RGB(0, 0, 0);
  return TRUE;
}

BOOL CBrush::CreateSolidBrush(COLORREF color) {
  style_ = Style::Solid;
  color_ = color;
  return TRUE;
}

CBrush* CBrush::GetHalftoneBrush() {
  // The lambda runs once and returns one shared brush, marked as stock so that DeleteObject cannot
  // turn it hollow.
  static CBrush* halftone = [] {
    static CBrush brush;
    brush.style_ = Style::Halftone;
    brush.MarkStock();
    return &brush;
  }();
  return halftone;
}

QFont CFont::MakeQFont(const LOGFONTW& lf) {
  QFont font;
  const QString face = FaceName(lf.lfFaceName);
  // Qt tries families in order, so the fallback face also serves characters that the named face
  // lacks.
  font.setFamilies(face.isEmpty() ? QStringList{kFallbackFace} : QStringList{face, kFallbackFace});
  // A negative height is the character height, a positive one the cell
  // height (ascent plus descent), which we scale to a character height.
  if (lf.lfHeight < 0) {
    font.setPixelSize(-lf.lfHeight);
  } else if (lf.lfHeight > 0) {
    // The cell height is measured at a trial size of 100 pixels and scaled in proportion: if the
    // cell measures 125 there, a requested height of 20 gives 16 pixels. The lower bound of 1 is
    // needed because Qt does not accept a pixel size of 0.
    font.setPixelSize(100);
    const qreal cell = QFontMetricsF(font).height();
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(lf.lfHeight * 100.0 / cell))));
  } else {
    font.setPixelSize(kDefaultCharHeight);
  }
  // Qt takes weights from 1 to 1000, so 0 has to become normal before the clamp, which would
  // otherwise make it 1, the thinnest.
  const int weight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : std::clamp<int>(lf.lfWeight, 1, 1000);
  font.setWeight(static_cast<QFont::Weight>(weight));
  font.setItalic(lf.lfItalic != 0);
  font.setUnderline(lf.lfUnderline != 0);
  font.setStrikeOut(lf.lfStrikeOut != 0);
  return font;
}

BOOL CFont::CreateFontIndirect(const LOGFONTW* lf) {
  if (!lf) return FALSE;
  logFont_ = *lf;
  qfont_ = MakeQFont(logFont_);
  return TRUE;
}

BOOL CFont::CreateFont(int height, int width, int escapement, int orientation, int weight, BYTE italic, BYTE underline,
                       BYTE strikeOut, BYTE charSet, BYTE outPrecision, BYTE clipPrecision, BYTE quality,
                       BYTE pitchAndFamily, const char16_t* faceName) {
  LOGFONTW lf{height,    width,   escapement,   orientation,   weight,  italic,         underline,
              strikeOut, charSet, outPrecision, clipPrecision, quality, pitchAndFamily, {}};
  CopyFaceName(lf.lfFaceName, faceName);
  return CreateFontIndirect(&lf);
}

BOOL CFont::CreatePointFont(int pointSize, const char16_t* faceName, CDC*) {
  LOGFONTW lf{};
  // 720 is 72 points per inch times ten: 90 (9 points) gives 90 * 96 / 720 = 12, negated to mean
  // character height. A size of 0 gives height 0 and so the default size.
  lf.lfHeight = -MulDiv(pointSize, 96, 720);
  lf.lfWeight = FW_NORMAL;
  CopyFaceName(lf.lfFaceName, faceName);
  return CreateFontIndirect(&lf);
}

// A deleted font remains usable, as the default font.
BOOL CFont::Reset() {
  logFont_ = LOGFONTW{};
  qfont_ = MakeQFont(logFont_);
  return TRUE;
}

int CFont::GetLogFont(LOGFONTW* lf) const {
  if (!lf) return 0;
  *lf = logFont_;
  return sizeof(LOGFONTW);
}

// The context draws into this object's image, so it must drop the bitmap before the image is
// destroyed.
CBitmap::~CBitmap() {
  if (selectedInto_) selectedInto_->ReleaseBitmap(this);
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
  if (width < 0 || height < 0) return FALSE;
  const QImage* like = dc ? dc->GetTarget() : nullptr;
  const QImage::Format format = like && !like->isNull() ? like->format() : QImage::Format_ARGB32_Premultiplied;
  // A zero width or height becomes 1, since QImage is null for an empty size. The new image is
  // made before anything is released, so a failure keeps the old pixels and the selection.
  QImage image(std::max(width, 1), std::max(height, 1), format);
  if (image.isNull()) return FALSE;
  // QImage leaves new pixels uninitialised.
  image.fill(QColor(0, 0, 0));
  if (selectedInto_) selectedInto_->ReleaseBitmap(this);
  image_ = std::move(image);
  return TRUE;
}

BOOL CBitmap::Reset() {
  // Unlike the other objects, a bitmap without pixels reports FALSE when deleted.
  if (image_.isNull()) return FALSE;
  if (selectedInto_) selectedInto_->ReleaseBitmap(this);
  image_ = QImage();
  return TRUE;
}

// The pixel pointer is always null; callers get only the dimensions, row stride and depth.
int CBitmap::GetBitmap(BITMAP* bm) const {
  if (!bm || image_.isNull()) return 0;
  *bm = BITMAP{0,
               image_.width(),
               image_.height(),
               static_cast<LONG>(image_.bytesPerLine()),
               1,
               static_cast<WORD>(image_.depth()),
               nullptr};
  return sizeof(BITMAP);
}

BOOL CRgn::Reset() {
  region_ = QRegion();
  return TRUE;
}

int CRgn::KindOf(const QRegion& region) {
  if (region.isEmpty()) return NULLREGION;
  return region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL CRgn::CreateRectRgn(int left, int top, int right, int bottom) {
  SetRectRgn(left, top, right, bottom);
  return TRUE;
}

BOOL CRgn::CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return FALSE;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

void CRgn::SetRectRgn(int left, int top, int right, int bottom) {
  // Edges given in reverse are swapped, as QRegion needs a positive size: left 10 and right 4
  // become x 4, width 6.
  CRect r(left, top, right, bottom);
  r.NormalizeRect();
  region_ = QRegion(r.left, r.top, r.Width(), r.Height());
}

int CRgn::CombineRgn(const CRgn* a, const CRgn* b, int mode) {
  // On an error this region is left unchanged. It may itself be a or b, because each result is
  // computed in full before it is assigned.
  if (!a || (mode != RGN_COPY && !b)) return RGN_ERROR;
  switch (mode) {
    case RGN_AND:
      region_ = a->region_.intersected(b->region_);
      break;
    case RGN_OR:
      region_ = a->region_.united(b->region_);
      break;
    case RGN_XOR:
      region_ = a->region_.xored(b->region_);
      break;
    case RGN_DIFF:
      region_ = a->region_.subtracted(b->region_);
      break;
    case RGN_COPY:
      region_ = a->region_;
      break;
    default:
      return RGN_ERROR;
  }
  return KindOf(region_);
}

int CRgn::OffsetRgn(int dx, int dy) {
  region_.translate(dx, dy);
  return KindOf(region_);
}

int CRgn::GetRgnBox(RECT* rect) const {
  if (!rect) return RGN_ERROR;
  // QRect's right and bottom are the last pixels inside, while RECT excludes them, hence the added
  // 1: x 2 with width 3 has right() 4 and answers 5.
  const QRect box = region_.boundingRect();
  *rect = region_.isEmpty() ? RECT{0, 0, 0, 0} : RECT{box.left(), box.top(), box.right() + 1, box.bottom() + 1};
  return KindOf(region_);
}
