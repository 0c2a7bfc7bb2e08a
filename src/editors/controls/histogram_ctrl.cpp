/*
 * Shows one upright bar per record and writes what the pointer does to a bar straight into that
 * record. Mouse messages end in SetBarFromPointer, which moves the slider and hands it to
 * StoreValue; that finds the byte for the current mode through HistogramByte and marks the
 * document changed. Records are held as raw pointers and stay owned elsewhere, so they must
 * outlive the bars that refer to them. Layout starts from fixed home rectangles, shifted by
 * m_scrollPos and stretched by the height gained since creation, so a change of the scroll
 * position has to move the bars as well.
 */
#include "histogram_ctrl.h"

#include <algorithm>
#include <climits>

#include "dc.h"
#include "editor_frame.h"
#include "control_window.h"
#include "skin.h"
#include "view_class.h"
#include "zova_doc.h"

namespace {

constexpr const char16_t* HISTOGRAM_CLASS = u"HistogramView32";
constexpr const char16_t* RECORD_PROP = u"ConsonantVowel";
constexpr UINT SCROLL_BAR_ID = 1;
// The home rows, in the coordinates of the window as it was made.
constexpr int kSliderBottom = 100;
constexpr int kLabelTop = 105;
constexpr int kLabelBottom = 130;

}  // namespace

// The result points into the record itself, so a write through it edits the record. Callers must
// expect null for a null record as well.
std::uint8_t* HistogramByte(PhonemeRecord* record, int mode) {
  if (!record) return nullptr;
  switch (mode) {
    case HISTOGRAM_MODE_VOLUME:
      return &record->volume;
    case HISTOGRAM_MODE_LENGTH:
      return &record->length;
    case HISTOGRAM_MODE_TONE:
      return &record->tone;
    default:
      return nullptr;
  }
}

// --- a bar ------------------------------------------------------------

BOOL CHistogramBarWLCtrl::SetSkinStyle(LPCTSTR name) {
  const LibUIDK::SkinStyle* style = LibUIDK::FindSkinStyle(name);
  // An unknown style leaves the pictures and the fill flag as they were.
  if (!style) return FALSE;
  const LibUIDK::SkinAttributes& a = style->attributes;
  m_groove.SetCombined(a.Get(u"bkcombine").GetString());
  m_thumb.SetCombined(a.Get(u"thumbcombine").GetString());
  m_fill = a.GetInt(u"fill") != 0;
  return TRUE;
}

PhonemeRecord* CHistogramBarWLCtrl::GetRecord() const { return reinterpret_cast<PhonemeRecord*>(GetProp(RECORD_PROP)); }

int CHistogramBarWLCtrl::Draw(CDC* pDC) {
  if (!pDC || !IsWindowVisible()) return 1;
  CRect rect;
  GetRectInParent(&rect);
  // State 3 is the disabled look; the same value picks the grey fill further down.
  const int state = IsWindowEnabled() ? 0 : 3;
  if (m_groove.IsEmpty()) {
    pDC->FillSolidRect(&rect, GetSysColor(COLOR_GRAYTEXT));
  } else {
    m_groove.Draw(pDC, state, &rect);
  }
  // At least 1, because MulDiv answers -1 for a zero divisor.
  const int range = std::max(1, GetRangeMax() - GetRangeMin());
  // Measured up from the bottom: with a range of 0-100, position 30 in a bar 200 high is 60
  // pixels, so the level lies 140 below the top.
  const int level = rect.bottom - MulDiv(GetPos() - GetRangeMin(), rect.Height(), range);
  if (m_fill) {
    CRect filled(rect.left + 3, level, rect.right - 3, rect.bottom - 1);
    pDC->FillSolidRect(&filled, state == 3 ? GetSysColor(COLOR_GRAYTEXT) : GetSysColor(COLOR_HIGHLIGHT));
  }
  const CSize thumb = m_thumb.IsEmpty() ? CSize(rect.Width(), 6) : m_thumb.Size();
  // Keeps the whole thumb inside the bar: in a bar from 0 to 100 with a thumb 6 high, position 100
  // gives -3 and is held at 0, position 0 gives 97 and is held at 94.
  const int top = std::clamp(level - thumb.cy / 2, rect.top, rect.bottom - thumb.cy);
  CRect knob(rect.left + (rect.Width() - thumb.cx) / 2, top, 0, 0);
  knob.right = knob.left + thumb.cx;
  knob.bottom = knob.top + thumb.cy;
  if (m_thumb.IsEmpty()) {
    pDC->FillSolidRect(&knob, GetSysColor(COLOR_WINDOWTEXT));
  } else {
    m_thumb.Draw(pDC, state, &knob);
  }
  return 0;
}

// --- the histogram ----------------------------------------------------

CHistogramCtrl::~CHistogramCtrl() {
  m_bars.clear();
  // Destroyed here, while this class's part of the object still exists, so that WM_DESTROY reaches
  // its own WindowProc and the background images are released.
  if (GetSafeHwnd()) DestroyWindow();
}

BOOL CHistogramCtrl::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterViewClass(HISTOGRAM_CLASS)) return FALSE;
  return CWnd::Create(HISTOGRAM_CLASS, u"", style, rect, parent, id);
}

BOOL CHistogramCtrl::CreateInRect(DWORD style, LibUIDK::CWLWnd* placeholder, CWnd* parent, UINT id) {
  return CreateOverPlaceholder(this, HISTOGRAM_CLASS, style, placeholder, parent, id);
}

LRESULT CHistogramCtrl::OnCreate(WPARAM, LPARAM lParam) {
  // Returning -1 from WM_CREATE makes the creation of the whole window fail.
  if (!m_scrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, CRect(0, 0, 0, 0), this, SCROLL_BAR_ID)) return -1;
  m_scrollBar.SetSkinStyle(u"IDR_HOR_SB_1");
  const auto* create = reinterpret_cast<const CREATESTRUCT*>(lParam);
  if (create) {
    m_nCreateWidth = create->cx;
    // The height PlaceBar measures growth against; it is not updated on later resizes.
    m_nCreateHeight = create->cy;
  }
  SetScrollSizes();
  return 0;
}

CRect CHistogramCtrl::SliderHome(int index) const {
  const int x = index * kBarPitch;
  return CRect(x, 0, x + kBarWidth, kSliderBottom);
}

CRect CHistogramCtrl::LabelHome(int index) const {
  const int x = index * kBarPitch;
  return CRect(x, kLabelTop, x + kBarPitch, kLabelBottom);
}

void CHistogramCtrl::PlaceBar(int index) {
  CRect client;
  GetClientRect(&client);
  // Made 150 high and now 190, the window has grown by 40: sliders then run from 0 to 140 and
  // labels from 145 to 170. The bars take all the extra height and the labels only move down.
  const int grown = client.Height() - m_nCreateHeight;
  HistogramBar& bar = m_bars[static_cast<std::size_t>(index)];
  CRect slider = SliderHome(index);
  slider.OffsetRect(-m_scrollPos, 0);
  slider.bottom += grown;
  CRect label = LabelHome(index);
  label.OffsetRect(-m_scrollPos, grown);
  bar.slider->MoveWindow(&slider, FALSE);
  bar.label->MoveWindow(&label, FALSE);
}

void CHistogramCtrl::PlaceAll() {
  for (int i = 0; i < GetBarCount(); ++i) PlaceBar(i);
}

void CHistogramCtrl::SetScrollSizes() {
  CRect client;
  GetClientRect(&client);
  const int content = ContentWidth();
  // Ten bars make 540 pixels of content, hence a page step of 54 and a line step of 5.
  m_pageStep = content / 10;
  m_lineStep = m_pageStep / 10;
  const int limit = std::max(0, content - client.Width());
  const int held = std::clamp(m_scrollPos, 0, limit);
  if (!m_scrollBar.GetSafeHwnd()) return;
  // With a page set, Windows lets the position go up to max - page + 1. For 540 pixels of content
  // in a client 300 wide that is 539 - 300 + 1 = 240, the same as limit.
  SCROLLINFO info{
      sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, std::max(0, content - 1), static_cast<UINT>(client.Width()), 0, 0};
  if (!m_scrollBar.SetScrollInfo(&info)) m_scrollBar.SetScrollRange(0, limit);
  // After the window widens, the old position may lie past the new limit. At 300 with a limit of
  // 240 this passes 60, which moves the bars right and brings m_scrollPos down to 240.
  if (held != m_scrollPos) ScrollContent(m_scrollPos - held, 0);
  m_scrollBar.SetScrollPos(m_scrollPos);
}

void CHistogramCtrl::ScrollContent(int dx, int) {
  // A positive dx moves the bars right and so lowers the position. The scroll bar and the repaint
  // are left to the caller.
  m_scrollPos -= dx;
  for (HistogramBar& bar : m_bars) {
    for (LibUIDK::CWLWnd* control :
         {static_cast<LibUIDK::CWLWnd*>(bar.slider.get()), static_cast<LibUIDK::CWLWnd*>(bar.label.get())}) {
      CRect rect;
      control->GetRectInParent(&rect);
      rect.OffsetRect(dx, 0);
      control->MoveWindow(&rect, FALSE);
    }
  }
}

int CHistogramCtrl::OnScrollBy(int dx, int, BOOL doScroll) {
  const int target = std::clamp(m_scrollPos + dx, 0, std::max(0, m_scrollBar.GetScrollLimit()));
  // Without doScroll the caller only learns where the scroll would end; nothing moves.
  if (target == m_scrollPos || !doScroll) return target;
  ScrollContent(m_scrollPos - target, 0);
  m_scrollBar.SetScrollPos(m_scrollPos);
  RedrawWindow();
  return m_scrollPos;
}

int CHistogramCtrl::OnScroll(UINT code, int pos, BOOL doScroll) {
  // Wider than int so that adding a step cannot overflow before the clamp below.
  long long target = m_scrollPos;
  switch (code) {
    case SB_LINELEFT:
      target -= m_lineStep;
      break;
    case SB_LINERIGHT:
      target += m_lineStep;
      break;
    case SB_PAGELEFT:
      target -= m_pageStep;
      break;
    case SB_PAGERIGHT:
      target += m_pageStep;
      break;
    case SB_THUMBTRACK:
      target = pos;
      break;
    case SB_LEFT:
      target = 0;
      break;
    case SB_RIGHT:
      target = INT_MAX;
      break;
    // Other codes, such as the thumb's release, change nothing, since tracking has already moved
    // the content.
    default:
      return m_scrollPos;
  }
  target = std::clamp<long long>(target, 0, std::max(0, m_scrollBar.GetScrollLimit()));
  return OnScrollBy(static_cast<int>(target - m_scrollPos), 0, doScroll);
}

void CHistogramCtrl::OnSize() {
  if (!m_scrollBar.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  m_scrollBar.MoveWindow(0, client.Height() - kScrollBarHeight, client.Width(), kScrollBarHeight);
  // Must come before PlaceAll: it may correct m_scrollPos, from which PlaceBar computes every
  // rectangle.
  SetScrollSizes();
  PlaceAll();
}

LibUIDK::CWLSliderCtrl* CHistogramCtrl::SetPhonemes(PhonemeRecord* record) {
  const int k = GetBarCount();
  HistogramBar bar{std::make_unique<CHistogramBarWLCtrl>(), std::make_unique<LibUIDK::CWLText>()};
  // A failure here or at the label returns before the bar is appended, so m_bars never holds half
  // a bar.
  if (!bar.slider->Create(WS_VISIBLE | TBS_VERT, SliderHome(k), this, static_cast<UINT>(2 * k + 1))) return nullptr;
  bar.slider->SetSkinStyle(u"IDC_SLDEX_HISTOGRAM");
  bar.slider->SetRange(0, 100);
  if (const std::uint8_t* value = HistogramByte(record, m_mode)) bar.slider->SetPos(*value);
  bar.slider->SetProp(RECORD_PROP, reinterpret_cast<std::intptr_t>(record));
  const CString text = record ? CString(record->syllable.c_str()) : CString();
  if (!bar.label->Create(u"IUIWL_Text", text.GetString(), WS_VISIBLE, LabelHome(k), this,
                         static_cast<UINT>(2 * k + 2))) {
    return nullptr;
  }
  bar.label->SetSkinStyle(u"IDC_STA_HISTOGRAM");
  bar.label->SetTextAlign(DT_CENTER);
  // WM_ENABLE reaches only the bars that exist at that moment, so one added to a disabled window
  // takes over the state here.
  if (!IsWindowEnabled()) {
    bar.slider->EnableWindow(FALSE);
    bar.label->EnableWindow(FALSE);
  }
  // Taken before the move; the slider is on the heap and keeps its address when the vector grows.
  LibUIDK::CWLSliderCtrl* slider = bar.slider.get();
  m_bars.push_back(std::move(bar));
  // Needs the bar in m_bars already. The controls were made at their home rectangles, which know
  // nothing of scrolling or of a changed height.
  PlaceBar(k);
  SetScrollSizes();
  return slider;
}

int CHistogramCtrl::SetMode(int mode) {
  m_mode = mode;
  if (mode < HISTOGRAM_MODE_VOLUME || mode > HISTOGRAM_MODE_TONE || !m_pSegment) return 0;
  const std::vector<PhonemeRecord*>& records = m_pSegment->phonemes;
  // Matched by index and not through the record each slider holds, so the bars must be in the
  // order of the segment's list. The shorter of the two ends the loop.
  for (std::size_t i = 0; i < m_bars.size() && i < records.size(); ++i) {
    m_bars[i].slider->SetPos(*HistogramByte(records[i], mode));
  }
  Invalidate();
  return 0;
}

int CHistogramCtrl::Clear() {
  for (HistogramBar& bar : m_bars) {
    bar.slider->DestroyWindow();
    bar.label->DestroyWindow();
  }
  // m_scrollPos is kept; the next SetPhonemes clamps it again through SetScrollSizes.
  m_bars.clear();
  Invalidate();
  return 0;
}

const HistogramBar* CHistogramCtrl::GetBar(int index) const {
  if (index < 0 || index >= GetBarCount()) return nullptr;
  // The pointer holds only until a bar is added or the bars are cleared.
  return &m_bars[static_cast<std::size_t>(index)];
}

// A changed syllable is a change of the project.
void CHistogramCtrl::StoreValue(CHistogramBarWLCtrl* slider) {
  std::uint8_t* byte = HistogramByte(slider->GetRecord(), m_mode);
  if (!byte) return;
  *byte = static_cast<std::uint8_t>(slider->GetPos());
  if (CZovaDoc* doc = GetEditorDocument()) doc->SetModifiedFlag(1);
}

// A press or a move with the left button held sets the bar under the
// pointer to the pointer's height, so a drag across several bars draws
// them all; the kit's own slider drag, which counts from the top, stays
// out.
LRESULT CHistogramCtrl::OnBarMouse(UINT message, const LibUIDK::WLMOUSE* mouse) {
  if (!mouse || !mouse->pCtrl) return 0;
  // 0 tells WindowProc to pass the message on to the base class, 1 that it is dealt with.
  if (message == WM_MOUSEMOVE && !(mouse->wParam & MK_LBUTTON)) return 0;
  auto* slider = dynamic_cast<CHistogramBarWLCtrl*>(mouse->pCtrl);
  if (slider && slider->GetClassName() == LibUIDK::CWLSliderCtrl::kClassName) {
    SetBarFromPointer(slider, GET_Y_LPARAM(mouse->lParam));
    return 1;
  }
  if (message != WM_MOUSEMOVE) return 0;
  // Over a label: the pointer in this window's coordinates.
  CRect rect;
  mouse->pCtrl->GetRectInParent(&rect);
  OnDragBeside(CPoint(rect.left + GET_X_LPARAM(mouse->lParam), rect.top + GET_Y_LPARAM(mouse->lParam)));
  return 1;
}

// Above or below the bars (over the labels, or out of the window while
// the button is held) the bar in the pointer's column goes to its end.
void CHistogramCtrl::OnDragBeside(CPoint point) {
  for (HistogramBar& bar : m_bars) {
    CRect rect;
    bar.slider->GetRectInParent(&rect);
    // Bars are 14 wide at a pitch of 54, so at most one column matches, and a pointer in the gap
    // between two changes nothing.
    if (point.x >= rect.left && point.x < rect.right) SetBarFromPointer(bar.slider.get(), point.y - rect.top);
  }
}

void CHistogramCtrl::SetBarFromPointer(CHistogramBarWLCtrl* slider, int y) {
  CRect rect;
  slider->GetRectInParent(&rect);
  const int h = rect.Height();
  if (h != 0) {
    const int min = slider->GetRangeMin(), max = slider->GetRangeMax();
    // y counts down from the bar's top: in a bar 140 high with a range of 0-100, y = 35 gives 105
    // * 100 / 140 = 75. StoreValue then reads the position back from the slider.
    slider->SetPos(min + (h - y) * (max - min) / h);
  }
  StoreValue(slider);
  RedrawWindow();
}

int CHistogramCtrl::Draw(CDC* pDC) {
  if (!pDC) return -1;
  CRect client;
  GetClientRect(&client);
  // Each step is tried only when the one before answers nonzero: the control's own image, the
  // skin's background, then a plain fill.
  if (DrawBkImage(pDC, &client, m_bkResize) != 0 && DrawSkinBackground(pDC) != 0) {
    pDC->FillSolidRect(&client, GetSysColor(COLOR_WINDOW));
  }
  for (HistogramBar& bar : m_bars) {
    LibUIDK::DrawWindowlessCtrl(pDC, bar.slider.get());
    LibUIDK::DrawWindowlessCtrl(pDC, bar.label.get());
  }
  return 0;
}

LRESULT CHistogramCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      return result == -1 ? -1 : OnCreate(wParam, lParam);
    }
    case WM_PAINT:
      PaintBuffered(this, [this](CDC* dc) { Draw(dc); });
      return 0;
    case WM_ERASEBKGND:
      return 1;
    case WM_SIZE: {
      const LRESULT result = CWnd::WindowProc(message, wParam, lParam);
      OnSize();
      return result;
    }
    case WM_HSCROLL:
      if (reinterpret_cast<HWND>(lParam) != m_scrollBar.GetSafeHwnd()) break;
      {
        // The thumb position is fetched here because the message itself carries only 16 bits of
        // it.
        SCROLLINFO info{sizeof(SCROLLINFO), SIF_TRACKPOS, 0, 0, 0, 0, 0};
        m_scrollBar.GetScrollInfo(&info, SIF_TRACKPOS);
        OnScroll(LOWORD(wParam), info.nTrackPos, TRUE);
      }
      return 0;
    case WM_VSCROLL:
      for (HistogramBar& bar : m_bars) {
        // Compared as a CWLWnd pointer, since a cast between base and derived class may change the
        // address.
        if (reinterpret_cast<LPARAM>(static_cast<LibUIDK::CWLWnd*>(bar.slider.get())) == lParam)
          StoreValue(bar.slider.get());
      }
      break;
    case WM_ENABLE:
      for (HistogramBar& bar : m_bars) {
        bar.slider->EnableWindow(static_cast<BOOL>(wParam));
        bar.label->EnableWindow(static_cast<BOOL>(wParam));
      }
      Invalidate();
      break;
    case WM_IUI_WLMOUSE_BASE + WM_MOUSEMOVE:
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDOWN:
      if (OnBarMouse(message - WM_IUI_WLMOUSE_BASE, reinterpret_cast<const LibUIDK::WLMOUSE*>(lParam))) return 1;
      break;
    case WM_MOUSEMOVE:
      if (wParam & MK_LBUTTON) OnDragBeside(CPoint(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)));
      break;
    case WM_DESTROY:
      ReleaseBkImages();
      break;
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}
