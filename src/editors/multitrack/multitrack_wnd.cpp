// The multi-track view: rows and their headers, segment controls, the
// document's notices, scrolling and zoom, and the cached static picture.
// The messages enter through multitrack_routing.cpp; the mouse editing is
// in multitrack_mouse.cpp.
#include "multitrack_wnd.h"

#include <algorithm>
#include <utility>

#include "dc.h"
#include "editor_frame.h"
#include "skin.h"
#include "zova_doc.h"

namespace {

constexpr int FLAG_BAND_HEIGHT = 40;
// The top-left corner above the headers shows the parent window.
constexpr RECT CORNER_CUT{0, 0, 308, 39};
// Both defaults are slider positions, that is, indices into the zoom tables.
constexpr int DEFAULT_HOR_ZOOM = 4;
constexpr int DEFAULT_VER_ZOOM = 3;
// Keeps an empty or short song scrollable.
constexpr int MIN_CONTENT_WHOLE_NOTES = 300;

// Gives null when the segment is null or of another kind. The control is a bare pointer: until a
// row binds it, the caller must delete it.
template <typename Control, typename Shown>
CSegmentWLCtrl* MakeControl(Segment* segment) {
  auto* shown = dynamic_cast<Shown*>(segment);
  if (!shown) return nullptr;
  auto* control = new Control;
  control->SetSegment(shown);
  return control;
}

// The control showing a segment in a row of the kind, with its class text;
// none when the segment is not of the row's kind.
std::pair<CSegmentWLCtrl*, LPCTSTR> NewSegmentControl(int rowType, Segment* segment) {
  switch (rowType) {
    case SEGMENT_SPEAK:
      return {MakeControl<CSpeakSegmentWLCtrl, SpeakSegment>(segment), SPEAK_SEGMENT_CLASS};
    case SEGMENT_SING:
      return {MakeControl<CSingSegmentWLCtrl, SingSegment>(segment), SING_SEGMENT_CLASS};
    case SEGMENT_AUDIO:
      return {MakeControl<CAudioSegmentWLCtrl, AudioSegment>(segment), AUDIO_SEGMENT_CLASS};
    default:
      return {nullptr, nullptr};
  }
}

// RDW_UPDATENOW paints before the call returns, instead of waiting for the next paint message.
void RedrawWithChildren(CWnd* wnd) {
  if (wnd && wnd->GetSafeHwnd()) wnd->RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

}  // namespace

CMultiTrackWnd* MultiTrackWndOf(CWnd* wnd) { return dynamic_cast<CMultiTrackWnd*>(wnd); }

// Of the bands set here, just the flag band gets a height; the ruler, tempo and beat bands take no
// room in this view.
CMultiTrackWnd::CMultiTrackWnd() {
  m_nRulerHeight = 0;
  m_nFlagBandHeight = FLAG_BAND_HEIGHT;
  m_nTempoBandHeight = 0;
  m_nBeatBandHeight = 0;
  m_nBeatLineWidth = 0;
}

CMultiTrackWnd::~CMultiTrackWnd() {
  // Rows go while the window still exists, so that their controls leave it.
  m_pCurrentTrack = nullptr;
  m_rows.clear();
  LibUIDK::ReleaseImage(m_pCurrentRowPicture);
  // The row list is empty by now, so the loop in OnDestroy finds nothing to remove.
  if (GetSafeHwnd()) DestroyWindow();
}

// --- rows ---------------------------------------------------------------

CTrack* CMultiTrackWnd::FindTrack(const TrackKey& key) const {
  for (const auto& row : m_rows) {
    if (row->key == key) return row.get();
  }
  return nullptr;
}

CTrack* CMultiTrackWnd::GetTrackAt(int index) const {
  // Accepts any index, so callers can pass the result of RowFromY unchecked: -1 and numbers past
  // the last row give null.
  return index >= 0 && index < GetTrackCount() ? m_rows[index].get() : nullptr;
}

// Compares addresses without reading the row. Null gives -1, which lets callers pass in the result
// of FindTrack directly.
int CMultiTrackWnd::IndexOfTrack(const CTrack* row) const {
  for (int i = 0; i < GetTrackCount(); ++i) {
    if (m_rows[i].get() == row) return i;
  }
  return -1;
}

// Searches the controls, not the document: a segment without a control on screen is not found.
CTrack* CMultiTrackWnd::FindTrackOfSegment(const Segment* segment) const {
  for (const auto& row : m_rows) {
    if (row->FindSegmentCtrl(segment)) return row.get();
  }
  return nullptr;
}

// Asked through the window's own message, so the height follows the vertical zoom slider and is
// not cached here.
int CMultiTrackWnd::GetRowHeight() { return static_cast<int>(SendMessage(WM_GET_ROW_HEIGHT)); }

int CMultiTrackWnd::GetPixelsPerWholeNote() { return static_cast<int>(SendMessage(WM_GET_ZOOM_X)); }

// With rows starting at 40, a height of 60 and a scroll of 30, row 2 has its top at 40 + 120 - 30
// = 130. RowFromY turns 130 back into (130 + 30 - 40) / 60 = 2.
int CMultiTrackWnd::RowTop(int index) {
  CPoint scroll;
  GetScrollPosition(&scroll);
  return TrackTop() + index * GetRowHeight() - scroll.y;
}

int CMultiTrackWnd::RowFromY(POINT client) {
  // Without this test a point in the bands above could hit a row scrolled up behind them. There is
  // no upper limit: the result may be past the last row.
  if (client.y < TrackTop()) return -1;
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int h = std::max(1, GetRowHeight());
  return (client.y + scroll.y - TrackTop()) / h;
}

// Returns -1 for a null argument and -2 when no row has the key; in both cases the rectangle is
// left as it was.
int CMultiTrackWnd::GetSegmentRect(const TrackKey& key, const Segment* segment, LPRECT rect) {
  if (!segment || !rect) return -1;
  const int index = IndexOfTrack(FindTrack(key));
  if (index < 0) return -2;
  const int ppw = GetPixelsPerWholeNote();
  const int x = TickToX(segment->pos);
  const int top = RowTop(index);
  // At 200 pixels per whole note, a width of half TICKS_PER_WHOLE reaches 100 pixels right of x.
  // The product is 64-bit and capped afterwards, so a very long segment does not overflow.
  const long long right = x + 1LL * ppw * segment->width / TICKS_PER_WHOLE;
  *rect = CRect(x + 1, top + 1, static_cast<int>(std::min<long long>(right, INT_MAX)), top + GetRowHeight());
  return 0;
}

// Binding happens inside Create: the row is put in m_pTargetTrack, OnWindowlessCreated binds the
// control to it, and the member is cleared again. Returns -1 for no segment and -2 for no row; a
// control that could not be made still returns 0.
int CMultiTrackWnd::AddSegmentCtrl(Segment* segment, const TrackKey& key) {
  if (!segment) return -1;
  CTrack* row = FindTrack(key);
  if (!row) return -2;
  const auto [control, className] = NewSegmentControl(row->GetType(), segment);
  if (!control) {
    Redraw();
    return 0;
  }
  CRect rect;
  GetSegmentRect(key, segment, &rect);
  m_pTargetTrack = row;
  const BOOL created =
      control->Create(className, u"", WS_VISIBLE | WS_THICKFRAME, rect, this, m_nNextCtrlId++, GetScrollArea());
  m_pTargetTrack = nullptr;
  // Create may succeed without the control being bound, so its row is checked too.
  if (!created || control->GetTrack() != row) {
    // Not bound: nothing else would ever free it.
    if (control->IsCreated()) control->DestroyWindow();
    delete control;
    Redraw();
    return 0;
  }
  control->Invalidate();
  Redraw();
  return 0;
}

LRESULT CMultiTrackWnd::OnWindowlessCreated(WPARAM wParam, LPARAM lParam) {
  CLineWnd::OnWindowlessCreated(wParam, lParam);
  auto* control = dynamic_cast<CSegmentWLCtrl*>(reinterpret_cast<LibUIDK::CWLWnd*>(lParam));
  // Controls created while no target is set, such as ones that are not segments, are left unbound.
  if (control && m_pTargetTrack) m_pTargetTrack->BindControl(control);
  return 0;
}

// Must run before a segment control is freed: it clears the pressed and double-clicked pointers
// and the windowless capture, which could otherwise still refer to it. It compares addresses and
// does not read the control.
void CMultiTrackWnd::ForgetControl(const LibUIDK::CWLWnd* control) {
  if (!control) return;
  if (m_pPressedCtrl == control) m_pPressedCtrl = nullptr;
  if (m_pLastDblClkSing == control) m_pLastDblClkSing = nullptr;
  if (LibUIDK::GetWindowlessCapture() == control) LibUIDK::ReleaseWindowlessCapture();
}

// Gives null for a track type without a row class; AddTrackRow then adds nothing and reports 0,
// not an error.
std::unique_ptr<CTrack> CMultiTrackWnd::MakeRow(TrackData* track) {
  switch (track->GetType()) {
    case SEGMENT_SPEAK:
      return std::make_unique<CSpeakTrack>(this, track);
    case SEGMENT_SING:
      return std::make_unique<CSingTrack>(this, track);
    case SEGMENT_AUDIO:
      return std::make_unique<CAudioTrack>(this, track);
    default:
      return nullptr;
  }
}

int CMultiTrackWnd::AddTrackRow(const TrackKey& before, TrackData* track) {
  std::unique_ptr<CTrack> made = MakeRow(track);
  if (!made) return 0;
  made->key = track->key;
  CTrack* row = made.get();
  // The new row goes in front of the one with this key. When no row has it, find_if returns the
  // end and the row is appended.
  const auto at = std::find_if(m_rows.begin(), m_rows.end(), [&](const auto& r) { return r->key == before; });
  m_rows.insert(at, std::move(made));
  // The row is already in the list here, so a failure has to take it out again.
  if (!row->header.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 1, 1), this, TRACK_TAG_ID)) {
    // A row without its header would be laid out and scrolled blind.
    m_rows.erase(m_rows.begin() + IndexOfTrack(row));
    return -1;
  }
  // Speech controls are made directly. For other rows the document announces each segment as
  // added, the code to which OnSegmentChanged replies by calling AddSegmentCtrl.
  if (row->GetType() == SEGMENT_SPEAK) {
    for (int i = 0; i < track->GetCount(); ++i) AddSegmentCtrl(track->GetAt(i), row->key);
  } else if (CZovaDoc* doc = GetDocument()) {
    for (int i = 0; i < track->GetCount(); ++i) doc->NotifySegment(nullptr, row->key, track->GetAt(i), DOC_OP_ADDED);
  }
  LayoutTrackTags();
  UpdateScrollSizes();
  // The first row becomes current by itself. Unlike in MakeCurrent, the member is set before the
  // notice.
  if (GetTrackCount() == 1) {
    m_pCurrentTrack = row;
    SendCurrentTrackChanged(row, 0, 0);
    if (row->GetType() == SEGMENT_SING && GetParent()) {
      // An empty singing track sends a null segment, so the parent is told even when there is
      // nothing to open.
      GetParent()->SendMessage(WM_OPEN_SEGMENT, 0,
                               reinterpret_cast<LPARAM>(track->GetCount() ? track->GetAt(0) : nullptr));
    }
  }
  return 0;
}

// If the current row is going, a successor is chosen and announced while both rows still exist;
// the removal comes last.
void CMultiTrackWnd::RemoveTrackRow(TrackData* track) {
  CTrack* removed = FindTrack(track->key);
  if (removed && removed == m_pCurrentTrack) {
    const int index = IndexOfTrack(removed);
    if (GetTrackCount() == 1) {
      m_pCurrentTrack = nullptr;
      // No row is left to be current, so the parent gets a null segment.
      if (GetParent()) GetParent()->SendMessage(WM_OPEN_SEGMENT, 0, 0);
    } else {
      // The row below takes over, or the one above when the last is removed: of three rows,
      // removing row 1 picks row 2, and removing row 2 picks row 1.
      CTrack* next = GetTrackAt(index + 1 < GetTrackCount() ? index + 1 : index - 1);
      // The main window switches its lower pane to the new current row's
      // editor before it opens anything in it.
      SendCurrentTrackChanged(next, 0, 0);
      m_pCurrentTrack = next;
      OpenSegmentOf(next);
    }
  }
  // m_pCurrentTrack already names the successor or null, so RemoveTrack does not disturb it.
  RemoveTrack(track->key);
}

int CMultiTrackWnd::RemoveTrack(const TrackKey& key) {
  CTrack* row = FindTrack(key);
  const int index = IndexOfTrack(row);
  if (index < 0) return -1;
  // Every member that may name the row is cleared before the erase frees it. A null band row also
  // makes OnLButtonUp drop a line being drawn there.
  if (m_pCurrentTrack == row) m_pCurrentTrack = nullptr;
  if (m_band.row == row) m_band.row = nullptr;
  if (m_pTargetTrack == row) m_pTargetTrack = nullptr;
  m_rows.erase(m_rows.begin() + index);
  LayoutTrackTags();
  UpdateScrollSizes();
  // The index the row had before the removal; -1 means the key was not found.
  return index;
}

void CMultiTrackWnd::SendCurrentTrackChanged(CTrack* row, int x, int y) {
  CWnd* parent = GetParent();
  if (!parent) return;
  // A stack record: the receiver must copy what it wants to keep before SendMessage returns.
  NMTRACKPOINT record{
      {GetSafeHwnd(), static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(VN_CURRENT_TRACK_CHANGED)},
      row,
      nullptr,
      x,
      y,
      0};
  parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&record));
}

void CMultiTrackWnd::OpenSegmentOf(CTrack* row) {
  auto* sing = dynamic_cast<CSingTrack*>(row);
  // Speech and accompaniment rows, and singing rows without a segment, send nothing.
  SingSegment* segment = sing ? sing->GetSegment() : nullptr;
  if (!segment || !GetParent()) return;
  GetParent()->SendMessage(WM_OPEN_SEGMENT, static_cast<WPARAM>(segment->pos), reinterpret_cast<LPARAM>(segment));
}

void CMultiTrackWnd::LayoutTrackTags() {
  const int h = GetRowHeight();
  for (int i = 0; i < GetTrackCount(); ++i) {
    CTrack* row = m_rows[i].get();
    // The header ends one pixel above the next row.
    if (row->HasHeaderWindow()) row->header.MoveWindow(0, RowTop(i), m_nHeaderWidth, h - 1, TRUE);
    row->LayoutSegments();
  }
}

void CMultiTrackWnd::LayoutRows() {
  const int h = GetRowHeight();
  for (int i = 0; i < GetTrackCount(); ++i) {
    CTrack* row = m_rows[i].get();
    if (row->HasHeaderWindow()) row->header.MoveWindow(0, RowTop(i), m_nHeaderWidth, h, TRUE);
  }
  RelayoutSegments();
}

// A change of the time scale moves segments sideways but leaves the headers where they are, so
// those are not touched.
void CMultiTrackWnd::LayoutTimeItems() { RelayoutSegments(); }

void CMultiTrackWnd::RelayoutSegments() {
  for (const auto& row : m_rows) row->LayoutSegments();
}

// Gives the segment's index within its row and stores the row's index. On a miss it returns -1 and
// leaves rowIndex unchanged, so callers start it at -1.
int CMultiTrackWnd::SegmentHitTest(int* rowIndex, POINT client) {
  for (int i = 0; i < GetTrackCount(); ++i) {
    CTrack* row = m_rows[i].get();
    int found = -1;
    if (auto* speak = dynamic_cast<CSpeakTrack*>(row)) {
      found = speak->HitTest(client);
    } else if (auto* single = dynamic_cast<CSingleSegmentTrack*>(row); single && single->GetControl()) {
      CRect rect;
      single->GetControl()->GetRectInParent(&rect);
      if (rect.PtInRect(client)) found = 0;
    }
    if (found >= 0) {
      if (rowIndex) *rowIndex = i;
      return found;
    }
  }
  return -1;
}

void CMultiTrackWnd::DeselectAllSegments() {
  for (const auto& row : m_rows) {
    // Rows of other kinds are skipped; the selection belongs to speech rows.
    if (auto* speak = dynamic_cast<CSpeakTrack*>(row.get())) speak->DeselectAll();
  }
}

// Works on the current row alone: -1 means there is none, -2 that it is not a speech row.
int CMultiTrackWnd::DeleteSelectedSegments() {
  if (!m_pCurrentTrack) return -1;
  auto* speak = dynamic_cast<CSpeakTrack*>(m_pCurrentTrack);
  if (!speak) return -2;
  return speak->DeleteSelectedSegments();
}

int CMultiTrackWnd::EnableTracks(BOOL enable) {
  for (const auto& row : m_rows) {
    if (row->HasHeaderWindow()) row->header.EnableControls(enable);
  }
  for (CPPFlagWLCtrl* flag : {&m_startFlag, &m_endFlag}) {
    if (flag->IsCreated()) flag->EnableWindow(enable);
  }
  return 0;
}

void CMultiTrackWnd::DragRectToTicks(const RECT& rect, int* tick, int* length) {
  const int start = XToTick(rect.left);
  if (tick) *tick = start;
  // Taken as the difference of two converted edges, so start plus length lands exactly on the tick
  // of the right edge.
  if (length) *length = XToTick(rect.right) - start;
}

LibUIDK::CWLWnd* CMultiTrackWnd::HitTest(int x, int y, int flag) {
  // The base class's marks win over a segment lying beneath them.
  if (LibUIDK::CWLWnd* mark = CLineWnd::HitTest(x, y, flag)) return mark;
  int rowIndex = -1;
  const int index = SegmentHitTest(&rowIndex, CPoint(x, y));
  if (index < 0) return nullptr;
  // The hit index is used directly on the control list, so a row's HitTest must count in the same
  // order as GetSegmentCtrls.
  return m_rows[rowIndex]->GetSegmentCtrls()[index];
}

// --- notices ------------------------------------------------------------

int CMultiTrackWnd::OnSegmentChanged(const TrackKey& key, Segment* segment, int code) {
  CTrack* row = FindTrack(key);
  switch (code) {
    case DOC_OP_ADDED:
      AddSegmentCtrl(segment, key);
      break;
    case DOC_OP_REMOVED:
      // No control may outlive its segment's place in the track: the
      // segment is parked and may be freed while the row lives on.
      if (!row) return 0;
      row->RemoveSegment(segment);
      break;
    case DOC_OP_CHANGED:
      if (!row) return 0;
      if (CSegmentWLCtrl* control = row->FindSegmentCtrl(segment)) {
        CRect rect;
        GetSegmentRect(key, segment, &rect);
        // The notice is off while the control follows its segment; otherwise OnKitMoved would take
        // this for a user's move and record it again.
        control->EnableMoveNotify(FALSE);
        control->MoveWindow(&rect, TRUE);
        control->EnableMoveNotify(TRUE);
      }
      break;
    default:
      return 0;
  }
  CPoint scroll;
  GetScrollPosition(&scroll);
  // Reached after an add, a removal or a change; unknown codes, and removals or changes for a
  // missing row, return earlier without a rebuild.
  RebuildBackBuffer(scroll.x, scroll.y);
  Invalidate(FALSE);
  return 0;
}

// For an added track, key names the row to insert before. -1 is returned just when the row's
// header could not be created.
int CMultiTrackWnd::OnTrackChanged(const TrackKey& key, TrackData* track, int code) {
  if (!track) return 0;
  if (code == DOC_OP_ADDED) {
    if (AddTrackRow(key, track) < 0) return -1;
  } else if (code == DOC_OP_REMOVED) {
    RemoveTrackRow(track);
  } else {
    return 0;
  }
  RebuildAndRedraw();
  return 0;
}

LRESULT CMultiTrackWnd::OnSpeakSegmentChanged(WPARAM, LPARAM) {
  Redraw();
  return 0;
}

// The buffer is rebuilt first, since the redraw that follows paints immediately.
void CMultiTrackWnd::RebuildAndRedraw() {
  CPoint scroll;
  GetScrollPosition(&scroll);
  RebuildBackBuffer(scroll.x, scroll.y);
  RedrawWithChildren(this);
}

void CMultiTrackWnd::RedrawHeaders() {
  for (const auto& row : m_rows) {
    if (row->HasHeaderWindow()) RedrawWithChildren(&row->header);
  }
}

// --- scrolling and size -------------------------------------------------

int CMultiTrackWnd::UpdateScrollSizes() {
  long long end = 0;
  for (const auto& row : m_rows) {
    for (CSegmentWLCtrl* control : row->GetSegmentCtrls()) {
      // A segment's end is summed in 64 bits so that a far position plus a long width cannot
      // overflow.
      if (const Segment* s = SegmentOfControl(control)) end = std::max<long long>(end, 1LL * s->pos + s->width);
    }
  }
  // One whole note is added past the last full one: an end at 310.5 whole notes gives 311, one at
  // exactly 310 also gives 311, and anything below 300 gives the minimum of 300.
  const long long notes = std::max<long long>(MIN_CONTENT_WHOLE_NOTES, end / TICKS_PER_WHOLE + 1);
  const long long width = notes * GetPixelsPerWholeNote() + m_nMarginX;
  SetScrollSizes(static_cast<int>(std::min<long long>(width, INT_MAX)), GetTrackCount() * GetRowHeight());
  return 0;
}

// Moves headers and controls by the scrolled distance instead of laying them out again. Headers
// stay put on a sideways scroll.
void CMultiTrackWnd::OnScrolled(int dx, int dy, int flag) {
  if (dx != 0) {
    for (const auto& row : m_rows) row->OffsetSegments(dx, 0);
  }
  if (dy != 0) {
    for (const auto& row : m_rows) {
      if (row->HasHeaderWindow()) {
        CRect rect;
        // GetWindowRect answers in screen coordinates, while MoveWindow on a child expects the
        // parent's client coordinates.
        row->header.GetWindowRect(&rect);
        ScreenToClient(&rect);
        rect.OffsetRect(0, dy);
        row->header.MoveWindow(&rect, TRUE);
      }
      row->OffsetSegments(0, dy);
    }
  }
  CLineWnd::OnScrolled(dx, dy, flag);
  Redraw();
}

LRESULT CMultiTrackWnd::OnHScroll(WPARAM wParam, LPARAM lParam) {
  // Messages from the zoom slider change the scale, so the content width and the segments are
  // recalculated; ordinary scroll bar messages skip this.
  if (reinterpret_cast<HWND>(lParam) == m_sldHorZoom.GetSafeHwnd()) {
    UpdateScrollSizes();
    RelayoutSegments();
  }
  return CLineWnd::OnHScroll(wParam, lParam);
}

LRESULT CMultiTrackWnd::OnVScroll(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CLineWnd::OnVScroll(wParam, lParam);
  // The base class has scrolled by now, so the headers are painted at their new places.
  if (reinterpret_cast<HWND>(lParam) == m_wndVScrollBar.GetSafeHwnd()) RedrawHeaders();
  return result;
}

LRESULT CMultiTrackWnd::OnMouseWheel(WPARAM wParam, LPARAM lParam) {
  CRect slider;
  m_sldVerZoom.GetWindowRect(&slider);
  // The wheel position is in screen coordinates and may be negative on a second monitor, hence the
  // signed casts; the slider's rectangle is in screen coordinates too.
  const CPoint pt(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
  if (m_sldVerZoom.GetSafeHwnd() && slider.PtInRect(pt)) {
    // One notch is 120: a turn of 240 gives 2 steps, -120 gives -1, and less than a full notch
    // gives 0.
    const int n = static_cast<short>(HIWORD(wParam)) / 120;
    const int old = m_sldVerZoom.GetPos();
    m_sldVerZoom.SetPos(old + n);
    // Sent by hand as if from the slider, with the new position in the high word and the old one
    // in the low word.
    SendMessage(WM_VSCROLL, (static_cast<WPARAM>(old + n) << 16) | (old & 0xFFFF),
                reinterpret_cast<LPARAM>(m_sldVerZoom.GetSafeHwnd()));
  }
  return CLineWnd::OnMouseWheel(wParam, lParam);
}

LRESULT CMultiTrackWnd::OnSize(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CLineWnd::OnSize(wParam, lParam);
  if (!GetSafeHwnd()) return result;
  CRect client;
  GetClientRect(&client);
  auto* region = new CRgn;
  region->CreateRectRgnIndirect(&client);
  CRgn corner;
  corner.CreateRectRgnIndirect(&CORNER_CUT);
  // A client area of 1000 by 600 keeps everything but its first 308 by 39 pixels. Mouse input in
  // the cut corner goes to the window behind as well.
  region->CombineRgn(region, &corner, RGN_DIFF);
  SetWindowRgn(region, TRUE);
  m_bStale = 1;
  return result;
}

// --- creation -----------------------------------------------------------

LRESULT CMultiTrackWnd::OnCreate(WPARAM wParam, LPARAM lParam) {
  // Passing on -1 makes the window creation fail.
  if (CLineWnd::OnCreate(wParam, lParam) == -1) return -1;
  LibUIDK::AssignImage(m_pCurrentRowPicture, u"TrackItemS.png");
  // The range is taken from the table, so each slider position has an entry. It is set before the
  // position so that the default lies within it.
  m_sldHorZoom.SetRange(0, static_cast<int>(std::size(kPixelsPerWholeNote)) - 1);
  m_sldHorZoom.SetPos(DEFAULT_HOR_ZOOM);
  m_sldVerZoom.SetRange(0, static_cast<int>(std::size(kRowHeights)) - 1);
  m_sldVerZoom.SetPos(DEFAULT_VER_ZOOM);
  // Comes after both sliders are set, because the layout reads the zoom from them.
  RelayoutSegments();
  UpdateScrollBars();
  return 0;
}

LRESULT CMultiTrackWnd::OnDestroy(WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CLineWnd::OnDestroy(wParam, lParam);
  for (const auto& row : m_rows) {
    auto* speak = dynamic_cast<CSpeakTrack*>(row.get());
    // Each pass removes the last control through its segment. The loop ends only because
    // RemoveSegment takes the control out of the list.
    if (!speak) continue;
    while (!speak->controls.empty()) speak->RemoveSegment(speak->controls.back()->GetSegment());
  }
  return result;
}

// Replies with 0 and does not call the base class.
LRESULT CMultiTrackWnd::OnInitialUpdate(WPARAM, LPARAM) { return 0; }
