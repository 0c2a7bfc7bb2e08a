// A skinned window on a real X display, and a screenshot of it; the input
// rules with real X events made by xdotool. Runs only on the xcb platform
// (ctest starts it under xvfb-run); elsewhere it skips.
#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QWidget>
#include <QWindow>

#include "app.h"
#include "input_rules.h"
#include "ui_wnd.h"

namespace {

// The X server's own input: xdotool moves the pointer, presses buttons and
// keys, and holds a key long enough for the server to repeat it.
class XDriver : public rules::Driver {
public:
  void Move(QWidget* w, QPoint p) override { run({"mousemove", x(w, p), y(w, p)}); }
  void Press(QWidget* w, QPoint p, Qt::MouseButton button) override {
    run({"mousemove", x(w, p), y(w, p), "mousedown", buttonOf(button)});
  }
  void Release(QWidget* w, QPoint p, Qt::MouseButton button) override {
    run({"mousemove", x(w, p), y(w, p), "mouseup", buttonOf(button)});
  }
  // Buttons 4 and 5 are the wheel's notches away from and towards the user.
  void Wheel(QWidget* w, QPoint p, int notches, Qt::KeyboardModifiers modifiers) override {
    QStringList args{"mousemove", x(w, p), y(w, p)};
    if (modifiers & Qt::AltModifier)
      args << "keydown"
           << "alt";
    for (int i = 0; i < std::abs(notches); ++i) args << "click" << (notches > 0 ? "4" : "5");
    if (modifiers & Qt::AltModifier)
      args << "keyup"
           << "alt";
    run(args);
  }
  void Key(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) override {
    focus(window);
    QString name = keyName(key);
    if (modifiers & Qt::ControlModifier) name = "ctrl+" + name;
    if (modifiers & Qt::AltModifier) name = "alt+" + name;
    run({"key", name});
  }
  int HoldKey(QWidget* window, Qt::Key key) override {
    focus(window);
    run({"keydown", keyName(key), "sleep", "1.2", "keyup", keyName(key)});
    return 0;
  }
  void CloseBox(QWidget* window) override { window->windowHandle()->close(); }

private:
  static QString x(QWidget* w, QPoint p) { return QString::number(w->mapToGlobal(p).x()); }
  static QString y(QWidget* w, QPoint p) { return QString::number(w->mapToGlobal(p).y()); }
  static QString buttonOf(Qt::MouseButton b) { return b == Qt::RightButton ? "3" : "1"; }
  static QString keyName(Qt::Key key) {
    switch (key) {
      case Qt::Key_Left:
        return "Left";
      case Qt::Key_Tab:
        return "Tab";
      case Qt::Key_Space:
        return "space";
      case Qt::Key_Escape:
        return "Escape";
      default:
        return QString(QChar(key)).toLower();
    }
  }
  static void focus(QWidget* window) {
    window->window()->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(window->window(), 1000));
  }
  // Waits until the X server's events have come through Qt.
  static void run(const QStringList& args) {
    QProcess::execute("xdotool", args);
    QTest::qWait(150);
  }
};

bool onX() {
  kit::ProcessEvents();
  return QGuiApplication::platformName() == QLatin1String("xcb");
}

TEST(KitScreen, EveryInputRuleHoldsForRealXInput) {
  if (!onX()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  if (QProcess::execute("xdotool", {"version"}) != 0) GTEST_SKIP() << "needs xdotool (scripts/setup installs it)";
  XDriver driver;
  rules::RunTable(driver);
}

class ScreenWnd : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override {
    m_skinWindowId = 1000;
    return 0;
  }
};

TEST(KitScreen, ASkinnedWindowShowsOnTheDisplay) {
  if (!onX()) GTEST_SKIP() << "needs an X display (xvfb-run)";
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
