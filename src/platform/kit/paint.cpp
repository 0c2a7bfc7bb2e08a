// Painting: a window paints into its back buffer when part of it is invalid
// (WM_ERASEBKGND, then WM_PAINT), and the buffer is shown at the end of the
// paint. The buffer keeps what was drawn, so Qt's own exposes only show it.
#include "paint.h"

#include <QPaintEvent>
#include <QPainter>

#include "kit_widget.h"

namespace {

QRect toQ(const RECT& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

QRect clientRect(const CWnd* wnd) {
  RECT r;
  wnd->GetClientRect(&r);
  return toQ(r);
}

// QRect::right() is one less than a RECT's right edge, so the far edges are rebuilt from the size:
// QRect(10, 5, 20, 20) becomes {10, 5, 30, 25}.
RECT toRect(const QRect& r) { return RECT{r.left(), r.top(), r.left() + r.width(), r.top() + r.height()}; }

// WM_SETREDRAW FALSE on the window or any window it lies in.
bool redrawIsOff(const CWnd* wnd) {
  // The climb ends at the first window that is not a child, so an owner's setting does not count.
  for (; wnd; wnd = wnd->IsChild() ? wnd->GetParent() : nullptr) {
    if (wnd->State().redrawOff) return true;
  }
  return false;
}

}  // namespace

namespace kit {

void KitWidget::paintEvent(QPaintEvent*) {
  if (!m_owner) return;
  PaintNow(m_owner);
  // The handlers PaintNow runs may destroy the window, so m_owner is tested again.
  if (m_owner) ShowBackBuffer(m_owner, this);
}

void PaintNow(CWnd* wnd) {
  WndState& state = wnd->State();
  // Leaving here keeps the invalid region, so the paint is still due once redraw is back on.
  if (state.invalid.isEmpty() || redrawIsOff(wnd) || !wnd->GetWidget()) return;
  wnd->GetBackBuffer();
  const HWND hWnd = wnd->GetSafeHwnd();
  const bool erase = state.erase;
  // BeginPaint validates: what a handler invalidates while painting stays.
  state.paintRect = state.invalid.boundingRect();
  state.invalid = QRegion();
  // Cleared before any message goes out, so an erase a handler asks for waits for the next paint.
  state.erase = false;
  if (erase) {
    CDC dc(wnd->GetBackBuffer());
    ::SendMessage(hWnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.GetSafeHdc()), 0);
  }
  // The erase handler may have destroyed the window, so it is looked up by handle; wnd and state
  // are not used after that message.
  if (CWnd::FromHandle(hWnd)) ::SendMessage(hWnd, WM_PAINT, 0, 0);
}

void ShowBackBuffer(CWnd* wnd, QWidget* widget) {
  QPainter painter(widget);
  painter.drawImage(kit::ClientOrigin(wnd), wnd->State().backBuffer);
}

// A class background is a system colour index plus one: 6 fills with GetSysColor(5). Returns 0
// when nothing was filled.
LRESULT EraseBackground(CWnd* wnd, HDC dc) {
  WNDCLASS wc;
  if (!dc || !GetClassInfo(wnd->GetClassName(), &wc) || wc.background <= 0) return 0;
  RECT all;
  wnd->GetClientRect(&all);
  dc->FillSolidRect(&all, GetSysColor(wc.background - 1));
  return 1;
}

}  // namespace kit

QImage* CWnd::GetBackBuffer() {
  QImage& buffer = m_state->backBuffer;
  // At least 1x1, since QPainter cannot draw on a null image.
  const QSize size = clientRect(this).size().expandedTo(QSize(1, 1));
  if (buffer.size() != size) {
    QImage next(size, QImage::Format_ARGB32_Premultiplied);
    next.fill(Qt::white);
    // After a resize the old pixels stay at the top left and the added area is white.
    if (!buffer.isNull()) {
      QPainter p(&next);
      p.drawImage(0, 0, buffer);
    }
    buffer = std::move(next);
  }
  return &buffer;
}

void CWnd::Invalidate(BOOL erase) { InvalidateRect(nullptr, erase); }

void CWnd::InvalidateRect(LPCRECT rect, BOOL erase) {
  QWidget* w = GetWidget();
  if (!w) return;
  const QRect client = clientRect(this);
  const QRect area = rect ? toQ(*rect).intersected(client) : client;
  if (area.isEmpty()) return;
  m_state->invalid += area;
  // An erase request sticks until PaintNow: invalidating with TRUE and then FALSE still erases.
  m_state->erase = m_state->erase || erase;
  w->update(area.translated(kit::ClientOrigin(this)));
}

void CWnd::ValidateRect(LPCRECT rect) {
  if (!rect) {
    m_state->invalid = QRegion();
    return;
  }
  m_state->invalid -= toQ(*rect);
}

BOOL CWnd::GetUpdateRect(LPRECT rect, BOOL) const {
  const QRect box = m_state->invalid.boundingRect();
  if (rect) *rect = toRect(box);
  return !box.isEmpty();
}

void CWnd::UpdateWindow() {
  if (!m_hWnd) return;
  // This fills the buffer even while the widget is hidden; the repaint below then shows it at
  // once.
  kit::PaintNow(this);
  QWidget* w = GetWidget();
  if (w && w->isVisible()) w->repaint();
}

BOOL CWnd::RedrawWindow(LPCRECT rect, CRgn* region, UINT flags) {
  if (!m_hWnd) return FALSE;
  if (flags & RDW_INVALIDATE) {
    if (region) {
      for (const QRect& r : region->GetQRegion()) {
        RECT part = toRect(r);
        InvalidateRect(&part, (flags & RDW_ERASE) != 0);
      }
    } else {
      InvalidateRect(rect, (flags & RDW_ERASE) != 0);
    }
  }
  if (flags & RDW_VALIDATE) ValidateRect(rect);
  if (flags & RDW_ALLCHILDREN) {
    const HWND self = m_hWnd;
    for (CWnd* child : std::vector<CWnd*>(m_children)) {
      // Children are invalidated whole, whatever rect was given. RDW_UPDATENOW is taken off so
      // that it paints them after their parent, below.
      child->RedrawWindow(nullptr, nullptr, flags & ~RDW_UPDATENOW);
      if (!CWnd::FromHandle(self)) return FALSE;
    }
  }
  if (flags & (RDW_UPDATENOW | RDW_ERASENOW)) {
    UpdateWindow();
    if (flags & RDW_ALLCHILDREN) {
      for (CWnd* child : std::vector<CWnd*>(m_children)) child->UpdateWindow();
    }
  }
  return TRUE;
}

CPaintDC::CPaintDC(CWnd* wnd) : CDC(wnd->GetBackBuffer()), m_wnd(wnd) {
  kit::WndState& state = wnd->State();
  m_ps.hdc = GetSafeHdc();
  m_ps.fErase = FALSE;
  m_ps.rcPaint = toRect(state.paintRect);
}

CPaintDC::~CPaintDC() {
  Flush();
  // The paint event this asks for finds no invalid region unless something was invalidated
  // meanwhile, so it just shows the buffer and does not loop.
  if (QWidget* w = m_wnd->GetWidget()) w->update();
}

CClientDC::CClientDC(CWnd* wnd) : CDC(wnd->GetBackBuffer()), m_hWnd(wnd->GetSafeHwnd()) {}

CClientDC::~CClientDC() {
  Flush();
  // The window may be gone before the DC is, hence the handle and not a pointer.
  if (CWnd* wnd = CWnd::FromHandle(m_hWnd)) {
    if (QWidget* w = wnd->GetWidget()) w->update();
  }
}

// The caller owns the result and gives it to ReleaseDC, whose delete flushes the drawing and
// schedules its display.
CDC* CWnd::GetDC() { return m_hWnd ? new CClientDC(this) : nullptr; }

int CWnd::ReleaseDC(CDC* dc) {
  delete dc;
  return dc ? 1 : 0;
}
