// The syllable histogram as the speech grid makes it (424 x 148): its bars
// and labels for a line's records, their places as the window grows and
// scrolls, the bytes a press writes in each mode.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QTest>

#include "histogram_ctrl.h"
#include "skin.h"
#include "speech_grid_fixture.h"

namespace {

// Builds a 424 by 148 histogram in a shown popup, feeds it the records of one line, and checks
// rectangles, slider positions and record bytes. Fill makes the records in `line` and hands them
// over one by one, so bar k stands for record k. ClickAt, SliderRect and LabelRect work in the
// histogram's own coordinates, so a click point can be read straight off a bar's rectangle. A
// press has to show up in two places, the slider's position and the byte of the current mode in
// `line.phonemes`.
class Histogram : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin((GridAppDir() + u"/Skins/Zova/the.xui").c_str()), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(40, 40, 500, 260), nullptr, 0));
    ASSERT_TRUE(histogram.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 424, 148), &parent, 1221));
    parent.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  }
  // The child window goes before its parent, and the records last, once the control that was
  // handed them is gone.
  void TearDown() override {
    histogram.DestroyWindow();
    parent.DestroyWindow();
    line.ClearPhonemes();
  }
  // Record i gets volume 10 + i, length 40 + i and tone 70 + i. No two bytes of the first records
  // are equal, so a bar that read the wrong byte or the wrong record would show it: record 1 holds
  // 11, 41 and 71.
  void Fill(int count) {
    for (int i = 0; i < count; ++i) {
      auto* r = new PhonemeRecord{u"ni3", static_cast<std::uint8_t>(10 + i), static_cast<std::uint8_t>(40 + i),
                                  static_cast<std::uint8_t>(70 + i)};
      line.phonemes.push_back(r);
    }
    // The line already holds its records when the histogram learns of it; the bars then come from
    // one SetPhonemes call per record, in list order.
    histogram.m_pSegment = &line;
    for (PhonemeRecord* r : line.phonemes) histogram.SetPhonemes(r);
  }
  CRect SliderRect(int k) {
    CRect r;
    histogram.GetBar(k)->slider->GetRectInParent(&r);
    return r;
  }
  CRect LabelRect(int k) {
    CRect r;
    histogram.GetBar(k)->label->GetRectInParent(&r);
    return r;
  }
  void ClickAt(QPoint p) { QTest::mouseClick(histogram.GetWidget(), Qt::LeftButton, Qt::NoModifier, p); }

  CWnd parent;
  CHistogramCtrl histogram;
  SpeakSegment line{0, 1920};
};

}  // namespace

TEST_F(Histogram, OneBarPerRecordWithItsLabelBelow) {
  histogram.SetMode(HISTOGRAM_MODE_VOLUME);
  Fill(3);
  ASSERT_EQ(histogram.GetBarCount(), 3);
  for (int k = 0; k < 3; ++k) {
    // Ids run in pairs, odd for the slider and even for its label: bar 2 has 5 and 6.
    EXPECT_EQ(histogram.GetBar(k)->slider->GetDlgCtrlID(), static_cast<UINT>(2 * k + 1));
    EXPECT_EQ(histogram.GetBar(k)->label->GetDlgCtrlID(), static_cast<UINT>(2 * k + 2));
    EXPECT_EQ(histogram.GetBar(k)->slider->GetClassName(), u"IUIWL_Slider");
    // Bars stand 54 pixels apart and a slider takes the first 14 of them: bar 2 spans 108 to 122,
    // with its label from 108 to 162.
    EXPECT_EQ(SliderRect(k), CRect(54 * k, 0, 54 * k + 14, 100));
    EXPECT_EQ(LabelRect(k), CRect(54 * k, 105, 54 * k + 54, 130));
    EXPECT_EQ(histogram.GetBar(k)->slider->GetPos(), 10 + k);
  }
  CRect bar;
  histogram.GetScrollBar().GetWindowRect(&bar);
  histogram.ScreenToClient(&bar);
  EXPECT_EQ(bar, CRect(0, 132, 424, 148));
}

TEST_F(Histogram, GrowingTheWindowStretchesTheBarsAndMovesTheLabels) {
  Fill(2);
  // The 20 extra pixels go to the sliders, 100 to 120; the labels keep their height of 25 and
  // their gap of 5 below.
  histogram.MoveWindow(0, 0, 424, 168);
  EXPECT_EQ(SliderRect(1), CRect(54, 0, 68, 120));
  EXPECT_EQ(LabelRect(1), CRect(54, 125, 108, 150));
}

// The top edge is 100, the bottom 0, and below the bar it holds at 0.
TEST_F(Histogram, APressSetsTheBarToThePointersHeightInTheModesByte) {
  Fill(2);
  struct Case {
    int mode;
    int y;
    int value;
  };
  for (const Case c :
       {Case{HISTOGRAM_MODE_VOLUME, 0, 100}, Case{HISTOGRAM_MODE_LENGTH, 99, 1}, Case{HISTOGRAM_MODE_TONE, 75, 25}}) {
    histogram.SetMode(c.mode);
    // x 60 lies in bar 1, which spans 54 to 68, and the value is 100 - y: a press at 75 gives 25.
    ClickAt(QPoint(60, c.y));
    EXPECT_EQ(histogram.GetBar(1)->slider->GetPos(), c.value) << c.mode;
    EXPECT_EQ(*HistogramByte(line.phonemes[1], c.mode), c.value) << c.mode;
    // The modes count up from 1, so this gives 10, 40 and 70, the three bytes Fill put in record
    // 0.
    EXPECT_EQ(*HistogramByte(line.phonemes[0], c.mode), 10 + 30 * (c.mode - 1)) << c.mode;  // untouched
  }
  // Dragged on below the bar it holds at 0, above it at 100.
  histogram.SetMode(HISTOGRAM_MODE_VOLUME);
  QTest::mousePress(histogram.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 50));
  EXPECT_EQ(line.phonemes[0]->volume, 50);
  QTest::mouseMove(histogram.GetWidget(), QPoint(6, 115));
  QTest::mouseMove(histogram.GetWidget(), QPoint(7, 120));
  EXPECT_EQ(line.phonemes[0]->volume, 0);
  // The pointer is above the widget here, yet the bar caught by the press goes on following it.
  QTest::mouseMove(histogram.GetWidget(), QPoint(7, -30));
  EXPECT_EQ(line.phonemes[0]->volume, 100);
  QTest::mouseRelease(histogram.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(7, -30));
}

TEST_F(Histogram, AModeShowsItsByteOfTheSameBars) {
  histogram.SetMode(HISTOGRAM_MODE_VOLUME);
  Fill(2);
  const LibUIDK::CWLWnd* first = histogram.GetBar(0)->slider.get();
  histogram.SetMode(HISTOGRAM_MODE_LENGTH);
  // A change of mode keeps the slider windows and gives them new positions; it does not build the
  // bars again.
  EXPECT_EQ(histogram.GetBar(0)->slider.get(), first);
  EXPECT_EQ(histogram.GetBar(0)->slider->GetPos(), 40);
  histogram.SetMode(HISTOGRAM_MODE_TONE);
  EXPECT_EQ(histogram.GetBar(1)->slider->GetPos(), 71);
}

// Made disabled or disabled once made, the bars are greyed and a press or
// a drag across them changes no byte.
TEST_F(Histogram, ADisabledHistogramTakesNoPressOrDrag) {
  for (const bool disabledFirst : {true, false}) {
    SCOPED_TRACE(disabledFirst ? "disabled, then filled" : "filled, then disabled");
    // The histogram drops its bars before the records behind them are cleared.
    histogram.Clear();
    line.ClearPhonemes();
    // The round before left the window disabled, so it is enabled again for both orders to start
    // alike.
    histogram.EnableWindow(TRUE);
    histogram.SetMode(HISTOGRAM_MODE_VOLUME);
    if (disabledFirst) histogram.EnableWindow(FALSE);
    Fill(2);
    histogram.EnableWindow(FALSE);
    ASSERT_FALSE(histogram.GetBar(1)->slider->IsWindowEnabled());
    // The drag runs from bar 1 over the gap at x 30 to bar 0. On an enabled histogram the press
    // alone would write 100 into record 1.
    QTest::mousePress(histogram.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(60, 0));
    QTest::mouseMove(histogram.GetWidget(), QPoint(30, 50));
    QTest::mouseMove(histogram.GetWidget(), QPoint(6, 120));
    QTest::mouseRelease(histogram.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 120));
    EXPECT_EQ(line.phonemes[0]->volume, 10);
    EXPECT_EQ(line.phonemes[1]->volume, 11);
    EXPECT_EQ(histogram.GetBar(1)->slider->GetPos(), 11);
  }
}

// Eight bars are 432 wide in 424: the scroll bar's arrow steps a tenth of a
// tenth (4) and holds at the end (8).
TEST_F(Histogram, TheScrollBarMovesBarsThatDoNotFit) {
  Fill(8);
  CRect bar;
  histogram.GetScrollBar().GetClientRect(&bar);
  const QPoint rightArrow(bar.right - 3, bar.Height() / 2);
  struct Step {
    int scroll;
  };
  // The third click finds the bars at the end already and must leave them at 8.
  for (const Step s : {Step{4}, Step{8}, Step{8}}) {
    QTest::mouseClick(histogram.GetScrollBar().GetWidget(), Qt::LeftButton, Qt::NoModifier, rightArrow);
    EXPECT_EQ(histogram.GetScrollPos(), s.scroll);
    EXPECT_EQ(SliderRect(0).left, -s.scroll);
    EXPECT_EQ(LabelRect(7).left, 7 * 54 - s.scroll);
  }
  histogram.Clear();
  EXPECT_EQ(histogram.GetBarCount(), 0);
  // One bar fits, so the scroll position has to be back at 0; an offset kept from the eight bars
  // would put this one at -8.
  Fill(1);
  EXPECT_EQ(histogram.GetScrollPos(), 0);
  EXPECT_EQ(SliderRect(0).left, 0);
}
