#include "track_rows.h"

#include <algorithm>
#include <map>

#include "editor_frame.h"
#include "multitrack_wnd.h"
#include "zova_doc.h"

Segment* SegmentOfControl(const LibUIDK::CWLWnd* control) {
  if (auto* speak = dynamic_cast<const CSpeakSegmentWLCtrl*>(control)) return speak->GetSegment();
  if (auto* sing = dynamic_cast<const CSingSegmentWLCtrl*>(control)) return sing->GetSegment();
  if (auto* audio = dynamic_cast<const CAudioSegmentWLCtrl*>(control)) return audio->GetSegment();
  return nullptr;
}

// A segment at 100 with width 50, dragged by 10, goes to 110 with width 40 in left mode, so its
// end stays at 150. Body mode gives 110 and 50, right mode 100 and 60. Other modes, such as
// DRAG_NONE, leave it as it is.
SegmentPlacement DraggedPlacement(Segment* segment, int mode, int delta) {
  SegmentPlacement p{segment, segment->pos, segment->width};
  if (mode == DRAG_BODY) {
    p.pos += delta;
  } else if (mode == DRAG_LEFT) {
    p.pos += delta;
    p.width -= delta;
  } else if (mode == DRAG_RIGHT) {
    p.width += delta;
  }
  return p;
}

namespace {

// Ranges are half-open, so neighbours may touch: 0 with length 10 and 10 with length 5 do not
// intersect, because 10 < 10 fails.
bool Intersect(int aStart, int aLength, int bStart, int bLength) {
  return aStart < bStart + bLength && bStart < aStart + aLength;
}

// One move record for the placements that change something; false when
// none does.
bool PushMoveRecord(CZovaDoc& doc, const std::vector<SegmentPlacement>& placements) {
  CZovaAction action;
  action.kind = ACTION_SEGMENT_MOVE;
  for (const SegmentPlacement& p : placements) {
    if (p.pos == p.segment->pos && p.width == p.segment->width) continue;
    CSegmentMove move;
    move.segment = p.segment;
    // Both snapshots start from the segment as it stands, so this must run before ApplyPlacements
    // writes the new place; afterwards the old position would be lost to undo.
    move.before.CopyFrom(*p.segment);
    move.after.CopyFrom(*p.segment);
    move.after.pos = p.pos;
    move.after.width = p.width;
    action.segmentMoves.push_back(move);
  }
  // With nothing changed there is no empty undo step and no modified mark. Callers treat this as
  // success.
  if (action.segmentMoves.empty()) return false;
  doc.PushAction(action);
  doc.SetModifiedFlag(1);
  return true;
}

// All placements are written before the first notification, so a listener that looks at other
// segments of the row finds them in their final places.
void ApplyPlacements(CZovaDoc& doc, const TrackKey& key, const std::vector<SegmentPlacement>& placements) {
  RestoreSegmentPositions(placements);
  for (const SegmentPlacement& p : placements) doc.NotifySegment(nullptr, key, p.segment, DOC_OP_CHANGED);
}

void DrawControl(CDC* pDC, CSegmentWLCtrl* control) {
  if (control->IsCreated() && control->IsWindowVisible()) control->Draw(pDC);
}

}  // namespace

// --- the common part ----------------------------------------------------

CTrack::CTrack(CMultiTrackWnd* owner, TrackData* track) : view(owner), header(track) {}

// Derived destructors run first and have released the controls by now, which leaves the header
// window.
CTrack::~CTrack() {
  if (header.GetSafeHwnd()) header.DestroyWindow();
}

TrackData* CTrack::GetTrackData() const { return header.GetTrackData(); }

// Move notification is switched off around the MoveWindow so that a layout pass is not reported
// like a user's move. When the view gives no rectangle the control stays where it was and -1 comes
// back.
int CTrack::Place(CSegmentWLCtrl* control) {
  CRect rect;
  if (view->GetSegmentRect(key, SegmentOfControl(control), &rect) != 0) return -1;
  control->EnableMoveNotify(FALSE);
  control->MoveWindow(&rect, TRUE);
  control->EnableMoveNotify(TRUE);
  return 0;
}

// Shifts from the control's current rectangle without asking the view for a new one, so it suits a
// change that moves whole rows, not one that alters widths.
int CTrack::Offset(CSegmentWLCtrl* control, int dx, int dy) {
  CRect rect;
  control->GetRectInParent(&rect);
  rect.OffsetRect(dx, dy);
  control->EnableMoveNotify(FALSE);
  control->MoveWindow(&rect, TRUE);
  control->EnableMoveNotify(TRUE);
  return 0;
}

// The row's own pointer is not cleared here; a caller that lives on has to remove it first, as
// RemoveSegment and Replace do.
void CTrack::Forget(CSegmentWLCtrl* control) {
  view->ForgetControl(control);
  control->DestroyWindow();
  delete control;
}

// --- speech rows --------------------------------------------------------

CSpeakTrack::~CSpeakTrack() {
  for (CSpeakSegmentWLCtrl* control : controls) Forget(control);
}

int CSpeakTrack::DrawSegments(CDC* pDC, int, int, int) {
  for (CSpeakSegmentWLCtrl* control : controls) DrawControl(pDC, control);
  return 0;
}

int CSpeakTrack::LayoutSegments() {
  for (CSpeakSegmentWLCtrl* control : controls) Place(control);
  return 0;
}

int CSpeakTrack::OffsetSegments(int dx, int dy) {
  for (CSpeakSegmentWLCtrl* control : controls) Offset(control, dx, dy);
  return 0;
}

CSegmentWLCtrl* CSpeakTrack::FindSegmentCtrl(const Segment* segment) const {
  // A control without a segment would compare equal to null, so null is turned away before the
  // search.
  if (!segment) return nullptr;
  for (CSpeakSegmentWLCtrl* control : controls) {
    if (control->GetSegment() == segment) return control;
  }
  return nullptr;
}

std::vector<CSegmentWLCtrl*> CSpeakTrack::GetSegmentCtrls() const { return {controls.begin(), controls.end()}; }

// The row takes ownership on true only; after false the control still belongs to the caller.
bool CSpeakTrack::BindControl(CSegmentWLCtrl* control) {
  auto* speak = dynamic_cast<CSpeakSegmentWLCtrl*>(control);
  if (!speak || control->GetClassName() != SPEAK_SEGMENT_CLASS) return false;
  controls.push_back(speak);
  speak->SetTrack(this);
  return true;
}

int CSpeakTrack::RemoveSegment(const Segment* segment) {
  const auto it = std::find_if(controls.begin(), controls.end(),
                               [&](const CSpeakSegmentWLCtrl* c) { return c->GetSegment() == segment; });
  if (!segment || it == controls.end()) return -1;
  const int index = static_cast<int>(it - controls.begin());
  CSpeakSegmentWLCtrl* control = *it;
  // Erased before Forget, so the row holds no pointer to a control being destroyed.
  controls.erase(it);
  // The anchor keeps naming the segment it named.
  if (anchor == index) {
    anchor = -1;
  } else if (anchor > index) {
    // With anchor 3, removing index 1 shifts the anchored control to 2; removing index 3 itself
    // clears the anchor.
    --anchor;
  }
  Forget(control);
  return index;
}

// The record lives on the stack, which works because SendMessage returns after the parent has
// handled it. It names the view as sender, not the control.
void CSpeakTrack::Notify(UINT code, CSpeakSegmentWLCtrl* control, int x, int y) {
  CWnd* parent = view->GetParent();
  if (!parent) return;
  NMTRACKPOINT record{{view->GetSafeHwnd(), static_cast<UINT_PTR>(view->GetDlgCtrlID()), code}, this, control, x, y, 0};
  parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(view->GetDlgCtrlID()), reinterpret_cast<LPARAM>(&record));
}

void CSpeakTrack::SelectOne(int index) {
  DeselectAll();
  controls[index]->SetCheck(1);
  anchor = index;
}

int CSpeakTrack::SelectSegment(BOOL ctrlDown, BOOL shiftDown, int index, BOOL onPress, int x, int y) {
  const int count = static_cast<int>(controls.size());
  if (index < 0 || index >= count) return 0;
  if (onPress) {
    if (shiftDown) {
      if (anchor < 0 || anchor >= count) anchor = index;
      DeselectAll();
      for (int i = std::min(anchor, index); i <= std::max(anchor, index); ++i) controls[i]->SetCheck(1);
    } else if (!ctrlDown && !controls[index]->GetCheck()) {
      CSpeakSegmentWLCtrl* control = controls[index];
      Notify(VN_SEGMENT_SELECTED, control, x, y);
      SelectOne(index);
      Notify(VN_SEGMENT_SELECT_DONE, control, x, y);
    }
    return 0;
  }
  if (ctrlDown) {
    const bool arrow =
        GetKeyState(VK_LEFT) < 0 || GetKeyState(VK_RIGHT) < 0 || GetKeyState(VK_UP) < 0 || GetKeyState(VK_DOWN) < 0;
    if (arrow) DeselectAll();
    controls[index]->SetCheck(controls[index]->GetCheck() ? 0 : 1);
    anchor = index;
  } else if (!shiftDown) {
    SelectOne(index);
  }
  return 0;
}

// All or nothing: the segments stay untouched until each placement has passed both tests.
int CSpeakTrack::MoveSegments(const std::vector<SegmentPlacement>& placements) {
  CZovaDoc* doc = GetEditorDocument();
  if (!doc) return 0;
  const int leadIn = doc->GetPreRollTicks();
  std::map<const Segment*, SegmentPlacement> moved;
  for (const SegmentPlacement& p : placements) {
    if (p.pos < leadIn) return -1;
    moved[p.segment] = p;
  }
  // Every segment of the row at the place it would have afterwards.
  std::vector<SegmentPlacement> after;
  // Moved segments are compared at their new places. If 100-150 and 150-200 both move by 20, the
  // first lands on 120-170, which would hit the second's old place but not its new one, 170-220.
  for (CSpeakSegmentWLCtrl* control : controls) {
    Segment* s = control->GetSegment();
    const auto it = moved.find(s);
    after.push_back(it != moved.end() ? it->second : SegmentPlacement{s, s->pos, s->width});
  }
  for (const SegmentPlacement& p : placements) {
    for (const SegmentPlacement& other : after) {
      if (other.segment != p.segment && Intersect(p.pos, p.width, other.pos, other.width)) return -2;
    }
  }
  if (!PushMoveRecord(*doc, placements)) return 0;
  ApplyPlacements(*doc, key, placements);
  return 0;
}

int CSpeakTrack::DragSegments(CSegmentWLCtrl* control, int delta, POINT point) {
  if (LibUIDK::GetWindowlessCapture() == control && drag.dragging) {
    std::vector<SegmentPlacement> placements;
    for (CSpeakSegmentWLCtrl* c : controls) {
      if (c->GetCheck()) placements.push_back(DraggedPlacement(c->GetSegment(), drag.mode, delta));
    }
    return MoveSegments(placements);
  }
  CRect rect;
  control->GetRectInParent(&rect);
  const CPoint client(rect.left + point.x, rect.top + point.y);
  const int index = HitTest(client);
  if (index < 0) {
    DeselectAll();
  } else {
    SelectSegment(GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, index, FALSE, client.x, client.y);
  }
  return 0;
}

int CSpeakTrack::DeleteSelectedSegments() {
  CZovaDoc* doc = GetEditorDocument();
  TrackData* track = doc ? doc->FindTrack(key) : nullptr;
  if (!track) return 0;
  // The segments first: each deletion removes its control from this row.
  std::vector<Segment*> selected;
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    if ((*it)->GetCheck()) selected.push_back((*it)->GetSegment());
  }
  CZovaAction action;
  action.kind = ACTION_SEGMENT_DELETE;
  for (Segment* segment : selected) {
    if (track->DeleteSegment(segment) < 0) continue;
    // The undo record refers to the segment by pointer, so the segment goes to the recycle bin
    // once the track has let go of it.
    doc->GetRecycleBin().HoldSegment(segment, track);
    action.segmentDeletes.push_back({segment});
  }
  if (action.segmentDeletes.empty()) return 0;
  doc->PushAction(action);
  doc->SetModifiedFlag(1);
  return 0;
}

int CSpeakTrack::HitTest(POINT client) const {
  // Searches backwards because drawing runs forwards: where controls overlap, the one drawn last
  // is found first.
  for (int i = static_cast<int>(controls.size()) - 1; i >= 0; --i) {
    CRect rect;
    controls[i]->GetRectInParent(&rect);
    if (rect.PtInRect(client)) return i;
  }
  return -1;
}

int CSpeakTrack::DeselectAll() {
  for (CSpeakSegmentWLCtrl* control : controls) {
    if (control->GetCheck()) control->SetCheck(0);
  }
  return 0;
}

int CSpeakTrack::GetStartTick() const {
  if (controls.empty()) return -1;
  int start = controls.front()->GetSegment()->pos;
  for (const CSpeakSegmentWLCtrl* c : controls) start = std::min<int>(start, c->GetSegment()->pos);
  return start;
}

int CSpeakTrack::GetEndTick() const {
  if (controls.empty()) return -1;
  int end = 0;
  // Takes the maximum of the ends, not the end of the latest start: 100 with width 400 beats 300
  // with width 50, giving 500.
  for (const CSpeakSegmentWLCtrl* c : controls) end = std::max(end, c->GetSegment()->pos + c->GetSegment()->width);
  return end;
}

// --- singing and accompaniment rows --------------------------------------

CSingleSegmentTrack::~CSingleSegmentTrack() {
  if (control) Forget(control);
}

// Answers 1 when the row has no control, as LayoutSegments and OffsetSegments do; 0 means done.
int CSingleSegmentTrack::DrawSegments(CDC* pDC, int, int, int) {
  if (!control) return 1;
  DrawControl(pDC, control);
  return 0;
}

int CSingleSegmentTrack::LayoutSegments() { return control ? Place(control) : 1; }

int CSingleSegmentTrack::OffsetSegments(int dx, int dy) { return control ? Offset(control, dx, dy) : 1; }

CSegmentWLCtrl* CSingleSegmentTrack::FindSegmentCtrl(const Segment* segment) const {
  return segment && control && SegmentOfControl(control) == segment ? control : nullptr;
}

std::vector<CSegmentWLCtrl*> CSingleSegmentTrack::GetSegmentCtrls() const {
  if (!control) return {};
  return {control};
}

int CSingleSegmentTrack::RemoveSegment(const Segment* segment) {
  if (!FindSegmentCtrl(segment)) return -1;
  Replace(nullptr);
  return 0;
}

// The new control is in place before the old one is destroyed, so the row does not point at a
// dying control meanwhile. Null empties the row, and binding the same control again keeps it.
void CSingleSegmentTrack::Replace(CSegmentWLCtrl* next) {
  CSegmentWLCtrl* old = control;
  control = next;
  if (next) next->SetTrack(this);
  if (old && old != next) Forget(old);
}

bool CSingTrack::BindControl(CSegmentWLCtrl* next) {
  // A null control fails the cast, so its class text is not read.
  if (!dynamic_cast<CSingSegmentWLCtrl*>(next) || next->GetClassName() != SING_SEGMENT_CLASS) return false;
  Replace(next);
  return true;
}

SingSegment* CSingTrack::GetSegment() const {
  auto* sing = dynamic_cast<CSingSegmentWLCtrl*>(control);
  return sing ? sing->GetSegment() : nullptr;
}

bool CAudioTrack::BindControl(CSegmentWLCtrl* next) {
  if (!dynamic_cast<CAudioSegmentWLCtrl*>(next) || next->GetClassName() != AUDIO_SEGMENT_CLASS) return false;
  Replace(next);
  return true;
}

int CAudioTrack::OnSegmentMoved(CSegmentWLCtrl* moved, int delta) {
  CZovaDoc* doc = GetEditorDocument();
  if (!doc || !control || LibUIDK::GetWindowlessCapture() != moved || !drag.dragging) return 0;
  Segment* segment = SegmentOfControl(control);
  if (!segment) return 0;
  const SegmentPlacement p = DraggedPlacement(segment, drag.mode, delta);
  if (p.pos < doc->GetPreRollTicks()) return -1;
  if (!PushMoveRecord(*doc, {p})) return 0;
  ApplyPlacements(*doc, key, {p});
  return 0;
}
