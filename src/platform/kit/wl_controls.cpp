// The kinds of windowless control: line, text, placeholder rectangle,
// picture and button.
#include "dc.h"
#include "gdi_objects.h"
#include "skin.h"
#include "wl_wnd.h"

namespace LibUIDK {

// Answers 1 when nothing was drawn (no context, hidden or not created) and 0 after drawing; the
// other Draw methods here keep to the same convention.
int CWLLine::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return 1;
  RECT r;
  GetRectInParent(&r);
  CPen pen(PS_SOLID, 1, m_color);
  // The pen lives on this stack frame, so the old one must be selected again before the return;
  // otherwise the context would keep a pen that no longer exists.
  CPen* old = pDC->SelectObject(&pen);
  // Along the longer side, through the middle.
  if (r.bottom - r.top >= r.right - r.left) {
    // For a rectangle with left 10, right 14 and height 50, x is 10 + 4 / 2 = 12. A square counts
    // as upright, since the test above includes equality.
    const int x = r.left + (r.right - r.left) / 2;
    pDC->MoveTo(x, r.top);
    pDC->LineTo(x, r.bottom);
  } else {
    const int y = r.top + (r.bottom - r.top) / 2;
    pDC->MoveTo(r.left, y);
    pDC->LineTo(r.right, y);
  }
  pDC->SelectObject(old);
  return 0;
}

void CWLText::SetTextFont(const CString& face, int height, int weight) {
  // Dropping the font first makes an empty face mean "no own font": Draw then selects nothing and
  // uses whatever font the context already holds, while GetFont answers the host's.
  m_font.reset();
  if (!face.IsEmpty()) {
    m_font = std::make_unique<CFont>();
    m_font->CreateFont(height, 0, 0, 0, weight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0, face);
  }
  Invalidate();
}

CFont* CWLText::GetFont() const {
  if (m_font) return m_font.get();
  return IsCreated() ? GetParent()->GetFont() : nullptr;
}

BOOL CWLText::SetSkinStyle(LPCTSTR name) {
  const SkinStyle* style = FindSkinStyle(name);
  // An unknown style leaves the present look untouched.
  if (!style) return FALSE;
  ApplySkinAttributes(style->attributes);
  return TRUE;
}

void CWLText::ApplySkinAttributes(const SkinAttributes& a) {
  a.GetColor(u"textcolor", &m_color);
  // Only attributes the style names change the control, so styles can be applied one over another.
  // An align value other than "right" or "center" gives left.
  if (a.Has(u"align")) {
    const CString align = a.Get(u"align");
    m_align = align == u"right" ? DT_RIGHT : align == u"center" ? DT_CENTER : DT_LEFT;
  }
  if (a.Has(u"shadow")) m_shadow = a.GetInt(u"shadow") != 0;
  a.GetColor(u"shadowcolor", &m_shadowColor);
  CString face;
  int height = 0, weight = 400;
  if (ReadSkinFont(a, &face, &height, &weight)) SetTextFont(face, height, weight);
  Invalidate();
}

int CWLText::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return 1;
  RECT r;
  GetRectInParent(&r);
  // A null oldFont marks that no own font was selected, and the restore at the end is then
  // skipped.
  CFont* oldFont = m_font ? pDC->SelectObject(m_font.get()) : nullptr;
  const COLORREF oldColor = pDC->GetTextColor();
  const int oldMode = pDC->SetBkMode(TRANSPARENT);
  const UINT format = m_align | DT_SINGLELINE | DT_VCENTER;
  if (m_shadow) {
    RECT below = r;
    OffsetRect(&below, 1, 1);
    pDC->SetTextColor(m_shadowColor);
    pDC->DrawText(GetWindowText().GetString(), &below, format);
  }
  pDC->SetTextColor(m_color);
  pDC->DrawText(GetWindowText().GetString(), &r, format);
  pDC->SetBkMode(oldMode);
  pDC->SetTextColor(oldColor);
  if (oldFont) pDC->SelectObject(oldFont);
  return 0;
}

// Keeps the window's handle, not its pointer, so that MoveWindow can look it up again and pass
// over a window that has gone. The window takes the rectangle at once. Binding it twice stores two
// entries; RemoveBindWindow erases both.
void CRectCtrl::AddBindWindow(CWnd* wnd) {
  if (!wnd || !wnd->GetSafeHwnd()) return;
  m_bound.push_back(wnd->GetSafeHwnd());
  RECT r;
  GetRectInParent(&r);
  wnd->MoveWindow(&r, TRUE);
}

void CRectCtrl::RemoveBindWindow(CWnd* wnd) {
  if (wnd) std::erase(m_bound, wnd->GetSafeHwnd());
}

void CRectCtrl::MoveWindow(LPCRECT rect, BOOL repaint) {
  // The base sets the rectangle and may send WLN_MOVED, so the host hears of the move before the
  // bound windows follow. The overload with x, y, width and height ends here too, through the
  // virtual call.
  CWLWnd::MoveWindow(rect, repaint);
  if (!rect) return;
  for (HWND h : m_bound) {
    if (CWnd* wnd = CWnd::FromHandle(h)) wnd->MoveWindow(rect, repaint);
  }
}

CWLPicture::~CWLPicture() { ReleaseImage(m_picture); }

void CWLPicture::SetPicture(LPCTSTR fileName, CPoint resizePoint) {
  AssignImage(m_picture, fileName ? fileName : u"");
  m_resizePoint = resizePoint;
  Invalidate();
}

int CWLPicture::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible() || !m_picture) return 1;
  RECT r;
  GetRectInParent(&r);
  return DrawImage(pDC, m_picture, &r, m_resizePoint) == 0 ? 0 : 1;
}

void CWLButton::SetStatePictures(LPCTSTR normal, LPCTSTR highlight, LPCTSTR pushed, LPCTSTR disabled,
                                 CPoint resizePoint) {
  m_pictures.SetEach(normal, highlight, pushed, disabled);
  m_resizePoint = resizePoint;
  Invalidate();
}

// Disabled outranks pushed, and pushed outranks highlight. The result also indexes m_captionColor,
// so the enum order and that array must stay in step.
CWLButton::State CWLButton::GetState() const {
  if (!IsWindowEnabled()) return Disabled;
  if (m_pressed) return Pushed;
  return m_hover ? Highlight : Normal;
}

int CWLButton::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return 1;
  RECT r;
  GetRectInParent(&r);
  const State state = GetState();
  m_pictures.Draw(pDC, state, &r, m_resizePoint);
  if (!GetWindowText().IsEmpty()) {
    const COLORREF oldColor = pDC->SetTextColor(m_captionColor[state]);
    const int oldMode = pDC->SetBkMode(TRANSPARENT);
    pDC->DrawText(GetWindowText().GetString(), &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    pDC->SetBkMode(oldMode);
    pDC->SetTextColor(oldColor);
  }
  return 0;
}

// The leave message comes straight to WindowProc and not through OnKitMouse, so this is where the
// highlight ends once the pointer is off the button.
LRESULT CWLButton::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_MOUSELEAVE && m_hover) {
    m_hover = false;
    Invalidate();
  }
  return CWLWnd::WindowProc(message, wParam, lParam);
}

// The base handler is not called, so the kit's dragging and sizing never start on a button.
void CWLButton::OnKitMouse(UINT message, WPARAM, CPoint pt, int) {
  const unsigned long long serial = GetSerial();
  RECT client;
  GetClientRect(&client);
  const bool inside = PtInRect(&client, pt) != FALSE;
  // While the button holds the capture, moves outside it arrive as well, so m_hover can turn false
  // during a press; GetState still answers Pushed.
  if (message == WM_MOUSEMOVE && inside != m_hover) {
    m_hover = inside;
    Invalidate();
  }
  // The second press of a double click arrives as WM_LBUTTONDBLCLK. It counts as a normal press
  // and is reported as WM_LBUTTONDOWN, so two quick clicks give two clicks.
  if (message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK) {
    m_pressed = true;
    SetWindowlessCapture(this);
    Invalidate();
    NMWLMOUSE record{{}, GetDlgCtrlID(), WM_LBUTTONDOWN};
    Notify(WLN_MOUSE_MESSAGE, &record.hdr);
    return;
  }
  if (message != WM_LBUTTONUP) return;
  // The press state and the capture are cleared before the host is notified, because its handler
  // may destroy the button. What is needed later is kept in locals.
  const bool wasPressed = m_pressed;
  m_pressed = false;
  if (GetWindowlessCapture() == this) ReleaseWindowlessCapture();
  Invalidate();
  NMWLMOUSE record{{}, GetDlgCtrlID(), WM_LBUTTONUP};
  Notify(WLN_MOUSE_MESSAGE, &record.hdr);
  // FromSerial must come before IsCreated, which reads the object. IsCreated then guards GetParent
  // in case the handler only destroyed the window side. A press inside followed by a release
  // outside has inside false and sends no click.
  if (wasPressed && inside && FromSerial(serial) && IsCreated()) {
    ::SendMessage(GetParent()->GetSafeHwnd(), WM_IUI_WLBUTTON_CLICKED, GetDlgCtrlID(), reinterpret_cast<LPARAM>(this));
  }
}

}  // namespace LibUIDK
