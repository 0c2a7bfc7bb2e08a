// A window's menu bar stands outside its client area: client coordinates,
// children, input and painting start below the bar.
#include <gtest/gtest.h>

#include <QMenuBar>
#include <QTest>
#include <QWindow>

#include "paint.h"
#include "menu.h"
#include "parent_wnd.h"
#include "skin.h"

namespace {

// A 300 by 200 window is measured with and without a menu bar. SetBar attaches the menu and
// returns the bar's height, and the tests build their expected numbers from it rather than from a
// fixed height. Two scales are in play: widget coordinates count from the top of the bar, client
// coordinates from its lower edge, so widget y is client y plus the bar's height. BarWnd logs the
// messages that the tests compare, and the skin is loaded once, before the first LoadMenu.
constexpr COLORREF kRed = RGB(255, 0, 0);

// Paints a red square at client (0, 0) and writes down sizes and presses.
class BarWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_SIZE) sizes.push_back(CSize(LOWORD(lParam), HIWORD(lParam)));
    if (message == WM_LBUTTONDOWN) presses.push_back(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
    if (message == WM_MOUSELEAVE) ++leaves;
    // Painting is finished here and doesn't reach the base class; the messages logged above are
    // still passed on.
    if (message == WM_PAINT) {
      CPaintDC dc(this);
      dc.FillSolidRect(0, 0, 10, 10, kRed);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<CSize> sizes;
  std::vector<CPoint> presses;
  int leaves = 0;
};

class MenuBarTest : public ::testing::Test {
protected:
  // The empty u"" makes the joined literal UTF-16, since the path pieces after it are plain
  // literals.
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(u"" KIT_CONTROLS_TEST_DIR "/skin/the.xui"), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }
  void SetUp() override {
    ASSERT_TRUE(wnd.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(40, 30, 340, 230), nullptr, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd.GetWidget()));
    ASSERT_TRUE(menu.LoadMenu(128));
  }
  // Sets the menu and answers the bar's height.
  int SetBar() {
    // Drops the sizes logged since creation, so that what remains comes from the bar alone.
    wnd.sizes.clear();
    EXPECT_TRUE(SetMenu(wnd.GetSafeHwnd(), menu));
    const QMenuBar* bar = wnd.GetWidget()->findChild<QMenuBar*>();
    // Answers 0 when no bar exists. Tests whose checks would also hold at 0 assert a positive
    // height first.
    return bar ? bar->height() : 0;
  }
  CRect Client() const {
    CRect r;
    wnd.GetClientRect(&r);
    return r;
  }
  // Takes widget coordinates, bar included. The mask removes alpha, leaving 0xRRGGBB to compare.
  QRgb Shown(int x, int y) const { return wnd.GetWidget()->grab().toImage().pixel(x, y) & 0xFFFFFF; }
  BarWnd wnd;
  CMenu menu;
};

TEST_F(MenuBarTest, TheClientAreaStartsBelowTheBarAndGetsTheStripBack) {
  CRect before;
  wnd.GetWindowRect(&before);
  const int bar = SetBar();
  ASSERT_GT(bar, 0);
  EXPECT_EQ(Client(), CRect(0, 0, 300, 200 - bar));
  // Exactly one WM_SIZE with the reduced height is expected, although the window's outer size
  // didn't change.
  EXPECT_EQ(wnd.sizes, std::vector<CSize>{CSize(300, 200 - bar)});
  CRect window;
  wnd.GetWindowRect(&window);
  EXPECT_EQ(window, before);  // the window keeps its size; the bar is part of it
  CPoint origin(0, 0);
  wnd.ClientToScreen(&origin);
  EXPECT_EQ(origin, CPoint(window.left, window.top + bar));
  wnd.ScreenToClient(&origin);
  EXPECT_EQ(origin, CPoint(0, 0));

  EXPECT_TRUE(DrawMenuBar(wnd.GetSafeHwnd()));
  EXPECT_EQ(Client(), CRect(0, 0, 300, 200 - bar));  // redrawing the same bar keeps the layout

  wnd.sizes.clear();
  ASSERT_TRUE(SetMenu(wnd.GetSafeHwnd(), nullptr));
  EXPECT_EQ(Client(), CRect(0, 0, 300, 200));
  EXPECT_EQ(wnd.sizes, std::vector<CSize>{CSize(300, 200)});
}

TEST_F(MenuBarTest, AResizedWindowKeepsTheBarAcrossItsWidth) {
  const int bar = SetBar();
  wnd.MoveWindow(40, 30, 400, 250);
  // MoveWindow sets the outer size, so the bar's height comes off 250.
  EXPECT_EQ(Client(), CRect(0, 0, 400, 250 - bar));
  EXPECT_EQ(wnd.sizes.back(), CSize(400, 250 - bar));
  EXPECT_EQ(wnd.GetWidget()->findChild<QMenuBar*>()->width(), 400);
}

TEST_F(MenuBarTest, ChildrenKeepTheirClientPlacesBelowTheBar) {
  CWnd before, after;
  // One child exists before the bar and one is created after it, which covers both moving a child
  // down and placing a new one.
  ASSERT_TRUE(before.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &wnd, 1));
  const int bar = SetBar();
  ASSERT_GT(bar, 0);
  ASSERT_TRUE(after.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(60, 0, 110, 20), &wnd, 2));
  const QRect barArea = wnd.GetWidget()->findChild<QMenuBar*>()->geometry();
  for (CWnd* child : {&before, &after}) {
    SCOPED_TRACE(child->GetDlgCtrlID());
    EXPECT_FALSE(child->GetWidget()->geometry().intersects(barArea));
    CRect r;
    child->GetWindowRect(&r);
    wnd.ScreenToClient(&r);
    // A child created at client y 0 must still report 0, though its widget now sits lower by the
    // bar's height.
    EXPECT_EQ(r.top, 0);
    CPoint corner(0, 0);
    child->ClientToScreen(&corner);
    wnd.ScreenToClient(&corner);
    EXPECT_EQ(corner.y, 0);
  }
  ASSERT_TRUE(SetMenu(wnd.GetSafeHwnd(), nullptr));
  CRect r;
  before.GetWindowRect(&r);
  wnd.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(0, 0, 50, 20));
  // In widget coordinates the child has moved back up to the top edge.
  EXPECT_EQ(before.GetWidget()->y(), 0);
}

TEST_F(MenuBarTest, PressesArriveInClientCoordinates) {
  const int bar = SetBar();
  // The last point is the client area's bottom right pixel: client y 199 - bar is widget y 199.
  const CPoint points[] = {{0, 0}, {10, 5}, {299, 199 - bar}};
  for (const CPoint& p : points) {
    SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
    wnd.presses.clear();
    QTest::mousePress(wnd.GetWidget(), Qt::LeftButton, {}, QPoint(p.x, p.y + bar));
    QTest::mouseRelease(wnd.GetWidget(), Qt::LeftButton, {}, QPoint(p.x, p.y + bar));
    EXPECT_EQ(wnd.presses, std::vector<CPoint>{p});
  }
}

TEST_F(MenuBarTest, ThePointerOnTheBarHasLeftTheClientArea) {
  const int bar = SetBar();
  // Through the window system's queue, where Qt works out enter and leave.
  QWindow* window = wnd.GetWidget()->windowHandle();
  // The pointer has to be inside the client area first, or there would be nothing to leave.
  QTest::mouseMove(window, QPoint(20, bar + 20));
  EXPECT_EQ(wnd.leaves, 0);
  QTest::mouseMove(window, QPoint(20, bar / 2));
  EXPECT_EQ(wnd.leaves, 1);
}

TEST_F(MenuBarTest, PaintingAtTheClientOriginLandsBelowTheBar) {
  const int bar = SetBar();
  wnd.UpdateWindow();
  // The back buffer covers the client area only, so the bar has no pixels in it.
  EXPECT_EQ(wnd.GetBackBuffer()->size(), QSize(300, 200 - bar));
  // The square fills client rows 0 to 9: row 2 is red, and row 12 is already background.
  EXPECT_EQ(Shown(2, bar + 2), 0xFF0000u);
  EXPECT_EQ(Shown(2, bar + 12), 0xFFFFFFu);
  EXPECT_NE(Shown(2, 2), 0xFF0000u);  // the bar is not painted over
  ASSERT_TRUE(SetMenu(wnd.GetSafeHwnd(), nullptr));
  wnd.UpdateWindow();
  EXPECT_EQ(Shown(2, 2), 0xFF0000u);
}

TEST_F(MenuBarTest, AChildWindowHasNoMenuBar) {
  CWnd child;
  ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 50, 20), &wnd, 1));
  // A child window refuses the menu, and no bar may turn up in its parent either.
  EXPECT_FALSE(SetMenu(child.GetSafeHwnd(), menu));
  EXPECT_EQ(GetMenu(child.GetSafeHwnd()), nullptr);
  EXPECT_EQ(wnd.GetWidget()->findChild<QMenuBar*>(), nullptr);
}

}  // namespace
