// Offscreen pictures of the speech grid: three lines with one selected,
// and a line of 20 syllables in each histogram mode, saved into the build
// folder and checked where the selected row, the texts, the knobs' arcs,
// the chart's parts and the bars' levels are.
#include <QScrollBar>
#include <cmath>
#include <numbers>

#include "picture_checks.h"
#include "speech_grid_fixture.h"

namespace {

class SpeechGridScreenshots : public SpeechGridTest {
protected:
  QImage Shot(const QString& name) {
    frame.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    QApplication::processEvents();
    return SaveShot(frame, name);
  }
  // A rectangle of a child widget, in the picture's coordinates.
  CRect InFrame(QWidget* child, const CRect& r) {
    const QPoint at = child->mapTo(frame.GetWidget(), QPoint(r.left, r.top));
    return CRect(at.x(), at.y(), at.x() + r.Width(), at.y() + r.Height());
  }
  CRect Cell(int row, int column) {
    const QRect r = grid.GetList()->GetTable()->visualRect(grid.GetList()->GetTable()->model()->index(row, column));
    return InFrame(listViewport(), CRect(r.left(), r.top(), r.right() + 1, r.bottom() + 1));
  }
  // The empty right end of a line's text cell, and its text at the left.
  static constexpr int kTextColumn = 0;
  CRect CellGround(int row) {
    const CRect c = Cell(row, kTextColumn);
    return CRect(c.right - 40, c.top + 4, c.right - 4, c.bottom - 4);
  }
  // The text's middle line, over the row's ground beside it (the selected
  // row's ground shades from top to bottom).
  Spot CellText(const char* what, const QImage& picture, int row) {
    const CRect c = Cell(row, kTextColumn);
    const int y = c.CenterPoint().y;
    return {what, CRect(c.left + 4, y, c.left + 40, y + 1), picture.pixel(CellGround(row).left, y), Show::Marked};
  }
  // On each knob's ring, short of its thumb the filled frame of its picture
  // shows, past it the empty one.
  std::vector<Spot> KnobArcs() {
    const char* pictures[] = {"CircularSlider2.png", "CircularSlider2.png", "CircularSlider2.png",
                              "CircularSlider2.png", "CircularSlider3.png", "CircularSlider4.png",
                              "CircularSlider5.png"};
    std::vector<Spot> spots;
    for (int i = 0; i < 7; ++i) {
      CCircularSliderCtrl& knob = grid.GetKnob(i);
      const QImage frames = SkinPicture(pictures[i]);
      const int side = frames.height();
      CRect client, thumb;
      knob.GetClientRect(&client);
      EXPECT_EQ(client.Size(), CSize(side, side)) << "the knob shows its picture unscaled";
      knob.GetThumbRect(&thumb);
      float value = 0;
      EXPECT_TRUE(knob.PointerAngle(thumb.CenterPoint(), &value));
      for (const auto& [what, degrees, frame] :
           {std::tuple{"a knob's filled arc", value - 35, 1}, std::tuple{"a knob's empty arc", value + 35, 0}}) {
        const CPoint p = RingPoint(frames, degrees);
        const CRect at = InFrame(knob.GetWidget(), CRect(p.x, p.y, p.x + 1, p.y + 1));
        spots.push_back({what, at, frames.pixel(frame * side + p.x, p.y)});
      }
    }
    return spots;
  }
  // The point of a knob angle (clockwise from the bottom) inside the ring,
  // where the picture's empty and filled frames differ.
  static CPoint RingPoint(const QImage& frames, float degrees) {
    const int side = frames.height();
    const double a = degrees * std::numbers::pi / 180;
    const auto at = [&](int radius) {
      return CPoint(side / 2 - static_cast<int>(std::lround(radius * std::sin(a))),
                    side / 2 + static_cast<int>(std::lround(radius * std::cos(a))));
    };
    // Opaque in both frames, so the picture shows as it is.
    const auto differs = [&](int radius) {
      const CPoint p = at(radius);
      const QRgb empty = frames.pixel(p.x, p.y);
      const QRgb filled = frames.pixel(side + p.x, p.y);
      return empty != filled && qAlpha(empty) == 255 && qAlpha(filled) == 255;
    };
    for (int radius = side / 2 - 2; radius > 1; --radius) {
      if (differs(radius - 1) && differs(radius) && differs(radius + 1)) return at(radius);
    }
    return CPoint(side / 2, side / 2);
  }
  // The chart's parts meet at the splitters their shares place: just above
  // and below each splitter the part on that side shows, in the colour it
  // has further inside.
  std::vector<Spot> ChartParts(const QImage& picture) {
    std::vector<Spot> spots;
    CPieChartCtrl& chart = grid.GetChart();
    for (int n = 0; n + 1 < chart.GetPartCount(); ++n) {
      CRect r;
      EXPECT_EQ(chart.GetSplitterRect(n, &r), 0);
      const CRect above = InFrame(chart.GetWidget(), CRect(r.left + 6, r.top - 4, r.right - 6, r.top - 1));
      const CRect below = InFrame(chart.GetWidget(), CRect(r.left + 6, r.bottom + 1, r.right - 6, r.bottom + 4));
      const QRgb upper = picture.pixel(above.left, above.top - 8);
      const QRgb lower = picture.pixel(below.left, below.bottom + 8);
      spots.push_back({"a part above its splitter", above, upper});
      spots.push_back({"a part below its splitter", below, lower});
      spots.push_back({"the next part", below, upper, Show::Marked});
    }
    return spots;
  }
  // Each bar in view fills up to its syllable's value in the mode shown.
  std::vector<Spot> BarLevels() {
    std::vector<Spot> spots;
    CHistogramCtrl& histogram = grid.GetHistogram();
    CRect shown;
    histogram.GetClientRect(&shown);
    const QRgb fill = Rgb(GetSysColor(COLOR_HIGHLIGHT));
    for (int i = 0; i < histogram.GetBarCount(); ++i) {
      CHistogramBarWLCtrl& bar = *histogram.GetBar(i)->slider;
      CRect r;
      bar.GetRectInParent(&r);
      if (r.left < shown.left || r.right > shown.right) continue;
      const int value = *HistogramByte(bar.GetRecord(), histogram.GetMode());
      const int level = r.bottom - (value - bar.GetRangeMin()) * r.Height() / (bar.GetRangeMax() - bar.GetRangeMin());
      // Clear of the thumb on the level, within the bar.
      const CRect below(r.left + 5, level + 8, r.right - 5, std::min(level + 12, r.bottom - 1));
      const CRect above(r.left + 5, std::max(level - 12, r.top), r.right - 5, level - 8);
      if (!below.IsRectEmpty()) spots.push_back({"a bar below its level", InFrame(histogram.GetWidget(), below), fill});
      if (!above.IsRectEmpty()) {
        spots.push_back({"a bar above its level", InFrame(histogram.GetWidget(), above), fill, Show::Marked});
      }
    }
    EXPECT_GE(spots.size(), 8u) << "a few bars are in view";
    return spots;
  }
};

}  // namespace

TEST_F(SpeechGridScreenshots, ThreeLinesAndALineOfTwentySyllablesInEachMode) {
  Line(1)->normalShare = 50;
  Line(1)->happyShare = 30;
  Line(1)->sadShare = 20;
  selectRow(1);
  const QImage lines = Shot("speech_grid_three_lines.png");
  // The columns fill the list inside its frame: nothing to scroll sideways.
  EXPECT_FALSE(grid.GetList()->GetTable()->horizontalScrollBar()->isVisible());
  const QRgb ground = lines.pixel(CellGround(0).left, CellGround(0).top);
  std::vector<Spot> spots = {
      {"a row", CellGround(0), ground},
      {"another row", CellGround(2), ground},
      {"the selected row", CellGround(1), ground, Show::Marked},
      CellText("a line's text", lines, 0),
      CellText("the selected line's text", lines, 1),
  };
  for (const std::vector<Spot>& more : {KnobArcs(), ChartParts(lines)}) {
    spots.insert(spots.end(), more.begin(), more.end());
  }
  ExpectSpots(lines, spots, "speech_grid_three_lines.png");

  SpeakSegment* twenty = AddLine(23040, u"春天来了小草从地下探出头来花儿也都开了我");
  ASSERT_EQ(twenty->phonemes.size(), 20u);
  for (std::size_t i = 0; i < twenty->phonemes.size(); ++i) {
    twenty->phonemes[i]->volume = static_cast<std::uint8_t>(30 + (i * 37) % 70);
    twenty->phonemes[i]->length = static_cast<std::uint8_t>(20 + (i * 53) % 80);
    twenty->phonemes[i]->tone = static_cast<std::uint8_t>(10 + (i * 29) % 90);
  }
  selectRow(3);
  ASSERT_EQ(grid.GetHistogram().GetBarCount(), 20);
  const std::pair<UINT, const char*> modes[] = {
      {IDC_RAD_VOLUMN, "volume"}, {IDC_RAD_LEN, "length"}, {IDC_RAD_TON, "tone"}};
  for (const auto& [radio, name] : modes) {
    QTest::mouseClick(grid.GetDlgItem(static_cast<int>(radio))->GetWidget(), Qt::LeftButton);
    const QString file = QString("speech_grid_20_syllables_%1.png").arg(name);
    ExpectSpots(Shot(file), BarLevels(), file);
  }
}

// Busy mode may come while the grid is hidden behind the piano editor: once
// shown, the grid looks as one that was disabled, or enabled again, in view.
TEST_F(SpeechGridScreenshots, AGridEnabledOrDisabledWhileHiddenShowsSo) {
  selectRow(1);
  const auto picture = [&] {
    QApplication::processEvents();
    return grid.GetWidget()->grab().toImage();
  };
  grid.EnableWindow(FALSE);
  const QImage disabledInView = picture();
  grid.EnableWindow(TRUE);
  const QImage enabledInView = picture();
  ASSERT_NE(disabledInView, enabledInView);
  for (const BOOL enable : {FALSE, TRUE}) {
    grid.ShowWindow(SW_HIDE);
    grid.EnableWindow(enable);
    grid.ShowWindow(SW_SHOW);
    EXPECT_EQ(picture(), enable ? enabledInView : disabledInView) << (enable ? "enabled" : "disabled");
  }
}
