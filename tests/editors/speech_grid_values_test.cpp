// What the grid's knobs, mood chart and histogram write into the selected
// line, and the line played alone: all through the pointer.
#include <chrono>
#include <functional>

#include "message_core.h"
#include "speech_grid_fixture.h"

namespace {

using SpeechGridValues = SpeechGridTest;

// The index is the grid's knob number: 0 to 3 are volume, speed, pitch and quality, 4 to 6 the
// normal, happy and sad moods. There is no range check, so callers keep to 0 to 6. The reference
// points into the line itself, not into a copy.
std::uint8_t& ByteOf(SpeakSegment& s, int knob) {
  std::uint8_t* bytes[] = {&s.volume, &s.speed, &s.pitch, &s.quality, &s.normalShare, &s.happyShare, &s.sadShare};
  return *bytes[knob];
}

// The centre of splitter n in the chart's client coordinates.
QPoint SplitterCentre(CPieChartCtrl& chart, int n) {
  CRect rect;
  chart.GetSplitter(n)->GetRectInParent(&rect);
  return QPoint(rect.CenterPoint().x, rect.CenterPoint().y);
}

bool PumpUntil(const std::function<bool()>& done, int ms) {
  return msgcore::PumpUntil(done, std::chrono::milliseconds(ms));
}

}  // namespace

// The shares are parts of 10000. Moods of 30, 20 and 50 give 3000, 2000 and 5000; three moods of
// 100 give 3333 twice and the last part takes the remainder, 3334; with all moods at 0 the whole
// chart goes to the first part.
TEST_F(SpeechGridValues, SelectingALineShowsItsBytesHeldToTheKnobsRange) {
  struct Case {
    int volume;
    int moods[3];
    int shown;
    std::vector<int> shares;
  };
  const Case cases[] = {{150, {30, 20, 50}, 100, {3000, 2000, 5000}},
                        {40, {100, 100, 100}, 40, {3333, 3333, 3334}},
                        {0, {0, 0, 0}, 0, {10000, 0, 0}}};
  int row = 0;
  for (const Case& c : cases) {
    SpeakSegment& s = *Line(row);
    s.volume = static_cast<std::uint8_t>(c.volume);
    s.normalShare = static_cast<std::uint8_t>(c.moods[0]);
    s.happyShare = static_cast<std::uint8_t>(c.moods[1]);
    s.sadShare = static_cast<std::uint8_t>(c.moods[2]);
    // The bytes are set before the line is selected, since selecting is what brings them to the
    // controls. Each case has a row of its own.
    selectRow(row++);
    EXPECT_EQ(grid.GetKnob(0).GetPos(), c.shown);
    // Selecting also writes the held value back: a stored 150 becomes 100 in the line, not just on
    // the knob.
    EXPECT_EQ(s.volume, c.shown);
    CPieChartCtrl& chart = grid.GetChart();
    EXPECT_EQ((std::vector<int>{chart.GetPartValue(0), chart.GetPartValue(1), chart.GetPartValue(2)}), c.shares);
    CString text;
    grid.GetKnob(0).GetWindowText(text);
    EXPECT_EQ(std::u16string(text.GetString()), QString::number(c.shown).toStdU16String());
  }
}

TEST_F(SpeechGridValues, EachKnobWritesItsByteOfTheLineAndMarksTheProject) {
  selectRow(1);
  for (int knob = 0; knob < SPEAK_KNOB_COUNT; ++knob) {
    // Cleared for each knob, so that knob's own click has to set it again.
    doc.SetModifiedFlag(0);
    const int before = grid.GetKnob(knob).GetPos();
    // Left of the centre, a little above it: about a sixth of the arc.
    QTest::mouseClick(grid.GetKnob(knob).GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(6, 28));
    const int after = grid.GetKnob(knob).GetPos();
    // Without this check a click that moved nothing would go unnoticed, because knob and byte
    // would still agree.
    EXPECT_NE(after, before) << knob;
    EXPECT_EQ(ByteOf(*Line(1), knob), after) << knob;
    EXPECT_TRUE(doc.IsModified()) << knob;
  }
  // The chart shows the three moods' proportions.
  const int mood = ByteOf(*Line(1), 4);
  // The three mood knobs were clicked at the same spot and should hold one value m, so the share
  // is 3333 whatever m is: for 16 it is 160000 / 48. The value must be above 0, or this divides by
  // zero.
  EXPECT_EQ(grid.GetChart().GetPartValue(0), mood * 10000 / (3 * mood));
}

// However far a splitter goes, the three moods sum to 100.
TEST_F(SpeechGridValues, ASplitterDragLeavesTheMoodsSummingTo100) {
  selectRow(0);
  struct Case {
    int splitter;
    int dy;
  };
  for (const Case c : {Case{0, 30}, Case{0, 200}, Case{1, -200}, Case{1, 12}, Case{0, -200}, Case{1, 200}}) {
    doc.SetModifiedFlag(0);
    CPieChartCtrl& chart = grid.GetChart();
    // Measured anew each round: the moods are not reset between cases, so the splitter stands
    // where the last drag left it.
    const QPoint from = SplitterCentre(chart, c.splitter);
    press(chart, from);
    moveTo(chart, from + QPoint(0, c.dy / 2));
    moveTo(chart, from + QPoint(0, c.dy));
    release(chart, from + QPoint(0, c.dy));
    const SpeakSegment& s = *Line(0);
    EXPECT_EQ(s.normalShare + s.happyShare + s.sadShare, 100) << c.splitter << " " << c.dy;
    for (int knob = 4; knob < 7; ++knob) {
      EXPECT_LE(ByteOf(*Line(0), knob), 100);
      EXPECT_EQ(grid.GetKnob(knob).GetPos(), ByteOf(*Line(0), knob));
    }
    EXPECT_TRUE(doc.IsModified());
  }
}

// A drag across the bars draws each bar it passes to the pointer's height,
// in the byte of the chosen mode.
TEST_F(SpeechGridValues, ABarDragWritesTheModesByteOfEachRecordItCrosses) {
  selectRow(2);
  CHistogramCtrl& histogram = grid.GetHistogram();
  // Stops here on an unexpected line, before bars 0 to 2 and the phonemes behind them are reached
  // by index.
  ASSERT_EQ(histogram.GetBarCount(), 8);
  CRect bar;
  histogram.GetBar(0)->slider->GetRectInParent(&bar);
  struct Case {
    UINT radio;
    int mode;
    int y;
  };
  for (const Case c : {Case{IDC_RAD_VOLUMN, HISTOGRAM_MODE_VOLUME, 20}, Case{IDC_RAD_LEN, HISTOGRAM_MODE_LENGTH, 60},
                       Case{IDC_RAD_TON, HISTOGRAM_MODE_TONE, 95}}) {
    QTest::mouseClick(grid.GetDlgItem(static_cast<int>(c.radio))->GetWidget(), Qt::LeftButton);
    ASSERT_EQ(histogram.GetMode(), c.mode);
    // Cleared after the click on the radio button, so only the drag can set it.
    doc.SetModifiedFlag(0);
    // The value is the pointer's height above the bar's foot in whole percents, rounded down. On a
    // bar 100 pixels high, y 20 would give 80, y 60 would give 40 and y 95 would give 5.
    const int expected = (bar.Height() - c.y) * 100 / bar.Height();
    const int x0 = bar.CenterPoint().x;
    press(histogram, QPoint(x0, c.y));
    for (int k = 1; k <= 2; ++k) moveTo(histogram, QPoint(x0 + k * CHistogramCtrl::kBarPitch, c.y));
    release(histogram, QPoint(x0 + 2 * CHistogramCtrl::kBarPitch, c.y));
    for (int k = 0; k < 3; ++k) {
      PhonemeRecord* r = Line(2)->phonemes[static_cast<std::size_t>(k)];
      EXPECT_EQ(*HistogramByte(r, c.mode), expected) << c.mode << " bar " << k;
      EXPECT_EQ(histogram.GetBar(k)->slider->GetPos(), expected);
    }
    EXPECT_TRUE(doc.IsModified());
  }
  // Each mode shows its own byte of the same records.
  QTest::mouseClick(grid.GetDlgItem(IDC_RAD_VOLUMN)->GetWidget(), Qt::LeftButton);
  // The volume drawn in the first round must have survived the length and tone drags.
  EXPECT_EQ(histogram.GetBar(0)->slider->GetPos(), (bar.Height() - 20) * 100 / bar.Height());
}

TEST_F(SpeechGridValues, PlayingALineRunsInBusyModeToItsEndOrAStop) {
  for (const bool stop : {false, true}) {
    frame.busyCalls.clear();
    selectRow(stop ? 2 : 0);
    QTest::mouseClick(grid.GetDlgItem(IDC_BTN_PLAY)->GetWidget(), Qt::LeftButton);
    // Busy mode has to begin within the click itself, before any further message is pumped.
    ASSERT_EQ(frame.busyCalls, std::vector<int>{1});
    EXPECT_TRUE(IsBusy());
    EXPECT_FALSE(grid.IsWindowEnabled());
    // The window still paints and answers while the line plays.
    grid.RedrawWindow();
    if (stop) {
      EXPECT_EQ(PauseLiveMixer(), 0);
    }
    // The second busy call, the 0, arrives while messages are pumped. The limit of ten seconds
    // makes a line that never ends fail instead of hanging the run.
    ASSERT_TRUE(PumpUntil([&] { return frame.busyCalls.size() == 2; }, 10000));
    EXPECT_EQ(frame.busyCalls, (std::vector<int>{1, 0}));
    EXPECT_FALSE(IsBusy());
    EXPECT_TRUE(grid.IsWindowEnabled());
  }
}

TEST_F(SpeechGridValues, PlayAsksForALineAndForItsText) {
  std::vector<std::u16string> boxes;
  // The responder answers each box with OK and keeps its text, so the order of the two prompts can
  // be compared below.
  kit::SetMessageBoxResponder([&](const kit::MessageBoxRequest& r) {
    boxes.push_back(r.text.GetString());
    return IDOK;
  });
  QTest::mouseClick(grid.GetDlgItem(IDC_BTN_PLAY)->GetWidget(), Qt::LeftButton);
  Line(1)->text.clear();
  selectRow(1);
  QTest::mouseClick(grid.GetDlgItem(IDC_BTN_PLAY)->GetWidget(), Qt::LeftButton);
  EXPECT_EQ(boxes, (std::vector<std::u16string>{u"请先选择需要播放的语音段!", u"请先输入台词哦~"}));
  EXPECT_TRUE(frame.busyCalls.empty());
}

// The share a splitter leaves becomes whole percents (a normal share above
// 0 rounds up); the mood beyond the splitter gives way when the two would
// pass 100.
TEST_F(SpeechGridValues, ASplittersShareBecomesTheMoodsOnItsTwoSides) {
  selectRow(0);
  struct Case {
    int splitter;
    int share;
    int moods[3];     // before
    int expected[3];  // after
  };
  const Case cases[] = {
      {0, 4999, {10, 70, 20}, {50, 30, 20}}, {0, 99, {10, 70, 20}, {0, 80, 20}},    {0, 9500, {5, 5, 90}, {96, 0, 4}},
      {1, 7000, {50, 25, 25}, {50, 50, 0}},  {1, 2000, {50, 25, 25}, {50, 20, 30}},
  };
  for (const Case& c : cases) {
    // The moods before the split go in through the knobs, while the result is read from the line's
    // bytes.
    for (int i = 0; i < 3; ++i) grid.GetKnob(4 + i).SetPos(c.moods[i]);
    // The notice is built by hand because a drag could not be relied on to hit a share such as
    // 4999. Normal becomes 50 there: 49 whole percents, plus one. A share of 99 has no whole
    // percent and stays 0. With 9500, normal is 96, so sad falls from 90 to 4. For splitter 1
    // normal keeps its 50, so a happy share of 70 is held to 50 and sad gets 0.
    const PieSplitNotice notice{c.splitter, 0, c.share, 0, 10000 - c.share};
    ASSERT_EQ(grid.ApplySplit(&notice), 0);
    const SpeakSegment& s = *Line(0);
    EXPECT_EQ((std::vector<int>{s.normalShare, s.happyShare, s.sadShare}),
              (std::vector<int>{c.expected[0], c.expected[1], c.expected[2]}))
        << c.splitter << " " << c.share;
  }
}
