// The input rules with input entering through each window's QWindow, as the
// window system delivers it, offscreen; and the life of a window's handle.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "input_rules.h"

namespace {

// Input goes to the QWindow of the widget's top-level window, not to the widget, so Qt itself
// chooses which child receives it. The caller's points are in the widget's coordinates, and at()
// converts them for each method that takes one.
class QtDriver : public rules::Driver {
public:
  void Move(QWidget* w, QPoint p) override { QTest::mouseMove(window(w), at(w, p)); }
  void Press(QWidget* w, QPoint p, Qt::MouseButton button) override {
    QTest::mousePress(window(w), button, {}, at(w, p));
  }
  void Release(QWidget* w, QPoint p, Qt::MouseButton button) override {
    QTest::mouseRelease(window(w), button, {}, at(w, p));
  }
  // As the X11 window system gives it: Alt turns the wheel sideways.
  void Wheel(QWidget* w, QPoint p, int notches, Qt::KeyboardModifiers modifiers) override {
    // A notch is 120 units: two notches towards the user give (0, -240), or (-240, 0) with Alt
    // held.
    const QPoint delta = (modifiers & Qt::AltModifier) ? QPoint(120 * notches, 0) : QPoint(0, 120 * notches);
    QWheelEvent e(at(w, p), w->mapToGlobal(p), QPoint(), delta, Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(window(w), &e);
  }
  void Key(QWidget* w, Qt::Key key, Qt::KeyboardModifiers modifiers) override {
    QTest::keyClick(window(w), key, modifiers);
  }
  // X11's auto-repeat: a release and a press, both marked as repeats.
  int HoldKey(QWidget* w, Qt::Key key) override {
    constexpr int repeats = 3;
    // Only the first press and the last release are unmarked; the pairs between them carry the
    // repeat flag, so three repeats make eight events in all.
    qt_handleKeyEvent(window(w), QEvent::KeyPress, key, {});
    for (int i = 0; i < repeats; ++i) {
      qt_handleKeyEvent(window(w), QEvent::KeyRelease, key, {}, QString(), true);
      qt_handleKeyEvent(window(w), QEvent::KeyPress, key, {}, QString(), true);
    }
    qt_handleKeyEvent(window(w), QEvent::KeyRelease, key, {});
    return repeats;
  }
  void CloseBox(QWidget* w) override { window(w)->close(); }

private:
  // windowHandle() is null until the top-level widget has a native window, so the window must be
  // created before input is driven into it.
  static QWindow* window(QWidget* w) { return w->window()->windowHandle(); }
  static QPoint at(QWidget* w, QPoint p) { return window(w)->mapFromGlobal(w->mapToGlobal(p)); }
};

TEST(KitInputRules, EveryRuleHoldsForInputThroughTheWindowSystem) {
  kit::ProcessEvents();
  QtDriver driver;
  rules::RunTable(driver);
}

TEST(KitLifetime, ADestroyedWindowsHandleIsDeadAtOnceAndANewWindowGetsANewOne) {
  constexpr UINT kPosted = WM_USER + 5, kSent = WM_USER + 6;
  rules::Recorder wnd;
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  const HWND first = wnd.GetSafeHwnd();
  // The message is still queued when the window is destroyed, so the ProcessEvents() below would
  // expose a late delivery.
  EXPECT_TRUE(::PostMessage(first, kPosted, 0, 0));
  wnd.DestroyWindow();
  EXPECT_FALSE(IsWindow(first));
  EXPECT_EQ(::SendMessage(first, kSent, 0, 0), 0);
  EXPECT_FALSE(::PostMessage(first, kPosted, 0, 0));
  kit::ProcessEvents();
  EXPECT_FALSE(wnd.Got(kPosted) || wnd.Got(kSent));
  // The same C++ object gets a second window, and the old handle must not lead to it.
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 50, 50), nullptr, 0));
  EXPECT_NE(wnd.GetSafeHwnd(), first);
  EXPECT_EQ(CWnd::FromHandle(first), nullptr);
  ::SendMessage(wnd.GetSafeHwnd(), kSent, 0, 0);
  // Shows that the recorder does log kSent, which gives the earlier check for its absence a
  // meaning.
  EXPECT_TRUE(wnd.Got(kSent));
}

// A window may be a global: it is destroyed after main has returned.
TEST(KitLifetime, AWindowThatOutlivesMainGoesQuietlyAtExit) {
  // The statement runs in a child process, so std::exit ends only that one. Statics go in reverse
  // order of construction, child before late, and a crash on the way would spoil the exit code of
  // 0.
  EXPECT_EXIT(
      {
        static rules::Recorder late;
        late.Create(nullptr, u"late", WS_POPUP | WS_VISIBLE, CRect(0, 0, 50, 50), nullptr, 0);
        static rules::Recorder child;
        child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &late, 1);
        kit::ProcessEvents();
        std::exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
