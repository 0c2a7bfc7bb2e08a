// The piano editor's window: creation, zoom and geometry, loading a segment,
// the note boxes with their timing marks and labels, lanes, tools and
// cursors, scrolling, resizing and the document notices.
#include "piano_editor_wnd.h"

#include <algorithm>
#include <climits>

#include "Resource.h"
#include "buttons.h"
#include "clipboard.h"
#include "accelerators.h"
#include "doc_notices.h"
#include "editor_frame.h"
#include "track_data.h"
#include "zova_doc.h"

namespace {

constexpr const char16_t* NOTE_CLASS = u"IUIWL_Note";
constexpr const char16_t* TMG_CLASS = u"IUIWL_TMGLine";
constexpr DWORD NOTE_STYLE = 0x10040000;
constexpr UINT LABEL_FIRST_ID = 12;
constexpr int MARK_WIDTH = 4;

// Multiplies before dividing, so a small a over a large c keeps its precision; 64-bit operands
// leave room for the product. The division truncates toward zero, and a zero divisor gives 0
// instead of a crash.
long long Scale(long long a, long long b, long long c) { return c == 0 ? 0 : a * b / c; }

int ClampInt(long long v) { return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX)); }

CRect Offset(const CRect& r, int dx, int dy) {
  CRect moved = r;
  moved.OffsetRect(dx, dy);
  return moved;
}

// Moves a windowless control without its move notice: the kit's drag alone
// tells the view about a moved mark.
void Place(LibUIDK::CWLWnd* control, const CRect& rect) {
  if (!control) return;
  control->EnableMoveNotify(FALSE);
  control->MoveWindow(&rect, TRUE);
  control->EnableMoveNotify(TRUE);
}

// Null is accepted because a note box may have no timing marks or labels at the moment; OnScrolled
// passes whatever the box returns.
void Shift(LibUIDK::CWLWnd* control, int dx, int dy) {
  if (!control) return;
  CRect rect;
  control->GetRectInParent(&rect);
  Place(control, Offset(rect, dx, dy));
}

}  // namespace

CPianoEditorWnd::CPianoEditorWnd() {
  m_nHeaderWidth = PIANO_KEY_COLUMN_WIDTH;
  FillKeyNames();
  LibUIDK::AssignImage(m_pHeaderImage, u"PianoHeader.png");
  LibUIDK::AssignImage(m_pPressedRowImage, u"PianoBlackKeyS.png");
  const char16_t* lanes[PIANO_LANE_COUNT] = {u"NORPianoKey.png", u"TMGPianoKey.png", u"PITPianoKey.png",
                                             u"VOLPianoKey.png", u"VIAPianoKey.png", u"VIFPianoKey.png"};
  for (int i = 0; i < PIANO_LANE_COUNT; ++i) LibUIDK::AssignImage(m_laneImages[i], lanes[i]);
}

CPianoEditorWnd::~CPianoEditorWnd() {
  // The window goes while this object is still whole: its OnDestroy handler runs here and still
  // needs the note boxes, the keys and the message map of this class.
  if (GetSafeHwnd()) DestroyWindow();
  LibUIDK::ReleaseImage(m_pHeaderImage);
  LibUIDK::ReleaseImage(m_pPressedRowImage);
  for (LibUIDK::HKITIMAGE& image : m_laneImages) LibUIDK::ReleaseImage(image);
}

BOOL CPianoEditorWnd::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
  return CLineWnd::Create(style, rect, parent, id);
}

LRESULT CPianoEditorWnd::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CLineWnd::OnCreate(wParam, lParam) == -1) return -1;
  m_nClipboardFormat = RegisterClipboardFormat(u"CF_IUINOTE");
  AddClipboardFormatListener(GetSafeHwnd());
  // The listener only reports changes from now on, so a cut already on the clipboard has to be
  // read once here.
  ReadPendingCut();
  // Both slider positions are table indexes, hence the size minus one. Position 4 means 320 in the
  // zoom table and 18 pixels in the row height table.
  m_sldHorZoom.SetRange(0, static_cast<int>(m_zoomXTable.size()) - 1);
  m_sldHorZoom.SetPos(4);
  m_sldVerZoom.SetRange(0, static_cast<int>(m_rowHeightTable.size()) - 1);
  m_sldVerZoom.SetPos(4);
  // Has to follow the sliders' setup, since the scroll sizes are computed from the zoom and the
  // row height.
  UpdateScrollSizes();
  EnsureCursorVisible();
  CreateWhiteKeys();
  CreateBlackKeys();
  m_hAccel = LoadAccelerators(nullptr, MAKEINTRESOURCE(IDR_PIANO_ACCEL));
  return 0;
}

LRESULT CPianoEditorWnd::OnDestroy(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CLineWnd::OnDestroy(wParam, lParam);
  // Pairs with the registration in OnCreate. The boxes and keys are freed here too, rather than
  // with the members, so that they go during the window's destruction.
  RemoveClipboardFormatListener(GetSafeHwnd());
  RemoveAllNoteCtrls();
  for (auto& key : m_whiteKeys) key.reset();
  for (auto& key : m_blackKeys) key.reset();
  m_pLyricEdit.reset();
  return result;
}

// --- zoom and geometry ---------------------------------------------------

int CPianoEditorWnd::GetPixelsPerWholeNote() { return static_cast<int>(SendMessage(WM_GET_ZOOM_X)); }

int CPianoEditorWnd::RowHeight() const {
  // Before the slider exists the height is that of position 4, 18 pixels. The clamp keeps any
  // slider position inside the table.
  const int pos = m_sldVerZoom.GetSafeHwnd() ? m_sldVerZoom.GetPos() : 4;
  return m_rowHeightTable[std::clamp(pos, 0, static_cast<int>(m_rowHeightTable.size()) - 1)];
}

// Gives the client y of a row's top edge. With 18-pixel rows and a scroll of 1000, row 60 lies 60
// * 18 - 1000 = 80 pixels below the header.
int CPianoEditorWnd::RowToY(int row) {
  CPoint scroll;
  GetScrollPosition(&scroll);
  return GetHeaderHeight() + row * RowHeight() - scroll.y;
}

// note->start counts from the segment's start, so the segment's position is added first. The width
// comes from the length alone and so doesn't vary with the scroll position. A box is two rows
// tall: 36 pixels at a row height of 18.
int CPianoEditorWnd::GetNoteRect(const Note* note, LPRECT rect) {
  if (!note || !rect || !m_pEditSegment) return -1;
  const int ppw = GetPixelsPerWholeNote();
  const int h = RowHeight();
  rect->left = TickToX(m_pEditSegment->pos + note->start);
  rect->right = ClampInt(rect->left + Scale(ppw, note->length, TICKS_PER_WHOLE));
  rect->top = RowToY(note->key);
  rect->bottom = rect->top + 2 * h;
  return 0;
}

// The inverse of GetNoteRect, for a rect in client coordinates. The bottom edge is ignored, and
// the results are truncated to whole ticks and rows, so a round trip through pixels can lose a few
// ticks. The row is not limited to the keyboard's range here.
int CPianoEditorWnd::RectToNote(const RECT& rect, Note* note) {
  if (!note || !m_pEditSegment) return -1;
  const int ppw = std::max(1, GetPixelsPerWholeNote());
  CPoint scroll;
  GetScrollPosition(&scroll);
  note->start = ClampInt(Scale(1LL * rect.left + scroll.x - m_nMarginX - m_nHeaderWidth, TICKS_PER_WHOLE, ppw) -
                         m_pEditSegment->pos);
  note->length = ClampInt(Scale(rect.right - rect.left, TICKS_PER_WHOLE, ppw));
  note->key = (rect.top + scroll.y - GetHeaderHeight()) / RowHeight();
  return 0;
}

// The client area without the key column, the header and the strips of the two scroll bars.
CRect CPianoEditorWnd::GetNoteAreaRect() const {
  CRect client;
  GetClientRect(&client);
  return CRect(m_nHeaderWidth, GetHeaderHeight(), client.right - m_nScrollBarSize, client.bottom - m_nScrollBarSize);
}

int CPianoEditorWnd::GetNoteAreaMidY() const {
  const CRect area = GetNoteAreaRect();
  return area.top + (area.bottom - area.top) / 2;
}

int CPianoEditorWnd::GetSegmentStartX() { return m_pEditSegment ? TickToX(m_pEditSegment->pos) : 0; }

// With no segment the start is 0 and the end INT_MAX, so a range clipped by both stays as wide as
// the note area, as in UpdateCursor.
int CPianoEditorWnd::GetSegmentEndX() {
  return m_pEditSegment ? TickToX(m_pEditSegment->pos + m_pEditSegment->width) : INT_MAX;
}

// The scale of the lines drawn around the middle: one unit is one pixel whatever the zoom, and
// positive values lie below the middle because client y grows downward.
CPoint CPianoEditorWnd::LinePointToScreen(int tick, int value) {
  if (!m_pEditSegment) return CPoint(-1, -1);
  return CPoint(TickToX(m_pEditSegment->pos + tick), GetNoteAreaMidY() + value);
}

CPoint CPianoEditorWnd::ScreenToLinePoint(int x, int y) {
  if (!m_pEditSegment) return CPoint(-1, 0);
  return CPoint(XToTick(x) - m_pEditSegment->pos, y - GetNoteAreaMidY());
}

// 12800 cents span the 128 rows, 100 to a row, with 0 at the bottom edge of the last row and
// higher pitch further up. At 18 pixels a row, 6000 cents is 1080 pixels above the bottom: 2304 -
// 1080 = 1224 below the header, less the scroll.
CPoint CPianoEditorWnd::PitchPointToScreen(int tick, int cents) {
  if (!m_pEditSegment) return CPoint(-1, -1);
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int h = RowHeight();
  const int y = ClampInt(GetHeaderHeight() + 128LL * h - Scale(1LL * h * cents, 128, 12800) - scroll.y);
  return CPoint(TickToX(m_pEditSegment->pos + tick), y);
}

// The inverse of PitchPointToScreen: 1224 pixels below the header at 18-pixel rows and no scroll
// gives -6800 + 12800 = 6000 cents.
CPoint CPianoEditorWnd::ScreenToPitchPoint(int x, int y) {
  if (!m_pEditSegment) return CPoint(-1, 0);
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int h = RowHeight();
  return CPoint(XToTick(x) - m_pEditSegment->pos,
                ClampInt(Scale(1LL * GetHeaderHeight() - scroll.y - y, 12800, 128LL * h) + 12800));
}

int CPianoEditorWnd::LineToScreenList(const ParamLine* line, std::vector<CPoint>& out, int kind) {
  return LineToPolyline(line, out, kind, 1);
}

// Relies on the points being in ascending x order. Points left of the area only replace each other
// until one inside is met, and the loop ends after the first one past the right edge. For an area
// from 83 to 800, x values 10, 60, 100, 500, 900, 950 leave 60, 100, 500, 900. If every point is
// to the left, the result is empty but the return is still 0.
int CPianoEditorWnd::LineToPolyline(const ParamLine* line, std::vector<CPoint>& out, int kind, int keepLast) {
  out.clear();
  if (!line || line->empty() || !m_pEditSegment) return -1;
  const CRect area = GetNoteAreaRect();
  // The conversions of both scales with their factors taken once: a line
  // holds a point every few ticks.
  CPoint scroll;
  GetScrollPosition(&scroll);
  const long long ppw = GetPixelsPerWholeNote();
  const long long h = RowHeight();
  // The client x of tick 0 on the timeline; it must agree with the offset that RectToNote takes
  // off again.
  const int x0 = m_nMarginX + m_nHeaderWidth - scroll.x;
  const int pitchBottom = static_cast<int>(GetHeaderHeight() + 128 * h - scroll.y);
  const int mid = GetNoteAreaMidY();
  const long long pos = m_pEditSegment->pos;
  const auto toScreen = [&](const LinePoint& p) {
    const int x = ClampInt(Scale(ppw, pos + p.x, TICKS_PER_WHOLE) + x0);
    return CPoint(x, kind == 2 ? ClampInt(pitchBottom - Scale(h * p.y, 128, 12800)) : mid + p.y);
  };
  bool havePrevious = false;
  CPoint previous;
  for (const LinePoint& p : *line) {
    const CPoint s = toScreen(p);
    if (s.x < area.left) {
      previous = s;
      havePrevious = true;
      continue;
    }
    if (havePrevious) {
      out.push_back(previous);
      havePrevious = false;
    }
    out.push_back(s);
    if (s.x > area.right) break;
  }
  // The line's closing copy of its last point adds nothing to a drawing.
  if (!keepLast && out.size() >= 2 && out.back() == out[out.size() - 2]) out.pop_back();
  return 0;
}

// The ticks are timeline ticks, not counted from the segment's start. Rows are rounded down, so a
// partly hidden top row counts as visible, and the last row can exceed 127 when the window is
// taller than the rows left.
int CPianoEditorWnd::GetVisibleArea(PianoViewRange* range) {
  if (!range) return -1;
  const int ppw = std::max(1, GetPixelsPerWholeNote());
  const int h = RowHeight();
  CRect client;
  GetClientRect(&client);
  CPoint scroll;
  GetScrollPosition(&scroll);
  range->firstTick = ClampInt(Scale(scroll.x, TICKS_PER_WHOLE, ppw));
  range->lastTick =
      ClampInt(Scale(1LL * scroll.x + client.Width() - m_nHeaderWidth - m_nScrollBarSize, TICKS_PER_WHOLE, ppw));
  range->firstKeyRow = scroll.y / h;
  range->lastKeyRow = (client.Height() + scroll.y - m_nScrollBarSize - GetHeaderHeight()) / h;
  return 0;
}

// The tick is a timeline tick, and -1 means leave the view alone. At 320 pixels per whole note,
// five whole notes in is x 1600; with 800 pixels beside the key column the view scrolls to 1600 -
// 400 = 1200.
int CPianoEditorWnd::CenterOnTick(int tick) {
  if (tick == -1) return -1;
  CRect client;
  GetClientRect(&client);
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int x = ClampInt(Scale(tick, GetPixelsPerWholeNote(), TICKS_PER_WHOLE) - (client.Width() - m_nHeaderWidth) / 2);
  ScrollToPosition(x, scroll.y);
  return 0;
}

// Must run after any change of the zoom, the row height or m_nViewWholeNotes. At 320 pixels per
// whole note, ten whole notes make 3200 pixels plus the margin, and 18-pixel rows make 2304 pixels
// of height.
int CPianoEditorWnd::UpdateScrollSizes() {
  SetScrollSizes(ClampInt(1LL * GetPixelsPerWholeNote() * m_nViewWholeNotes + m_nMarginX),
                 RowHeight() * PIANO_KEY_COUNT);
  return 0;
}

// --- loading a segment ----------------------------------------------------

void CPianoEditorWnd::BindStrokes() {
  // Must run whenever m_pEditSegment changes, because each stroke is bound to a user line of that
  // one segment; with no segment all four are bound to null.
  SingSegment* s = m_pEditSegment;
  m_volStroke.Bind(s ? s->volUser : nullptr);
  m_pitStroke.Bind(s ? s->pitUser : nullptr);
  m_viaStroke.Bind(s ? s->viaUser : nullptr);
  m_vifStroke.Bind(s ? s->vifUser : nullptr);
}

void CPianoEditorWnd::RebuildPitContour() {
  // Cleared first, so that without a document or a segment the contour ends up empty rather than
  // left over from an earlier one.
  m_pitBaseContour.clear();
  if (CZovaDoc* doc = Doc(); doc && m_pEditSegment) doc->BuildNotePitchLine(m_pEditSegment, m_pitBaseContour);
  m_pitStroke.Bind(m_pEditSegment ? m_pEditSegment->pitUser : nullptr);
}

void CPianoEditorWnd::NotifySegmentChanged() {
  CZovaDoc* doc = Doc();
  if (!doc || !m_pEditSegment) return;
  // A segment without an owner is announced under an empty track key.
  const TrackKey key = m_pEditSegment->owner ? m_pEditSegment->owner->key : TrackKey{};
  doc->NotifySegment(nullptr, key, m_pEditSegment, DOC_OP_CHANGED);
}

namespace {

// The user lines end with a point one tick past the segment's end; a longer
// segment moves that end point out, keeping the line's value there.
void ExtendUserLines(SingSegment* s, int newWidth) {
  for (ParamLine* line : {s->pitUser, s->volUser, s->viaUser, s->vifUser}) {
    if (!line || line->empty()) continue;
    // The new end is appended and the old end point stays, so the line runs level between them: a
    // last point (1921, 5) and a new width of 3840 add (3841, 5). A line that already reaches that
    // far is left alone, as are missing and empty ones.
    if (line->back().x < newWidth + 1) line->push_back({newWidth + 1, line->back().y});
  }
}

}  // namespace

// Returns 1 when the segment was already loaded and only the view was refreshed, 0 after a real
// load or an unload with null.
int CPianoEditorWnd::SetSegment(SingSegment* segment, int centerTick) {
  // Null never counts as the same segment, so unloading takes the full path even when nothing is
  // loaded.
  const bool same = segment && segment == m_pEditSegment;
  // The boxes of the segment that goes leave before the view is re-sized,
  // which would only move them.
  if (!same) RemoveAllNoteCtrls();
  // The view ends at least partly into one whole note after the segment: a position of 2 and a
  // width of 4 whole notes give 7. An empty view shows 10.
  m_nViewWholeNotes = segment ? (segment->pos + segment->width) / TICKS_PER_WHOLE + 1 : 10;
  UpdateScrollSizes();
  if (centerTick != -1) CenterOnTick(centerTick);
  EnsureCursorVisible();
  if (same) {
    Redraw();
    return 1;
  }
  if (CWnd* parent = GetParent()) CheckRadioButton(parent, IDC_RAD_WIN_NOR, IDC_RAD_WIN_NOR + 5, IDC_RAD_WIN_NOR);
  // The lane goes back to notes while m_pEditSegment is still the old one, as OnLaneChanged does
  // nothing without a segment. The new boxes are then created enabled.
  SetLane(LANE_NOR);
  m_pEditSegment = segment;
  // Undoes the disabling done in OnTrackChanged when the loaded segment's track was removed.
  if (segment) EnableWindow(TRUE);
  BindStrokes();
  // A load always shows the note lane; the PIT lane builds its contour when
  // it opens.
  m_pitBaseContour.clear();
  if (!segment) {
    Redraw();
    return 0;
  }
  int end = 0;
  for (const Note* note : *segment->notes) end = std::max(end, note->start + note->length);
  if (end > segment->width) {
    // One whole note of room after the last note, whatever the zoom.
    segment->width = end + TICKS_PER_WHOLE;
    ExtendUserLines(segment, segment->width);
    // The first value came from the old width, so it is computed again before the scroll sizes
    // are.
    m_nViewWholeNotes = (segment->pos + segment->width) / TICKS_PER_WHOLE + 1;
    NotifySegmentChanged();
    UpdateScrollSizes();
  }
  // No growing per note: the block above has already widened the segment for the furthest note in
  // one step, with one notice.
  for (Note* note : *segment->notes) AddNoteCtrl(note, FALSE);
  Redraw();
  return 0;
}

// --- note boxes -----------------------------------------------------------

int CPianoEditorWnd::AddNoteCtrl(Note* note, BOOL grow) {
  if (!m_pEditSegment || !note) return -1;
  // Once filed in m_noteCtrls the box belongs to this window and is deleted by RemoveNoteCtrlAt or
  // RemoveAllNoteCtrls; a box whose creation failed is deleted right here.
  auto* control = new CNoteWLCtrl;
  control->SetNote(note);
  CRect rect;
  GetNoteRect(note, &rect);
  const UINT id = IDC_NOTE_CTRL_FIRST + static_cast<UINT>(m_noteCtrls.GetCount());
  // Filing on the kit's creation notice makes the marks and adds the box.
  if (!control->Create(NOTE_CLASS, u"", NOTE_STYLE, rect, this, id, GetScrollArea())) {
    delete control;
    return -1;
  }
  // The same rule as in OnLaneChanged, for a box that arrives while another lane is open.
  if (m_nLane != LANE_NOR) control->EnableWindow(FALSE);
  // The keys were created earlier, so each new box is moved ahead of the first white key in the
  // kit's order of controls. This needs the keyboard to exist already.
  MoveWindowlessBefore(control, m_whiteKeys[0].get());
  control->Invalidate();
  if (grow) GrowForNote(note);
  return 0;
}

// Keeps two whole notes of view after a note's end. With a view of 10 and an end at 8.5 whole
// notes, the limit of 8 is passed and 8 - 10 + 3 = 1 is added, making 11. The caller must have
// checked that a segment is loaded.
void CPianoEditorWnd::GrowForNote(const Note* note) {
  const long long end = 1LL * m_pEditSegment->pos + note->start + note->length;
  const int view = m_nViewWholeNotes;
  if (end <= 1LL * (view - 2) * TICKS_PER_WHOLE) return;
  const int added = static_cast<int>(end / TICKS_PER_WHOLE) - view + 3;
  m_nViewWholeNotes = view + added;
  UpdateScrollSizes();
  // The segment grows by the same number of whole notes as the view. Its lines follow, then the
  // strokes are bound again, and the notice goes out last so that receivers find the segment
  // consistent.
  m_pEditSegment->width += added * TICKS_PER_WHOLE;
  ExtendUserLines(m_pEditSegment, m_pEditSegment->width);
  BindStrokes();
  NotifySegmentChanged();
}

LRESULT CPianoEditorWnd::OnNoteCtrlCreated(WPARAM wParam, LPARAM lParam) {
  CLineWnd::OnWindowlessCreated(wParam, lParam);
  auto* control = reinterpret_cast<LibUIDK::CWLWnd*>(lParam);
  // The notice also comes for other windowless controls, such as the marks made below, so the
  // class name is checked before the cast.
  if (!m_pEditSegment || !control || control->GetClassName() != NOTE_CLASS) return 0;
  auto* note = dynamic_cast<CNoteWLCtrl*>(control);
  if (!note) return 0;
  // The marks and labels are made while the timing lane shows the box near
  // the view (ShowTimingMarks).
  if (m_nLane == LANE_TMG && NearView(note)) CreateTimingMarks(note);
  m_noteCtrls.Add(note);
  return 0;
}

// Makes two sets of marks: the first TIMING_POINT_COUNT stand at the generated times and are
// fixed, the rest stand at the current times and can be dragged. With ten marks, mark 7 is the
// current time of point 2.
void CPianoEditorWnd::CreateTimingMarks(CNoteWLCtrl* control) {
  Note* note = control->GetNote();
  const DWORD visible = m_nLane == LANE_TMG ? WS_VISIBLE : 0;
  for (int i = 0; i < NOTE_TIMING_LINES; ++i) {
    const bool initial = i < TIMING_POINT_COUNT;
    const int index = i % TIMING_POINT_COUNT;
    auto mark = std::make_unique<CTMGLineWLCtrl>();
    CRect rect;
    const TimingPoint& t = note->timing[index];
    GetTMGMarkRect(note, initial ? t.generated : t.current, initial, &rect);
    mark->SetProp(u"IUISWLPROP_GetParentNoteCtrl", reinterpret_cast<std::intptr_t>(control));
    mark->SetProp(u"IUISWLPROP_GetParentNote", reinterpret_cast<std::intptr_t>(note));
    // The mark keeps the address of a timing point inside the note, so the marks must go before
    // the note does.
    mark->SetProp(u"IUISWLPROP_GetLinePointer", reinterpret_cast<std::intptr_t>(&note->timing[index]));
    mark->SetProp(u"IUISWLPROP_IsInitLine", initial ? 1 : 0);
    mark->SetProp(u"IUISWLPROP_GetTMGLineIndex", index);
    if (initial) {
      mark->SetProp(u"IsInitTMGLine", 1);
      mark->SetLineColor(index == 2 || index == 3 ? m_crTmgB : m_crTmgA);
    } else {
      mark->SetSizingBorder(0);
      // The same values as in SetTool, so marks made while the rubber is active behave like those
      // that were there when it was chosen.
      mark->SetCaptionHeight(m_nTool == TOOL_RUBBER ? 0 : -1);
      mark->SetDragMode(WLDRAG_ONE_AXIS);
    }
    mark->Create(TMG_CLASS, u"", visible, rect, this, control->GetDlgCtrlID(), GetScrollArea());
    if (!initial) UpdateTMGLineColor(note, mark.get(), index);
    control->SetTimingLine(i, std::move(mark));
  }
  const char16_t* texts[NOTE_LABELS] = {note->initialText, note->finalText};
  const COLORREF colors[NOTE_LABELS] = {RGB(255, 255, 255), RGB(127, 127, 127)};
  for (int i = 0; i < NOTE_LABELS; ++i) {
    // The size given here is provisional; PlaceTimingMarks sets the real place once all marks
    // exist.
    auto label = std::make_unique<LibUIDK::CWLText>();
    label->SetTextColor(colors[i]);
    label->Create(u"IUIWL_Label", texts[i], WS_VISIBLE, CRect(0, 0, 50, 30), this, LABEL_FIRST_ID + i, GetScrollArea());
    control->SetLabel(i, std::move(label));
  }
  PlaceTimingMarks(control);
  // Marks take their visibility from the style at creation, but labels are created visible and
  // have to be hidden outside the timing lane.
  if (m_nLane != LANE_TMG) {
    for (int i = 0; i < NOTE_LABELS; ++i) control->GetLabel(i)->ShowWindow(SW_HIDE);
  }
}

// tickX is already a client x, so the zoom and scroll arguments play no part. Generated marks fill
// the top fifth below the header, current ones the lower three fifths: with a header of 100 and a
// client bottom of 600 that is 100 to 200 and 300 to 600.
int CPianoEditorWnd::GetTMGMarkRectAt(const RECT& client, int headerHeight, int, int, int tickX, BOOL initial,
                                      LPRECT rect) {
  if (!rect) return -1;
  const int span = client.bottom - headerHeight;
  rect->left = tickX - MARK_WIDTH / 2;
  rect->right = tickX + MARK_WIDTH / 2;
  rect->top = initial ? headerHeight : headerHeight + span * 2 / 5;
  rect->bottom = initial ? headerHeight + span / 5 : client.bottom;
  return 0;
}

// t counts from the note's start, which itself counts from the segment's start; both are added
// before the conversion to pixels.
int CPianoEditorWnd::GetTMGMarkRect(const Note* note, int t, BOOL initial, LPRECT rect) {
  if (!note || !rect || !m_pEditSegment) return -1;
  CRect client;
  GetClientRect(&client);
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int x = TickToX(m_pEditSegment->pos + note->start + t);
  return GetTMGMarkRectAt(client, GetHeaderHeight(), GetPixelsPerWholeNote(), scroll.x, x, initial, rect);
}

int CPianoEditorWnd::UpdateTMGLineColor(const Note* note, CTMGLineWLCtrl* mark, int index) {
  if (!note || !mark || index < 0 || index >= TIMING_POINT_COUNT) return -1;
  const bool pair = index == 2 || index == 3;
  // A point counts as moved when its current time differs from the generated one, so setting it
  // back to that value restores the plain colour.
  const bool moved = note->timing[index].current != note->timing[index].generated;
  if (moved) {
    mark->SetLineColor(pair ? RGB(255, 162, 0) : RGB(255, 244, 70));
  } else {
    mark->SetLineColor(pair ? m_crTmgB : m_crTmgA);
  }
  return 0;
}

void CPianoEditorWnd::PlaceTimingMarks(CNoteWLCtrl* control) {
  // Marks and labels are made as one set, so a missing first mark means the box has none of them.
  if (!control->GetTimingLine(0)) return;
  Note* note = control->GetNote();
  for (int i = 0; i < NOTE_TIMING_LINES; ++i) {
    const bool initial = i < TIMING_POINT_COUNT;
    const TimingPoint& t = note->timing[i % TIMING_POINT_COUNT];
    CRect rect;
    GetTMGMarkRect(note, initial ? t.generated : t.current, initial, &rect);
    Place(control->GetTimingLine(i), rect);
  }
  CRect first, second;
  // Read back after the loop has moved the marks, so the labels follow the new places. They sit to
  // the right of the first two current marks, the second 10 pixels lower than the first.
  control->GetTimingLine(TIMING_POINT_COUNT)->GetRectInParent(&first);
  control->GetTimingLine(TIMING_POINT_COUNT + 1)->GetRectInParent(&second);
  Place(control->GetLabel(0), CRect(first.right, first.bottom - 60, first.right + 50, first.bottom - 30));
  Place(control->GetLabel(1), CRect(second.right, second.bottom - 50, second.right + 50, second.bottom - 20));
}

void CPianoEditorWnd::PlaceNoteCtrl(CNoteWLCtrl* control, bool invalidate) {
  CRect rect;
  GetNoteRect(control->GetNote(), &rect);
  Place(control, rect);
  CRect visible;
  // Only a box that shows in the note area is repainted; one scrolled out of view is moved without
  // drawing.
  if (invalidate && visible.IntersectRect(&rect, GetNoteAreaRect())) control->Invalidate();
}

int CPianoEditorWnd::RemoveNoteCtrlAt(int index) {
  if (CNoteWLCtrl* control = m_noteCtrls.GetAt(index)) {
    m_noteCtrls.RemoveAt(index);
    // Every pointer that may still refer to the box is cleared before it is deleted. A new member
    // that holds a box pointer needs the same treatment here and in RemoveAllNoteCtrls.
    if (m_noteDrag.note == control) m_noteDrag.note = nullptr;
    if (m_pLyricNoteCtrl == control) m_pLyricNoteCtrl = nullptr;
    if (m_pPressedCtrl == control) m_pPressedCtrl = nullptr;
    delete control;
  }
  if (CZovaDoc* doc = Doc()) doc->InvalidateViews(GetSafeHwnd());
  return 0;
}

int CPianoEditorWnd::RemoveAllNoteCtrls() {
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) delete control;
  m_noteCtrls.RemoveAll();
  m_noteDrag = {};
  m_pLyricNoteCtrl = nullptr;
  m_pPressedCtrl = nullptr;
  return 0;
}

int CPianoEditorWnd::FindNoteCtrlIndex(const Note* note) const {
  if (!note) return -1;
  const auto& items = m_noteCtrls.Items();
  for (int i = 0; i < static_cast<int>(items.size()); ++i) {
    if (items[i]->GetNote() == note) return i;
  }
  return -1;
}

CNoteWLCtrl* CPianoEditorWnd::FindNoteCtrl(const Note* note) const {
  return m_noteCtrls.GetAt(FindNoteCtrlIndex(note));
}

// Boxes are two rows tall and can overlap, so the search runs from the end of the list and the
// last of the overlapping boxes wins. The base's own hit takes precedence over all of them.
LibUIDK::CWLWnd* CPianoEditorWnd::HitTest(int x, int y, int flag) {
  if (LibUIDK::CWLWnd* base = CLineWnd::HitTest(x, y, flag)) return base;
  const auto& items = m_noteCtrls.Items();
  for (auto it = items.rbegin(); it != items.rend(); ++it) {
    if ((*it)->GetRectInHost().PtInRect(CPoint(x, y))) return *it;
  }
  return nullptr;
}

// --- re-placing -------------------------------------------------------------

void CPianoEditorWnd::LayoutRows() {
  // The timing marks are left out: their height follows the client area and their x the time
  // scale, neither of which depends on the row height.
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) PlaceNoteCtrl(control, true);
  LayoutWhiteKeys();
  LayoutBlackKeys();
  Redraw();
}

void CPianoEditorWnd::LayoutTimeItems() {
  UpdateScrollSizes();
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    PlaceNoteCtrl(control, true);
    PlaceTimingMarks(control);
  }
  // Another zoom brings other notes near the view, so the set of boxes that carry marks has to be
  // worked out again.
  if (m_nLane == LANE_TMG && m_pEditSegment) ShowTimingMarks(LANE_TMG);
}

void CPianoEditorWnd::OnScrolled(int dx, int dy, int flag) {
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    Shift(control, dx, dy);
    // Marks and labels stand at fixed heights in the window, so they follow horizontal scrolling
    // only, while the keyboard below follows vertical scrolling only.
    if (dx == 0) continue;
    for (int i = 0; i < NOTE_TIMING_LINES; ++i) Shift(control->GetTimingLine(i), dx, 0);
    for (int i = 0; i < NOTE_LABELS; ++i) Shift(control->GetLabel(i), dx, 0);
  }
  if (dy != 0) {
    for (auto& key : m_whiteKeys) Shift(key.get(), 0, dy);
    for (auto& key : m_blackKeys) Shift(key.get(), 0, dy);
  }
  if (dx != 0 && m_nLane == LANE_TMG && m_pEditSegment) ShowTimingMarks(LANE_TMG);
  SendToParent(WM_PIANO_VIEW_SCROLLED, 0);
  CLineWnd::OnScrolled(dx, dy, flag);
  Redraw();
}

LRESULT CPianoEditorWnd::OnSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CLineWnd::OnSize(wParam, lParam);
  UpdateScrollBars();
  // A mark's top and bottom derive from the client height, so a resize moves them; the note boxes
  // depend on zoom and scroll alone.
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) PlaceTimingMarks(control);
  if (m_nLane == LANE_TMG && m_pEditSegment) ShowTimingMarks(LANE_TMG);
  SendToParent(WM_PIANO_VIEW_RESIZED, 0);
  m_bStale = 1;
  return result;
}

LRESULT CPianoEditorWnd::OnHScroll(WPARAM wParam, LPARAM lParam) {
  // For a slider lParam is the slider's handle, which tells a zoom change from the window's own
  // scroll bar.
  if (reinterpret_cast<HWND>(lParam) == m_sldHorZoom.GetSafeHwnd()) LayoutTimeItems();
  SendToParent(WM_PIANO_VIEW_SCROLLED, 0);
  return CLineWnd::OnHScroll(wParam, lParam);
}

LRESULT CPianoEditorWnd::OnVScroll(WPARAM wParam, LPARAM lParam) {
  if (reinterpret_cast<HWND>(lParam) == m_sldVerZoom.GetSafeHwnd()) LayoutRows();
  return CLineWnd::OnVScroll(wParam, lParam);
}

LRESULT CPianoEditorWnd::OnInitialScroll(WPARAM, LPARAM) {
  UpdateScrollSizes();
  CPoint scroll;
  GetScrollPosition(&scroll);
  // Keeps the horizontal position and starts near the middle of the keyboard: at 18 pixels a row,
  // 1150 brings row 63 to the top, as 63 * 18 = 1134.
  ScrollToPosition(scroll.x, 1150);
  return 0;
}

LRESULT CPianoEditorWnd::OnButtonClicked(WPARAM, LPARAM) { return 0; }

void CPianoEditorWnd::SendToParent(UINT message, WPARAM wParam) {
  // Sent, not posted, so the parent has handled it before the caller goes on; lParam tells it
  // which window is speaking.
  if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, reinterpret_cast<LPARAM>(GetSafeHwnd()));
}

// --- lanes, tools, cursors ---------------------------------------------------

int CPianoEditorWnd::SetLane(int lane) {
  SendMessage(WM_SET_LANE, 0, lane);
  Redraw();
  return 0;
}

int CPianoEditorWnd::GetLane() { return static_cast<int>(SendMessage(WM_GET_LANE)); }

void CPianoEditorWnd::OnLaneChanged(int lane) {
  // Must run while m_nLane still holds the old lane, or the comparison would end it at once. That
  // is also why ShowTimingMarks is given the new lane as an argument.
  if (lane == m_nLane || !m_pEditSegment) return;
  if (lane == LANE_PIT) RebuildPitContour();
  // The boxes take input in the note lane only; elsewhere the mouse belongs to the lines or the
  // timing marks.
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) control->EnableWindow(lane == LANE_NOR);
  ShowTimingMarks(lane);
}

void CPianoEditorWnd::SetTool(int tool) {
  CLineWnd::SetTool(tool);
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    // Starts at the second set: only the marks of the current times can be dragged, and a box
    // without marks is skipped.
    for (int i = TIMING_POINT_COUNT; i < NOTE_TIMING_LINES; ++i) {
      if (CTMGLineWLCtrl* mark = control->GetTimingLine(i)) mark->SetCaptionHeight(tool == TOOL_RUBBER ? 0 : -1);
    }
  }
}

// Returns FALSE when the pointer is outside the areas that have a cursor of their own, leaving the
// choice to the caller. The rubber shows over the whole note area, the other tools only between
// the segment's start and end.
BOOL CPianoEditorWnd::UpdateCursor() {
  POINT pt;
  GetCursorPos(&pt);
  ScreenToClient(&pt);
  CRect client;
  GetClientRect(&client);
  CPoint scroll;
  GetScrollPosition(&scroll);
  CRect tempo, beat;
  GetTempoBandRect(&tempo);
  GetBeatBandRect(&beat);
  const CRect header(std::max(m_nHeaderWidth, m_nMarginX + m_nHeaderWidth - scroll.x), tempo.top, client.right,
                     beat.bottom);
  const int h = GetHeaderHeight();
  const CRect segment(std::max(m_nHeaderWidth, GetSegmentStartX()), h,
                      std::min(client.right - m_nScrollBarSize, GetSegmentEndX()), client.bottom);
  const bool inHeader = header.PtInRect(pt) != FALSE;
  UINT cursor = 0;
  if (m_nTool == TOOL_RUBBER) {
    const CRect body(m_nHeaderWidth, h, client.right - m_nScrollBarSize, client.bottom);
    if (inHeader || body.PtInRect(pt)) cursor = IDC_CURSOR_RUBBER;
  } else if (inHeader || segment.PtInRect(pt)) {
    cursor = m_nTool == TOOL_ARROW ? IDC_CURSOR_ARROW : m_nTool == TOOL_PENCIL ? IDC_CURSOR_PENCIL : IDC_CURSOR_LINE;
  }
  if (!cursor) return FALSE;
  ::SetCursor(LoadCursor(this, MAKEINTRESOURCE(cursor)));
  return TRUE;
}

// --- document notices ---------------------------------------------------------

int CPianoEditorWnd::OnTrackChanged(const TrackKey&, TrackData* track, int code) {
  if (code != DOC_OP_REMOVED || !m_pEditSegment || !track || track->GetType() != SEGMENT_SING) return 0;
  // The boxes are deleted before the segment pointer is dropped, then the strokes are bound to
  // null. The window stays disabled until SetSegment loads another segment.
  if (m_pEditSegment->owner == track) {
    while (m_noteCtrls.GetCount() > 0) RemoveNoteCtrlAt(m_noteCtrls.GetCount() - 1);
    m_pEditSegment = nullptr;
    BindStrokes();
    m_pitBaseContour.clear();
    EnableWindow(FALSE);
  }
  m_bStale = 1;
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
  return 0;
}

int CPianoEditorWnd::OnNoteChanged(SingSegment* segment, Note* note, int code) {
  if (!m_pEditSegment || segment != m_pEditSegment) {
    Redraw();
    return 0;
  }
  switch (code) {
    case DOC_OP_ADDED:
      AddNoteCtrl(note, TRUE);
      // The contour was cleared when the last note went, so the first note to arrive has to build
      // it again.
      if (m_nLane == LANE_PIT && m_noteCtrls.GetCount() == 1) RebuildPitContour();
      break;
    case DOC_OP_REMOVED:
      // The box is found by the note's address; a note without a box gives index -1.
      RemoveNoteCtrlAt(FindNoteCtrlIndex(note));
      if (m_noteCtrls.GetCount() == 0) m_pitBaseContour.clear();
      break;
    case DOC_OP_CHANGED:
      for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
        // A null note stands for a change to all notes, so every box is placed again. The boxes
        // are not repainted one by one, as Redraw follows the switch.
        if (note && control->GetNote() != note) continue;
        PlaceNoteCtrl(control, false);
        PlaceTimingMarks(control);
      }
      break;
    default:
      break;
  }
  Redraw();
  return 0;
}

LRESULT CPianoEditorWnd::OnNoteTimingChanged(WPARAM wParam, LPARAM) {
  auto* note = reinterpret_cast<Note*>(wParam);
  // The note pointer from the message is only compared until a box is found, so a note of another
  // segment is ignored without being read.
  CNoteWLCtrl* control = FindNoteCtrl(note);
  if (!control || !control->GetTimingLine(0)) return 0;
  PlaceTimingMarks(control);
  for (int i = 0; i < TIMING_POINT_COUNT; ++i) {
    UpdateTMGLineColor(note, control->GetTimingLine(TIMING_POINT_COUNT + i), i);
  }
  control->GetLabel(0)->SetWindowText(note->initialText);
  control->GetLabel(1)->SetWindowText(note->finalText);
  Redraw();
  return 0;
}
