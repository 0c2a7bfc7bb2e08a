// A skinned window on a real X display, and a screenshot of it. Runs only on
// the xcb platform (ctest starts it under xvfb-run); elsewhere it skips.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include "app.h"
#include "ui_wnd.h"

namespace {

class ScreenWnd : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override {
    m_skinWindowId = 1000;
    return 0;
  }
};

TEST(KitScreen, ASkinnedWindowShowsOnTheDisplay) {
  kit::ProcessEvents();
  if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs an X display (xvfb-run)";
  const QString skin = QStringLiteral(KIT_TEST_SKIN_DIR "/the.xui");
  ASSERT_EQ(InitKitSkin(reinterpret_cast<const char16_t*>(skin.utf16())), 0);
  {
    ScreenWnd wnd;
    ASSERT_TRUE(wnd.CreateFromSkin(128, WS_POPUP | WS_VISIBLE));
    wnd.MoveWindow(40, 30, 200, 120);
    wnd.UpdateWindow();
    QWidget* widget = wnd.GetWidget();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(widget));
    QTest::qWait(200);
    const QImage shot = widget->screen()->grabWindow(0).toImage();
    const QString file = QDir::current().filePath(QStringLiteral("kit_screenshot.png"));
    ASSERT_TRUE(shot.save(file));
    std::printf("screenshot: %s\n", file.toUtf8().constData());
    const QPoint origin = widget->mapToGlobal(QPoint(0, 0));
    EXPECT_EQ(shot.pixel(origin + QPoint(5, 5)) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(origin + QPoint(22, 62)) & 0xFFFFFF, 0xFF0000u);
    EXPECT_EQ(shot.pixel(origin + QPoint(40, 80)) & 0xFFFFFF, 0x0000FFu);
  }
  ReleaseKitSkin();
}

}  // namespace
