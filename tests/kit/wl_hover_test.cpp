// A windowless button lights while the pointer is over it and goes back to
// its normal look when the pointer leaves it, for another place of the host
// or for outside the host; the pointer moves through the window system.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include "ui_wnd.h"

namespace {

class HostWnd : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override { return 1000; }
};

TEST(KitWindowlessHover, TheButtonsLookFollowsThePointer) {
  ASSERT_EQ(InitKitSkin(u"" KIT_TEST_SKIN_DIR "/the.xui"), 0);
  {
    HostWnd host;
    ASSERT_TRUE(host.CreateFromSkin(0, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.GetWidget()));
    auto* key = dynamic_cast<LibUIDK::CWLButton*>(host.GetWLControl(4000));  // at 160,10 - 190,40
    ASSERT_NE(key, nullptr);
    QWindow* window = host.GetWidget()->windowHandle();
    struct Step {
      QPoint to;
      LibUIDK::CWLButton::State state;
    };
    const Step steps[] = {
        {{170, 20}, LibUIDK::CWLButton::Highlight},
        {{100, 100}, LibUIDK::CWLButton::Normal},  // elsewhere in the host
        {{175, 25}, LibUIDK::CWLButton::Highlight},
        {{250, 25}, LibUIDK::CWLButton::Normal},  // out of the host
    };
    for (const Step& s : steps) {
      SCOPED_TRACE(testing::Message() << s.to.x() << "," << s.to.y());
      QTest::mouseMove(window, s.to);
      EXPECT_EQ(key->GetState(), s.state);
    }
  }
  ReleaseKitSkin();
}

}  // namespace
