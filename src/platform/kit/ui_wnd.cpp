/*
 * Creates a window from its skin description, then paints and sizes it from the same data. Create
 * stores the description before the window exists, because WM_CREATE arrives during creation and
 * BuildSkinControls reads it there. From then on WindowProc sees each message ahead of the base
 * class: it hands size changes to the layout, moves a captionless window by its title band and
 * releases the skin's objects when the window goes. Painting happens in WM_PAINT, background first
 * and windowless controls over it. DoModal runs the same window in a modal loop that EndDialog
 * stops.
 */
#include "ui_wnd.h"

#include <QDir>
#include <QIcon>
#include <QImage>
#include <cstdio>

#include "accelerators.h"
#include "app.h"
#include "dc.h"
#include "kit_widget.h"
#include "paint.h"
#include "panels.h"
#include "wl_slider.h"

namespace {

constexpr const char16_t* kSkinClass = u"IUIWnd";

void registerSkinClass() {
  WNDCLASS wc;
  // Without CS_DBLCLKS the second press of a double click would arrive as another WM_LBUTTONDOWN.
  wc.style = CS_DBLCLKS;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = kSkinClass;
  AfxRegisterClass(&wc);
}

// The windowless kinds the kit itself makes from a skin control.
std::unique_ptr<LibUIDK::CWLWnd> makeWindowless(const LibUIDK::SkinControl& c, COLORREF windowText) {
  using namespace LibUIDK;
  const CString& kind = c.kind;
  const SkinAttributes& a = c.attributes;
  if (kind == u"wltext") {
    // The window's text colour, then the style's look, then the control's own.
    auto text = std::make_unique<CWLText>();
    text->SetTextColor(windowText);
    if (a.Has(u"style")) text->SetSkinStyle(a.Get(u"style"));
    text->ApplySkinAttributes(a);
    return text;
  }
  if (kind == u"wlrect") return std::make_unique<CRectCtrl>();
  if (kind == u"wlwnd") return std::make_unique<CWLWnd>();
  if (kind == u"wlline") {
    auto line = std::make_unique<CWLLine>();
    COLORREF color = RGB(0, 0, 0);
    a.GetColor(u"color", &color);
    line->SetLineColor(color);
    return line;
  }
  if (kind == u"wlpicture") return std::make_unique<CWLPicture>();
  if (kind == u"wlbutton") return std::make_unique<CWLButton>();
  if (kind == u"wldockpanel") return std::make_unique<CDockPanel>();
  if (kind == u"wlslider") return std::make_unique<CWLSliderCtrl>();
  // Null is not a failure: BuildSkinControls then looks for a registered factory of this kind.
  return nullptr;
}

DWORD windowlessStyle(const LibUIDK::SkinControl& c) {
  return c.kind == u"wlslider" && LibUIDK::IsVerticalSlider(c) ? TBS_VERT : 0;
}

// The class text views recognise a control by.
CString windowlessClass(const LibUIDK::SkinControl& c) {
  return c.kind == u"wlslider" ? CString(LibUIDK::CWLSliderCtrl::kClassName) : c.kind;
}

// A top-level window takes the skin's icon of its resource id.
void setSkinIcon(QWidget* widget, const LibUIDK::CSkin& skin, UINT resourceId) {
  CString file;
  // Child windows and resource ids without an icon are passed over silently; an unreadable picture
  // is reported below.
  if (!widget || !widget->isWindow() || !skin.FindIcon(resourceId, &file)) return;
  // Qt separates folders with forward slashes, so backslashes in the skin's file name are turned
  // before the path is joined.
  const QString name =
      QString::fromUtf16(file.GetString(), file.GetLength()).replace(QLatin1Char('\\'), QLatin1Char('/'));
  const QIcon icon(QDir(QString::fromUtf16(skin.GetFolder().GetString(), skin.GetFolder().GetLength())).filePath(name));
  // The QIcon constructor reports no error for a bad file; an icon without sizes is how the
  // failure shows. The window then keeps the icon it had.
  if (icon.availableSizes().isEmpty()) {
    std::fprintf(stderr, "kit: icon picture %s cannot be read\n", name.toUtf8().constData());
    return;
  }
  widget->setWindowIcon(icon);
}

// Settings that need the control to exist in its host.
void finishWindowless(LibUIDK::CWLWnd* control, const LibUIDK::SkinControl& c) {
  using namespace LibUIDK;
  const SkinAttributes& a = c.attributes;
  POINT resize{0, 0};
  a.GetPoint(u"resize", &resize);
  if (auto* picture = dynamic_cast<CWLPicture*>(control)) {
    picture->SetPicture(a.Get(u"picture"), CPoint(resize));
  } else if (auto* button = dynamic_cast<CWLButton*>(control)) {
    button->SetStatePictures(a.Get(u"normal"), a.Get(u"highlight"), a.Get(u"pushed"), a.Get(u"disabled"),
                             CPoint(resize));
  } else if (auto* slider = dynamic_cast<CWLSliderCtrl*>(control)) {
    // The style goes first so that the control's own attributes are applied over it.
    if (a.Has(u"style")) slider->SetSkinStyle(a.Get(u"style"));
    slider->ApplySkinAttributes(a);
  }
  control->SetCaptionHeight(a.GetInt(u"captionheight", 0));
  if (!c.enabled) control->EnableWindow(FALSE);
}

}  // namespace

namespace LibUIDK {

int CControlBase::DrawSkinBackground(CDC* pDC) {
  // CControlBase is not a window itself, so this casts across to the CWnd the object also derives
  // from. Without one, or when the direct parent is not a CUIWnd, the answer is -1.
  auto* self = dynamic_cast<CWnd*>(this);
  auto* parent = self ? dynamic_cast<CUIWnd*>(self->GetParent()) : nullptr;
  if (!pDC || !parent) return -1;
  RECT parentClient;
  parent->GetClientRect(&parentClient);
  // The whole parent background is drawn off screen, then the part under this window is copied. At
  // least 1 by 1, since a QImage without area is null and cannot be painted on.
  QImage under(std::max(1, static_cast<int>(parentClient.right)), std::max(1, static_cast<int>(parentClient.bottom)),
               QImage::Format_ARGB32_Premultiplied);
  under.fill(Qt::transparent);
  CDC underDC(&under);
  parent->DrawSkinWindowBackground(&underDC);
  underDC.Flush();
  RECT mine;
  self->GetWindowRect(&mine);
  // The parent's client coordinates give the source corner: a control at (40, 25) copies from (40,
  // 25) of the picture to (0, 0) of its own context.
  parent->ScreenToClient(&mine);
  return pDC->BitBlt(0, 0, mine.right - mine.left, mine.bottom - mine.top, &underDC, mine.left, mine.top, SRCCOPY) ? 0
                                                                                                                   : -1;
}

void CControlBase::SetBkImages(LPCTSTR normal, LPCTSTR disabled) {
  // Slots 0 and 3 are the two that DrawBkImage chooses between.
  m_bk.Set(0, normal);
  m_bk.Set(3, disabled);
}

int CControlBase::DrawBkImage(CDC* pDC, const RECT* rect, POINT resize) {
  auto* self = dynamic_cast<CWnd*>(this);
  if (!pDC || !rect || !self || m_bk.IsEmpty()) return -1;
  // Covers the window's whole area, not just `rect`, so anything the caller drew earlier in this
  // context is painted over.
  if (m_bk.HasAlphaChannel()) DrawSkinBackground(pDC);
  return m_bk.Draw(pDC, self->IsWindowEnabled() ? 0 : 3, rect, resize);
}

CUIWnd::CUIWnd() = default;

CUIWnd::~CUIWnd() {
  // Destroyed here, while the object is still a CUIWnd: in the base destructor the closing
  // messages would no longer reach this class's WindowProc.
  if (GetSafeHwnd()) DestroyWindow();
  ReleaseSkin();
}

const AFX_MSGMAP* CUIWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{CWnd::GetThisMessageMap(),
                              {MapMessage(WM_CREATE, &CUIWnd::OnCreate), MapMessage(WM_PAINT, &CUIWnd::OnPaint),
                               MapMessage(WM_ERASEBKGND, &CUIWnd::OnEraseBkgnd)}};
  return &map;
}

const SkinWindow* CUIWnd::FindSkinWindow() {
  // An answer of 0 or less leaves m_skinWindowId alone, which lets an override set the member
  // itself. The lookup uses whichever id stands afterwards.
  if (const int id = SetSkinWindowId(); id > 0) m_skinWindowId = static_cast<UINT>(id);
  const CSkin* skin = GetSkin();
  return skin ? skin->FindWindow(m_skinWindowId) : nullptr;
}

BOOL CUIWnd::CreateFromSkin(UINT resourceId, DWORD style, CWnd* parent, UINT id) {
  const SkinWindow* w = FindSkinWindow();
  const CSkin* skin = GetSkin();
  // A found window also proves that the skin exists, which the dereference of `skin` further down
  // relies on.
  if (!w) {
    std::fprintf(stderr, "kit: skin window %u is not in the skin\n", m_skinWindowId);
    return FALSE;
  }
  CString title = w->title;
  CString resource;
  if (LoadStringResource(resourceId, resource)) {
    // A resource "Editor\nDocument" gives the title "Editor"; without a line break the whole
    // string is the title.
    const int end = resource.Find(u'\n');
    title = end < 0 ? resource : resource.Left(end);
  }
  m_accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(resourceId));
  if (!Create(kSkinClass, title, style, CRect(0, 0, w->size.cx, w->size.cy), parent, id)) return FALSE;
  setSkinIcon(GetWidget(), *skin, resourceId);
  return TRUE;
}

// As the dialog manager does, Esc in a window of a modal run, or in any of
// its controls, is the window's cancel command, IDCANCEL.
BOOL CUIWnd::PreTranslateMessage(MSG* pMsg) {
  // Tested before the accelerators, so a table entry for Esc does not take the key during a modal
  // run. Returning TRUE keeps the key from the focused control.
  if (pMsg->message == WM_KEYDOWN && pMsg->wParam == VK_ESCAPE && kit::IsInModalLoop(this)) {
    SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
    return TRUE;
  }
  return m_accelerators && TranslateAccelerator(GetSafeHwnd(), m_accelerators, pMsg);
}

BOOL CUIWnd::Create(LPCTSTR className, LPCTSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                    void* createParams) {
  // Registered here, not in the constructor, so a window object may be a
  // global made before the application.
  registerSkinClass();
  m_skinWindow = FindSkinWindow();
  // Reset at each creation, so an object whose window was destroyed builds its controls again for
  // the next one.
  m_built = 1;
  const DWORD exStyle = m_skinWindow && m_skinWindow->acceptFiles ? WS_EX_ACCEPTFILES : 0;
  // A skin that draws its own title band needs no frame of the window system.
  if (m_skinWindow && m_skinWindow->ownCaption && !(style & WS_CHILD)) style &= ~WS_CAPTION;
  // WM_CREATE is handled inside this call; a failed build answers -1 there and the creation fails.
  if (!CreateEx(exStyle, className && *className ? className : kSkinClass, windowName, style, rect, parent, id,
                createParams)) {
    return FALSE;
  }
  const HWND self = GetSafeHwnd();
  // The kit asks before it runs a skinned window whether its owner supplies
  // a handler; the answer is not used (the program supplies none).
  ::SendMessage(self, WM_IUI_QUERY_HANDLER, 0, 0);
  // Either message may lead a handler to destroy the window, so it is looked up again by the saved
  // handle, and the result tells whether it survived both.
  if (CWnd::FromHandle(self)) SendMessageToDescendants(WM_IUI_INITIALUPDATE);
  return CWnd::FromHandle(self) != nullptr;
}

LRESULT CUIWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // The skin controls exist before the handler's and the map's WM_CREATE,
  // and follow the window's size before its own WM_SIZE code runs.
  if (message == WM_CREATE && m_built == 1) m_built = BuildSkinControls();
  // The low word is the width and the high word the height: 0x01E00280 is 640 by 480.
  if (message == WM_SIZE) m_layout.Resize(SIZE{LOWORD(lParam), HIWORD(lParam)});
  DragByTitleBand(message, lParam);
  if (message == WM_GETMINMAXINFO && m_skinWindow && !IsChild()) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    // The larger limit wins: a system minimum of 120 and a skin minimum of 400 give 400. The
    // message goes on to the base class afterwards, so a handler can still change it.
    info->ptMinTrackSize.x = std::max<LONG>(info->ptMinTrackSize.x, m_skinWindow->minSize.cx);
    info->ptMinTrackSize.y = std::max<LONG>(info->ptMinTrackSize.y, m_skinWindow->minSize.cy);
  }
  // Saved before dispatch, because handling WM_NCDESTROY may delete this object. The check below
  // compares pointers without reading a member, and ReleaseSkin runs only if the object is still
  // the one registered for the handle.
  const HWND self = GetSafeHwnd();
  const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
  if (message == WM_NCDESTROY && CCoreWindow::FromHandle(self) == this) ReleaseSkin();
  return result;
}

// Presses that reach the window itself, not one of its controls.
void CUIWnd::DragByTitleBand(UINT message, LPARAM lParam) {
  if (!m_skinWindow || !m_skinWindow->ownCaption || IsChild()) return;
  // Called for messages of every kind, while lParam is a point just for the mouse ones; the
  // remaining cases do not use `screen`.
  CPoint screen(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
  ClientToScreen(&screen);
  CRect place;
  GetWindowRect(&place);
  switch (message) {
    case WM_LBUTTONDOWN:
      // With a caption height of 28, rows 0 to 27 start a drag and row 28 does not.
      if (GET_Y_LPARAM(lParam) >= m_skinWindow->captionHeight) return;
      m_titleDrag = true;
      // Screen coordinates are used because client ones shift as the window moves. With the window
      // at (100, 50), a press at (130, 60) stores (30, 10); a pointer at (200, 90) then puts the
      // window at (170, 80).
      m_titleDragFrom = screen - place.TopLeft();
      // Capture keeps the moves and the release coming when the pointer leaves the window.
      SetCapture();
      return;
    case WM_MOUSEMOVE:
      if (!m_titleDrag) return;
      MoveWindow(screen.x - m_titleDragFrom.x, screen.y - m_titleDragFrom.y, place.Width(), place.Height(), FALSE);
      return;
    case WM_LBUTTONUP:
      // Capture is given up only if this window still holds it, so another window's capture is not
      // broken.
      if (m_titleDrag && GetCapture() == this) ReleaseCapture();
      m_titleDrag = false;
      return;
    case WM_CAPTURECHANGED:
      // Another window took the capture, so the button's release may not arrive here; without this
      // the window would go on following the pointer.
      m_titleDrag = false;
      return;
    default:
      return;
  }
}

LRESULT CUIWnd::OnCreate(WPARAM, LPARAM) {
  // WindowProc has normally built the controls already. A failed build stays at -1 and is not
  // tried again.
  if (m_built == 1) m_built = BuildSkinControls();
  return m_built == 0 ? 0 : -1;
}

int CUIWnd::BuildSkinControls() {
  // Id 0 means a window without a skin, which is allowed and gets no controls; any other id that
  // was not found fails the creation.
  if (!m_skinWindow) {
    if (m_skinWindowId) std::fprintf(stderr, "kit: skin window %u is not in the skin\n", m_skinWindowId);
    return m_skinWindowId ? -1 : 0;
  }
  const SkinWindow& w = *m_skinWindow;
  if (!IsChild() && GetWidget()) GetWidget()->setMinimumSize(w.minSize.cx, w.minSize.cy);
  // Must precede each Add, which records this size as the one the control's rectangle belongs to.
  m_layout.Start(w.size);
  if (!w.background.IsEmpty()) AssignImage(m_background, w.background.str());
  if (!w.fontFace.IsEmpty()) {
    m_hasFont = m_font.CreateFont(w.fontHeight, 0, 0, 0, w.fontWeight, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0, 0,
                                  w.fontFace) != FALSE;
  }
  // The window and its skin controls draw their texts in the skin's font.
  if (m_hasFont) SetFont(&m_font, FALSE);
  for (const SkinControl& c : w.controls) {
    const DWORD style = (c.visible ? WS_VISIBLE : 0) | (c.enabled ? 0 : WS_DISABLED) | windowlessStyle(c);
    // The kit's own kinds are tried first, so a factory registered under one of those names is not
    // asked.
    if (std::unique_ptr<CWLWnd> control = makeWindowless(c, w.textColor)) {
      if (!control->Create(windowlessClass(c), c.text, style, c.rect, this, c.id)) return -1;
      finishWindowless(control.get(), c);
      // Added once created, because the layout reads the control's present rectangle and skips one
      // that does not exist yet. It keeps a serial, not the pointer, so ownership stays with
      // m_wlControls.
      m_layout.Add(c, control.get());
      m_wlControls.push_back(std::move(control));
      continue;
    }
    if (SkinControlFactory factory = FindSkinControlKind(c.kind)) {
      std::unique_ptr<CWnd> control = factory(this, c);
      // A known kind that cannot be made fails the whole window, whereas an unknown kind is merely
      // reported and left out.
      if (!control) return -1;
      if (m_hasFont) control->SetFont(&m_font, FALSE);
      m_layout.Add(c, control.get());
      m_controls.push_back(std::move(control));
      continue;
    }
    // A kind nobody makes leaves a missing control, as a control missing
    // from the skin does.
    std::fprintf(stderr, "kit: skin window %u: no kind \"%s\" for control %u\n", w.id,
                 QString::fromUtf16(c.kind.GetString()).toUtf8().constData(), c.id);
  }
  return 0;
}

void CUIWnd::ReleaseSkin() {
  // The controls go before the font, since they were given m_font to draw with. This runs at
  // WM_NCDESTROY and again from the destructor, so it must tolerate having nothing left to
  // release.
  m_layout.Clear();
  m_wlControls.clear();
  m_controls.clear();
  ReleaseImage(m_background);
  if (m_hasFont) m_font.DeleteObject();
  m_hasFont = false;
}

LRESULT CUIWnd::OnPaint(WPARAM, LPARAM) {
  // Constructed even when nothing gets drawn: it validates the update region, without which
  // WM_PAINT would keep coming.
  CPaintDC dc(this);
  if (DrawBackground(&dc) != 0) DrawWindowlessChildren(&dc);
  return 0;
}

// The background is painted with the rest in WM_PAINT.
LRESULT CUIWnd::OnEraseBkgnd(WPARAM, LPARAM) { return 1; }

int CUIWnd::DrawBackground(CDC* pDC) {
  DrawSkinWindowBackground(pDC);
  return -1;
}

int CUIWnd::DrawSkinWindowBackground(CDC* pDC) {
  if (!pDC) return -1;
  RECT client;
  GetClientRect(&client);
  // The colour goes under the picture and shows through its transparent parts; with no picture it
  // counts as the background.
  if (m_skinWindow && m_skinWindow->hasBackColor) pDC->FillSolidRect(&client, m_skinWindow->backColor);
  if (!m_background) return m_skinWindow && m_skinWindow->hasBackColor ? 0 : -1;
  // m_background is assigned only in BuildSkinControls, once a skin window is known, so
  // m_skinWindow needs no test here.
  if (m_skinWindow->stretchPlain) return DrawImage(pDC, m_background, &client);
  return DrawImage(pDC, m_background, &client, m_skinWindow->resizePoint);
}

int CUIWnd::DrawWindowlessChildren(CDC* pDC) {
  if (!pDC) return -1;
  // Iterates over a copy, so a control that changes the window's list while being drawn does not
  // invalidate the loop.
  for (CWLWnd* control : std::vector<CWLWnd*>(GetWindowlessChildren())) {
    if (!control->IsWindowVisible()) continue;
    // Saving and restoring around each control keeps its clip and font from reaching the next one.
    const int saved = pDC->SaveDC();
    if (CWLWnd* clip = control->GetWLParent()) {
      RECT r;
      clip->GetRectInParent(&r);
      pDC->IntersectClipRect(&r);
    }
    if (m_hasFont) pDC->SelectObject(&m_font);
    DrawWindowlessCtrl(pDC, control);
    pDC->RestoreDC(saved);
  }
  return 0;
}

CWLWnd* CUIWnd::GetWLControl(UINT id) const {
  // Searches the controls made from the skin; the first with the id wins, and null means none has
  // it. The window keeps ownership, so the pointer ends with ReleaseSkin at the latest.
  for (const auto& control : m_wlControls) {
    if (control->GetDlgCtrlID() == id) return control.get();
  }
  return nullptr;
}

INT_PTR CUIWnd::DoModal() {
  // Set before creation, because EndDialog may already be called from a WM_CREATE handler and its
  // code must not be overwritten.
  m_modalCode = IDCANCEL;
  m_ended = false;
  if (!GetSafeHwnd()) {
    const SkinWindow* w = FindSkinWindow();
    if (!w) return -1;
    if (!Create(kSkinClass, w->title, WS_POPUP | WS_CAPTION | WS_SYSMENU, CRect(0, 0, w->size.cx, w->size.cy), nullptr,
                0)) {
      return -1;
    }
    CenterWindow();
  }
  const HWND self = GetSafeHwnd();
  // Taken while the object surely exists; after the loop the serial shows whether `this` may still
  // be used.
  const unsigned long long serial = GetSerial();
  ShowWindow(SW_SHOW);
  UpdateWindow();
  // EndDialog may come during creation or showing already.
  if (!m_ended && CWnd::FromHandle(self)) kit::RunModalLoop(this);
  // The object itself may have been deleted during the run.
  if (CCoreWindow::FromSerial(serial) != this) return IDCANCEL;
  // The window is destroyed even if it existed before the call, but the object remains, so the
  // code can still be read.
  if (GetSafeHwnd()) DestroyWindow();
  return m_modalCode;
}

void CUIWnd::EndDialog(int code) {
  // The first code wins: EndDialog(IDOK) followed by EndDialog(IDCANCEL) makes DoModal answer
  // IDOK. The flag is set before the loop is ended, so a nested call returns here.
  if (m_ended) return;
  m_ended = true;
  m_modalCode = code;
  kit::EndModalLoop(this, code);
}

}  // namespace LibUIDK
