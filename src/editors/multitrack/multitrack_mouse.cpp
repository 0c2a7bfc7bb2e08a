// The multi-track view's mouse: the current row after a click, drawing a
// speech line with the pencil or line tool, the eraser, selecting, moving
// and resizing segments, the double click that opens a singing segment, the
// header click, the kit's move notice and the accompaniment row's menu;
// multitrack_routing.cpp hands each message to its handler here.
#include <algorithm>

#include "Resource.h"
#include "dc.h"
#include "dialogs.h"
#include "editor_frame.h"
#include "menu.h"
#include "multitrack_wnd.h"
#include "voices.h"
#include "zova_doc.h"

namespace {

// Speech lines never start before the lead-in bar's end.
constexpr int FIRST_DRAWN_TICK = 1920;
// One-pixel sides. DrawBandFrame passes this for both the old and the new frame, because an
// inverted frame vanishes only when it is drawn again at the same thickness.
constexpr SIZE BAND_FRAME{1, 1};

// The high bit of GetKeyState means held down and makes the value negative; the low toggle bit
// alone leaves it positive.
bool KeyDown(int key) { return GetKeyState(key) < 0; }

// Singing controls are left out, so OnSegmentMove and OnSegmentRelease do no drag work for them.
bool IsSegmentControl(const LibUIDK::CWLWnd* control) {
  return dynamic_cast<const CSpeakSegmentWLCtrl*>(control) || dynamic_cast<const CAudioSegmentWLCtrl*>(control);
}

// The point is relative to the control. The macros sign-extend, so a pointer left of the control
// gives a negative x, which the left-edge drag depends on.
CPoint ControlPoint(const LibUIDK::WLMOUSE& mouse) {
  return CPoint(GET_X_LPARAM(mouse.lParam), GET_Y_LPARAM(mouse.lParam));
}

// The same point in the view's client coordinates: a control at (200, 80) pressed at (15, 5) gives
// (215, 85).
CPoint ClientPoint(const LibUIDK::WLMOUSE& mouse) {
  CRect rect;
  mouse.pCtrl->GetRectInParent(&rect);
  return rect.TopLeft() + ControlPoint(mouse);
}

}  // namespace

// The parent hears of the change before the member is set, so a handler that sends
// WM_GET_CURRENT_TRACK during the notice still gets the old row. The back buffer is rebuilt after
// the switch and painted at once.
void CMultiTrackWnd::MakeCurrent(CTrack* row, int x, int y) {
  SendCurrentTrackChanged(row, x, y);
  m_pCurrentTrack = row;
  OpenSegmentOf(row);
  CPoint scroll;
  GetScrollPosition(&scroll);
  RebuildBackBuffer(scroll.x, scroll.y);
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
}

// --- the rubber band of a new speech line ---------------------------------

void CMultiTrackWnd::BeginBand(CPoint pt) {
  // A press above the rows gives -1, which GetTrackAt turns into null; so do presses below the
  // last row. The cast then limits drawing to speech rows.
  m_band.pressRow = RowFromY(pt);
  auto* row = dynamic_cast<CSpeakTrack*>(GetTrackAt(m_band.pressRow));
  if (!row) return;
  CRect client;
  GetClientRect(&client);
  const int top = RowTop(m_band.pressRow);
  // The press must fall inside the row, right of the lead-in and left of the scroll bar. TickToX
  // follows the scroll position, so this is worked out at each press.
  const CRect allowed(TickToX(FIRST_DRAWN_TICK), top, client.right - m_nScrollBarSize, top + GetRowHeight());
  if (!allowed.PtInRect(pt)) return;
  m_band.active = 1;
  m_band.row = row;
  // With the capture, moves and the release still arrive when the pointer leaves the window;
  // OnLButtonUp gives it back.
  SetCapture();
}

// Erases the frame at from and draws the one at to. An empty from means nothing is on screen yet,
// so no old frame is passed, since inverting it would leave a stray one.
void CMultiTrackWnd::DrawBandFrame(const RECT& from, const RECT& to) {
  CDC* dc = GetDC();
  if (!dc) return;
  dc->DrawDragRect(&to, BAND_FRAME, IsRectEmpty(&from) ? nullptr : &from, BAND_FRAME);
  ReleaseDC(dc);
}

void CMultiTrackWnd::TrackBand(CPoint pt) {
  // One pixel of jitter is still a click and draws no band.
  if (std::abs(pt.x - m_ptPress.x) <= 1) return;
  const int top = RowTop(m_band.pressRow);
  const int left = static_cast<int>(SendMessage(WM_SNAP_X, static_cast<WPARAM>(m_ptPress.x)));
  // The width is measured from the snapped left edge, not from the raw press point. A drag to the
  // left gives 0, hence an empty band that the next check drops.
  const int width = std::max(0, SnapX(pt.x - left));
  const CRect band(left, top, left + width, top + GetRowHeight());
  // The left edge comes from the press point, so an unchanged right edge means there is nothing to
  // redraw.
  if (band.right == m_band.rect.right || band.IsRectEmpty()) return;
  DrawBandFrame(m_band.rect, band);
  m_band.rect = band;
}

// Wipes the frame and resets the whole band, row included. A caller that still needs the rectangle
// or the row must copy them first, as OnLButtonUp does.
void CMultiTrackWnd::EndBand() {
  if (!IsRectEmpty(&m_band.rect)) DrawBandFrame(m_band.rect, CRect());
  m_band = Band();
}

LRESULT CMultiTrackWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  const CPoint pt(lParam);
  m_bPressed = 1;
  // Stored before BeginBand because TrackBand measures the later moves from this point.
  m_ptPress = pt;
  if (m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) BeginBand(pt);
  return CLineWnd::OnLButtonDown(wParam, lParam);
}

LRESULT CMultiTrackWnd::OnMouseMove(WPARAM, LPARAM lParam) {
  if ((m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) && m_band.active) TrackBand(CPoint(lParam));
  return Default();
}

LRESULT CMultiTrackWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  const CPoint pt(lParam);
  // The parent's handlers may destroy this view. The handle is kept in a local so that the check
  // after the notice reads no member.
  const HWND self = GetSafeHwnd();
  if (GetCapture() == this) ReleaseCapture();
  // Decided before EndBand clears the band. RemoveTrack nulls the band's row when that row goes,
  // and then nothing is created.
  const bool drawn = (m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) && m_band.active && m_band.row &&
                     m_band.rect.right > m_band.rect.left;
  CTrack* bandRow = m_band.row;
  const RECT band = m_band.rect;
  EndBand();
  if (drawn) {
    int tick = 0;
    int length = 0;
    DragRectToTicks(band, &tick, &length);
    // Held here while the parent confirms it; what nobody takes is freed.
    std::unique_ptr<SpeakSegment> segment = SpeakSegment::Create(GetMainFrameWindow(), tick, length);
    // The record lives on the stack and holds bare pointers, so it is good only while SendMessage
    // runs.
    NMSEGMENTDRAWN record{
        {self, static_cast<UINT_PTR>(GetDlgCtrlID()), static_cast<UINT>(VN_SEGMENT_DRAWN)}, segment.get(), bandRow};
    // The member must own the line before the notice goes out: OnSegmentDrawn compares against it
    // and releases it. The move leaves the address in the record unchanged.
    m_pDrawnSegment = std::move(segment);
    if (CWnd* parent = GetParent()) {
      parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(&record));
    }
    if (!CWnd::FromHandle(self)) return 0;
    // If OnSegmentDrawn took the line, the member is already null and this does nothing.
    DiscardDrawnSegment();
  }
  CTrack* row = GetTrackAt(RowFromY(pt));
  // The row under the release becomes current, provided the press was seen here too.
  if (row && row != m_pCurrentTrack && m_bPressed) MakeCurrent(row, pt.x, pt.y);
  m_bPressed = 0;
  return CLineWnd::OnLButtonUp(wParam, lParam);
}

void CMultiTrackWnd::DiscardDrawnSegment() {
  // A line nobody took is referenced by nothing: it goes with the speech
  // engine the command layer made for it.
  if (m_pDrawnSegment) FreeSegmentEngine(*m_pDrawnSegment);
  m_pDrawnSegment.reset();
}

void CMultiTrackWnd::OnSegmentDrawn(const NMSEGMENTDRAWN* drawn) {
  CWnd* parent = GetParent();
  CZovaDoc* doc = GetDocument();
  // Accepts just the line now held by the view, so that the release below gives up the same
  // segment the notice names.
  if (!parent || !doc || !drawn->segment || drawn->segment != m_pDrawnSegment.get()) return;
  const HWND self = GetSafeHwnd();
  const LRESULT refused =
      parent->SendMessage(WM_NEW_SEGMENT_DIALOG, reinterpret_cast<WPARAM>(self), reinterpret_cast<LPARAM>(drawn));
  // The view or the row may have gone while the dialog was up. IndexOfTrack compares addresses
  // only, so the row is not read until it is known to be in the list.
  if (refused || !CWnd::FromHandle(self) || IndexOfTrack(drawn->row) < 0) return;
  TrackData* track = doc->FindTrack(drawn->row->key);
  if (!track) return;
  // Ownership is given up after the last early return; each return above leaves the line for
  // OnLButtonUp to discard.
  SpeakSegment* segment = m_pDrawnSegment.release();
  track->AddSegment(segment);
  UpdateScrollSizes();
  CZovaAction action;
  action.kind = ACTION_SEGMENT_ADD;
  action.segment = segment;
  doc->PushAction(action);
  doc->SetModifiedFlag(1);
}

// --- presses, drags and releases on segment controls ---------------------

bool CMultiTrackWnd::EraseSpeakSegment(CSpeakSegmentWLCtrl* control, CPoint client) {
  int rowIndex = -1;
  const int index = SegmentHitTest(&rowIndex, client);
  auto* row = dynamic_cast<CSpeakTrack*>(GetTrackAt(rowIndex));
  CZovaDoc* doc = GetDocument();
  // True means the press is used up, even when nothing was deleted; every path here returns it.
  if (index < 0 || !row || !doc) return true;
  // Erasing a selected segment deletes the row's whole selection; an unselected one goes alone.
  if (control->GetCheck()) {
    row->DeleteSelectedSegments();
    return true;
  }
  TrackData* track = doc->FindTrack(row->key);
  // Taken first: the deletion destroys the control.
  Segment* segment = control->GetSegment();
  if (!track || track->DeleteSegment(segment) < 0) return true;
  // The action below keeps a bare pointer to the segment, so the segment is parked rather than
  // freed.
  doc->GetRecycleBin().HoldSegment(segment, track);
  CZovaAction action;
  action.kind = ACTION_SEGMENT_DELETE;
  action.segmentDeletes.push_back({segment});
  doc->PushAction(action);
  doc->SetModifiedFlag(1);
  return true;
}

// Returns true just for the eraser on a speech control, which makes WindowProc stop. With other
// tools the press is noted here and still passed on to the base class.
bool CMultiTrackWnd::OnSegmentPress(LibUIDK::WLMOUSE* mouse) {
  m_bSegmentPressed = 1;
  const CPoint client = ClientPoint(*mouse);
  if (m_nTool == TOOL_RUBBER) {
    auto* speak = dynamic_cast<CSpeakSegmentWLCtrl*>(mouse->pCtrl);
    return speak && mouse->pCtrl->GetClassName() == SPEAK_SEGMENT_CLASS && EraseSpeakSegment(speak, client);
  }
  int rowIndex = -1;
  const int index = SegmentHitTest(&rowIndex, client);
  if (index < 0) {
    DeselectAllSegments();
    return false;
  }
  CTrack* row = GetTrackAt(RowFromY(client));
  auto* control = dynamic_cast<CSegmentWLCtrl*>(mouse->pCtrl);
  // The row under the pointer and the row that owns the control must agree, or no drag mode is
  // set.
  if (!row || !control || control->GetTrack() != row) return false;
  const CPoint at = ControlPoint(*mouse);
  const int mode = control->HitTestDragZone(at.x, at.y, TRUE) - HIT_DRAG_OFFSET;
  // A singing segment is not dragged here.
  if (auto* speak = dynamic_cast<CSpeakTrack*>(row)) {
    // The mode is remembered on the row; OnSegmentMove reads it from there on each move.
    speak->drag.mode = mode;
    speak->SelectSegment(KeyDown(VK_CONTROL), KeyDown(VK_SHIFT), index, TRUE, client.x, client.y);
  } else if (dynamic_cast<CAudioTrack*>(row)) {
    row->drag.mode = mode;
  }
  return false;
}

// Gives the drag as a signed number of ticks: the shift of the start for a body drag, the change
// of width for a right-edge drag, and minus the growth for a left-edge drag.
int CMultiTrackWnd::SegmentDragDelta(CSegmentWLCtrl* control, int mode, int x, int y) {
  const Segment* segment = SegmentOfControl(control);
  if (!segment) return 0;
  const int g = GridTicks();
  // Used as a divisor below, so it is kept at 1 or more.
  const int z = std::max(1, GetPixelsPerWholeNote());
  const int p = segment->pos;
  const int w = segment->width;
  switch (mode) {
    case DRAG_BODY:
      // A segment at tick 3840 dropped at 4320 gives 480; dropped at 3360 it gives -480.
      return ControlPosToTick(control, x, y) - p;
    case DRAG_LEFT: {
      // The left edge only grows the segment leftwards.
      const int d = std::min(0, x * TICKS_PER_WHOLE / z);
      // With g = 120, w = 500 and d = -130, 630 rounds down to 600 and the result is -100. With d
      // = 0 the grid gives 480, w wins and the result is 0.
      const int n = std::max({(w - d) / g * g, g, w});
      return w - n;
    }
    case DRAG_RIGHT: {
      const int px = control->GetPressPoint().x;
      // With g = 120 and w = 480, a move worth 200 ticks gives 680, rounded down to 600, so 120 is
      // returned. A move of -450 leaves 30, which rounds to 0 and is raised to one grid step,
      // giving -360.
      const int n = std::max((w + (x - px) * TICKS_PER_WHOLE / z) / g * g, g);
      return n - w;
    }
    default:
      return 0;
  }
}

void CMultiTrackWnd::OnSegmentMove(LibUIDK::WLMOUSE* mouse) {
  auto* control = dynamic_cast<CSegmentWLCtrl*>(mouse->pCtrl);
  if (!(mouse->wParam & MK_LBUTTON) || !control || control != m_pPressedCtrl || !IsSegmentControl(control)) return;
  CTrack* row = control->GetTrack();
  const int mode = row ? row->drag.mode : DRAG_NONE;
  if (mode != DRAG_BODY && mode != DRAG_LEFT && mode != DRAG_RIGHT) return;
  // From here the control gets the moves even when the pointer is outside it.
  if (LibUIDK::GetWindowlessCapture() != control) LibUIDK::SetWindowlessCapture(control);
  const CPoint at = ControlPoint(*mouse);
  // Just the offset is stored; the segment itself keeps its position until OnSegmentRelease
  // applies it.
  m_nDragDelta = SegmentDragDelta(control, mode, at.x, at.y);
  row->drag.dragging = 1;
  Redraw();
}

// A drag that left its segment before the segment took the capture.
void CMultiTrackWnd::OnMoveOffSegment(WPARAM keys, CPoint client) {
  if (!m_pPressedCtrl || !IsSegmentControl(m_pPressedCtrl)) return;
  CRect rect;
  m_pPressedCtrl->GetRectInParent(&rect);
  // Made relative to the control again: a pointer at x 280 over a control starting at 300 becomes
  // -20, and the sign survives the packing into lParam.
  const CPoint at = client - rect.TopLeft();
  LibUIDK::WLMOUSE moved{keys, MAKELPARAM(at.x, at.y), m_pPressedCtrl};
  OnSegmentMove(&moved);
}

void CMultiTrackWnd::OnSegmentRelease(LibUIDK::WLMOUSE* mouse) {
  const HWND self = GetSafeHwnd();
  auto* control = dynamic_cast<CSegmentWLCtrl*>(mouse->pCtrl);
  // Taken before the move is applied, because the control's rectangle may differ afterwards.
  const CPoint client = ClientPoint(*mouse);
  if (m_bSegmentPressed && control && IsSegmentControl(control)) {
    CTrack* row = control->GetTrack();
    if (m_nTool != TOOL_RUBBER) {
      if (auto* speak = dynamic_cast<CSpeakTrack*>(row)) {
        // -2 means the moved segments would overlap others and the move was refused. The message
        // box runs its own message loop, hence the window check after it.
        if (speak->DragSegments(control, m_nDragDelta, ControlPoint(*mouse)) == -2) {
          AfxMessageBox(u"移动后的区段有相交，移动取消！", MB_ICONERROR);
          if (!CWnd::FromHandle(self)) return;
        }
      } else if (auto* audio = dynamic_cast<CAudioTrack*>(row); audio && audio->GetControl()) {
        audio->OnSegmentMoved(control, m_nDragDelta);
      }
    }
    // The move may have re-placed or replaced controls: ask again.
    LibUIDK::ReleaseWindowlessCapture();
    if (CTrack* shown = FindTrackOfSegment(SegmentOfControl(control))) shown->drag = SegmentDrag();
    if (m_pPressedCtrl == control) m_pPressedCtrl = nullptr;
  }
  // Cleared on each release; otherwise a later click without a move would apply the old offset
  // again.
  m_nDragDelta = 0;
  UpdateScrollSizes();
  Redraw();
  CTrack* row = GetTrackAt(RowFromY(client));
  if (row && row != m_pCurrentTrack && m_bSegmentPressed) MakeCurrent(row, client.x, client.y);
  m_bSegmentPressed = 0;
}

void CMultiTrackWnd::OnSegmentDoubleClick(LibUIDK::WLMOUSE* mouse) {
  auto* sing = dynamic_cast<CSingSegmentWLCtrl*>(mouse->pCtrl);
  if (!sing || !GetParent()) return;
  m_pLastDblClkSing = sing;
  const CPoint client = ClientPoint(*mouse);
  // Sends the tick under the pointer along with the segment, not the segment's start as
  // OpenSegmentOf does.
  GetParent()->SendMessage(WM_OPEN_SEGMENT, static_cast<WPARAM>(XToTick(client.x)),
                           reinterpret_cast<LPARAM>(sing->GetSegment()));
}

// --- notices from children, the right button ----------------------------

void CMultiTrackWnd::OnHeaderClick(const NMHDR* header) {
  auto* tag = dynamic_cast<CTrackTag*>(CWnd::FromHandle(header->hwndFrom));
  TrackData* track = tag ? tag->GetTrackData() : nullptr;
  // A click on the current row's header changes nothing; rows are compared by key.
  if (!track || (m_pCurrentTrack && m_pCurrentTrack->key == track->key)) return;
  if (CTrack* row = FindTrack(track->key)) MakeCurrent(row, 0, 0);
}

void CMultiTrackWnd::OnKitMoved(const LibUIDK::NMWLMOVE* move) {
  auto* control = dynamic_cast<CSpeakSegmentWLCtrl*>(move->pCtrl);
  auto* row = control ? dynamic_cast<CSpeakTrack*>(control->GetTrack()) : nullptr;
  if (row && control->GetSegment()) {
    // The new start comes from the control's left edge and the width is kept. OnSegmentChanged
    // switches the move notice off around its own moves, so those do not come back here.
    SpeakSegment* segment = control->GetSegment();
    // Recorded and checked as any other move; a refused one goes back.
    if (row->MoveSegments({{segment, XToTick(move->rcNew.left), segment->width}}) != 0) row->LayoutSegments();
  }
  Redraw();
}

void CMultiTrackWnd::OnRightButtonDown(CPoint pt) {
  if (::SendMessage(GetMainFrameWindow(), WM_IS_BUSY, 0, 0) != 0) return;
  auto* row = dynamic_cast<CAudioTrack*>(GetTrackAt(RowFromY(pt)));
  if (!row) return;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_AUDIO_TRACK)) return;
  CMenu* popup = menu.GetSubMenu(0);
  if (!popup) return;
  // OnImportAccompaniment reads this when the menu command arrives; RemoveTrack clears it if the
  // row goes first.
  m_pTargetTrack = row;
  POINT cursor{0, 0};
  GetCursorPos(&cursor);
  popup->TrackPopupMenu(TPM_LEFTBUTTON, cursor.x, cursor.y, this);
}

LRESULT CMultiTrackWnd::OnImportAccompaniment(WPARAM, LPARAM) {
  CTrack* row = m_pTargetTrack;
  // Cleared at once, so a failed import leaves no target behind.
  m_pTargetTrack = nullptr;
  CZovaDoc* doc = GetDocument();
  TrackData* track = row && doc ? doc->FindTrack(row->key) : nullptr;
  std::unique_ptr<AudioSegment> segment =
      AudioSegment::Create(GetMainFrameWindow(), FIRST_DRAWN_TICK, 61440, std::u16string());
  if (!track || !segment->valid) return 0;
  AudioSegment* taken = segment.get();
  std::unique_ptr<Segment> replaced = track->SetSingleSegment(segment.release());
  // Getting the new segment back means the track did not take it; the unique_ptr then frees it.
  if (replaced.get() == taken) return 0;
  // Records may still name the recording it replaced: parked, not freed.
  if (replaced) doc->GetRecycleBin().HoldSegment(replaced.release(), track);
  doc->NotifySegment(nullptr, row->key, taken, DOC_OP_ADDED);
  return 0;
}
