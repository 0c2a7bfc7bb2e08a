// The timing lane: which marks show, the drag of a movable mark between its
// neighbours, the rubber that puts marks back where they were generated, and
// their undo records.
#include <algorithm>
#include <string_view>

#include "piano_editor_wnd.h"
#include "zova_action.h"
#include "zova_doc.h"

namespace {

constexpr const char16_t* TMG_CLASS = u"IUIWL_TMGLine";
constexpr int FIFTH = TIMING_POINT_COUNT - 1;

// A dash note carries on the syllable of the note before it.
bool IsDash(const Note* note) { return std::u16string_view(note->initialText) == u"-"; }

struct MarkInfo {
  CNoteWLCtrl* control = nullptr;
  Note* note = nullptr;
  int index = -1;
};

// The movable mark's note and index; nothing for other controls.
MarkInfo MovableMark(LibUIDK::CWLWnd* control) {
  if (!control || control->GetClassName() != TMG_CLASS) return {};
  if (LibUIDK::GetWindowlessProp(control, u"IUISWLPROP_IsInitLine")) return {};
  return {reinterpret_cast<CNoteWLCtrl*>(LibUIDK::GetWindowlessProp(control, u"IUISWLPROP_GetParentNoteCtrl")),
          reinterpret_cast<Note*>(LibUIDK::GetWindowlessProp(control, u"IUISWLPROP_GetParentNote")),
          static_cast<int>(LibUIDK::GetWindowlessProp(control, u"IUISWLPROP_GetTMGLineIndex"))};
}

// The nearest notes on both sides that are not dash notes.
void Neighbours(const SingSegment* segment, const Note* note, const Note** prev, const Note** next) {
  *prev = *next = nullptr;
  bool after = false;
  for (const Note* other : *segment->notes) {
    if (other == note) {
      after = true;
      continue;
    }
    if (IsDash(other)) continue;
    if (!after) {
      *prev = other;
    } else if (!*next) {
      *next = other;
    }
  }
}

}  // namespace

bool CPianoEditorWnd::NearView(CNoteWLCtrl* control) const {
  const CRect area = GetNoteAreaRect();
  const CRect box = control->GetRectInHost();
  return box.right + area.Width() >= area.left && box.left - area.Width() <= area.right;
}

void CPianoEditorWnd::DropTimingMarks(CNoteWLCtrl* control) {
  for (int i = 0; i < NOTE_TIMING_LINES; ++i) control->SetTimingLine(i, nullptr);
  for (int i = 0; i < NOTE_LABELS; ++i) control->SetLabel(i, nullptr);
}

void CPianoEditorWnd::ShowTimingMarks(int lane) {
  const int show = lane == LANE_TMG ? SW_SHOW : SW_HIDE;
  m_noteCtrls.Sort();
  CNoteWLCtrl* prev = nullptr;    // the last control whose note is no dash
  CNoteWLCtrl* before = nullptr;  // the control just before, dash or not
  const auto hideFifth = [](CNoteWLCtrl* control) {
    if (!control->GetTimingLine(0)) return;
    control->GetTimingLine(FIFTH)->ShowWindow(SW_HIDE);
    control->GetTimingLine(TIMING_POINT_COUNT + FIFTH)->ShowWindow(SW_HIDE);
  };
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    // Only the notes within a screen of the view carry their marks: every
    // windowless control costs its host a scan of all of them when it goes,
    // and a long song would carry tens of thousands.
    if (lane == LANE_TMG) {
      const bool near = NearView(control);
      if (near && !control->GetTimingLine(0)) CreateTimingMarks(control);
      // The marks of the note being dragged stay under the pointer.
      if (!near && control->GetTimingLine(0) && control->GetNote() != m_markDrag.note) DropTimingMarks(control);
    }
    const Note* note = control->GetNote();
    if (control->GetTimingLine(0)) {
      const int state = IsDash(note) ? SW_HIDE : show;
      for (int i = 0; i < NOTE_TIMING_LINES; ++i) control->GetTimingLine(i)->ShowWindow(state);
      for (int i = 0; i < NOTE_LABELS; ++i) control->GetLabel(i)->ShowWindow(state);
    }
    if (!IsDash(note) && prev) {
      const Note* p = prev->GetNote();
      if (note->start <= p->start + p->length) hideFifth(before);
      if (lane == LANE_TMG && note->start + note->timing[0].generated <= p->start + p->timing[FIFTH].generated + 1) {
        hideFifth(prev);
      }
    }
    if (!IsDash(note)) prev = control;
    before = control;
  }
}

void CPianoEditorWnd::BoundMarkRect(CTMGLineWLCtrl* mark, RECT& rect) {
  const MarkInfo info = MovableMark(mark);
  if (!info.note || !m_pEditSegment) return;
  const Note& n = *info.note;
  const int i = info.index;
  const Note* prev = nullptr;
  const Note* next = nullptr;
  Neighbours(m_pEditSegment, info.note, &prev, &next);
  int a = 0, b = 0;
  bool fromSegment = false;
  if (i >= 1 && i <= 3) {
    a = n.timing[i - 1].current;
    b = n.timing[i + 1].current;
    // A note that runs into the next one ends its syllable before the next
    // one's first mark.
    if (i == 3 && next && n.start + n.length >= next->start) b = next->start + next->timing[0].current - n.start;
  } else if (i == 0) {
    if (prev) {
      const bool fifthShown = prev->start + prev->timing[FIFTH].generated + 1 < n.start + n.timing[0].generated;
      a = (fifthShown ? prev->timing[FIFTH].current : prev->timing[3].current) + prev->start - n.start;
    } else {
      a = -240;
      fromSegment = true;
    }
    b = n.timing[1].current;
  } else {
    a = n.timing[3].current;
    b = next ? next->start + next->timing[0].current - n.start : n.timing[FIFTH].generated + 120;
  }
  const double wide = (b - a) * 0.3;
  const int gap = wide > 30 ? 30 : static_cast<int>(wide);
  const int pos = m_pEditSegment->pos;
  const int low = TickToX(pos + (fromSegment ? 0 : n.start) + a + gap) - 2;
  const int high = TickToX(pos + n.start + b - gap) + 2;
  if (rect.left < low) {
    rect.left = low;
    rect.right = low + 4;
  }
  if (rect.right > high) {
    rect.right = high;
    rect.left = high - 4;
  }
  if (i == 0 || i == 1) {
    LibUIDK::CWLText* label = info.control->GetLabel(i);
    CRect old;
    label->GetRectInParent(&old);
    const CRect moved(rect.right, old.top, rect.right + 50, old.bottom);
    label->MoveWindow(&moved, TRUE);
  }
}

void CPianoEditorWnd::OnTimingNotify(UINT code, NMHDR* header) {
  if (code == WLN_MOVING || code == WLN_MOVED) {
    auto* record = reinterpret_cast<LibUIDK::NMWLMOVE*>(header);
    auto* mark = dynamic_cast<CTMGLineWLCtrl*>(record->pCtrl);
    const MarkInfo info = MovableMark(mark);
    if (!info.note || !m_pEditSegment) return;
    if (code == WLN_MOVING) {
      if (mark->SendMessage(WM_IUI_WL_GET_DRAG_MODE) == WLDRAG_ONE_AXIS) {
        CRect now;
        mark->GetRectInParent(&now);
        record->rcNew.top = now.top;
        record->rcNew.bottom = now.bottom;
      }
      BoundMarkRect(mark, record->rcNew);
      return;
    }
    info.note->timing[info.index].current = XToTick(record->rcNew.left + 2) - m_pEditSegment->pos - info.note->start;
    UpdateTMGLineColor(info.note, mark, info.index);
    Redraw();
    return;
  }
  if (code != WLN_BEGIN_DRAG && code != WLN_END_DRAG) return;
  auto* record = reinterpret_cast<LibUIDK::NMWLDRAG*>(header);
  const MarkInfo info = MovableMark(record->pCtrl);
  if (!info.note) return;
  if (code == WLN_BEGIN_DRAG) {
    m_markDrag = {info.note, info.note->timing[info.index].current};
    return;
  }
  const int old = m_markDrag.oldValue;
  m_markDrag = {};
  CZovaDoc* doc = Doc();
  const int now = info.note->timing[info.index].current;
  // A mark put down where it was picked up changes nothing.
  if (doc && now != old) {
    CZovaAction action;
    action.kind = ACTION_TMG_MOVE;
    action.timingMoves.push_back({info.note, info.index, old, now});
    doc->PushAction(action);
    doc->SetModifiedFlag(TRUE);
  }
  Redraw();
}

void CPianoEditorWnd::RubberResetMark(CTMGLineWLCtrl* mark) {
  const MarkInfo info = MovableMark(mark);
  CZovaDoc* doc = Doc();
  if (!info.note || !doc) return;
  Note* n = info.note;
  CZovaAction action;
  action.kind = ACTION_TMG_MOVE;
  const auto reset = [&](int k) {
    action.timingMoves.push_back({n, k, n->timing[k].current, n->timing[k].generated});
    n->timing[k].current = n->timing[k].generated;
    UpdateTMGLineColor(n, info.control->GetTimingLine(TIMING_POINT_COUNT + k), k);
  };
  reset(info.index);
  for (int k = info.index - 1; k >= 0 && n->timing[k].current > n->timing[k + 1].current; --k) reset(k);
  for (int k = info.index + 1; k < TIMING_POINT_COUNT && n->timing[k].current < n->timing[k - 1].current; ++k) {
    reset(k);
  }
  // A mark already on its generated place changes nothing.
  const bool changed = std::any_of(action.timingMoves.begin(), action.timingMoves.end(),
                                   [](const CTMGLineMove& m) { return m.oldCurrent != m.newCurrent; });
  if (!changed) return;
  doc->PushAction(action);
  doc->SetModifiedFlag(TRUE);
  doc->NotifyNoteTiming(nullptr, n);
  Redraw();
}
