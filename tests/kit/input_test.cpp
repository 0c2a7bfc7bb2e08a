// Real Qt input events turned into Win32 messages.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <set>
#include <vector>

#include "app.h"
#include "kit_widget.h"
#include "wnd.h"

namespace {

// Feeds Qt input events, largely made by QTest, to a popup and a child window inside it, and
// checks which Win32 messages come out, in what order and with what parameters. A test fills a
// window's watched set, causes the input, then compares the recorded list. Recording happens on
// entry to WindowProc, before default handling, and samples the Ctrl and Left key states at that
// moment, because the keys may be up again by the time the test looks. Tests that need a sibling
// window create it under the same popup.
struct Got {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  short ctrl;
  short left;
};

// Records what it is told to watch and otherwise behaves as a plain CWnd; the switches below
// change single answers, and with their defaults they change nothing.
class InputWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Recorded before the early returns below, so a message answered here is still listed. A held
    // key gives a negative GetKeyState value, which is what the tests compare against.
    if (watched.count(message)) got.push_back({message, wParam, lParam, GetKeyState(VK_CONTROL), GetKeyState(VK_LEFT)});
    // lParam points at the caller's structure. Only the minimum height is written, so the other
    // limits stay as the caller filled them.
    if (message == WM_GETMINMAXINFO && minHeight) {
      reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize.y = minHeight;
      return 0;
    }
    // Skipping the base class is what keeps the window alive, as its default answer to WM_CLOSE
    // destroys it.
    if (message == WM_CLOSE && keepOpen) return 0;
    return CWnd::WindowProc(message, wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* msg) override {
    // Noted before the decision, so swallowed messages are listed too.
    pretranslated.push_back(msg->message);
    return swallowSpace && msg->message == WM_KEYDOWN && msg->wParam == VK_SPACE;
  }
  // Empty at first: nothing is recorded until a test fills it, so set it before causing the input.
  std::set<UINT> watched;
  std::vector<Got> got;
  std::vector<UINT> pretranslated;
  bool swallowSpace = false;
  bool keepOpen = false;
  int minHeight = 0;
};

// Reduces the records to message numbers, so one comparison checks order and count together.
std::vector<UINT> messagesOf(const std::vector<Got>& got) {
  std::vector<UINT> m;
  for (const Got& g : got) m.push_back(g.message);
  return m;
}

class KitInput : public ::testing::Test {
protected:
  void SetUp() override {
    // QTest moves the pointer by setting the cursor, which is no move where
    // an earlier test left it: start each test away from these windows.
    QCursor::setPos(0, 0);
    WNDCLASS dbl;
    // This style makes a second quick press arrive as WM_LBUTTONDBLCLK; the plain class below is
    // registered without setting it.
    dbl.style = CS_DBLCLKS;
    dbl.lpszClassName = u"InputDbl";
    AfxRegisterClass(&dbl);
    WNDCLASS plain;
    plain.lpszClassName = u"InputPlain";
    AfxRegisterClass(&plain);
    ASSERT_TRUE(top.Create(nullptr, u"top", WS_POPUP | WS_VISIBLE, CRect(100, 100, 400, 300), nullptr, 0));
    // Needs top to exist already. The capture test's arithmetic depends on this rectangle's corner
    // at 20,30.
    ASSERT_TRUE(child.Create(u"InputDbl", u"child", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 130), &top, 7));
    QWidget* w = top.GetWidget();
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
  }
  // Members are destroyed in reverse order, so declaring the parent first means the child object
  // goes before it.
  InputWnd top;
  InputWnd child;
};

TEST_F(KitInput, MouseButtonsGiveClientPointsAndKeyFlags) {
  struct Case {
    const char* name;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    UINT down;
    UINT up;
    WPARAM downFlags;
  };
  const Case cases[] = {
      {"left", Qt::LeftButton, Qt::NoModifier, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON},
      {"ctrl-left", Qt::LeftButton, Qt::ControlModifier, WM_LBUTTONDOWN, WM_LBUTTONUP, MK_LBUTTON | MK_CONTROL},
      {"shift-right", Qt::RightButton, Qt::ShiftModifier, WM_RBUTTONDOWN, WM_RBUTTONUP, MK_RBUTTON | MK_SHIFT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    child.watched = {c.down, c.up};
    child.got.clear();
    QTest::mouseClick(child.GetWidget(), c.button, c.modifiers, QPoint(15, 25));
    // Fatal on a mismatch, since the lines below index both entries.
    ASSERT_EQ(messagesOf(child.got), (std::vector<UINT>{c.down, c.up}));
    EXPECT_EQ(child.got[0].wParam, c.downFlags);
    // The button is already up at its release, so only modifiers remain: ctrl-left goes down with
    // MK_LBUTTON | MK_CONTROL and up with MK_CONTROL.
    EXPECT_EQ(child.got[1].wParam, c.downFlags & (MK_SHIFT | MK_CONTROL));
    EXPECT_EQ(GET_X_LPARAM(child.got[0].lParam), 15);
    EXPECT_EQ(GET_Y_LPARAM(child.got[0].lParam), 25);
    EXPECT_EQ(child.got[0].ctrl < 0, (c.modifiers & Qt::ControlModifier) != 0);
  }
}

TEST_F(KitInput, DoubleClicksOnlyForClassesThatAskForThem) {
  InputWnd plain;
  ASSERT_TRUE(plain.Create(u"InputPlain", u"", WS_CHILD | WS_VISIBLE, CRect(0, 150, 50, 190), &top, 8));
  const std::set<UINT> buttons{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK};
  child.watched = plain.watched = buttons;
  for (CWnd* w : {static_cast<CWnd*>(&child), static_cast<CWnd*>(&plain)}) {
    QTest::mouseClick(w->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    QTest::mouseDClick(w->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
    // The double click adds one message to the expected four, the second press, so its release is
    // sent separately.
    QTest::mouseRelease(w->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(5, 5));
  }
  EXPECT_EQ(messagesOf(child.got), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
  EXPECT_EQ(messagesOf(plain.got), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(KitInput, SetCursorComesBeforeTheMove) {
  child.watched = {WM_SETCURSOR, WM_MOUSEMOVE};
  QTest::mouseMove(child.GetWidget(), QPoint(40, 50));
  // At least two, because only the order of the first two matters here.
  ASSERT_GE(child.got.size(), 2u);
  EXPECT_EQ(child.got[0].message, WM_SETCURSOR);
  EXPECT_EQ(child.got[0].wParam, reinterpret_cast<WPARAM>(child.GetSafeHwnd()));
  EXPECT_EQ(LOWORD(child.got[0].lParam), HTCLIENT);
  // The high word names the mouse message that prompted the cursor question; the low word is the
  // hit-test result.
  EXPECT_EQ(HIWORD(child.got[0].lParam), WM_MOUSEMOVE);
  EXPECT_EQ(child.got[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(GET_X_LPARAM(child.got[1].lParam), 40);
}

TEST_F(KitInput, TheWheelCarriesDeltaAndScreenPointAndGoesUpWhenUnanswered) {
  top.watched = child.watched = {WM_MOUSEWHEEL};
  const QPoint local(10, 10);
  const QPoint global = child.GetWidget()->mapToGlobal(local);
  // One notch is 120 units of angle, and the negative sign turns the wheel towards the user.
  QWheelEvent wheel(local, global, QPoint(), QPoint(0, -120), Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase,
                    false);
  QApplication::sendEvent(child.GetWidget(), &wheel);
  ASSERT_EQ(child.got.size(), 1u);
  // HIWORD is unsigned, so without the cast -120 would read as 65416.
  EXPECT_EQ(static_cast<short>(HIWORD(child.got[0].wParam)), -120);
  EXPECT_EQ(LOWORD(child.got[0].wParam), MK_SHIFT);
  EXPECT_EQ(GET_X_LPARAM(child.got[0].lParam), global.x());
  EXPECT_EQ(GET_Y_LPARAM(child.got[0].lParam), global.y());
  ASSERT_EQ(top.got.size(), 1u);  // the child's default passed it on
  // The point is in screen coordinates, so it passes to the parent unchanged.
  EXPECT_EQ(top.got[0].lParam, child.got[0].lParam);
}

TEST_F(KitInput, KeysGiveVirtualKeysCharactersAndTheStateAtTheMoment) {
  child.SetFocus();
  child.watched = {WM_KEYDOWN, WM_KEYUP, WM_CHAR};
  // Pressed without a release, so Left stays down through the whole of Ctrl+A.
  QTest::keyPress(child.GetWidget(), Qt::Key_Left);
  QTest::keyClick(child.GetWidget(), Qt::Key_A, Qt::ControlModifier);
  QTest::keyRelease(child.GetWidget(), Qt::Key_Left);
  QTest::keyClick(child.GetWidget(), Qt::Key_B);
  // Ctrl+A: Ctrl goes down first, and A gives the control character 1.
  const std::vector<UINT> expected{WM_KEYDOWN, WM_KEYDOWN, WM_KEYDOWN, WM_CHAR, WM_KEYUP,
                                   WM_KEYUP,   WM_KEYUP,   WM_KEYDOWN, WM_CHAR, WM_KEYUP};
  // By index: 0 is Left down, 1 to 5 are Ctrl+A, 6 is Left up, and 7 to 9 are B. Left gives no
  // WM_CHAR.
  ASSERT_EQ(messagesOf(child.got), expected);
  EXPECT_EQ(child.got[0].wParam, static_cast<WPARAM>(VK_LEFT));
  EXPECT_LT(child.got[0].left, 0);
  EXPECT_EQ(child.got[1].wParam, static_cast<WPARAM>(VK_CONTROL));
  EXPECT_EQ(child.got[2].wParam, static_cast<WPARAM>('A'));
  EXPECT_LT(child.got[2].ctrl, 0);
  EXPECT_LT(child.got[2].left, 0);  // Left is still held during Ctrl+A
  EXPECT_EQ(child.got[3].wParam, 1u);
  EXPECT_EQ(child.got[6].wParam, static_cast<WPARAM>(VK_LEFT));
  EXPECT_EQ(child.got[7].left, 0);
  EXPECT_EQ(child.got[7].ctrl, 0);
  // The character is lower case without Shift, whereas a letter's virtual key is its capital, as
  // with 'A' above.
  EXPECT_EQ(child.got[8].wParam, static_cast<WPARAM>('b'));
  EXPECT_EQ(GetKeyState(VK_LEFT), 0);
}

TEST_F(KitInput, PreTranslationWalksUpTheParentsAndCanSwallow) {
  child.SetFocus();
  child.watched = {WM_KEYDOWN};
  top.swallowSpace = true;
  QTest::keyClick(child.GetWidget(), Qt::Key_Space);
  QTest::keyClick(child.GetWidget(), Qt::Key_Tab);
  EXPECT_EQ(child.pretranslated.front(), WM_KEYDOWN);
  EXPECT_EQ(top.pretranslated.front(), WM_KEYDOWN);
  ASSERT_EQ(child.got.size(), 1u);  // space was used by the parent; Tab is a key like others
  EXPECT_EQ(child.got[0].wParam, static_cast<WPARAM>(VK_TAB));
}

TEST_F(KitInput, FocusMessagesAndTheFocusQuery) {
  InputWnd other;
  ASSERT_TRUE(other.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 150, 50, 190), &top, 9));
  child.watched = {WM_SETFOCUS, WM_KILLFOCUS};
  child.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &child);
  other.SetFocus();
  EXPECT_EQ(CWnd::GetFocus(), &other);
  ASSERT_EQ(messagesOf(child.got), (std::vector<UINT>{WM_SETFOCUS, WM_KILLFOCUS}));
  // WM_KILLFOCUS carries the window that gains the focus.
  EXPECT_EQ(child.got[1].wParam, reinterpret_cast<WPARAM>(other.GetSafeHwnd()));
}

TEST_F(KitInput, CaptureTakesMovesOverOtherWindowsInItsOwnCoordinates) {
  InputWnd other;
  ASSERT_TRUE(other.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(230, 30, 290, 130), &top, 9));
  child.watched = {WM_MOUSEMOVE, WM_CAPTURECHANGED};
  other.watched = {WM_MOUSEMOVE};
  child.SetCapture();
  EXPECT_EQ(GetCapture(), &child);
  QTest::mouseMove(other.GetWidget(), QPoint(5, 6));
  // Letting go is what sends the WM_CAPTURECHANGED expected below.
  ReleaseCapture();
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_TRUE(other.got.empty());
  ASSERT_EQ(messagesOf(child.got), (std::vector<UINT>{WM_MOUSEMOVE, WM_CAPTURECHANGED}));
  // From other's x to top's is 230 + 5, then less child's left edge of 20: 215, beyond the child's
  // width of 200. Both windows start at y 30, so y stays 6.
  EXPECT_EQ(GET_X_LPARAM(child.got[0].lParam), 230 + 5 - 20);
  EXPECT_EQ(GET_Y_LPARAM(child.got[0].lParam), 6);
}

TEST_F(KitInput, LeavingAWindowSendsMouseLeave) {
  child.watched = {WM_MOUSELEAVE};
  QEvent leave(QEvent::Leave);
  QApplication::sendEvent(child.GetWidget(), &leave);
  EXPECT_EQ(messagesOf(child.got), (std::vector<UINT>{WM_MOUSELEAVE}));
}

TEST_F(KitInput, SizesFollowMinMaxInfoWithNoMinimumOfTheKits) {
  child.watched = {WM_SIZE};
  // A size this small would show any minimum imposed by the widget.
  child.MoveWindow(0, 0, 1, 7);
  CRect r;
  child.GetClientRect(&r);
  EXPECT_EQ(r.Height(), 7);
  EXPECT_EQ(r.Width(), 1);
  child.minHeight = 9;
  child.MoveWindow(0, 0, 30, 7);
  child.GetClientRect(&r);
  EXPECT_EQ(r.Height(), 9);
  ASSERT_FALSE(child.got.empty());
  // The last WM_SIZE reports the height after the minimum was applied, 9, not the 7 asked for.
  EXPECT_EQ(child.got.back().lParam, MAKELPARAM(30, 9));
}

TEST_F(KitInput, ClosingAskTheWindowWhichDestroysByDefault) {
  top.keepOpen = true;
  top.GetWidget()->close();
  EXPECT_NE(top.GetSafeHwnd(), nullptr);
  top.keepOpen = false;
  top.GetWidget()->close();
  EXPECT_EQ(top.GetSafeHwnd(), nullptr);
  // Destroying the parent takes its child window along.
  EXPECT_EQ(child.GetSafeHwnd(), nullptr);
}

TEST_F(KitInput, AUsersSizeOrMoveEndsWithOneExitSizeMoveAfterAPause) {
  top.watched = {WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE};
  for (int i = 0; i < 3; ++i) {
    kit::NoteUserSizeMove(&top);  // what Qt's spontaneous resize and move events call
    QTest::qWait(20);
  }
  // Three notes 20 ms apart count as one move: a single enter, and no exit yet.
  EXPECT_EQ(messagesOf(top.got), (std::vector<UINT>{WM_ENTERSIZEMOVE}));
  // The exit comes only after a pause, so events must keep running while the test waits.
  EXPECT_TRUE(QTest::qWaitFor([&] { return top.got.size() == 2; }, 2000));
  EXPECT_EQ(messagesOf(top.got), (std::vector<UINT>{WM_ENTERSIZEMOVE, WM_EXITSIZEMOVE}));
}

TEST_F(KitInput, TimersSendTheirIds) {
  child.watched = {WM_TIMER};
  child.SetTimer(4, 5);
  // Waiting for two messages shows that the timer repeats until it is killed.
  EXPECT_TRUE(QTest::qWaitFor([&] { return child.got.size() >= 2; }, 2000));
  child.KillTimer(4);
  ASSERT_GE(child.got.size(), 2u);
  EXPECT_EQ(child.got[0].wParam, 4u);
}

}  // namespace
