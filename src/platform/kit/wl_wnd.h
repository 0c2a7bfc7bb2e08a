// Windowless controls: light objects in their host window's list, with a
// rectangle in the host's client coordinates, an id, a class text and named
// properties. The host draws them and the kit routes its mouse input to them.
#pragma once

#include <list>
#include <map>
#include <memory>

#include "cstring.h"
#include "geometry.h"
#include "kit_messages.h"
#include "picture_cache.h"
#include "state_pictures.h"
#include "wnd.h"

class CDC;
class CFont;

namespace LibUIDK {

class CWLWnd;
class SkinAttributes;

// lParam of WM_IUI_WLMOUSE_BASE + message: the mouse message's own
// parameters, the point in the control's coordinates (its left top is 0, 0;
// for a control standing at the host's top edge y is the host's y too).
struct WLMOUSE {
  WPARAM wParam;
  LPARAM lParam;
  CWLWnd* pCtrl;
};

// WM_NOTIFY records of windowless controls. The header names the host
// window as sender and the control's id.
struct NMWLMOVE {  // WLN_MOVING (rcNew may be changed), WLN_MOVED
  NMHDR hdr;
  RECT rcNew;
  CWLWnd* pCtrl;
};
struct NMWLDRAG {  // WLN_BEGIN_DRAG, WLN_END_DRAG
  NMHDR hdr;
  CWLWnd* pCtrl;
};
struct NMWLMOUSE {  // WLN_MOUSE_MESSAGE
  NMHDR hdr;
  UINT nID;
  UINT message;  // WM_LBUTTONDOWN or WM_LBUTTONUP
};

class CWLWnd {
public:
  CWLWnd();
  virtual ~CWLWnd();
  CWLWnd(const CWLWnd&) = delete;
  CWLWnd& operator=(const CWLWnd&) = delete;

  // Puts the control at the end of the host's list and sends the host
  // WM_IUI_WL_CREATED (lParam the control) before returning. A windowless
  // parent limits where the control can be hit to its rectangle.
  virtual BOOL Create(LPCTSTR className, LPCTSTR windowText, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                      CWLWnd* wlParent = nullptr);
  // The control leaves the host's list and its area is repainted.
  virtual BOOL DestroyWindow();
  BOOL IsCreated() const { return m_parent != nullptr; }

  // The control's message entry; WM_IUI_WL_DRAW draws it into the context in
  // wParam. Answers 0 to what it does not know.
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return WindowProc(message, wParam, lParam);
  }
  virtual int Draw(CDC* pDC);
  // Whether the mouse over the control goes to it; one that takes none
  // leaves the mouse to what lies below it, in the end its host. A disabled
  // control takes none.
  virtual bool TakesMouse() const { return IsWindowEnabled(); }
  // The kit's hit test, in control coordinates: HTCAPTION inside the caption
  // part, edge codes inside the sizing border of a WS_THICKFRAME control,
  // else HTCLIENT; HTNOWHERE outside.
  virtual int HitTestDragZone(int x, int y, BOOL setCursor);

  const CString& GetClassName() const { return m_className; }
  void SetWindowText(LPCTSTR text);
  void GetWindowText(CString& text) const { text = m_text; }
  const CString& GetWindowText() const { return m_text; }
  UINT GetDlgCtrlID() const { return m_id; }
  void SetDlgCtrlID(UINT id) { m_id = id; }
  CWnd* GetParent() const { return m_parent; }
  CWLWnd* GetWLParent() const { return m_wlParent; }
  DWORD GetStyle() const { return m_style; }

  // Rectangles: the window rectangle in screen coordinates, the client
  // rectangle from (0, 0), and the place in the host's client area.
  void GetWindowRect(LPRECT rect) const;
  void GetClientRect(LPRECT rect) const;
  void GetRectInParent(LPRECT rect) const { *rect = m_rect; }
  // Moves within the host's client area; sends WLN_MOVED when move
  // notifications are on.
  virtual void MoveWindow(LPCRECT rect, BOOL repaint = TRUE);
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void EnableMoveNotify(BOOL on) { m_moveNotify = on != FALSE; }
  BOOL IsMoveNotify() const { return m_moveNotify; }

  void Invalidate();
  BOOL EnableWindow(BOOL enable = TRUE);
  BOOL IsWindowEnabled() const { return !(m_style & WS_DISABLED); }
  BOOL ShowWindow(int command);
  BOOL IsWindowVisible() const { return IsCreated() && (m_style & WS_VISIBLE); }

  // Named pointer-sized properties; an unknown name reads 0.
  void SetProp(LPCTSTR name, std::intptr_t value) { m_props[name] = value; }
  std::intptr_t GetProp(LPCTSTR name) const;
  void RemoveProp(LPCTSTR name) { m_props.erase(name); }

  // The drag properties: the part that drags the control (its top rows, -1
  // the whole control, 0 none) and the width of the sizing border.
  void SetCaptionHeight(int height) { m_captionHeight = height; }
  int GetCaptionHeight() const { return m_captionHeight; }
  void SetSizingBorder(int width) { m_sizingBorder = width; }
  int GetSizingBorder() const { return m_sizingBorder; }
  // The drag mode answered to WM_IUI_WL_GET_DRAG_MODE (WLDRAG_ONE_AXIS: the
  // host holds the kit's drag to one axis); 0 unless set.
  void SetDragMode(int mode) { m_dragMode = mode; }
  int GetDragMode() const { return m_dragMode; }
  // Where the left button last went down on the control, in its coordinates.
  CPoint GetPressPoint() const { return m_pressPoint; }
  void SetPressPoint(CPoint pt) { m_pressPoint = pt; }
  bool IsDragging() const { return m_dragCode != 0; }

  // The kit's own handling of a mouse message the host did not answer, after
  // the hit test; `pt` in control coordinates.
  virtual void OnKitMouse(UINT message, WPARAM wParam, CPoint pt, int hitCode);

  // A serial that stays unique for the program's run, to tell whether a
  // control still exists after a handler ran.
  unsigned long long GetSerial() const { return m_serial; }
  static CWLWnd* FromSerial(unsigned long long serial);

  // The host window is going away; the control stays, uncreated.
  void DetachFromHost();

protected:
  // Sends a windowless notification to the host; answers its result.
  LRESULT Notify(UINT code, NMHDR* header);

private:
  friend class ::CWnd;
  RECT DraggedRect(CPoint hostPoint) const;
  void LeaveHost();
  void ReleaseWLChildren();

  unsigned long long m_serial;
  CWnd* m_parent = nullptr;
  std::list<CWLWnd*>::iterator m_hostPlace;  // in the host's list
  CWLWnd* m_wlParent = nullptr;
  // The controls that name this one their windowless parent, linked through
  // themselves, so that joining and leaving allocate nothing.
  CWLWnd* m_firstWLChild = nullptr;
  CWLWnd* m_prevWLSibling = nullptr;
  CWLWnd* m_nextWLSibling = nullptr;
  CString m_className;
  CString m_text;
  DWORD m_style = 0;
  UINT m_id = 0;
  RECT m_rect{0, 0, 0, 0};
  bool m_moveNotify = true;
  std::map<std::u16string, std::intptr_t> m_props;
  int m_captionHeight = 0;
  int m_sizingBorder = 0;
  int m_dragMode = 0;
  CPoint m_pressPoint;
  int m_dragCode = 0;  // the hit code of the kit's drag in progress
  CPoint m_dragStart;  // host client point where it began
  RECT m_dragRect{};   // the rectangle it began with
};

// Windowless capture: while a control holds it, every mouse message of its
// host goes to that control, inside the host or not.
void SetWindowlessCapture(CWLWnd* control);
void ReleaseWindowlessCapture();
CWLWnd* GetWindowlessCapture();
std::intptr_t GetWindowlessProp(const CWLWnd* control, LPCTSTR name);
void SetWindowlessProp(CWLWnd* control, LPCTSTR name, std::intptr_t value);
// Draws one control (WM_IUI_WL_DRAW); answers its result.
LRESULT DrawWindowlessCtrl(CDC* pDC, CWLWnd* control);

// A line drawn along the middle of its rectangle in a settable colour.
class CWLLine : public CWLWnd {
public:
  int Draw(CDC* pDC) override;
  void SetLineColor(COLORREF color) { m_color = color; }
  COLORREF GetLineColor() const { return m_color; }

private:
  COLORREF m_color = RGB(0, 0, 0);
};

// Text in its rectangle, single line, aligned by DT_LEFT, DT_CENTER or
// DT_RIGHT, vertically centred, on a transparent background; with a shadow
// it is drawn once more one pixel down and right, in the shadow colour,
// beneath.
class CWLText : public CWLWnd {
public:
  int Draw(CDC* pDC) override;
  bool TakesMouse() const override { return false; }
  void SetTextColor(COLORREF color) { m_color = color; }
  COLORREF GetTextColor() const { return m_color; }
  void SetTextAlign(UINT format) { m_align = format; }
  UINT GetTextAlign() const { return m_align; }
  void SetShadow(BOOL shadow, COLORREF color) {
    m_shadow = shadow != FALSE;
    m_shadowColor = color;
  }
  BOOL HasShadow() const { return m_shadow; }
  // Face name, GDI height (negative: character height in pixels) and weight;
  // an empty face keeps the host's font.
  void SetTextFont(const CString& face, int height, int weight);
  // The font the text is drawn in: its own, else its host's (null: the
  // system font).
  CFont* GetFont() const;
  // Takes the look of a skin style (<style kind="static" textcolor= shadow=
  // shadowcolor= align= font="face,height,weight">); FALSE when the skin
  // has no such style.
  BOOL SetSkinStyle(LPCTSTR name);
  void ApplySkinAttributes(const SkinAttributes& attributes);

private:
  COLORREF m_color = RGB(0, 0, 0);
  UINT m_align = 0;
  bool m_shadow = false;
  COLORREF m_shadowColor = RGB(0, 0, 0);
  std::unique_ptr<CFont> m_font;
};

// A placeholder rectangle; real windows bound to it move with it.
class CRectCtrl : public CWLWnd {
public:
  void AddBindWindow(CWnd* wnd);
  void RemoveBindWindow(CWnd* wnd);
  void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) override;
  using CWLWnd::MoveWindow;

private:
  std::vector<HWND> m_bound;
};

// A picture from the skin folder drawn over the rectangle, stretched by the
// nine-grid about its resize point. It takes the mouse only once it can be
// dragged (a drag mode or a caption part).
class CWLPicture : public CWLWnd {
public:
  ~CWLPicture() override;
  int Draw(CDC* pDC) override;
  bool TakesMouse() const override { return CWLWnd::TakesMouse() && (GetDragMode() != 0 || GetCaptionHeight() != 0); }
  void SetPicture(LPCTSTR fileName, CPoint resizePoint = CPoint(0, 0));
  HKITIMAGE GetPicture() const { return m_picture; }

private:
  HKITIMAGE m_picture = nullptr;
  CPoint m_resizePoint;
};

// A button: a press takes the capture and reports WLN_MOUSE_MESSAGE (513), a
// release reports it again (514), and a release over the button after a
// press sends WM_IUI_WLBUTTON_CLICKED (wParam the id, lParam the button).
class CWLButton : public CWLWnd {
public:
  enum State { Normal, Highlight, Pushed, Disabled };
  int Draw(CDC* pDC) override;
  void OnKitMouse(UINT message, WPARAM wParam, CPoint pt, int hitCode) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Pictures for the four states (normal, highlight, pushed, disabled).
  void SetStatePictures(LPCTSTR normal, LPCTSTR highlight, LPCTSTR pushed, LPCTSTR disabled,
                        CPoint resizePoint = CPoint(0, 0));
  void SetCaptionColor(State state, COLORREF color) { m_captionColor[state] = color; }
  State GetState() const;
  bool IsPressed() const { return m_pressed; }

private:
  kit::StatePictures m_pictures;
  CPoint m_resizePoint;
  COLORREF m_captionColor[4] = {RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(128, 128, 128)};
  bool m_pressed = false;
  bool m_hover = false;
};

}  // namespace LibUIDK
