// Qt's input turned into Win32 messages: mouse with client coordinates, the
// wheel with the screen point, keys with virtual-key codes, focus, capture,
// cursors and the key state at the moment of the event.
#include <QApplication>
#include <QKeyEvent>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWheelEvent>
#include <array>
#include <chrono>
#include <unordered_map>

#include "kit_widget.h"
#include "wl_wnd.h"

struct HCURSOR__ {
  QCursor cursor;
};

namespace {

HWND g_focus = nullptr;
HWND g_capture = nullptr;
std::array<bool, 256> g_keys{};
QPoint g_cursorPos;
bool g_cursorKnown = false;
HCURSOR g_cursor = nullptr;
QPointer<QWidget> g_cursorWidget;  // the window whose message is being answered

std::unordered_map<std::uintptr_t, HCURSOR__>& stockCursors() {
  static std::unordered_map<std::uintptr_t, HCURSOR__> c{
      {IDC_ARROW_ID, {QCursor(Qt::ArrowCursor)}},        {IDC_IBEAM_ID, {QCursor(Qt::IBeamCursor)}},
      {IDC_WAIT_ID, {QCursor(Qt::WaitCursor)}},          {IDC_CROSS_ID, {QCursor(Qt::CrossCursor)}},
      {IDC_SIZENWSE_ID, {QCursor(Qt::SizeFDiagCursor)}}, {IDC_SIZENESW_ID, {QCursor(Qt::SizeBDiagCursor)}},
      {IDC_SIZEWE_ID, {QCursor(Qt::SizeHorCursor)}},     {IDC_SIZENS_ID, {QCursor(Qt::SizeVerCursor)}},
      {IDC_SIZEALL_ID, {QCursor(Qt::SizeAllCursor)}},    {IDC_NO_ID, {QCursor(Qt::ForbiddenCursor)}},
      {IDC_HAND_ID, {QCursor(Qt::PointingHandCursor)}}};
  return c;
}

std::unordered_map<UINT, HCURSOR__>& skinCursors() {
  static std::unordered_map<UINT, HCURSOR__> c;
  return c;
}

// Without a window system there is nothing to grab; the kit's own capture
// routing still holds.
bool canGrab() {
  const QString platform = QGuiApplication::platformName();
  return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

void noteModifiers(Qt::KeyboardModifiers m) {
  g_keys[VK_SHIFT] = m & Qt::ShiftModifier;
  g_keys[VK_CONTROL] = m & Qt::ControlModifier;
  g_keys[VK_MENU] = m & Qt::AltModifier;
}

void noteButtons(Qt::MouseButtons b) {
  g_keys[VK_LBUTTON] = b & Qt::LeftButton;
  g_keys[VK_RBUTTON] = b & Qt::RightButton;
  g_keys[VK_MBUTTON] = b & Qt::MiddleButton;
}

WPARAM mouseKeyFlags(Qt::MouseButtons b, Qt::KeyboardModifiers m) {
  WPARAM flags = 0;
  if (b & Qt::LeftButton) flags |= MK_LBUTTON;
  if (b & Qt::RightButton) flags |= MK_RBUTTON;
  if (b & Qt::MiddleButton) flags |= MK_MBUTTON;
  if (m & Qt::ShiftModifier) flags |= MK_SHIFT;
  if (m & Qt::ControlModifier) flags |= MK_CONTROL;
  return flags;
}

UINT buttonMessage(QEvent::Type type, Qt::MouseButton button, bool doubleClicks) {
  const bool dbl = type == QEvent::MouseButtonDblClick && doubleClicks;
  const bool up = type == QEvent::MouseButtonRelease;
  switch (button) {
    case Qt::LeftButton:
      return dbl ? WM_LBUTTONDBLCLK : up ? WM_LBUTTONUP : WM_LBUTTONDOWN;
    case Qt::RightButton:
      return dbl ? WM_RBUTTONDBLCLK : up ? WM_RBUTTONUP : WM_RBUTTONDOWN;
    case Qt::MiddleButton:
      return dbl ? WM_MBUTTONDBLCLK : up ? WM_MBUTTONUP : WM_MBUTTONDOWN;
    default:
      return 0;
  }
}

LPARAM packPoint(QPoint p) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(p.x())), static_cast<WORD>(static_cast<short>(p.y())));
}

// Mouse input over a disabled window goes to its nearest ancestor that takes
// input, as on Windows: the wheel over a view disabled during play reaches
// the main window, which passes it on to the view itself. A disabled
// top-level window takes nothing.
CWnd* enabledAncestor(CWnd* wnd) {
  CWnd* target = wnd;
  for (CWnd* w = wnd; w; w = w->IsChild() ? w->GetParent() : nullptr) {
    if (!w->IsWindowEnabled()) target = w->IsChild() ? w->GetParent() : nullptr;
  }
  return target;
}

// The X11 window system turns the wheel with Alt held into a sideways delta;
// the program reads the wheel with Alt held, as on Windows.
int wheelDelta(const QWheelEvent* e) {
  const QPoint delta = e->angleDelta();
  return delta.y() == 0 && (e->modifiers() & Qt::AltModifier) ? delta.x() : delta.y();
}

// The kit window a Qt widget belongs to: itself, or the control whose Qt
// widgets it is part of. Popups (menus, a combo's list) belong to none.
kit::KitWidget* hostOf(QObject* object) {
  for (auto* w = qobject_cast<QWidget*>(object); w; w = w->parentWidget()) {
    if (auto* host = dynamic_cast<kit::KitWidget*>(w)) return host->Owner() ? host : nullptr;
    if (w->isWindow()) return nullptr;
  }
  return nullptr;
}

void changeFocus(CWnd* to) {
  const HWND old = g_focus;
  const HWND now = to ? to->GetSafeHwnd() : nullptr;
  if (old == now) return;
  g_focus = now;
  if (old) ::SendMessage(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(now), 0);
  if (now && g_focus == now) ::SendMessage(now, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
}

MSG inputMessage(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return MSG{hWnd, message, wParam, lParam, GetTickCount(), POINT{g_cursorPos.x(), g_cursorPos.y()}};
}

// Sends an input message the way the message loop does: pre-translation along
// the parent chain first.
void dispatchInput(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam, bool windowless) {
  MSG msg = inputMessage(hWnd, message, wParam, lParam);
  if (WalkPreTranslateTree(&msg)) return;
  CWnd* wnd = CWnd::FromHandle(msg.hwnd);
  if (!wnd) return;
  if (windowless && kit::RouteWindowless(wnd, msg.message, msg.wParam, msg.lParam)) return;
  ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
}

// WM_SETCURSOR: the windowless control under the pointer is asked first and
// keeps its cursor when it answers; then the window, whose default asks its
// parent first. False when the window went away meanwhile.
bool askCursor(CWnd* wnd, UINT message, POINT client) {
  const HWND hWnd = wnd->GetSafeHwnd();
  const WPARAM self = reinterpret_cast<WPARAM>(hWnd);
  const LPARAM hit = MAKELPARAM(HTCLIENT, message);
  if (LibUIDK::CWLWnd* control = kit::WindowlessUnderMouse(wnd, client)) {
    if (control->WindowProc(WM_SETCURSOR, self, hit)) return CWnd::FromHandle(hWnd) != nullptr;
  }
  ::SendMessage(hWnd, WM_SETCURSOR, self, hit);
  return CWnd::FromHandle(hWnd) != nullptr;
}

// The menu bar of the window a widget lies in, while it shows.
QMenuBar* menuBarOf(const QWidget* w) {
  const auto* top = w ? dynamic_cast<const kit::KitWidget*>(w->window()) : nullptr;
  QMenuBar* bar = top && top->Owner() ? top->Owner()->State().menuBar.data() : nullptr;
  return bar && !bar->isHidden() ? bar : nullptr;
}

// The menu of the bar whose mnemonic the key is, as Alt+E is that of
// "&Edit".
QAction* mnemonicMenu(const QMenuBar* bar, const QKeyEvent* e) {
  if (!bar || !(e->modifiers() & Qt::AltModifier)) return nullptr;
  const QKeySequence key(e->keyCombination());
  for (QAction* action : bar->actions()) {
    if (action->isEnabled() && QKeySequence::mnemonic(action->text()) == key) return action;
  }
  return nullptr;
}

// What the default processing of a system key does once the key has passed
// pre-translation: its mnemonic opens that menu of the menu bar.
bool openMnemonicMenu(CWnd* wnd, const QKeyEvent* e) {
  QMenuBar* bar = wnd ? menuBarOf(wnd->GetWidget()) : nullptr;
  QAction* menu = mnemonicMenu(bar, e);
  if (!menu) return false;
  bar->setActiveAction(menu);
  return true;
}

// Keys for a kit window go to the kit's focus window when it lies in the
// window that has the keyboard, else to the window Qt gave them to.
CWnd* keyTarget(kit::KitWidget* widget) {
  CWnd* focus = CWnd::GetFocus();
  QWidget* w = focus ? focus->GetWidget() : nullptr;
  return w && w->window() == widget->window() ? focus : widget->Owner();
}

// A key as the window system gives it: WM_KEYDOWN / WM_KEYUP (the SYS forms
// with Alt) with the repeat count, the scan code, the previous state (set for
// every repeat of a held key) and the transition bit. X11 repeats a held key
// as a release and a press both marked as repeats: the release is no key-up,
// so the key stays down and the press is one more WM_KEYDOWN. Answers true
// when the kit used the key, so that no Qt widget sees it.
bool deliverKey(kit::KitWidget* widget, QKeyEvent* e, bool qtWidget) {
  const bool down = e->type() == QEvent::KeyPress;
  if (!down && e->isAutoRepeat()) return !qtWidget;
  noteModifiers(e->modifiers());
  const int vk = kit::VirtualKeyOf(e->key());
  if (vk > 0 && vk < 256) g_keys[static_cast<std::size_t>(vk)] = down;
  CWnd* target = qtWidget ? widget->Owner() : keyTarget(widget);
  if (!kit::TakesInput(target)) return true;
  const HWND hWnd = target->GetSafeHwnd();
  if (vk) {
    const bool alt = (e->modifiers() & Qt::AltModifier) && vk != VK_MENU;
    const UINT message = down ? (alt ? WM_SYSKEYDOWN : WM_KEYDOWN) : (alt ? WM_SYSKEYUP : WM_KEYUP);
    LPARAM flags = std::max(1, e->count()) | (static_cast<LPARAM>(e->nativeScanCode() & 0xFF) << 16);
    if (e->isAutoRepeat() || !down) flags |= LPARAM(1) << 30;
    if (!down) flags |= static_cast<LPARAM>(std::uint32_t(1) << 31);
    MSG msg = inputMessage(hWnd, message, static_cast<WPARAM>(vk), flags);
    if (WalkPreTranslateTree(&msg)) return true;
    // A Qt widget inside a control types the key itself.
    if (!qtWidget) ::SendMessage(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    if (down && alt && openMnemonicMenu(CWnd::FromHandle(hWnd), e)) return true;
  }
  if (qtWidget) return false;
  if (!down || !CWnd::FromHandle(hWnd)) return true;
  const QString text = e->text();
  const bool ctrlOnly = (e->modifiers() & Qt::ControlModifier) && !(e->modifiers() & Qt::AltModifier);
  for (QChar ch : text) {
    if (!CWnd::FromHandle(hWnd)) break;
    char16_t c = ch.unicode();
    // As on Windows, Ctrl with a letter types its control character.
    if (ctrlOnly && ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) c &= 0x1F;
    dispatchInput(hWnd, WM_CHAR, c, 1, false);
  }
  return true;
}

// Where the pointer is, for GetCursorPos and the messages' point: every
// pointer event tells, also those that Qt widgets inside controls and popups
// take.
void notePointer(const QSinglePointEvent* e) {
  g_cursorPos = e->globalPosition().toPoint();
  g_cursorKnown = true;
}

// Qt's focus change is the kit's: into a kit window or one of its controls,
// or away from the kit to a platform dialog (a message box, a file dialog).
// Popups (menus, a combo's list) leave the focus where it is, as on
// Windows.
void focusChanged(QObject* object, kit::KitWidget* host, const QFocusEvent* e) {
  if (host) {
    if (CWnd::GetFocus() != host->Owner()) changeFocus(host->Owner());
    return;
  }
  const auto* w = qobject_cast<QWidget*>(object);
  if (!w || e->reason() == Qt::PopupFocusReason || w->window()->windowType() == Qt::Popup) return;
  if (dynamic_cast<const kit::KitWidget*>(w->window())) return;
  changeFocus(nullptr);
}

bool isMouse(QEvent::Type type) {
  return type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick || type == QEvent::MouseMove || type == QEvent::Wheel;
}

// Sees every event before its receiver does. Keys: the first receiver (the
// widget with Qt's focus, or the one they were sent to) goes through the
// kit's key path; Qt hands a key its receiver left on to the parents, and
// those steps are not new keys. Focus: Qt's focus change is the kit's focus
// change. Mouse: every event moves the kit's pointer; the Qt widgets of a
// control that takes no input leave the mouse to the kit's path, which gives
// it to the window that takes it.
class InputFilter : public QObject {
protected:
  bool eventFilter(QObject* object, QEvent* e) override {
    const QEvent::Type type = e->type();
    if (isMouse(type)) notePointer(static_cast<QSinglePointEvent*>(e));
    if (type != QEvent::KeyPress && type != QEvent::KeyRelease && type != QEvent::FocusIn &&
        type != QEvent::ShortcutOverride && !isMouse(type)) {
      return false;
    }
    kit::KitWidget* host = hostOf(object);
    if (type == QEvent::FocusIn) {
      focusChanged(object, host, static_cast<QFocusEvent*>(e));
      return false;
    }
    if (!host) return false;
    auto* receiver = static_cast<QWidget*>(object);
    const bool qtWidget = receiver != host;
    if (type == QEvent::ShortcutOverride) {
      // A menu's mnemonic is no shortcut of Qt's: it comes as a key press,
      // which meets pre-translation first.
      if (!mnemonicMenu(menuBarOf(receiver), static_cast<QKeyEvent*>(e))) return false;
      e->accept();
      return true;
    }
    if (isMouse(type)) {
      if (!qtWidget || kit::TakesInput(host->Owner())) return false;
      kit::DeliverMouse(host, e);
      return true;
    }
    QWidget* focus = QApplication::focusWidget();
    if (focus && focus != receiver && receiver->isAncestorOf(focus)) {
      if (qtWidget) return false;
      e->accept();
      return true;
    }
    if (!deliverKey(host, static_cast<QKeyEvent*>(e), qtWidget)) return false;
    e->accept();
    return true;
  }
};

}  // namespace

namespace kit {

KitWidget::KitWidget(CWnd* owner, QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags), m_owner(owner) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setMouseTracking(true);
  // Windows never moves the focus on a click; the program calls SetFocus.
  setFocusPolicy(Qt::NoFocus);
}

bool KitWidget::event(QEvent* e) {
  if (!m_owner) return QWidget::event(e);
  switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
      DeliverMouse(this, e);
      return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
      // Delivered by the input filter; QWidget::event would move the focus
      // on Tab.
      return true;
    case QEvent::Leave:
      DeliverLeave(this);
      return true;
    default:
      return QWidget::event(e);
  }
}

void KitWidget::resizeEvent(QResizeEvent* e) {
  if (!m_owner) return;
  CWnd* wnd = m_owner;
  if (QMenuBar* bar = wnd->State().menuBar) bar->resize(width(), bar->height());
  wnd->Invalidate();
  const WPARAM kind = isMinimized() ? SIZE_MINIMIZED : isMaximized() ? SIZE_MAXIMIZED : SIZE_RESTORED;
  SendClientSize(wnd, kind);
  if (e->spontaneous() && isWindow() && m_owner) NoteUserSizeMove(wnd);
}

void KitWidget::moveEvent(QMoveEvent* e) {
  if (!m_owner) return;
  // The client area's origin: on the screen for a window, in the parent's
  // client area for a child.
  POINT origin{0, 0};
  if (isWindow()) {
    m_owner->ClientToScreen(&origin);
  } else {
    CWnd* parent = m_owner->GetParent();
    const QPoint at = pos() - (parent ? ClientOrigin(parent) : QPoint());
    origin = POINT{at.x(), at.y()};
  }
  ::SendMessage(m_owner->GetSafeHwnd(), WM_MOVE, 0, packPoint(QPoint(origin.x, origin.y)));
  if (e->spontaneous() && isWindow() && m_owner) NoteUserSizeMove(m_owner);
}

// The close box asks as the system menu's Close does: WM_SYSCOMMAND with
// SC_CLOSE, whose default sends WM_CLOSE, whose default destroys. A window
// that takes no input cannot be closed so.
void KitWidget::closeEvent(QCloseEvent* e) {
  e->ignore();
  if (m_owner && TakesInput(m_owner)) ::SendMessage(m_owner->GetSafeHwnd(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void KitWidget::changeEvent(QEvent* e) {
  QWidget::changeEvent(e);
  if (m_owner && e->type() == QEvent::WindowStateChange && isMinimized()) {
    ::SendMessage(m_owner->GetSafeHwnd(), WM_SIZE, SIZE_MINIMIZED, 0);
  }
}

void InstallInputFilter() {
  static InputFilter* filter = nullptr;
  if (filter) return;
  filter = new InputFilter;
  filter->setParent(QCoreApplication::instance());
  QCoreApplication::instance()->installEventFilter(filter);
}

bool TakesInput(const CWnd* wnd) { return wnd && enabledAncestor(const_cast<CWnd*>(wnd)) == wnd; }

// The mouse goes to the capture window, else to the window under the
// pointer or the ancestor that takes its input. A window's own capture beats
// its windowless controls; only a windowless capture routes to one.
void DeliverMouse(KitWidget* widget, QEvent* e) {
  auto* pe = static_cast<QSinglePointEvent*>(e);
  notePointer(pe);
  noteModifiers(pe->modifiers());
  noteButtons(pe->buttons());
  const WPARAM keys = mouseKeyFlags(pe->buttons(), pe->modifiers());

  if (e->type() == QEvent::Wheel) {
    CWnd* target = enabledAncestor(widget->Owner());
    const int delta = wheelDelta(static_cast<QWheelEvent*>(e));
    if (!target || delta == 0) return;
    g_cursorWidget = target->GetWidget();
    dispatchInput(target->GetSafeHwnd(), WM_MOUSEWHEEL,
                  MAKEWPARAM(static_cast<WORD>(keys), static_cast<WORD>(static_cast<short>(delta))),
                  packPoint(g_cursorPos), false);
    return;
  }

  CWnd* capture = CWnd::GetCapture();
  CWnd* target = capture ? capture : enabledAncestor(widget->Owner());
  if (!target) return;
  UINT message = WM_MOUSEMOVE;
  if (e->type() != QEvent::MouseMove) {
    const bool doubleClicks = (target->GetClassStyle() & CS_DBLCLKS) != 0;
    message = buttonMessage(e->type(), static_cast<QMouseEvent*>(e)->button(), doubleClicks);
    if (!message) return;
  }
  const HWND hWnd = target->GetSafeHwnd();
  g_cursorWidget = target->GetWidget();
  POINT client{g_cursorPos.x(), g_cursorPos.y()};
  target->ScreenToClient(&client);
  // WM_SETCURSOR goes first, for moves and presses while nothing captures.
  if (!capture && e->type() != QEvent::MouseButtonRelease && !askCursor(target, message, client)) return;
  const LibUIDK::CWLWnd* windowless = LibUIDK::GetWindowlessCapture();
  const bool routed = !capture || (windowless && windowless->GetParent() == capture);
  dispatchInput(hWnd, message, keys, packPoint(QPoint(client.x, client.y)), routed);
}

// Every window hears of the pointer leaving it, as if it had asked for it:
// the program's windows rely on WM_MOUSELEAVE without arming it.
void DeliverLeave(KitWidget* widget) {
  CWnd* wnd = widget->Owner();
  const HWND hWnd = wnd->GetSafeHwnd();
  WindowlessLeave(wnd);
  if (CWnd::FromHandle(hWnd)) ::SendMessage(hWnd, WM_MOUSELEAVE, 0, 0);
}

void NoteUserSizeMove(CWnd* wnd) {
  WndState& state = wnd->State();
  const HWND hWnd = wnd->GetSafeHwnd();
  if (!state.inSizeMove) {
    state.inSizeMove = true;
    ::SendMessage(hWnd, WM_ENTERSIZEMOVE, 0, 0);
  }
  // Qt does not say when the user lets the frame go: a pause of 300 ms in
  // the stream of size and move events counts as the end.
  if (!state.sizeMoveEnd) {
    state.sizeMoveEnd = std::make_unique<QTimer>();
    state.sizeMoveEnd->setSingleShot(true);
    QObject::connect(state.sizeMoveEnd.get(), &QTimer::timeout, [hWnd] {
      if (CWnd* w = CWnd::FromHandle(hWnd)) {
        w->State().inSizeMove = false;
        ::SendMessage(hWnd, WM_EXITSIZEMOVE, 0, 0);
      }
    });
  }
  state.sizeMoveEnd->start(300);
}

void ForgetWindow(CWnd* wnd) {
  const HWND hWnd = wnd->GetSafeHwnd();
  if (g_capture == hWnd) ReleaseCapture();
  if (g_focus == hWnd) g_focus = nullptr;
}

void RegisterCursor(UINT id, const QCursor& cursor) { skinCursors()[id] = HCURSOR__{cursor}; }

void ClearCursors() { skinCursors().clear(); }

int VirtualKeyOf(int key) {
  if ((key >= Qt::Key_A && key <= Qt::Key_Z) || (key >= Qt::Key_0 && key <= Qt::Key_9) || key == Qt::Key_Space) {
    return key;
  }
  if (key >= Qt::Key_F1 && key <= Qt::Key_F24) return VK_F1 + (key - Qt::Key_F1);
  static const std::unordered_map<int, int> keys{{Qt::Key_Backspace, VK_BACK},
                                                 {Qt::Key_Tab, VK_TAB},
                                                 {Qt::Key_Backtab, VK_TAB},
                                                 {Qt::Key_Return, VK_RETURN},
                                                 {Qt::Key_Enter, VK_RETURN},
                                                 {Qt::Key_Shift, VK_SHIFT},
                                                 {Qt::Key_Control, VK_CONTROL},
                                                 {Qt::Key_Alt, VK_MENU},
                                                 {Qt::Key_Pause, VK_PAUSE},
                                                 {Qt::Key_CapsLock, VK_CAPITAL},
                                                 {Qt::Key_Escape, VK_ESCAPE},
                                                 {Qt::Key_PageUp, VK_PRIOR},
                                                 {Qt::Key_PageDown, VK_NEXT},
                                                 {Qt::Key_End, VK_END},
                                                 {Qt::Key_Home, VK_HOME},
                                                 {Qt::Key_Left, VK_LEFT},
                                                 {Qt::Key_Up, VK_UP},
                                                 {Qt::Key_Right, VK_RIGHT},
                                                 {Qt::Key_Down, VK_DOWN},
                                                 {Qt::Key_Insert, VK_INSERT},
                                                 {Qt::Key_Delete, VK_DELETE},
                                                 {Qt::Key_Semicolon, VK_OEM_1},
                                                 {Qt::Key_Colon, VK_OEM_1},
                                                 {Qt::Key_Equal, VK_OEM_PLUS},
                                                 {Qt::Key_Plus, VK_OEM_PLUS},
                                                 {Qt::Key_Comma, VK_OEM_COMMA},
                                                 {Qt::Key_Less, VK_OEM_COMMA},
                                                 {Qt::Key_Minus, VK_OEM_MINUS},
                                                 {Qt::Key_Underscore, VK_OEM_MINUS},
                                                 {Qt::Key_Period, VK_OEM_PERIOD},
                                                 {Qt::Key_Greater, VK_OEM_PERIOD},
                                                 {Qt::Key_Slash, VK_OEM_2},
                                                 {Qt::Key_Question, VK_OEM_2},
                                                 {Qt::Key_QuoteLeft, VK_OEM_3},
                                                 {Qt::Key_AsciiTilde, VK_OEM_3},
                                                 {Qt::Key_BracketLeft, VK_OEM_4},
                                                 {Qt::Key_BraceLeft, VK_OEM_4},
                                                 {Qt::Key_Backslash, VK_OEM_5},
                                                 {Qt::Key_Bar, VK_OEM_5},
                                                 {Qt::Key_BracketRight, VK_OEM_6},
                                                 {Qt::Key_BraceRight, VK_OEM_6},
                                                 {Qt::Key_Apostrophe, VK_OEM_7},
                                                 {Qt::Key_QuoteDbl, VK_OEM_7},
                                                 {Qt::Key_Asterisk, VK_MULTIPLY}};
  auto it = keys.find(key);
  return it == keys.end() ? 0 : it->second;
}

}  // namespace kit

CWnd* CWnd::SetFocus() {
  CWnd* old = GetFocus();
  if (!m_hWnd) return old;
  changeFocus(this);
  if (QWidget* w = GetWidget(); w && g_focus == m_hWnd) w->setFocus(Qt::OtherFocusReason);
  return old;
}

CWnd* CWnd::GetFocus() { return CWnd::FromHandle(g_focus); }

CWnd* CWnd::SetCapture() {
  CWnd* old = GetCapture();
  if (!m_hWnd) return old;
  g_capture = m_hWnd;
  if (QWidget* w = GetWidget(); w && w->isVisible() && canGrab()) w->grabMouse();
  if (old && old != this) ::SendMessage(old->GetSafeHwnd(), WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(m_hWnd));
  return old;
}

CWnd* CWnd::GetCapture() { return CWnd::FromHandle(g_capture); }

CWnd* GetCapture() { return CWnd::GetCapture(); }

BOOL ReleaseCapture() {
  const HWND old = g_capture;
  g_capture = nullptr;
  CWnd* wnd = CWnd::FromHandle(old);
  if (!wnd) return TRUE;
  if (QWidget* w = wnd->GetWidget(); w && canGrab()) w->releaseMouse();
  ::SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  return TRUE;
}

HCURSOR SetCursor(HCURSOR cursor) {
  const HCURSOR old = g_cursor;
  g_cursor = cursor;
  QWidget* w = g_cursorWidget;
  if (CWnd* capture = CWnd::GetCapture()) w = capture->GetWidget();
  if (w) {
    if (cursor) w->setCursor(cursor->cursor);
    else w->setCursor(Qt::BlankCursor);
  }
  return old;
}

HCURSOR GetCursor() { return g_cursor; }

CWaitCursor::CWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }

CWaitCursor::~CWaitCursor() { QApplication::restoreOverrideCursor(); }

BOOL GetCursorPos(LPPOINT point) {
  if (!point) return FALSE;
  // The point of the last pointer event, which is where the pointer was for
  // the message being answered.
  const QPoint p = g_cursorKnown ? g_cursorPos : QCursor::pos();
  *point = POINT{p.x(), p.y()};
  return TRUE;
}

HCURSOR LoadCursor(const void* instance, LPCTSTR id) {
  const auto number = reinterpret_cast<std::uintptr_t>(id);
  if (!instance) {
    auto it = stockCursors().find(number);
    return it == stockCursors().end() ? nullptr : &it->second;
  }
  auto it = skinCursors().find(static_cast<UINT>(number));
  return it == skinCursors().end() ? nullptr : &it->second;
}

short GetKeyState(int virtualKey) {
  if (virtualKey <= 0 || virtualKey >= 256) return 0;
  return g_keys[static_cast<std::size_t>(virtualKey)] ? static_cast<short>(0x8000) : 0;
}

short GetAsyncKeyState(int virtualKey) { return GetKeyState(virtualKey); }

DWORD GetTickCount() {
  using namespace std::chrono;
  return static_cast<DWORD>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}
