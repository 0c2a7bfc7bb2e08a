/*
 * Gives each window object Win32 behaviour on top of a Qt widget. CreateEx takes a handle, builds
 * the widget and sends WM_CREATE; DestroyWindow sends the closing messages, then DestroyTree cuts
 * the object loose so that it can be created again. Style bits, text and relations live in the
 * window object, the Qt side in its WndState, and the methods keep the two in step. A sent message
 * may run a handler that destroys the window, so CreateEx, MoveWindow and ShowWindow test m_hWnd
 * again after sending.
 */
#include "wnd.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <unordered_map>

#include "app.h"
#include "drop_files.h"
#include "gdi_objects.h"
#include "kit_widget.h"

const char16_t* const KIT_DEFAULT_CLASS = u"KitWnd";

namespace {

// Never destroyed: a window object may be a global that goes after exit.
std::unordered_map<std::u16string, WNDCLASS>& classes() {
  static auto& c = *new std::unordered_map<std::u16string, WNDCLASS>;
  return c;
}

// The length is passed along, and QString copies the 16-bit units, so the result does not depend
// on the life of `s`.
QString toQ(const CString& s) { return QString(reinterpret_cast<const QChar*>(s.GetString()), s.GetLength()); }

Qt::WindowFlags flagsOfStyle(DWORD style) {
  if (style & WS_CHILD) return Qt::Widget;
  Qt::WindowFlags flags = Qt::Window;
  // In Win32 WS_CAPTION is two bits, WS_BORDER and WS_DLGFRAME, so the whole mask is compared: a
  // style with WS_BORDER alone still gets no frame.
  if ((style & WS_CAPTION) != WS_CAPTION) flags |= Qt::FramelessWindowHint;
  return flags;
}

// A child's widget sits in its parent's widget, at the parent's client origin.
QPoint parentOrigin(const CWnd* wnd) {
  return wnd->IsChild() && wnd->GetParent() ? kit::ClientOrigin(wnd->GetParent()) : QPoint();
}

}  // namespace

namespace kit {

void SendClientSize(CWnd* wnd, WPARAM kind) {
  RECT client;
  wnd->GetClientRect(&client);
  ::SendMessage(wnd->GetSafeHwnd(), WM_SIZE, kind, MAKELPARAM(client.right, client.bottom));
}

// The client area starts inside the border and below the menu bar: border 2 and a bar 20 high give
// (2, 22). isHidden is true only for a bar hidden on purpose, so a bar counts even before its
// window is first shown.
QPoint ClientOrigin(const CWnd* wnd) {
  const WndState& state = wnd->State();
  const QMenuBar* bar = state.menuBar;
  return QPoint(state.border, state.border + (bar && !bar->isHidden() ? bar->height() : 0));
}

// Call it after the menu bar or border has changed, with the client top from before. Children sit
// in widget coordinates, so they must shift to keep their client position: with the top going from
// 0 to 22, a child at widget y 10 moves to 32 and stays at client y 10.
void ClientTopChanged(CWnd* wnd, int oldTop) {
  const int shift = ClientOrigin(wnd).y() - oldTop;
  if (shift == 0) return;
  for (CWnd* child : wnd->GetChildren()) {
    QWidget* w = child->GetWidget();
    // The list also holds owned top-level windows; those stand on the screen and must not shift.
    if (w && child->IsChild()) w->move(w->x(), w->y() + shift);
  }
  wnd->Invalidate();
  SendClientSize(wnd, wnd->IsZoomed() ? SIZE_MAXIMIZED : SIZE_RESTORED);
}

}  // namespace kit

BOOL AfxRegisterClass(const WNDCLASS* wc) {
  if (!wc || !wc->lpszClassName || !*wc->lpszClassName) return FALSE;
  classes().try_emplace(wc->lpszClassName, *wc);
  return TRUE;
}

// A null `wc` makes this a plain test of whether the class exists, as CreateEx uses it.
BOOL GetClassInfo(LPCTSTR className, WNDCLASS* wc) {
  auto it = className ? classes().find(className) : classes().end();
  if (it == classes().end()) return FALSE;
  if (wc) *wc = it->second;
  return TRUE;
}

CWnd::CWnd() : m_state(std::make_unique<kit::WndState>()) { ReleaseHandle(); }

// The derived parts are gone by now, so overrides of DestroyWindow and PostNcDestroy do not run
// from here. A class that needs them must destroy its window earlier.
CWnd::~CWnd() {
  if (m_hWnd) DestroyWindow();
}

CWnd* CWnd::FromHandle(HWND hWnd) {
  auto* wnd = dynamic_cast<CWnd*>(CCoreWindow::FromHandle(hWnd));
  return wnd && wnd->m_hWnd ? wnd : nullptr;
}

BOOL CWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                  void* createParams) {
  return CreateEx(0, className, windowName, style, rect, parent, id, createParams);
}

// Fields, widget, geometry and parent link are set before WM_CREATE, so its handler can already
// use the window and create children in it. The answer is FALSE when the object already has a
// window, the class is unknown, a child has no live parent, or WM_CREATE answers -1 or destroys
// the window.
BOOL CWnd::CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, void* createParams) {
  if (m_hWnd) return FALSE;
  // Qt needs its application object before the first widget is made.
  kit::EnsureApplication();
  if (!className || !*className) {
    WNDCLASS wc;
    wc.style = CS_DBLCLKS;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = KIT_DEFAULT_CLASS;
    AfxRegisterClass(&wc);
    className = KIT_DEFAULT_CLASS;
  }
  if (!GetClassInfo(className, nullptr)) return FALSE;
  if ((style & WS_CHILD) && (!parent || !parent->m_hWnd)) return FALSE;

  m_className = className;
  m_text = windowName;
  // WS_VISIBLE stays out until the ShowWindow at the end; with the bit set already, that call
  // would see no change and send no WM_SHOWWINDOW.
  m_style = style & ~WS_VISIBLE;
  m_exStyle = exStyle;
  m_id = id;
  m_parent = parent && parent->m_hWnd ? parent : nullptr;
  TakeNewHandle();

  // Only a child nests in its parent's widget. A top-level window with a parent is linked through
  // m_parent alone.
  QWidget* parentWidget = (style & WS_CHILD) ? parent->GetWidget() : nullptr;
  auto* widget = new kit::KitWidget(this, parentWidget, flagsOfStyle(style));
  m_state->widget = widget;
  // A child asked for at (10, 5) in a parent whose client origin is (2, 22) lands at (12, 27) of
  // the parent's widget.
  const QPoint at = QPoint(rect.left, rect.top) + parentOrigin(this);
  widget->setGeometry(at.x(), at.y(), std::max(0, static_cast<int>(rect.right - rect.left)),
                      std::max(0, static_cast<int>(rect.bottom - rect.top)));
  if (!(style & WS_CHILD)) widget->setWindowTitle(toQ(m_text));
  if ((style & WS_DISABLED) && (style & WS_CHILD)) widget->setEnabled(false);
  // Qt shows a child widget with its parent unless it was hidden on purpose.
  if ((style & WS_CHILD) && !(style & WS_VISIBLE)) widget->hide();
  if (exStyle & WS_EX_ACCEPTFILES) DragAcceptFiles(m_hWnd, TRUE);
  if (m_parent) m_parent->m_children.push_back(this);

  // Height comes before width and y before x: a rect of 10, 20, 110, 50 gives cy 30, cx 100, y 20,
  // x 10. The struct lives only during this call, so a handler must not keep its address.
  CREATESTRUCT cs{createParams,
                  m_parent ? m_parent->m_hWnd : nullptr,
                  id,
                  static_cast<int>(rect.bottom - rect.top),
                  static_cast<int>(rect.right - rect.left),
                  static_cast<int>(rect.top),
                  static_cast<int>(rect.left),
                  style,
                  m_text.GetString(),
                  m_className.GetString(),
                  exStyle};
  const HWND self = m_hWnd;
  if (::SendMessage(self, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
    // The handler may have destroyed the window itself before answering -1.
    if (m_hWnd) DestroyWindow();
    return FALSE;
  }
  if (!m_hWnd) return FALSE;
  // The first WM_SIZE follows WM_CREATE, so children made there can be laid out by the size
  // handler.
  kit::SendClientSize(this, SIZE_RESTORED);
  Invalidate();
  if (style & WS_VISIBLE) ShowWindow(SW_SHOW);
  return TRUE;
}

BOOL CWnd::DestroyWindow() {
  // m_destroying turns away a second call made from a WM_DESTROY or WM_NCDESTROY handler, while
  // the handle is still valid.
  if (!m_hWnd || m_destroying) return FALSE;
  m_destroying = true;
  // Windows: WM_DESTROY reaches the parent before its children.
  ::SendMessage(m_hWnd, WM_DESTROY, 0, 0);
  // Each child removes itself from m_children as it goes, so the loop runs over a copy.
  for (CWnd* child : std::vector<CWnd*>(m_children)) child->DestroyWindow();
  ::SendMessage(m_hWnd, WM_NCDESTROY, 0, 0);
  // A modal run of a window that goes away ends; its code stays whatever
  // EndDialog gave, else IDCANCEL.
  kit::EndModalLoop(this, 2);
  DestroyTree();
  m_destroying = false;
  // The framework ends the message loop when the main window goes.
  if (AfxGetMainWnd() == this) PostQuitMessage(0);
  // Nothing touches the object after this call, so an override may delete it.
  PostNcDestroy();
  return TRUE;
}

// Undoes what CreateEx and later calls set up for this one window; DestroyWindow has already dealt
// with the children.
void CWnd::DestroyTree() {
  kit::ForgetWindow(this);
  kit::DetachWindowless(this);
  // A window may go from inside one of its own timers: stop now, free later.
  for (auto& [id, timer] : m_state->timers) {
    timer->stop();
    timer.release()->deleteLater();
  }
  m_state->timers.clear();
  if (m_state->sizeMoveEnd) {
    m_state->sizeMoveEnd->stop();
    m_state->sizeMoveEnd.release()->deleteLater();
  }
  m_state->inSizeMove = false;
  m_state->menuBar.clear();  // it goes with the widget
  m_state->region.reset();
  if (m_parent) {
    auto& siblings = m_parent->m_children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
  }
  if (kit::KitWidget* widget = m_state->widget) {
    // The widget lives on until the event loop carries out deleteLater, so it is hidden and taken
    // out of its parent now.
    widget->Detach();
    widget->hide();
    // The widget may be inside one of its own event handlers.
    widget->setParent(nullptr);
    widget->deleteLater();
  }
  m_state->widget.clear();
  m_state->backBuffer = QImage();
  m_state->invalid = QRegion();
  m_children.clear();
  m_parent = nullptr;
  // Style bits and text outlive the handle, which is why IsWindowVisible and IsWindowEnabled test
  // m_hWnd too.
  ReleaseHandle();
}

QWidget* CWnd::GetWidget() const { return m_state->widget; }

// The former handler is deleted at once, so it must not be the one still running.
void CWnd::SetHandler(std::unique_ptr<LibUIDK::CUIWndHandler> handler) { m_handler = std::move(handler); }

CWnd* CWnd::GetWindow(UINT relation) const {
  if (!m_hWnd) return nullptr;
  if (relation == GW_CHILD) return m_children.empty() ? nullptr : m_children.front();
  if (relation == GW_OWNER) return nullptr;
  if (!m_parent) return nullptr;
  const auto& siblings = m_parent->m_children;
  // A window with a parent is always found here: CreateEx adds it when it sets m_parent, and
  // DestroyTree removes it before clearing m_parent.
  auto it = std::find(siblings.begin(), siblings.end(), this);
  switch (relation) {
    case GW_HWNDFIRST:
      return siblings.front();
    case GW_HWNDLAST:
      return siblings.back();
    case GW_HWNDNEXT:
      return it + 1 == siblings.end() ? nullptr : *(it + 1);
    case GW_HWNDPREV:
      return it == siblings.begin() ? nullptr : *(it - 1);
    default:
      return nullptr;
  }
}

// Looks at immediate children only; of several with the same id, the one created first wins.
CWnd* CWnd::GetDlgItem(int id) const {
  for (CWnd* child : m_children) {
    if (child->GetDlgCtrlID() == id) return child;
  }
  return nullptr;
}

int CWnd::SetDlgCtrlID(int id) {
  const int old = static_cast<int>(m_id);
  m_id = static_cast<UINT>(id);
  return old;
}

UINT CWnd::GetClassStyle() const {
  WNDCLASS wc;
  return GetClassInfo(m_className, &wc) ? wc.style : 0;
}

// A bit in both `remove` and `add` ends up set: 5 with 4 removed and 2 added gives 3.
BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT) {
  const DWORD old = m_style;
  m_style = (m_style & ~remove) | add;
  // The new bits are stored already, so ShowWindow and EnableWindow update the widget but see no
  // change, and send no WM_SHOWWINDOW, WM_CANCELMODE or WM_ENABLE.
  if ((remove & WS_VISIBLE) || (add & WS_VISIBLE)) ShowWindow((m_style & WS_VISIBLE) ? SW_SHOW : SW_HIDE);
  if ((remove & WS_DISABLED) || (add & WS_DISABLED)) EnableWindow(!(m_style & WS_DISABLED));
  return old != m_style;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT) {
  const DWORD old = m_exStyle;
  m_exStyle = (m_exStyle & ~remove) | add;
  return old != m_exStyle;
}

// The origin covers the left and top edges, the border the other two: a 200 by 100 widget with
// border 2 and a menu bar of 20 has a client area of 196 by 76.
void CWnd::GetClientRect(LPRECT rect) const {
  if (!rect) return;
  QWidget* w = GetWidget();
  if (!w) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  const QPoint origin = kit::ClientOrigin(this);
  const int border = m_state->border;
  *rect = RECT{0, 0, std::max(0, w->width() - origin.x() - border), std::max(0, w->height() - origin.y() - border)};
}

void CWnd::GetWindowRect(LPRECT rect) const {
  if (!rect) return;
  QWidget* w = GetWidget();
  if (!w) {
    *rect = RECT{0, 0, 0, 0};
    return;
  }
  if (w->isWindow()) {
    // QRect::right() is left + width - 1, while a RECT's right edge is exclusive, so the width is
    // added by hand: left 100 and width 50 give 150.
    const QRect frame = w->frameGeometry();
    *rect = RECT{frame.left(), frame.top(), frame.left() + frame.width(), frame.top() + frame.height()};
    return;
  }
  const QPoint origin = w->mapToGlobal(QPoint(0, 0));
  *rect = RECT{origin.x(), origin.y(), origin.x() + w->width(), origin.y() + w->height()};
}

void CWnd::ClientToScreen(LPPOINT point) const {
  QWidget* w = GetWidget();
  if (!point || !w) return;
  const QPoint p = w->mapToGlobal(QPoint(point->x, point->y) + kit::ClientOrigin(this));
  *point = POINT{p.x(), p.y()};
}

void CWnd::ClientToScreen(LPRECT rect) const {
  if (!rect) return;
  // Treats left/top and right/bottom as two points, which relies on RECT holding its members in
  // that order with POINT's layout.
  ClientToScreen(reinterpret_cast<LPPOINT>(&rect->left));
  ClientToScreen(reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ScreenToClient(LPPOINT point) const {
  QWidget* w = GetWidget();
  if (!point || !w) return;
  const QPoint p = w->mapFromGlobal(QPoint(point->x, point->y)) - kit::ClientOrigin(this);
  *point = POINT{p.x(), p.y()};
}

void CWnd::ScreenToClient(LPRECT rect) const {
  if (!rect) return;
  ScreenToClient(reinterpret_cast<LPPOINT>(&rect->left));
  ScreenToClient(reinterpret_cast<LPPOINT>(&rect->right));
}

// A null `to` stands for the screen, so the points stay in screen coordinates.
void CWnd::MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const {
  for (UINT i = 0; i < count; ++i) {
    ClientToScreen(&points[i]);
    if (to) to->ScreenToClient(&points[i]);
  }
}

void CWnd::MapWindowPoints(CWnd* to, LPRECT rect) const { MapWindowPoints(to, reinterpret_cast<LPPOINT>(rect), 2); }

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  QWidget* w = GetWidget();
  if (!w) return;
  MINMAXINFO info{};
  // These are the limits when no handler changes them: minimum 0, maximum 32768.
  info.ptMaxTrackSize = POINT{1 << 15, 1 << 15};
  ::SendMessage(m_hWnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
  if (!m_hWnd) return;
  // If a handler sets a minimum of 300, a requested width of 200 becomes 300. std::clamp requires
  // that the minimum not exceed the maximum, so handlers must keep them in that order.
  width = std::clamp(width, std::max(0, static_cast<int>(info.ptMinTrackSize.x)),
                     std::max(0, static_cast<int>(info.ptMaxTrackSize.x)));
  height = std::clamp(height, std::max(0, static_cast<int>(info.ptMinTrackSize.y)),
                      std::max(0, static_cast<int>(info.ptMaxTrackSize.y)));
  const bool resized = w->width() != width || w->height() != height;
  if (w->isWindow()) {
    // For a top-level widget, move places the outer frame while resize sets the size without it.
    w->move(x, y);
    w->resize(width, height);
  } else {
    w->setGeometry(QRect(QPoint(x, y) + parentOrigin(this), QSize(width, height)));
  }
  // Qt tells a hidden widget of its new size only when it is shown.
  if (resized && !w->isVisible()) {
    State().backBuffer = QImage();
    Invalidate();
    kit::SendClientSize(this, SIZE_RESTORED);
  }
  // The WM_SIZE above may have destroyed the window. The parent is painted too, since a move
  // uncovers part of it.
  if (repaint && m_hWnd) {
    Invalidate();
    if (m_parent) m_parent->Invalidate();
  }
}

void CWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (rect) MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
}

BOOL CWnd::SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  RECT now;
  GetWindowRect(&now);
  if (m_parent) m_parent->ScreenToClient(&now);
  if (flags & SWP_NOMOVE) {
    x = now.left;
    y = now.top;
  }
  if (flags & SWP_NOSIZE) {
    cx = now.right - now.left;
    cy = now.bottom - now.top;
  }
  if (!(flags & SWP_NOMOVE) || !(flags & SWP_NOSIZE)) MoveWindow(x, y, cx, cy, !(flags & SWP_NOREDRAW));
  // This changes the stacking of the widget, not the order of m_children that GetWindow reads.
  if (!(flags & SWP_NOZORDER) && insertAfter == nullptr) w->raise();
  // Showing comes after the move, so the window appears in its final place.
  if (flags & SWP_SHOWWINDOW) ShowWindow(SW_SHOW);
  if (flags & SWP_HIDEWINDOW) ShowWindow(SW_HIDE);
  return TRUE;
}

void CWnd::CenterWindow(CWnd* alternateOwner) {
  QWidget* w = GetWidget();
  if (!w) return;
  RECT area;
  if (alternateOwner && alternateOwner->GetWidget()) {
    alternateOwner->GetWindowRect(&area);
  } else if (m_parent && IsChild()) {
    m_parent->GetClientRect(&area);
  } else {
    QScreen* screen = w->screen() ? w->screen() : QGuiApplication::primaryScreen();
    const QRect r = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 1024);
    area = RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
  }
  RECT mine;
  GetWindowRect(&mine);
  const int width = mine.right - mine.left, height = mine.bottom - mine.top;
  const int x = area.left + (area.right - area.left - width) / 2;
  const int y = area.top + (area.bottom - area.top - height) / 2;
  // The position was worked out with the frame included, but MoveWindow takes a top-level size
  // without it, hence the widget's own size here.
  MoveWindow(x, y, w->width(), w->height(), FALSE);
}

// The widget gets the region as its mask, and the object itself is kept so that it can be deleted
// later. Without a window the call returns before taking ownership.
int CWnd::SetWindowRgn(HRGN region, BOOL redraw) {
  QWidget* w = GetWidget();
  if (!w) return 0;
  if (region) {
    w->setMask(region->GetQRegion());
  } else {
    w->clearMask();
  }
  // The same region given again stays; any other one it held goes.
  if (m_state->region.get() != region) m_state->region.reset(region);
  if (redraw && m_parent) m_parent->Invalidate();
  return 1;
}

// The font travels as a pointer in wParam, and GetFont casts the answer to WM_GETFONT back, so
// whoever answers these messages decides which font the window has.
void CWnd::SetFont(CFont* font, BOOL redraw) { SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font), redraw); }

CFont* CWnd::GetFont() const { return reinterpret_cast<CFont*>(::SendMessage(m_hWnd, WM_GETFONT, 0, 0)); }

void CWnd::SetRedraw(BOOL redraw) { SendMessage(WM_SETREDRAW, redraw, 0); }

// Returns whether the window's own WS_VISIBLE bit was set before, whatever its parents' state.
// Every command but SW_HIDE counts as showing, minimizing included.
BOOL CWnd::ShowWindow(int command) {
  QWidget* w = GetWidget();
  if (!w) return FALSE;
  const BOOL wasVisible = (m_style & WS_VISIBLE) != 0;
  const bool show = command != SW_HIDE;
  // Sent only on a real change, and before the style bit and widget follow.
  if (show != static_cast<bool>(wasVisible)) ::SendMessage(m_hWnd, WM_SHOWWINDOW, show, 0);
  if (!m_hWnd) return wasVisible;
  m_style = show ? (m_style | WS_VISIBLE) : (m_style & ~WS_VISIBLE);
  switch (command) {
    case SW_HIDE:
      w->hide();
      break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
      w->showMinimized();
      break;
    case SW_SHOWMAXIMIZED:
      w->showMaximized();
      break;
    case SW_RESTORE:
      w->showNormal();
      break;
    default:
      w->show();
      break;
  }
  if (show) Invalidate();
  return wasVisible;
}

// Each window up to the first top-level one must be visible, so a shown button in a hidden panel
// answers FALSE. The owner of a top-level window does not count.
BOOL CWnd::IsWindowVisible() const {
  for (const CWnd* w = this; w; w = w->m_parent) {
    if (!w->m_hWnd || !(w->m_style & WS_VISIBLE)) return FALSE;
    if (!w->IsChild()) break;
  }
  return TRUE;
}

// Returns whether the window was disabled before, not whether the call succeeded.
BOOL CWnd::EnableWindow(BOOL enable) {
  const BOOL wasDisabled = (m_style & WS_DISABLED) != 0;
  if (!m_hWnd) return wasDisabled;
  // A window going out of input first ends what it holds, its capture.
  if (!enable && !wasDisabled) ::SendMessage(m_hWnd, WM_CANCELMODE, 0, 0);
  if (!m_hWnd) return wasDisabled;
  m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
  // A child's Qt widgets grey with it; a top-level window (one a modal run
  // takes out of input, say) keeps its look, and the kit's input path holds
  // its input back (input.cpp).
  if (QWidget* w = GetWidget(); w && IsChild()) w->setEnabled(enable);
  // Equal values mean a change: was disabled (1) and enable (1), or was enabled (0) and disable
  // (0).
  if (static_cast<bool>(wasDisabled) == static_cast<bool>(enable)) ::SendMessage(m_hWnd, WM_ENABLE, enable, 0);
  return wasDisabled;
}

BOOL CWnd::IsWindowEnabled() const { return m_hWnd && !(m_style & WS_DISABLED); }

// A child answers for its top-level window here, whereas IsZoomed is FALSE for any child.
BOOL CWnd::IsIconic() const {
  QWidget* w = GetWidget();
  return w && w->window()->isMinimized();
}

BOOL CWnd::IsZoomed() const {
  QWidget* w = GetWidget();
  return w && w->isWindow() && w->isMaximized();
}

void CWnd::SetWindowText(LPCTSTR text) {
  if (!m_hWnd) return;
  // WM_SETTEXT's default processing stores the text.
  ::SendMessage(m_hWnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : u""));
}

// `size` includes the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
int CWnd::GetWindowText(LPTSTR buffer, int size) const {
  if (!buffer || size <= 0) return 0;
  const int n = std::min(size - 1, m_text.GetLength());
  std::copy_n(m_text.GetString(), n, buffer);
  buffer[n] = 0;
  return n;
}

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapse, void*) {
  if (!m_hWnd) return 0;
  // An id already in use keeps its timer, which start below restarts with the new period.
  auto& timer = m_state->timers[id];
  if (!timer) {
    timer = std::make_unique<QTimer>();
    // The lambda holds the handle rather than the object, so a late timeout cannot reach a window
    // that is gone.
    const HWND self = m_hWnd;
    QObject::connect(timer.get(), &QTimer::timeout, [self, id] { ::SendMessage(self, WM_TIMER, id, 0); });
  }
  // A QTimer with interval 0 fires on every pass of the event loop, so the shortest period is 1
  // ms.
  timer->start(static_cast<int>(std::max<UINT>(elapse, 1)));
  return id;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  auto it = m_state->timers.find(id);
  if (it == m_state->timers.end()) return FALSE;
  // A timer may be stopped from its own WM_TIMER: stop now, free later.
  it->second->stop();
  it->second.release()->deleteLater();
  m_state->timers.erase(it);
  return TRUE;
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::SendMessage(m_hWnd, message, wParam, lParam);
}

void CWnd::SendMessageToDescendants(UINT message, WPARAM wParam, LPARAM lParam) {
  for (CWnd* child : std::vector<CWnd*>(m_children)) {
    // The handle is read before the send, because the message may destroy the child; FromHandle
    // then gives null and its branch is skipped.
    const HWND h = child->GetSafeHwnd();
    ::SendMessage(h, message, wParam, lParam);
    if (CWnd* still = CWnd::FromHandle(h)) still->SendMessageToDescendants(message, wParam, lParam);
  }
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::PostMessage(m_hWnd, message, wParam, lParam);
}
