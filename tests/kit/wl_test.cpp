// Windowless controls: creation, routing of real mouse input to the host as
// WM_IUI_WLMOUSE_BASE + message, the host's answer, the kit's drags, the
// capture, buttons, properties and list order.
#include <gtest/gtest.h>

#include <QTest>
#include <QWidget>
#include <algorithm>
#include <memory>
#include <vector>

#include "app.h"
#include "dc.h"
#include "wl_wnd.h"

namespace {

using LibUIDK::CWLWnd;
using LibUIDK::NMWLDRAG;
using LibUIDK::NMWLMOUSE;
using LibUIDK::NMWLMOVE;
using LibUIDK::WLMOUSE;

// Sends mouse input to a host window and checks what reaches it for the windowless controls
// inside. Host writes each forwarded mouse message, notification and click into a list of these
// records, and its public fields choose how it answers: handle a press, take the capture, delete
// the control, or hold or refuse a move. Control counts hit tests and cursor requests and can
// force a hit code. The fixture joins one of each, and later tests add nested creation, list order
// and a drag that repaints. The windowless capture is shared by the whole program, so it must be
// given back between tests.
struct Event {
  UINT message;  // the host's message, or WM_NOTIFY
  UINT code;     // the notification code for WM_NOTIFY
  CWLWnd* control;
  POINT point;  // the forwarded point (control coordinates)
  RECT rect;    // WLN_MOVING / WLN_MOVED
  UINT mouse;   // WLN_MOUSE_MESSAGE's message
};

// A control whose hit test can be dictated and whose calls are counted, to show when the kit asks
// it anything.
class Control : public CWLWnd {
public:
  int HitTestDragZone(int x, int y, BOOL setCursor) override {
    ++hitTests;
    if (hitCode >= 0) return hitCode;
    return CWLWnd::HitTestDragZone(x, y, setCursor);
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counts the request, then answers with keepCursor; the base class never sees WM_SETCURSOR.
    if (message == WM_SETCURSOR) return ++setCursors, keepCursor;
    return CWLWnd::WindowProc(message, wParam, lParam);
  }
  int hitCode = -1;  // -1: the kit's own hit test
  int hitTests = 0;
  int setCursors = 0;
  LRESULT keepCursor = 0;
};

// Compares with a fixed set of messages instead of a range above the base, so any other message
// falls through to the rest of Host's WindowProc.
bool IsWindowlessMouse(UINT message) {
  for (UINT m : {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSELEAVE}) {
    if (message == WM_IUI_WLMOUSE_BASE + m) return true;
  }
  return false;
}

// Records what arrives and answers as its fields say. Forwarded mouse messages and notifications
// end here, while clicks and the window's own mouse messages are recorded and still go on to CWnd.
class Host : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Copies the flag the fixture holds true only around Create, so it ends up true only if the
    // message came before Create returned.
    if (message == WM_IUI_WL_CREATED) createdDuringCall = creating;
    if (IsWindowlessMouse(message)) {
      const auto* r = reinterpret_cast<const WLMOUSE*>(lParam);
      events.push_back({message, 0, r->pCtrl, {GET_X_LPARAM(r->lParam), GET_Y_LPARAM(r->lParam)}, {}, 0});
      EXPECT_EQ(wParam, static_cast<WPARAM>(r->pCtrl->GetDlgCtrlID()));
      if (message == WM_IUI_WLMOUSE_BASE + WM_LBUTTONDOWN && captureOnPress) LibUIDK::SetWindowlessCapture(r->pCtrl);
      if (message == WM_IUI_WLMOUSE_BASE + WM_LBUTTONDOWN && destroyOnPress) {
        destroyed.reset();  // the eraser deletes the control inside the handler
        // The control that r->pCtrl names is gone by now, so the handler returns without using r
        // again.
        return eraserAnswer;
      }
      return answer;
    }
    if (message == WM_NOTIFY) {
      auto* h = reinterpret_cast<NMHDR*>(lParam);
      // A windowless control has no handle of its own, so the notification carries the host's.
      EXPECT_EQ(h->hwndFrom, GetSafeHwnd());
      Event e{WM_NOTIFY, h->code, nullptr, {}, {}, 0};
      // The code decides which structure lParam points to, so it must be tested before the cast.
      if (h->code == WLN_MOVING || h->code == WLN_MOVED) {
        auto* m = reinterpret_cast<NMWLMOVE*>(lParam);
        e.control = m->pCtrl;
        // The host corrects the proposed rectangle in place, and the kit uses what it finds there
        // afterwards. The event is filled in later, so it records the corrected values.
        if (h->code == WLN_MOVING && holdY) m->rcNew.top = holdTop, m->rcNew.bottom = holdTop + holdHeight;
        e.rect = m->rcNew;
      } else if (h->code == WLN_MOUSE_MESSAGE) {
        e.mouse = reinterpret_cast<NMWLMOUSE*>(lParam)->message;
      } else {
        e.control = reinterpret_cast<NMWLDRAG*>(lParam)->pCtrl;
      }
      events.push_back(e);
      // Non-zero refuses a move, and only WLN_MOVING is asked; the other notifications just
      // report.
      return h->code == WLN_MOVING ? refuseMoves : 0;
    }
    if (message == WM_IUI_WLBUTTON_CLICKED || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
        message == WM_MOUSEMOVE) {
      // For a click lParam is the control's pointer, so the point recorded with it means nothing;
      // for the other messages it is a packed point and the control stays null.
      events.push_back({message,
                        0,
                        reinterpret_cast<CWLWnd*>(message == WM_IUI_WLBUTTON_CLICKED ? lParam : 0),
                        {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)},
                        {},
                        0});
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  // Flattens the events for comparison: a notification appears as its code, such as WLN_MOVED,
  // because WM_NOTIFY alone would not tell one from another.
  std::vector<UINT> Messages() const {
    std::vector<UINT> m;
    for (const Event& e : events) m.push_back(e.message == WM_NOTIFY ? e.code : e.message);
    return m;
  }
  std::vector<Event> events;
  LRESULT answer = 0;
  LRESULT eraserAnswer = 1;
  LRESULT refuseMoves = 0;
  bool captureOnPress = false;
  bool destroyOnPress = false;
  bool creating = false;
  bool createdDuringCall = false;
  bool holdY = false;
  int holdTop = 0, holdHeight = 0;
  std::unique_ptr<CWLWnd> destroyed;
};

constexpr UINT WL(UINT m) { return WM_IUI_WLMOUSE_BASE + m; }

// One visible host with one control of 60 x 20 at (50, 40). A client point such as (60, 45) is
// therefore (10, 5) in the control.
class KitWindowless : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(host.Create(nullptr, u"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(host.GetWidget()));
    host.creating = true;
    ASSERT_TRUE(control.Create(u"IUIWL_Test", u"text", WS_VISIBLE, CRect(50, 40, 110, 60), &host, 3000));
    host.creating = false;
  }
  // A test that ends with the capture still held would otherwise redirect the next test's mouse
  // input.
  void TearDown() override { LibUIDK::ReleaseWindowlessCapture(); }
  QWidget* widget() { return host.GetWidget(); }
  void press(QPoint p) { QTest::mousePress(widget(), Qt::LeftButton, Qt::NoModifier, p); }
  void release(QPoint p) { QTest::mouseRelease(widget(), Qt::LeftButton, Qt::NoModifier, p); }
  // Builds the event by hand so that the held buttons can be stated, and sendEvent delivers it
  // before returning, so a test can check the result on the next line.
  void move(QPoint p, Qt::MouseButtons buttons) {
    QMouseEvent e(QEvent::MouseMove, p, widget()->mapToGlobal(p), Qt::NoButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(widget(), &e);
  }
  void drag(QPoint p) { move(p, Qt::LeftButton); }
  void hover(QPoint p) { move(p, Qt::NoButton); }
  // Declared before the control, so the control is destroyed first, while its host still exists.
  Host host;
  Control control;
};

TEST_F(KitWindowless, CreationTellsTheHostDuringTheCall) {
  EXPECT_TRUE(host.createdDuringCall);
  EXPECT_TRUE(control.IsCreated());
  EXPECT_EQ(control.GetClassName(), u"IUIWL_Test");
  EXPECT_EQ(host.GetWindowlessChildren(), (std::vector<CWLWnd*>{&control}));
  CRect screen;
  control.GetWindowRect(&screen);
  // GetWindowRect answers in screen coordinates even for a control without a window; converting
  // back must give the rectangle it was created with.
  host.ScreenToClient(&screen);
  EXPECT_EQ(screen, CRect(50, 40, 110, 60));
}

TEST_F(KitWindowless, MouseOverAControlGoesToTheHostAsWindowlessMessages) {
  hover(QPoint(60, 45));
  press(QPoint(60, 45));
  release(QPoint(61, 46));
  press(QPoint(10, 10));  // not over the control: the window's own message
  release(QPoint(10, 10));
  // The press at (10, 10) is the first input away from the control, so the leave message comes
  // just before the window's own button message.
  EXPECT_EQ(host.Messages(), (std::vector<UINT>{WL(WM_MOUSEMOVE), WL(WM_LBUTTONDOWN), WL(WM_LBUTTONUP),
                                                WL(WM_MOUSELEAVE), WM_LBUTTONDOWN, WM_LBUTTONUP}));
  EXPECT_EQ(host.events[1].control, &control);
  EXPECT_EQ(host.events[1].point.x, 10);  // control coordinates
  EXPECT_EQ(host.events[1].point.y, 5);
  EXPECT_EQ(control.GetPressPoint(), CPoint(10, 5));
  EXPECT_EQ(host.events[4].point.x, 10);  // client coordinates
}

TEST_F(KitWindowless, TheKitHitTestsOnlyWhatTheHostDidNotAnswer) {
  host.answer = 1;
  press(QPoint(60, 45));
  release(QPoint(60, 45));
  // An answer of 1 means the host has dealt with the press, so the kit must not start its own drag
  // logic. With 0 it asks the control exactly once.
  EXPECT_EQ(control.hitTests, 0);
  host.answer = 0;
  press(QPoint(60, 45));
  EXPECT_EQ(control.hitTests, 1);
  release(QPoint(60, 45));  // QTest keeps a held button for the next test's moves
}

// Each case presses at (60, 45) and drags to (70, 50) in two steps, a total of 10 right and 5
// down. A caption drag shifts the whole rectangle, giving (60, 45, 120, 65); a right edge drag
// adds 10 to the right side only, giving 120, and ignores the vertical part. A caption height of 0
// leaves no caption to grab, while -1 accepts the press 5 pixels down.
TEST_F(KitWindowless, KitDragsFollowTheirHitCode) {
  struct Case {
    const char* name;
    int hitCode;
    int captionHeight;
    std::vector<UINT> notices;
    CRect finalRect;
  };
  const CRect start(50, 40, 110, 60);
  const Case cases[] = {
      {"caption moves",
       HTCAPTION,
       -1,
       {WLN_BEGIN_DRAG, WLN_MOVING, WLN_MOVED, WLN_MOVING, WLN_MOVED, WLN_END_DRAG},
       CRect(60, 45, 120, 65)},
      {"no caption part, no drag", HTCAPTION, 0, {}, start},
      {"right edge sizes",
       HTRIGHT,
       0,
       {WLN_BEGIN_DRAG, WLN_MOVING, WLN_MOVED, WLN_MOVING, WLN_MOVED, WLN_END_DRAG},
       CRect(50, 40, 120, 60)},
      {"program codes keep the kit out", 22, -1, {}, start},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    control.MoveWindow(&start, FALSE);
    control.hitCode = c.hitCode;
    control.SetCaptionHeight(c.captionHeight);
    // Cleared after the control is put back, because MoveWindow reports a move too.
    host.events.clear();
    press(QPoint(60, 45));
    drag(QPoint(65, 47));
    drag(QPoint(70, 50));
    release(QPoint(70, 50));
    std::vector<UINT> notices;
    for (const Event& e : host.events) {
      // The forwarded mouse messages are in the same list and are left out here.
      if (e.message == WM_NOTIFY) notices.push_back(e.code);
    }
    EXPECT_EQ(notices, c.notices);
    CRect now;
    control.GetRectInParent(&now);
    EXPECT_EQ(now, c.finalRect);
    // A finished drag, or one that never began, must leave no capture behind.
    EXPECT_EQ(LibUIDK::GetWindowlessCapture(), nullptr);
  }
}

TEST_F(KitWindowless, TheHostHoldsADragToOneAxisOrRefusesIt) {
  control.hitCode = HTCAPTION;
  control.SetCaptionHeight(-1);
  host.holdY = true;
  host.holdTop = 40;
  host.holdHeight = 20;
  press(QPoint(60, 45));
  drag(QPoint(80, 90));
  CRect now;
  control.GetRectInParent(&now);
  // The pointer moved by (20, 45), which alone would give a top of 85. The host puts top and
  // bottom back to 40 and 60, so only the 20 across remains.
  EXPECT_EQ(now, CRect(70, 40, 130, 60));
  host.refuseMoves = 1;
  // Refused, so the rectangle stays as the last accepted move left it; the release must still end
  // the drag.
  drag(QPoint(90, 90));
  control.GetRectInParent(&now);
  EXPECT_EQ(now, CRect(70, 40, 130, 60));
  release(QPoint(90, 90));
  EXPECT_EQ(host.events.back().code, WLN_END_DRAG);
}

TEST_F(KitWindowless, TheCaptureKeepsDeliveringMovesOutsideTheControl) {
  host.captureOnPress = true;
  press(QPoint(60, 45));
  EXPECT_EQ(LibUIDK::GetWindowlessCapture(), &control);
  drag(QPoint(200, 150));
  release(QPoint(250, 180));
  // There is no leave message although the pointer is far outside, since the capture keeps the
  // control as the target.
  ASSERT_EQ(host.Messages(), (std::vector<UINT>{WL(WM_LBUTTONDOWN), WL(WM_MOUSEMOVE), WL(WM_LBUTTONUP)}));
  EXPECT_EQ(host.events[1].control, &control);
  // 200 - 50 = 150: the point stays relative to the control even beyond its 60 pixels of width.
  // The release gives 180 - 40 = 140 in the same way.
  EXPECT_EQ(host.events[1].point.x, 150);
  EXPECT_EQ(host.events[2].point.y, 140);
  LibUIDK::ReleaseWindowlessCapture();
  // Giving up the windowless capture must also free the mouse from the host window.
  EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(KitWindowless, AControlDestroyedInTheHostsHandlerIsNotTouchedAgain) {
  // Both answers matter: after 1 the kit is done with the press, but after 0 it would go on to
  // hit-test a control that no longer exists.
  for (LRESULT answer : {LRESULT(1), LRESULT(0)}) {
    auto doomed = std::make_unique<Control>();
    ASSERT_TRUE(doomed->Create(u"IUIWL_Doomed", u"", WS_VISIBLE, CRect(200, 100, 250, 150), &host, 3001));
    // Kept only to compare addresses later; it must not be dereferenced after the press.
    Control* raw = doomed.get();
    host.destroyed = std::move(doomed);
    host.destroyOnPress = true;
    host.eraserAnswer = answer;
    host.events.clear();
    press(QPoint(210, 110));
    release(QPoint(210, 110));
    EXPECT_EQ(host.destroyed, nullptr);
    // With the control gone, nothing windowless lies under the pointer, so the release arrives as
    // the host's own message.
    EXPECT_EQ(host.Messages(), (std::vector<UINT>{WL(WM_LBUTTONDOWN), WM_LBUTTONUP}));
    EXPECT_EQ(host.events[0].control, raw);
    host.destroyOnPress = false;
  }
}

TEST_F(KitWindowless, MoveNotificationsCanBeSwitchedOff) {
  control.EnableMoveNotify(FALSE);
  control.MoveWindow(0, 0, 10, 10);
  EXPECT_TRUE(host.events.empty());
  control.EnableMoveNotify(TRUE);
  control.MoveWindow(5, 5, 10, 10);
  ASSERT_EQ(host.Messages(), (std::vector<UINT>{WLN_MOVED}));
  // The last two arguments are a width and a height, so 5 + 10 gives 15 for the right and bottom
  // edges.
  EXPECT_EQ(CRect(host.events[0].rect), CRect(5, 5, 15, 15));
}

TEST_F(KitWindowless, ListOrderDecidesWhichControlIsHitAndTheWindowlessParentBoundsIt) {
  Control over, panel, clipped;
  ASSERT_TRUE(over.Create(u"IUIWL_Over", u"", WS_VISIBLE, CRect(100, 40, 160, 60), &host, 1));
  // Both controls cover x = 105. The one later in the list is hit first, which is the newer one
  // until the move below puts it in front of the other.
  EXPECT_EQ(host.WindowlessFromPoint(POINT{105, 45}), &over);
  host.MoveWindowlessBefore(&over, &control);
  EXPECT_EQ(host.WindowlessFromPoint(POINT{105, 45}), &control);
  ASSERT_TRUE(panel.Create(u"", u"HVScrollAreaVirtualParent", WS_CHILD, CRect(0, 100, 100, 200), &host, 5000));
  ASSERT_TRUE(clipped.Create(u"IUIWL_Clipped", u"", WS_VISIBLE, CRect(80, 150, 150, 170), &host, 2, &panel));
  EXPECT_EQ(host.WindowlessFromPoint(POINT{90, 160}), &clipped);
  // The point is inside the control, which reaches to 150, but beyond the panel's right edge at
  // 100, so the parent cuts it off. The panel bounds its child although it was created without
  // WS_VISIBLE.
  EXPECT_EQ(host.WindowlessFromPoint(POINT{120, 160}), nullptr);
  clipped.ShowWindow(SW_HIDE);
  EXPECT_EQ(host.WindowlessFromPoint(POINT{90, 160}), nullptr);
}

// The button captures on press, so the second release reaches it from outside and still produces
// its mouse messages. The click follows only when the release is over the button, and comes after
// the release has been reported.
TEST_F(KitWindowless, ButtonsReportPressReleaseAndClick) {
  LibUIDK::CWLButton key;
  ASSERT_TRUE(key.Create(u"IUIWL_Button", u"C4", WS_VISIBLE, CRect(0, 100, 40, 180), &host, 4000));
  press(QPoint(10, 120));
  EXPECT_EQ(LibUIDK::GetWindowlessCapture(), &key);
  release(QPoint(12, 130));
  press(QPoint(10, 120));
  release(QPoint(200, 190));  // released elsewhere: no click
  // The first five entries are the full click and the last four the press released elsewhere; each
  // forwarded message is followed by the button's own notification.
  const std::vector<UINT> expected{WL(WM_LBUTTONDOWN), WLN_MOUSE_MESSAGE,       WL(WM_LBUTTONUP),
                                   WLN_MOUSE_MESSAGE,  WM_IUI_WLBUTTON_CLICKED, WL(WM_LBUTTONDOWN),
                                   WLN_MOUSE_MESSAGE,  WL(WM_LBUTTONUP),        WLN_MOUSE_MESSAGE};
  ASSERT_EQ(host.Messages(), expected);
  EXPECT_EQ(host.events[1].mouse, static_cast<UINT>(WM_LBUTTONDOWN));
  EXPECT_EQ(host.events[3].mouse, static_cast<UINT>(WM_LBUTTONUP));
  EXPECT_EQ(host.events[4].control, &key);
  EXPECT_EQ(LibUIDK::GetWindowlessCapture(), nullptr);
}

TEST_F(KitWindowless, SetCursorGoesToTheControlUnderThePointer) {
  hover(QPoint(60, 45));
  EXPECT_GE(control.setCursors, 1);
  const int before = control.setCursors;
  hover(QPoint(10, 10));
  // The second place is bare host area, so the count must not move.
  EXPECT_EQ(control.setCursors, before);
}

TEST_F(KitWindowless, WindowsBoundToAPlaceholderMoveWithIt) {
  LibUIDK::CRectCtrl place;
  ASSERT_TRUE(place.Create(u"IUIWL_Rect", u"", 0, CRect(245, 66, 273, 93), &host, 1106));
  CWnd knob;
  ASSERT_TRUE(knob.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), &host, 100));
  // Binding alone already moves the 1 x 1 window onto the placeholder, before any later move, and
  // the placeholder need not be visible for it.
  place.AddBindWindow(&knob);
  CRect r;
  knob.GetWindowRect(&r);
  host.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(245, 66, 273, 93));
  // The size is given as 28 x 27, so the bound window must end at 10 + 28 = 38 and 20 + 27 = 47.
  place.MoveWindow(10, 20, 28, 27);
  knob.GetWindowRect(&r);
  host.ScreenToClient(&r);
  EXPECT_EQ(r, CRect(10, 20, 38, 47));
}

TEST_F(KitWindowless, PropertiesHoldPointerSizedValues) {
  int note = 0;
  // An address goes in and must come back whole, which a 32-bit value could not promise on a
  // 64-bit build.
  LibUIDK::SetWindowlessProp(&control, u"IUISWLPROP_GetParentNote", reinterpret_cast<std::intptr_t>(&note));
  EXPECT_EQ(LibUIDK::GetWindowlessProp(&control, u"IUISWLPROP_GetParentNote"), reinterpret_cast<std::intptr_t>(&note));
  // A name that was never set reads as 0, the same as a stored zero.
  EXPECT_EQ(LibUIDK::GetWindowlessProp(&control, u"IsInitTMGLine"), 0);
  EXPECT_EQ(control.SendMessage(WM_IUI_WL_GET_DRAG_MODE), 0);
  control.SetDragMode(WLDRAG_ONE_AXIS);
  EXPECT_EQ(control.SendMessage(WM_IUI_WL_GET_DRAG_MODE), WLDRAG_ONE_AXIS);
}

TEST_F(KitWindowless, AControlDrawsItselfWhenAskedWithTheContext) {
  LibUIDK::CWLLine line;
  ASSERT_TRUE(line.Create(u"IUIWL_TMGLine", u"", WS_VISIBLE, CRect(10, 0, 14, 20), &host, 12));
  line.SetLineColor(RGB(255, 174, 201));
  QImage target(30, 30, QImage::Format_ARGB32_Premultiplied);
  target.fill(Qt::black);
  {
    // The inner scope ends the context before the pixels of its image are read.
    CDC dc(&target);
    EXPECT_EQ(LibUIDK::DrawWindowlessCtrl(&dc, &line), 0);
  }
  // The control is placed in the image by its own rectangle, 10 to 14 across. The line runs down
  // the middle, so x = 12 is coloured while x = 10 keeps the black fill.
  EXPECT_EQ(target.pixel(12, 10) & 0xFFFFFF, qRgb(255, 174, 201) & 0xFFFFFFu);
  EXPECT_EQ(target.pixel(10, 10) & 0xFFFFFF, 0u);
  line.ShowWindow(SW_HIDE);
  CDC dc(&target);
  EXPECT_EQ(LibUIDK::DrawWindowlessCtrl(&dc, &line), 1);  // a hidden control draws nothing
}

TEST_F(KitWindowless, DestroyingLeavesTheListAndTheHostsEndDetachesTheRest) {
  Control other;
  ASSERT_TRUE(other.Create(u"IUIWL_Other", u"", WS_VISIBLE, CRect(0, 0, 5, 5), &host, 7));
  other.DestroyWindow();
  EXPECT_FALSE(other.IsCreated());
  // Destroying takes the control out of the list at once, although the object itself lives on to
  // the end of the test.
  EXPECT_EQ(host.GetWindowlessChildren(), (std::vector<CWLWnd*>{&control}));
  host.DestroyWindow();
  // The host lets go of controls it does not own: they become uncreated but are not deleted.
  EXPECT_FALSE(control.IsCreated());
}

// A note control makes its timing marks while its own creation is being
// announced; each of them is announced in turn, and the list keeps the order
// of creation until the host reorders it.
class NestingHost : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IUI_WL_CREATED) {
      auto* created = reinterpret_cast<CWLWnd*>(lParam);
      // Noted before the marks are made, so that a control comes ahead of those created during its
      // announcement.
      announced.push_back(created);
      // The marks have another class name, so their own announcements create nothing and the
      // nesting stops after one level.
      if (created->GetClassName() == u"IUIWL_Note") {
        for (auto& mark : marks) {
          mark = std::make_unique<Control>();
          mark->Create(u"IUIWL_TMGLine", u"", 0, CRect(0, 0, 4, 20), this, 12);
        }
      }
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<CWLWnd*> announced;
  std::unique_ptr<Control> marks[2];
};

TEST(KitWindowlessOrders, CreationsNestInsideTheAnnouncement) {
  NestingHost host;
  ASSERT_TRUE(host.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  Control key, note;
  ASSERT_TRUE(key.Create(u"IUIWL_Key", u"", WS_VISIBLE, CRect(0, 0, 10, 10), &host, 4000));
  ASSERT_TRUE(note.Create(u"IUIWL_Note", u"", WS_VISIBLE, CRect(0, 0, 10, 10), &host, 3000));
  // The note must already be listed when it is announced; if it were added only afterwards, its
  // two marks would come before it.
  const std::vector<CWLWnd*> order{&key, &note, host.marks[0].get(), host.marks[1].get()};
  EXPECT_EQ(host.announced, order);
  EXPECT_EQ(host.GetWindowlessChildren(), order);
  host.MoveWindowlessBefore(&note, &key);
  EXPECT_EQ(host.GetWindowlessChildren().front(), &note);
}

// Takedowns mixed with creations and moves keep the list exact, and a
// parent taken down stops bounding its children's hit area.
TEST(KitWindowlessOrders, TakedownsKeepTheOrderOfWhatRemains) {
  Host host;
  ASSERT_TRUE(host.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  Control area, c[6];
  ASSERT_TRUE(area.Create(u"IUIWL_Area", u"", WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1));
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(c[i].Create(u"IUIWL_Mark", u"", WS_VISIBLE, CRect(20, 20, 40, 40), &host, 10 + i, &area));
  }
  c[1].DestroyWindow();
  ASSERT_TRUE(c[4].Create(u"IUIWL_Mark", u"", WS_VISIBLE, CRect(20, 20, 40, 40), &host, 14, &area));
  c[0].DestroyWindow();
  // The list is now area, c2, c3, c4, and the move makes it area, c4, c2, c3. Taking out c3,
  // adding c5 and taking out c4 leaves area, c2, c5.
  host.MoveWindowlessBefore(&c[4], &c[2]);
  c[3].DestroyWindow();
  ASSERT_TRUE(c[5].Create(u"IUIWL_Mark", u"", WS_VISIBLE, CRect(20, 20, 40, 40), &host, 15));
  c[4].DestroyWindow();
  EXPECT_EQ(host.GetWindowlessChildren(), (std::vector<CWLWnd*>{&area, &c[2], &c[5]}));
  // Only c5 was created without a windowless parent, so the area's 10 x 10 does not limit it.
  EXPECT_EQ(host.WindowlessFromPoint({30, 30}), &c[5]);
  c[5].DestroyWindow();
  EXPECT_EQ(host.WindowlessFromPoint({30, 30}), nullptr) << "outside the parent's area";
  area.DestroyWindow();
  // The child must forget its destroyed parent. With that bound gone, (30, 30), which is inside
  // its own 20 to 40, hits it again.
  EXPECT_EQ(c[2].GetWLParent(), nullptr);
  EXPECT_EQ(host.WindowlessFromPoint({30, 30}), &c[2]);
}

// A long mix of creations, moves before another control (or to the end) and
// takedowns, with the list read now and then between them, leaves the list
// exactly as a plain list given the same steps.
TEST(KitWindowlessOrders, MixedStepsMatchAPlainList) {
  Host host;
  ASSERT_TRUE(host.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 100, 100), nullptr, 0));
  constexpr int kControls = 400;
  std::vector<std::unique_ptr<Control>> controls(kControls);
  std::vector<CWLWnd*> plain;
  // A fixed seed repeats the same steps on every run, so a failure at a given step can be
  // reproduced.
  unsigned seed = 7;
  const auto next = [&seed](unsigned range) {
    // Unsigned arithmetic wraps by definition, so the overflow is harmless. The shift drops the
    // low bits, which repeat quickly in a generator of this kind.
    seed = seed * 1103515245u + 12345u;
    return (seed >> 8) % range;
  };
  for (int step = 0; step < 6000; ++step) {
    // A reference, so that filling or resetting the slot changes the vector itself.
    std::unique_ptr<Control>& slot = controls[next(kControls)];
    const unsigned kind = next(10);
    // A slot is unused, created, or destroyed but kept; the last kind is created again with the
    // same object and goes to the end of the list.
    if (!slot || !slot->IsCreated()) {
      if (!slot) slot = std::make_unique<Control>();
      ASSERT_TRUE(slot->Create(u"IUIWL_Mark", u"", WS_VISIBLE, CRect(0, 0, 10, 10), &host, 1));
      plain.push_back(slot.get());
    } else if (kind < 6) {
      // Kinds 0 to 5 move the control: 0 passes null, which means to the end, and 1 to 5 pick a
      // listed control, which may be the moved one itself.
      CWLWnd* before = plain.empty() || kind == 0 ? nullptr : plain[next(static_cast<unsigned>(plain.size()))];
      host.MoveWindowlessBefore(slot.get(), before);
      // Moving a control before itself changes nothing. The plain list must skip it, because after
      // the erase there would be no such entry to insert before.
      if (before != slot.get()) {
        std::erase(plain, slot.get());
        plain.insert(before ? std::find(plain.begin(), plain.end(), before) : plain.end(), slot.get());
      }
    } else if (kind < 9) {
      std::erase(plain, slot.get());
      // Deletes a control that is still created, so its destructor has to take it out of the
      // host's list.
      slot.reset();
    } else {
      slot->DestroyWindow();
      std::erase(plain, slot.get());
      host.MoveWindowlessBefore(slot.get(), nullptr);  // an uncreated control is not listed again
    }
    // Reading only at steps 0, 97, 194 and so on lets many changes pile up between reads, so a
    // list that is brought up to date only when read is tested as well.
    if (step % 97 == 0) {
      ASSERT_EQ(host.GetWindowlessChildren(), plain) << "after step " << step;
    }
  }
  EXPECT_EQ(host.GetWindowlessChildren(), plain);
}

// A mark drag: the first move with the button held takes the windowless
// capture, and the guide is repainted at once from inside the handler.
class DragHost : public Host {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PAINT) ++paints;
    if (message == WL(WM_MOUSEMOVE)) {
      const auto* r = reinterpret_cast<const WLMOUSE*>(lParam);
      // Needs the button held and the capture not yet taken, so hovering never captures and later
      // moves do not take it again.
      if ((r->wParam & MK_LBUTTON) && LibUIDK::GetWindowlessCapture() != r->pCtrl) {
        LibUIDK::SetWindowlessCapture(r->pCtrl);
      }
      const RECT guide{GET_X_LPARAM(r->lParam) - 2, 0, GET_X_LPARAM(r->lParam) + 2, 15};
      InvalidateRect(&guide, FALSE);
      // Paints now instead of later: WM_PAINT comes back into this WindowProc while the move is
      // still being handled.
      UpdateWindow();
    }
    if (message == WL(WM_LBUTTONUP)) LibUIDK::ReleaseWindowlessCapture();
    // Host still records the message and gives the answer, so the event list works as in the other
    // tests.
    return Host::WindowProc(message, wParam, lParam);
  }
  int paints = 0;
};

TEST(KitWindowlessOrders, AMarkDragTakesTheCaptureAtItsFirstMoveAndRepaintsAtOnce) {
  DragHost host;
  ASSERT_TRUE(host.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  host.UpdateWindow();
  Control mark;
  ASSERT_TRUE(mark.Create(u"IUIWL_Tempo", u"", WS_VISIBLE, CRect(20, 40, 80, 60), &host, 1000));
  QWidget* w = host.GetWidget();
  auto send = [w](QEvent::Type type, QPoint p, Qt::MouseButtons buttons) {
    // Qt names the button that changed and the buttons still held separately: a move has no
    // changed button, and a release no longer counts its own as held.
    QMouseEvent e(type, p, w->mapToGlobal(p), type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
  };
  const int before = host.paints;
  send(QEvent::MouseButtonPress, QPoint(30, 50), Qt::LeftButton);
  // The press alone takes no capture; that is left to the first move.
  EXPECT_EQ(LibUIDK::GetWindowlessCapture(), nullptr);
  send(QEvent::MouseMove, QPoint(32, 50), Qt::LeftButton);  // the first move is still over the mark
  EXPECT_EQ(LibUIDK::GetWindowlessCapture(), &mark);
  send(QEvent::MouseMove, QPoint(150, 90), Qt::LeftButton);
  send(QEvent::MouseButtonRelease, QPoint(150, 90), Qt::NoButton);
  EXPECT_EQ(LibUIDK::GetWindowlessCapture(), nullptr);
  EXPECT_EQ(host.Messages(),
            (std::vector<UINT>{WL(WM_LBUTTONDOWN), WL(WM_MOUSEMOVE), WL(WM_MOUSEMOVE), WL(WM_LBUTTONUP)}));
  // 150 - 20 = 130, well past the mark's width of 60.
  EXPECT_EQ(host.events[2].point.x, 130);  // still the mark's coordinates
  // One paint for each of the two moves: they were not merged into one, and the press and release
  // added none.
  EXPECT_EQ(host.paints, before + 2);
}

}  // namespace
