// Window calls the views make: the window region the window owns once it
// has it, redrawing switched off and on, and which window lies under a
// point.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>

#include "app.h"
#include "gdi_objects.h"
#include "paint.h"

namespace {

// Checks window calls against a real, exposed popup of 200 x 100 that the fixture creates for each
// test. CountingWnd answers WM_PAINT itself and counts it, so a test can tell whether a paint took
// place, and WatchedRgn reports its own destruction, which makes the ownership of a region
// visible. The hit tests compare the class methods with the free functions on the same points.
class CountingWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) {
      ++paints;
      CPaintDC dc(this);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int paints = 0;
};

class KitWindowCalls : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(wnd.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(30, 30, 230, 130), nullptr, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd.GetWidget()));
  }
  CountingWnd wnd;
};

// A region that writes down when it goes.
class WatchedRgn : public CRgn {
public:
  explicit WatchedRgn(std::vector<int>* gone, int name) : m_gone(gone), m_name(name) { CreateRectRgn(0, 0, 50, 50); }
  ~WatchedRgn() override { m_gone->push_back(m_name); }

private:
  // Written to from the destructor, so the vector must outlive the region.
  std::vector<int>* m_gone;
  int m_name;
};

TEST_F(KitWindowCalls, TheWindowKeepsItsRegionUntilAnotherComesOrItGoes) {
  std::vector<int> gone;
  auto* first = new WatchedRgn(&gone, 1);
  auto* second = new WatchedRgn(&gone, 2);
  // A result of 1 means the window now owns the region and will delete it; the test never does.
  EXPECT_EQ(wnd.SetWindowRgn(first, TRUE), 1);
  EXPECT_TRUE(gone.empty());
  // Treating this as a replacement would delete the very region being set.
  EXPECT_EQ(wnd.SetWindowRgn(first, TRUE), 1);  // the same one again stays
  EXPECT_TRUE(gone.empty());
  EXPECT_EQ(wnd.SetWindowRgn(second, TRUE), 1);
  EXPECT_EQ(gone, std::vector<int>{1});
  wnd.DestroyWindow();
  EXPECT_EQ(gone, (std::vector<int>{1, 2}));
  // Without a window the region stays the caller's.
  WatchedRgn kept(&gone, 3);
  // A result of 0 leaves the region with the caller. This one is on the stack, so a window that
  // deleted it would break the test.
  EXPECT_EQ(wnd.SetWindowRgn(&kept, TRUE), 0);
  EXPECT_EQ(gone, (std::vector<int>{1, 2}));
}

TEST_F(KitWindowCalls, NothingPaintsWhileRedrawIsOff) {
  CountingWnd child;
  ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 20, 20), &wnd, 1));
  wnd.UpdateWindow();
  child.UpdateWindow();
  const int before = wnd.paints, childBefore = child.paints;
  wnd.SetRedraw(FALSE);
  wnd.Invalidate();
  child.Invalidate();
  wnd.UpdateWindow();
  child.UpdateWindow();
  // Gives a paint waiting in the event loop the chance to arrive and be counted.
  QTest::qWait(5);
  EXPECT_EQ(wnd.paints, before);
  EXPECT_EQ(child.paints, childBefore);
  wnd.SetRedraw(TRUE);
  wnd.UpdateWindow();
  child.UpdateWindow();
  // Nothing is invalidated again after redraw comes back, yet each window owes exactly one paint.
  EXPECT_EQ(wnd.paints, before + 1);
  EXPECT_EQ(child.paints, childBefore + 1);
}

TEST_F(KitWindowCalls, TheWindowUnderAPoint) {
  CWnd shown, hidden, disabled, inner;
  ASSERT_TRUE(shown.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(10, 10, 60, 60), &wnd, 1));
  ASSERT_TRUE(hidden.Create(nullptr, u"", WS_CHILD, CRect(70, 10, 120, 60), &wnd, 2));
  ASSERT_TRUE(disabled.Create(nullptr, u"", WS_CHILD | WS_VISIBLE | WS_DISABLED, CRect(130, 10, 180, 60), &wnd, 3));
  ASSERT_TRUE(inner.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(5, 5, 25, 25), &shown, 4));
  struct Case {
    POINT point;  // in the window's client area
    UINT flags;
    // Looks at direct children only and counts hidden or disabled ones unless a flag skips them.
    CWnd* child;
    CWnd* under;  // WindowFromPoint at the same place on the screen
  };
  // The inner window covers 15 to 35 in the popup, 10 + 5 onwards, so (20, 20) hits it while (40,
  // 40) hits only its parent. At x = 250 the point is beyond the popup's width of 200, so both
  // answers are null.
  const Case cases[] = {
      {{20, 20}, CWP_ALL, &shown, &inner},   {{40, 40}, CWP_ALL, &shown, &shown},
      {{80, 20}, CWP_ALL, &hidden, &wnd},    {{80, 20}, CWP_SKIPINVISIBLE, &wnd, &wnd},
      {{140, 20}, CWP_ALL, &disabled, &wnd}, {{140, 20}, CWP_SKIPDISABLED, &wnd, &wnd},
      {{190, 90}, CWP_ALL, &wnd, &wnd},      {{250, 20}, CWP_ALL, nullptr, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.point.x << "," << c.point.y << " flags " << c.flags);
    EXPECT_EQ(wnd.ChildWindowFromPoint(c.point, c.flags), c.child);
    POINT screen = c.point;
    wnd.ClientToScreen(&screen);
    EXPECT_EQ(CWnd::WindowFromPoint(screen), c.under);
    EXPECT_EQ(::WindowFromPoint(screen), c.under ? c.under->GetSafeHwnd() : nullptr);
    // The free function takes no flags, so it can only be compared with the CWP_ALL cases.
    if (c.flags == CWP_ALL) {
      EXPECT_EQ(::ChildWindowFromPoint(wnd.GetSafeHwnd(), c.point), c.child ? c.child->GetSafeHwnd() : nullptr);
    }
  }
}

}  // namespace
