// The windowless slider from the skin: drawn by its host with the window
// slider's pictures, worked by the pointer through the host's window, and
// telling the host with WM_VSCROLL whose lParam is the control.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include "parent_wnd.h"
#include "skin.h"
#include "ui_wnd.h"
#include "wl_slider.h"

namespace {

using LibUIDK::CWLSliderCtrl;

constexpr UINT kBar = 1105;

class WLSliderTest : public SkinBarsTest {
protected:
  void SetUp() override {
    SkinBarsTest::SetUp();
    bar = dynamic_cast<CWLSliderCtrl*>(window.GetWLControl(kBar));
    ASSERT_NE(bar, nullptr);
    bar->SetRange(0, 100);
    bar->SetPos(50);  // thumb 10 x 8 at y 46 of a track of 92, from the bar's top at 10
  }
  QColor Shown(QPoint at) {
    window.RedrawWindow();
    return window.GetBackBuffer()->pixelColor(at);
  }
  CWLSliderCtrl* bar = nullptr;
};

TEST_F(WLSliderTest, IsMadeFromTheSkinWithItsClassTextAndStyle) {
  EXPECT_EQ(bar->GetClassName(), u"IUIWL_Slider");
  EXPECT_TRUE(bar->GetStyle() & TBS_VERT);
}

// The same frames as the window slider: the background's first frame while
// enabled, its fourth while disabled; the thumb's frame by its state; filled
// from the bottom up to the thumb.
TEST_F(WLSliderTest, DrawsTheFrameOfItsState) {
  const QPoint above(25, 20), onThumb(25, 60), below(25, 100);
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(Shown(above), QColor(255, 0, 0));
  EXPECT_EQ(Shown(onThumb), QColor(255, 0, 255));
  EXPECT_EQ(Shown(below), QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
  QTest::mousePress(window.GetWidget(), Qt::LeftButton, {}, onThumb);
  EXPECT_EQ(Shown(onThumb), QColor(255, 255, 255));
  QTest::mouseRelease(window.GetWidget(), Qt::LeftButton, {}, onThumb);
  bar->EnableWindow(FALSE);
  EXPECT_EQ(Shown(above), QColor(255, 255, 0));
  EXPECT_EQ(Shown(onThumb), QColor(128, 128, 128));
}

TEST_F(WLSliderTest, TheUsersMovesReachTheHost) {
  struct Case {
    const char* name;
    std::vector<QPoint> path;  // press, moves, release
    std::vector<Told> told;
  };
  const Case cases[] = {
      {"drag the thumb down a quarter of the track",
       {{25, 60}, {25, 72}, {25, 83}, {25, 83}},
       {{WM_VSCROLL, kBar, TB_THUMBTRACK, 63},
        {WM_VSCROLL, kBar, TB_THUMBTRACK, 75},
        {WM_VSCROLL, kBar, TB_THUMBPOSITION, 75},
        {WM_VSCROLL, kBar, TB_ENDTRACK, 75}}},
      {"drag past the end",
       {{25, 60}, {25, 135}, {25, 135}},
       {{WM_VSCROLL, kBar, TB_THUMBTRACK, 100},
        {WM_VSCROLL, kBar, TB_THUMBPOSITION, 100},
        {WM_VSCROLL, kBar, TB_ENDTRACK, 100}}},
      {"press above the thumb",
       {{25, 20}, {25, 20}},
       {{WM_VSCROLL, kBar, TB_PAGEUP, 30}, {WM_VSCROLL, kBar, TB_ENDTRACK, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bar->SetPos(50);
    window.told.clear();
    QTest::mousePress(window.GetWidget(), Qt::LeftButton, {}, c.path.front());
    for (size_t i = 1; i + 1 < c.path.size(); ++i) QTest::mouseMove(window.GetWidget(), c.path[i]);
    QTest::mouseRelease(window.GetWidget(), Qt::LeftButton, {}, c.path.back());
    EXPECT_EQ(window.told, c.told);
    EXPECT_EQ(bar->GetPos(), c.told.back().value);
  }
}

}  // namespace
