// The build-time picture renderer: palettes, combined strips, frames,
// fallbacks, pieces, and a failed run for a list it cannot carry out.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Each test works in its own temporary directory: Write puts templates at its root, Run starts the
// tool as a separate process on them, and Out reads the results back from out/. QTemporaryDir
// removes the whole tree with the fixture, so no test sees pictures of another.
class RenderArt : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_TRUE(dir.isValid()); }

  void Write(const QString& name, const QByteArray& text) {
    QFile file(dir.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The destructor closes and flushes the file on return, so the tool started afterwards reads
    // the whole text.
    file.write(text);
  }
  // The tool's exit code for a list; its pictures go to out/.
  int Run(const QByteArray& list) {
    Write(QStringLiteral("art.list"), list);
    QProcess tool;
    tool.start(QStringLiteral(RENDER_ART),
               {dir.filePath(QStringLiteral("art.list")), dir.path(), dir.filePath(QStringLiteral("out"))});
    // -1 covers a tool that did not start, ran past 60 seconds or, below, crashed, so a test that
    // wants 0 fails in each case.
    if (!tool.waitForFinished(60000)) return -1;
    errors = tool.readAllStandardError();
    return tool.exitStatus() == QProcess::NormalExit ? tool.exitCode() : -1;
  }
  // A picture that does not exist loads as a null QImage, which is how the tests check that none
  // was written.
  QImage Out(const QString& name) const { return QImage(dir.filePath(QStringLiteral("out/") + name)); }

  QTemporaryDir dir;
  QByteArray errors;
};

// A placeholder may carry a fallback after the bar: fill falls back to green and extra to nothing.
// W and H have none and get their values from size=.
const QByteArray kSolid =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"{{W}}\" height=\"{{H}}\">"
    "<rect width=\"{{W}}\" height=\"{{H}}\" fill=\"{{fill|#00ff00}}\"/>{{extra|}}</svg>";

TEST_F(RenderArt, PalettesStripsFallbacksAndPieces) {
  Write(QStringLiteral("solid.svg"), kSolid);
  Write(QStringLiteral("dot.svgf"), "<rect width=\"1\" height=\"1\" fill=\"{{dot}}\"/>");
  ASSERT_EQ(Run("palette two A fill=#ff0000\n"
                "palette two B fill=#0000ff\n"
                "picture Sub/Each_%s.png solid.svg size=4x2 palette=two\n"
                "picture Strip.png solid.svg size=4x2 palette=two strip=1\n"
                "# a comment, and a line left empty\n\n"
                "picture Plain.bmp solid.svg size=3x3\n"
                "picture Piece.png solid.svg size=3x3 extra=@dot.svgf dot=#ffffff\n"),
            0)
      << errors.toStdString();
  EXPECT_EQ(Out(QStringLiteral("Sub/Each_A.png")).pixel(0, 0), qRgb(255, 0, 0));
  // (3, 1) is the last pixel of a 4x2 picture, so the fill reached the far corner.
  EXPECT_EQ(Out(QStringLiteral("Sub/Each_B.png")).pixel(3, 1), qRgb(0, 0, 255));
  const QImage strip = Out(QStringLiteral("Strip.png"));
  // Two palette rows of 4 pixels make 8; pixels 3 and 4 lie on either side of the seam.
  ASSERT_EQ(strip.size(), QSize(8, 2));
  EXPECT_EQ(strip.pixel(3, 0), qRgb(255, 0, 0));
  EXPECT_EQ(strip.pixel(4, 0), qRgb(0, 0, 255));
  // The mask drops the alpha byte, so only the colour counts.
  EXPECT_EQ(Out(QStringLiteral("Plain.bmp")).pixel(1, 1) & 0xFFFFFF, 0x00FF00u) << "the fallback colour";
  const QImage piece = Out(QStringLiteral("Piece.png"));
  // The piece is a 1x1 white dot drawn after the green ground, so it changes only the first pixel.
  EXPECT_EQ(piece.pixel(0, 0), qRgb(255, 255, 255));
  EXPECT_EQ(piece.pixel(2, 2), qRgb(0, 255, 0));
}

TEST_F(RenderArt, FramesAreNumberedAndMove) {
  Write(
      QStringLiteral("turn.svg"),
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"20\" height=\"20\"><rect width=\"20\" height=\"20\" "
      "fill=\"#000000\"/>"
      "<rect x=\"10\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ffffff\" transform=\"rotate({{deg}} 10 10)\"/></svg>");
  // Four frames turn 360 / 4 = 90 degrees each, and numbering starts at 01, so 05 must not exist.
  ASSERT_EQ(Run("picture Loop/F-%02d.png turn.svg frames=4\n"), 0) << errors.toStdString();
  const QImage first = Out(QStringLiteral("Loop/F-01.png"));
  const QImage second = Out(QStringLiteral("Loop/F-02.png"));
  ASSERT_FALSE(first.isNull());
  ASSERT_FALSE(second.isNull());
  EXPECT_FALSE(Out(QStringLiteral("Loop/F-04.png")).isNull());
  EXPECT_TRUE(Out(QStringLiteral("Loop/F-05.png")).isNull());
  EXPECT_EQ(first.pixel(15, 5), qRgb(255, 255, 255));    // 0 degrees: top right
  EXPECT_EQ(second.pixel(15, 15), qRgb(255, 255, 255));  // 90 degrees: bottom right
}

TEST_F(RenderArt, AListItCannotCarryOutFails) {
  Write(QStringLiteral("solid.svg"), kSolid);
  Write(QStringLiteral("needs.svg"),
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"2\" height=\"2\" fill=\"{{colour}}\"/>");
  struct Case {
    const char* list;
    const char* says;
  };
  const Case cases[] = {
      {"picture Missing.png needs.svg\n", "no value for {{colour}}"},
      {"picture Nowhere.png nosuch.svg\n", "cannot read nosuch.svg"},
      {"picture P_%s.png solid.svg size=2x2 palette=none\n", "no palette none"},
      {"draw Something.png solid.svg\n", "not a palette or picture line"},
  };
  for (const Case& c : cases) {
    // A crash would give a nonzero result too; the message check below ties the failure to its
    // cause.
    EXPECT_NE(Run(c.list), 0) << c.list;
    EXPECT_NE(errors.indexOf(c.says), -1) << c.list << " said " << errors.toStdString();
  }
  EXPECT_TRUE(Out(QStringLiteral("Missing.png")).isNull());
}

}  // namespace
