// The slider's keyboard, typed at a focused slider.
#include <gtest/gtest.h>

#include "parent_wnd.h"
#include "slider.h"

namespace {

using SliderKeys = ControlsTest;

// Each key sends two notices, its own code and then TB_ENDTRACK, both with the new position.
TEST_F(SliderKeys, KeysStepPageAndJumpReportingTheirCodes) {
  LibUIDK::CSliderCtrlEx slider;
  ASSERT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(0, 0, 110, 20), &parent, 1100));
  slider.SetRange(0, 50);
  slider.SetPos(20);
  slider.SetFocus();
  struct Case {
    Qt::Key key;
    int code;
    int pos;
  };
  // The cases form a chain, each starting where the last one ended: 20, 21, 22, 21, 20, then a
  // page of 10 to 30. At either end a further step leaves the position at 50 or 0 but is still
  // reported.
  const Case cases[] = {
      {Qt::Key_Right, TB_LINEDOWN, 21}, {Qt::Key_Down, TB_LINEDOWN, 22},     {Qt::Key_Left, TB_LINEUP, 21},
      {Qt::Key_Up, TB_LINEUP, 20},      {Qt::Key_PageDown, TB_PAGEDOWN, 30}, {Qt::Key_PageUp, TB_PAGEUP, 20},
      {Qt::Key_End, TB_BOTTOM, 50},     {Qt::Key_Right, TB_LINEDOWN, 50},    {Qt::Key_Home, TB_TOP, 0},
      {Qt::Key_Up, TB_LINEUP, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    parent.told.clear();
    QTest::keyClick(slider.GetWidget(), c.key);
    // The id is 0 because ParentWnd records none for scroll messages.
    const std::vector<Told> expected{{WM_HSCROLL, 0, static_cast<UINT>(c.code), c.pos},
                                     {WM_HSCROLL, 0, TB_ENDTRACK, c.pos}};
    EXPECT_EQ(parent.told, expected);
    EXPECT_EQ(slider.GetPos(), c.pos);
  }
  parent.told.clear();
  slider.EnableWindow(FALSE);
  QTest::keyClick(slider.GetWidget(), Qt::Key_Right);
  EXPECT_TRUE(parent.told.empty()) << "a disabled slider takes no keys";
  EXPECT_EQ(slider.GetPos(), 0);
}

}  // namespace
