// A shown main window with one test view on the real document, the Zova
// skin loaded, input entering through the window system's queue.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "editor_frame.h"
#include "kit_widget.h"
#include "skin.h"
#include "test_view.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline std::u16string AppDir() {
  const char* dir = std::getenv("ZOVA_APP_DIR");
  const QString path = QString::fromUtf8(dir ? dir : ".");
  return path.toStdU16String();
}

class TimelineTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitKitSkin((AppDir() + u"/Skins/Zova/the.xui").c_str()), 0);
  }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(40, 40, 40 + kWidth, 40 + kHeight), nullptr, 0));
    doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &main, 3002));
    doc.AddView(view.GetSafeHwnd());
    doc.CreateDefaultContent();
    main.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.GetWidget()));
    view.UpdateWindow();
  }
  void TearDown() override {
    view.DestroyWindow();
    main.DestroyWindow();
    SetEditorDocument(nullptr);
  }

  QWidget* widget() { return view.GetWidget(); }
  void press(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mousePress(widget(), Qt::LeftButton, mods, QPoint(p.x, p.y));
  }
  void release(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::mouseRelease(widget(), Qt::LeftButton, mods, QPoint(p.x, p.y));
  }
  void moveTo(CPoint p) { QTest::mouseMove(widget(), QPoint(p.x, p.y)); }
  void click(CPoint p, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    press(p, mods);
    release(p, mods);
  }
  void drag(CPoint from, CPoint to, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    press(from, mods);
    moveTo(CPoint((from.x + to.x) / 2, (from.y + to.y) / 2));
    moveTo(to);
    release(to, mods);
  }
  // A wheel turned over a client point, entering through the top-level
  // window as the window system delivers it.
  void wheel(CPoint p, int delta, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QWindow* window = main.GetWidget()->windowHandle();
    const QPointF local = window->mapFromGlobal(widget()->mapToGlobal(QPointF(p.x, p.y)));
    QWheelEvent e(local, window->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QGuiApplication::sendEvent(window, &e);
  }
  CPoint scroll() {
    CPoint p;
    view.GetScrollPosition(&p);
    return p;
  }

  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 500;
  CZovaDoc doc;
  TestMainWnd main;
  TestLineView view;
};
