// Kit windows: every CWnd is backed by a QWidget and answers Win32 messages
// through its window procedure, its event-handler table and its message map.
#pragma once

#include <list>
#include <memory>
#include <vector>

#include "cstring.h"
#include "geometry.h"
#include "kit_messages.h"
#include "message_core.h"
#include "ui_wnd_handler.h"

class QWidget;
class QImage;
class CWnd;
class CRgn;
class CDC;
using HRGN = CRgn*;

namespace LibUIDK {
class CWLWnd;
}
namespace kit {
struct WndState;
class KitWidget;
}  // namespace kit

struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};

struct CREATESTRUCT {
  void* lpCreateParams;
  HWND hwndParent;
  UINT_PTR hMenu;  // the control id of a child
  int cy;
  int cx;
  int y;
  int x;
  DWORD style;
  LPCTSTR lpszName;
  LPCTSTR lpszClass;
  DWORD dwExStyle;
};

struct MINMAXINFO {
  POINT ptReserved;
  POINT ptMaxSize;
  POINT ptMaxPosition;
  POINT ptMinTrackSize;
  POINT ptMaxTrackSize;
};

struct HCURSOR__;
using HCURSOR = HCURSOR__*;

// A window class: the kit keeps its name, class styles, cursor and the
// background as a system colour index + 1 (the Win32 convention; 0 none).
struct WNDCLASS {
  UINT style = 0;
  HCURSOR hCursor = nullptr;
  int background = 0;
  LPCTSTR lpszClassName = nullptr;
};

// Registering a name that exists already succeeds and keeps the first class,
// so every view may register the class it shares with its siblings.
BOOL AfxRegisterClass(const WNDCLASS* wc);
BOOL GetClassInfo(LPCTSTR className, WNDCLASS* wc);
// The class of windows created without a class name.
extern const char16_t* const KIT_DEFAULT_CLASS;

// Message maps: a table of entries per class, chained to the base's map. The
// first entry that matches, most derived map first, answers the message.
using AFX_PMSG = LRESULT (CWnd::*)(WPARAM wParam, LPARAM lParam);
struct AFX_MSGMAP_ENTRY {
  UINT message;
  UINT code;  // WM_COMMAND notification code or WM_NOTIFY code
  UINT idFirst;
  UINT idLast;
  AFX_PMSG pfn;
};
struct AFX_MSGMAP {
  const AFX_MSGMAP* pBase;
  std::vector<AFX_MSGMAP_ENTRY> entries;
};

template <class T>
AFX_MSGMAP_ENTRY MapMessage(UINT message, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {message, 0, 0, 0, static_cast<AFX_PMSG>(fn)};
}
template <class T>
AFX_MSGMAP_ENTRY MapCommand(UINT id, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {WM_COMMAND, 0, id, id, static_cast<AFX_PMSG>(fn)};
}
template <class T>
AFX_MSGMAP_ENTRY MapCommandRange(UINT first, UINT last, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {WM_COMMAND, 0, first, last, static_cast<AFX_PMSG>(fn)};
}
// A control notification carried by WM_COMMAND (EN_KILLFOCUS, BN_CLICKED...).
template <class T>
AFX_MSGMAP_ENTRY MapControl(UINT code, UINT id, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {WM_COMMAND, code, id, id, static_cast<AFX_PMSG>(fn)};
}
template <class T>
AFX_MSGMAP_ENTRY MapNotify(UINT code, UINT id, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {WM_NOTIFY, code, id, id, static_cast<AFX_PMSG>(fn)};
}
template <class T>
AFX_MSGMAP_ENTRY MapNotifyRange(UINT code, UINT first, UINT last, LRESULT (T::*fn)(WPARAM, LPARAM)) {
  return {WM_NOTIFY, code, first, last, static_cast<AFX_PMSG>(fn)};
}

// Whether a WM_COMMAND / WM_NOTIFY entry of a table or map matches. A command
// without a control window (menu or accelerator) counts as code 0.
bool MatchesCommandEntry(UINT code, UINT idFirst, UINT idLast, WPARAM wParam, LPARAM lParam);
bool MatchesNotifyEntry(UINT code, UINT idFirst, UINT idLast, LPARAM lParam);

// GetWindow relations and SetWindowPos flags.
constexpr UINT GW_HWNDFIRST = 0;
constexpr UINT GW_HWNDLAST = 1;
constexpr UINT GW_HWNDNEXT = 2;
constexpr UINT GW_HWNDPREV = 3;
constexpr UINT GW_OWNER = 4;
constexpr UINT GW_CHILD = 5;
constexpr UINT SWP_NOSIZE = 0x0001;
constexpr UINT SWP_NOMOVE = 0x0002;
constexpr UINT SWP_NOZORDER = 0x0004;
constexpr UINT SWP_NOREDRAW = 0x0008;
constexpr UINT SWP_NOACTIVATE = 0x0010;
constexpr UINT SWP_SHOWWINDOW = 0x0040;
constexpr UINT SWP_HIDEWINDOW = 0x0080;
// ChildWindowFromPoint's flags.
constexpr UINT CWP_ALL = 0x0000;
constexpr UINT CWP_SKIPINVISIBLE = 0x0001;
constexpr UINT CWP_SKIPDISABLED = 0x0002;
constexpr UINT WM_SETREDRAW = 0x000B;
constexpr UINT WM_SETFONT = 0x0030;
constexpr UINT WM_GETFONT = 0x0031;

class CFont;

class CDataExchange;

class CWnd : public CCoreWindow {
public:
  CWnd();
  ~CWnd() override;

  // Each Create gives a new handle, valid until DestroyWindow; before and
  // after, the object's handle is null, and messages to an old handle answer
  // 0 and reach no object.
  operator HWND() const { return m_hWnd; }
  static CWnd* FromHandle(HWND hWnd);

  virtual BOOL Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      void* createParams = nullptr);
  BOOL CreateEx(DWORD exStyle, LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                UINT id, void* createParams = nullptr);
  virtual BOOL DestroyWindow();

  // Dispatch.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  virtual BOOL PreTranslateMessage(MSG* pMsg);
  virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
  virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult);
  static const AFX_MSGMAP* GetThisMessageMap();
  virtual const AFX_MSGMAP* GetMessageMap() const { return GetThisMessageMap(); }
  // Dialog data exchange (controls/data_exchange.h): UpdateData runs
  // DoDataExchange and answers FALSE when a value failed.
  virtual void DoDataExchange(CDataExchange*) {}
  BOOL UpdateData(BOOL saveAndValidate = TRUE);
  // Default processing of the message being answered.
  LRESULT Default();
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  // To every descendant, parents before their children, in creation order.
  void SendMessageToDescendants(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  // The event handler in the window's handler slot; the window owns it.
  void SetHandler(std::unique_ptr<LibUIDK::CUIWndHandler> handler);
  LibUIDK::CUIWndHandler* GetHandler() const { return m_handler.get(); }

  // Relations.
  CWnd* GetParent() const { return m_parent; }
  CWnd* GetWindow(UINT relation) const;
  CWnd* GetTopWindow() const { return GetWindow(GW_CHILD); }
  CWnd* GetDlgItem(int id) const;
  const std::vector<CWnd*>& GetChildren() const { return m_children; }
  int GetDlgCtrlID() const { return static_cast<int>(m_id); }
  int SetDlgCtrlID(int id);
  const CString& GetClassName() const { return m_className; }
  UINT GetClassStyle() const;
  DWORD GetStyle() const { return m_style; }
  DWORD GetExStyle() const { return m_exStyle; }
  BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
  BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
  bool IsChild() const { return (m_style & WS_CHILD) != 0; }

  // Geometry: client rectangles start at (0, 0); window rectangles are in
  // screen coordinates.
  void GetClientRect(LPRECT rect) const;
  void GetWindowRect(LPRECT rect) const;
  void ClientToScreen(LPPOINT point) const;
  void ClientToScreen(LPRECT rect) const;
  void ScreenToClient(LPPOINT point) const;
  void ScreenToClient(LPRECT rect) const;
  void MapWindowPoints(CWnd* to, LPPOINT points, UINT count) const;
  void MapWindowPoints(CWnd* to, LPRECT rect) const;
  // A child moves in its parent's client coordinates, a top-level window on
  // the screen. WM_GETMINMAXINFO is asked first; the kit adds no minimum.
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  BOOL SetWindowPos(const CWnd* insertAfter, int x, int y, int cx, int cy, UINT flags);
  void CenterWindow(CWnd* alternateOwner = nullptr);
  // The window shows only inside the region (window coordinates) and owns
  // it from then on: it deletes the region when another replaces it or the
  // window is destroyed, so the caller must not touch it again. Null
  // removes it. On failure (no window) the region stays the caller's.
  int SetWindowRgn(HRGN region, BOOL redraw);
  // The immediate child under a point of the client area (the window itself
  // when no child is there, null outside it); CWP_SKIPINVISIBLE and
  // CWP_SKIPDISABLED pass over such children.
  CWnd* ChildWindowFromPoint(POINT point, UINT flags = CWP_ALL) const;
  // The deepest visible, enabled window under a screen point, or null.
  static CWnd* WindowFromPoint(POINT point);

  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const;
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const;
  BOOL IsIconic() const;
  BOOL IsZoomed() const;
  // WM_SETFONT and WM_GETFONT: the font the window draws its text in. The
  // window keeps the pointer, the caller the font; null is the system font.
  void SetFont(CFont* font, BOOL redraw = TRUE);
  CFont* GetFont() const;
  // WM_SETREDRAW: while off, nothing of the window or its children is
  // painted and what becomes invalid waits; on again, it paints.
  void SetRedraw(BOOL redraw = TRUE);
  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const { text = m_text; }
  int GetWindowText(LPTSTR buffer, int size) const;
  int GetWindowTextLength() const { return m_text.GetLength(); }
  CWnd* SetFocus();
  static CWnd* GetFocus();
  CWnd* SetCapture();
  static CWnd* GetCapture();

  // Timers send WM_TIMER with the id in wParam.
  UINT_PTR SetTimer(UINT_PTR id, UINT elapse, void* unused = nullptr);
  BOOL KillTimer(UINT_PTR id);

  // Painting.
  void Invalidate(BOOL erase = TRUE);
  void InvalidateRect(LPCRECT rect, BOOL erase = TRUE);
  void ValidateRect(LPCRECT rect);
  void UpdateWindow();
  BOOL RedrawWindow(LPCRECT rect = nullptr, CRgn* region = nullptr,
                    UINT flags = RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE);
  BOOL GetUpdateRect(LPRECT rect, BOOL erase = FALSE) const;
  // A context for drawing outside a paint; give it back with ReleaseDC.
  CDC* GetDC();
  int ReleaseDC(CDC* dc);
  // The back buffer that WM_PAINT draws into and that is shown after it;
  // it lives as long as the window and has the client size.
  QImage* GetBackBuffer();

  // Windowless children, in list order: later ones are drawn over earlier
  // ones and are hit first.
  const std::vector<LibUIDK::CWLWnd*>& GetWindowlessChildren() const;
  void AddWindowless(LibUIDK::CWLWnd* control);
  void RemoveWindowless(LibUIDK::CWLWnd* control);
  // Moves `control` to stand right before `before` (at the end for null).
  void MoveWindowlessBefore(LibUIDK::CWLWnd* control, LibUIDK::CWLWnd* before);
  // The visible windowless control under a client point, or null.
  LibUIDK::CWLWnd* WindowlessFromPoint(POINT client) const;

  QWidget* GetWidget() const;
  kit::WndState& State() const { return *m_state; }

protected:
  // Called after WM_NCDESTROY; the window object stays.
  virtual void PostNcDestroy() {}

private:
  friend class kit::KitWidget;
  friend struct kit::WndState;
  LRESULT OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, bool& handled);
  void DestroyTree();

  CWnd* m_parent = nullptr;
  std::vector<CWnd*> m_children;
  // Linked, so that a control joins, moves and leaves in constant time; the
  // vector that drawing and hit tests read is rebuilt at the first read
  // after a change.
  std::list<LibUIDK::CWLWnd*> m_windowless;
  mutable std::vector<LibUIDK::CWLWnd*> m_windowlessOrder;
  mutable bool m_windowlessChanged = false;
  CString m_className;
  CString m_text;
  DWORD m_style = 0;
  DWORD m_exStyle = 0;
  UINT m_id = 0;
  std::unique_ptr<LibUIDK::CUIWndHandler> m_handler;
  std::unique_ptr<kit::WndState> m_state;
  MSG m_current{};  // the message being answered, for Default()
  bool m_destroying = false;
};

CWnd* GetCapture();
BOOL ReleaseCapture();
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
// The wait cursor over every window of the program while it lives.
class CWaitCursor {
public:
  CWaitCursor();
  ~CWaitCursor();
  CWaitCursor(const CWaitCursor&) = delete;
  CWaitCursor& operator=(const CWaitCursor&) = delete;
};
BOOL GetCursorPos(LPPOINT point);
// A stock cursor (IDC_ARROW, IDC_HAND, IDC_SIZEWE...) for a null instance;
// for any other the kit's cursors from the skin by id.
HCURSOR LoadCursor(const void* instance, LPCTSTR id);
// The state of a virtual key at the moment of the event being answered:
// negative while held.
short GetKeyState(int virtualKey);
short GetAsyncKeyState(int virtualKey);
DWORD GetTickCount();
// The handle forms of CWnd::WindowFromPoint (a screen point) and
// CWnd::ChildWindowFromPoint (a client point of `parent`, CWP_ALL).
HWND WindowFromPoint(POINT point);
HWND ChildWindowFromPoint(HWND parent, POINT point);
// Walks PreTranslateMessage from the message's window up its parents; true
// when one of them used the message.
bool WalkPreTranslateTree(MSG* msg);
