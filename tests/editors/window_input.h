// Real input for the editor tests: presses, moves, releases and wheel turns
// entering through the window system's queue, at client points of the
// widget a fixture names.
#pragma once

#define QTEST_QPA_MOUSE_HANDLING
#include <QGuiApplication>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "geometry.h"

class WindowInput {
public:
  virtual ~WindowInput() = default;
  // The widget the points are given in.
  virtual QWidget* widget() = 0;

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
    QWindow* window = widget()->window()->windowHandle();
    const QPointF local = window->mapFromGlobal(widget()->mapToGlobal(QPointF(p.x, p.y)));
    QWheelEvent e(local, window->mapToGlobal(local), QPoint(), QPoint(0, delta), Qt::NoButton, mods, Qt::NoScrollPhase,
                  false);
    QGuiApplication::sendEvent(window, &e);
  }
};
