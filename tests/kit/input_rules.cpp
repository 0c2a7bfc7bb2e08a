/*
 * Plays pointer, wheel and key input into a small set of kit windows and checks who receives it,
 * in what order and with what effect on focus, capture, cursor, menus and modal runs. RunTable
 * takes the rules from Table one by one, builds a fresh Bench for each and hands it over with the
 * caller's Driver, which produces the input. Recorder windows log messages and pre-translated keys
 * on arrival, and their switches make them capture, swallow or enable things. Rules read those
 * logs and clear them between steps. A failed ASSERT leaves just the lambda it stands in, so the
 * next rule still runs.
 */
#include "input_rules.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QGuiApplication>
#include <QStyleHints>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <algorithm>

#include "slider.h"
#include "spin.h"
#include "wl_slider.h"

namespace rules {

namespace {

// The host of a windowless control receives that control's mouse messages shifted by this base,
// which keeps them apart from the host's own. WL(WM_LBUTTONDOWN) and WM_LBUTTONDOWN in one log are
// thus different events.
constexpr UINT WL(UINT m) { return WM_IUI_WLMOUSE_BASE + m; }

const std::set<UINT> kMouse{WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_MOUSEWHEEL};
// Has no wheel entry, so a rule about the wheel has to look at WM_MOUSEWHEEL itself.
const std::set<UINT> kWindowless{WL(WM_MOUSEMOVE), WL(WM_LBUTTONDOWN), WL(WM_LBUTTONUP)};

// Builds the lParam expected for a point. The casts keep the low 16 bits, so a coordinate of -5 is
// packed as 65531.
LPARAM Pack(QPoint p) { return MAKELPARAM(static_cast<WORD>(p.x()), static_cast<WORD>(p.y())); }

// Returns the earliest match or null. The pointer goes into r.got, so it is invalid once the log
// is cleared or another message is recorded; look it up again after more input.
const rules::Got* First(const Recorder& r, UINT message) {
  auto it = std::find_if(r.got.begin(), r.got.end(), [&](const rules::Got& g) { return g.message == message; });
  return it == r.got.end() ? nullptr : &*it;
}

// Searches the whole log, so an earlier key to the same window also counts. Keys pressed with Alt
// come as WM_SYSKEYDOWN and need the last argument.
bool Pretranslated(const Recorder& r, HWND hwnd, WPARAM key, UINT message = WM_KEYDOWN) {
  return std::any_of(r.pretranslated.begin(), r.pretranslated.end(),
                     [&](const MSG& m) { return m.hwnd == hwnd && m.message == message && m.wParam == key; });
}

// A control's notification carries its id in the low word of wParam and the code in the high word.
bool Told(const Recorder& r, WORD id, WORD code) {
  return std::any_of(r.got.begin(), r.got.end(),
                     [&](const rules::Got& g) { return g.message == WM_COMMAND && g.wParam == MAKEWPARAM(id, code); });
}

POINT CursorPos() {
  POINT p{};
  GetCursorPos(&p);
  return p;
}

bool operator==(POINT a, QPoint b) { return a.x == b.x() && a.y == b.y(); }

// The point is in the list's client coordinates, so callers map it from the list's widget to the
// table's viewport before clicking.
QPoint CellCentre(const CListCtrl& list, int row) {
  RECT r;
  list.GetSubItemRect(row, 0, LVIR_BOUNDS, &r);
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Right of the sizer, which ends at x 330, and above the slider, which begins at y 90. A control
// added to the bench has to leave this point free.
const QPoint kEmpty(360, 60);  // a point of the top's client area with nothing on it

// The kit's controls that act on the pointer or the keys, windowed and
// windowless, in the free column at the top's right edge.
struct Controls {
  // The rectangles are in the client area of top, and PressPoints depends on them. A rule declares
  // Controls as a local, so they are destroyed before the bench's top window.
  explicit Controls(CWnd& top) {
    EXPECT_TRUE(slider.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, CRect(340, 90, 396, 110), &top, 1100));
    EXPECT_TRUE(spin.Create(WS_CHILD | WS_VISIBLE, CRect(340, 115, 356, 145), &top, 1101));
    EXPECT_TRUE(wlSlider.Create(WS_VISIBLE | TBS_HORZ, CRect(340, 150, 396, 170), &top, 1102));
    EXPECT_TRUE(button.Create(u"IUIWL_Button", u"", WS_VISIBLE, CRect(340, 175, 396, 195), &top, 1103));
    Reset();
  }
  // The range comes first so that 50 lies inside it. Starting in the middle, a step either way
  // shows.
  void Reset() {
    slider.SetRange(0, 100);
    slider.SetPos(50);
    wlSlider.SetRange(0, 100);
    wlSlider.SetPos(50);
    spin.SetRange(0, 100);
    spin.SetPos(50);
  }
  void Enable(BOOL enable) {
    slider.EnableWindow(enable);
    spin.EnableWindow(enable);
    wlSlider.EnableWindow(enable);
    button.EnableWindow(enable);
  }
  // Expected lists rely on this order: window slider, spin, windowless slider. The button has no
  // position and shows its action through a message.
  std::vector<int> Positions() const { return {slider.GetPos(), spin.GetPos(), wlSlider.GetPos()}; }
  // Points of the top's client area: on each control, away from a thumb.
  static std::vector<QPoint> PressPoints() { return {{343, 100}, {348, 120}, {343, 160}, {368, 185}}; }

  LibUIDK::CSliderCtrlEx slider;
  CSpinButtonCtrl spin;
  LibUIDK::CWLSliderCtrl wlSlider;
  LibUIDK::CWLButton button;
};

// What the controls tell their parent when they act.
const std::set<UINT> kActed{WM_HSCROLL, WM_VSCROLL, WM_NOTIFY, WM_IUI_WLBUTTON_CLICKED};

}  // namespace

LRESULT Recorder::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Logged before anything below acts, so messages that the handling itself causes come later in
  // the log. The key states are sampled now because a rule reads the log after the keys are up
  // again.
  got.push_back({GetSafeHwnd(), message, wParam, lParam, GetKeyState(VK_LEFT) < 0, GetKeyState(VK_MENU) < 0});
  switch (message) {
    case WM_SETCURSOR:
      // TRUE without calling CWnd::WindowProc ends the cursor question here, so the cross stays.
      if (toolCursor) return SetCursor(LoadCursor(nullptr, IDC_CROSS)), TRUE;
      break;
    case WM_LBUTTONDOWN:
      if (captureOnPress) SetCapture();
      break;
    case WM_LBUTTONUP:
      // The capture may have been taken away since the press; the test keeps this window from
      // ending another one's.
      if (captureOnPress && GetCapture() == this) ReleaseCapture();
      break;
    case WM_SYSCOMMAND:
      // The low four bits of this wParam belong to the system and are masked off: 0xF063 still
      // counts as SC_CLOSE, 0xF060. Returning here keeps the message from CWnd, so no WM_CLOSE
      // follows.
      if (swallowSysClose && (wParam & 0xFFF0) == SC_CLOSE) return 0;
      break;
    case WM_INITMENUPOPUP:
      // Holds a command id, with 0 meaning off. MF_ENABLED is 0, so MF_BYCOMMAND alone enables the
      // item in the popup named by wParam.
      if (enableOnInitPopup) {
        CMenu::FromHandle(reinterpret_cast<HMENU>(wParam))->EnableMenuItem(enableOnInitPopup, MF_BYCOMMAND);
      }
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

BOOL Recorder::PreTranslateMessage(MSG* msg) {
  // The message is copied before a switch can swallow it, so swallowed keys are in the log as
  // well. TRUE below means the key is used up and goes no further.
  pretranslated.push_back(*msg);
  // Covers Tab as well as Space, despite the switch's name.
  if (swallowSpace && msg->message == WM_KEYDOWN && (msg->wParam == VK_SPACE || msg->wParam == VK_TAB)) return TRUE;
  if (swallowSysKey && msg->message == WM_SYSKEYDOWN && msg->wParam == swallowSysKey) return TRUE;
  // Without a loaded table the null handle skips the translation, and the key goes on to its
  // window.
  return accelerators && TranslateAccelerator(GetSafeHwnd(), accelerators, msg);
}

// Keeps arrival order and duplicates, so the result can be compared with an exact sequence or just
// counted.
std::vector<UINT> Recorder::Messages(const std::set<UINT>& of) const {
  std::vector<UINT> m;
  for (const rules::Got& g : got) {
    if (of.count(g.message)) m.push_back(g.message);
  }
  return m;
}

// Answers the cursor question itself and returns 1, so the host is not asked after it. The counter
// lets a rule see that the control was reached at all.
LRESULT Sizer::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message != WM_SETCURSOR) return CWLWnd::WindowProc(message, wParam, lParam);
  ++asked;
  SetCursor(LoadCursor(nullptr, IDC_SIZEWE));
  return 1;
}

// The rules use these positions and ids as plain numbers, such as the view's origin (20, 30) and
// the edit's id 10, so moving or renumbering a control means changing the rules too. The checks
// are EXPECT because ASSERT cannot be used in a constructor.
Bench::Bench() {
  EXPECT_TRUE(top.Create(nullptr, u"rules", WS_POPUP | WS_VISIBLE, CRect(20, 20, 420, 320), nullptr, 0));
  EXPECT_TRUE(view.Create(nullptr, u"view", WS_CHILD | WS_VISIBLE, CRect(20, 30, 220, 130), &top, 7));
  EXPECT_TRUE(sizer.Create(u"IUIWL_Sizer", u"", WS_VISIBLE, CRect(250, 40, 330, 80), &top, 3000));
  EXPECT_TRUE(text.Create(u"IUIWL_Text", u"name", WS_VISIBLE, CRect(250, 100, 330, 120), &top, 1055));
  EXPECT_TRUE(picture.Create(u"IUIWL_Picture", u"", WS_VISIBLE, CRect(250, 130, 330, 160), &top, 1084));
  EXPECT_TRUE(list.Create(WS_CHILD | WS_VISIBLE | LVS_REPORT | LVS_SINGLESEL, CRect(20, 150, 200, 280), &top, 1068));
  list.InsertColumn(0, u"line", LVCFMT_LEFT, 90);
  list.InsertColumn(1, u"role", LVCFMT_LEFT, 60);
  for (const char16_t* row : {u"one", u"two", u"three"}) list.InsertItem(list.GetItemCount(), row);
  EXPECT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(250, 200, 380, 225), &top, 1070));
  combo.AddString(u"a");
  combo.AddString(u"b");
  EXPECT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(250, 240, 380, 260), &top, 10));
  Top()->show();
  Top()->activateWindow();
  // Rules send input at once, so the window has to be on screen before the constructor ends.
  EXPECT_TRUE(QTest::qWaitForWindowExposed(Top()));
}

// Captures outlive a failed rule and would steer the next bench's input, so they are released
// first. The close box rule has already destroyed top, hence the test of its handle. Pending
// events run last, while the members still exist.
Bench::~Bench() {
  LibUIDK::ReleaseWindowlessCapture();
  ReleaseCapture();
  if (top.GetSafeHwnd()) top.DestroyWindow();
  kit::ProcessEvents();
}

// The result is in the host's client coordinates: the sizer's (250, 40, 330, 80) gives (290, 60).
QPoint Bench::Centre(const LibUIDK::CWLWnd& control) {
  RECT r;
  control.GetRectInParent(&r);
  return QPoint((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Built once, on the first call. The outer lambdas capture nothing, so what a rule changes lives
// in its bench, its locals or the kit, and kit-wide settings have to be put back by the rule.
const std::vector<Rule>& Table() {
  static const std::vector<Rule> table{
      {"a disabled view's mouse goes to its nearest enabled parent",
       [](Bench& b, Driver& d) {
         b.view.EnableWindow(FALSE);
         d.Click(b.View(), QPoint(15, 25));
         EXPECT_TRUE(b.view.Messages(kMouse).empty());
         const rules::Got* down = First(b.top, WM_LBUTTONDOWN);
         ASSERT_NE(down, nullptr);
         // The point is translated to the parent's client area: the view lies at (20, 30), so (15,
         // 25) becomes (35, 55).
         EXPECT_EQ(down->lParam, Pack(QPoint(35, 55)));
         EXPECT_TRUE(b.top.Got(WM_LBUTTONUP));
         // A control made of Qt widgets too.
         b.edit.EnableWindow(FALSE);
         // Without this, First would find the press from the view again.
         b.top.got.clear();
         d.Click(b.edit.GetEditor(), QPoint(5, 5));
         down = First(b.top, WM_LBUTTONDOWN);
         ASSERT_NE(down, nullptr);
         EXPECT_EQ(down->lParam, Pack(QPoint(255, 245)));
       }},
      {"a disabled window that has the focus takes no keys",
       [](Bench& b, Driver& d) {
         b.view.SetFocus();
         // Disabled after it got the focus, so the key is aimed at a window that can no longer
         // take it. Unlike the mouse, keys are not passed on to the parent.
         b.view.EnableWindow(FALSE);
         d.Key(b.Top(), Qt::Key_B);
         EXPECT_FALSE(b.view.Got(WM_KEYDOWN) || b.view.Got(WM_CHAR));
         EXPECT_FALSE(b.top.Got(WM_KEYDOWN) || b.top.Got(WM_CHAR));
       }},
      {"the wheel over a disabled view goes to its parent",
       [](Bench& b, Driver& d) {
         b.view.EnableWindow(FALSE);
         d.Wheel(b.View(), QPoint(15, 25), -1, {});
         EXPECT_FALSE(b.view.Got(WM_MOUSEWHEEL));
         const rules::Got* wheel = First(b.top, WM_MOUSEWHEEL);
         ASSERT_NE(wheel, nullptr);
         EXPECT_EQ(static_cast<short>(HIWORD(wheel->wParam)), -120);
         // A wheel message carries screen coordinates, so the point stays the same whichever
         // window receives it. One notch toward the user is -120.
         EXPECT_EQ(wheel->lParam, Pack(b.View()->mapToGlobal(QPoint(15, 25))));
       }},
      {"a window going out of input ends its capture",
       [](Bench& b, Driver& d) {
         b.view.captureOnPress = true;
         d.Press(b.View(), QPoint(15, 25));
         ASSERT_EQ(GetCapture(), &b.view);
         b.view.EnableWindow(FALSE);
         EXPECT_EQ(GetCapture(), nullptr);
         // The window hears of the cancelled mode and the lost capture before it hears that it is
         // disabled.
         EXPECT_EQ(b.view.Messages({WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}),
                   (std::vector<UINT>{WM_CANCELMODE, WM_CAPTURECHANGED, WM_ENABLE}));
         b.view.got.clear();
         // The button is still held from the press, so this would reach the view if its capture
         // had survived.
         d.Move(b.Top(), kEmpty);
         d.Release(b.Top(), kEmpty);
         EXPECT_TRUE(b.view.Messages(kMouse).empty());
       }},
      {"a disabled windowless control leaves the press to its host",
       [](Bench& b, Driver& d) {
         b.sizer.EnableWindow(FALSE);
         d.Click(b.Top(), Bench::Centre(b.sizer));
         // The host gets the press as its own, not as a message about the sizer.
         EXPECT_TRUE(b.top.Messages(kWindowless).empty());
         EXPECT_TRUE(b.top.Got(WM_LBUTTONDOWN));
       }},
      {"a disabled control takes no press, key or wheel, windowed or windowless",
       [](Bench& b, Driver& d) {
         Controls c(b.top);
         // Run twice with the same input, first enabled and then disabled. The first run proves
         // that the points and the key do act, without which the second would prove nothing.
         const auto work = [&] {
           for (QPoint p : Controls::PressPoints()) {
             d.Click(b.Top(), p);
             d.Wheel(b.Top(), p, -1, {});
             // Clicks apart, so that none is a double click.
             QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);
           }
           c.slider.SetFocus();
           d.Key(b.Top(), Qt::Key_Left);
         };
         work();
         // Enabled, each acts: both sliders page from 50 toward their start
         // and the window slider steps on by the key, the spin steps up, the
         // button is clicked.
         ASSERT_EQ(c.Positions(), (std::vector<int>{29, 51, 30}));
         ASSERT_TRUE(b.top.Got(WM_IUI_WLBUTTON_CLICKED));
         c.Reset();
         c.Enable(FALSE);
         // Cleared after the reset and the disabling, so that messages caused by those calls do
         // not count as actions.
         b.top.got.clear();
         work();
         EXPECT_TRUE(b.top.Messages(kActed).empty());
         EXPECT_TRUE(b.top.Messages(kWindowless).empty());
         EXPECT_EQ(c.Positions(), (std::vector<int>{50, 50, 50}));
         // The pointer went to the host instead.
         EXPECT_EQ(b.top.Messages({WM_LBUTTONDOWN}).size(), Controls::PressPoints().size());
         EXPECT_EQ(b.top.Messages({WM_MOUSEWHEEL}).size(), Controls::PressPoints().size());
       }},
      {"a windowless control going out of input ends its capture",
       [](Bench& b, Driver& d) {
         Controls c(b.top);
         // The middle of the windowless slider, where the thumb stands at 50 of 100.
         const QPoint thumb(368, 160);
         d.Press(b.Top(), thumb);
         ASSERT_EQ(LibUIDK::GetWindowlessCapture(), &c.wlSlider);
         c.wlSlider.EnableWindow(FALSE);
         EXPECT_EQ(LibUIDK::GetWindowlessCapture(), nullptr);
         // The windowless capture rests on a capture of the host window, and both have to go.
         EXPECT_EQ(GetCapture(), nullptr);
         b.top.got.clear();
         // Would drag the thumb away from 50 if the slider still followed the pointer.
         d.Move(b.Top(), thumb + QPoint(20, 0));
         d.Release(b.Top(), thumb + QPoint(20, 0));
         EXPECT_TRUE(b.top.Messages(kActed).empty());
         EXPECT_EQ(c.wlSlider.GetPos(), 50);
         // Enabled again, a move with no button held is no drag.
         c.wlSlider.EnableWindow(TRUE);
         d.Move(b.Top(), thumb);
         d.Move(b.Top(), thumb + QPoint(10, 0));
         EXPECT_TRUE(b.top.Messages(kActed).empty());
         EXPECT_EQ(c.wlSlider.GetPos(), 50);
         const QPoint button = Controls::PressPoints().back();
         d.Press(b.Top(), button);
         ASSERT_EQ(LibUIDK::GetWindowlessCapture(), &c.button);
         c.button.EnableWindow(FALSE);
         EXPECT_EQ(LibUIDK::GetWindowlessCapture(), nullptr);
         b.top.got.clear();
         // A release over a button that still held the capture would be a click, and kActed
         // includes that message.
         d.Release(b.Top(), button);
         EXPECT_TRUE(b.top.Messages(kActed).empty());
         EXPECT_TRUE(b.top.Messages(kWindowless).empty());
       }},
      {"the window's own capture beats the windowless control under the pointer",
       [](Bench& b, Driver& d) {
         b.top.captureOnPress = true;
         // The recorder captures on this press, so the move and release over the sizer belong to
         // top and keep top's coordinates.
         d.Press(b.Top(), kEmpty);
         d.Move(b.Top(), Bench::Centre(b.sizer));
         d.Release(b.Top(), Bench::Centre(b.sizer));
         EXPECT_TRUE(b.top.Messages(kWindowless).empty());
         const rules::Got* up = First(b.top, WM_LBUTTONUP);
         ASSERT_NE(up, nullptr);
         EXPECT_EQ(up->lParam, Pack(Bench::Centre(b.sizer)));
         // The recorder gave the capture back on the release.
         EXPECT_EQ(GetCapture(), nullptr);
       }},
      {"a windowless text leaves the mouse to its host",
       [](Bench& b, Driver& d) {
         d.Click(b.Top(), Bench::Centre(b.text));
         EXPECT_TRUE(b.top.Messages(kWindowless).empty());
         EXPECT_TRUE(b.top.Got(WM_LBUTTONDOWN));
       }},
      {"a windowless picture leaves the mouse to its host unless it is draggable",
       [](Bench& b, Driver& d) {
         d.Click(b.Top(), Bench::Centre(b.picture));
         EXPECT_TRUE(b.top.Messages(kWindowless).empty());
         EXPECT_TRUE(b.top.Got(WM_LBUTTONDOWN));
         b.top.got.clear();
         // From here on the picture takes the press itself, and the host hears of it through the
         // shifted message alone.
         b.picture.SetDragMode(WLDRAG_ONE_AXIS);
         QTest::qWait(QGuiApplication::styleHints()->mouseDoubleClickInterval() + 50);  // no double click
         d.Click(b.Top(), Bench::Centre(b.picture) + QPoint(1, 0));
         EXPECT_TRUE(b.top.Got(WL(WM_LBUTTONDOWN)));
         EXPECT_FALSE(b.top.Got(WM_LBUTTONDOWN));
       }},
      {"the control under the pointer sets the cursor before its host",
       [](Bench& b, Driver& d) {
         b.top.toolCursor = true;
         d.Move(b.Top(), kEmpty);
         EXPECT_EQ(b.Top()->cursor().shape(), Qt::CrossCursor);
         d.Move(b.Top(), Bench::Centre(b.sizer));
         // At least one, since a single move may ask for the cursor more than once.
         EXPECT_GE(b.sizer.asked, 1);
         EXPECT_EQ(b.Top()->cursor().shape(), Qt::SizeHorCursor);
       }},
      {"the close box asks with SC_CLOSE before WM_CLOSE",
       [](Bench& b, Driver& d) {
         b.top.swallowSysClose = true;
         // With SC_CLOSE swallowed the window survives and no WM_CLOSE is seen. The second round
         // lets it through and checks the full sequence down to WM_DESTROY.
         d.CloseBox(b.Top());
         ASSERT_NE(b.top.GetSafeHwnd(), nullptr);
         const rules::Got* sys = First(b.top, WM_SYSCOMMAND);
         ASSERT_NE(sys, nullptr);
         EXPECT_EQ(sys->wParam & 0xFFF0, SC_CLOSE);
         EXPECT_FALSE(b.top.Got(WM_CLOSE));
         b.top.swallowSysClose = false;
         b.top.got.clear();
         d.CloseBox(b.Top());
         EXPECT_EQ(b.top.Messages({WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}),
                   (std::vector<UINT>{WM_SYSCOMMAND, WM_CLOSE, WM_DESTROY}));
         EXPECT_EQ(b.top.GetSafeHwnd(), nullptr);
       }},
      {"a held key repeats WM_KEYDOWN with the previous-state bit and stays down",
       [](Bench& b, Driver& d) {
         b.view.SetFocus();
         // A non-zero return is the number of repeats. One press and one release are added, so 3
         // repeats make 5 messages. With 0 the exact count is not checked, but at least one repeat
         // is still required.
         const int asked = d.HoldKey(b.Top(), Qt::Key_Left);
         std::vector<const rules::Got*> keys;
         for (const rules::Got& g : b.view.got) {
           if (g.message == WM_KEYDOWN || g.message == WM_KEYUP) keys.push_back(&g);
         }
         ASSERT_GE(keys.size(), 3u);
         if (asked) {
           EXPECT_EQ(keys.size(), static_cast<size_t>(asked) + 2);
         }
         // Bit 30 of lParam is the key's previous state: clear on the first press and set on the
         // repeats. The low 16 bits hold the repeat count.
         EXPECT_EQ(keys.front()->lParam & (LPARAM(1) << 30), 0);
         // Covers the messages between the first and the last, which have to be repeats.
         for (size_t i = 1; i + 1 < keys.size(); ++i) {
           SCOPED_TRACE(i);
           EXPECT_EQ(keys[i]->message, static_cast<UINT>(WM_KEYDOWN));
           EXPECT_NE(keys[i]->lParam & (LPARAM(1) << 30), 0);
           EXPECT_GE(keys[i]->lParam & 0xFFFF, 1);
           EXPECT_TRUE(keys[i]->leftHeld);
         }
         EXPECT_EQ(keys.back()->message, static_cast<UINT>(WM_KEYUP));
         EXPECT_EQ(GetKeyState(VK_LEFT), 0);
       }},
      {"alt with the wheel is a vertical wheel with alt held",
       [](Bench& b, Driver& d) {
         // Qt can turn a wheel with Alt into horizontal scrolling; the view must still see a
         // vertical notch of -120.
         d.Wheel(b.View(), QPoint(15, 25), -1, Qt::AltModifier);
         const rules::Got* wheel = First(b.view, WM_MOUSEWHEEL);
         ASSERT_NE(wheel, nullptr);
         EXPECT_EQ(static_cast<short>(HIWORD(wheel->wParam)), -120);
         EXPECT_TRUE(wheel->altHeld);
       }},
      {"a modal run disables the other top-level windows and stands over the main window",
       [](Bench& b, Driver& d) {
         CWinApp app;
         app.m_pMainWnd = &b.top;
         Recorder dialog;
         ASSERT_TRUE(dialog.Create(nullptr, u"dialog", WS_POPUP | WS_CAPTION | WS_VISIBLE, CRect(440, 20, 600, 120),
                                   nullptr, 0));
         // The starting values are the failing ones, so the rule cannot pass if the timer's lambda
         // does not run.
         bool disabled = false, stacked = false, taken = true;
         // Queued here but run by the modal loop below, which is the one time the main window is
         // disabled.
         QTimer::singleShot(0, [&] {
           disabled = !b.top.IsWindowEnabled();
           const QWindow* handle = dialog.GetWidget()->windowHandle();
           stacked = handle && handle->transientParent() == b.Top()->windowHandle();
           d.Click(b.Top(), kEmpty);
           d.Key(b.Top(), Qt::Key_B);
           d.CloseBox(b.Top());
           taken = b.top.Got(WM_LBUTTONDOWN) || b.top.Got(WM_KEYDOWN) || b.top.Got(WM_SYSCOMMAND);
           kit::EndModalLoop(&dialog, 5);
         });
         EXPECT_EQ(kit::RunModalLoop(&dialog), 5);
         EXPECT_TRUE(disabled);
         EXPECT_TRUE(stacked);
         EXPECT_FALSE(taken);
         // The close box was pressed during the run and must have had no effect. Afterwards the
         // main window takes input again.
         EXPECT_NE(b.top.GetSafeHwnd(), nullptr);
         EXPECT_TRUE(b.top.IsWindowEnabled());
         EXPECT_TRUE(dialog.IsWindowEnabled());
         app.m_pMainWnd = nullptr;
       }},
      {"keys typed into a list or a combo box meet pre-translation first",
       [](Bench& b, Driver& d) {
         b.top.swallowSpace = true;
         QTableWidget* table = b.list.GetTable();
         d.Click(table->viewport(), table->viewport()->mapFrom(b.list.GetWidget(), CellCentre(b.list, 1)));
         ASSERT_EQ(table->currentColumn(), 0);
         d.Key(b.Top(), Qt::Key_Tab);
         // The message names the kit's list window, though the Qt focus is in the table inside it.
         EXPECT_TRUE(Pretranslated(b.top, b.list.GetSafeHwnd(), VK_TAB));
         EXPECT_EQ(table->currentColumn(), 0);  // the table never saw the Tab
         b.combo.SetFocus();
         d.Key(b.Top(), Qt::Key_Tab);
         EXPECT_TRUE(Pretranslated(b.top, b.combo.GetSafeHwnd(), VK_TAB));
         // A Tab that reached Qt would have moved the focus off the combo box.
         EXPECT_EQ(QApplication::focusWidget(), b.combo.GetComboBox());
       }},
      {"a click into a list takes the kit's focus from the edit, which tells its parent",
       [](Bench& b, Driver& d) {
         b.edit.SetFocus();
         ASSERT_EQ(GetCaretOwner(), b.edit.GetSafeHwnd());
         // Leaves the losing of the focus as the source of the first WM_COMMAND found below.
         b.top.got.clear();
         QTableWidget* table = b.list.GetTable();
         d.Click(table->viewport(), table->viewport()->mapFrom(b.list.GetWidget(), CellCentre(b.list, 0)));
         EXPECT_EQ(CWnd::GetFocus(), &b.list);
         EXPECT_EQ(GetCaretOwner(), nullptr);
         const rules::Got* command = First(b.top, WM_COMMAND);
         ASSERT_NE(command, nullptr);
         EXPECT_EQ(command->wParam, MAKEWPARAM(10, EN_KILLFOCUS));
       }},
      {"the cursor position follows the pointer into the Qt widgets of a list, an edit and a combo box",
       [](Bench& b, Driver& d) {
         QTableWidget* table = b.list.GetTable();
         const struct {
           QWidget* widget;
           QPoint at;
         } pressed[] = {
             {table->viewport(), table->viewport()->mapFrom(b.list.GetWidget(), CellCentre(b.list, 1))},
             {b.edit.GetEditor(), QPoint(8, 6)},
             {b.combo.GetComboBox(), QPoint(8, 6)},
         };
         for (const auto& p : pressed) {
           SCOPED_TRACE(p.widget->metaObject()->className());
           // Puts the cursor at a known other point first, so a position left from the previous
           // widget cannot pass.
           d.Click(b.Top(), kEmpty);
           ASSERT_TRUE(CursorPos() == b.Top()->mapToGlobal(kEmpty));
           d.Press(p.widget, p.at);
           EXPECT_TRUE(CursorPos() == p.widget->mapToGlobal(p.at));
           d.Release(p.widget, p.at);
           // A press can open the combo box's list, which would take the input that follows.
           b.combo.GetComboBox()->hidePopup();
         }
         // The point of a key's message is where the pointer is.
         d.Click(b.edit.GetEditor(), QPoint(8, 6));
         b.top.pretranslated.clear();
         d.Key(b.Top(), Qt::Key_B);
         ASSERT_FALSE(b.top.pretranslated.empty());
         EXPECT_TRUE(b.top.pretranslated.front().pt == b.edit.GetEditor()->mapToGlobal(QPoint(8, 6)));
       }},
      {"a menu's mnemonic meets pre-translation first and opens its menu only when that leaves it",
       [](Bench& b, Driver& d) {
         CMenu bar, popup;
         ASSERT_TRUE(bar.CreateMenu());
         ASSERT_TRUE(popup.CreatePopupMenu());
         popup.AppendMenu(MF_STRING, 57643, u"Undo");
         // Detach takes the handle from popup, whose destructor would otherwise destroy a menu
         // that bar still refers to.
         bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popup.Detach()), u"&Edit");
         SetMenu(b.top.GetSafeHwnd(), bar);
         for (CWnd* focus : std::initializer_list<CWnd*>{&b.view, &b.edit}) {
           SCOPED_TRACE(focus->GetDlgCtrlID());
           focus->SetFocus();
           // First round: pre-translation uses up the key and the menu stays shut. With the switch
           // at 0 the same key opens it.
           b.top.swallowSysKey = 'E';
           b.top.got.clear();
           d.Key(b.Top(), Qt::Key_E, Qt::AltModifier);
           EXPECT_TRUE(Pretranslated(b.top, focus->GetSafeHwnd(), 'E', WM_SYSKEYDOWN));
           EXPECT_FALSE(b.top.Got(WM_INITMENUPOPUP));
           EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
           b.top.swallowSysKey = 0;
           d.Key(b.Top(), Qt::Key_E, Qt::AltModifier);
           EXPECT_TRUE(b.top.Got(WM_INITMENUPOPUP));
           QWidget* menu = QApplication::activePopupWidget();
           ASSERT_NE(menu, nullptr);
           // An open popup would fail the check for none in the next pass.
           menu->close();
           kit::ProcessEvents();
         }
         // The bar is a local and goes before the bench, so the window must let go of it first.
         SetMenu(b.top.GetSafeHwnd(), nullptr);
       }},
      {"an edit that loses the focus to a message box or a file dialog tells its parent",
       [](Bench& b, Driver& d) {
         const std::function<void()> dialogs[] = {
             [&] { MessageBox(b.top.GetSafeHwnd(), u"text", u"caption", MB_OK); },
             [&] { CFileDialog(TRUE, nullptr, nullptr, 0, u"All(*.*)|*.*||", &b.top).DoModal(); },
         };
         for (const std::function<void()>& open : dialogs) {
           b.edit.SetFocus();
           b.top.got.clear();
           bool told = false;
           // The dialogs block inside open(), so the checks are queued beforehand and run from the
           // dialog's own event loop.
           QTimer::singleShot(0, [&] {
             told = QTest::qWaitFor([&] { return Told(b.top, 10, EN_KILLFOCUS); }, 3000);
             EXPECT_EQ(CWnd::GetFocus(), nullptr);
             // Escape may close and delete the dialog, and QPointer then turns null. If it is
             // still showing, reject closes it so that open() can return.
             QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
             ASSERT_NE(dialog, nullptr);
             d.Key(dialog, Qt::Key_Escape);
             if (dialog && dialog->isVisible()) dialog->reject();
           });
           open();
           EXPECT_TRUE(told);
         }
       }},
      {"an accelerator has its item's popup initialised before the item is tested",
       [](Bench& b, Driver& d) {
         CMenu bar, popup;
         ASSERT_TRUE(bar.CreateMenu());
         ASSERT_TRUE(popup.CreatePopupMenu());
         // Starts greyed, so the command can arrive only if the popup's WM_INITMENUPOPUP, where
         // the recorder enables the item, comes before the test.
         popup.AppendMenu(MF_STRING | MF_GRAYED, 57643, u"Undo");
         const HMENU popupHandle = popup.Detach();
         bar.AppendMenu(MF_POPUP, reinterpret_cast<UINT_PTR>(popupHandle), u"Edit");
         SetMenu(b.top.GetSafeHwnd(), bar);
         kit::SetAcceleratorResources({{901, {{FVIRTKEY | FCONTROL, 'Z', 57643}}}});
         b.top.accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(901));
         b.top.enableOnInitPopup = 57643;
         b.top.got.clear();
         d.Key(b.Top(), Qt::Key_Z, Qt::ControlModifier);
         EXPECT_EQ(b.top.Messages({WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}),
                   (std::vector<UINT>{WM_INITMENU, WM_INITMENUPOPUP, WM_COMMAND}));
         const rules::Got* init = First(b.top, WM_INITMENUPOPUP);
         ASSERT_NE(init, nullptr);
         EXPECT_EQ(init->wParam, reinterpret_cast<WPARAM>(popupHandle));
         const rules::Got* command = First(b.top, WM_COMMAND);
         ASSERT_NE(command, nullptr);
         // The 1 in the high word marks the command as coming from an accelerator.
         EXPECT_EQ(command->wParam, MAKEWPARAM(57643, 1));
         SetMenu(b.top.GetSafeHwnd(), nullptr);
         // These resources belong to the kit and not to the bench, so the next rule would still
         // find them.
         kit::SetAcceleratorResources({});
       }},
  };
  return table;
}

// A new bench for each rule keeps logs, switches and disabled windows from carrying over. The
// trace adds the rule's name to failure messages.
void RunTable(Driver& driver) {
  for (const Rule& rule : Table()) {
    SCOPED_TRACE(rule.name);
    Bench bench;
    rule.run(bench, driver);
  }
}

}  // namespace rules
