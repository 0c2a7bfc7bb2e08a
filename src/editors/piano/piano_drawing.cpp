// Painting: the whole view is rendered into its own bitmap only when the base
// marked it stale; every paint copies that bitmap and draws the ghosts of
// notes being dragged, the play cursor and the rectangle of a band or of a
// note being drawn over the copy.
#include <algorithm>
#include <climits>

#include <QPainter>

#include "dc.h"
#include "piano_editor_wnd.h"

namespace {

constexpr COLORREF ROW_SEPARATOR_COLOR = RGB(80, 105, 99);
constexpr COLORREF GENERATED_LINE_COLOR = RGB(0, 200, 180);
constexpr COLORREF EFFECTIVE_LINE_COLOR = RGB(180, 0, 0);
constexpr COLORREF PIT_DISPLAY_COLOR = RGB(249, 160, 2);
constexpr COLORREF STROKE_COLOR = RGB(0, 180, 0);
constexpr COLORREF SCALE_COLOR = RGB(7, 214, 232);
constexpr COLORREF DRAG_GUIDE_COLOR = RGB(94, 94, 206);
// DrawKeyRows takes the left column for the stretches outside the segment and the right one for
// the stretch inside it; the upper pair serves white rows, the lower pair black ones. The tile for
// a black row inside the segment thus starts at (3, 14).
constexpr int LANE_TILE = 3;  // the lane pictures hold four 3 x 14 tiles
constexpr int LANE_TILE_HEIGHT = 14;

// Expects a row of 0 or more: a negative one would give a negative remainder and count as white.
bool IsBlackRowOf(int row) {
  const int j = row % 12;
  return j == 1 || j == 4 || j == 6 || j == 9 || j == 11;
}

// A line two pixels wide is drawn as two one-pixel lines, one under the
// other: the same picture, without rounding a join at each of the thousands
// of points of a generated line.
void Polyline(CDC* pDC, const std::vector<CPoint>& points, COLORREF color, int width) {
  // PolylineAbove relies on this check: it hands over every run it closes, including empty ones
  // and runs of a single point.
  if (points.size() < 2) return;
  CPen pen(PS_SOLID, 1, color);
  CPen* old = pDC->SelectObject(&pen);
  pDC->Polyline(points.data(), static_cast<int>(points.size()));
  if (width == 2) {
    std::vector<CPoint> lower(points);
    for (CPoint& p : lower) ++p.y;
    pDC->Polyline(lower.data(), static_cast<int>(lower.size()));
  }
  // The pen is local, so it has to leave the context before it is destroyed at the end of this
  // function.
  pDC->SelectObject(old);
}

// Runs of points above `bottom`; a point on or below it breaks the line.
void PolylineAbove(CDC* pDC, const std::vector<CPoint>& points, int bottom, COLORREF color, int width) {
  std::vector<CPoint> run;
  for (const CPoint& p : points) {
    if (p.y < bottom) {
      run.push_back(p);
      continue;
    }
    Polyline(pDC, run, color, width);
    run.clear();
  }
  // The run still open when the points end has no breaking point after it, so it is drawn here.
  Polyline(pDC, run, color, width);
}

// The part of a picture copied straight onto the context, where a BitBlt
// would copy it twice.
void CopyImage(CDC* pDC, const QImage& image, CPoint to, const CRect& part) {
  if (QPainter* painter = pDC->GetPainter()) {
    // Source mode replaces the target pixels, alpha included, instead of blending with them. The
    // mode is set back afterwards because later drawing on the same painter expects ordinary
    // blending.
    painter->setCompositionMode(QPainter::CompositionMode_Source);
    painter->drawImage(QPoint(to.x, to.y), image, QRect(part.left, part.top, part.Width(), part.Height()));
    painter->setCompositionMode(QPainter::CompositionMode_SourceOver);
  }
}

}  // namespace

void CPianoEditorWnd::OnDraw(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  CPoint scroll;
  GetScrollPosition(&scroll);
  // Only the flag and the size are compared, not the scroll position. The bitmap holds the picture
  // as scrolled at render time, so whoever scrolls must also set m_bStale, or the old picture is
  // copied again.
  if (m_bStale || m_bmpScene.GetBitmapSize() != CSize(client.Width(), client.Height())) {
    RenderBackBuffer(scroll.x, scroll.y);
    m_bStale = 0;
  }
  CRect paint;
  pDC->GetClipBox(&paint);
  if (paint.IsRectEmpty()) paint = client;
  // The bitmap has the size of the client area and shares its coordinates, so one rectangle serves
  // as both source and target.
  CopyImage(pDC, *m_bmpScene.GetQImage(), paint.TopLeft(), paint);
  if (m_noteDrag.moving) {
    // The ghosts are clipped to the note area, and the clip is undone before the cursor and the
    // frame, which are not confined by it.
    const int saved = pDC->SaveDC();
    const CRect area = GetNoteAreaRect();
    pDC->IntersectClipRect(&area);
    DrawDragPreview(pDC, m_noteDrag.deltaTicks, m_noteDrag.deltaRows);
    pDC->RestoreDC(saved);
  }
  DrawPlayCursor(pDC, scroll.x);
  if (m_frameDrag.shown) DrawBandFrame(pDC, m_frameDrag.rect);
}

// Paints from back to front, so the order of the calls decides what covers what: rows, bar lines,
// notes, lane curves, keys, and last the tint of the pressed rows, which therefore lies over the
// notes. The vertical scroll is not taken from the parameter; code that needs it asks the window.
// Each clip is set between SaveDC and RestoreDC so that it does not narrow the next step.
int CPianoEditorWnd::RenderBackBuffer(int scrollX, int) {
  CRect client;
  GetClientRect(&client);
  // A stale picture of unchanged size is rendered into the existing bitmap; only a new client size
  // calls for another one.
  if (m_bmpScene.GetBitmapSize() != CSize(client.Width(), client.Height())) {
    m_bmpScene.DeleteObject();
    m_bmpScene.CreateCompatibleBitmap(nullptr, client.Width(), client.Height());
  }
  CDC dc;
  dc.CreateCompatibleDC(nullptr);
  CBitmap* old = dc.SelectObject(&m_bmpScene);
  const int H = GetHeaderHeight();
  const int K = m_nHeaderWidth;
  const int sb = m_nScrollBarSize;
  const CRect area = GetNoteAreaRect();

  // Without a skinned parent to paint behind it the view starts from black,
  // as a new bitmap does: the pictures with an alpha channel drawn next must
  // not blend over the previous render.
  if (DrawSkinBackground(&dc) != 0) dc.FillSolidRect(&client, RGB(0, 0, 0));
  const CRect header(0, 0, client.right, H);
  LibUIDK::DrawImage(&dc, m_pHeaderImage, &header, CPoint(1, 1));
  dc.SetBkMode(TRANSPARENT);
  DrawRulerLine(&dc);
  DrawFlagBandLine(&dc);
  DrawTempoBand(&dc);
  DrawBeatBand(&dc);

  int saved = dc.SaveDC();
  dc.IntersectClipRect(K, 0, client.right - sb, H);
  DrawTempoMarks(&dc);
  DrawBeatMarks(&dc);
  DrawFlags(&dc);
  dc.RestoreDC(saved);

  DrawKeyRows(&dc, scrollX, GetPixelsPerWholeNote());

  saved = dc.SaveDC();
  // The clip starts at 0 rather than under the header, because DrawBarLines also draws ticks and
  // bar numbers in the header bands.
  dc.IntersectClipRect(K, 0, client.right - sb, client.bottom - sb);
  DrawBarLines(&dc, scrollX, 0);
  dc.RestoreDC(saved);

  saved = dc.SaveDC();
  dc.IntersectClipRect(&area);
  DrawNotes(&dc);
  switch (m_nLane) {
    case LANE_PIT:
      DrawPITLines(&dc);
      break;
    case LANE_VOL:
      DrawVOLScale(&dc);
      DrawVOLLines(&dc);
      break;
    case LANE_VIA:
      DrawVIAScale(&dc);
      DrawVIALines(&dc);
      break;
    case LANE_VIF:
      DrawVIFScale(&dc);
      DrawVIFLines(&dc);
      break;
    default:
      break;
  }
  dc.RestoreDC(saved);

  DrawKeys(&dc);
  DrawPressedKeys(&dc);
  // Drawing is finished and the bitmap released before OnDraw reads its pixels through GetQImage.
  dc.Flush();
  dc.SelectObject(old);
  return 0;
}

int CPianoEditorWnd::DrawKeyRows(CDC* pDC, int, int) {
  const CRect area = GetNoteAreaRect();
  // Leaving here also avoids creating strips without a width.
  if (area.IsRectEmpty()) return 0;
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&area);
  LibUIDK::HKITIMAGE picture = m_laneImages[std::clamp(GetLane(), 0, PIANO_LANE_COUNT - 1)];
  const int h = RowHeight();
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int top = GetHeaderHeight() - scroll.y;
  // Both ends are made relative to the left edge of the strip. INT_MAX stands for a segment
  // without an end and is passed on unchanged.
  const int startX = GetSegmentStartX() - area.left;
  const int endX = GetSegmentEndX() == INT_MAX ? INT_MAX : GetSegmentEndX() - area.left;
  const int width = area.Width();
  // Every white row looks alike, and every black one: each is drawn once
  // into a strip (outside the segment, inside it, after it) and copied.
  CDC strips[2];
  CBitmap bitmaps[2];
  CBitmap* olds[2];
  for (int black = 0; black < 2; ++black) {
    strips[black].CreateCompatibleDC(pDC);
    bitmaps[black].CreateCompatibleBitmap(pDC, width, h);
    olds[black] = strips[black].SelectObject(&bitmaps[black]);
    const int tileY = black ? LANE_TILE_HEIGHT : 0;
    const CRect outside(0, tileY, LANE_TILE, tileY + LANE_TILE_HEIGHT);
    const CRect inside(LANE_TILE, tileY, 2 * LANE_TILE, tileY + LANE_TILE_HEIGHT);
    const auto part = [&](int left, int right, const CRect& tile) {
      if (left >= right) return;
      const CRect dest(left, 0, right, h);
      LibUIDK::DrawImage(&strips[black], picture, &dest, &tile, CPoint(1, 1));
    };
    // The three parts cover the strip without overlapping, and `part` drops those that come out
    // empty. With a width of 600, startX 100 and endX 400 they are 0-100, 100-400 and 400-600.
    // With startX -50 and endX INT_MAX only the middle one remains, as 0-600.
    part(0, std::min(startX, width), outside);
    part(std::max(startX, 0), std::min(width, endX), inside);
    part(std::max(endX, 0), width, outside);
    strips[black].Flush();
  }
  CPen separator(PS_SOLID, 1, ROW_SEPARATOR_COLOR);
  CPen* oldPen = pDC->SelectObject(&separator);
  // Skips the rows scrolled out above. If the area begins right under the header, this is scroll.y
  // / h: scrolled by 110 with rows 20 high, it gives row 5, which starts 10 pixels above the area
  // and is cut by the clip.
  const int first = std::max(0, (area.top - top) / h);
  for (int row = first; row < PIANO_KEY_COUNT; ++row) {
    const int y = top + row * h;
    if (y >= area.bottom) break;
    if (y + h <= area.top) continue;
    CopyImage(pDC, *bitmaps[IsBlackRowOf(row) ? 1 : 0].GetQImage(), CPoint(area.left, y), CRect(0, 0, width, h));
    const int j = row % 12;
    if (j == 2 || j == 7) {
      pDC->MoveTo(area.left, y + h);
      pDC->LineTo(area.right, y + h);
    }
  }
  pDC->SelectObject(oldPen);
  // The bitmaps must leave their contexts before the local arrays are destroyed.
  for (int black = 0; black < 2; ++black) strips[black].SelectObject(olds[black]);
  pDC->RestoreDC(saved);
  return 0;
}

// Walks the time signatures in order, each ruling the bars up to the next one's first bar, while x
// carries the left edge of the current bar across them. The last signature runs to LAST_BAR, so in
// practice the right edge of the view ends the loop.
int CPianoEditorWnd::DrawBarLines(CDC* pDC, int scrollX, int headerOnly) {
  CZovaDoc* doc = Doc();
  if (!doc) return 0;
  CRect client;
  GetClientRect(&client);
  const int right = client.right - m_nScrollBarSize;
  const int bottom = client.bottom - m_nScrollBarSize;
  const int H = GetHeaderHeight();
  CPen pen(PS_SOLID, 1, m_crFlagBandLine);
  CPen* old = pDC->SelectObject(&pen);
  pDC->SetBkMode(TRANSPARENT);
  long long x = m_nHeaderWidth + m_nMarginX - scrollX;
  const int count = doc->GetBeatCount();
  for (int i = 0; i < count && x <= right; ++i) {
    const Beat* beat = doc->GetBeat(i);
    const int end = i + 1 < count ? doc->GetBeat(i + 1)->bar : LAST_BAR;
    const long long w =
        SendMessage(WM_GET_BAR_WIDTH, (static_cast<WPARAM>(beat->denominator) << 16) | (beat->numerator & 0xFFFF));
    // A width of zero would divide by zero in the skip below and keep x from advancing in the
    // loop.
    if (w <= 0) continue;
    const int n = std::max(1, static_cast<int>(beat->numerator));
    // Bars left of the view are stepped over whole.
    int bar = beat->bar;
    if (x + w <= m_nHeaderWidth) {
      // With the key column 60 wide, x at -1000 and bars of 100, (60 + 1000) / 100 steps over 10
      // bars and leaves x at 0, the first bar that reaches into the view. The limit end - bar
      // keeps the skip within this signature.
      const long long skip = std::min<long long>((m_nHeaderWidth - x) / w, end - bar);
      bar += static_cast<int>(skip);
      x += skip * w;
    }
    for (; bar < end && x <= right; ++bar, x += w) {
      if (x + w <= m_nHeaderWidth) continue;
      const int bx = static_cast<int>(x);
      pDC->MoveTo(bx, m_nRulerTop);
      pDC->LineTo(bx, bottom);
      for (int k = 1; k <= n; ++k) {
        // Multiplying before dividing keeps rounding errors from adding up: a bar of 100 with 3
        // beats has its ticks at 33, 66 and 100.
        const int tx = static_cast<int>(x + k * w / n);
        for (int band = 0; band < 3; ++band) {
          const int bandTop = m_nRulerHeight + 16 * band;
          pDC->MoveTo(tx, bandTop + 10);
          pDC->LineTo(tx, bandTop + 16);
        }
        // The last beat position, k == n, is where the next bar begins, and that bar draws its own
        // line there. The flag drops only these beat lines; the bar line above runs to the bottom
        // either way.
        if (!headerOnly && k < n) {
          pDC->MoveTo(tx, H);
          pDC->LineTo(tx, bottom);
        }
      }
      CString number;
      number.Format(bar >= 100 ? u"%d" : u" %d", bar);
      pDC->TextOut(bx, m_nRulerHeight + 1, number);
    }
  }
  pDC->SelectObject(old);
  return 0;
}

int CPianoEditorWnd::DrawKeys(CDC* pDC) {
  CRect client;
  GetClientRect(&client);
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(0, GetHeaderHeight(), m_nHeaderWidth, client.bottom - m_nScrollBarSize);
  // White keys go first so that the black ones, which overlap them, end up on top.
  for (auto& key : m_whiteKeys) LibUIDK::DrawWindowlessCtrl(pDC, key.get());
  for (auto& key : m_blackKeys) LibUIDK::DrawWindowlessCtrl(pDC, key.get());
  pDC->RestoreDC(saved);
  return 0;
}

int CPianoEditorWnd::DrawPressedKeys(CDC* pDC) {
  const CRect area = GetNoteAreaRect();
  const int saved = pDC->SaveDC();
  pDC->IntersectClipRect(&area);
  const auto drawRow = [&](int row) {
    if (row < 0) return;
    const int y = RowToY(row);
    const CRect rect(area.left, y, area.right, y + RowHeight());
    LibUIDK::DrawImage(pDC, m_pPressedRowImage, &rect, CPoint(1, 2));
  };
  // The pressed keys are held as control ids, negative when there is none. Subtracting the first
  // id gives the index of the key, which is then converted to its row.
  if (m_nPressedWhiteKey >= 0) drawRow(WhiteKeyToRow(m_nPressedWhiteKey - IDC_WHITE_KEY_FIRST));
  if (m_nPressedBlackKey >= 0) drawRow(BlackKeyToRow(m_nPressedBlackKey - IDC_BLACK_KEY_FIRST));
  pDC->RestoreDC(saved);
  return 0;
}

// Draws a wedge centred between the header and the lower client edge: full width at the top,
// narrowing to a point at the bottom. With a header of 80, a client bottom of 680 and a scale 200
// high, it starts at 80 + (600 - 200) / 2 = 280. The null pen leaves the wedge without an outline.
void CPianoEditorWnd::DrawScale(CDC* pDC, const char16_t* top, const char16_t* middle, const char16_t* bottom) {
  CRect client;
  GetClientRect(&client);
  const int H = GetHeaderHeight();
  const int K = m_nHeaderWidth;
  const int y0 = H + (client.bottom - H - m_nScaleHeight) / 2;
  CBrush brush(SCALE_COLOR);
  CPen none(PS_NULL, 0, RGB(0, 0, 0));
  CBrush* oldBrush = pDC->SelectObject(&brush);
  CPen* oldPen = pDC->SelectObject(&none);
  const POINT triangle[3] = {{K, y0}, {K + m_nScaleWidth, y0}, {K, y0 + m_nScaleHeight}};
  pDC->Polygon(triangle, 3);
  pDC->SelectObject(oldPen);
  pDC->SelectObject(oldBrush);
  pDC->SetBkMode(TRANSPARENT);
  pDC->SetTextColor(m_crLabel);
  pDC->TextOut(K + m_nScaleWidth, y0 - 10, top);
  pDC->TextOut(K + 6, y0 + m_nScaleHeight / 2 - 20, middle);
  pDC->TextOut(K, y0 + m_nScaleHeight - 20, bottom);
}

int CPianoEditorWnd::DrawVOLScale(CDC* pDC) {
  DrawScale(pDC, u"2.0", u"1.0", u"0");
  return 0;
}

int CPianoEditorWnd::DrawVIAScale(CDC* pDC) {
  DrawScale(pDC, u"2半音", u"1半音", u" 0");
  return 0;
}

int CPianoEditorWnd::DrawVIFScale(CDC* pDC) {
  DrawScale(pDC, u"10Hz", u" 5Hz", u" 0");
  return 0;
}

int CPianoEditorWnd::DrawNotes(CDC* pDC) {
  if (!m_pEditSegment) return 1;
  CRect clip;
  pDC->GetClipBox(&clip);
  // The marks of a note stand within a quarter note of its box.
  const int reach = GetPixelsPerWholeNote() / 4;
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    CRect visible;
    const CRect box = control->GetRectInHost();
    if (visible.IntersectRect(&box, &clip)) LibUIDK::DrawWindowlessCtrl(pDC, control);
    // Tested apart from the box, since marks can be in view when the box is not. At 400 pixels per
    // whole note the reach is 100, so a box ending at x = 0 still gets its marks drawn for a clip
    // starting at 60.
    if (m_nLane == LANE_TMG && box.right + reach >= clip.left && box.left - reach <= clip.right) {
      DrawTimingMarks(pDC, control);
    }
  }
  return 0;
}

// The timing lines come in two sets: the first TIMING_POINT_COUNT are the initial positions, and
// the current one of point i follows at TIMING_POINT_COUNT + i. Each visible pair is joined from
// the bottom of the initial line to the top of the current one. A note whose initialText is "-"
// keeps its marks and labels but gets no joining lines.
void CPianoEditorWnd::DrawTimingMarks(CDC* pDC, CNoteWLCtrl* control) {
  for (int i = 0; i < NOTE_TIMING_LINES; ++i) LibUIDK::DrawWindowlessCtrl(pDC, control->GetTimingLine(i));
  for (int i = 0; i < NOTE_LABELS; ++i) LibUIDK::DrawWindowlessCtrl(pDC, control->GetLabel(i));
  if (control->GetNote()->initialText == std::u16string_view(u"-")) return;
  for (int i = 0; i < TIMING_POINT_COUNT; ++i) {
    CTMGLineWLCtrl* initial = control->GetTimingLine(i);
    CTMGLineWLCtrl* current = control->GetTimingLine(TIMING_POINT_COUNT + i);
    if (!initial->IsWindowVisible()) continue;
    CRect a, b;
    initial->GetRectInParent(&a);
    current->GetRectInParent(&b);
    CPen pen(PS_SOLID, 1, i == 2 || i == 3 ? m_crTmgB : m_crTmgA);
    CPen* old = pDC->SelectObject(&pen);
    pDC->MoveTo(a.left + 2, a.bottom);
    pDC->LineTo(b.left + 2, b.top);
    pDC->SelectObject(old);
  }
}

// Draws where the selected notes would land, without changing them. Note starts count from the
// segment, so its position is added before a tick becomes an x.
int CPianoEditorWnd::DrawDragPreview(CDC* pDC, int deltaTicks, int deltaRows) {
  if (!m_pEditSegment) return 1;
  CRect client;
  GetClientRect(&client);
  const int H = GetHeaderHeight();
  const int g = GridTicks();
  const int pos = m_pEditSegment->pos;
  CDC highlight;
  highlight.CreateCompatibleDC(pDC);
  CBitmap pixel;
  // One pixel of the highlight colour is enough: AlphaBlend below stretches it over each ghost.
  pixel.CreateCompatibleBitmap(pDC, 1, 1);
  CBitmap* oldPixel = highlight.SelectObject(&pixel);
  highlight.FillSolidRect(0, 0, 1, 1, GetSysColor(COLOR_HIGHLIGHT));
  CPen guide(PS_SOLID, 2, DRAG_GUIDE_COLOR);
  for (CNoteWLCtrl* control : SelectedCtrls()) {
    const Note* n = control->GetNote();
    const CRect r = control->GetRectInHost();
    CRect ghost;
    ghost.top = RowToY(n->key + deltaRows);
    ghost.bottom = ghost.top + r.Height() / 2;
    // For both edge drags deltaTicks is a change of length, and a note never shrinks below one
    // grid step. Dragging the left edge keeps the end in place: start 480, length 240 and a delta
    // of 120 give a length of 360, so the ghost runs from 360 to 720.
    const int length = std::max(g, n->length + deltaTicks);
    if (m_noteDrag.mode == HTLEFT) {
      ghost.left = TickToX(pos + n->start + n->length - length);
      ghost.right = TickToX(pos + n->start + n->length);
    } else if (m_noteDrag.mode == HTRIGHT) {
      ghost.left = TickToX(pos + n->start);
      ghost.right = TickToX(pos + n->start + length);
    } else {
      ghost.left = TickToX(pos + n->start + deltaTicks);
      ghost.right = ghost.left + r.Width();
    }
    // Only the note under the mouse gets guides: a vertical one at the edge being moved, and for a
    // move of the whole note also a horizontal one through the middle of the ghost, left open
    // where the ghost stands.
    if (control == m_noteDrag.note) {
      CPen* old = pDC->SelectObject(&guide);
      const int gx = m_noteDrag.mode == HTRIGHT ? ghost.right : ghost.left;
      pDC->MoveTo(gx, H);
      pDC->LineTo(gx, client.bottom - m_nScrollBarSize);
      if (m_noteDrag.mode == HTCAPTION) {
        const int gy = ghost.top + r.Height() / 4;
        pDC->MoveTo(m_nHeaderWidth, gy);
        pDC->LineTo(ghost.left, gy);
        pDC->MoveTo(ghost.right, gy);
        pDC->LineTo(client.right - m_nScrollBarSize, gy);
      }
      pDC->SelectObject(old);
    }
    if (ghost.Width() <= 0 || ghost.Height() <= 0) continue;
    // The constant alpha of 150 out of 255 lets the picture show through at about 40 percent. The
    // null brush then keeps the outline from filling the ghost.
    pDC->AlphaBlend(ghost.left, ghost.top, ghost.Width(), ghost.Height(), &highlight, 0, 0, 1, 1,
                    BLENDFUNCTION{AC_SRC_OVER, 0, 150, 0});
    CGdiObject* oldBrush = pDC->SelectStockObject(NULL_BRUSH);
    pDC->Rectangle(&ghost);
    pDC->SelectObject(oldBrush);
  }
  highlight.SelectObject(oldPixel);
  return 0;
}

// Needs m_pEditSegment to be set; its three callers check that. Any lane other than LANE_VOL and
// LANE_VIA is treated as vif. The effective line is built from the screen points of the generated
// one, so neither appears without a drawable generated line, while the stroke is drawn regardless
// and on top.
void CPianoEditorWnd::DrawLaneLines(CDC* pDC, int lane) {
  const ParamLine* generated = lane == LANE_VOL   ? m_pEditSegment->volGenerated
                               : lane == LANE_VIA ? m_pEditSegment->viaGenerated
                                                  : m_pEditSegment->vifGenerated;
  if (generated && generated->IsDrawable()) {
    std::vector<CPoint> g;
    LineToPolyline(generated, g, 3, 0);
    Polyline(pDC, g, GENERATED_LINE_COLOR, 1);
    std::vector<CPoint> effective;
    BuildEffectiveLine(effective, g, lane);
    Polyline(pDC, effective, EFFECTIVE_LINE_COLOR, 1);
  }
  const ParamLine& stroke = GetStroke(lane).GetPoints();
  // With fewer than two points, stepping in from both ends would cross over and the loop would run
  // past the end. With exactly two it does nothing, and Polyline ignores the empty result.
  if (stroke.size() < 2) return;
  // The joining steps at both ends are left out.
  std::vector<CPoint> points;
  for (auto it = std::next(stroke.begin()); it != std::prev(stroke.end()); ++it) {
    points.push_back(LinePointToScreen(it->x, it->y));
  }
  Polyline(pDC, points, STROKE_COLOR, 2);
}

int CPianoEditorWnd::DrawVOLLines(CDC* pDC) {
  if (!m_pEditSegment) return 1;
  DrawLaneLines(pDC, LANE_VOL);
  return 0;
}

int CPianoEditorWnd::DrawVIALines(CDC* pDC) {
  if (!m_pEditSegment) return 1;
  DrawLaneLines(pDC, LANE_VIA);
  return 0;
}

int CPianoEditorWnd::DrawVIFLines(CDC* pDC) {
  if (!m_pEditSegment) return 1;
  DrawLaneLines(pDC, LANE_VIF);
  return 0;
}

int CPianoEditorWnd::DrawPITLines(CDC* pDC) {
  if (!m_pEditSegment) return 1;
  // Without a base contour the whole lane stays empty, the stroke and the rubber span included.
  if (m_pitBaseContour.empty()) return 2;
  CPoint scroll;
  GetScrollPosition(&scroll);
  // The lower edge of the last key row in client coordinates; the curves are broken wherever they
  // reach it.
  const int bottom = GetHeaderHeight() - scroll.y + PIANO_KEY_COUNT * RowHeight();
  const ParamLine* generated = m_pEditSegment->pitGenerated;
  if (generated && generated->IsDrawable()) {
    std::vector<CPoint> g;
    LineToPolyline(generated, g, 2, 0);
    PolylineAbove(pDC, g, bottom, GENERATED_LINE_COLOR, 2);
    std::vector<CPoint> display;
    BuildPITDisplayLine(display, g);
    PolylineAbove(pDC, display, bottom, PIT_DISPLAY_COLOR, 2);
  }
  const ParamLine& stroke = m_pitStroke.GetPoints();
  if (stroke.size() >= 2) {
    std::vector<CPoint> points;
    // The first point is skipped here, but the last is kept unless the stroke has at least four:
    // three points draw the 2nd and 3rd, five draw the 2nd to the 4th.
    for (auto it = std::next(stroke.begin()); it != stroke.end(); ++it) {
      points.push_back(PitchPointToScreen(it->x, it->y));
    }
    // A stroke that reached its end point closes with the step back down.
    if (stroke.size() >= 4) points.pop_back();
    PolylineAbove(pDC, points, bottom, STROKE_COLOR, 2);
  }
  if (m_strokeDrag.active[1] && m_nTool == TOOL_RUBBER) {
    const CRect area = GetNoteAreaRect();
    // The rubber may be dragged either way, so the ends are put in order first. RenderBackBuffer
    // draws this span into the bitmap, so a moved rubber shows only after the next render.
    const CRect span(std::min(m_strokeDrag.rubberStart.x, m_strokeDrag.rubberPoint.x), area.top,
                     std::max(m_strokeDrag.rubberStart.x, m_strokeDrag.rubberPoint.x), area.bottom);
    pDC->InvertRect(&span);
  }
  return 0;
}

// The frame of a band or a new note, inverted over the copied picture.
void CPianoEditorWnd::DrawBandFrame(CDC* pDC, const RECT& r) {
  if (r.right <= r.left || r.bottom <= r.top) return;
  // The side strips leave out the rows of the top and bottom strips, because a corner inverted
  // twice would return to its old colour. For a frame 10 wide and 5 high the sides cover rows 1 to
  // 3 only.
  const CRect edges[4] = {{r.left, r.top, r.right, r.top + 1},
                          {r.left, r.bottom - 1, r.right, r.bottom},
                          {r.left, r.top + 1, r.left + 1, r.bottom - 1},
                          {r.right - 1, r.top + 1, r.right, r.bottom - 1}};
  for (const CRect& e : edges) pDC->InvertRect(&e);
}
