// The round knob as the speech grid sets it up (range 0-100, an arc of 240
// degrees, a thumb on a 24-pixel orbit, the value written in the middle),
// driven by clicks, drags around its arc and keys.
#include <QDir>
#include <QWindow>

#include "circular_slider.h"
#include "timeline_fixture.h"

namespace {

// Presses, drags and keys go to a round knob, and the tests check its value, its thumb and the
// scroll messages that its parent records. MakeGridKnob gives the knobs one setup, so a test
// changes just the setting it is about. Angles run clockwise from the bottom: left is about 90
// degrees, top 180, right 270. With margins of 60 on both sides the value is (angle - 60) / 240 *
// 100, so 92 degrees give 13 and 272 give 88.
struct Scrolled {
  int code;
  int pos;
  friend bool operator==(const Scrolled&, const Scrolled&) = default;
};

// Gives its controls a dark picture to paint their see-through parts from,
// as the speech grid's skinned window does.
class KnobParent : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The low word holds the scroll code and the high word the position. The message is recorded
    // and still goes on to the base class.
    if (message == WM_HSCROLL) told.push_back({LOWORD(wParam), HIWORD(wParam)});
    // The caller gets a pointer to a bitmap that this window keeps, so it must not delete it.
    if (message == WM_IUI_QUERY_BKBITMAP) return reinterpret_cast<LRESULT>(Ground());
    if (message == WM_ERASEBKGND) {
      CRect client;
      GetClientRect(&client);
      // In this kit the message's wParam carries a CDC pointer, not a raw device context handle.
      reinterpret_cast<CDC*>(wParam)->FillSolidRect(&client, kGround);
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Scrolled> told;

private:
  // Has to stay the same colour as the fill in Ground, or the knob's see-through parts would stand
  // out from the window around them.
  static constexpr COLORREF kGround = RGB(32, 36, 42);
  CBitmap* Ground() {
    CRect client;
    GetClientRect(&client);
    // The bitmap is made on the first call and kept until the client size changes, so repeated
    // queries cost no new picture.
    if (m_ground.GetBitmapSize() != CSize(client.Width(), client.Height())) {
      CDC screen;
      m_ground.DeleteObject();
      m_ground.CreateCompatibleBitmap(&screen, client.Width(), client.Height());
      m_ground.GetQImage()->fill(QColor(32, 36, 42));
    }
    return &m_ground;
  }
  CBitmap m_ground;
};

class Knob : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin((AppDir() + u"/Skins/Zova/the.xui").c_str()), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, u"knobs", WS_POPUP | WS_VISIBLE, CRect(60, 60, 380, 160), nullptr, 0));
    parent.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
    ASSERT_TRUE(MakeGridKnob(knob, place, CRect(20, 20, 84, 84), 100));
  }
  // The knob takes its place from `at`, a rect control created first under id + 1000 to keep clear
  // of the knobs' own ids. The caller owns both objects. False means that one of the two could not
  // be created.
  bool MakeGridKnob(CCircularSliderCtrl& k, LibUIDK::CRectCtrl& at, const CRect& rect, UINT id) {
    if (!at.Create(u"", u"", 0, rect, &parent, id + 1000)) return false;
    if (!k.CreateInRect(WS_CHILD | WS_VISIBLE, &at, &parent, id)) return false;
    k.SetRange(0, 100);
    // 60 degrees are cut off on both sides of the bottom, which leaves the arc of 240.
    k.SetTrackMargins(60, 60);
    k.SetFill(TRUE);
    k.SetOrbitRadius(24);
    k.SetShowValue(TRUE);
    k.SetPercentSign(FALSE);
    k.SetTextColor(RGB(255, 255, 255));
    k.SetThumbCombineImage(u"CircularSliderThumb.png");
    k.SetBkCombineImage(u"CircularSlider2.png");
    k.SetPos(0);
    return true;
  }
  QWidget* widget() { return knob.GetWidget(); }
  void press(CPoint p) { QTest::mousePress(widget(), Qt::LeftButton, {}, QPoint(p.x, p.y)); }
  void moveTo(CPoint p) { QTest::mouseMove(widget(), QPoint(p.x, p.y)); }
  void release(CPoint p) { QTest::mouseRelease(widget(), Qt::LeftButton, {}, QPoint(p.x, p.y)); }
  // True when a message with this code was recorded, whatever its position or place in the order.
  bool told(int code) const {
    return std::any_of(parent.told.begin(), parent.told.end(), [code](const Scrolled& s) { return s.code == code; });
  }

  // Members are destroyed in reverse order, so the parent, declared first, outlives the knob and
  // its place.
  KnobParent parent;
  LibUIDK::CRectCtrl place;
  CCircularSliderCtrl knob;
};

TEST_F(Knob, ClickOnTheArcSetsTheValueOfItsAngle) {
  struct Case {
    const char* what;
    CPoint at;
    int value;  // -1: the press went to the base slider
  };
  const Case cases[] = {
      {"left, about 92 degrees", {4, 31}, 13},    {"top, about 182 degrees", {33, 3}, 50},
      {"right, about 272 degrees", {60, 33}, 88}, {"in the dead zone across the bottom", {33, 60}, -1},
      {"on the centre column", {32, 10}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    knob.SetPos(0);
    // Cleared after SetPos, so that front() below is the first message of this press.
    parent.told.clear();
    press(c.at);
    release(c.at);
    if (c.value >= 0) {
      EXPECT_EQ(knob.GetPos(), c.value);
      ASSERT_FALSE(parent.told.empty());
      EXPECT_EQ(parent.told.front(), (Scrolled{TB_THUMBTRACK, c.value})) << "a real code, the new value high";
    } else {
      // A press in the dead zone or on the centre column is not turned into an angle; the base
      // slider answers it by paging.
      EXPECT_FALSE(told(TB_THUMBTRACK));
      EXPECT_TRUE(told(TB_PAGEUP) || told(TB_PAGEDOWN)) << "the base slider paged";
    }
  }
}

TEST_F(Knob, DragAroundTheArcFollowsTheTurnAndHoldsAtTheEnds) {
  struct Step {
    CPoint to;
    int value;
  };
  const Step path[] = {
      {{33, 3}, 50},
      {{60, 33}, 88},
      // Past the arc's end, across the bottom and on: the value stays at its
      // end instead of jumping to the other.
      {{50, 58}, 100},
      {{32, 60}, 100},
      {{22, 58}, 100},
      // Turning back moves it again once the turn comes back onto the arc.
      {{50, 58}, 100},
      {{60, 33}, 88},
      // The centre has no direction.
      {{32, 32}, 88},
  };
  // The value 0 stands at 60 degrees: 32 - 24 * sin 60 is about 11, and 32 + 24 * cos 60 is 44.
  press(CPoint(11, 44));  // the thumb at 0
  ASSERT_TRUE(knob.m_bCaptureThumb);
  for (const Step& s : path) {
    moveTo(s.to);
    EXPECT_EQ(knob.GetPos(), s.value) << s.to.x << ", " << s.to.y;
    if (s.to == CPoint(22, 58)) {
      // The end of the arc is at 300 degrees, about (52, 44), and the thumb is 10 pixels square
      // around it, although the pointer is at (22, 58).
      EXPECT_EQ(knob.m_rcTrackingThumb, CRect(47, 39, 57, 49)) << "the thumb waits at the end of the arc";
    }
  }
  release(CPoint(32, 32));
  EXPECT_FALSE(knob.m_bCaptureThumb);
  // The first message carries the first move's value, so catching the thumb reported nothing by
  // itself.
  EXPECT_EQ(parent.told.front(), (Scrolled{TB_THUMBTRACK, 50}));
}

TEST_F(Knob, FullCircleDragChangesTheValue) {
  // Without margins the range fills the whole circle: 3.6 degrees a step, which puts the value 10
  // at 36 degrees.
  knob.SetTrackMargins(0, 0);
  knob.SetPos(10);
  press(CPoint(17, 51));  // the thumb at 10: 36 degrees
  ASSERT_TRUE(knob.m_bCaptureThumb);
  moveTo(CPoint(10, 40));
  moveTo(CPoint(4, 31));  // about 92 degrees: 56 more, 15 more
  release(CPoint(4, 31));
  EXPECT_EQ(knob.GetPos(), 24);
}

TEST_F(Knob, NoOrbitMeansNoThumbToDrag) {
  knob.SetOrbitRadius(0);
  CRect thumb(1, 2, 3, 4);
  // With no orbit the rectangle is left as it was passed in, so a caller cannot tell from it that
  // there is no thumb.
  knob.GetThumbRect(&thumb);
  EXPECT_EQ(thumb, CRect(1, 2, 3, 4));
  // The press still sets the value of its angle, 50 at the top, but it catches nothing, so the
  // move that follows changes nothing.
  press(CPoint(33, 3));
  EXPECT_EQ(knob.GetPos(), 50);
  EXPECT_FALSE(knob.m_bCaptureThumb);
  moveTo(CPoint(60, 33));
  release(CPoint(60, 33));
  EXPECT_EQ(knob.GetPos(), 50);
}

TEST_F(Knob, KeysStepTheValue) {
  knob.SetPos(50);
  knob.SetFocus();
  // Each key starts from the value that the key before left: arrows step by 1, Page Down adds 20,
  // and End and Home go to the ends of the range.
  const std::pair<Qt::Key, int> keys[] = {
      {Qt::Key_Right, 51}, {Qt::Key_Left, 50}, {Qt::Key_PageDown, 70}, {Qt::Key_End, 100}, {Qt::Key_Home, 0}};
  for (const auto& [key, value] : keys) {
    QTest::keyClick(widget(), key);
    EXPECT_EQ(knob.GetPos(), value) << key;
  }
}

// Through the top-level QWindow, as the window system delivers input: the
// kit's input path keeps it from a disabled knob.
TEST_F(Knob, ADisabledKnobTakesNoPressDragOrKey) {
  knob.SetPos(50);
  knob.SetFocus();
  knob.EnableWindow(FALSE);
  parent.told.clear();
  QWindow* window = parent.GetWidget()->windowHandle();
  // Turns a point of the knob into one of the top-level window, going through screen coordinates,
  // since the events are sent to that window.
  const auto at = [&](CPoint p) { return window->mapFromGlobal(widget()->mapToGlobal(QPoint(p.x, p.y))); };
  // On an enabled knob this press would set 13 and the End key 100, so a value still at 50 shows
  // that neither got through.
  QTest::mousePress(window, Qt::LeftButton, {}, at(CPoint(4, 31)));
  QTest::mouseMove(window, at(CPoint(33, 3)));
  QTest::mouseRelease(window, Qt::LeftButton, {}, at(CPoint(60, 33)));
  QTest::keyClick(window, Qt::Key_End);
  EXPECT_EQ(knob.GetPos(), 50);
  EXPECT_TRUE(parent.told.empty());
}

TEST_F(Knob, AnglesAreMeasuredFromTheMiddleOfEachAxis) {
  CCircularSliderCtrl wide;
  LibUIDK::CRectCtrl at;
  // The control is 64 by 40, with its middle at (32, 20). A point straight to the right must read
  // 270 and one straight below 0, which fails if one half-size served both axes.
  ASSERT_TRUE(MakeGridKnob(wide, at, CRect(100, 20, 164, 60), 101));
  float a = 0;
  ASSERT_TRUE(wide.PointerAngle(CPoint(60, 20), &a));
  EXPECT_NEAR(a, 270, 0.01);
  ASSERT_TRUE(wide.PointerAngle(CPoint(32, 39), &a));
  EXPECT_NEAR(a, 0, 0.01);
  EXPECT_FALSE(wide.PointerAngle(CPoint(32, 20), &a)) << "the centre has no angle";
  wide.SetRange(5, 5);
  EXPECT_EQ(wide.DrawKnob(nullptr), -1);
}

// Saves pictures to be looked at; the checks cover creating the knobs and writing the files, not
// the pixels.
TEST_F(Knob, ScreenshotAtThreeValues) {
  CCircularSliderCtrl half, full, pan;
  LibUIDK::CRectCtrl halfAt, fullAt, panAt;
  ASSERT_TRUE(MakeGridKnob(half, halfAt, CRect(104, 20, 168, 84), 101));
  ASSERT_TRUE(MakeGridKnob(full, fullAt, CRect(188, 20, 252, 84), 102));
  half.SetPos(50);
  full.SetPos(100);
  // The track header's pan knob: its own picture, no thumb, no text.
  ASSERT_TRUE(panAt.Create(u"", u"", 0, CRect(272, 38, 300, 65), &parent, 1103));
  ASSERT_TRUE(pan.CreateInRect(WS_CHILD | WS_VISIBLE, &panAt, &parent, 103));
  pan.SetRange(0, 100);
  // Margins of 40 leave an arc of 280 degrees, so 75 stands at 40 + 210 = 250.
  pan.SetTrackMargins(40, 40);
  pan.SetFill(TRUE);
  pan.SetBkCombineImage(u"CircularSlider.png");
  pan.SetPos(75);
  // Paints the parent and its children at once, so that the new positions are on screen before the
  // grab.
  parent.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  // QImage::save does not create folders, so the folder has to exist first.
  QDir().mkpath(EDITORS_SCREENSHOT_DIR);
  const QImage shot = parent.GetWidget()->grab().toImage();
  ASSERT_TRUE(shot.save(EDITORS_SCREENSHOT_DIR "/knob_values.png"));
  ASSERT_TRUE(shot.scaled(shot.size() * 3).save(EDITORS_SCREENSHOT_DIR "/knob_values_x3.png"));
}

}  // namespace
