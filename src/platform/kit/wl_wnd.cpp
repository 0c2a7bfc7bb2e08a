/*
 * Keeps windowless controls in their host window's list, routes the host's mouse messages to them
 * and carries out the kit's own dragging and sizing. RouteWindowless picks the target by capture
 * or by topmost hit, updates the host's hover state, and then forward asks the host first and the
 * control's OnKitMouse second. Host handlers run in the middle of these steps and may destroy the
 * control, so code that goes on afterwards compares serials through the map of live controls. A
 * single capture pointer, shared by all hosts, overrides the hit test and is paired with the
 * host's window capture. A control joins a host in Create, leaves it in DestroyWindow or
 * DetachFromHost, and may then be created again.
 */
#include "wl_wnd.h"

#include <unordered_map>

#include "dc.h"
#include "kit_widget.h"

namespace {

// Counting from 1 leaves 0 free to mean "no control". Serials are not reused, so a new control at
// a freed address is not mistaken for the old one.
unsigned long long g_nextSerial = 1;
// Never destroyed: a control may be a global that goes after exit.
std::unordered_map<unsigned long long, LibUIDK::CWLWnd*>& liveControls() {
  static auto& c = *new std::unordered_map<unsigned long long, LibUIDK::CWLWnd*>;
  return c;
}
// Set only to a created control and cleared before that control leaves its host, so it does not
// outlive its holder.
LibUIDK::CWLWnd* g_wlCapture = nullptr;

// Messages not listed here, such as WM_RBUTTONUP, stay with the host window. WM_MOUSELEAVE reaches
// a control through leave instead.
bool isForwarded(UINT message) {
  return message == WM_MOUSEMOVE || message == WM_LBUTTONDOWN || message == WM_LBUTTONUP ||
         message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDOWN;
}

// PtInRect leaves out the right and bottom edges: a rectangle from 0 to 10 contains 9 but not 10,
// so adjoining controls do not both claim a point.
bool contains(const RECT& r, POINT p) { return PtInRect(&r, p) != FALSE; }

// Coordinates turn negative when a captured control gets a move to its left or above it. The
// 16-bit casts keep the sign for GET_X_LPARAM: -5 is packed as 0xFFFB and read back as -5.
LPARAM packPoint(int x, int y) {
  return MAKELPARAM(static_cast<WORD>(static_cast<short>(x)), static_cast<WORD>(static_cast<short>(y)));
}

// Decision: list order is both paint order and hit order: the last control
// drawn lies on top and is hit first.
template <class Accept>
LibUIDK::CWLWnd* topmostAt(const std::vector<LibUIDK::CWLWnd*>& list, POINT client, Accept accept) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    LibUIDK::CWLWnd* control = *it;
    if (!control->IsWindowVisible() || !accept(control)) continue;
    RECT r;
    control->GetRectInParent(&r);
    if (!contains(r, client)) continue;
    // The windowless parent only bounds the hit area; it may itself be hidden.
    if (LibUIDK::CWLWnd* clip = control->GetWLParent()) {
      clip->GetRectInParent(&r);
      if (!contains(r, client)) continue;
    }
    return control;
  }
  return nullptr;
}

HCURSOR cursorForHit(int code) {
  switch (code) {
    case HTLEFT:
    case HTRIGHT:
      return LoadCursor(nullptr, IDC_SIZEWE);
    case HTTOP:
    case HTBOTTOM:
      return LoadCursor(nullptr, IDC_SIZENS);
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      return LoadCursor(nullptr, IDC_SIZENWSE);
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      return LoadCursor(nullptr, IDC_SIZENESW);
    default:
      // Null tells HitTestDragZone to leave the cursor as it is.
      return nullptr;
  }
}

// Forwards one mouse message of `control` to its host and, when the host did
// not answer, lets the kit handle it. The control may be destroyed by any
// handler on the way; it is never touched again then.
void forward(CWnd* host, LibUIDK::CWLWnd* control, UINT message, WPARAM wParam, POINT hostPoint) {
  // Taken before the first send, because the control's pointer may not be read after it until the
  // serial has been found again.
  const unsigned long long serial = control->GetSerial();
  RECT rect;
  control->GetRectInParent(&rect);
  const CPoint pt(hostPoint.x - rect.left, hostPoint.y - rect.top);
  // Stored before the host is told, so that its handler can already read the press point.
  if (message == WM_LBUTTONDOWN) control->SetPressPoint(pt);
  LibUIDK::WLMOUSE record{wParam, packPoint(pt.x, pt.y), control};
  // The host gets the offset message number with the control's id. A non-zero answer means it
  // dealt with the message, and the kit does nothing more. The record is on the stack and valid
  // only during the call.
  const LRESULT answer = ::SendMessage(host->GetSafeHwnd(), WM_IUI_WLMOUSE_BASE + message, control->GetDlgCtrlID(),
                                       reinterpret_cast<LPARAM>(&record));
  if (answer != 0 || !LibUIDK::CWLWnd::FromSerial(serial)) return;
  if (message == WM_MOUSELEAVE) return;
  // The hit test is virtual and sets the cursor, so an override may run other code; hence the
  // second look at the serial.
  const int code = control->HitTestDragZone(pt.x, pt.y, TRUE);
  if (!LibUIDK::CWLWnd::FromSerial(serial)) return;
  control->OnKitMouse(message, wParam, pt, code);
}

// The host hears of it first, then the control itself (a hover look ends).
void leave(CWnd* host, LibUIDK::CWLWnd* control) {
  const unsigned long long serial = control->GetSerial();
  LibUIDK::WLMOUSE record{0, 0, control};
  ::SendMessage(host->GetSafeHwnd(), WM_IUI_WLMOUSE_BASE + WM_MOUSELEAVE, control->GetDlgCtrlID(),
                reinterpret_cast<LPARAM>(&record));
  if (LibUIDK::CWLWnd::FromSerial(serial)) control->WindowProc(WM_MOUSELEAVE, 0, 0);
}

}  // namespace

namespace kit {

// True means the message is used up; false leaves it to the host window itself.
bool RouteWindowless(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!isForwarded(message)) return false;
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  LibUIDK::CWLWnd* control = WindowlessUnderMouse(wnd, pt);
  WndState& state = wnd->State();
  // Any message tells where the pointer is now.
  if (state.hover != control) {
    LibUIDK::CWLWnd* old = state.hover;
    // The new hover is stored before the leave message goes out. If the leave handler destroys the
    // new control, RemoveWindowless finds it here and clears it.
    state.hover = control;
    const unsigned long long serial = control ? control->GetSerial() : 0;
    if (old) leave(wnd, old);
    // The leave handler may have ended the host or the new control. The message then has no target
    // left and counts as handled.
    if (!CWnd::FromHandle(wnd->GetSafeHwnd())) return true;
    if (control && !LibUIDK::CWLWnd::FromSerial(serial)) return true;
  }
  if (!control) return false;
  forward(wnd, control, message, wParam, pt);
  return true;
}

void WindowlessLeave(CWnd* wnd) {
  WndState& state = wnd->State();
  LibUIDK::CWLWnd* old = state.hover;
  // A control with the capture still receives moves from outside the host, so its hover goes on
  // until RouteWindowless finds another control or none.
  if (!old || old == g_wlCapture) return;
  state.hover = nullptr;
  leave(wnd, old);
}

void DetachWindowless(CWnd* wnd) {
  // Walks a copy, because DetachFromHost takes each control off the host's list.
  for (LibUIDK::CWLWnd* control : std::vector<LibUIDK::CWLWnd*>(wnd->GetWindowlessChildren())) {
    control->DetachFromHost();
  }
}

LibUIDK::CWLWnd* WindowlessUnderMouse(CWnd* wnd, POINT client) {
  // The capture counts only for the holder's own host. Neither the control's rectangle nor its
  // visibility is looked at then.
  if (g_wlCapture && g_wlCapture->GetParent() == wnd) return g_wlCapture;
  // Controls that refuse the mouse, such as text or disabled ones, are passed over, so the one
  // beneath gets the message.
  return topmostAt(wnd->GetWindowlessChildren(), client, [](const LibUIDK::CWLWnd* c) { return c->TakesMouse(); });
}

LRESULT DefaultSetCursor(CWnd* wnd, WPARAM wParam, LPARAM lParam) {
  // As on Windows, a child's parent is asked first.
  if (CWnd* parent = wnd->GetParent(); parent && wnd->IsChild()) {
    if (parent->SendMessage(WM_SETCURSOR, wParam, lParam)) return TRUE;
  }
  // The parent's handler may have destroyed this window; TRUE ends the handling here.
  if (!CWnd::FromHandle(wnd->GetSafeHwnd())) return TRUE;
  WNDCLASS wc;
  // The answer stays FALSE even after the class cursor was set. When a parent was asked on behalf
  // of its child, the child therefore goes on and sets its own cursor over the parent's.
  if (LOWORD(lParam) == HTCLIENT && GetClassInfo(wnd->GetClassName(), &wc) && wc.hCursor) SetCursor(wc.hCursor);
  return FALSE;
}

}  // namespace kit

// The host window's list.

void CWnd::AddWindowless(LibUIDK::CWLWnd* control) {
  // The control keeps its own list position. A std::list iterator stays valid while other entries
  // come and go, so removing or moving a control needs no search.
  control->m_hostPlace = m_windowless.insert(m_windowless.end(), control);
  m_windowlessChanged = true;
}

void CWnd::RemoveWindowless(LibUIDK::CWLWnd* control) {
  m_windowless.erase(control->m_hostPlace);
  m_windowlessChanged = true;
  // Without this the next mouse move would send a leave message to a control no longer in the
  // list.
  if (m_state->hover == control) m_state->hover = nullptr;
}

// The vector is a cached copy of the list, rebuilt only after a change. A rebuild rewrites the
// same vector, so a loop that may alter the list must walk its own copy.
const std::vector<LibUIDK::CWLWnd*>& CWnd::GetWindowlessChildren() const {
  if (!m_windowlessChanged) return m_windowlessOrder;
  m_windowlessOrder.assign(m_windowless.begin(), m_windowless.end());
  m_windowlessChanged = false;
  return m_windowlessOrder;
}

void CWnd::MoveWindowlessBefore(LibUIDK::CWLWnd* control, LibUIDK::CWLWnd* before) {
  if (!control || control->GetParent() != this || control == before) return;
  // A null `before`, or one on another host, means the end of the list, which is the top. With A,
  // B, C in the list, moving C before A gives C, A, B: C is then drawn first and hit last.
  const auto at = before && before->GetParent() == this ? before->m_hostPlace : m_windowless.end();
  // Splicing relinks the same node, so the control's m_hostPlace stays valid.
  m_windowless.splice(at, m_windowless, control->m_hostPlace);
  m_windowlessChanged = true;
}

// Unlike WindowlessUnderMouse this ignores the capture and also finds disabled controls and text.
LibUIDK::CWLWnd* CWnd::WindowlessFromPoint(POINT client) const {
  return topmostAt(GetWindowlessChildren(), client, [](const LibUIDK::CWLWnd*) { return true; });
}

namespace LibUIDK {

CWLWnd::CWLWnd() : m_serial(g_nextSerial++) { liveControls()[m_serial] = this; }

CWLWnd::~CWLWnd() {
  // In a destructor this calls CWLWnd's own DestroyWindow, not an override. The serial is still
  // registered while the control leaves its host.
  DestroyWindow();
  liveControls().erase(m_serial);
}

CWLWnd* CWLWnd::FromSerial(unsigned long long serial) {
  auto it = liveControls().find(serial);
  return it == liveControls().end() ? nullptr : it->second;
}

BOOL CWLWnd::Create(LPCTSTR className, LPCTSTR windowText, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                    CWLWnd* wlParent) {
  // A control already on a host is refused; it must be destroyed before it can be created again.
  if (IsCreated() || !parent || !parent->GetSafeHwnd()) return FALSE;
  m_className = className;
  m_text = windowText;
  m_style = style;
  m_rect = rect;
  m_id = id;
  m_parent = parent;
  m_wlParent = wlParent;
  if (wlParent) {
    // The control goes in front of its siblings. Their order has no effect on painting or hits,
    // which follow the host's list.
    m_nextWLSibling = wlParent->m_firstWLChild;
    if (m_nextWLSibling) m_nextWLSibling->m_prevWLSibling = this;
    wlParent->m_firstWLChild = this;
  }
  // Comes after all fields are set, so the host's WM_IUI_WL_CREATED handler finds a complete
  // control that is already in the list.
  parent->AddWindowless(this);
  ::SendMessage(parent->GetSafeHwnd(), WM_IUI_WL_CREATED, 0, reinterpret_cast<LPARAM>(this));
  return TRUE;
}

BOOL CWLWnd::DestroyWindow() {
  if (!IsCreated()) return FALSE;
  // Repainting and releasing the capture both need m_parent, so they must come before LeaveHost
  // clears it.
  Invalidate();
  if (g_wlCapture == this) ReleaseWindowlessCapture();
  LeaveHost();
  return TRUE;
}

// The host is on its way out, so nothing is repainted and the window capture is left alone; only
// the pointer to the holder is dropped.
void CWLWnd::DetachFromHost() {
  if (g_wlCapture == this) g_wlCapture = nullptr;
  LeaveHost();
}

void CWLWnd::LeaveHost() {
  m_parent->RemoveWindowless(this);
  // Without a previous sibling this control is the parent's first child, and the parent's head
  // pointer moves on to the next one.
  if (m_wlParent) {
    (m_prevWLSibling ? m_prevWLSibling->m_nextWLSibling : m_wlParent->m_firstWLChild) = m_nextWLSibling;
    if (m_nextWLSibling) m_nextWLSibling->m_prevWLSibling = m_prevWLSibling;
    m_prevWLSibling = m_nextWLSibling = nullptr;
  }
  ReleaseWLChildren();
  m_parent = nullptr;
  m_wlParent = nullptr;
  // Ends a drag in progress, so it cannot carry on if the control is created again.
  m_dragCode = 0;
}

// The children stay, no longer bounded by this control.
void CWLWnd::ReleaseWLChildren() {
  while (CWLWnd* child = m_firstWLChild) {
    m_firstWLChild = child->m_nextWLSibling;
    child->m_wlParent = child->m_prevWLSibling = child->m_nextWLSibling = nullptr;
  }
}

LRESULT CWLWnd::WindowProc(UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_IUI_WL_DRAW) return Draw(reinterpret_cast<CDC*>(wParam));
  if (message == WM_IUI_WL_GET_DRAG_MODE) return m_dragMode;
  return 0;
}

int CWLWnd::Draw(CDC*) { return 0; }

int CWLWnd::HitTestDragZone(int x, int y, BOOL setCursor) {
  const int width = m_rect.right - m_rect.left, height = m_rect.bottom - m_rect.top;
  // Points outside do occur, since a captured control gets moves from anywhere. The early return
  // also leaves the cursor unchanged.
  if (x < 0 || y < 0 || x >= width || y >= height) return HTNOWHERE;
  int code = HTCLIENT;
  const int b = m_sizingBorder;
  if ((m_style & WS_THICKFRAME) && b > 0) {
    // Corners are tested before edges. In a control of 100 by 40 with a border of 4, the point (2,
    // 2) gives HTTOPLEFT and (98, 20) gives HTRIGHT, because 98 >= 96.
    const bool left = x < b, right = x >= width - b, top = y < b, bottom = y >= height - b;
    if (top && left) code = HTTOPLEFT;
    else if (top && right) code = HTTOPRIGHT;
    else if (bottom && left) code = HTBOTTOMLEFT;
    else if (bottom && right) code = HTBOTTOMRIGHT;
    else if (left) code = HTLEFT;
    else if (right) code = HTRIGHT;
    else if (top) code = HTTOP;
    else if (bottom) code = HTBOTTOM;
  }
  // The sizing border wins over the caption part, so a control with both can still be sized at its
  // top edge. A caption height of 0 matches no row.
  if (code == HTCLIENT && (m_captionHeight < 0 || y < m_captionHeight)) code = HTCAPTION;
  if (setCursor) {
    if (HCURSOR c = cursorForHit(code)) SetCursor(c);
  }
  return code;
}

// Works from the rectangle and point at the press, not from the last move, so refused or altered
// moves add up to no drift. With code HTRIGHT, a press at x 50 and the pointer now at x 60, a
// right edge of 100 becomes 110.
RECT CWLWnd::DraggedRect(CPoint hostPoint) const {
  const int dx = hostPoint.x - m_dragStart.x, dy = hostPoint.y - m_dragStart.y;
  RECT r = m_dragRect;
  switch (m_dragCode) {
    case HTCAPTION:
      OffsetRect(&r, dx, dy);
      break;
    case HTLEFT:
      r.left += dx;
      break;
    case HTRIGHT:
      r.right += dx;
      break;
    case HTTOP:
      r.top += dy;
      break;
    case HTBOTTOM:
      r.bottom += dy;
      break;
    case HTTOPLEFT:
      r.left += dx;
      r.top += dy;
      break;
    case HTTOPRIGHT:
      r.right += dx;
      r.top += dy;
      break;
    case HTBOTTOMLEFT:
      r.left += dx;
      r.bottom += dy;
      break;
    case HTBOTTOMRIGHT:
      r.right += dx;
      r.bottom += dy;
      break;
    default:
      break;
  }
  // A sized control keeps at least one pixel.
  if (r.right <= r.left) r.right = r.left + 1;
  // Dragging the bottom edge of a control from 10 to 30 up by 25 gives a bottom of 5, which is
  // raised to 11.
  if (r.bottom <= r.top) r.bottom = r.top + 1;
  return r;
}

// The kit moves a control itself for hit code HTCAPTION (only inside the
// caption part) and sizes it for the edge codes 10-17. Program codes of 20
// and above keep the kit out. Sequence: WLN_BEGIN_DRAG at the press, then
// per move WLN_MOVING (the host may rewrite the rectangle or refuse with a
// non-zero answer) and WLN_MOVED, and WLN_END_DRAG at the release.
void CWLWnd::OnKitMouse(UINT message, WPARAM wParam, CPoint pt, int hitCode) {
  const unsigned long long serial = m_serial;
  // Dragging is measured in host coordinates, because the control's own origin moves along with
  // it.
  const CPoint hostPoint(pt.x + m_rect.left, pt.y + m_rect.top);
  if (message == WM_LBUTTONDOWN) {
    // The caption part is checked again because HitTestDragZone is virtual, and an override may
    // answer HTCAPTION for a point below it.
    const bool caption = hitCode == HTCAPTION && (m_captionHeight < 0 || pt.y < m_captionHeight);
    const bool sizing = hitCode >= HTLEFT && hitCode <= HTBOTTOMRIGHT;
    if (!caption && !sizing) return;
    m_dragCode = hitCode;
    m_dragStart = hostPoint;
    m_dragRect = m_rect;
    SetWindowlessCapture(this);
    NMWLDRAG begin{{}, this};
    Notify(WLN_BEGIN_DRAG, &begin.hdr);
    return;
  }
  if (!m_dragCode) return;
  // Moves without the left button change nothing, but the drag stays open until WM_LBUTTONUP.
  if (message == WM_MOUSEMOVE && (wParam & MK_LBUTTON)) {
    NMWLMOVE moving{{}, DraggedRect(hostPoint), this};
    if (EqualRect(&moving.rcNew, &m_rect)) return;
    // The serial is looked up before IsCreated, which would read a destroyed object. A refusal
    // affects only this step; the next move asks again.
    if (Notify(WLN_MOVING, &moving.hdr) != 0 || !FromSerial(serial) || !IsCreated()) return;
    // Silences MoveWindow's own WLN_MOVED, so that the host gets exactly one per step, sent below
    // even when move notifications are off. The setting is restored before that send, since the
    // host's handler may destroy the control.
    const bool notify = m_moveNotify;
    m_moveNotify = false;
    MoveWindow(&moving.rcNew, TRUE);
    m_moveNotify = notify;
    NMWLMOVE moved{{}, m_rect, this};
    Notify(WLN_MOVED, &moved.hdr);
    return;
  }
  if (message == WM_LBUTTONUP) {
    // Cleared before the notification, so IsDragging already answers false in the host's
    // WLN_END_DRAG handler.
    m_dragCode = 0;
    if (g_wlCapture == this) ReleaseWindowlessCapture();
    NMWLDRAG end{{}, this};
    Notify(WLN_END_DRAG, &end.hdr);
  }
}

// Fills the header itself. Each record has its header as first member, so the host can cast the
// WM_NOTIFY lParam to the full record. Without a host it answers 0, the same as a host that raises
// no objection.
LRESULT CWLWnd::Notify(UINT code, NMHDR* header) {
  if (!IsCreated()) return 0;
  *header = NMHDR{m_parent->GetSafeHwnd(), m_id, code};
  return ::SendMessage(m_parent->GetSafeHwnd(), WM_NOTIFY, m_id, reinterpret_cast<LPARAM>(header));
}

void CWLWnd::SetWindowText(LPCTSTR text) {
  m_text = text;
  Invalidate();
}

void CWLWnd::GetWindowRect(LPRECT rect) const {
  *rect = m_rect;
  // A control without a host has no screen position and answers its stored rectangle.
  if (m_parent) m_parent->ClientToScreen(rect);
}

void CWLWnd::GetClientRect(LPRECT rect) const {
  *rect = RECT{0, 0, m_rect.right - m_rect.left, m_rect.bottom - m_rect.top};
}

void CWLWnd::MoveWindow(LPCRECT rect, BOOL repaint) {
  if (!rect) return;
  // Invalidates before and after the change, so both the area left behind and the new one are
  // repainted.
  if (repaint) Invalidate();
  m_rect = *rect;
  if (repaint) Invalidate();
  if (m_moveNotify && IsCreated()) {
    NMWLMOVE moved{{}, m_rect, this};
    Notify(WLN_MOVED, &moved.hdr);
  }
}

void CWLWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  const RECT r{x, y, x + width, y + height};
  // Calls the virtual overload, so a derived class that overrides it sees these moves too.
  MoveWindow(&r, repaint);
}

void CWLWnd::Invalidate() {
  if (m_parent) m_parent->InvalidateRect(&m_rect, FALSE);
}

BOOL CWLWnd::EnableWindow(BOOL enable) {
  const BOOL wasDisabled = (m_style & WS_DISABLED) != 0;
  m_style = enable ? (m_style & ~WS_DISABLED) : (m_style | WS_DISABLED);
  // A control going out of input ends its capture, as a window does; then
  // nothing routes the mouse to it.
  if (!enable && g_wlCapture == this) ReleaseWindowlessCapture();
  // Repaints only on a real change: a disabled control being enabled, or an enabled one being
  // disabled. Equal flags mean just that, since one holds the old disabled state and the other the
  // new enabled state.
  if (static_cast<bool>(wasDisabled) == static_cast<bool>(enable)) Invalidate();
  return wasDisabled;
}

BOOL CWLWnd::ShowWindow(int command) {
  const BOOL wasVisible = (m_style & WS_VISIBLE) != 0;
  // Any command other than SW_HIDE shows the control. The answer is whether it was visible before.
  m_style = command == SW_HIDE ? (m_style & ~WS_VISIBLE) : (m_style | WS_VISIBLE);
  if (g_wlCapture == this && command == SW_HIDE) ReleaseWindowlessCapture();
  Invalidate();
  return wasVisible;
}

std::intptr_t CWLWnd::GetProp(LPCTSTR name) const {
  auto it = m_props.find(name ? name : u"");
  return it == m_props.end() ? 0 : it->second;
}

void SetWindowlessCapture(CWLWnd* control) {
  if (!control || !control->IsCreated()) return;
  g_wlCapture = control;
  // The host holds the window capture, so moves outside it still come.
  if (CWnd::GetCapture() != control->GetParent()) control->GetParent()->SetCapture();
}

void ReleaseWindowlessCapture() {
  CWLWnd* control = g_wlCapture;
  // Cleared before ReleaseCapture, so code run by that call already sees no holder. The window
  // capture is released only if this host still has it; another window's capture is left in place.
  g_wlCapture = nullptr;
  if (control && control->GetParent() && CWnd::GetCapture() == control->GetParent()) ReleaseCapture();
}

CWLWnd* GetWindowlessCapture() { return g_wlCapture; }

std::intptr_t GetWindowlessProp(const CWLWnd* control, LPCTSTR name) { return control ? control->GetProp(name) : 0; }

void SetWindowlessProp(CWLWnd* control, LPCTSTR name, std::intptr_t value) {
  if (control) control->SetProp(name, value);
}

LRESULT DrawWindowlessCtrl(CDC* pDC, CWLWnd* control) {
  // Goes through WindowProc and not straight to Draw, so a derived class can handle the draw
  // message itself. A null control answers 0.
  return control ? control->WindowProc(WM_IUI_WL_DRAW, reinterpret_cast<WPARAM>(pDC), 0) : 0;
}

}  // namespace LibUIDK
