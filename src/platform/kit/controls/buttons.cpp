/*
 * Draws and runs buttons and static texts, with pictures when a skin set them and plain shapes
 * otherwise. Setters and input messages only store state and call Invalidate; the drawing is done
 * in Paint, on WM_PAINT, from that stored state. A mouse press takes the capture, and the release
 * decides whether it becomes a Click, which updates the mark and then tells the parent through
 * NotifyCommand. The free functions at the end reach buttons through their parent and control id,
 * and pass over ids that belong to no CButton.
 */
#include "buttons.h"

#include <QWidget>

#include "paint.h"

namespace {

// In the window's font (WM_SETFONT), else the context's.
void drawCaption(CDC& dc, const CWnd& wnd, const CRect& rect, const CString& text, COLORREF color, UINT format) {
  if (text.IsEmpty()) return;
  if (CFont* font = wnd.GetFont()) dc.SelectObject(font);
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(color);
  CRect r = rect;
  // DT_NOPREFIX draws an ampersand in the caption as it stands instead of underlining the next
  // letter.
  dc.DrawText(text.GetString(), &r, format | DT_SINGLELINE | DT_NOPREFIX);
}

// The low style bits mean other things for other kinds of control, so the type must match as well
// as the style. UncheckGroupSiblings relies on this for its static_cast.
bool isRadioButton(CWnd* wnd) {
  auto* button = dynamic_cast<CButton*>(wnd);
  const DWORD kind = wnd->GetStyle() & BS_TYPEMASK;
  return button && (kind == BS_RADIOBUTTON || kind == BS_AUTORADIOBUTTON);
}

}  // namespace

BOOL CButton::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"Button", text, style, rect, parent, id);
}

void CButton::SetBitmaps(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled) {
  m_pictures.SetEach(normal, hover, pressed, disabled);
  Invalidate();
}

void CButton::SetCheckedBitmaps(LPCTSTR normal, LPCTSTR hover, LPCTSTR pressed, LPCTSTR disabled) {
  m_checkedPictures.SetEach(normal, hover, pressed, disabled);
  Invalidate();
}

void CButton::SetTextColor(COLORREF color) {
  m_textColor = color;
  Invalidate();
}

void CButton::SetToolTip(LPCTSTR text) {
  if (QWidget* w = GetWidget()) w->setToolTip(kit::ToQString(text));
}

// Sends no notice to the parent, so a handler may set marks without causing another command.
void CButton::SetCheck(int check) {
  if (m_check == check) return;
  m_check = check;
  Invalidate();
}

// An automatic radio button takes the mark from the others of its group: the
// siblings from the nearest WS_GROUP at or before it to the next WS_GROUP.
void CButton::UncheckGroupSiblings() {
  CWnd* parent = GetParent();
  if (!parent) return;
  const auto& siblings = parent->GetChildren();
  auto self = std::find(siblings.begin(), siblings.end(), this);
  auto first = self;
  while (first != siblings.begin() && !((*first)->GetStyle() & WS_GROUP)) --first;
  // With siblings A (WS_GROUP), B, C (WS_GROUP) and a click on B, the walk starts at A, clears A,
  // skips B itself and stops at C. The start is exempt from the stop test because it normally
  // carries WS_GROUP itself.
  for (auto it = first; it != siblings.end(); ++it) {
    if (it != first && ((*it)->GetStyle() & WS_GROUP)) break;
    if (*it != this && isRadioButton(*it)) static_cast<CButton*>(*it)->SetCheck(BST_UNCHECKED);
  }
}

// The mark changes before the notice goes out, so the parent's handler already reads the new
// state. The kinds without AUTO keep their mark here and leave the change to the parent.
void CButton::Click() {
  if (Kind() == BS_AUTOCHECKBOX) SetCheck(m_check ? BST_UNCHECKED : BST_CHECKED);
  if (Kind() == BS_AUTORADIOBUTTON) {
    SetCheck(BST_CHECKED);
    UncheckGroupSiblings();
  }
  NotifyCommand(BN_CLICKED);
}

void CButton::Paint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  int state = BUTTON_NORMAL;
  if (!IsWindowEnabled()) state = BUTTON_DISABLED;
  else if (m_pressed && m_hover) state = BUTTON_PRESSED;
  else if (m_hover) state = BUTTON_HOVER;
  const kit::StatePictures& set = IsCheckKind() && m_check ? m_checkedPictures : m_pictures;
  const bool picture = !set.IsEmpty();
  PaintBackground(dc);
  if (picture) {
    set.Draw(&dc, state, &rect);
  } else if (IsCheckKind()) {
    // Without a skin: a box (a circle is not needed to tell them apart).
    CRect box(rect.left + 1, rect.top + (rect.Height() - 12) / 2, rect.left + 13, 0);
    box.bottom = box.top + 12;
    dc.Rectangle(&box);
    if (m_check) dc.FillSolidRect(box.left + 3, box.top + 3, 6, 6, RGB(0, 0, 0));
    rect.left += 16;
  } else {
    dc.FrameRect(&rect, GetSysColorBrush(COLOR_WINDOWTEXT));
  }
  const COLORREF color = IsWindowEnabled() ? m_textColor : GetSysColor(COLOR_GRAYTEXT);
  CString text;
  GetWindowText(text);
  drawCaption(dc, *this, rect, text, color, (IsCheckKind() && !picture ? DT_LEFT : DT_CENTER) | DT_VCENTER);
}

LRESULT CButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      Paint();
      return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
      // A double click counts as another press, so quick repeated clicks are not lost. The capture
      // brings the release here even when it happens outside the button.
      m_pressed = true;
      m_hover = true;
      SetCapture();
      Invalidate();
      return 0;
    case WM_MOUSEMOVE: {
      CRect rect;
      GetClientRect(&rect);
      // Under capture the pointer may lie left of or above the button; these macros keep the sign,
      // so such negative positions test as outside.
      const bool inside = rect.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      if (inside != m_hover) Invalidate();
      m_hover = inside;
      return 0;
    }
    case WM_MOUSELEAVE:
      if (m_hover) Invalidate();
      m_hover = false;
      return 0;
    case WM_LBUTTONUP: {
      // A release counts only after a press that began on this button.
      if (!m_pressed) return 0;
      m_pressed = false;
      if (GetCapture() == this) ReleaseCapture();
      Invalidate();
      CRect rect;
      GetClientRect(&rect);
      if (rect.PtInRect(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)))) Click();
      return 0;
    }
    case BM_CLICK:
      Click();
      return 0;
    case BM_GETCHECK:
      return m_check;
    case BM_SETCHECK:
      SetCheck(static_cast<int>(wParam));
      return 0;
    case WM_SETTEXT:
    case WM_ENABLE:
      Invalidate();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

CStatic::~CStatic() {
  if (m_background) LibUIDK::ReleaseImage(m_background);
}

BOOL CStatic::Create(LPCTSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CreateControl(u"Static", text, style, rect, parent, id);
}

void CStatic::SetBkImage(LPCTSTR name) {
  LibUIDK::AssignImage(m_background, name);
  Invalidate();
}

void CStatic::SetTextColor(COLORREF color) {
  m_textColor = color;
  Invalidate();
}

void CStatic::Paint() {
  CPaintDC dc(this);
  CRect rect;
  GetClientRect(&rect);
  PaintBackground(dc);
  if (m_background) LibUIDK::DrawImage(&dc, m_background, &rect);
  const DWORD align = GetStyle() & 0x3;
  // An alignment value of 3 matches neither test and is drawn to the left.
  const UINT format = align == SS_CENTER ? DT_CENTER : align == SS_RIGHT ? DT_RIGHT : DT_LEFT;
  CString text;
  GetWindowText(text);
  drawCaption(dc, *this, rect, text, IsWindowEnabled() ? m_textColor : GetSysColor(COLOR_GRAYTEXT),
              format | DT_VCENTER);
}

LRESULT CStatic::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_PAINT) {
    Paint();
    return 0;
  }
  // Both messages still go on to the base class; only the repaint is added here.
  if (message == WM_SETTEXT || message == WM_ENABLE) Invalidate();
  return CWnd::WindowProc(message, wParam, lParam);
}

// A `check` outside first..last leaves the whole range unmarked.
void CheckRadioButton(CWnd* parent, int first, int last, int check) {
  for (int id = first; id <= last; ++id) {
    if (auto* button = dynamic_cast<CButton*>(parent->GetDlgItem(id))) {
      button->SetCheck(id == check ? BST_CHECKED : BST_UNCHECKED);
    }
  }
}

// With several marked buttons the lowest id wins.
int GetCheckedRadioButton(CWnd* parent, int first, int last) {
  for (int id = first; id <= last; ++id) {
    auto* button = dynamic_cast<CButton*>(parent->GetDlgItem(id));
    if (button && button->GetCheck() == BST_CHECKED) return id;
  }
  return 0;
}

void CheckDlgButton(CWnd* parent, int id, int check) {
  if (auto* button = dynamic_cast<CButton*>(parent->GetDlgItem(id))) button->SetCheck(check);
}

UINT IsDlgButtonChecked(CWnd* parent, int id) {
  auto* button = dynamic_cast<CButton*>(parent->GetDlgItem(id));
  return button ? static_cast<UINT>(button->GetCheck()) : 0;
}
