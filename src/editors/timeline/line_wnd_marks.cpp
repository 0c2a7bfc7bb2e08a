// The header's tempo marks, time-signature marks and play flags: one
// windowless control per entry, placed on the time axis, selected, dragged
// with guides, moved, erased and deleted through the document.
#include <algorithm>

#include "dialogs.h"
#include "editor_frame.h"
#include "line_wnd.h"
#include "zova_doc.h"

namespace {

// Creation passes these class texts to the kit, and OnWindowlessCreated compares them to pick the
// list a new mark belongs to, so both places must use the same constants.
constexpr const char16_t* TEMPO_CLASS = u"IUIWL_Tempo";
constexpr const char16_t* BEAT_CLASS = u"IUIWL_Beat";
constexpr const char16_t* FLAG_CLASS = u"IUIWL_PPF";
constexpr UINT TEMPO_FIRST_ID = 1000;
constexpr UINT BEAT_FIRST_ID = 2000;
constexpr UINT START_FLAG_ID = 10;
constexpr UINT END_FLAG_ID = 11;
// Fixed width of a mark in pixels at every zoom, so marks of entries that lie close together
// overlap.
constexpr int MARK_WIDTH = 60;

// One overload per mark type lets the templates below work on both lists. The result is -1 without
// a document, and a negative index is treated as "not held by the document".
int DocIndex(const CZovaDoc* doc, const CTempoWLCtrl* mark) { return doc ? doc->FindTempo(mark->GetTempo()) : -1; }
int DocIndex(const CZovaDoc* doc, const CBeatWLCtrl* mark) { return doc ? doc->FindBeat(mark->GetBeat()) : -1; }

// A list in the document's order, so that a Shift range spans the marks that
// lie between its ends on the time axis; entries the document does not hold
// go last.
template <typename Mark>
void SortByDocument(const CZovaDoc* doc, std::vector<Mark*>& marks) {
  // INT_MAX sorts unknown entries to the end: marks with indices 2, -1, 0 come out as 0, 2, -1.
  // Without a document all keys are equal, and the stable sort then leaves the list as it was.
  const auto key = [doc](const Mark* m) {
    const int index = DocIndex(doc, m);
    return index < 0 ? INT_MAX : index;
  };
  std::stable_sort(marks.begin(), marks.end(), [&](const Mark* a, const Mark* b) { return key(a) < key(b); });
}

template <typename Mark>
int HitTestMarks(const std::vector<Mark*>& marks, POINT pt) {
  // The search runs from the back, so of two overlapping marks the later in the list wins: with
  // marks at x 100 and 130, each 60 wide, the point 140 finds the second. -1 means no hit.
  for (int i = static_cast<int>(marks.size()) - 1; i >= 0; --i) {
    if (marks[i]->GetRectInHost().PtInRect(pt)) return i;
  }
  return -1;
}

template <typename Mark>
void ClearMarks(const std::vector<Mark*>& marks) {
  for (Mark* mark : marks) {
    // SetCheck is called just for marks whose state really changes.
    if (mark->GetCheck()) mark->SetCheck(0);
  }
}

bool AnyArrowHeld() {
  for (int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    // GetKeyState returns a negative value while the key is down, because the high bit is set.
    if (GetKeyState(key) < 0) return true;
  }
  return false;
}

// The selection rules shared by both mark lists and their one anchor.
template <typename Mark>
void SelectMark(std::vector<Mark*>& marks, int& anchor, BOOL ctrl, BOOL shift, int i, BOOL onPress) {
  // Selection is split between press and release. The press handles Shift ranges and plain clicks
  // on unselected marks; the release handles Ctrl toggles and narrows a group to one mark. This
  // keeps a group intact while it may still be dragged.
  const int count = static_cast<int>(marks.size());
  if (i < 0 || i >= count) return;
  if (onPress) {
    if (shift) {
      // The anchor may have been left by a longer list or by the other one.
      if (anchor < 0) anchor = i;
      // The anchor is clamped to the list before the range is built. With anchor 7 in a list of 4
      // and a press on mark 1, the range is 1 to 3.
      const int from = std::min(std::min(anchor, count - 1), i);
      const int to = std::max(std::min(anchor, count - 1), i);
      // The range replaces the old selection: marks outside it are unchecked. The anchor stays
      // put, so the next Shift press measures from the same mark.
      for (int k = 0; k < count; ++k) {
        const int selected = k >= from && k <= to;
        if (marks[k]->GetCheck() != selected) marks[k]->SetCheck(selected);
      }
      return;
    }
    // A Ctrl press waits for the release. A press on a selected mark changes nothing, since
    // clearing here would reduce a group to one mark before the drag starts.
    if (ctrl || marks[i]->GetCheck()) return;
    ClearMarks(marks);
    marks[i]->SetCheck(1);
    anchor = i;
    return;
  }
  if (ctrl) {
    // With an arrow key held, Ctrl starts from an empty selection, so the toggle below leaves just
    // this mark checked.
    if (AnyArrowHeld()) ClearMarks(marks);
    marks[i]->SetCheck(!marks[i]->GetCheck());
    anchor = i;
    return;
  }
  // The Shift range was already set by the press; going on would reduce it to the one mark.
  if (shift) return;
  // A plain click that did not become a drag ends here and narrows a selected group to the clicked
  // mark.
  ClearMarks(marks);
  marks[i]->SetCheck(1);
  anchor = i;
}

bool IsCtrlDown() { return GetKeyState(VK_CONTROL) < 0; }
bool IsShiftDown() { return GetKeyState(VK_SHIFT) < 0; }

}  // namespace

// --- creating, filing, placing and removing ---------------------------

// Ids count from the list's length and repeat after removals: marks are
// filed by class text and found by pointer, never by id.
template <typename Mark, typename Entry>
int CLineWnd::AddMark(std::vector<Mark*>& marks, Entry* entry, LPCTSTR className, UINT firstId) {
  if (!entry) return -1;
  auto* mark = new Mark;
  // The entry must be set before Create: filing happens during creation and sorts by the entry's
  // place in the document, which is read through the mark.
  if constexpr (std::is_same_v<Entry, Tempo>) {
    mark->SetTempo(entry);
  } else {
    mark->SetBeat(entry);
  }
  CRect rect;
  if constexpr (std::is_same_v<Entry, Tempo>) {
    GetTempoMarkRect(entry, &rect);
  } else {
    GetBeatMarkRect(entry, &rect);
  }
  // The kit's creation announces the mark, which files it in its list.
  if (!mark->Create(className, u"", WS_VISIBLE, rect, this, firstId + static_cast<UINT>(marks.size()))) {
    delete mark;
    return -1;
  }
  mark->Invalidate();
  return 0;
}

template <typename Mark>
void CLineWnd::FileMark(std::vector<Mark*>& marks, Mark* mark) {
  // A mark announced twice is filed once; a second pointer in the list would be deleted twice on
  // removal.
  if (std::find(marks.begin(), marks.end(), mark) != marks.end()) return;
  marks.push_back(mark);
  SortByDocument(GetDocument(), marks);
}

void CLineWnd::SortMarks() {
  SortByDocument(GetDocument(), m_tempoMarks);
  SortByDocument(GetDocument(), m_beatMarks);
}

int CLineWnd::AddTempoMark(Tempo* tempo) { return AddMark(m_tempoMarks, tempo, TEMPO_CLASS, TEMPO_FIRST_ID); }
int CLineWnd::AddBeatMark(Beat* beat) { return AddMark(m_beatMarks, beat, BEAT_CLASS, BEAT_FIRST_ID); }

LRESULT CLineWnd::OnWindowlessCreated(WPARAM, LPARAM lParam) {
  auto* control = reinterpret_cast<LibUIDK::CWLWnd*>(lParam);
  if (!control) return 0;
  // The class text picks the list and the cast confirms the type. Controls of other classes, the
  // play flags among them, are left out of both lists.
  if (control->GetClassName() == TEMPO_CLASS) {
    if (auto* mark = dynamic_cast<CTempoWLCtrl*>(control)) FileMark(m_tempoMarks, mark);
  } else if (control->GetClassName() == BEAT_CLASS) {
    if (auto* mark = dynamic_cast<CBeatWLCtrl*>(control)) FileMark(m_beatMarks, mark);
  }
  return 0;
}

namespace {

// Removes and deletes an owned mark. The mark leaves the list and the pressed pointer before its
// window is destroyed, so nothing that runs during the destruction can reach it through them.
// Indices after it drop by one, which callers walking the list must allow for.
template <typename Mark>
int RemoveMarkAt(std::vector<Mark*>& marks, int index, LibUIDK::CWLWnd*& pressed) {
  if (index < 0 || index >= static_cast<int>(marks.size())) return -1;
  Mark* mark = marks[index];
  marks.erase(marks.begin() + index);
  if (pressed == mark) pressed = nullptr;
  mark->DestroyWindow();
  delete mark;
  return 0;
}

}  // namespace

int CLineWnd::RemoveTempoMarkAt(int index) { return RemoveMarkAt(m_tempoMarks, index, m_pPressedCtrl); }
int CLineWnd::RemoveBeatMarkAt(int index) { return RemoveMarkAt(m_beatMarks, index, m_pPressedCtrl); }

int CLineWnd::GetTempoMarkRect(const Tempo* tempo, LPRECT rect) {
  // On -1 the rectangle is left untouched, and the placing loops then leave that mark where it is.
  if (!tempo || !rect) return -1;
  const int x = TickToX(tempo->tick);
  // The tempo band lies below the ruler and the flag band, and the mark keeps one pixel free at
  // its top and bottom. With the default heights the band starts at 29 + 16 = 45, so the mark runs
  // from 46 to 60.
  const int top = m_nRulerHeight + m_nFlagBandHeight;
  *rect = CRect(x, top + 1, x + MARK_WIDTH, top + 1 + m_nTempoBandHeight - 2);
  return 0;
}

int CLineWnd::GetBeatMarkRect(const Beat* beat, LPRECT rect) {
  if (!beat || !rect) return -1;
  // A time signature is placed by bar number, a tempo by tick, hence BarToX here. With the default
  // heights the band starts at 61 and the mark runs from 62 to 76.
  const int x = BarToX(beat->bar);
  const int top = m_nRulerHeight + m_nFlagBandHeight + m_nTempoBandHeight;
  *rect = CRect(x, top + 1, x + MARK_WIDTH, top + 1 + m_nBeatBandHeight - 2);
  return 0;
}

int CLineWnd::PlaceTempoMarks() {
  for (CTempoWLCtrl* mark : m_tempoMarks) {
    CRect rect;
    if (GetTempoMarkRect(mark->GetTempo(), &rect) == 0) MoveHeaderControl(mark, rect);
  }
  // A moved entry may have passed another one in the document, so the list is sorted again; Shift
  // ranges depend on that order.
  SortByDocument(GetDocument(), m_tempoMarks);
  return 0;
}

int CLineWnd::PlaceBeatMarks() {
  for (CBeatWLCtrl* mark : m_beatMarks) {
    CRect rect;
    if (GetBeatMarkRect(mark->GetBeat(), &rect) == 0) MoveHeaderControl(mark, rect);
  }
  SortByDocument(GetDocument(), m_beatMarks);
  return 0;
}

int CLineWnd::TempoMarkHitTest(int x, int y) const { return HitTestMarks(m_tempoMarks, POINT{x, y}); }
int CLineWnd::BeatMarkHitTest(int x, int y) const { return HitTestMarks(m_beatMarks, POINT{x, y}); }

// Flags lie over the bands and are found first; among marks the one made
// last is found first, as the kit hits and draws its controls.
LibUIDK::CWLWnd* CLineWnd::HitTest(int x, int y, int) {
  const POINT pt{x, y};
  // The start flag is tested before the end flag, so it wins where the two overlap.
  for (CPPFlagWLCtrl* flag : {&m_startFlag, &m_endFlag}) {
    CRect rect;
    flag->GetRectInParent(&rect);
    if (flag->IsCreated() && rect.PtInRect(pt)) return flag;
  }
  if (const int i = TempoMarkHitTest(x, y); i >= 0) return m_tempoMarks[i];
  if (const int i = BeatMarkHitTest(x, y); i >= 0) return m_beatMarks[i];
  return nullptr;
}

int CLineWnd::SelectTempoMark(BOOL ctrlDown, BOOL shiftDown, int index, BOOL onPress) {
  SelectMark(m_tempoMarks, m_nSelectAnchor, ctrlDown, shiftDown, index, onPress);
  return 0;
}

int CLineWnd::SelectBeatMark(BOOL ctrlDown, BOOL shiftDown, int index, BOOL onPress) {
  SelectMark(m_beatMarks, m_nSelectAnchor, ctrlDown, shiftDown, index, onPress);
  return 0;
}

int CLineWnd::ClearTempoSelection() {
  ClearMarks(m_tempoMarks);
  return 0;
}

int CLineWnd::ClearBeatSelection() {
  ClearMarks(m_beatMarks);
  return 0;
}

// --- document notices -------------------------------------------------

int CLineWnd::OnTempoChanged(Tempo* tempo, int code) {
  if (code == DOC_OP_ADDED) {
    AddTempoMark(tempo);
  } else if (code == DOC_OP_REMOVED) {
    // The mark is searched by its entry's pointer, which is compared and not read through. If no
    // mark shows the entry, nothing is removed.
    const auto found = std::find_if(m_tempoMarks.begin(), m_tempoMarks.end(),
                                    [tempo](const CTempoWLCtrl* m) { return m->GetTempo() == tempo; });
    if (found != m_tempoMarks.end()) RemoveTempoMarkAt(static_cast<int>(found - m_tempoMarks.begin()));
  } else if (code == DOC_OP_CHANGED) {
    PlaceTempoMarks();
  }
  Redraw();
  return 0;
}

int CLineWnd::OnBeatChanged(Beat* beat, int code) {
  if (code == DOC_OP_ADDED) {
    AddBeatMark(beat);
  } else if (code == DOC_OP_REMOVED) {
    const auto found = std::find_if(m_beatMarks.begin(), m_beatMarks.end(),
                                    [beat](const CBeatWLCtrl* m) { return m->GetBeat() == beat; });
    if (found != m_beatMarks.end()) RemoveBeatMarkAt(static_cast<int>(found - m_beatMarks.begin()));
  } else if (code == DOC_OP_CHANGED) {
    // All marks are placed again, not just the changed one: a bar's width depends on its
    // signature, so one change can shift the marks after it.
    PlaceBeatMarks();
  }
  Redraw();
  return 0;
}

int CLineWnd::OnMarkerChanged(Marker* marker, int code) {
  if (!marker) return 0;
  CPPFlagWLCtrl& flag = marker->isStart ? m_startFlag : m_endFlag;
  // Marker codes are plain numbers: 0 shows the flag, 1 hides it, 2 moves it to the marker's tick.
  // A flag drag reports its result to the document with code 2.
  if (code == 0) {
    ShowFlag(flag, TRUE, marker, marker->isStart ? START_FLAG_ID : END_FLAG_ID);
  } else if (code == 1) {
    if (flag.IsCreated()) flag.ShowWindow(SW_HIDE);
  } else if (code == 2 && flag.IsCreated()) {
    CRect rect;
    GetFlagRect(marker->isStart, marker->tick, &rect);
    MoveHeaderControl(&flag, rect);
  }
  Redraw();
  return 0;
}

LRESULT CLineWnd::OnDocMarkerChanged(WPARAM wParam, LPARAM lParam) {
  // The notice handlers just unpack the message and call the virtual hook, so a derived view can
  // react by overriding the hook without touching the message map.
  OnMarkerChanged(reinterpret_cast<Marker*>(wParam), static_cast<int>(lParam));
  return 0;
}

LRESULT CLineWnd::OnDocTempoChanged(WPARAM wParam, LPARAM lParam) {
  OnTempoChanged(reinterpret_cast<Tempo*>(wParam), static_cast<int>(lParam));
  return 0;
}

LRESULT CLineWnd::OnDocBeatChanged(WPARAM wParam, LPARAM lParam) {
  OnBeatChanged(reinterpret_cast<Beat*>(wParam), static_cast<int>(lParam));
  return 0;
}

LRESULT CLineWnd::OnDocSegmentChanged(WPARAM wParam, LPARAM lParam) {
  // The code takes up lParam, so the key and the pointer travel together in one struct through
  // wParam. A null notice is ignored.
  if (const auto* notice = reinterpret_cast<const SegmentNotice*>(wParam)) {
    OnSegmentChanged(notice->key, notice->segment, static_cast<int>(lParam));
  }
  return 0;
}

LRESULT CLineWnd::OnDocTrackChanged(WPARAM wParam, LPARAM lParam) {
  if (const auto* notice = reinterpret_cast<const TrackNotice*>(wParam)) {
    OnTrackChanged(notice->key, notice->track, static_cast<int>(lParam));
  }
  return 0;
}

LRESULT CLineWnd::OnDocNoteChanged(WPARAM wParam, LPARAM lParam) {
  if (const auto* notice = reinterpret_cast<const NoteNotice*>(wParam)) {
    OnNoteChanged(notice->segment, notice->note, static_cast<int>(lParam));
  }
  return 0;
}

// --- play flags -------------------------------------------------------

int CLineWnd::GetFlagRect(BOOL isStart, int tick, LPRECT rect) {
  if (!rect) return -1;
  // The question goes to the view's own window, so the derived view decides which layout applies.
  // In the piano editor the flag is 10 wide and starts at the top of the header; otherwise it is
  // 12 wide and starts below the ruler.
  const bool piano = SendMessage(WM_IS_PIANO_EDITOR) != 0;
  const int width = piano ? 10 : 12;
  const int top = piano ? 1 : m_nRulerHeight;
  // The tick is the start flag's left edge and the end flag's right edge, so the two face each
  // other around the play range. For x = 200 outside the piano editor, a start flag covers 200 to
  // 212 and an end flag 188 to 200.
  const int x = TickToX(tick);
  *rect = isStart ? CRect(x, top, x + width, GetHeaderHeight()) : CRect(x - width, top, x, GetHeaderHeight());
  return 0;
}

int CLineWnd::ShowFlag(CPPFlagWLCtrl& flag, BOOL show, Marker* marker, UINT id) {
  // Hiding keeps the control; a later show reuses it together with its marker, pictures and
  // position.
  if (!show) {
    if (flag.IsCreated()) flag.ShowWindow(SW_HIDE);
    return 0;
  }
  if (!marker) return -1;
  // The first show creates the flag. The marker, pictures and resize point are set in this branch
  // alone, so showing an existing flag with another marker does not change them.
  if (!flag.IsCreated()) {
    CRect rect;
    GetFlagRect(marker->isStart, marker->tick, &rect);
    flag.SetMarker(marker);
    // The style is 0, without WS_VISIBLE, so the flag stays hidden until its pictures are set and
    // ShowWindow below reveals it.
    if (!flag.Create(FLAG_CLASS, u"", 0, rect, this, id)) return -1;
    const bool piano = SendMessage(WM_IS_PIANO_EDITOR) != 0;
    const char16_t* picture = marker->isStart ? (piano ? u"PianoStartFlag.png" : u"MultiTrackStartFlag.png")
                                              : (piano ? u"PianoEndFlag.png" : u"MultiTrackEndFlag.png");
    flag.SetPictures(picture, picture);
    const POINT resize = piano ? POINT{5, 9} : POINT{5, 14};
    flag.SetResizePoint(&resize);
  }
  flag.ShowWindow(SW_SHOW);
  return 0;
}

int CLineWnd::ShowStartFlag(BOOL show, Marker* marker) { return ShowFlag(m_startFlag, show, marker, START_FLAG_ID); }
int CLineWnd::ShowEndFlag(BOOL show, Marker* marker) { return ShowFlag(m_endFlag, show, marker, END_FLAG_ID); }

int CLineWnd::PlaceFlags() {
  CZovaDoc* doc = GetDocument();
  if (!doc) return 0;
  const std::pair<CPPFlagWLCtrl*, Marker*> flags[] = {{&m_startFlag, doc->GetStartMarker()},
                                                      {&m_endFlag, doc->GetEndMarker()}};
  // The markers are read without a null test, so the document must supply both. Hidden flags are
  // placed as well.
  for (const auto& [flag, marker] : flags) {
    if (!flag->IsCreated()) continue;
    CRect rect;
    GetFlagRect(flag == &m_startFlag, marker->tick, &rect);
    MoveHeaderControl(flag, rect);
  }
  return 0;
}

// The start flag stays 480 ticks before an enabled end marker, the end flag
// 480 after an enabled start marker. A start flag with no room before the
// end marker stays where it is.
int CLineWnd::FlagDragTick(const CPPFlagWLCtrl& flag, int x) {
  CZovaDoc* doc = GetDocument();
  const Marker* own = flag.GetMarker();
  if (!doc || !own) return 0;
  // Snapping comes first and the distance limit second, so a limited flag may rest off the
  // quantize grid.
  int tick = XToSnappedTick(x);
  if (&flag == &m_startFlag) {
    const Marker* end = doc->GetEndMarker();
    if (end->enabled) {
      // With the end marker at 1920 the limit is 1440, and a start flag dragged to 1800 lands on
      // 1440. With the end marker at 240 the limit is -240, and the flag keeps its own tick.
      const int limit = end->tick - FLAG_MIN_DISTANCE;
      if (limit < 0) return own->tick;
      tick = std::min(tick, limit);
    }
  } else {
    const Marker* start = doc->GetStartMarker();
    // With the start marker at 960, the end flag cannot go below 1440. A disabled start marker
    // sets no limit.
    if (start->enabled) tick = std::max(tick, start->tick + FLAG_MIN_DISTANCE);
  }
  return std::max(tick, 0);
}

// --- windowless mouse -------------------------------------------------

bool CLineWnd::OnWindowlessMouse(UINT message, LibUIDK::WLMOUSE* mouse) {
  if (!mouse || !mouse->pCtrl) return false;
  CRect rect;
  mouse->pCtrl->GetRectInParent(&rect);
  // The message gives the point relative to the control, so the control's corner is added: offset
  // 5 in a control at x 200 becomes 205. The macros read signed values, so points left of or above
  // a capturing control work too.
  const CPoint client(rect.left + GET_X_LPARAM(mouse->lParam), rect.top + GET_Y_LPARAM(mouse->lParam));
  switch (message) {
    case WM_LBUTTONDOWN: {
      bool deleted = false;
      OnWindowlessPress(mouse->pCtrl, client, deleted);
      return deleted;
    }
    case WM_MOUSEMOVE:
      // While the button is held, moves drive the pressed control whichever
      // control lies under the pointer.
      if (LibUIDK::CWLWnd* pressed = GetPressedControl(); pressed && (mouse->wParam & MK_LBUTTON)) {
        OnWindowlessMove(pressed, client);
      }
      return false;
    case WM_LBUTTONUP:
      // The release goes to the control that took the press, not to the one under the pointer, so
      // a drag can end anywhere.
      if (LibUIDK::CWLWnd* pressed = GetPressedControl()) OnWindowlessRelease(pressed, client);
      return false;
    case WM_LBUTTONDBLCLK:
      if (auto* tempo = dynamic_cast<CTempoWLCtrl*>(mouse->pCtrl)) {
        // The parent receives the mark control, not its tempo entry.
        NotifyParent(WM_EDIT_TEMPO, 0, reinterpret_cast<LPARAM>(tempo));
      } else if (auto* beat = dynamic_cast<CBeatWLCtrl*>(mouse->pCtrl)) {
        NotifyParent(WM_EDIT_BEAT, 0, reinterpret_cast<LPARAM>(beat));
      }
      return false;
    default:
      return false;
  }
}

void CLineWnd::NotifyParent(UINT message, WPARAM wParam, LPARAM lParam) {
  if (CWnd* parent = GetParent()) parent->SendMessage(message, wParam, lParam);
}

void CLineWnd::OnWindowlessPress(LibUIDK::CWLWnd* control, CPoint client, bool& deleted) {
  // SetFocus and Activate run other code that may destroy this window. The handle is therefore
  // kept in a local, and the lookup after them returns before any member is touched.
  const HWND self = GetSafeHwnd();
  SetFocus();
  Activate();
  if (!CWnd::FromHandle(self)) return;
  // The eraser acts on the press itself, and neither the selection nor the pressed control is
  // updated.
  if (m_nTool == TOOL_RUBBER) {
    deleted = EraseMark(control);
    return;
  }
  const BOOL ctrl = IsCtrlDown();
  const BOOL shift = IsShiftDown();
  // The two lists are tested separately, and a miss clears that list. A press on a tempo mark thus
  // drops the time-signature selection, and one on a flag with no mark under it drops both.
  if (const int i = TempoMarkHitTest(client.x, client.y); i >= 0) {
    SelectTempoMark(ctrl, shift, i, TRUE);
  } else {
    ClearTempoSelection();
  }
  if (const int i = BeatMarkHitTest(client.x, client.y); i >= 0) {
    SelectBeatMark(ctrl, shift, i, TRUE);
  } else {
    ClearBeatSelection();
  }
  m_pPressedCtrl = HitTest(client.x, client.y, 0);
  // The serial is stored beside the pointer because the address alone cannot tell whether the
  // control has since been deleted.
  m_nPressedSerial = m_pPressedCtrl ? m_pPressedCtrl->GetSerial() : 0;
}

LibUIDK::CWLWnd* CLineWnd::GetPressedControl() const {
  // The stored pointer is compared but never read through, so this works even after the control
  // was deleted. A reused address does not match, because the old serial no longer leads to it.
  return m_pPressedCtrl && LibUIDK::CWLWnd::FromSerial(m_nPressedSerial) == m_pPressedCtrl ? m_pPressedCtrl : nullptr;
}

bool CLineWnd::EraseMark(LibUIDK::CWLWnd* control) {
  CZovaDoc* doc = GetDocument();
  if (!doc) return false;
  auto* tempoMark = dynamic_cast<CTempoWLCtrl*>(control);
  auto* beatMark = dynamic_cast<CBeatWLCtrl*>(control);
  // Both casts fail for a play flag, so the eraser leaves flags alone.
  if (!tempoMark && !beatMark) return false;
  const int index = tempoMark ? doc->FindTempo(tempoMark->GetTempo()) : doc->FindBeat(beatMark->GetBeat());
  if (index < 0) return false;
  // Entry 0 is the mark at the song head. It is refused with a message, while an entry the
  // document does not hold is passed over silently.
  if (index == 0) {
    MessageBox(GetSafeHwnd(), u"曲头的标记无法删除！", nullptr, MB_OK | MB_ICONERROR);
    return false;
  }
  CZovaAction action;
  if (tempoMark) {
    Tempo* tempo = tempoMark->GetTempo();
    action.kind = ACTION_TEMPO_DELETE;
    // The recycle bin takes the entry before the document lets go of it, because the action
    // records just a pointer to it. RemoveTempo comes last: its notice can delete the mark, so
    // neither the mark nor the control may be used afterwards.
    doc->GetRecycleBin().HoldTempo(tempo);
    action.tempoDeletes.push_back({tempo});
    doc->PushAction(action);
    doc->SetModifiedFlag(1);
    doc->RemoveTempo(tempo);
  } else {
    Beat* beat = beatMark->GetBeat();
    action.kind = ACTION_BEAT_DELETE;
    doc->GetRecycleBin().HoldBeat(beat);
    action.beatDeletes.push_back({beat});
    doc->PushAction(action);
    doc->SetModifiedFlag(1);
    doc->RemoveBeat(beat);
  }
  return true;
}

int CLineWnd::BeatDragDelta(const CBeatWLCtrl& mark, int x, bool* onBar) {
  // The delta counts bars here, unlike the ticks of flags and tempos: a mark of bar 4 dragged over
  // bar 6 gives 2. Where no bar lies, the delta of the last move is returned and onBar is false.
  int bar = 0;
  *onBar = XToBarBeat(x, &bar, nullptr) == 0;
  return *onBar ? bar - mark.GetBeat()->bar : m_nDragDelta;
}

void CLineWnd::OnWindowlessMove(LibUIDK::CWLWnd* control, CPoint client) {
  CZovaDoc* doc = GetDocument();
  if (!doc) return;
  int delta = 0;
  if (auto* flag = dynamic_cast<CPPFlagWLCtrl*>(control)) {
    if (!flag->GetMarker()) return;
    // The delta is measured from the entry's stored tick, which stays unchanged until the release,
    // so repeated moves do not add up. A tempo at 960 with the pointer snapped to 1440 gives 480,
    // however many moves led there.
    delta = FlagDragTick(*flag, client.x) - flag->GetMarker()->tick;
  } else if (auto* tempo = dynamic_cast<CTempoWLCtrl*>(control)) {
    // The song-head mark stays at the start.
    if (doc->FindTempo(tempo->GetTempo()) <= 0) return;
    delta = XToSnappedTick(client.x) - tempo->GetTempo()->tick;
  } else if (auto* beat = dynamic_cast<CBeatWLCtrl*>(control)) {
    if (doc->FindBeat(beat->GetBeat()) <= 0) return;
    bool onBar = false;
    // Past the last bar the guides stay where they were.
    delta = BeatDragDelta(*beat, client.x, &onBar);
  } else {
    return;
  }
  // Capture is taken at the first move, not at the press. The release handlers rely on this: a
  // control holding the capture was dragged, one without it was merely clicked.
  if (LibUIDK::GetWindowlessCapture() != control) LibUIDK::SetWindowlessCapture(control);
  // The old guides go first, since ShowGuides overwrites the positions needed to repaint the
  // places they covered.
  HideGuides();
  m_nDragDelta = delta;
  ShowGuides(delta);
}

void CLineWnd::OnWindowlessRelease(LibUIDK::CWLWnd* control, CPoint client) {
  const HWND self = GetSafeHwnd();
  const bool isMark = dynamic_cast<CPPFlagWLCtrl*>(control) || dynamic_cast<CTempoWLCtrl*>(control) ||
                      dynamic_cast<CBeatWLCtrl*>(control);
  // Other controls, such as those of a derived view, are left alone here, and the pressed pointer
  // and drag state stay as they are.
  if (!isMark) return;
  if (m_nTool != TOOL_RUBBER) {
    if (auto* flag = dynamic_cast<CPPFlagWLCtrl*>(control)) {
      CZovaDoc* doc = GetDocument();
      // A click without a move has no capture and changes nothing. After a drag the flag takes the
      // delta of the last move, already limited by FlagDragTick, whereas tempo and time-signature
      // marks work theirs out again from the release point.
      if (doc && flag->GetMarker() && LibUIDK::GetWindowlessCapture() == flag) {
        flag->GetMarker()->tick += m_nDragDelta;
        doc->NotifyMarker(flag->GetMarker(), 2);
      }
    } else if (auto* tempo = dynamic_cast<CTempoWLCtrl*>(control)) {
      OnTempoMarkReleased(tempo, client.x, client.y);
    } else if (auto* beat = dynamic_cast<CBeatWLCtrl*>(control)) {
      OnBeatMarkReleased(beat, client.x, client.y);
    }
  }
  if (!CWnd::FromHandle(self)) return;
  // The move may have removed the pressed mark; its removal cleared it.
  if (m_pPressedCtrl && LibUIDK::GetWindowlessCapture() == m_pPressedCtrl) LibUIDK::ReleaseWindowlessCapture();
  HideGuides();
  // The delta must return to 0, because BeatDragDelta falls back on it when the next drag begins
  // where no bar lies.
  m_nDragDelta = 0;
  m_pPressedCtrl = nullptr;
}

int CLineWnd::OnTempoMarkReleased(CTempoWLCtrl* control, int x, int y) {
  CZovaDoc* doc = GetDocument();
  if (!control || !doc) return -1;
  // Without capture this was a click, so the release half of the selection rules runs and nothing
  // is moved.
  if (LibUIDK::GetWindowlessCapture() != control) {
    if (const int i = TempoMarkHitTest(x, y); i >= 0) {
      SelectTempoMark(IsCtrlDown(), IsShiftDown(), i, FALSE);
    } else {
      ClearTempoSelection();
    }
    return 0;
  }
  // The dragged mark sets the distance and all selected tempos move by it: if it goes from 960 to
  // 1440, a selected tempo at 1920 is to go to 2400.
  const int delta = XToSnappedTick(x) - control->GetTempo()->tick;
  // The document is given its own indices in ascending order, not marks, since the move can remove
  // marks from the list while it runs.
  std::vector<int> indices;
  for (const CTempoWLCtrl* mark : m_tempoMarks) {
    if (mark->GetCheck()) indices.push_back(doc->FindTempo(mark->GetTempo()));
  }
  std::sort(indices.begin(), indices.end());
  const HWND self = GetSafeHwnd();
  doc->MoveTempos(indices, delta);
  // The move can lead to this window being destroyed, so the parent is told only if the handle
  // kept from before still leads to a window.
  if (CWnd::FromHandle(self)) NotifyParent(WM_MARKS_MOVED, reinterpret_cast<WPARAM>(self), 0);
  return 0;
}

int CLineWnd::OnBeatMarkReleased(CBeatWLCtrl* control, int x, int y) {
  CZovaDoc* doc = GetDocument();
  if (!control || !doc) return -1;
  if (LibUIDK::GetWindowlessCapture() != control) {
    if (const int i = BeatMarkHitTest(x, y); i >= 0) {
      SelectBeatMark(IsCtrlDown(), IsShiftDown(), i, FALSE);
    } else {
      ClearBeatSelection();
    }
    return 0;
  }
  bool onBar = false;
  const int delta = BeatDragDelta(*control, x, &onBar);
  // Released where no bar lies, the marks stay where they were.
  if (!onBar) return 0;
  std::vector<int> indices;
  for (const CBeatWLCtrl* mark : m_beatMarks) {
    // As for tempos, the selection is turned into document indices before the move starts; the
    // delta passed with them counts bars.
    if (mark->GetCheck()) indices.push_back(doc->FindBeat(mark->GetBeat()));
  }
  std::sort(indices.begin(), indices.end());
  const HWND self = GetSafeHwnd();
  doc->MoveBeats(indices, delta);
  if (CWnd::FromHandle(self)) NotifyParent(WM_MARKS_MOVED, reinterpret_cast<WPARAM>(self), 0);
  return 0;
}

// --- guides -----------------------------------------------------------

int CLineWnd::GuideTop() const {
  // The guides start at the top of the dragged control's band: 29 for a flag and 45 for a tempo
  // with the default heights. The last line serves time signatures.
  if (dynamic_cast<const CPPFlagWLCtrl*>(m_pPressedCtrl)) return m_nRulerHeight;
  if (dynamic_cast<const CTempoWLCtrl*>(m_pPressedCtrl)) return m_nRulerHeight + m_nFlagBandHeight;
  return GetHeaderHeight() - 18;
}

// Gives one guide for a flag, or one per selected mark for a group. The delta has the unit of the
// pressed control, so time signatures go through BarToX and the others through TickToX. Nothing
// pressed gives an empty list.
std::vector<int> CLineWnd::GuideXs(int delta) {
  std::vector<int> xs;
  if (auto* flag = dynamic_cast<CPPFlagWLCtrl*>(m_pPressedCtrl)) {
    if (flag->GetMarker()) xs.push_back(TickToX(flag->GetMarker()->tick + delta));
  } else if (dynamic_cast<CTempoWLCtrl*>(m_pPressedCtrl)) {
    for (const CTempoWLCtrl* mark : m_tempoMarks) {
      if (mark->GetCheck()) xs.push_back(TickToX(mark->GetTempo()->tick + delta));
    }
  } else if (dynamic_cast<CBeatWLCtrl*>(m_pPressedCtrl)) {
    for (const CBeatWLCtrl* mark : m_beatMarks) {
      if (mark->GetCheck()) xs.push_back(BarToX(mark->GetBeat()->bar + delta));
    }
  }
  return xs;
}

void CLineWnd::ShowGuides(int delta) {
  // Positions and top are stored, so HideGuides can repaint exactly these strips even if the
  // marks, the zoom or the pressed control have changed since.
  m_guideXs = GuideXs(delta);
  m_nGuideTop = GuideTop();
  for (const int x : m_guideXs) {
    // The strip reaches 2 pixels to each side: a guide at x 100 invalidates 98 up to 102.
    const CRect strip(x - 2, m_nGuideTop, x + 2, m_nGuideTop + GUIDE_HEIGHT + 1);
    InvalidateRect(&strip, FALSE);
  }
  // Painting at once, without waiting for the queue to empty, keeps the guides level with the
  // pointer.
  UpdateWindow();
}

void CLineWnd::HideGuides() {
  if (m_guideXs.empty()) return;
  for (const int x : m_guideXs) {
    const CRect strip(x - 2, m_nGuideTop, x + 2, m_nGuideTop + GUIDE_HEIGHT + 1);
    InvalidateRect(&strip, FALSE);
  }
  // The list must be empty before UpdateWindow, or the paint would draw the guides again.
  m_guideXs.clear();
  UpdateWindow();
}

// --- band clicks and the Delete key -----------------------------------

// A press in the tempo band asks for a new tempo at the bar and beat under
// it, one in the time-signature band for a new signature at the bar. Past
// the last bar there is nothing to offer.
void CLineWnd::RequestMarkAt(CPoint client) {
  CRect tempoBand;
  GetTempoBandRect(&tempoBand);
  CRect beatBand;
  GetBeatBandRect(&beatBand);
  int bar = 0;
  // Beats count from 1.
  int beat = 1;
  if (tempoBand.PtInRect(client)) {
    if (XToBarBeat(client.x, &bar, &beat) != 0) return;
    // The low word carries the bar and the high word the beat: bar 5, beat 3 becomes 0x30005. The
    // window handle tells the parent which view is asking.
    NotifyParent(WM_ADD_TEMPO_AT, (static_cast<WPARAM>(beat) << 16) | (bar & 0xFFFF),
                 reinterpret_cast<LPARAM>(GetSafeHwnd()));
  } else if (beatBand.PtInRect(client)) {
    // A signature applies to a whole bar, so the beat is not asked for.
    if (XToBarBeat(client.x, &bar, nullptr) != 0) return;
    NotifyParent(WM_ADD_BEAT_AT, static_cast<WPARAM>(bar), reinterpret_cast<LPARAM>(GetSafeHwnd()));
  }
}

int CLineWnd::DeleteSelectedTempos() {
  CZovaDoc* doc = GetDocument();
  if (!doc) return 0;
  CZovaAction action;
  action.kind = ACTION_TEMPO_DELETE;
  // The loop runs backwards because removing a tempo can delete its mark and shift those behind
  // it; the ones still to be visited keep their indices.
  for (int i = static_cast<int>(m_tempoMarks.size()) - 1; i >= 0; --i) {
    // One removal may shorten the list by more than one mark, so the index is checked again before
    // use.
    if (i >= static_cast<int>(m_tempoMarks.size())) continue;
    Tempo* tempo = m_tempoMarks[i]->GetTempo();
    // The test for <= 0 passes over both the song-head tempo at index 0 and entries the document
    // does not hold, here without a message.
    if (!m_tempoMarks[i]->GetCheck() || doc->FindTempo(tempo) <= 0) continue;
    doc->GetRecycleBin().HoldTempo(tempo);
    action.tempoDeletes.push_back({tempo});
    doc->RemoveTempo(tempo);
  }
  // All deletions go into one action, pushed after the loop when its list is complete. With
  // nothing deleted, no action is pushed and the document is not marked as modified.
  if (!action.tempoDeletes.empty()) {
    doc->PushAction(action);
    doc->SetModifiedFlag(1);
  }
  return 0;
}

int CLineWnd::DeleteSelectedBeats() {
  CZovaDoc* doc = GetDocument();
  if (!doc) return 0;
  CZovaAction action;
  action.kind = ACTION_BEAT_DELETE;
  // Works as for tempos: backwards, with the index checked again after each removal, and with the
  // signature at the song head left in place.
  for (int i = static_cast<int>(m_beatMarks.size()) - 1; i >= 0; --i) {
    if (i >= static_cast<int>(m_beatMarks.size())) continue;
    Beat* beat = m_beatMarks[i]->GetBeat();
    if (!m_beatMarks[i]->GetCheck() || doc->FindBeat(beat) <= 0) continue;
    // The entry is held before its removal, since the action refers to it by pointer.
    doc->GetRecycleBin().HoldBeat(beat);
    action.beatDeletes.push_back({beat});
    doc->RemoveBeat(beat);
  }
  if (!action.beatDeletes.empty()) {
    doc->PushAction(action);
    doc->SetModifiedFlag(1);
  }
  return 0;
}
