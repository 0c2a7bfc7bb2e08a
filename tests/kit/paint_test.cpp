// Painting through the back buffer: WM_ERASEBKGND and WM_PAINT into a
// device context, invalidation, immediate updates and drawing outside paint.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <QWidget>

#include "app.h"
#include "gdi_objects.h"
#include "paint.h"

namespace {

// Checks how invalid areas turn into erase and paint messages and what then stands in the window's
// back buffer. PaintWnd counts both messages and draws one line in a colour the test can change,
// so a later paint can be told from an earlier one. The fixture creates and updates the window
// before each test, so every test starts with one erase and one paint behind it. From there a test
// invalidates, draws, resizes or sets a region, then reads counters and pixels.
class PaintWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_ERASEBKGND) {
      ++erases;
      if (skipErase) return 1;
    }
    if (message == WM_PAINT) {
      ++paints;
      CPaintDC dc(this);
      painted = dc.m_ps.rcPaint;
      CPen pen(PS_SOLID, 1, color);
      CPen* old = dc.SelectObject(&pen);
      dc.MoveTo(0, 5);
      dc.LineTo(20, 5);
      dc.SelectObject(old);
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  int erases = 0;
  int paints = 0;
  bool skipErase = false;
  COLORREF color = RGB(255, 0, 0);
  RECT painted{};
};

QRgb pixel(CWnd& wnd, int x, int y) { return wnd.GetBackBuffer()->pixel(x, y) & 0xFFFFFF; }

class KitPaint : public ::testing::Test {
protected:
  void SetUp() override {
    WNDCLASS wc;
    // A class background given as a system colour is the colour index plus one, so the test below
    // reads back plain COLOR_HIGHLIGHT.
    wc.background = COLOR_HIGHLIGHT + 1;
    wc.lpszClassName = u"PaintTest";
    AfxRegisterClass(&wc);
    ASSERT_TRUE(wnd.Create(u"PaintTest", u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 40, 30), nullptr, 0));
    wnd.UpdateWindow();
  }
  PaintWnd wnd;
};

TEST_F(KitPaint, PaintDrawsIntoTheBackBufferOverTheClassBackground) {
  EXPECT_EQ(wnd.erases, 1);
  EXPECT_EQ(wnd.paints, 1);
  EXPECT_EQ(pixel(wnd, 10, 5), 0xFF0000u);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(pixel(wnd, 10, 20), qRgb(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)) & 0xFFFFFF);
}

TEST_F(KitPaint, InvalidationPaintsOnceAndOnlyWhenSomethingIsInvalid) {
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 1);
  // The strip covers columns 5 to 8, so the pixel at x 10 read below lies outside the invalid
  // area.
  const RECT strip{5, 0, 9, 30};
  wnd.InvalidateRect(&strip, FALSE);
  wnd.InvalidateRect(&strip, FALSE);
  wnd.color = RGB(0, 0, 255);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.paints, 2);
  EXPECT_EQ(wnd.erases, 1);  // no erase asked
  EXPECT_TRUE(EqualRect(&wnd.painted, &strip));
  EXPECT_EQ(pixel(wnd, 10, 5), 0x0000FFu);  // the whole paint reaches the buffer
}

TEST_F(KitPaint, AnsweredEraseLeavesTheBufferAlone) {
  CClientDC dc(&wnd);
  dc.FillSolidRect(0, 0, 40, 30, RGB(0, 255, 0));
  dc.Flush();
  // The erase is still counted before it is answered with 1. The paint that follows draws only row
  // 5, so row 20 shows whether the green fill survived.
  wnd.skipErase = true;
  wnd.Invalidate(TRUE);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.erases, 2);
  EXPECT_EQ(pixel(wnd, 10, 20), 0x00FF00u);
}

TEST_F(KitPaint, DrawingOutsidePaintReachesTheScreen) {
  QWidget* widget = wnd.GetWidget();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
  {
    CClientDC dc(&wnd);
    dc.FillSolidRect(30, 20, 4, 4, RGB(0, 0, 0));
  }
  EXPECT_EQ(wnd.paints, 1);
  const QImage shown = widget->grab().toImage();
  EXPECT_EQ(shown.pixel(31, 21) & 0xFFFFFF, 0x000000u);
  EXPECT_EQ(shown.pixel(10, 5) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(wnd.paints, 1);  // showing the buffer did not repaint
}

TEST_F(KitPaint, RedrawWindowRepaintsTheChildrenAtOnce) {
  PaintWnd child;
  ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &wnd, 1));
  child.UpdateWindow();
  const int before = child.paints;
  wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(child.paints, before + 1);
  EXPECT_EQ(wnd.paints, 2);
  // Without RDW_UPDATENOW the area is only marked invalid: no paint has run yet, and the update
  // rectangle is still there to be found.
  wnd.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE);
  EXPECT_EQ(child.paints, before + 1);
  EXPECT_TRUE(wnd.GetUpdateRect(nullptr));
}

TEST_F(KitPaint, AResizeGivesABufferOfTheNewSizeAndAPaint) {
  wnd.MoveWindow(0, 0, 60, 50);
  wnd.UpdateWindow();
  EXPECT_EQ(wnd.GetBackBuffer()->size(), QSize(60, 50));
  EXPECT_EQ(wnd.paints, 2);
}

TEST_F(KitPaint, AWindowRegionLeavesACornerToTheParent) {
  // The region is on the heap because the window owns it once SetWindowRgn succeeds; a local one
  // would be deleted twice.
  auto* region = new CRgn;
  region->CreateRectRgn(0, 0, 40, 30);
  CRgn corner;
  corner.CreateRectRgn(0, 0, 10, 8);
  // Taking 10 x 8 out of the full 40 x 30 leaves (5, 5) outside the mask and (20, 5) inside it.
  region->CombineRgn(region, &corner, RGN_DIFF);
  EXPECT_EQ(wnd.SetWindowRgn(region, TRUE), 1);
  const QRegion mask = wnd.GetWidget()->mask();
  EXPECT_FALSE(mask.contains(QPoint(5, 5)));
  EXPECT_TRUE(mask.contains(QPoint(20, 5)));
  wnd.SetWindowRgn(nullptr, TRUE);
  EXPECT_TRUE(wnd.GetWidget()->mask().isEmpty());
}

}  // namespace
