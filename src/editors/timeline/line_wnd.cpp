// The timeline base: creation, layout, conversions, scrolling, the wheel, the
// play cursor, the ruler click, activation and painting. The marks and flags
// of the header are in line_wnd_marks.cpp.
#include "line_wnd.h"

#include <algorithm>
#include <climits>

#include "dc.h"
#include "editor_frame.h"
#include "paint.h"
#include "view_class.h"
#include "zova_doc.h"

namespace {

// a * b / c in 64 bits, truncated toward zero; 0 when c is 0. Ticks far into
// the timeline times a large zoom do not fit in 32 bits.
int Scale(long long a, long long b, long long c) {
  // Conversions pass pixels per whole note as c, so a view zoomed to nothing gets 0 here instead
  // of a division by zero.
  if (c == 0) return 0;
  const long long v = a * b / c;
  // The quotient is clamped only after the division, so an oversized result sticks at the int
  // limits and keeps its sign instead of wrapping around.
  return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

// The sum is formed in 64 bits, so adding an offset to a position already at INT_MAX stays at
// INT_MAX. ScrollByCode depends on this when it asks for the far end.
int ClampAdd(int a, int b) { return static_cast<int>(std::clamp<long long>(1LL * a + b, INT_MIN, INT_MAX)); }

// Takes screen coordinates, as wheel messages carry them. A window that has no handle contains
// nothing, so children can be tested whether they exist or not.
bool Contains(const CWnd& wnd, POINT screen) {
  if (!wnd.GetSafeHwnd()) return false;
  CRect rect;
  wnd.GetWindowRect(&rect);
  return rect.PtInRect(screen) != FALSE;
}

// One zoom step per wheel message whatever its size: a delta of 360 moves the slider by 1, just as
// 120 does.
int StepOf(short delta) { return delta > 0 ? 1 : -1; }

}  // namespace

// The cast gives null for a window of any other class, so callers must test the result before
// using it.
CLineWnd* LineWndFromHandle(HWND hWnd) { return dynamic_cast<CLineWnd*>(CWnd::FromHandle(hWnd)); }

CLineWnd::CLineWnd() = default;

CLineWnd::~CLineWnd() {
  // While this part of the object still exists, so that its own destruction
  // handling frees the marks.
  if (GetSafeHwnd()) DestroyWindow();
}

const AFX_MSGMAP* CLineWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CWnd::GetThisMessageMap(),
      {
          MapMessage(WM_CREATE, &CLineWnd::OnCreate),
          MapMessage(WM_DESTROY, &CLineWnd::OnDestroy),
          MapMessage(WM_SIZE, &CLineWnd::OnSize),
          MapMessage(WM_HSCROLL, &CLineWnd::OnHScroll),
          MapMessage(WM_VSCROLL, &CLineWnd::OnVScroll),
          MapMessage(WM_LBUTTONDOWN, &CLineWnd::OnLButtonDown),
          MapMessage(WM_LBUTTONUP, &CLineWnd::OnLButtonUp),
          MapMessage(WM_MOUSEWHEEL, &CLineWnd::OnMouseWheel),
          MapMessage(WM_PAINT, &CLineWnd::OnPaint),
          MapMessage(WM_IUI_WL_CREATED, &CLineWnd::OnWindowlessCreated),
          MapMessage(WM_DOC_PLAYPOS_CHANGED, &CLineWnd::OnPlayPosChanged),
          MapMessage(WM_DOC_MARKER_CHANGED, &CLineWnd::OnDocMarkerChanged),
          MapMessage(WM_DOC_TEMPO_CHANGED, &CLineWnd::OnDocTempoChanged),
          MapMessage(WM_DOC_BEAT_CHANGED, &CLineWnd::OnDocBeatChanged),
          MapMessage(WM_DOC_SEGMENT_CHANGED, &CLineWnd::OnDocSegmentChanged),
          MapMessage(WM_DOC_TRACK_CHANGED, &CLineWnd::OnDocTrackChanged),
          MapMessage(WM_DOC_NOTE_CHANGED, &CLineWnd::OnDocNoteChanged),
      },
  };
  return &map;
}

// The class name does more than register the window: Activate picks out sibling views by comparing
// against LINE_VIEW_CLASS, so a view created under another name would be passed over when the
// active flag moves on.
BOOL CLineWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  if (!RegisterViewClass(LINE_VIEW_CLASS)) return FALSE;
  return CWnd::Create(LINE_VIEW_CLASS, u"", style, rect, parent, id);
}

// Binding comes last, so a view that could not be created is never attached to its placeholder.
BOOL CLineWnd::CreateInRect(DWORD style, LibUIDK::CRectCtrl* placeholder, CWnd* parent, UINT id) {
  if (!placeholder) return FALSE;
  CRect rect;
  placeholder->GetRectInParent(&rect);
  if (!Create(style, rect, parent, id)) return FALSE;
  placeholder->AddBindWindow(this);
  return TRUE;
}

// Null until the shell has named a document, so each use of the result in these methods is guarded
// by a test.
CZovaDoc* CLineWnd::GetDocument() const { return GetEditorDocument(); }

// --- hooks the derived views replace -----------------------------------

int CLineWnd::GetPixelsPerWholeNote() { return -1; }
void CLineWnd::LayoutRows() {}
void CLineWnd::LayoutTimeItems() {}
// The three change hooks repaint the whole view, which is correct for any change; a derived view
// can replace them with something narrower.
int CLineWnd::OnSegmentChanged(const TrackKey&, Segment*, int) {
  Redraw();
  return 0;
}
int CLineWnd::OnTrackChanged(const TrackKey&, TrackData*, int) {
  Redraw();
  return 0;
}
int CLineWnd::OnNoteChanged(SingSegment*, Note*, int) {
  Redraw();
  return 0;
}
// The base knows no content size and so sets up no scrolling. The wheel, both zoom sliders and
// OnSize call this after the zoom or the client size has changed, which makes it the place for a
// view to recompute its extent.
int CLineWnd::UpdateScrollSizes() { return -1; }
void CLineWnd::SetTool(int tool) { m_nTool = tool; }
void CLineWnd::OnDraw(CDC*) {}

// Unlike a bare Invalidate, this also raises the stale flag. The moving play cursor invalidates
// its strips directly and leaves the flag alone.
void CLineWnd::Redraw() {
  m_bStale = 1;
  Invalidate(FALSE);
}

// --- geometry and conversions -------------------------------------------

int CLineWnd::GetHeaderHeight() const {
  // The bands are stacked from the top in this order, and the line under the beat band counts too.
  // Layout, wheel zones and the vertical scroll bar all take the body to start at this height.
  return m_nRulerHeight + m_nFlagBandHeight + m_nTempoBandHeight + m_nBeatBandHeight + m_nBeatLineWidth;
}

// Covers the flag band as well as the ruler, and starts at the header's edge without the margin. A
// press in the left margin or among the flags therefore still counts as a ruler click.
int CLineWnd::GetRulerRect(LPRECT rect) const {
  if (!rect) return -1;
  CRect client;
  GetClientRect(&client);
  *rect = CRect(m_nHeaderWidth, m_nRulerTop, client.right, m_nRulerHeight + m_nFlagBandHeight);
  return 0;
}

// Unlike the ruler, the tempo and beat bands start after the margin, where tick 0 lies when
// nothing is scrolled.
int CLineWnd::GetTempoBandRect(LPRECT rect) const {
  if (!rect) return -1;
  CRect client;
  GetClientRect(&client);
  const int top = m_nRulerHeight + m_nFlagBandHeight;
  *rect = CRect(m_nHeaderWidth + m_nMarginX, top, client.right, top + m_nTempoBandHeight);
  return 0;
}

int CLineWnd::GetBeatBandRect(LPRECT rect) const {
  if (!rect) return -1;
  CRect client;
  GetClientRect(&client);
  const int top = m_nRulerHeight + m_nFlagBandHeight + m_nTempoBandHeight;
  *rect = CRect(m_nHeaderWidth + m_nMarginX, top, client.right, top + m_nBeatBandHeight);
  return 0;
}

// A bar that does not exist yet reads as 0, so the conversions also work before the bars are
// created.
void CLineWnd::GetScrollPosition(LPPOINT point) const {
  if (!point) return;
  point->x = m_wndHScrollBar.GetSafeHwnd() ? m_wndHScrollBar.GetScrollPos() : 0;
  point->y = m_wndVScrollBar.GetSafeHwnd() ? m_wndVScrollBar.GetScrollPos() : 0;
}

// Client x of a tick. With 400 pixels per whole note, a header of 100, a margin of 10 and a scroll
// position of 50, half a whole note lies at 200 + 10 + 100 - 50 = 260.
int CLineWnd::TickToX(int tick) {
  CPoint scroll;
  GetScrollPosition(&scroll);
  return Scale(GetPixelsPerWholeNote(), tick, TICKS_PER_WHOLE) + m_nMarginX + m_nHeaderWidth - scroll.x;
}

// The inverse of TickToX: with the same numbers, x 260 gives 50 - 10 - 100 + 260 = 200 pixels,
// half a whole note. Points left of the origin give negative ticks, and because both directions
// truncate, a round trip may lose a little.
int CLineWnd::XToTick(int x) {
  CPoint scroll;
  GetScrollPosition(&scroll);
  return Scale(1LL * scroll.x - m_nMarginX - m_nHeaderWidth + x, TICKS_PER_WHOLE, GetPixelsPerWholeNote());
}

// The step is asked for by message rather than computed here, so a view that answers
// WM_GET_QUANTIZE_TICKS itself changes the snapping of all callers at once.
int CLineWnd::QuantizeTicks() {
  // A view that answers 0 would stop every snap with a division by zero.
  return std::max<int>(1, static_cast<int>(SendMessage(WM_GET_QUANTIZE_TICKS)));
}

int CLineWnd::GridTicks() { return std::max<int>(1, static_cast<int>(SendMessage(WM_GET_GRID_TICKS))); }

// Snaps down, not to the nearest step: with a step of 120 ticks, 250 becomes 240 and 239 becomes
// 120.
int CLineWnd::XToSnappedTick(int x) {
  const int q = QuantizeTicks();
  return XToTick(x) / q * q;
}

// Works on a distance, so neither scroll position, margin nor header enters into it. It rounds to
// the nearest grid step, a tie going down: with a grid of 100 ticks, 130 and 150 become 100, while
// 170 becomes 200.
int CLineWnd::SnapX(int distance) {
  const int ppw = GetPixelsPerWholeNote();
  const int t = Scale(distance, TICKS_PER_WHOLE, ppw);
  const int g = GridTicks();
  int n = t / g;
  if (t - n * g > g / 2) ++n;
  return Scale(1LL * ppw * n, g, TICKS_PER_WHOLE);
}

// Adds up the widths of the stretches between beat changes, since each time signature has its own
// bar width; the entries must be in ascending bar order. With changes at bar 0 (100 pixels a bar)
// and bar 4 (75), bar 6 lies 4 * 100 + 2 * 75 = 550 pixels from the origin.
int CLineWnd::BarToX(int bar) {
  long long x = m_nHeaderWidth + m_nMarginX;
  CZovaDoc* doc = GetDocument();
  const int count = doc ? doc->GetBeatCount() : 0;
  for (int i = 0; i < count; ++i) {
    const Beat* beat = doc->GetBeat(i);
    // An entry holds until the next one starts; the last one runs to LAST_BAR.
    const int end = i + 1 < count ? doc->GetBeat(i + 1)->bar : LAST_BAR;
    // The message takes the denominator in the high word and the numerator in the low word, the
    // same packing in all three walks over the beat list.
    const long long w =
        SendMessage(WM_GET_BAR_WIDTH, (static_cast<WPARAM>(beat->denominator) << 16) | (beat->numerator & 0xFFFF));
    if (end < bar) {
      x += (end - beat->bar) * w;
    } else if (beat->bar <= bar) {
      x += (bar - beat->bar) * w;
      break;
    }
  }
  CPoint scroll;
  GetScrollPosition(&scroll);
  return static_cast<int>(std::clamp<long long>(x - scroll.x, INT_MIN, INT_MAX));
}

// Finds the bar and the beat, counted from 1, under a client x. With bars of 100 pixels in four
// beats, an offset of 260 into an entry gives its third bar (k = 2) and beat 60 / 25 + 1 = 3.
// Either output may be null; both stay untouched when the answer is -1, for no document or an x
// outside all bars.
int CLineWnd::XToBarBeat(int x, int* bar, int* beat) {
  CZovaDoc* doc = GetDocument();
  if (!doc) return -1;
  CPoint scroll;
  GetScrollPosition(&scroll);
  long long x0 = m_nMarginX - scroll.x + m_nHeaderWidth;
  const int count = doc->GetBeatCount();
  for (int i = 0; i < count; ++i) {
    const Beat* entry = doc->GetBeat(i);
    const int end = i + 1 < count ? doc->GetBeat(i + 1)->bar : LAST_BAR;
    const long long w =
        SendMessage(WM_GET_BAR_WIDTH, (static_cast<WPARAM>(entry->denominator) << 16) | (entry->numerator & 0xFFFF));
    const long long bars = end - entry->bar;
    // Entries without width or without bars take no room on the timeline, and skipping them keeps
    // the division by w below valid.
    if (w <= 0 || bars <= 0) continue;
    if (x >= x0 && x < x0 + bars * w) {
      const long long k = (x - x0) / w;
      // A bar narrower than its beat count has beats of no width: beat 1.
      const long long beatWidth = entry->numerator > 0 ? w / entry->numerator : 0;
      if (bar) *bar = static_cast<int>(entry->bar + k);
      if (beat) *beat = beatWidth > 0 ? static_cast<int>((x - x0 - k * w) / beatWidth + 1) : 1;
      return 0;
    }
    x0 += bars * w;
  }
  return -1;
}

// Lists the bar lines with left <= x < right in ascending order. The first index is rounded up
// rather than searched for: with left at 0, an entry starting at -250 and bars of 100 pixels, (250
// + 99) / 100 = 3, whose line lies at 50. The cost thus follows the visible width, not the
// distance scrolled.
std::vector<CLineWnd::BarLine> CLineWnd::GetBarLines(int left, int right) {
  std::vector<BarLine> lines;
  CZovaDoc* doc = GetDocument();
  if (!doc) return lines;
  CPoint scroll;
  GetScrollPosition(&scroll);
  long long x0 = m_nMarginX - scroll.x + m_nHeaderWidth;
  const int count = doc->GetBeatCount();
  for (int i = 0; i < count && x0 < right; ++i) {
    const Beat* entry = doc->GetBeat(i);
    const int end = i + 1 < count ? doc->GetBeat(i + 1)->bar : LAST_BAR;
    const long long w =
        SendMessage(WM_GET_BAR_WIDTH, (static_cast<WPARAM>(entry->denominator) << 16) | (entry->numerator & 0xFFFF));
    const long long bars = end - entry->bar;
    if (w <= 0 || bars <= 0) continue;
    // Straight to the first bar at or right of left.
    for (long long k = x0 < left ? (left - x0 + w - 1) / w : 0; k < bars; ++k) {
      const long long x = x0 + k * w;
      if (x >= right) break;
      lines.push_back({static_cast<int>(entry->bar + k), static_cast<int>(x)});
    }
    x0 += bars * w;
  }
  return lines;
}

// Both x and the press point are relative to the control, so the result is the tick of its left
// edge, not of the pointer. A mark at 200 grabbed 6 pixels in, with the pointer now at 36, is
// taken to be at 230 and then snapped.
int CLineWnd::ControlPosToTick(LibUIDK::CWLWnd* control, int x, int) {
  if (!control) return 0;
  CRect rect;
  control->GetRectInParent(&rect);
  return XToSnappedTick(rect.left + x - control->GetPressPoint().x);
}

// Asked by message like the tick steps; WindowProc answers with the program-wide setting unless a
// derived view answers first.
int CLineWnd::GetQuantizeDivision() { return static_cast<int>(SendMessage(WM_GET_QUANTIZE)); }
int CLineWnd::GetGridDivision() { return static_cast<int>(SendMessage(WM_GET_GRID)); }

// --- scrolling ----------------------------------------------------------

void CLineWnd::SetScrollSizes(int width, int height) {
  m_nContentWidth = width;
  m_nContentHeight = height;
  // The mapping is one device pixel per unit; heights count positive.
  m_nDeviceWidth = width;
  m_nDeviceHeight = height < 0 ? -height : height;
  // Both are cleared so that the tests below derive them afresh: a page is a tenth of the content
  // and a line a tenth of a page. A width of 5000 gives a page of 500 and a line of 50; a width of
  // 80 gives a page of 8 and, as 8 / 10 is 0, the fallback line of 100.
  m_szPage = CPoint(0, 0);
  m_szLine = CPoint(0, 0);
  if (m_szPage.x == 0) m_szPage.x = m_nDeviceWidth / 10;
  if (m_szPage.y == 0) m_szPage.y = m_nDeviceHeight / 10;
  if (m_szLine.x == 0) m_szLine.x = m_szPage.x / 10;
  if (m_szLine.y == 0) m_szLine.y = m_szPage.y / 10;
  if (m_szPage.x == 0) m_szPage.x = 100;
  if (m_szLine.x == 0) m_szLine.x = 100;
  // Sizes may be set before the window exists; they are stored and the bars are left for a later
  // call.
  if (!GetSafeHwnd()) return;
  UpdateScrollBars();
  Redraw();
}

void CLineWnd::UpdateScrollBars() {
  if (!m_wndHScrollBar.GetSafeHwnd() || !m_wndVScrollBar.GetSafeHwnd()) return;
  CRect client;
  GetClientRect(&client);
  const int visibleWidth = client.right - m_nHeaderWidth - m_nScrollBarSize;
  const int visibleHeight = client.bottom - m_nScrollBarSize - GetHeaderHeight();
  // The farthest scroll position in each direction; zero or less means that the content fits.
  const int rx = m_nDeviceWidth - visibleWidth;
  const int ry = m_nDeviceHeight - visibleHeight;
  CPoint old;
  GetScrollPosition(&old);
  // Content that fits scrolls back to its start: the bars would clamp the
  // position anyway, and the header controls must follow.
  const int x = rx > 0 ? std::min(old.x, rx) : 0;
  const int y = ry > 0 ? std::min(old.y, ry) : 0;
  // With a page set, a bar stops at max - page + 1. For 1000 pixels of content and 300 visible,
  // the range 0 to 999 with a page of 300 ends at 700, which is rx. The fallback without a page
  // gives the range 0 to rx directly.
  SCROLLINFO h{sizeof(SCROLLINFO),
               SIF_RANGE | SIF_PAGE,
               0,
               m_nDeviceWidth - 1,
               static_cast<UINT>(std::max(0, visibleWidth)),
               0,
               0};
  if (!m_wndHScrollBar.SetScrollInfo(&h)) m_wndHScrollBar.SetScrollRange(0, rx);
  SCROLLINFO v{sizeof(SCROLLINFO),
               SIF_RANGE | SIF_PAGE,
               0,
               m_nDeviceHeight - 1,
               static_cast<UINT>(std::max(0, visibleHeight)),
               0,
               0};
  if (!m_wndVScrollBar.SetScrollInfo(&v)) m_wndVScrollBar.SetScrollRange(0, ry);
  m_wndHScrollBar.SetScrollPos(x);
  m_wndVScrollBar.SetScrollPos(y);
  // Read back rather than assumed, since the bars may have clamped the position; the header
  // controls must shift by the distance really moved.
  CPoint now;
  GetScrollPosition(&now);
  OnScrolled(old.x - now.x, old.y - now.y, 0);
}

// Sets the position outright and reports the real move to OnScrolled. It does not repaint, so that
// is left to the caller.
void CLineWnd::ApplyScroll(int x, int y) {
  CPoint old;
  GetScrollPosition(&old);
  if (m_wndHScrollBar.GetSafeHwnd()) m_wndHScrollBar.SetScrollPos(x);
  if (m_wndVScrollBar.GetSafeHwnd()) m_wndVScrollBar.SetScrollPos(y);
  CPoint now;
  GetScrollPosition(&now);
  OnScrolled(old.x - now.x, old.y - now.y, 0);
}

// Takes absolute positions and accepts any value; EnsureCursorVisible relies on this when its
// target falls before the start or beyond the end.
int CLineWnd::ScrollToPosition(int x, int y) {
  const int xLimit = m_wndHScrollBar.GetSafeHwnd() ? std::max(0, m_wndHScrollBar.GetScrollLimit()) : 0;
  const int yLimit = m_wndVScrollBar.GetSafeHwnd() ? std::max(0, m_wndVScrollBar.GetScrollLimit()) : 0;
  ApplyScroll(std::clamp(x, 0, xLimit), std::clamp(y, 0, yLimit));
  return 0;
}

// The low byte of codePair is the horizontal SB_ code and the next byte the vertical one. 0xFF
// matches no case and leaves its direction where it is, which is how the scroll handlers address a
// single bar. Both directions share thumbPos, so only one of them can be tracking at a time.
int CLineWnd::ScrollByCode(UINT codePair, int thumbPos, BOOL doScroll) {
  CPoint old;
  GetScrollPosition(&old);
  const auto target = [&](int code, int pos, int line, int page) {
    switch (code) {
      case SB_LINEUP:
        return ClampAdd(pos, -line);
      case SB_LINEDOWN:
        return ClampAdd(pos, line);
      case SB_PAGEUP:
        return ClampAdd(pos, -page);
      case SB_PAGEDOWN:
        return ClampAdd(pos, page);
      case SB_THUMBTRACK:
        return thumbPos;
      case SB_TOP:
        return 0;
      case SB_BOTTOM:
        // Deliberately out of range: ScrollBy brings it down to the bar's limit.
        return INT_MAX;
      default:
        return pos;
    }
  };
  const int x = target(codePair & 0xFF, old.x, m_szLine.x, m_szPage.x);
  const int y = target((codePair >> 8) & 0xFF, old.y, m_szLine.y, m_szPage.y);
  // The targets are absolute but ScrollBy takes offsets, hence the subtraction.
  const int moved = ScrollBy(ClampAdd(x, -old.x), ClampAdd(y, -old.y), doScroll);
  if (moved && doScroll) {
    Redraw();
    UpdateWindow();
  }
  return moved;
}

// Answers 1 when the clamped position differs from the current one. With doScroll FALSE it only
// tells whether there is room to scroll and changes nothing.
int CLineWnd::ScrollBy(int dx, int dy, BOOL doScroll) {
  CPoint old;
  GetScrollPosition(&old);
  CPoint now = old;
  if (m_wndHScrollBar.GetSafeHwnd())
    now.x = std::clamp(ClampAdd(old.x, dx), 0, std::max(0, m_wndHScrollBar.GetScrollLimit()));
  if (m_wndVScrollBar.GetSafeHwnd())
    now.y = std::clamp(ClampAdd(old.y, dy), 0, std::max(0, m_wndVScrollBar.GetScrollLimit()));
  if (now == old) return 0;
  if (!doScroll) return 1;
  // The header controls shift before the bars take the new position, so anything called from
  // OnScrolled that asks for the scroll position still reads the old one. The shift itself needs
  // only dx.
  OnScrolled(old.x - now.x, old.y - now.y, 0);
  if (now.x != old.x) m_wndHScrollBar.SetScrollPos(now.x);
  if (now.y != old.y) m_wndVScrollBar.SetScrollPos(now.y);
  return 1;
}

// Move notices are off for the length of the move, so that a control placed by the view does not
// report itself as if it had been moved by hand. They are on afterwards, whatever they were
// before.
void CLineWnd::MoveHeaderControl(LibUIDK::CWLWnd* control, const CRect& rect) {
  control->EnableMoveNotify(FALSE);
  control->MoveWindow(&rect, TRUE);
  control->EnableMoveNotify(TRUE);
}

// Tempo marks, beat marks and flags sit in the header, which scrolls sideways only, so a purely
// vertical scroll has nothing to move here.
void CLineWnd::OnScrolled(int dx, int, int) {
  if (dx == 0) return;
  const auto shift = [&](LibUIDK::CWLWnd* control) {
    CRect rect;
    control->GetRectInParent(&rect);
    rect.OffsetRect(dx, 0);
    MoveHeaderControl(control, rect);
  };
  for (CTempoWLCtrl* mark : m_tempoMarks) shift(mark);
  for (CBeatWLCtrl* mark : m_beatMarks) shift(mark);
  for (CPPFlagWLCtrl* flag : {&m_startFlag, &m_endFlag}) {
    // Unlike the marks in the lists, the two flags are members and may exist without a window.
    if (flag->IsCreated()) shift(flag);
  }
}

int CLineWnd::WheelScroll(BOOL vertical, int delta) {
  // Turning the wheel away from the user gives a positive delta and must scroll back, hence the
  // minus. MulDiv rounds to the nearest whole: -120 gives 1, and 40 gives 0, so very small turns
  // do not scroll.
  const int notches = MulDiv(-delta, 1, 120);
  LibUIDK::CScrollBarEx& bar = vertical ? m_wndVScrollBar : m_wndHScrollBar;
  if (!bar.GetSafeHwnd()) return 0;
  SCROLLINFO info{sizeof(SCROLLINFO), SIF_RANGE | SIF_PAGE, 0, 0, 0, 0, 0};
  bar.GetScrollInfo(&info, SIF_RANGE | SIF_PAGE);
  // The page covers the whole range, so there is nowhere to scroll.
  if (info.nMax < static_cast<int>(info.nPage)) return 0;
  // With a line of 50 and a page of 500, three notches scroll 150 pixels, while twelve would make
  // 600 and are held to 500.
  const int line = vertical ? m_szLine.y : m_szLine.x;
  const int page = vertical ? m_szPage.y : m_szPage.x;
  // However fast the wheel turns, it scrolls at most a page either way.
  const int step = std::clamp(Scale(line, notches, 1), -page, page);
  const int moved = vertical ? ScrollBy(0, step, TRUE) : ScrollBy(step, 0, TRUE);
  if (moved) {
    Redraw();
    UpdateWindow();
  }
  return moved;
}

// Expects screen coordinates. Over the header the wheel always scrolls sideways; over the body
// Ctrl zooms vertically, Alt zooms horizontally, Shift scrolls sideways and anything else scrolls
// vertically.
void CLineWnd::HandleWheel(UINT flags, short delta, int screenX, int screenY) {
  CRect window;
  GetWindowRect(&window);
  const POINT pt{screenX, screenY};
  CRect header = window;
  header.bottom = window.top + GetHeaderHeight();
  CRect body = window;
  body.top = header.bottom;
  if (header.PtInRect(pt)) {
    WheelScroll(FALSE, delta);
    return;
  }
  if (!body.PtInRect(pt)) return;
  // An exact comparison: Ctrl together with Shift or a held mouse button does not zoom vertically.
  // Alt has no bit in the wheel flags, which is why the next case reads the key state.
  if (flags == MK_CONTROL) {
    m_sldVerZoom.SetPos(m_sldVerZoom.GetPos() + StepOf(delta));
    UpdateScrollSizes();
    LayoutRows();
    Redraw();
  } else if (GetKeyState(VK_MENU) < 0) {
    m_sldHorZoom.SetPos(m_sldHorZoom.GetPos() + StepOf(delta));
    // The header controls are placed before the sizes are updated. If narrower content then pulls
    // the scroll position back, UpdateScrollBars goes through OnScrolled, which shifts them by
    // that distance.
    PlaceFlags();
    PlaceTempoMarks();
    PlaceBeatMarks();
    LayoutTimeItems();
    // The content is as wide as the new zoom makes it.
    UpdateScrollSizes();
    Redraw();
  } else if (flags == MK_SHIFT) {
    WheelScroll(FALSE, delta);
  } else {
    WheelScroll(TRUE, delta);
  }
}

LRESULT CLineWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  const short delta = static_cast<short>(HIWORD(wParam));
  const POINT pt{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
  // The handle is kept because the calls below can lead to the view's destruction; afterwards only
  // this local copy may be used, not a member.
  const HWND self = GetSafeHwnd();
  if (Contains(m_wndHScrollBar, pt)) {
    WheelScroll(FALSE, delta);
  } else if (Contains(m_wndVScrollBar, pt)) {
    WheelScroll(TRUE, delta);
  } else if (Contains(m_sldHorZoom, pt)) {
    const int old = m_sldHorZoom.GetPos();
    // Whole notches only: 240 moves the slider by 2, 60 not at all.
    m_sldHorZoom.SetPos(old + delta / 120);
    // Setting the position from code is followed by the scroll message a user's drag would bring,
    // so OnHScroll does the zoom work in one place. That branch identifies the slider by the
    // handle in lParam and ignores wParam.
    SendMessage(WM_HSCROLL, (static_cast<WPARAM>(m_sldHorZoom.GetPos()) << 16) | (old & 0xFFFF),
                reinterpret_cast<LPARAM>(m_sldHorZoom.GetSafeHwnd()));
  } else if (!Contains(m_sldVerZoom, pt) && Contains(*this, pt)) {
    HandleWheel(LOWORD(wParam), delta, pt.x, pt.y);
  }
  if (!CWnd::FromHandle(self)) return 0;
  if (CZovaDoc* doc = GetDocument()) doc->InvalidateViews(self);
  return Default();
}

LRESULT CLineWnd::OnHScroll(WPARAM wParam, LPARAM lParam) {
  const auto from = reinterpret_cast<HWND>(lParam);
  // The zoom slider and the scroll bar share this message, and only the handle in lParam tells
  // them apart.
  if (from && from == m_sldHorZoom.GetSafeHwnd()) {
    PlaceFlags();
    PlaceTempoMarks();
    PlaceBeatMarks();
    UpdateScrollSizes();
    CRect client;
    GetClientRect(&client);
    // The row headers left of this edge do not depend on the horizontal zoom and are not
    // repainted.
    client.left = m_nHeaderWidth;
    InvalidateRect(&client, FALSE);
  } else if (from && from == m_wndHScrollBar.GetSafeHwnd()) {
    // 0xFF in the second byte leaves the vertical position alone. The thumb position comes from
    // the bar because the message itself has only 16 bits for it, too few for a long timeline.
    ScrollByCode((wParam & 0xFF) | 0xFF00, m_wndHScrollBar.GetTrackPos(), TRUE);
  }
  return Default();
}

LRESULT CLineWnd::OnVScroll(WPARAM wParam, LPARAM lParam) {
  const auto from = reinterpret_cast<HWND>(lParam);
  if (from && from == m_sldVerZoom.GetSafeHwnd()) {
    // Vertical zoom leaves the header as it is, so no marks are placed again and the repaint
    // starts below it.
    UpdateScrollSizes();
    LayoutRows();
    CRect client;
    GetClientRect(&client);
    client.top = GetHeaderHeight();
    InvalidateRect(&client, FALSE);
  } else if (from && from == m_wndVScrollBar.GetSafeHwnd()) {
    ScrollByCode(0xFF | ((wParam & 0xFF) << 8), m_wndVScrollBar.GetTrackPos(), TRUE);
  }
  return Default();
}

// --- the play cursor ----------------------------------------------------

int CLineWnd::PlayCursorX(int playPos, int scrollX) {
  // The same sum as TickToX, but with the scroll position given by the caller, so that one reading
  // of it serves several ticks.
  return Scale(GetPixelsPerWholeNote(), playPos, TICKS_PER_WHOLE) + m_nMarginX + m_nHeaderWidth - scrollX;
}

// Centres the picture on x: a width of 11 starts 5 pixels to the left. Without a picture the
// rectangle is empty, which OnPlayPosChanged tests before invalidating.
CRect CLineWnd::PlayCursorRect(int x) {
  if (!m_pCursorPicture) return CRect();
  CRect client;
  GetClientRect(&client);
  const int width = m_pCursorPicture->GetWidth();
  // The piano editor's cursor starts right under the ruler. Elsewhere it starts one picture height
  // above the body: a header of 80 and a picture of 20 give a top of 60.
  const int top = SendMessage(WM_IS_PIANO_EDITOR) ? m_nRulerHeight : GetHeaderHeight() - m_pCursorPicture->GetHeight();
  const int left = x - width / 2;
  return CRect(left, top, left + width, top + client.Height());
}

int CLineWnd::DrawPlayCursor(CDC* pDC, int scrollX) {
  CZovaDoc* doc = GetDocument();
  // The position may be written by the engine's thread: read it once.
  const int x = PlayCursorX(doc ? doc->GetPlayPos() : 0, scrollX);
  // A cursor scrolled in under the row headers is not drawn. The answer is 1 when nothing was
  // drawn and 0 when the cursor was.
  if (x < m_nHeaderWidth || !m_pCursorPicture || !pDC) return 1;
  const CRect rect = PlayCursorRect(x);
  LibUIDK::DrawImage(pDC, m_pCursorPicture, &rect, m_ptCursorResize);
  return 0;
}

int CLineWnd::EnsureCursorVisible() {
  CZovaDoc* doc = GetDocument();
  if (!doc) return 0;
  const int pos = Scale(GetPixelsPerWholeNote(), doc->GetPlayPos(), TICKS_PER_WHOLE);
  // A position in the unscrolled content, so the view's edges are shifted by scroll.x for the
  // comparisons.
  const int p = pos + m_nMarginX + m_nHeaderWidth;
  CRect client;
  GetClientRect(&client);
  CPoint scroll;
  GetScrollPosition(&scroll);
  if (p > client.right + scroll.x) {
    // Running off the right edge turns the page so that the cursor reappears 50 pixels after the
    // origin. With pos 2000, a header of 100, a margin of 10 and a width of 800, the scroll
    // position becomes 1950 and the cursor stands at 160.
    ScrollToPosition(pos - 50, scroll.y);
    return 1;
  }
  if (p < m_nMarginX + m_nHeaderWidth + scroll.x) {
    // Jumping back brings the cursor in near the right edge: with the same numbers the scroll
    // position becomes 1350 and the cursor stands at 760.
    ScrollToPosition(m_nHeaderWidth + 50 + pos - client.Width(), scroll.y);
    return 2;
  }
  return 0;
}

LRESULT CLineWnd::OnPlayPosChanged(WPARAM wParam, LPARAM lParam) {
  // Must come before the scroll position is read, because it may change it and the strips are
  // computed from the new one.
  EnsureCursorVisible();
  CPoint scroll;
  GetScrollPosition(&scroll);
  // Each strip that lies in the view is repainted, so a cursor coming in from
  // the left shows at once.
  for (const int tick : {static_cast<int>(static_cast<LPARAM>(wParam)), static_cast<int>(lParam)}) {
    const int x = PlayCursorX(tick, scroll.x);
    if (x < m_nHeaderWidth) continue;
    const CRect strip = PlayCursorRect(x);
    if (!strip.IsRectEmpty()) InvalidateRect(&strip, FALSE);
  }
  return 0;
}

// --- mouse on the view's own area -------------------------------------

LRESULT CLineWnd::OnLButtonDown(WPARAM, LPARAM lParam) {
  const CPoint pt(lParam);
  // Taking the focus, activating and asking for a mark all run other code that may destroy the
  // view; the handle tells at the end whether it still exists.
  const HWND self = GetSafeHwnd();
  SetFocus();
  Activate();
  m_ptPress = pt;
  const bool busy = ::SendMessage(GetMainFrameWindow(), WM_IS_BUSY, 0, 0) != 0;
  CRect ruler;
  GetRulerRect(&ruler);
  // Only arms the click. OnLButtonUp completes it if the button is also released over the ruler;
  // while the main window is busy it is not armed at all.
  if (!busy && ruler.PtInRect(pt)) m_bRulerClickPending = 1;
  // A press clears the selection of each kind of mark it did not hit, so pressing a tempo mark
  // keeps the tempo selection but clears the beat selection.
  if (TempoMarkHitTest(pt.x, pt.y) < 0) ClearTempoSelection();
  if (BeatMarkHitTest(pt.x, pt.y) < 0) ClearBeatSelection();
  if (m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) RequestMarkAt(pt);
  if (!CWnd::FromHandle(self)) return 0;
  return Default();
}

LRESULT CLineWnd::OnLButtonUp(WPARAM, LPARAM lParam) {
  const CPoint pt(lParam);
  const HWND self = GetSafeHwnd();
  CRect ruler;
  GetRulerRect(&ruler);
  const bool click = m_bRulerClickPending && ruler.PtInRect(pt);
  // Disarmed before the notice goes out, whether or not this release counts, so a press is never
  // used twice.
  m_bRulerClickPending = 0;
  if (click && GetParent()) {
    NMMOUSE record{};
    record.hdr = {self, static_cast<UINT_PTR>(GetDlgCtrlID()), NM_CLICK};
    // Marks the notice as a ruler click; OnChildNotify moves the play position for this value
    // alone.
    record.dwItemData = RULER_CLICK_ITEM_DATA;
    record.pt = pt;
    GetParent()->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&record));
  }
  if (!CWnd::FromHandle(self)) return 0;
  return Default();
}

BOOL CLineWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // The view handles its own notice when it is handed back from the parent. Code and sender are
  // both checked because only then is lParam known to point to the NMMOUSE filled in by
  // OnLButtonUp.
  if (message == WM_NOTIFY && header && wParam == static_cast<WPARAM>(GetDlgCtrlID()) && header->code == NM_CLICK &&
      header->hwndFrom == GetSafeHwnd()) {
    const auto* mouse = reinterpret_cast<const NMMOUSE*>(lParam);
    CZovaDoc* doc = GetDocument();
    const int tick = XToSnappedTick(mouse->pt.x);
    // The tick is already snapped down to the quantize step, so clicking again within the same
    // step changes nothing and sends no notice.
    if (mouse->dwItemData == RULER_CLICK_ITEM_DATA && doc && tick != doc->GetPlayPos()) {
      const HWND self = GetSafeHwnd();
      doc->SetPlayPos(tick);
      // Setting the position and notifying the parent can each end in the view's destruction, so
      // its existence is checked after both.
      if (!CWnd::FromHandle(self)) return FALSE;
      if (CWnd* parent = GetParent()) {
        NMHDR changed{self, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(VN_PLAYPOS_CHANGED)};
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&changed));
      }
      if (CWnd::FromHandle(self)) Invalidate(FALSE);
    }
  }
  return CWnd::OnChildNotify(message, wParam, lParam, pResult);
}

void CLineWnd::Activate() {
  // The early return means the parent hears of an activation only when the active view really
  // changes.
  if (m_bActive) return;
  m_bActive = 1;
  Redraw();
  CWnd* parent = GetParent();
  if (!parent) return;
  // Iterates over a copy, so a change to the parent's list of children during the loop cannot
  // upset it.
  for (CWnd* sibling : std::vector<CWnd*>(parent->GetChildren())) {
    CLineWnd* view =
        sibling != this && sibling->GetClassName() == LINE_VIEW_CLASS ? dynamic_cast<CLineWnd*>(sibling) : nullptr;
    if (view && view->m_bActive) {
      view->m_bActive = 0;
      view->Redraw();
    }
  }
  // Sent last, when this view is the only one among its siblings with the flag set, so the parent
  // finds a settled state.
  NMHDR header{GetSafeHwnd(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(VN_VIEW_ACTIVATED)};
  parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
}

void CLineWnd::NotifyQuantizeChanged() {
  CWnd* parent = GetParent();
  if (!parent) return;
  NMHDR header{GetSafeHwnd(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(VN_QUANTIZE_CHANGED)};
  parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&header));
}

// --- window procedure, creation, layout ----------------------------------

LRESULT CLineWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // Claims the erasing is done. OnPaint copies a finished buffer over the area, and erasing
    // first would flicker.
    case WM_ERASEBKGND:
      return 1;
    case WM_IUI_WLMOUSE_BASE + WM_MOUSEMOVE:
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDOWN:
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONUP:
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDBLCLK: {
      // 0 from the default processing lets the kit go on with the control;
      // after the eraser deleted it, 1 keeps the kit off it.
      const HWND self = GetSafeHwnd();
      if (OnWindowlessMouse(message - WM_IUI_WLMOUSE_BASE, reinterpret_cast<LibUIDK::WLMOUSE*>(lParam))) return 1;
      if (!CWnd::FromHandle(self)) return 1;
      break;
    }
    case WM_MOUSEMOVE:
      // A drag that left its mark before the mark took the capture.
      if (LibUIDK::CWLWnd* pressed = GetPressedControl(); pressed && (wParam & MK_LBUTTON)) {
        OnWindowlessMove(pressed, CPoint(lParam));
      }
      break;
    case WM_GET_QUANTIZE:
      return GetQuantizeSetting();
    case WM_GET_GRID:
      return GetGridSetting();
    case WM_GET_QUANTIZE_TICKS:
      // The lower bound of 1 keeps a division of 0 from a derived view's answer out of the
      // quotient; a division of 16 gives a sixteenth of a whole note.
      return TICKS_PER_WHOLE / std::max(1, GetQuantizeDivision());
    case WM_GET_GRID_TICKS:
      return TICKS_PER_WHOLE / std::max(1, GetGridDivision());
    // Takes a client x and answers the client x of the quantize line at or before it. With steps
    // of 20 pixels, a header of 100, a margin of 10 and no scrolling, 275 is 165 pixels in, so
    // eight steps, and the answer is 270.
    case WM_SNAP_X: {
      const int ppw = GetPixelsPerWholeNote();
      const int q = QuantizeTicks();
      CPoint scroll;
      GetScrollPosition(&scroll);
      const int t = XToTick(static_cast<int>(wParam));
      return Scale(1LL * ppw * (t / q), q, TICKS_PER_WHOLE) - scroll.x + m_nMarginX + m_nHeaderWidth;
    }
    case WM_GET_TOOL:
      return m_nTool;
    case WM_IUI_QUERY_BKBITMAP: {
      // The default answer has priority; the view offers its back buffer only when there is none,
      // and 0 as long as nothing has been painted into one.
      const LRESULT answer = CWnd::WindowProc(message, wParam, lParam);
      if (answer) return answer;
      return m_bmpBack.GetQImage()->isNull() ? 0 : reinterpret_cast<LRESULT>(&m_bmpBack);
    }
    case WM_GET_SCROLLBAR_SIZE:
      return m_nScrollBarSize;
    case WM_FORWARD_WHEEL: {
      const HWND self = GetSafeHwnd();
      // The coordinates are signed, since a screen left of or above the primary one has negative
      // positions.
      HandleWheel(LOWORD(wParam), static_cast<short>(HIWORD(wParam)), static_cast<short>(LOWORD(lParam)),
                  static_cast<short>(HIWORD(lParam)));
      if (!CWnd::FromHandle(self)) return 0;
      break;
    }
    default:
      break;
  }
  return CWnd::WindowProc(message, wParam, lParam);
}

LRESULT CLineWnd::OnCreate(WPARAM, LPARAM) {
  // Answering -1 to WM_CREATE makes the creation of the window fail, here and for each of the bars
  // and sliders.
  if (Default() == -1) return -1;
  m_fontLabel.CreateFont(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, u"Tahoma");
  // The children start out empty; OnSize gives them their places.
  const CRect none(0, 0, 0, 0);
  if (!m_wndHScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_HORZ, none, this, 1)) return -1;
  m_wndHScrollBar.SetSkinStyle(u"IDR_HOR_SB_1");
  if (!m_wndVScrollBar.Create(WS_CHILD | WS_VISIBLE | SBS_VERT, none, this, 2)) return -1;
  m_wndVScrollBar.SetSkinStyle(u"IDR_VER_SB_1");
  if (!m_sldHorZoom.Create(WS_CHILD | WS_VISIBLE | TBS_HORZ, none, this, 3)) return -1;
  m_sldHorZoom.SetSkinStyle(u"IDC_SLDEX_SCAL_HOR");
  if (!m_sldVerZoom.Create(WS_CHILD | WS_VISIBLE | TBS_VERT, none, this, 4)) return -1;
  m_sldVerZoom.SetSkinStyle(u"IDC_SLDEX_SCAL_VER");
  m_wndScrollArea.Create(u"", u"HVScrollAreaVirtualParent", WS_CHILD, CRect(0, 0, 1, 1), this, 5000);
  m_pCursorPicture = LibUIDK::GetImage(u"SongPos.png");
  // The point at which the picture is stretched, 4 rows above its lower end. Without a picture the
  // view works on and simply draws no cursor.
  if (m_pCursorPicture) m_ptCursorResize = CPoint(5, m_pCursorPicture->GetHeight() - 4);
  return 0;
}

LRESULT CLineWnd::OnDestroy(WPARAM, LPARAM) {
  const LRESULT result = Default();
  // The lists own their marks. They are freed only after the default processing, and the pressed
  // control is cleared along with them because it may be one of them.
  for (CTempoWLCtrl* mark : m_tempoMarks) delete mark;
  for (CBeatWLCtrl* mark : m_beatMarks) delete mark;
  m_tempoMarks.clear();
  m_beatMarks.clear();
  m_pPressedCtrl = nullptr;
  if (m_pCursorPicture) LibUIDK::ReleaseImage(m_pCursorPicture);
  m_sldHorZoom.SetBkImages(u"", u"");
  m_sldVerZoom.SetBkImages(u"", u"");
  return result;
}

LRESULT CLineWnd::OnSize(WPARAM, LPARAM) {
  const LRESULT result = Default();
  CRect client;
  GetClientRect(&client);
  const int w = client.Width();
  const int h = client.Height();
  const int sb = m_nScrollBarSize;
  const int header = GetHeaderHeight();
  // Bottom row, from left to right: scroll bar, zoom slider, empty corner. With a width of 1000, a
  // header of 100, a slider of 120 and bars of 16, the scroll bar takes 100 to 864 and the slider
  // 864 to 984. The right column is built the same way, starting below the header.
  m_sldHorZoom.MoveWindow(w - m_nHorZoomLength - sb, h - sb, m_nHorZoomLength, sb);
  UpdateScrollSizes();
  m_sldVerZoom.MoveWindow(w - sb, h - m_nVerZoomLength - sb, sb, m_nVerZoomLength);
  if (m_wndHScrollBar.GetSafeHwnd() && m_wndVScrollBar.GetSafeHwnd()) {
    m_wndHScrollBar.MoveWindow(m_nHeaderWidth, h - sb, w - m_nHorZoomLength - m_nHeaderWidth - sb, sb);
    m_wndVScrollBar.MoveWindow(w - sb, header, sb, h - m_nVerZoomLength - sb - header);
  }
  const CRect area(m_nHeaderWidth + m_nMarginX, header, w - sb, h - sb);
  m_wndScrollArea.MoveWindow(&area, FALSE);
  return result;
}

// --- painting -----------------------------------------------------------

LRESULT CLineWnd::OnPaint(WPARAM, LPARAM) {
  // Constructed before the test for an empty client area, so the paint request is settled even
  // when there is nothing to draw.
  CPaintDC dc(this);
  CRect client;
  GetClientRect(&client);
  if (client.IsRectEmpty()) return 0;
  CDC memory;
  memory.CreateCompatibleDC(&dc);
  // One buffer of the client size, kept from paint to paint: only the part
  // being painted is drawn again and shown.
  if (m_bmpBack.GetBitmapSize() != CSize(client.Width(), client.Height())) {
    m_bmpBack.DeleteObject();
    m_bmpBack.CreateCompatibleBitmap(&dc, client.Width(), client.Height());
  }
  CBitmap* old = memory.SelectObject(&m_bmpBack);
  CRect paint = dc.m_ps.rcPaint;
  // An empty paint rectangle is taken as a request to draw everything.
  if (paint.IsRectEmpty()) paint = client;
  memory.IntersectClipRect(&paint);
  OnDraw(&memory);
  // After OnDraw, so the guide lines lie on top of whatever the view has drawn.
  for (const int x : m_guideXs) memory.FillSolidRect(x - 1, m_nGuideTop, GUIDE_WIDTH, GUIDE_HEIGHT, GUIDE_COLOR);
  // Pending drawing has to reach the bitmap before it is copied to the window.
  memory.Flush();
  dc.BitBlt(paint.left, paint.top, paint.Width(), paint.Height(), &memory, paint.left, paint.top, SRCCOPY);
  // The buffer outlives the memory context, so it must be deselected before that context goes.
  memory.SelectObject(old);
  return 0;
}

int CLineWnd::DrawSkinBackground(CDC* pDC) { return LibUIDK::CControlBase::DrawSkinBackground(pDC); }

namespace {

void HorizontalLine(CDC* pDC, int y, int width, COLORREF color, int right) {
  CPen pen(PS_SOLID, width, color);
  CPen* old = pDC->SelectObject(&pen);
  pDC->MoveTo(0, y);
  pDC->LineTo(right, y);
  // The pen is local and must not be selected any more when it is destroyed.
  pDC->SelectObject(old);
}

}  // namespace

void CLineWnd::DrawRulerLine(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  HorizontalLine(pDC, m_nRulerHeight, 1, m_crRulerLine, client.right);
}

void CLineWnd::DrawFlagBandLine(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  HorizontalLine(pDC, m_nRulerHeight + m_nFlagBandHeight, 1, m_crFlagBandLine, client.right);
}

// The background mode is the view's: the views draw their header on a
// transparent background, the context's default being opaque.
void CLineWnd::DrawBand(CDC* pDC, int top, int height, int lineWidth, COLORREF lineColor, LPCTSTR label) {
  CRect client;
  GetClientRect(&client);
  const int y = top + height;
  HorizontalLine(pDC, y, lineWidth, lineColor, client.right);
  CFont* old = pDC->SelectObject(&m_fontLabel);
  // The label colour stays selected: the marks write their texts in it.
  pDC->SetTextColor(m_crLabel);
  RECT rect{10, top, m_nHeaderWidth, y};
  pDC->DrawText(label, &rect, DT_SINGLELINE | DT_LEFT | DT_TOP);
  pDC->SelectObject(old);
}

void CLineWnd::DrawTempoBand(CDC* pDC) {
  // The top edge repeats the sum in GetTempoBandRect, and the beat band's does the same for
  // GetBeatBandRect; a change to the band order has to be made in both places.
  DrawBand(pDC, m_nRulerHeight + m_nFlagBandHeight, m_nTempoBandHeight, 1, m_crTempoBandLine, u"TEMPO");
}

void CLineWnd::DrawBeatBand(CDC* pDC) {
  DrawBand(pDC, m_nRulerHeight + m_nFlagBandHeight + m_nTempoBandHeight, m_nBeatBandHeight, m_nBeatLineWidth,
           m_crBeatBandLine, u"BEAT");
}

namespace {

// Marks outside the part being painted are left out.
template <typename Mark>
void DrawMarks(CDC* pDC, const std::vector<Mark*>& marks) {
  // OnPaint narrows the clip to the part being painted, so moving the play cursor redraws just the
  // marks that touch its strip.
  CRect clip;
  pDC->GetClipBox(&clip);
  for (Mark* mark : marks) {
    if (!mark->IsWindowVisible()) continue;
    CRect rect = mark->GetRectInHost();
    CRect visible;
    if (visible.IntersectRect(&rect, &clip)) mark->Draw(pDC);
  }
}

}  // namespace

// Belongs after the band's own drawing, which leaves behind the text colour that the marks use.
void CLineWnd::DrawTempoMarks(CDC* pDC) { DrawMarks(pDC, m_tempoMarks); }
void CLineWnd::DrawBeatMarks(CDC* pDC) { DrawMarks(pDC, m_beatMarks); }

void CLineWnd::DrawFlags(CDC* pDC) {
  for (CPPFlagWLCtrl* flag : {&m_startFlag, &m_endFlag}) {
    if (flag->IsWindowVisible()) flag->Draw(pDC);
  }
}
