/*
 * Writes pictures into a temporary skin folder, loads them by name and checks how they are drawn,
 * shared and released. The fixture points the skin folder at a new directory for each test before
 * anything is loaded. Drawing tests compare the surface with colours computed for the expected
 * band, part or blend. The sharing test follows a picture through several references until the
 * last one goes and the file is read again.
 */
#include "picture_cache.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <string>

namespace {

using namespace LibUIDK;

COLORREF At(const QImage& image, int x, int y) { return FromQColor(image.pixelColor(x, y)); }

// A temporary skin folder the test writes its pictures into.
class PictureTest : public testing::Test {
protected:
  // The directory and the files in it are removed when the fixture is destroyed, so pictures
  // written by one test do not remain for the next.
  QTemporaryDir folder;
  QImage surface{40, 30, QImage::Format_ARGB32_Premultiplied};
  CDC dc{&surface};

  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    SetSkinFolder(folder.path().toStdU16String());
    surface.fill(Qt::white);
  }

  void Save(const QString& name, const QImage& picture) {
    const QString path = folder.filePath(name);
    // Names such as Sub/a.png lie in a subfolder, which must exist before QImage can save there.
    QDir().mkpath(QFileInfo(path).path());
    ASSERT_TRUE(picture.save(path));
  }

  // The format keeps the alpha of the colour, which the blending test depends on.
  static QImage Filled(int width, int height, QColor color) {
    QImage picture(width, height, QImage::Format_ARGB32);
    picture.fill(color);
    return picture;
  }
};

// Band 0 before the resize point's column or row, 1 the stretched one, 2 after it.
int BandOf(int pixel, int length, int point, int pictureLength) {
  const int before = point, after = pictureLength - point - 1;
  if (length >= before + after) return pixel < before ? 0 : pixel < length - after ? 1 : 2;
  const int shrunkBefore = length * before / (before + after);
  return pixel < shrunkBefore ? 0 : 2;
}

// Red tells the column and green the row, each as 40, 120 or 200, so a wrong pixel shows which
// band it was taken from.
QColor BandColour(int column, int row) { return QColor(40 + column * 80, 40 + row * 80, 200); }

struct NineGridCase {
  int pictureWidth, pictureHeight;
  // The one column and row that may stretch; what lies before and after keeps its size while there
  // is room.
  POINT resize;
  int width, height;
};

class NineGridTest : public PictureTest, public testing::WithParamInterface<NineGridCase> {};

TEST_P(NineGridTest, KeepsTheCornersAndStretchesTheResizePointsColumnAndRow) {
  const NineGridCase& c = GetParam();
  QImage picture(c.pictureWidth, c.pictureHeight, QImage::Format_ARGB32);
  for (int y = 0; y < c.pictureHeight; ++y)
    for (int x = 0; x < c.pictureWidth; ++x)
      picture.setPixelColor(x, y,
                            BandColour(x < c.resize.x    ? 0
                                       : x == c.resize.x ? 1
                                                         : 2,
                                       y < c.resize.y    ? 0
                                       : y == c.resize.y ? 1
                                                         : 2));
  Save("grid.png", picture);
  HKITIMAGE image = GetImage(u"grid.png");
  ASSERT_NE(image, nullptr);
  // The offset from the corner shows mistakes that mix up surface and picture coordinates. The
  // loops below visit the whole surface, so painting outside the target fails as well.
  const CRect dest(3, 4, 3 + c.width, 4 + c.height);
  ASSERT_EQ(DrawImage(&dc, image, dest, c.resize), 0);
  dc.Flush();
  for (int y = 0; y < 30; ++y) {
    for (int x = 0; x < 40; ++x) {
      const COLORREF want = dest.PtInRect(CPoint(x, y))
                                ? FromQColor(BandColour(BandOf(x - dest.left, c.width, c.resize.x, c.pictureWidth),
                                                        BandOf(y - dest.top, c.height, c.resize.y, c.pictureHeight)))
                                : RGB(255, 255, 255);
      ASSERT_EQ(At(surface, x, y), want) << "at " << x << ", " << y;
    }
  }
  ReleaseImage(image);
}

// Covers the original size, growth, a length with no middle left, and shrunken ends. For height 14
// with its point at 1, a target of 8 gives the top 8 * 1 / 13 = 0 rows, so the bottom band fills
// it.
INSTANTIATE_TEST_SUITE_P(Sizes, NineGridTest,
                         testing::Values(NineGridCase{5, 5, {2, 2}, 5, 5}, NineGridCase{5, 5, {2, 2}, 20, 9},
                                         NineGridCase{5, 5, {2, 2}, 4, 4}, NineGridCase{5, 5, {2, 2}, 2, 2},
                                         NineGridCase{7, 5, {1, 1}, 20, 5}, NineGridCase{7, 5, {1, 3}, 9, 25},
                                         NineGridCase{3, 14, {1, 1}, 30, 8}));

TEST_F(PictureTest, PartVariantDrawsOnlyThePart) {
  // The left half is green, so reading even one column outside the blue part shows up.
  QImage picture = Filled(6, 2, Qt::green);
  for (int y = 0; y < 2; ++y)
    for (int x = 3; x < 6; ++x) picture.setPixelColor(x, y, Qt::blue);
  Save("Lane/tiles.png", picture);
  HKITIMAGE image = GetImage(u"Lane\\tiles.png");
  ASSERT_NE(image, nullptr);
  const CRect source(3, 0, 6, 2);
  ASSERT_EQ(DrawImage(&dc, image, CRect(0, 0, 9, 4), source, CPoint(1, 1)), 0);
  ASSERT_EQ(DrawImage(&dc, image, CRect(10, 0, 20, 5), source), 0);
  dc.Flush();
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 20; ++x) {
      // The two targets leave column 9 free between them, and row 4 free below the first, which is
      // one row shorter than the second.
      const bool inside = (x < 9 && y < 4) || x >= 10;
      EXPECT_EQ(At(surface, x, y), inside ? RGB(0, 0, 255) : RGB(255, 255, 255)) << x << ", " << y;
    }
  ReleaseImage(image);
}

TEST_F(PictureTest, PicturesWithAlphaAreBlended) {
  Save("half.png", Filled(2, 2, QColor(255, 0, 0, 128)));
  dc.FillSolidRect(0, 0, 40, 30, RGB(0, 0, 255));
  HKITIMAGE image = GetImage(u"half.png");
  ASSERT_NE(image, nullptr);
  EXPECT_TRUE(image->HasAlphaChannel());
  DrawImage(&dc, image, CRect(0, 0, 10, 10));
  const COLORREF got = dc.GetPixel(5, 5);
  // Half-transparent red over blue: 255 * 128 / 255 is 128 and the rest of the blue is 127. The
  // tolerance allows for more than one rounding step.
  EXPECT_NEAR(GetRValue(got), 128, 2);
  EXPECT_NEAR(GetBValue(got), 127, 2);
  ReleaseImage(image);
}

TEST_F(PictureTest, MissingPictureDrawsNothingAndIsReportedOnce) {
  testing::internal::CaptureStderr();
  HKITIMAGE first = GetImage(u"Splash\\SS_loop-99.png");
  HKITIMAGE second = GetImage(u"Splash\\SS_loop-99.png");
  const std::string report = testing::internal::GetCapturedStderr();
  EXPECT_EQ(first, nullptr);
  EXPECT_EQ(second, nullptr);
  EXPECT_NE(report.find("Splash/SS_loop-99.png"), std::string::npos) << report;
  // Searches again from just behind the first hit: a second hit would mean that the second request
  // was reported too.
  EXPECT_EQ(report.find("SS_loop-99", report.find("SS_loop-99") + 1), std::string::npos) << report;
  EXPECT_EQ(DrawImage(&dc, first, CRect(0, 0, 40, 30)), -1);
  EXPECT_EQ(DrawImage(&dc, first, CRect(0, 0, 40, 30), CPoint(1, 1)), -1);
  dc.Flush();
  EXPECT_EQ(surface.pixel(20, 20), qRgb(255, 255, 255));
  EXPECT_EQ(ReleaseImage(first), -1);

  // The same name in another skin folder is another file, reported again.
  QTemporaryDir other;
  // A failed name is remembered together with its folder, so the same name elsewhere must cause a
  // new report.
  SetSkinFolder(other.path().toStdU16String());
  testing::internal::CaptureStderr();
  EXPECT_EQ(GetImage(u"Splash\\SS_loop-99.png"), nullptr);
  EXPECT_NE(testing::internal::GetCapturedStderr().find(other.path().toStdString()), std::string::npos);
}

TEST_F(PictureTest, OnePictureIsSharedByNameUntilTheLastReleaseFreesIt) {
  Save("Sub/a.png", Filled(3, 2, Qt::red));
  HKITIMAGE a = GetImage(u"Sub\\a.png");
  // Backslash and slash must lead to one shared picture, which now has two references.
  HKITIMAGE b = GetImage(u"Sub/a.png");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a->GetWidth(), 3);
  EXPECT_EQ(a->GetHeight(), 2);

  // Assigning the picture a slot already holds keeps it.
  EXPECT_EQ(AssignImage(b, u"Sub/a.png"), 0);
  EXPECT_EQ(b, a);

  // The new file is not seen while the old picture is still held: the next request gets the shared
  // one, 3 wide, and adds a third reference.
  Save("Sub/a.png", Filled(5, 5, Qt::blue));
  HKITIMAGE c = GetImage(u"Sub/a.png");
  EXPECT_EQ(c->GetWidth(), 3);
  ReleaseImage(a);
  ReleaseImage(c);
  // Assigning a missing picture first gives up the one in the slot. With the two releases above
  // this was the last reference, so the next request reads the new file, which is 5 wide.
  EXPECT_EQ(AssignImage(b, u"Sub/none.png"), -1);
  EXPECT_EQ(b, nullptr);

  HKITIMAGE reloaded = GetImage(u"Sub/a.png");
  ASSERT_NE(reloaded, nullptr);
  EXPECT_EQ(reloaded->GetWidth(), 5);
  ReleaseImage(reloaded);
  // Releasing also clears the caller's variable, so it cannot be used again by mistake.
  EXPECT_EQ(reloaded, nullptr);
}

}  // namespace
