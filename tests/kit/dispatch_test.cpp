// The answering order of kit windows, handler tables, message maps,
// notification reflection, window classes and cross-thread sends.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <thread>
#include <vector>

#include "app.h"
#include "wnd.h"

namespace {

// Handlers append a label here as they run, and the tests compare the whole vector. The tests
// share it, so one that reads it clears it after creating its windows and just before the send it
// measures.
std::vector<std::string> g_trace;

// The ids differ in who answers: the table and the base map both have TABLE and STOP, both maps
// have SHADOWED, WindowProc takes PROC, and NOBODY has no entry and falls through to the default.
constexpr UINT WM_TEST_TABLE = WM_USER + 10;
constexpr UINT WM_TEST_STOP = WM_USER + 11;
constexpr UINT WM_TEST_SHADOWED = WM_USER + 12;
constexpr UINT WM_TEST_PROC = WM_USER + 13;
constexpr UINT WM_TEST_NOBODY = WM_USER + 14;

// A handler's return value decides whether the search goes on: 0 passes the message to the next
// candidate, while the -1 of OnStop ends the search and becomes the answer.
class TestHandler : public LibUIDK::CUIWndHandler {
public:
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override {
    // WM_TEST_TABLE stands twice, OnFirst before OnSecond. The table is searched from its end, so
    // the trace starts with table:second, and reordering these entries changes it.
    static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{
        Message(WM_TEST_TABLE, &TestHandler::OnFirst), Message(WM_TEST_TABLE, &TestHandler::OnSecond),
        Message(WM_TEST_STOP, &TestHandler::OnStop),   Command(100, &TestHandler::OnCommand100),
        CommandRange(200, 210, &TestHandler::OnRange),
    };
    return table;
  }
  int OnFirst(CWnd*, WPARAM, LPARAM) { return g_trace.push_back("table:first"), 0; }
  int OnSecond(CWnd*, WPARAM, LPARAM) { return g_trace.push_back("table:second"), 0; }
  int OnStop(CWnd*, WPARAM, LPARAM) { return g_trace.push_back("table:stop"), -1; }
  int OnCommand100(CWnd*, WPARAM, LPARAM) { return g_trace.push_back("table:100"), 0; }
  int OnRange(CWnd*, WPARAM, LPARAM) { return g_trace.push_back("table:range"), 0; }
};

class BaseWnd : public CWnd {
public:
  // The map is a function-local static whose first member is the base class's map. Building it
  // calls the base function, so the chain is complete on first use.
  static const AFX_MSGMAP* GetThisMessageMap() {
    static const AFX_MSGMAP map{
        CWnd::GetThisMessageMap(),
        {MapMessage(WM_TEST_TABLE, &BaseWnd::OnTable), MapMessage(WM_TEST_STOP, &BaseWnd::OnTable),
         MapMessage(WM_TEST_SHADOWED, &BaseWnd::OnShadowed), MapCommand(100, &BaseWnd::OnCommand100),
         MapCommandRange(200, 210, &BaseWnd::OnRange)}};
    return &map;
  }
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The filter keeps ordinary system messages out of the trace. WM_COMMAND lies below WM_USER
    // and is named because some command cases expect to end in the default.
    if (message >= WM_USER || message == WM_COMMAND) g_trace.push_back("default");
    return CWnd::DefWindowProc(message, wParam, lParam);
  }
  // The answers 10, 12 and the 112 of DerivedWnd differ, so the value SendMessage returns also
  // tells which handler gave it.
  LRESULT OnTable(WPARAM, LPARAM) { return g_trace.push_back("map:base"), 10; }
  LRESULT OnShadowed(WPARAM, LPARAM) { return g_trace.push_back("map:base"), 12; }
  LRESULT OnCommand100(WPARAM, LPARAM) { return g_trace.push_back("map:100"), 0; }
  LRESULT OnRange(WPARAM, LPARAM) { return g_trace.push_back("map:range"), 0; }
};

class DerivedWnd : public BaseWnd {
public:
  static const AFX_MSGMAP* GetThisMessageMap() {
    static const AFX_MSGMAP map{BaseWnd::GetThisMessageMap(), {MapMessage(WM_TEST_SHADOWED, &DerivedWnd::OnShadowed)}};
    return &map;
  }
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_TEST_PROC) return g_trace.push_back("proc"), 13;
    return BaseWnd::WindowProc(message, wParam, lParam);
  }
  LRESULT OnShadowed(WPARAM, LPARAM) { return g_trace.push_back("map:derived"), 112; }
};

struct DispatchCase {
  // Becomes the last part of the test's name, so it has to be unique and made of letters and
  // digits.
  const char* name;
  UINT message;
  WPARAM wParam;
  bool fromControl;  // lParam names a control window
  LRESULT answer;
  std::vector<std::string> trace;
};

class Dispatch : public ::testing::TestWithParam<DispatchCase> {};

TEST_P(Dispatch, AnswersInTheOrderProcTableMapDefault) {
  const DispatchCase& c = GetParam();
  DerivedWnd wnd;
  wnd.SetHandler(std::make_unique<TestHandler>());
  ASSERT_TRUE(wnd.Create(nullptr, u"w", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
  CWnd control;
  // Id 100 is the one the control cases put in the low word of wParam. Declared after wnd, the
  // control is destroyed before its parent.
  ASSERT_TRUE(control.Create(nullptr, u"c", WS_CHILD, CRect(0, 0, 5, 5), &wnd, 100));
  g_trace.clear();
  // In WM_COMMAND a non-zero lParam marks a control's notification, with its code in the high word
  // of wParam. With 0 the high word tells a menu (0) from an accelerator (1). So MAKEWPARAM(100,
  // 1) reaches the handlers for 100, while EN_KILLFOCUS from the control matches none of them.
  const LPARAM lParam = c.fromControl ? reinterpret_cast<LPARAM>(control.GetSafeHwnd()) : 0;
  EXPECT_EQ(::SendMessage(wnd.GetSafeHwnd(), c.message, c.wParam, lParam), c.answer);
  EXPECT_EQ(g_trace, c.trace);
}

// The WM_COMMAND cases answer 0 whether handled or not, so the trace tells them apart: 205 lies
// within 200 to 210 and reaches both range handlers, while 211 is one past the end and reaches the
// default.
INSTANTIATE_TEST_SUITE_P(
    Kit, Dispatch,
    ::testing::Values(
        DispatchCase{"WindowProcFirst", WM_TEST_PROC, 0, false, 13, {"proc"}},
        DispatchCase{
            "TableLastToFirstThenMap", WM_TEST_TABLE, 0, false, 10, {"table:second", "table:first", "map:base"}},
        DispatchCase{"NonZeroTableAnswerEnds", WM_TEST_STOP, 0, false, -1, {"table:stop"}},
        DispatchCase{"DerivedMapBeforeBase", WM_TEST_SHADOWED, 0, false, 112, {"map:derived"}},
        DispatchCase{"UnhandledAnswersZero", WM_TEST_NOBODY, 0, false, 0, {"default"}},
        DispatchCase{"MenuCommand", WM_COMMAND, MAKEWPARAM(100, 0), false, 0, {"table:100", "map:100"}},
        DispatchCase{"AcceleratorCountsAsCodeZero", WM_COMMAND, MAKEWPARAM(100, 1), false, 0, {"table:100", "map:100"}},
        DispatchCase{
            "ControlNotificationNeedsItsCode", WM_COMMAND, MAKEWPARAM(100, EN_KILLFOCUS), true, 0, {"default"}},
        DispatchCase{"ClickFromControl", WM_COMMAND, MAKEWPARAM(100, BN_CLICKED), true, 0, {"table:100", "map:100"}},
        DispatchCase{"IdRange", WM_COMMAND, MAKEWPARAM(205, 0), false, 0, {"table:range", "map:range"}},
        DispatchCase{"OutsideTheRange", WM_COMMAND, MAKEWPARAM(211, 0), false, 0, {"default"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Reflection: the parent looks first, then the sender's OnChildNotify.
class NotifyParent : public CWnd {
public:
  static const AFX_MSGMAP* GetThisMessageMap() {
    static const AFX_MSGMAP map{CWnd::GetThisMessageMap(), {MapNotify(NM_CLICK, 5, &NotifyParent::OnClick)}};
    return &map;
  }
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  LRESULT OnClick(WPARAM, LPARAM) { return g_trace.push_back("parent"), 3; }
};

class NotifyChild : public CWnd {
public:
  // The label is logged before takes is looked at, so a refusing child still shows in the trace.
  // FALSE leaves the parent's answer standing; TRUE puts *result in its place.
  BOOL OnChildNotify(UINT message, WPARAM, LPARAM lParam, LRESULT* result) override {
    g_trace.push_back("child");
    EXPECT_EQ(message, WM_NOTIFY);
    if (!takes) return FALSE;
    *result = reinterpret_cast<NMHDR*>(lParam)->code == NM_CLICK ? 1 : 2;
    return TRUE;
  }
  bool takes = true;
};

TEST(KitNotify, ParentLooksFirstThenTheSenderAnswers) {
  struct Case {
    bool childTakes;
    UINT code;
    LRESULT answer;
    std::vector<std::string> trace;
  };
  // In the first row OnClick gives 3 and the child's 1 replaces it; in the second the child
  // refuses and 3 stands. The parent has no entry for the other code, so the answer is the child's
  // 2, or 0 when it refuses too. Codes are unsigned: -504 becomes 4294966792.
  const Case cases[] = {
      {true, NM_CLICK, 1, {"parent", "child"}},
      {false, NM_CLICK, 3, {"parent", "child"}},
      {true, static_cast<UINT>(-504), 2, {"child"}},
      {false, static_cast<UINT>(-504), 0, {"child"}},
  };
  for (const Case& c : cases) {
    NotifyParent parent;
    ASSERT_TRUE(parent.Create(nullptr, u"p", WS_OVERLAPPED, CRect(0, 0, 50, 50), nullptr, 0));
    NotifyChild child;
    child.takes = c.childTakes;
    ASSERT_TRUE(child.Create(nullptr, u"c", WS_CHILD, CRect(0, 0, 5, 5), &parent, 5));
    g_trace.clear();
    NMHDR header{child.GetSafeHwnd(), 5, c.code};
    EXPECT_EQ(parent.SendMessage(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), c.answer);
    EXPECT_EQ(g_trace, c.trace);
  }
}

// Were the message reflected, NotifyChild would log child and answer 1, since takes is true and
// the code is NM_CLICK.
TEST(KitNotify, ASenderThatIsTheReceiverIsNotReflected) {
  NotifyChild self;
  ASSERT_TRUE(self.Create(nullptr, u"s", WS_OVERLAPPED, CRect(0, 0, 5, 5), nullptr, 5));
  g_trace.clear();
  NMHDR header{self.GetSafeHwnd(), 5, NM_CLICK};
  EXPECT_EQ(self.SendMessage(WM_NOTIFY, 5, reinterpret_cast<LPARAM>(&header)), 0);
  EXPECT_TRUE(g_trace.empty());
}

// Window classes, creation and relations.

class CreateFails : public CWnd {
public:
  static const AFX_MSGMAP* GetThisMessageMap() {
    static const AFX_MSGMAP map{CWnd::GetThisMessageMap(), {MapMessage(WM_CREATE, &CreateFails::OnCreate)}};
    return &map;
  }
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  // Answering WM_CREATE with -1 refuses the window: Create returns FALSE and the object is left
  // without a handle.
  LRESULT OnCreate(WPARAM, LPARAM) { return -1; }
};

TEST(KitWindows, ClassesRegisterOnceAndUnknownClassesFail) {
  WNDCLASS wc;
  wc.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
  wc.lpszClassName = u"RegisteredOnce";  // a name no other test registers: classes live as long as the process
  EXPECT_TRUE(AfxRegisterClass(&wc));
  // Registering the name again succeeds but changes nothing: no style is set here, and the class
  // read back still has the three bits of the first call.
  WNDCLASS second;
  second.lpszClassName = u"RegisteredOnce";
  EXPECT_TRUE(AfxRegisterClass(&second));
  WNDCLASS got;
  ASSERT_TRUE(GetClassInfo(u"RegisteredOnce", &got));
  EXPECT_EQ(got.style, static_cast<UINT>(CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW));

  CWnd unknown;
  EXPECT_FALSE(unknown.Create(u"NoSuchClass", u"", WS_OVERLAPPED, CRect(0, 0, 5, 5), nullptr, 0));
  EXPECT_EQ(unknown.GetSafeHwnd(), nullptr);
  CreateFails refused;
  EXPECT_FALSE(refused.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 5, 5), nullptr, 0));
  EXPECT_EQ(refused.GetSafeHwnd(), nullptr);
  EXPECT_EQ(::SendMessage(refused.GetSafeHwnd(), WM_USER, 0, 0), 0);
}

TEST(KitWindows, SiblingsByClassNameAndTheObjectBehindAHandle) {
  WNDCLASS wc;
  wc.lpszClassName = u"LineView32";
  AfxRegisterClass(&wc);
  CWnd parent, a, b, other;
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_TRUE(a.Create(u"LineView32", u"a", WS_CHILD, CRect(0, 0, 10, 10), &parent, 3000));
  // Created between a and b, with the id of a but the default class, so that the class name alone
  // separates it from the two views.
  ASSERT_TRUE(other.Create(nullptr, u"o", WS_CHILD, CRect(0, 0, 10, 10), &parent, 3000));
  ASSERT_TRUE(b.Create(u"LineView32", u"b", WS_CHILD, CRect(0, 0, 10, 10), &parent, 3002));
  std::vector<CWnd*> views;
  // Siblings come in creation order, here a, other, b, and null ends the walk.
  for (CWnd* w = a.GetWindow(GW_HWNDFIRST); w; w = w->GetWindow(GW_HWNDNEXT)) {
    if (w->GetClassName() == u"LineView32") views.push_back(w);
  }
  EXPECT_EQ(views, (std::vector<CWnd*>{&a, &b}));
  EXPECT_EQ(CWnd::FromHandle(b.GetSafeHwnd()), &b);
  EXPECT_EQ(b.GetParent(), &parent);
  EXPECT_EQ(other.GetDlgCtrlID(), a.GetDlgCtrlID());  // ids need not be unique
  b.DestroyWindow();
  EXPECT_EQ(CWnd::FromHandle(a.GetSafeHwnd()), &a);
  EXPECT_EQ(b.GetSafeHwnd(), nullptr);
  // With b destroyed, the last sibling is other again.
  EXPECT_EQ(a.GetWindow(GW_HWNDLAST), &other);
}

class DestroyRecorder : public CWnd {
public:
  explicit DestroyRecorder(std::string name) : m_name(std::move(name)) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DESTROY) g_trace.push_back(m_name);
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::string m_name;
};

TEST(KitWindows, DestroyReachesTheParentBeforeItsChildren) {
  DestroyRecorder parent("parent"), child("child"), grandchild("grandchild");
  ASSERT_TRUE(parent.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 100, 100), nullptr, 0));
  ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &parent, 1));
  ASSERT_TRUE(grandchild.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 5, 5), &child, 2));
  g_trace.clear();
  // One call on the outermost window ends all three, and the descendants lose their handles too.
  parent.DestroyWindow();
  EXPECT_EQ(g_trace, (std::vector<std::string>{"parent", "child", "grandchild"}));
  EXPECT_EQ(grandchild.GetSafeHwnd(), nullptr);
}

// Sends from other threads and modal loops.

class ThreadWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // The 42 lets a sender check that the answer travels back. WM_USER + 2 passes its wParam on as
    // the modal loop's result.
    if (message == WM_USER + 1) {
      threads.push_back(std::this_thread::get_id());
      return 42;
    }
    if (message == WM_USER + 2) {
      threads.push_back(std::this_thread::get_id());
      kit::EndModalLoop(this, static_cast<int>(wParam));
      return 1;
    }
    if (message == WM_TIMER && wParam == 10) {
      DestroyWindow();  // from inside its own timer
      return 0;
    }
    if (message == WM_TIMER && wParam == 9) {
      if (++ticks == 3) {
        // Killed on the third tick, before the loop is ended, so that ticks stays at 3.
        KillTimer(9);
        kit::EndModalLoop(this, 77);
      }
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<std::thread::id> threads;
  int ticks = 0;
};

TEST(KitThreads, ASendFromAWorkerRunsOnTheUiThreadDuringAModalLoop) {
  ThreadWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  const HWND hWnd = wnd.GetSafeHwnd();
  LRESULT first = 0;
  // Both sends block the worker until the UI thread has answered, even if they start before the
  // loop runs. The 5 in wParam comes back as the loop's result.
  std::thread worker([&] {
    first = ::SendMessage(hWnd, WM_USER + 1, 0, 0);
    ::SendMessage(hWnd, WM_USER + 2, 5, 0);
  });
  // Ends the loop with -99 after five seconds if the second send has not done so, which then fails
  // the comparison with 5.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&] { kit::EndModalLoop(&wnd, -99); });
  guard.start(5000);
  EXPECT_EQ(kit::RunModalLoop(&wnd), 5);
  // The worker writes first, so it is read after the join.
  worker.join();
  EXPECT_EQ(first, 42);
  ASSERT_EQ(wnd.threads.size(), 2u);
  EXPECT_EQ(wnd.threads[0], std::this_thread::get_id());
  EXPECT_EQ(wnd.threads[1], std::this_thread::get_id());
}

TEST(KitThreads, AModalLoopEndedByATimer) {
  ThreadWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  wnd.SetTimer(9, 10);
  EXPECT_EQ(kit::RunModalLoop(&wnd), 77);
  EXPECT_EQ(wnd.ticks, 3);
}

TEST(KitThreads, AWindowMayDestroyItselfInItsTimerWhichEndsItsRunAsCancelled) {
  ThreadWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  wnd.SetTimer(10, 5);
  // Nothing calls EndModalLoop here: the loop ends because its window is gone, and gives 2.
  EXPECT_EQ(kit::RunModalLoop(&wnd), 2);
  EXPECT_EQ(wnd.GetSafeHwnd(), nullptr);
  kit::ProcessEvents();
}

TEST(KitThreads, PostedMessagesArriveThroughTheEventLoop) {
  ThreadWnd wnd;
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_OVERLAPPED, CRect(0, 0, 10, 10), nullptr, 0));
  // A post returns without waiting, so the thread can be joined before the loop starts and the
  // message stays queued until then. A send would deadlock here, waiting for a UI thread that
  // waits in join.
  std::thread([&] { ::PostMessage(wnd.GetSafeHwnd(), WM_USER + 2, 8, 0); }).join();
  EXPECT_EQ(kit::RunModalLoop(&wnd), 8);
}

}  // namespace
