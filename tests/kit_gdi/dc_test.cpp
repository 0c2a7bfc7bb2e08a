/*
 * Draws through a device context into a small in-memory image and compares single pixels, pixel
 * counts or whole pixel sets with results worked out by hand. Most tests share a fixture that
 * pairs a 40 by 30 white image with a context on it; a fixture derived from it adds a second
 * context holding a small source picture. Parameterized suites run one test body over a table of
 * cases. Pens, brushes, colours, raster mode and clip stay set in a context between calls, so the
 * order of selecting and drawing matters within a test. Font, system colour and rounding tests
 * need no surface.
 */
#include "dc.h"
#include "gdiplus.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>

#include <algorithm>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using Pixels = std::set<std::pair<int, int>>;

// The comparisons are exact, so a test can tell border from fill, or drawn from untouched, by
// giving each its own colour out of these four.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Reads through QColor so that expectations can be written as COLORREF values. The coordinates
// must lie inside the image, since Qt gives an invalid colour for others.
COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// Scans the whole image and gathers the coordinates whose colour matches exactly; a blended or
// slightly different shade is not counted. As a set the result does not depend on drawing order
// and can be compared directly with a braced list. It is empty when nothing matches.
Pixels PixelsOf(const QImage& image, COLORREF color) {
  Pixels found;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (At(image, x, y) == color) found.insert({x, y});
  return found;
}

// A white surface and a context drawing into it.
class Surface : public testing::Test {
protected:
  // The image must be declared before the context: members are built in this order and destroyed
  // in reverse, so the image exists for as long as the context that draws into it.
  QImage image{40, 30, QImage::Format_ARGB32_Premultiplied};
  CDC dc{&image};

  // QImage leaves the pixels of a newly sized image uninitialised, so the fill is what makes the
  // white background something the tests can rely on.
  void SetUp() override { image.fill(Qt::white); }

  // A background where every pixel differs from its neighbours.
  void FillPattern() {
    // With x up to 39 and y up to 29 the channels stay within 10 to 244, 10 to 213 and 20 to 219.
    // No pattern pixel can therefore equal kWhite, kBlack, kRed or kBlue, and a count of one of
    // these sees drawn pixels alone.
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, qRgb(10 + x * 6, 10 + y * 7, 20 + (x * y) % 200));
  }
};

// One line and the exact set of pixels it must colour, with the start included and the end left
// out.
struct LineCase {
  POINT from;
  POINT to;
  Pixels drawn;
};

class LineTest : public Surface, public testing::WithParamInterface<LineCase> {};

// No pen is selected, so the line comes out in the default black. The current position must still
// move to the end point although that pixel stays white: a following LineTo then starts there and
// draws the joint once.
TEST_P(LineTest, DrawsFromTheStartUpToButNotIncludingTheEnd) {
  const LineCase& c = GetParam();
  dc.MoveTo(c.from);
  dc.LineTo(c.to);
  EXPECT_EQ(PixelsOf(image, kBlack), c.drawn);
  EXPECT_EQ(dc.GetCurrentPosition(), CPoint(c.to));
}

// The slanted case from (6, 2) to (0, 0) falls two rows over six columns, so the exact rows are 2,
// 1.67, 1.33, 1, 0.67 and 0.33. Rounded to the nearest they give 2, 2, 1, 1, 1, 0. A line that
// ends where it starts draws nothing.
INSTANTIATE_TEST_SUITE_P(Directions, LineTest,
                         testing::Values(LineCase{{1, 1}, {5, 1}, {{1, 1}, {2, 1}, {3, 1}, {4, 1}}},
                                         LineCase{{5, 1}, {1, 1}, {{5, 1}, {4, 1}, {3, 1}, {2, 1}}},
                                         LineCase{{2, 4}, {2, 1}, {{2, 4}, {2, 3}, {2, 2}}},
                                         LineCase{{1, 1}, {4, 4}, {{1, 1}, {2, 2}, {3, 3}}},
                                         LineCase{{4, 1}, {1, 4}, {{4, 1}, {3, 2}, {2, 3}}},
                                         LineCase{{6, 2}, {0, 0}, {{6, 2}, {5, 2}, {4, 1}, {3, 1}, {2, 1}, {1, 0}}},
                                         LineCase{{3, 3}, {3, 3}, {}}));

TEST_F(Surface, PolylineDrawsEveryPixelOnceAndLeavesOutTheLastPoint) {
  // Inverting shows a pixel drawn twice: it would come back white.
  dc.SetROP2(R2_NOT);
  // Three sides of three pixels each: every side starts on its own point and stops before the next
  // one. The corners (4, 1) and (4, 4) are thus inverted once and turn black, nine pixels in all,
  // while (1, 4) stays white.
  const POINT points[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  ASSERT_TRUE(dc.Polyline(points, 4));
  EXPECT_EQ(PixelsOf(image, kBlack), (Pixels{{1, 1}, {2, 1}, {3, 1}, {4, 1}, {4, 2}, {4, 3}, {4, 4}, {3, 4}, {2, 4}}));
  // A single point forms no segment, so the call answers false.
  EXPECT_FALSE(dc.Polyline(points, 1));
}

TEST_F(Surface, StartsWithGdiDefaults) {
  EXPECT_EQ(dc.GetTextColor(), kBlack);
  EXPECT_EQ(dc.GetBkColor(), kWhite);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
  EXPECT_EQ(dc.GetROP2(), R2_COPYPEN);
  FillPattern();
  // Right and bottom edges are exclusive, so (7, 6) is the first pixel diagonally outside the
  // rectangle. Its pattern colour is kept to show that drawing left it alone.
  const COLORREF outside = At(image, 7, 6);
  // Black one-pixel pen, white brush.
  ASSERT_TRUE(dc.Rectangle(2, 2, 7, 6));
  EXPECT_EQ(At(image, 2, 2), kBlack);
  EXPECT_EQ(At(image, 6, 5), kBlack);
  EXPECT_EQ(At(image, 7, 6), outside);
  // The rectangle covers columns 2 to 6 and rows 2 to 5, which is 5 by 4 pixels. The one-pixel
  // border takes one from each side and leaves 3 by 2 white ones.
  EXPECT_EQ(PixelsOf(image, kWhite).size(), 3u * 2u);
}

TEST_F(Surface, SelectObjectAnswersThePreviousObjectAndStateLastsBetweenCalls) {
  CPen red(PS_SOLID, 1, kRed);
  CPen* old = dc.SelectObject(&red);
  // Stock objects are compared by address: the pen that comes back must be the very object
  // GetStockObject hands out.
  ASSERT_EQ(old, GetStockObject(BLACK_PEN));
  dc.MoveTo(0, 0);
  dc.LineTo(3, 0);
  dc.MoveTo(0, 1);
  dc.LineTo(3, 1);
  // Two lines of three pixels each, the end points left out. The second line checks that the pen
  // stays selected after the first.
  EXPECT_EQ(PixelsOf(image, kRed).size(), 6u);
  EXPECT_EQ(dc.SelectObject(old), &red);
  dc.MoveTo(0, 2);
  dc.LineTo(3, 2);
  EXPECT_EQ(PixelsOf(image, kBlack).size(), 3u);
  // The setter answers the colour it replaces, which lets a caller put it back later.
  EXPECT_EQ(dc.SetTextColor(kBlue), kBlack);
  EXPECT_EQ(dc.GetTextColor(), kBlue);
}

// A pen and brush to draw one fixed rectangle with, and the number of pixels each must leave
// behind.
struct RectangleCase {
  const char* name;
  int penStyle;
  int penWidth;
  int brush;  // a stock brush id
  // Counted in red, the colour of the pen.
  int borderPixels;
  // Counted in black, so a brush that paints must be the black stock brush; a hollow one gives 0.
  int fillPixels;
};

class RectangleTest : public Surface, public testing::WithParamInterface<RectangleCase> {};

// The rectangle is always 10 by 6 pixels, so border and fill share 60 pixels at most. The pattern
// behind it holds neither red nor black, so the two counts come from the pen and the brush alone.
TEST_P(RectangleTest, OutlinesWithThePenInsideAndFillsWithTheBrush) {
  const RectangleCase& c = GetParam();
  FillPattern();
  CPen pen(c.penStyle, c.penWidth, kRed);
  dc.SelectObject(&pen);
  dc.SelectStockObject(c.brush);
  ASSERT_TRUE(dc.Rectangle(CRect(10, 10, 20, 16)));
  EXPECT_EQ(PixelsOf(image, kRed).size(), static_cast<size_t>(c.borderPixels)) << c.name;
  EXPECT_EQ(PixelsOf(image, kBlack).size(), static_cast<size_t>(c.fillPixels)) << c.name;
  // Nothing outside the rectangle changes.
  EXPECT_NE(At(image, 20, 16), kRed);
  EXPECT_NE(At(image, 9, 9), kRed);
}

// A thin pen leaves 8 by 4 inside, so the border is 60 - 32 = 28. A pen two wide grows inwards and
// leaves 6 by 2, so the border is 60 - 12 = 48. Without a pen the last column and row are lost,
// which fills 9 by 5.
INSTANTIATE_TEST_SUITE_P(Pens, RectangleTest,
                         testing::Values(RectangleCase{"thin pen, black brush", PS_SOLID, 1, BLACK_BRUSH, 28, 8 * 4},
                                         RectangleCase{"hollow brush", PS_SOLID, 1, NULL_BRUSH, 28, 0},
                                         RectangleCase{"no pen fills one less", PS_NULL, 1, BLACK_BRUSH, 0, 9 * 5},
                                         RectangleCase{"wide pen", PS_SOLID, 2, BLACK_BRUSH, 60 - 12, 6 * 2}),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(Surface, FillsAndFramesCoverExactlyTheRectangle) {
  CBrush red(kRed);
  // CRect takes edges, with right and bottom left out: columns 1 to 3 and rows 1 to 2.
  // FillSolidRect below takes a position and a size instead, so its last two numbers mean 2 by 2
  // pixels.
  dc.FillRect(CRect(1, 1, 4, 3), &red);
  EXPECT_EQ(PixelsOf(image, kRed), (Pixels{{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}}));
  dc.FillSolidRect(10, 10, 2, 2, kBlue);
  EXPECT_EQ(PixelsOf(image, kBlue).size(), 4u);
  // MFC fills through the background colour.
  EXPECT_EQ(dc.GetBkColor(), kBlue);
  CBrush black(kBlack);
  // The frame is one pixel wide inside a 4 by 3 rectangle: 12 pixels less the 2 in the middle
  // leave 10. The pixel at (21, 21) is one of those two.
  dc.FrameRect(CRect(20, 20, 24, 23), &black);
  EXPECT_EQ(PixelsOf(image, kBlack).size(), 10u);
  EXPECT_EQ(At(image, 21, 21), kWhite);
}

TEST_F(Surface, PolygonWithoutOutlineFillsOnlyInside) {
  dc.SelectStockObject(NULL_PEN);
  CBrush red(kRed);
  dc.SelectObject(&red);
  const POINT triangle[] = {{5, 5}, {17, 5}, {5, 25}};
  ASSERT_TRUE(dc.Polygon(triangle, 3));
  EXPECT_EQ(At(image, 6, 6), kRed);
  // The point (20, 20) lies right of the whole triangle, whose columns end at 17. The next one,
  // (16, 24), lies within its bounding box but beyond the slanted side, so a fill of the box would
  // be caught there.
  EXPECT_EQ(At(image, 20, 20), kWhite);
  EXPECT_EQ(At(image, 16, 24), kWhite);
  // Black is the colour of the default pen, so one black pixel would mean that an outline was
  // drawn although NULL_PEN is selected.
  EXPECT_TRUE(PixelsOf(image, kBlack).empty());
}

TEST_F(Surface, ClipWithSaveAndRestore) {
  const int level = dc.SaveDC();
  EXPECT_EQ(dc.IntersectClipRect(5, 5, 15, 10), SIMPLEREGION);
  // Each call narrows the clip that is already set. Columns 5 to 14 and 10 to 39 share 10 to 14,
  // and rows 5 to 9 remain, so a fill of the whole surface reaches 5 by 5 pixels.
  EXPECT_EQ(dc.IntersectClipRect(10, 0, 40, 30), SIMPLEREGION);
  dc.FillSolidRect(0, 0, 40, 30, kRed);
  EXPECT_EQ(PixelsOf(image, kRed).size(), 5u * 5u);
  CRect box;
  dc.GetClipBox(&box);
  EXPECT_EQ(box, CRect(10, 5, 15, 10));
  // Restoring to the saved level also drops the clip set since then: the one-row fill that follows
  // reaches the full width of 40 again.
  ASSERT_TRUE(dc.RestoreDC(level));
  dc.FillSolidRect(0, 0, 40, 1, kBlue);
  EXPECT_EQ(PixelsOf(image, kBlue).size(), 40u);
  // The one saved state has been used up by the restore above, so -1, which asks for the latest,
  // finds nothing and fails.
  EXPECT_FALSE(dc.RestoreDC(-1));
}

TEST_F(Surface, ASavedClipRegionIsSelectedBackAfterANarrowerOne) {
  CRgn saved;
  // The answer is 0 when no clip is set, 1 when the clip has been written into the given region
  // and -1 for a null region.
  EXPECT_EQ(GetClipRgn(dc.GetSafeHdc(), &saved), 0);
  dc.IntersectClipRect(0, 0, 10, 10);
  ASSERT_EQ(GetClipRgn(dc.GetSafeHdc(), &saved), 1);
  // Narrowing the clip after it was saved must not change the saved region: 2 by 2 pixels are
  // filled here, yet 10 by 10 after that region is selected back.
  dc.IntersectClipRect(0, 0, 2, 2);
  dc.FillSolidRect(0, 0, 40, 30, kRed);
  EXPECT_EQ(PixelsOf(image, kRed).size(), 4u);
  // SelectClipRgn replaces the clip instead of intersecting with it. Otherwise the clip would stay
  // at four pixels.
  dc.SelectClipRgn(&saved);
  dc.FillSolidRect(0, 0, 40, 30, kBlue);
  EXPECT_EQ(PixelsOf(image, kBlue).size(), 100u);
  EXPECT_EQ(GetClipRgn(dc.GetSafeHdc(), nullptr), -1);
}

// One saved state covers pen, text colour and background mode together. The pen is compared by
// address, so the stock pen itself must be selected again, not an equal one.
TEST_F(Surface, RestoreBringsBackSelectedObjectsAndColours) {
  CPen red(PS_SOLID, 1, kRed);
  dc.SaveDC();
  dc.SelectObject(&red);
  dc.SetTextColor(kBlue);
  dc.SetBkMode(TRANSPARENT);
  ASSERT_TRUE(dc.RestoreDC(-1));
  EXPECT_EQ(dc.GetCurrentPen(), GetStockObject(BLACK_PEN));
  EXPECT_EQ(dc.GetTextColor(), kBlack);
  EXPECT_EQ(dc.GetBkMode(), OPAQUE);
}

TEST_F(Surface, ClipRegionsCombineAndNullRemovesTheClip) {
  CRgn a, b, frame;
  a.CreateRectRgn(0, 0, 10, 10);
  b.CreateRectRgn(2, 2, 8, 8);
  // The region called frame is given no shape before this call; combining creates it. A 10 by 10
  // square less a 6 by 6 one is a ring, which one rectangle cannot describe, hence COMPLEXREGION
  // and 100 - 36 filled pixels.
  ASSERT_EQ(frame.CombineRgn(&a, &b, RGN_DIFF), COMPLEXREGION);
  dc.SelectClipRgn(&frame);
  dc.FillSolidRect(0, 0, 40, 30, kRed);
  EXPECT_EQ(PixelsOf(image, kRed).size(), 100u - 36u);
  EXPECT_EQ(At(image, 5, 5), kWhite);
  dc.SelectClipRgn(nullptr);
  dc.FillSolidRect(0, 0, 40, 30, kBlue);
  EXPECT_EQ(PixelsOf(image, kBlue).size(), 40u * 30u);
}

// Operations drawn by exclusive or: once changes the frame, twice restores.
struct XorCase {
  const char* name;
  // A plain function pointer, so the lambdas in the table cannot capture anything and work on the
  // context they are given.
  void (*draw)(CDC& dc);
  POINT changed;    // a pixel the first drawing must change
  POINT unchanged;  // one it must leave alone
};

class XorTest : public Surface, public testing::WithParamInterface<XorCase> {};

TEST_P(XorTest, DrawingTwiceRestoresThePixels) {
  const XorCase& c = GetParam();
  FillPattern();
  // A deep copy, so that the drawing below cannot reach the pixels kept for comparison.
  const QImage before = image.copy();
  c.draw(dc);
  EXPECT_NE(At(image, c.changed.x, c.changed.y), At(before, c.changed.x, c.changed.y)) << c.name;
  EXPECT_EQ(At(image, c.unchanged.x, c.unchanged.y), At(before, c.unchanged.x, c.unchanged.y)) << c.name;
  // The callback runs twice on the same context and finds the state its first run left. It must
  // therefore set what it needs itself, and setting it again must do no harm.
  c.draw(dc);
  dc.Flush();
  EXPECT_EQ(image, before) << c.name;
}

// The rectangle at (4, 4) to (20, 12) covers columns 4 to 19 and rows 4 to 11. That makes (19, 11)
// its last pixel and (20, 12) the first outside. For the frames the unchanged pixel lies inside
// instead, so a filled rectangle would fail.
INSTANTIATE_TEST_SUITE_P(
    Frames, XorTest,
    testing::Values(XorCase{"focus rectangle", [](CDC& dc) { dc.DrawFocusRect(CRect(4, 4, 20, 12)); }, {4, 4}, {5, 5}},
                    XorCase{"drag rectangle",
                            [](CDC& dc) { dc.DrawDragRect(CRect(4, 4, 20, 12), CSize(1, 1), nullptr, CSize()); },
                            {6, 4},
                            {6, 6}},
                    XorCase{
                        "inverted rectangle", [](CDC& dc) { dc.InvertRect(CRect(4, 4, 20, 12)); }, {19, 11}, {20, 12}},
                    XorCase{"PatBlt DSTINVERT", [](CDC& dc) { dc.PatBlt(4, 4, 16, 8, DSTINVERT); }, {4, 11}, {3, 4}},
                    XorCase{"PatBlt PATINVERT white brush",
                            [](CDC& dc) {
                              // PATINVERT combines the brush with the surface by exclusive or.
                              // White flips all bits of a channel, so 10 becomes 245 and the
                              // second run turns it back into 10.
                              dc.SelectStockObject(WHITE_BRUSH);
                              dc.PatBlt(4, 4, 16, 8, PATINVERT);
                            },
                            {10, 8},
                            {21, 8}},
                    XorCase{"R2_NOT outline",
                            [](CDC& dc) {
                              dc.SetROP2(R2_NOT);
                              // R2_NOT applies to the fill as well as the outline, so without the
                              // hollow brush the inside would be inverted too and (5, 5) would
                              // change.
                              dc.SelectStockObject(NULL_BRUSH);
                              dc.Rectangle(4, 4, 20, 12);
                            },
                            {19, 11},
                            {5, 5}},
                    XorCase{"R2_XORPEN line",
                            [](CDC& dc) {
                              CPen white(PS_SOLID, 1, kWhite);
                              CPen* old = dc.SelectObject(&white);
                              dc.SetROP2(R2_XORPEN);
                              dc.MoveTo(4, 4);
                              dc.LineTo(20, 4);
                              // The pen lives only until the lambda returns, so the previous one
                              // is selected back first. Without this the context would go on using
                              // a pen that is gone.
                              dc.SelectObject(old);
                            },
                            {19, 4},
                            {20, 4}}));

TEST_F(Surface, DragRectangleMovesTheFrameInOneStep) {
  FillPattern();
  const QImage before = image.copy();
  const CRect first(4, 4, 20, 12), second(6, 4, 24, 14);
  dc.DrawDragRect(first, CSize(1, 1), nullptr, CSize());
  // Given the previous rectangle, one call takes the old frame away and draws the new one. The two
  // overlap, and a pixel on both must still end up as if the first frame had never been drawn.
  dc.DrawDragRect(second, CSize(1, 1), first, CSize(1, 1));
  dc.Flush();
  QImage expected = before.copy();
  {
    // The inner block ends the reference context before its image is compared. It draws just the
    // second frame on the untouched pattern, which is the result the move must match.
    CDC reference(&expected);
    reference.DrawDragRect(second, CSize(1, 1), nullptr, CSize());
  }
  EXPECT_EQ(image, expected);
  // A third drawing of the same frame, with no previous rectangle, cancels what is left and brings
  // back the starting picture.
  dc.DrawDragRect(second, CSize(1, 1), nullptr, CSize());
  dc.Flush();
  EXPECT_EQ(image, before);
}

// A constant alpha and the colour that red must give when laid over blue with it.
struct BlendCase {
  BYTE alpha;
  COLORREF expected;
};

class AlphaBlendTest : public Surface, public testing::WithParamInterface<BlendCase> {};

TEST_P(AlphaBlendTest, BlendsWithTheConstantAlpha) {
  dc.FillSolidRect(0, 0, 40, 30, kBlue);
  CDC memory;
  ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
  CBitmap bitmap;
  ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 10, 10));
  // The memory context draws into the bitmap selected into it, so the selection has to come before
  // the red fill.
  memory.SelectObject(&bitmap);
  memory.FillSolidRect(0, 0, 10, 10, kRed);
  // The last field of the blend function is 0, so alpha stored in the source pixels plays no part
  // and the constant alone sets the mix.
  ASSERT_TRUE(dc.AlphaBlend(5, 5, 10, 10, &memory, 0, 0, 10, 10, BLENDFUNCTION{AC_SRC_OVER, 0, GetParam().alpha, 0}));
  const COLORREF got = At(image, 9, 9);
  // One step of tolerance allows for rounding in the blend. The two outer pixels below stand just
  // off the corners of the target, which covers 5 to 14, and must stay exactly blue.
  EXPECT_NEAR(GetRValue(got), GetRValue(GetParam().expected), 1);
  EXPECT_NEAR(GetBValue(got), GetBValue(GetParam().expected), 1);
  EXPECT_EQ(At(image, 4, 4), kBlue);
  EXPECT_EQ(At(image, 15, 15), kBlue);
}

// Red becomes 255 * alpha / 255 and blue 255 * (255 - alpha) / 255. An alpha of 99 gives 99 and
// 156; 0 keeps the surface and 255 replaces it.
INSTANTIATE_TEST_SUITE_P(Alphas, AlphaBlendTest,
                         testing::Values(BlendCase{0, kBlue}, BlendCase{99, RGB(99, 0, 156)},
                                         BlendCase{128, RGB(128, 0, 127)}, BlendCase{255, kRed}));

// A source context holding a 4 x 2 picture: magenta key pixels on the left.
class SourceTest : public Surface {
protected:
  CDC memory;
  CBitmap bitmap;

  // Overriding hides the base version, so it is called by hand; without it the surface would hold
  // undefined pixels. A failed ASSERT here makes gtest skip the test body.
  void SetUp() override {
    Surface::SetUp();
    ASSERT_TRUE(memory.CreateCompatibleDC(&dc));
    ASSERT_TRUE(bitmap.CreateCompatibleBitmap(&dc, 4, 2));
    memory.SelectObject(&bitmap);
    memory.FillSolidRect(0, 0, 2, 2, RGB(255, 0, 255));
    memory.FillSolidRect(2, 0, 2, 2, kRed);
  }
};

TEST_F(SourceTest, ColourKeyedCopyLeavesKeyPixelsAlone) {
  // Doubling the size puts the key colour in columns 0 to 3 and red in 4 to 7, which gives 4 by 4
  // red pixels. The key columns stay white, and no magenta may appear anywhere.
  ASSERT_TRUE(dc.TransparentBlt(0, 0, 8, 4, &memory, 0, 0, 4, 2, RGB(255, 0, 255)));
  EXPECT_EQ(PixelsOf(image, kRed).size(), 4u * 4u);
  EXPECT_EQ(At(image, 3, 3), kWhite);
  EXPECT_EQ(At(image, 4, 0), kRed);
  EXPECT_TRUE(PixelsOf(image, RGB(255, 0, 255)).empty());
}

TEST_F(SourceTest, BitBltCopiesAndStretchBltScalesByNearestPixel) {
  ASSERT_TRUE(dc.BitBlt(10, 10, 4, 2, &memory, 0, 0, SRCCOPY));
  EXPECT_EQ(At(image, 11, 11), RGB(255, 0, 255));
  EXPECT_EQ(At(image, 12, 10), kRed);
  // Takes one red column, two pixels high, and spreads it over 8 by 4. Together with the 2 by 2
  // red pixels of the plain copy above that makes 4 + 32.
  ASSERT_TRUE(dc.StretchBlt(0, 20, 8, 4, &memory, 2, 0, 1, 2, SRCCOPY));
  EXPECT_EQ(PixelsOf(image, kRed).size(), 4u + 32u);
  // BitBlt refuses this raster operation with false, although PatBlt draws with it.
  EXPECT_FALSE(dc.BitBlt(0, 0, 4, 2, &memory, 0, 0, PATINVERT));
}

// The named part of another context, a part reaching past the source's
// edge (black beyond it) and an overlapping copy within one context.
TEST_F(SourceTest, BitBltTakesItsPartWhereverTheSourceLies) {
  ASSERT_TRUE(dc.BitBlt(0, 0, 2, 2, &memory, 2, 0, SRCCOPY));
  EXPECT_EQ(At(image, 0, 0), kRed);
  EXPECT_EQ(At(image, 1, 1), kRed);
  // The source is four wide, so starting at column 2 leaves two red columns to copy. The other two
  // lie past its edge and come out black.
  ASSERT_TRUE(dc.BitBlt(10, 0, 4, 2, &memory, 2, 0, SRCCOPY));
  EXPECT_EQ(At(image, 11, 1), kRed);
  EXPECT_EQ(At(image, 12, 0), kBlack);
  EXPECT_EQ(At(image, 13, 1), kBlack);

  dc.FillSolidRect(0, 5, 1, 1, kRed);
  dc.FillSolidRect(1, 5, 1, 1, kBlue);
  dc.FillSolidRect(2, 5, 1, 1, kWhite);
  // Source columns 0 to 2 overlap target columns 1 to 3. A copy that read pixels it had already
  // overwritten would smear red over the whole row instead of giving red, blue, white.
  ASSERT_TRUE(dc.BitBlt(1, 5, 3, 1, &dc, 0, 5, SRCCOPY));
  EXPECT_EQ(At(image, 1, 5), kRed);
  EXPECT_EQ(At(image, 2, 5), kBlue);
  EXPECT_EQ(At(image, 3, 5), kWhite);
}

TEST_F(SourceTest, ABitmapDestroyedWhileSelectedLeavesTheContextUsable) {
  {
    CBitmap shortLived;
    ASSERT_TRUE(shortLived.CreateCompatibleBitmap(&dc, 5, 5));
    // The bitmap is destroyed at the end of this block while still selected, so the fill that
    // follows must not write into its freed pixels.
    EXPECT_EQ(memory.SelectObject(&shortLived), &bitmap);
  }
  memory.FillSolidRect(0, 0, 5, 5, kRed);
  EXPECT_NE(memory.GetCurrentBitmap(), nullptr);
  // A bitmap sits in one context only.
  CDC other;
  ASSERT_TRUE(other.CreateCompatibleDC(&dc));
  CBitmap held;
  ASSERT_TRUE(held.CreateCompatibleBitmap(&dc, 2, 2));
  ASSERT_NE(memory.SelectObject(&held), nullptr);
  // The bitmap is still selected into the first context, so the second one answers null instead of
  // sharing it.
  EXPECT_EQ(other.SelectObject(&held), nullptr);
}

TEST_F(Surface, CenteredSingleLineTextLandsInTheMiddle) {
  dc.SetBkMode(TRANSPARENT);
  CRect box(0, 0, 40, 30);
  dc.DrawText(u"H", &box, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
  dc.Flush();
  // The extremes start the wrong way round, so the first dark pixel sets all four. When nothing is
  // drawn, right stays at -1 and the ASSERT below fails before the averages are used.
  int left = 40, right = -1, top = 30, bottom = -1;
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 40; ++x)
      if (qGray(image.pixel(x, y)) < 128) {
        left = std::min(left, x);
        right = std::max(right, x);
        top = std::min(top, y);
        bottom = std::max(bottom, y);
      }
  ASSERT_GE(right, left) << "nothing drawn";
  // Columns run from 0 to 39 and rows from 0 to 29, which puts the middle at 19.5 and 14.5. The
  // tolerance leaves room for the blank space a font keeps around a glyph.
  EXPECT_NEAR((left + right) / 2.0, 19.5, 2.0);
  EXPECT_NEAR((top + bottom) / 2.0, 14.5, 2.0);
}

TEST_F(Surface, OpaqueTextFillsItsCellWithTheBackgroundColour) {
  dc.SetBkColor(kBlue);
  dc.TextOut(2, 2, u"啊");
  const CSize extent = dc.GetTextExtent(u"啊");
  EXPECT_GT(extent.cx, 0);
  // The cell's corner carries the background colour even where the glyph has no ink, and the first
  // column after the measured width stays white. In transparent mode the same corner is left
  // alone.
  EXPECT_EQ(At(image, 2, 2), kBlue);
  EXPECT_EQ(At(image, 2 + extent.cx, 2), kWhite);
  dc.SetBkMode(TRANSPARENT);
  dc.TextOut(2, 20, u"啊");
  EXPECT_EQ(At(image, 2, 20), kWhite);
}

TEST_F(Surface, MeasuringTextDrawsNothing) {
  CFont font;
  ASSERT_TRUE(font.CreateFont(-13, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma"));
  dc.SelectObject(&font);
  CRect box(0, 0, 100, 100);
  // DT_CALCRECT writes the needed size back into the box and answers the height. Width and height
  // are then checked against GetTextExtent and the returned value, and the surface must still be
  // white throughout.
  const int height = dc.DrawText(u"啊[a]", &box, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(box.Width(), dc.GetTextExtent(u"啊[a]").cx);
  EXPECT_EQ(box.Height(), height);
  EXPECT_GE(height, 13);
  EXPECT_EQ(PixelsOf(image, kWhite).size(), 40u * 30u);
  // A context without a surface measures the same.
  CDC screen;
  // This context is never given an image, yet it must lay out text in the selected font with the
  // same result.
  screen.SelectObject(&font);
  CRect measured(0, 0, 100, 100);
  screen.DrawText(u"啊[a]", &measured, DT_SINGLELINE | DT_CALCRECT);
  EXPECT_EQ(measured, box);
}

TEST(Font, MissingFacesFallBackAndTheDescriptionIsKept) {
  CFont font;
  // Zeroing the description also ends the face name: the copy below brings in the characters
  // without a terminator.
  LOGFONTW lf{};
  lf.lfHeight = -11;
  lf.lfWeight = FW_BOLD;
  std::u16string_view face = u"NoSuchFace";
  std::copy(face.begin(), face.end(), lf.lfFaceName);
  ASSERT_TRUE(font.CreateFontIndirect(&lf));
  EXPECT_EQ(font.GetQFont().weight(), QFont::Bold);
  EXPECT_TRUE(font.GetQFont().families().contains(QStringLiteral("WenQuanYi Micro Hei")));
  LOGFONTW back{};
  font.GetLogFont(&back);
  // The description comes back as it was given, with the name of the missing face and not that of
  // the fallback font in use.
  EXPECT_EQ(back.lfHeight, -11);
  EXPECT_EQ(std::u16string_view(back.lfFaceName), face);
  EXPECT_TRUE(font.DeleteObject());
  // Stock objects are shared, so deleting one is refused, while the font created here can be
  // deleted.
  EXPECT_FALSE(GetStockObject(DEFAULT_GUI_FONT)->DeleteObject());
}

struct FontHeightCase {
  LONG height;
  int characterHeight;  // 0: only the cell height is given
  // 0 skips this check.
  int cellHeight;
};

class FontHeightTest : public testing::TestWithParam<FontHeightCase> {};

// A negative height is checked as the font's pixel size, a positive one as the height of ascent
// and descent together, where whole pixel sizes may miss by one. A height of 0 must give the
// default of 12 pixels.
TEST_P(FontHeightTest, NegativeIsTheCharacterHeightPositiveTheCellHeight) {
  CFont font;
  ASSERT_TRUE(font.CreateFont(GetParam().height, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                              CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, u"Tahoma"));
  if (GetParam().characterHeight) {
    EXPECT_EQ(font.GetQFont().pixelSize(), GetParam().characterHeight);
  }
  if (GetParam().cellHeight) {
    EXPECT_NEAR(QFontMetrics(font.GetQFont()).height(), GetParam().cellHeight, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Heights, FontHeightTest,
                         testing::Values(FontHeightCase{-11, 11, 0}, FontHeightCase{-13, 13, 0},
                                         FontHeightCase{0, 12, 0}, FontHeightCase{20, 0, 20}));

TEST_F(Surface, AmpersandsArePrefixesUnlessDtNoprefix) {
  CRect withPrefix(0, 0, 100, 100), without(0, 0, 100, 100);
  // With prefixes active a doubled ampersand stands for one visible character, so this text must
  // be as wide as a plain A&B drawn with DT_NOPREFIX.
  dc.DrawText(u"A&&B", &withPrefix, DT_SINGLELINE | DT_CALCRECT);
  dc.DrawText(u"A&B", &without, DT_SINGLELINE | DT_CALCRECT | DT_NOPREFIX);
  EXPECT_EQ(withPrefix.Width(), without.Width());
}

struct MulDivCase {
  int a, b, c, expected;
};

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, RoundsHalvesAwayFromZero) {
  const MulDivCase& m = GetParam();
  EXPECT_EQ(MulDiv(m.a, m.b, m.c), m.expected) << m.a << " * " << m.b << " / " << m.c;
}

// -60 / 120 is -0.5 and becomes -1, while 10 / 120 becomes 0. A zero divisor gives -1, as does a
// result too large for an int. 0x40000000 * 4 needs more than 32 bits, yet divided by 8 it fits
// again, so the product must be formed in a wider type.
INSTANTIATE_TEST_SUITE_P(Wheel, MulDivTest,
                         testing::Values(MulDivCase{-120, 1, 120, -1}, MulDivCase{120, 1, 120, 1},
                                         MulDivCase{-60, 1, 120, -1}, MulDivCase{60, 1, 120, 1},
                                         MulDivCase{-10, 1, 120, 0}, MulDivCase{10, 1, 120, 0},
                                         MulDivCase{-240, 1, -120, 2}, MulDivCase{5, 3, 0, -1},
                                         MulDivCase{0x40000000, 4, 1, -1}, MulDivCase{0x40000000, 4, 8, 0x20000000}));

TEST_F(Surface, KnobArcClipLetsDrawingThroughOnlyInsideThePie) {
  // A quarter pie from 3 o'clock to 6 o'clock around (10, 10), radius 8.
  Gdiplus::GraphicsPath path;
  // A line of no length puts the centre into the path. The arc is then joined to it, which makes
  // the closed shape a pie and not just the segment between the arc's ends.
  path.AddLine(10, 10, 10, 10);
  // The box runs from 2 to 18, so the centre is (10, 10) and the radius 8. Angles grow clockwise
  // on screen, so 0 to 90 sweeps the lower right quarter.
  path.AddArc(2, 2, 16, 16, 0, 90);
  Gdiplus::Region region(&path);
  // Cuts the pie off below row 13. The point (12, 16) is about 6.3 from the centre and would be
  // inside the pie without this step.
  region.Intersect(Gdiplus::Rect{0, 0, 40, 14});
  Gdiplus::Graphics graphics(dc.GetSafeHdc());
  // The clip is set through the Graphics object but must also bind fills made through the context,
  // because both work on the same handle. ResetClip has to lift it for both again.
  ASSERT_EQ(graphics.SetClip(&region), Gdiplus::Ok);
  dc.FillSolidRect(0, 0, 40, 30, kRed);
  EXPECT_EQ(At(image, 13, 12), kRed);
  EXPECT_EQ(At(image, 7, 12), kWhite);   // left of the centre: outside the pie
  EXPECT_EQ(At(image, 12, 8), kWhite);   // above the centre
  EXPECT_EQ(At(image, 12, 16), kWhite);  // cut off by the rectangle
  graphics.ResetClip();
  dc.FillSolidRect(0, 0, 1, 1, kBlue);
  EXPECT_EQ(At(image, 0, 0), kBlue);
}

TEST(SysColor, HighlightAndWindow) {
  EXPECT_EQ(GetSysColor(COLOR_WINDOW), kWhite);
  EXPECT_NE(GetSysColor(COLOR_HIGHLIGHT), GetSysColor(COLOR_WINDOW));
  ASSERT_NE(GetSysColorBrush(COLOR_HIGHLIGHT), nullptr);
  // The system brush must carry the same colour that GetSysColor reports for its index.
  EXPECT_EQ(GetSysColorBrush(COLOR_HIGHLIGHT)->GetColor(), GetSysColor(COLOR_HIGHLIGHT));
}

}  // namespace
