// The multi-track view's painting: the static picture (background, flags,
// grid, rows, piano-view frame, drag preview) is cached in one client-size
// bitmap and rebuilt only when stale; a paint copies it and draws the play
// cursor on top.
#include <algorithm>

#include "dc.h"
#include "multitrack_wnd.h"
#include "skin.h"
#include "zova_doc.h"

namespace {

constexpr COLORREF GRID_COLOR = RGB(73, 109, 130);
constexpr COLORREF BAR_NUMBER_COLOR = RGB(146, 200, 220);
constexpr COLORREF ROW_LINE_COLOR = RGB(15, 44, 62);
constexpr COLORREF PIANO_FRAME_COLOR = RGB(220, 220, 220);
constexpr BYTE DRAG_PREVIEW_ALPHA = 99;
constexpr int BEAT_TICK_TOP = 30;
constexpr int BAR_NUMBER_TOP = 12;

// Draws inside the rectangle only, and leaves the context's clip as it was.
class ClipScope {
public:
  // The state is saved before the clip is narrowed. RestoreDC brings back the whole state, so
  // pens, brushes and colours set inside the scope are undone as well.
  ClipScope(CDC* pDC, const RECT& rect) : m_pDC(pDC), m_nSaved(pDC->SaveDC()) { pDC->IntersectClipRect(&rect); }
  ~ClipScope() { m_pDC->RestoreDC(m_nSaved); }
  // A copy would restore the same saved state twice.
  ClipScope(const ClipScope&) = delete;
  ClipScope& operator=(const ClipScope&) = delete;

private:
  CDC* m_pDC;
  int m_nSaved;
};

void Line(CDC* pDC, int x0, int y0, int x1, int y1) {
  pDC->MoveTo(x0, y0);
  pDC->LineTo(x1, y1);
}

}  // namespace

void CMultiTrackWnd::OnDraw(CDC* pDC) {
  CPoint scroll;
  GetScrollPosition(&scroll);
  CRect client;
  GetClientRect(&client);
  // A changed client size forces a rebuild even when nothing was marked stale, because the copy
  // below assumes a bitmap of exactly that size.
  if (m_bStale || m_bmpCache.GetBitmapSize() != CSize(client.Width(), client.Height())) {
    RebuildBackBuffer(scroll.x, scroll.y);
    m_bStale = 0;
  }
  CRect part;
  // Only the area being repainted is copied; cache and screen share the same coordinates.
  pDC->GetClipBox(&part);
  CDC cache;
  cache.CreateCompatibleDC(nullptr);
  CBitmap* old = cache.SelectObject(&m_bmpCache);
  pDC->BitBlt(part.left, part.top, part.Width(), part.Height(), &cache, part.left, part.top, SRCCOPY);
  cache.SelectObject(old);
  // The cursor is drawn on the target and never into the cache, so moving it needs no rebuild. The
  // clip keeps it off the header, the margin and the scroll bars.
  const ClipScope clip(
      pDC, CRect(m_nHeaderWidth + m_nMarginX, 0, client.right - m_nScrollBarSize, client.bottom - m_nScrollBarSize));
  DrawPlayCursor(pDC, scroll.x);
}

void CMultiTrackWnd::RebuildBackBuffer(int scrollX, int scrollY) {
  CRect client;
  GetClientRect(&client);
  CDC memory;
  memory.CreateCompatibleDC(nullptr);
  // The picture of the last rebuild is painted over whole: a new one of the
  // same size would cost its allocation at every rebuild.
  const bool sameSize = m_bmpCache.GetBitmapSize() == CSize(client.Width(), client.Height());
  if (!sameSize) {
    m_bmpCache.DeleteObject();
    m_bmpCache.CreateCompatibleBitmap(&memory, client.Width(), client.Height());
  }
  CBitmap* old = memory.SelectObject(&m_bmpCache);
  // Wipes the previous picture from the reused bitmap before anything new is drawn.
  if (sameSize) memory.FillSolidRect(&client, RGB(0, 0, 0));
  const int T = TrackTop();
  const int right = client.right - m_nScrollBarSize;
  const int bottom = client.bottom - m_nScrollBarSize;
  DrawSkinBackground(&memory);
  {
    const ClipScope clip(&memory, CRect(m_nHeaderWidth, 0, right, T));
    DrawFlags(&memory);
  }
  // With headerOnly set, the beat lines stop at the top of the tracks, while the bar lines still
  // run down through the rows.
  DrawGrid(&memory, scrollX, 1);
  {
    const ClipScope clip(&memory, CRect(m_nHeaderWidth, T, right, bottom));
    DrawTracks(&memory, scrollX, scrollY, GetPixelsPerWholeNote());
    if (m_pCurrentTrack && m_pCurrentTrack->GetType() == SEGMENT_SING) {
      DrawPianoViewFrame(&memory, scrollX, GetPixelsPerWholeNote());
    }
  }
  // The column line runs down the rows there are.
  CPen column(PS_SOLID, 1, m_crHeaderLine);
  CPen* oldPen = memory.SelectObject(&column);
  // With tracks starting at 100, three rows of 60 and a vertical scroll of 40, the line ends at
  // 100 + 180 - 40 = 240. The clamp keeps it between the top of the tracks and the scroll bar.
  const int lineEnd = std::clamp(T + GetTrackCount() * GetRowHeight() - scrollY, T, bottom);
  Line(&memory, m_nHeaderWidth, m_nRulerTop, m_nHeaderWidth, lineEnd);
  memory.SelectObject(oldPen);
  {
    const ClipScope clip(&memory, CRect(m_nHeaderWidth + m_nMarginX, 0, right, bottom));
    for (const auto& row : m_rows) {
      auto* audio = dynamic_cast<CAudioTrack*>(row.get());
      // An audio row needs a control besides the drag flag; for other rows the flag is enough.
      if (row->drag.dragging && (!audio || audio->GetControl())) {
        DrawDragPreview(row.get(), &memory, m_nDragDelta);
      }
    }
  }
  // GDI may batch drawing calls, so they are finished before the bitmap leaves the context. It has
  // to leave, because OnDraw selects it into another one.
  memory.Flush();
  memory.SelectObject(old);
}

// The scroll position is in the bar lines already.
void CMultiTrackWnd::DrawGrid(CDC* pDC, int, int headerOnly) {
  CRect client;
  GetClientRect(&client);
  COLORREF color = GRID_COLOR;
  GetSkinColor(u"IDR_COLOR_LINE", &color);
  CPen pen(PS_SOLID, 1, color);
  CPen* old = pDC->SelectObject(&pen);
  const int T = TrackTop();
  const int right = client.right - m_nScrollBarSize;
  const int bottom = client.bottom - m_nScrollBarSize;
  const int left = m_nHeaderWidth;
  CZovaDoc* doc = GetDocument();
  // The bar reaching into the track area from the left, then those that
  // begin in it.
  std::vector<BarLine> bars;
  int first = 0;
  if (XToBarBeat(left, &first, nullptr) == 0) bars.push_back({first, BarToX(first)});
  for (const BarLine& line : GetBarLines(left, right + 1)) {
    // A bar starting exactly at the left edge can come from both sources; comparing with the last
    // one keeps it single.
    if (bars.empty() || line.bar != bars.back().bar) bars.push_back(line);
  }
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(BAR_NUMBER_COLOR);
  for (const BarLine& bar : bars) {
    int n = 4;
    int d = 4;
    if (doc) doc->GetTimeSignatureAtBar(bar.bar, &n, &d);
    // The denominator goes in the high word and the numerator in the low one: 3/4 is sent as 4 *
    // 65536 + 3 = 262147.
    const long long w = SendMessage(WM_GET_BAR_WIDTH, (static_cast<WPARAM>(d) << 16) | (n & 0xFFFF));
    if (bar.x >= left) Line(pDC, bar.x, m_nRulerTop, bar.x, bottom);
    for (int j = 1; j <= std::max(1, n); ++j) {
      // Multiplying before dividing keeps rounding from adding up: a bar 100 wide in three beats
      // has its ticks at 33, 66 and 100, the last one on the bar's end.
      const int xj = static_cast<int>(bar.x + j * w / std::max(1, n));
      if (xj < left) continue;
      Line(pDC, xj, m_nRulerHeight + BEAT_TICK_TOP, xj, T);
      if (!headerOnly) Line(pDC, xj, T, xj, bottom);
    }
    CString number;
    number.Format(bar.bar < 100 ? u" %d" : u"%d", bar.bar);
    pDC->TextOut(bar.x + 2, m_nRulerHeight + BAR_NUMBER_TOP, number);
  }
  Line(pDC, 0, T - 1, client.right, T - 1);
  pDC->SelectObject(old);
}

void CMultiTrackWnd::DrawTracks(CDC* pDC, int scrollX, int scrollY, int ppw) {
  CRect client;
  GetClientRect(&client);
  const int T = TrackTop();
  const int H = GetRowHeight();
  CPen pen(PS_SOLID, 1, ROW_LINE_COLOR);
  for (int i = 0; i < GetTrackCount(); ++i) {
    CTrack* row = m_rows[i].get();
    // This is the row's bottom edge: with tracks from 100, rows of 60 and a scroll of 40, row 0
    // covers 60 to 120 and is partly hidden above the track area.
    const int y = T + (i + 1) * H - scrollY;
    // Rows wholly outside the picture draw nothing.
    if (y < T || y - H > client.bottom) continue;
    row->DrawSegments(pDC, scrollX, scrollY, ppw);
    CPen* old = pDC->SelectObject(&pen);
    Line(pDC, m_nHeaderWidth, y, client.right, y);
    pDC->SelectObject(old);
    // Drawn after the segments, so the current row's picture lies over them.
    if (row == m_pCurrentTrack && m_pCurrentRowPicture) {
      const CRect rect(m_nHeaderWidth, y - H, client.right, y);
      LibUIDK::DrawImage(pDC, m_pCurrentRowPicture, &rect, m_ptCurrentRowResize);
    }
  }
}

void CMultiTrackWnd::DrawPianoViewFrame(CDC* pDC, int scrollX, int ppw) {
  CWnd* parent = GetParent();
  if (!parent) return;
  PianoViewRange range;
  parent->SendMessage(WM_GET_PIANO_VIEW_RANGE, 0, reinterpret_cast<LPARAM>(&range));
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int H = GetRowHeight();
  const int y0 = RowTop(IndexOfTrack(m_pCurrentTrack));
  const int origin = m_nMarginX + m_nHeaderWidth - scrollX;
  // The 1LL makes the product 64 bits wide, since pixels times ticks can exceed an int in a long
  // project.
  const int left = static_cast<int>(1LL * ppw * range.firstTick / TICKS_PER_WHOLE + origin);
  const int right = static_cast<int>(1LL * ppw * range.lastTick / TICKS_PER_WHOLE + origin);
  // The row's height stands for 128 key rows: in a row 64 high, key row 32 lies 16 pixels below
  // its top.
  const int top = y0 + H * range.firstKeyRow / 128;
  const int bottom = y0 + H * range.lastKeyRow / 128;
  CPen pen(PS_SOLID, 1, PIANO_FRAME_COLOR);
  CPen* oldPen = pDC->SelectObject(&pen);
  // The hollow brush leaves the segments visible inside the frame.
  CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
  pDC->Rectangle(left, top, right, bottom);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
}

int CMultiTrackWnd::DrawDragPreview(CTrack* row, CDC* pDC, int delta) {
  if (!row) return -1;
  if (!pDC) return -2;
  const int index = IndexOfTrack(row);
  if (index < 0) return -3;
  std::vector<CSegmentWLCtrl*> shown;
  if (auto* speak = dynamic_cast<CSpeakTrack*>(row)) {
    for (CSpeakSegmentWLCtrl* c : speak->controls) {
      // Speech rows preview only their checked segments; other rows preview all of them.
      if (c->GetCheck()) shown.push_back(c);
    }
  } else {
    shown = row->GetSegmentCtrls();
  }
  const int mode = row->drag.mode;
  const int ppw = GetPixelsPerWholeNote();
  const int y0 = RowTop(index);
  const int y1 = y0 + GetRowHeight();
  CDC colour;
  colour.CreateCompatibleDC(nullptr);
  CBitmap pixel;
  // One pixel of the highlight colour is enough, as AlphaBlend stretches it over each rectangle.
  pixel.CreateCompatibleBitmap(&colour, 1, 1);
  CBitmap* oldPixel = colour.SelectObject(&pixel);
  colour.FillSolidRect(0, 0, 1, 1, GetSysColor(COLOR_HIGHLIGHT));
  colour.Flush();
  CGdiObject* oldBrush = pDC->SelectStockObject(HOLLOW_BRUSH);
  for (CSegmentWLCtrl* control : shown) {
    Segment* segment = SegmentOfControl(control);
    if (!segment) continue;
    // Gives the place the segment would have after the drag; the preview draws there and does not
    // write to the segment.
    const SegmentPlacement p = DraggedPlacement(segment, mode, delta);
    const int x0 = TickToX(p.pos);
    const int x1 = static_cast<int>(x0 + 1LL * ppw * p.width / TICKS_PER_WHOLE);
    if (x1 <= x0 || y1 <= y0) continue;
    // An alpha of 99 out of 255 lets about three fifths of the picture below show through.
    pDC->AlphaBlend(x0, y0, x1 - x0, y1 - y0, &colour, 0, 0, 1, 1, {AC_SRC_OVER, 0, DRAG_PREVIEW_ALPHA, 0});
    pDC->Rectangle(x0, y0, x1, y1);
  }
  pDC->SelectObject(oldBrush);
  colour.SelectObject(oldPixel);
  return 0;
}
