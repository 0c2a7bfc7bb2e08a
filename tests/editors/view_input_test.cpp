// The timeline base as a user drives it: scroll bars, the wheel with its
// keys, the zoom sliders, the play cursor's repainted strips, the ruler click
// and activation, all through real input.
#include <thread>

#include "app.h"

#include "timeline_fixture.h"

namespace {

using ViewInput = TimelineTest;

// What still waits to be painted; UpdateWindow is expected to leave it empty.
QRegion Invalid(CWnd& wnd) { return wnd.State().invalid; }

// The area WM_DOC_PLAYPOS_CHANGED leaves to repaint for a cursor at x.
QRegion CursorStrip(int x) {
  LibUIDK::HKITIMAGE picture = LibUIDK::GetImage(u"SongPos.png");
  // The strip is centred on x and starts where the picture does, its foot being at y 80. Its
  // height of 500 runs past the bottom, so the result is cut to the view's 1200 by 500.
  const QRect strip(x - picture->GetWidth() / 2, 80 - picture->GetHeight(), picture->GetWidth(), 500);
  LibUIDK::ReleaseImage(picture);
  return QRegion(strip).intersected(QRect(0, 0, 1200, 500));
}

TEST_F(ViewInput, ScrollBarArrowScrollsTheViewAndItsMarksByALine) {
  view.ppw = 128;
  // The scroll sizes are worked out from ppw, so this has to follow each change of it.
  view.UpdateScrollSizes();
  CRect before = view.GetTempoMarks()[0]->GetRectInHost();
  CRect bar;
  view.GetHorScrollBar().GetWindowRect(&bar);
  view.ScreenToClient(&bar);
  click(CPoint(bar.right - 5, bar.top + 9));
  EXPECT_EQ(scroll().x, view.Line().x);
  EXPECT_EQ(view.GetTempoMarks()[0]->GetRectInHost().left, before.left - view.Line().x);
  // Unscrolled, tick 0 stands at x 307, the base for the positions expected throughout these
  // tests.
  EXPECT_EQ(view.TickToX(0), 307 - view.Line().x);
}

TEST_F(ViewInput, WheelFollowsWhereItTurnsAndTheKeysHeld) {
  struct Case {
    const char* what;
    CPoint at;
    Qt::KeyboardModifiers mods;
    int delta;
    CPoint scrolled;
    int horZoom;
    int verZoom;
  };
  // One notch of 120 scrolls one line, so the -240 case moves two. Down the view a line is 20, a
  // hundredth of the content height of 2000.
  const int line = 128 * LAST_BAR / 100;  // a tenth of a tenth of the content
  const Case cases[] = {
      {"header strip scrolls sideways", {600, 50}, Qt::NoModifier, -120, {line, 0}, 4, 3},
      {"header strip, whatever the keys", {600, 50}, Qt::ControlModifier, -120, {line, 0}, 4, 3},
      {"body scrolls down", {600, 300}, Qt::NoModifier, -120, {0, 20}, 4, 3},
      {"body turned away scrolls up, not below 0", {600, 300}, Qt::NoModifier, 120, {0, 0}, 4, 3},
      {"Shift scrolls sideways", {600, 300}, Qt::ShiftModifier, -240, {2 * line, 0}, 4, 3},
      {"Ctrl zooms the rows", {600, 300}, Qt::ControlModifier, 120, {0, 0}, 4, 4},
      {"Ctrl and Shift scroll down", {600, 300}, Qt::ControlModifier | Qt::ShiftModifier, -120, {0, 20}, 4, 3},
      {"Alt zooms the time axis", {600, 300}, Qt::AltModifier, -120, {0, 0}, 3, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Puts the sliders back to 4 and 3, so that no case inherits the zoom of the one before.
    view.UseZoomSliders();
    view.ScrollToPosition(0, 0);
    wheel(c.at, c.delta, c.mods);
    EXPECT_EQ(scroll(), c.scrolled);
    EXPECT_EQ(view.GetHorZoomSlider().GetPos(), c.horZoom);
    EXPECT_EQ(view.GetVerZoomSlider().GetPos(), c.verZoom);
  }
}

// However far the wheel turns at once, it scrolls at most a page, back as
// well as forward.
TEST_F(ViewInput, AFastWheelScrollsAtMostAPageEitherWay) {
  view.UseZoomSliders();
  const CPoint page = view.Page();
  // With a page of 0 the expected moves would all be 0 and the test would pass without any
  // scrolling.
  ASSERT_GT(page.x, 0);
  ASSERT_GT(page.y, 0);
  const struct {
    const char* what;
    Qt::KeyboardModifiers mods;
    int notches;
    CPoint moved;
  } cases[] = {
      {"down", Qt::NoModifier, -30, {0, page.y}},
      {"up", Qt::NoModifier, 30, {0, -page.y}},
      {"right", Qt::ShiftModifier, -30, {page.x, 0}},
      {"left", Qt::ShiftModifier, 30, {-page.x, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Four pages in, there is room for a page either way; the check below makes sure the start was
    // not cut short by the scroll range. Thirty notches at 20 a line would otherwise go 600 down.
    view.ScrollToPosition(4 * page.x, 4 * page.y);
    const CPoint start = scroll();
    ASSERT_EQ(start, CPoint(4 * page.x, 4 * page.y));
    wheel(CPoint(600, 300), 120 * c.notches, c.mods);
    EXPECT_EQ(scroll() - start, c.moved);
  }
}

TEST_F(ViewInput, WheelForwardedByTheMainWindowIsTheViewsOwn) {
  view.UseZoomSliders();
  // The last real input carries no key, so Shift and Ctrl below can come only from the message's
  // own key flags.
  moveTo(CPoint(600, 300));  // no key held now
  CPoint body(600, 300);
  // The message carries screen coordinates.
  view.ClientToScreen(&body);
  // The turn travels in the high word as a signed 16-bit number, so -120 is sent as 65416.
  view.SendMessage(WM_FORWARD_WHEEL, MAKEWPARAM(MK_SHIFT, static_cast<WORD>(-120)),
                   MAKELPARAM(static_cast<WORD>(body.x), static_cast<WORD>(body.y)));
  EXPECT_EQ(scroll(), CPoint(128 * LAST_BAR / 100, 0));
  view.SendMessage(WM_FORWARD_WHEEL, MAKEWPARAM(MK_CONTROL, 120),
                   MAKELPARAM(static_cast<WORD>(body.x), static_cast<WORD>(body.y)));
  EXPECT_EQ(view.GetVerZoomSlider().GetPos(), 4);
}

TEST_F(ViewInput, AltWheelZoomLeavesTheScrollRangeOfTheNewZoom) {
  view.UseZoomSliders();
  doc.AddTempo(new Tempo{7680, 9000});
  wheel(CPoint(600, 300), 120, Qt::AltModifier);
  ASSERT_EQ(view.GetPixelsPerWholeNote(), 256);
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE, 0, 0, 0, 0, 0};
  view.GetHorScrollBar().GetScrollInfo(&info, SIF_RANGE);
  // The range's end is inclusive, one less than the content's width. One notch took the slider
  // from 4 to 5, which is 256 pixels per whole note in the zoom table.
  EXPECT_EQ(info.nMax, 256 * LAST_BAR - 1);
  // A whole note is 1920 ticks, so the tempo at 7680 lies four of them in, at 307 + 1024.
  EXPECT_EQ(view.GetTempoMarks()[1]->GetRectInHost().left, 307 + 256 * 4);
}

TEST_F(ViewInput, WheelOverTheZoomSliders) {
  view.UseZoomSliders();
  doc.AddTempo(new Tempo{3840, 9000});
  CRect slider;
  view.GetHorZoomSlider().GetWindowRect(&slider);
  view.ScreenToClient(&slider);
  wheel(slider.CenterPoint(), 240);
  // Two notches move the slider from 4 to 6, or 512 pixels per whole note; the tempo at tick 3840
  // is two whole notes in.
  EXPECT_EQ(view.GetHorZoomSlider().GetPos(), 6);
  EXPECT_EQ(view.GetTempoMarks()[1]->GetRectInHost().left, 307 + 512 * 2) << "the marks follow the zoom";
  view.GetVerZoomSlider().GetWindowRect(&slider);
  view.ScreenToClient(&slider);
  wheel(slider.CenterPoint(), 120);
  // Still the 3 it started with: the wheel does not move the vertical slider, nor does it scroll
  // the view.
  EXPECT_EQ(view.GetVerZoomSlider().GetPos(), 3);
  EXPECT_EQ(scroll(), CPoint(0, 0));
}

TEST_F(ViewInput, CursorMoveRepaintsOnlyItsTwoStrips) {
  view.ppw = 128;
  view.UpdateScrollSizes();
  view.UpdateWindow();
  ASSERT_TRUE(Invalid(view).isEmpty());
  doc.SetPlayPos(1920);
  // Paints the cursor at its first place, so that only the next move is left in the invalid
  // region: ticks 1920 and 1980 are 128 and 132 pixels in.
  view.UpdateWindow();
  doc.SetPlayPos(1980);
  EXPECT_EQ(Invalid(view), CursorStrip(307 + 128) + CursorStrip(307 + 132));
}

TEST_F(ViewInput, CursorComingInFromTheLeftIsRepainted) {
  view.ppw = 128;
  view.UpdateScrollSizes();
  view.ScrollToPosition(1000, 0);
  view.UpdateWindow();
  doc.SetPlayPos(19395);  // old cursor at tick 0 lies left of the header edge
  EXPECT_EQ(scroll().x, 1000) << "visible: no scrolling";
  // Tick 19395 is 1293 pixels in, so the cursor comes to x 600. The old one would be at 307 -
  // 1000, out of view, and adds no strip.
  EXPECT_EQ(Invalid(view), CursorStrip(307 + 1293 - 1000));
}

TEST_F(ViewInput, PlayPositionFromTheEnginesThreadRepaintsOnTheUiThread) {
  view.ppw = 128;
  view.UpdateScrollSizes();
  view.UpdateWindow();
  std::atomic<bool> done = false;
  std::thread engine([&] {
    doc.SetPlayPos(3840);
    done = true;
  });
  // The back buffer is painted on this thread and no message has been handled since the engine
  // started, so this is still the bare background even if the position has already changed.
  const QRgb ground = view.GetBackBuffer()->pixel(307 + 256, 300);
  while (!done) kit::ProcessEvents();
  // Joined only after the loop above, so messages are handled for as long as the engine's call
  // runs.
  engine.join();
  view.UpdateWindow();
  EXPECT_NE(view.GetBackBuffer()->pixel(307 + 256, 300), ground) << "the cursor stands at its new place";
  EXPECT_EQ(view.GetBackBuffer()->pixel(307, 300), ground) << "and no longer at its old one";
}

TEST_F(ViewInput, CursorOutsideTheViewScrollsItIn) {
  view.ppw = 128;
  view.UpdateScrollSizes();
  doc.SetPlayPos(1920 * 20);  // x 2867, right of the view
  // The cursor comes in 50 pixels right of where tick 0 stands unscrolled: 2560 - 50 is a scroll
  // of 2510.
  EXPECT_EQ(scroll().x, 128 * 20 - 50);
  EXPECT_EQ(view.TickToX(doc.GetPlayPos()), 307 + 50);
  doc.SetPlayPos(1920 * 15);  // left of it now
  // Coming back from the right it is placed 50 pixels inside the other edge instead, at x 1150.
  EXPECT_EQ(view.TickToX(doc.GetPlayPos()), kWidth - 50);
}

TEST_F(ViewInput, RulerClickSetsThePlayPosition) {
  struct Case {
    const char* what;
    int busy;
    CPoint down;
    CPoint up;
    int playPos;
    bool notified;
  };
  const Case cases[] = {
      {"a click in the ruler, snapped down", 0, {435 + 10, 20}, {435 + 10, 20}, 1920 + 120, true},
      {"released outside the ruler", 0, {500, 20}, {500, 200}, 0, false},
      {"pressed while busy", 1, {500, 20}, {500, 20}, 0, false},
      {"on the current position", 0, {307, 20}, {307, 20}, 0, false},
  };
  // In the first case x 445 is 138 pixels past tick 0, which at 128 pixels per 1920 ticks is 2070,
  // snapped down to 2040.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.SetPlayPos(0);
    // Emptied after the position is reset, so that a notice from the reset is not counted.
    main.notified.clear();
    main.busy = c.busy;
    press(c.down);
    moveTo(c.up);
    release(c.up);
    EXPECT_EQ(doc.GetPlayPos(), c.playPos);
    const bool told = std::count(main.notified.begin(), main.notified.end(), VN_PLAYPOS_CHANGED) == 1;
    EXPECT_EQ(told, c.notified);
  }
}

TEST_F(ViewInput, PressActivatesOneTimelineAtATime) {
  TestLineView other;
  ASSERT_TRUE(other.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &main, 3000));
  // Both views fill the same area of the window, so one is hidden while the other is clicked.
  view.ShowWindow(SW_HIDE);
  main.notified.clear();
  QTest::mouseClick(other.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 300));
  EXPECT_TRUE(other.IsActive());
  view.ShowWindow(SW_SHOW);
  other.ShowWindow(SW_HIDE);
  click(CPoint(600, 300));
  click(CPoint(610, 300));
  EXPECT_TRUE(view.IsActive());
  EXPECT_FALSE(other.IsActive());
  // Three clicks but two notices: one for each view as it becomes active, and none for the second
  // click on a view already active.
  EXPECT_EQ(std::count(main.notified.begin(), main.notified.end(), VN_VIEW_ACTIVATED), 2);
}

}  // namespace
