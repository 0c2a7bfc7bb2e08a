// Ticks, pixels, bars and beats of the timeline base over zooms, scroll
// positions and time signatures.
#include "timeline_fixture.h"

namespace {

using Conversions = TimelineTest;

TEST_F(Conversions, DefaultHeaderGeometry) {
  EXPECT_EQ(view.GetHeaderHeight(), 80);
  CRect ruler, tempo, beat;
  view.GetRulerRect(&ruler);
  view.GetTempoBandRect(&tempo);
  view.GetBeatBandRect(&beat);
  EXPECT_EQ(ruler, CRect(307, 1, kWidth, 45));
  EXPECT_EQ(tempo, CRect(307, 45, kWidth, 61));
  EXPECT_EQ(beat, CRect(307, 61, kWidth, 77));
  EXPECT_EQ(view.TickToX(0), 307);
  EXPECT_EQ(view.GetRulerRect(nullptr), -1);
  view.SetHeaderSizes(0, 40, 0, 0, 0);
  EXPECT_EQ(view.GetHeaderHeight(), 40);
  view.GetRulerRect(&ruler);
  EXPECT_EQ(ruler, CRect(307, 1, kWidth, 40));
}

TEST_F(Conversions, LayoutOfBarsSlidersAndTheScrollArea) {
  const auto placed = [this](CWnd& wnd) {
    CRect r;
    wnd.GetWindowRect(&r);
    view.ScreenToClient(&r);
    return r;
  };
  EXPECT_EQ(placed(view.GetHorZoomSlider()), CRect(kWidth - 88, kHeight - 18, kWidth - 18, kHeight));
  EXPECT_EQ(placed(view.GetVerZoomSlider()), CRect(kWidth - 18, kHeight - 88, kWidth, kHeight - 18));
  EXPECT_EQ(placed(view.GetHorScrollBar()), CRect(307, kHeight - 18, kWidth - 88, kHeight));
  EXPECT_EQ(placed(view.GetVerScrollBar()), CRect(kWidth - 18, 80, kWidth, kHeight - 88));
  CRect area;
  view.GetScrollArea()->GetRectInParent(&area);
  EXPECT_EQ(area, CRect(307, 80, kWidth - 18, kHeight - 18));
  EXPECT_EQ(view.SendMessage(WM_GET_SCROLLBAR_SIZE), 18);
  EXPECT_EQ(view.SendMessage(WM_ERASEBKGND), 1);
}

TEST_F(Conversions, DraggedControlsLeftEdgeFollowsWhereItWasGrabbed) {
  view.ppw = 128;
  LibUIDK::CWLWnd box;
  ASSERT_TRUE(box.Create(u"IUIWL_Note", u"", WS_VISIBLE, CRect(435, 100, 499, 116), &view, 3000));
  box.SetPressPoint(CPoint(20, 5));
  // Grabbed 20 pixels into the box at tick 1920, now 16 pixels (240 ticks)
  // further on: its left edge lands on 2160, snapped to 2160.
  EXPECT_EQ(view.ControlPosToTick(&box, 36, 5), 2160);
  EXPECT_EQ(view.ControlPosToTick(&box, 27, 5), 1920 + 7 * 15 / 120 * 120);
}

TEST_F(Conversions, TicksAndPixelsOverZoomsAndScroll) {
  struct Case {
    int ppw;
    int scrollX;
    int tick;
    int x;           // TickToX(tick)
    int tickAtX;     // XToTick(x)
    int snappedAtX;  // XToSnappedTick(x - 3), quantize 1/16 = 120 ticks
  };
  const Case cases[] = {
      {128, 0, 0, 307, 0, 0},
      {128, 0, 1920, 435, 1920, 1800},
      {128, 1000, 1920, -565, 1920, 1800},
      {8, 0, 3840, 323, 3840, 3120},
      {1920, 0, 479, 786, 479, 360},
      // Far into the timeline at the largest zoom: the product of ticks and
      // pixels does not fit in 32 bits.
      {2432, 0, 1900000, 2407000 - 333 + 307 - 1, 1899999, 1899960},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "ppw " << c.ppw << " scroll " << c.scrollX << " tick " << c.tick);
    view.ppw = c.ppw;
    view.UpdateScrollSizes();
    view.ScrollToPosition(c.scrollX, 0);
    ASSERT_EQ(scroll().x, c.scrollX);
    EXPECT_EQ(view.TickToX(c.tick), c.x);
    EXPECT_EQ(view.XToTick(c.x), c.tickAtX);
    EXPECT_EQ(view.XToSnappedTick(c.x - 3), c.snappedAtX);
  }
}

TEST_F(Conversions, SnappingGoesTowardTickZero) {
  view.ppw = 128;
  view.UpdateScrollSizes();
  // 300 lies left of tick 0 (-105 ticks): toward 0 onto the grid is 0.
  EXPECT_EQ(view.XToSnappedTick(300), 0);
  EXPECT_EQ(view.XToSnappedTick(430), 1800);
  EXPECT_EQ(view.SendMessage(WM_SNAP_X, 430), 427);
  EXPECT_EQ(view.SendMessage(WM_SNAP_X, 427), 427);
  SetQuantizeSetting(4);
  EXPECT_EQ(view.SendMessage(WM_GET_QUANTIZE), 4);
  EXPECT_EQ(view.SendMessage(WM_GET_QUANTIZE_TICKS), 480);
  EXPECT_EQ(view.XToSnappedTick(430), 1440);
  SetQuantizeSetting(16);
}

TEST_F(Conversions, SnapXRoundsWholeGridUnitsHalfDown) {
  view.ppw = 1920;  // one pixel per tick
  const int cases[][2] = {{179, 120}, {181, 240}, {180, 120}, {59, 0}, {61, 120}, {-179, -120}};
  for (const auto& c : cases) EXPECT_EQ(view.SnapX(c[0]), c[1]) << c[0];
}

TEST_F(Conversions, BarsOverSignatures) {
  struct Case {
    std::vector<Beat> beats;
    int ppw;
    int bar;
    int x;
  };
  const Case cases[] = {
      {{{0, 4, 4}}, 128, 3, 307 + 3 * 128},
      {{{0, 4, 4}}, 128, 1500, 307 + 999 * 128},
      {{{0, 4, 4}, {4, 3, 4}}, 128, 6, 307 + 4 * 128 + 2 * 96},
      {{{0, 4, 4}, {4, 6, 8}}, 64, 5, 307 + 4 * 64 + 48},
      // A signature whose bars are narrower than a pixel: the grid does not
      // advance, and nothing loops.
      {{{0, 1, 16}}, 8, 20, 307},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "bar " << c.bar << " ppw " << c.ppw);
    setBeats(c.beats);
    view.ppw = c.ppw;
    EXPECT_EQ(view.BarToX(c.bar), c.x);
  }
}

TEST_F(Conversions, XToBarAndBeat) {
  struct Case {
    Beat beat;
    int ppw;
    int x;
    int result;
    int bar;
    int beatNo;
  };
  const Case cases[] = {
      {{0, 3, 4}, 128, 307 + 2 * 96, 0, 2, 1},
      {{0, 3, 4}, 128, 307 + 2 * 96 + 32, 0, 2, 2},
      {{0, 3, 4}, 128, 306, -1, 0, 0},
      {{0, 4, 4}, 128, 307 + 999 * 128, -1, 0, 0},
      {{0, 4, 4}, 128, 307 + 998 * 128 + 127, 0, 998, 4},
      // A bar of 7 pixels with 15 beats: beats of no width read beat 1.
      {{0, 15, 16}, 8, 307 + 3, 0, 0, 1},
      // Bars of no width hold no point.
      {{0, 1, 16}, 8, 307, -1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.beat.numerator << "/" << c.beat.denominator << " x " << c.x);
    *doc.GetBeat(0) = c.beat;
    view.ppw = c.ppw;
    int bar = 0, beat = 0;
    EXPECT_EQ(view.XToBarBeat(c.x, &bar, &beat), c.result);
    EXPECT_EQ(bar, c.bar);
    EXPECT_EQ(beat, c.beatNo);
  }
}

TEST_F(Conversions, BarLinesOfAGridAlwaysEnd) {
  struct Case {
    const char* what;
    std::vector<Beat> beats;
    int ppw;
    int scrollX;
    std::vector<int> bars;  // the first few and the count
    std::size_t count;
  };
  const Case cases[] = {
      {"4/4 from the start", {{0, 4, 4}}, 128, 0, {0, 1, 2}, 7},
      {"scrolled into the song", {{0, 4, 4}}, 128, 1000, {8, 9, 10}, 7},
      {"a signature change", {{0, 4, 4}, {2, 3, 4}}, 128, 0, {0, 1, 2, 3}, 9},
      // The last signature's bars have no width at this zoom: the grid stops
      // at its start instead of running on for ever.
      {"bars of no width last", {{0, 4, 4}, {3, 1, 16}}, 8, 0, {0, 1, 2}, 3},
      {"up to the last bar", {{0, 4, 4}}, 8, 100000, {890, 891, 892}, 109},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    setBeats(c.beats);
    view.ppw = c.ppw;
    view.UpdateScrollSizes();
    view.ScrollToPosition(c.scrollX, 0);
    const auto lines = view.GetBarLines(307, kWidth - 18);
    ASSERT_EQ(lines.size(), c.count);
    for (std::size_t i = 0; i < c.bars.size(); ++i) {
      EXPECT_EQ(lines[i].bar, c.bars[i]);
      EXPECT_EQ(lines[i].x, view.BarToX(c.bars[i]));
    }
  }
}

TEST_F(Conversions, ScrollSizesAndTheirFallbacks) {
  view.SetScrollSizes(5000, 5);
  EXPECT_EQ(view.Page(), CPoint(500, 0));
  EXPECT_EQ(view.Line(), CPoint(50, 0));
  view.SetScrollSizes(50, 0);
  EXPECT_EQ(view.Page(), CPoint(5, 0));
  EXPECT_EQ(view.Line(), CPoint(100, 0));
}

}  // namespace
