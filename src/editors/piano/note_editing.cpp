// Note editing in the notes lane: selecting, drawing, moving and resizing,
// deleting, the clipboard, the lyric box and the batch lyrics. Every change
// goes through the document with one undo record of its kind.
#include <algorithm>
#include <cstring>

#include "Resource.h"
#include "clipboard.h"
#include "piano_editor_wnd.h"
#include "zova_action.h"
#include "zova_doc.h"

namespace {

// One clipboard entry: the note by value, and where it came from so that a
// cut can take the original out. A listed address counts only while a
// singing track still holds a note there with the same values.
struct ClipEntry {
  // A byte copy of the whole note, including its owner pointer, which PasteNotes resets before the
  // copy is used as a new note.
  Note value;
  // Used only for a cut. A copy is pasted from the value alone.
  Note* source;
};
// One byte of header puts the entries at unaligned addresses, which is why they are written and
// read with memcpy and not through a cast pointer.
constexpr std::size_t CLIP_HEADER = 1;  // the cut flag

// Leaves out the owner and the overlap flag, which can change without the user editing the note.
// The texts are compared over their full arrays, so this relies on CopyText having filled the rest
// with zeros.
bool SameNote(const Note& a, const Note& b) {
  return a.start == b.start && a.length == b.length && a.key == b.key &&
         std::memcmp(a.lyric, b.lyric, sizeof a.lyric) == 0 && std::memcmp(a.pinyin, b.pinyin, sizeof a.pinyin) == 0;
}

// A null source gives an empty text, and text past PIANO_LYRIC_LIMIT is cut. The target is cleared
// before anything is read, so source and target must not be the same array. The limit has to stay
// below NOTE_TEXT_UNITS for a terminator to remain.
void CopyText(char16_t (&to)[NOTE_TEXT_UNITS], const char16_t* from) {
  std::fill(std::begin(to), std::end(to), u'\0');
  for (int i = 0; i < PIANO_LYRIC_LIMIT && from && from[i]; ++i) to[i] = from[i];
}

struct ClipBlock {
  bool cut = false;
  std::vector<ClipEntry> entries;
};

// Reads the open clipboard's block of the format; false when there is none.
bool ReadClipBlock(UINT format, ClipBlock& out) {
  // The caller must have opened the clipboard. The block stays the clipboard's property, so it is
  // unlocked here but not freed.
  HGLOBAL block = static_cast<HGLOBAL>(GetClipboardData(format));
  if (!block) return false;
  const std::size_t size = GlobalSize(block);
  const auto* bytes = static_cast<const unsigned char*>(GlobalLock(block));
  if (!bytes || size < CLIP_HEADER) {
    GlobalUnlock(block);
    return false;
  }
  out.cut = bytes[0] == 1;
  // The count comes from the block's size, which the system may round up. The division drops a
  // remainder smaller than one entry.
  const std::size_t count = (size - CLIP_HEADER) / sizeof(ClipEntry);
  out.entries.resize(count);
  if (count) std::memcpy(out.entries.data(), bytes + CLIP_HEADER, count * sizeof(ClipEntry));
  GlobalUnlock(block);
  return true;
}

// GetKeyState is negative while a key is down.
bool IsArrowHeld() {
  for (const int key : {VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN}) {
    if (GetKeyState(key) < 0) return true;
  }
  return false;
}

}  // namespace

void SetSolfegeLyric(Note* note, int key) {
  if (!note) return;
  static constexpr const char16_t* LYRICS[12][2] = {{u"都", u"dou"}, {u"都", u"dou"}, {u"来", u"lai"}, {u"来", u"lai"},
                                                    {u"咪", u"mi"},  {u"发", u"fa"},  {u"发", u"fa"},  {u"搜", u"sou"},
                                                    {u"搜", u"sou"}, {u"啦", u"la"},  {u"啦", u"la"},  {u"西", u"xi"}};
  // A negative key clears both texts. It has to be caught here, as the remainder below would give
  // a negative index.
  if (key < 0) {
    CopyText(note->lyric, u"");
    CopyText(note->pinyin, u"");
    return;
  }
  // The table goes up in semitones, and a raised note shares the syllable of the one below it. Key
  // 16 gives 16 % 12 = 4, which is 咪 with mi.
  CopyText(note->lyric, LYRICS[key % 12][0]);
  CopyText(note->pinyin, LYRICS[key % 12][1]);
}

// Without a parent the answer is 0, the same as a parent may give, so DrawNewNote looks at the
// note's owner to learn whether it was taken. SendMessage returns after the parent is done, so the
// record may live on the caller's stack.
LRESULT CPianoEditorWnd::SendNotify(int code, NMHDR* header) {
  CWnd* parent = GetParent();
  if (!parent || !header) return 0;
  header->hwndFrom = GetSafeHwnd();
  header->idFrom = static_cast<UINT_PTR>(GetDlgCtrlID());
  header->code = static_cast<UINT>(code);
  return parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), reinterpret_cast<LPARAM>(header));
}

// The selection is kept in the boxes' check state alone and gathered anew here, in the order of
// the list. The pointers last only as long as the boxes do.
std::vector<CNoteWLCtrl*> CPianoEditorWnd::SelectedCtrls() const {
  std::vector<CNoteWLCtrl*> selected;
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    if (control->GetCheck()) selected.push_back(control);
  }
  return selected;
}

// --- selecting ----------------------------------------------------------------

LibUIDK::CWLWnd* CPianoEditorWnd::HitTestNote(int x, int y) {
  return m_pEditSegment ? m_noteCtrls.HitTest(CPoint(x, y)) : nullptr;
}

int CPianoEditorWnd::SelectAllNotes(BOOL selected) {
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) control->SetCheck(selected ? 1 : 0);
  Redraw();
  return 0;
}

// Handles a click in two halves. On the press, Shift selects a range, and a plain press selects
// the note unless it is selected already, so that a selected group can be dragged. On the release,
// Ctrl toggles the note and a plain click reduces the selection to it. Answers 1 when there is no
// segment or note.
int CPianoEditorWnd::ClickNote(BOOL ctrlHeld, BOOL shiftHeld, CNoteWLCtrl* note, BOOL press) {
  if (!m_pEditSegment || !note) return 1;
  const auto selectOnly = [&] {
    for (CNoteWLCtrl* control : m_noteCtrls.Items()) control->SetCheck(0);
    note->SetCheck(1);
    m_nAnchorSerial = note->GetSerial();
    Redraw();
  };
  if (press) {
    if (shiftHeld) {
      // The anchor may have been destroyed since it was set.
      auto* anchor = dynamic_cast<CNoteWLCtrl*>(LibUIDK::CWLWnd::FromSerial(m_nAnchorSerial));
      // With no anchor left, the clicked note is both ends of the range. Otherwise the anchor
      // stays where it is, so further Shift clicks pivot around the same note.
      if (!anchor) {
        anchor = note;
        m_nAnchorSerial = note->GetSerial();
      }
      for (CNoteWLCtrl* control : m_noteCtrls.Items()) control->SetCheck(0);
      m_noteCtrls.SelectRange(anchor, note);
      Redraw();
    } else if (!ctrlHeld && !note->GetCheck()) {
      selectOnly();
    }
    return 0;
  }
  if (ctrlHeld) {
    // With an arrow key down as well, the others are cleared first, so the toggle below ends with
    // the clicked note selected.
    if (IsArrowHeld()) {
      for (CNoteWLCtrl* control : m_noteCtrls.Items()) control->SetCheck(0);
    }
    note->SetCheck(note->GetCheck() ? 0 : 1);
    m_nAnchorSerial = note->GetSerial();
    Redraw();
  } else if (!shiftHeld) {
    selectOnly();
  }
  return 0;
}

// Replaces the selection with the notes that share some area with the band. A box that merely
// touches its edge is not taken, because the intersection is then empty.
int CPianoEditorWnd::SelectNotesInBand() {
  for (CNoteWLCtrl* control : m_noteCtrls.Items()) {
    CRect meet;
    const CRect box = control->GetRectInHost();
    control->SetCheck(meet.IntersectRect(&box, &m_frameDrag.rect) ? 1 : 0);
  }
  Redraw();
  return 0;
}

void CPianoEditorWnd::UpdateBand(CPoint pt) {
  const CRect area = GetNoteAreaRect();
  // The drag may go up or left. A press at x = 200 dragged to x = 120 becomes left 120, right 200,
  // which the clamping below and the intersection test need.
  CRect band(m_ptPress, pt);
  band.NormalizeRect();
  band.left = std::max(band.left, area.left);
  band.top = std::max(band.top, area.top);
  // The old rectangle is invalidated before it is overwritten, or the band's former outline would
  // stay on screen.
  InvalidateRect(&m_frameDrag.rect, FALSE);
  m_frameDrag.rect = band;
  m_frameDrag.shown = true;
  InvalidateRect(&m_frameDrag.rect, FALSE);
}

void CPianoEditorWnd::EndFrameDrag() {
  if (m_frameDrag.shown) InvalidateRect(&m_frameDrag.rect, FALSE);
  m_frameDrag = {};
}

// --- drawing a note -------------------------------------------------------------

void CPianoEditorWnd::UpdateNewNoteFrame(CPoint pt) {
  CPoint scroll;
  GetScrollPosition(&scroll);
  const int H = GetHeaderHeight();
  const int h = RowHeight();
  CRect rect;
  // Snaps the press to its key row in scrolled coordinates, then goes back to window ones. With a
  // header of 30, rows of 20, a scroll of 50 and a press at 75, the row is (50 + 75 - 30) / 20 = 4
  // and its top is 30 + 80 - 50 = 60.
  rect.top = H + ((scroll.y + m_ptPress.y - H) / h) * h - scroll.y;
  rect.bottom = rect.top + h;
  rect.left = static_cast<int>(SendMessage(WM_SNAP_X, static_cast<WPARAM>(m_ptPress.x)));
  // A drag to the left of the press gives width 0. The test below then returns and leaves the last
  // frame as it was.
  rect.right = rect.left + std::max(0, SnapX(pt.x - m_ptPress.x));
  if (rect.right == m_frameDrag.rect.right || rect.IsRectEmpty()) return;
  InvalidateRect(&m_frameDrag.rect, FALSE);
  m_frameDrag.rect = rect;
  m_frameDrag.shown = true;
  InvalidateRect(&m_frameDrag.rect, FALSE);
}

void CPianoEditorWnd::DrawNewNote() {
  const CRect& box = m_frameDrag.rect;
  if (box.Width() <= 4) return;
  CPoint scroll;
  GetScrollPosition(&scroll);
  // Measured from the middle of the frame, so the row is the one UpdateNewNoteFrame chose. In its
  // example this is (60 + 10 + 50 - 30) / 20 = 4.
  const int row = (box.top + box.Height() / 2 + scroll.y - GetHeaderHeight()) / RowHeight();
  // A window taller than the keyboard has room below the last key.
  if (row < 0 || row >= PIANO_KEY_COUNT) return;
  auto* note = new Note;
  RectToNote(box, note);
  note->key = row;
  // A note's key counts rows from the top of the keyboard, while the solfege table counts up from
  // the bottom, hence the reversal.
  SetSolfegeLyric(note, PIANO_KEY_COUNT - 1 - row);
  NMNOTEDRAWN record{};
  record.note = note;
  SendNotify(VN_NOTE_DRAWN, &record.hdr);
  // Refused, or no window answered: the segment did not take the note.
  if (!note->owner) delete note;
}

LRESULT CPianoEditorWnd::OnNoteDrawn(Note* note) {
  CZovaDoc* doc = Doc();
  if (!doc || !m_pEditSegment || !note) return 1;
  // All notes are checked before anything changes, so a refusal, answered with 1, leaves nothing
  // to undo. The note then still belongs to the caller.
  for (const Note* other : *m_pEditSegment->notes) {
    if (note->Overlaps(*other)) return 1;
  }
  doc->AddNote(note, m_pEditSegment, true);
  doc->NotifyNote(nullptr, m_pEditSegment, note, DOC_OP_ADDED);
  CZovaAction action;
  action.kind = ACTION_NOTE_ADD;
  action.segment = m_pEditSegment;
  action.note = note;
  doc->PushAction(action);
  doc->SetModifiedFlag(TRUE);
  return 0;
}

// --- moving and resizing --------------------------------------------------------

void CPianoEditorWnd::UpdateNoteDrag(CNoteWLCtrl* control, CPoint q) {
  // The capture is taken on the first movement, not on the press. FinishNoteDrag relies on this to
  // tell a drag from a click.
  if (LibUIDK::GetWindowlessCapture() != control) LibUIDK::SetWindowlessCapture(control);
  const Note* note = control->GetNote();
  const CPoint p = control->GetPressPoint();
  const int g = GridTicks();
  const int ppw = std::max(1, GetPixelsPerWholeNote());
  // Turns pixels into ticks. With 192 pixels to a whole note, 48 pixels make a quarter of
  // TICKS_PER_WHOLE. The product is formed in 64 bits so that it cannot overflow.
  const int d = static_cast<int>(1LL * (q.x - p.x) * TICKS_PER_WHOLE / ppw);
  switch (m_noteDrag.mode) {
    case HTCAPTION: {
      m_noteDrag.deltaTicks = ControlPosToTick(control, q.x, q.y) - m_pEditSegment->pos - note->start;
      // Every selected note stays on the keyboard.
      int low = 1 - PIANO_KEY_COUNT, high = PIANO_KEY_COUNT - 1;
      // Narrows the range to what the whole selection allows, so that the group keeps its shape.
      // With notes at keys 3 and 10, the drag can go up by at most 3 rows.
      for (CNoteWLCtrl* c : SelectedCtrls()) {
        low = std::max(low, -c->GetNote()->key);
        high = std::min(high, PIANO_KEY_COUNT - 1 - c->GetNote()->key);
      }
      m_noteDrag.deltaRows = std::clamp((q.y - p.y) / RowHeight(), low, std::max(low, high));
      break;
    }
    case HTRIGHT:
      // Stores the change in length, not the length. The new length is cut down to a multiple of
      // the grid and is at least one grid step: with a grid of 120, length 300 and d = 90, 390
      // becomes 360 and the change is 60.
      m_noteDrag.deltaTicks = std::max(g, (note->length + d) / g * g) - note->length;
      break;
    case HTLEFT:
      // Moving the left edge to the right shortens the note, so d is subtracted. The start is not
      // worked out here; FinishNoteDrag derives it from the length.
      m_noteDrag.deltaTicks = std::max(g, (note->length - d) / g * g) - note->length;
      break;
    default:
      return;
  }
  m_noteDrag.moving = true;
  // The ghosts are drawn over the rendered view, which stays as it is.
  Invalidate(FALSE);
}

// Applies the drag to every selected note, or treats the release as a click. 0 means it was dealt
// with, -1 that nothing was changed.
int CPianoEditorWnd::FinishNoteDrag(CNoteWLCtrl* note, int deltaTicks, int deltaRows, CPoint point) {
  CZovaDoc* doc = Doc();
  if (!doc || !m_pEditSegment || !note) return -1;
  if (LibUIDK::GetWindowlessCapture() != note) {
    auto* under = dynamic_cast<CNoteWLCtrl*>(HitTestNote(point.x, point.y));
    if (under) {
      ClickNote(GetKeyState(VK_CONTROL) < 0, GetKeyState(VK_SHIFT) < 0, under, FALSE);
    } else {
      SelectAllNotes(FALSE);
    }
    return 0;
  }
  if (deltaTicks == 0 && deltaRows == 0) return 0;
  const int g = GridTicks();
  const int earliest = doc->GetPreRollTicks();
  std::vector<NotePlacement> placements;
  CZovaAction action;
  action.kind = ACTION_NOTE_MOVE;
  // This loop only collects. A note that would start before the pre-roll ends the whole move with
  // -1 while no note has been touched yet.
  for (CNoteWLCtrl* control : SelectedCtrls()) {
    Note* n = control->GetNote();
    NotePlacement place{n, n->start, n->length, n->key};
    if (m_noteDrag.mode == HTCAPTION) {
      place.start = n->start + deltaTicks;
      place.key = std::clamp(n->key + deltaRows, 0, PIANO_KEY_COUNT - 1);
    } else {
      place.length = std::max(g, n->length + deltaTicks);
      // Keeps the right end in place. Start 1000, length 480 and a change of -120 give length 360
      // and start 1000 + 480 - 360 = 1120, so the note still ends at 1480.
      if (m_noteDrag.mode == HTLEFT) place.start = n->start + n->length - place.length;
    }
    if (m_pEditSegment->pos + place.start < earliest) return -1;
    CNoteMove move{m_pEditSegment, n, *n, *n};
    move.after.start = place.start;
    move.after.length = place.length;
    move.after.key = place.key;
    action.noteMoves.push_back(move);
    placements.push_back(place);
  }
  if (!action.noteMoves.empty()) {
    doc->PushAction(action);
    doc->SetModifiedFlag(TRUE);
  }
  m_pEditSegment->notes->RepositionNotes(placements);
  doc->NotifyNote(nullptr, m_pEditSegment, nullptr, DOC_OP_CHANGED);
  return 0;
}

void CPianoEditorWnd::EndNoteDrag(CNoteWLCtrl* control, CPoint host) {
  const HWND self = GetSafeHwnd();
  if (m_nTool != TOOL_RUBBER && FinishNoteDrag(control, m_noteDrag.deltaTicks, m_noteDrag.deltaRows, host) == 0) {
    if (CZovaDoc* doc = Doc()) doc->InvalidateViews(self);
  }
  if (!CWnd::FromHandle(self)) return;
  // The capture and the drag state must last until here, because FinishNoteDrag reads both: the
  // first to recognise a drag, the second for its mode.
  if (LibUIDK::GetWindowlessCapture()) LibUIDK::ReleaseWindowlessCapture();
  m_noteDrag.End();
  m_pPressedCtrl = nullptr;
  Redraw();
}

// --- deleting --------------------------------------------------------------------

void CPianoEditorWnd::DeleteNotes(const std::vector<CNoteWLCtrl*>& controls) {
  CZovaDoc* doc = Doc();
  if (!doc || !m_pEditSegment || controls.empty()) return;
  CZovaAction action;
  action.kind = ACTION_NOTE_DELETE;
  NoteList removed;
  for (auto it = controls.rbegin(); it != controls.rend(); ++it) {
    // The notes are taken from their boxes before the removal. The undo record keeps a note's
    // address and no copy, so the note must outlive its removal and is handed to the recycle bin
    // first.
    Note* note = (*it)->GetNote();
    action.noteDeletes.push_back({m_pEditSegment, note});
    doc->GetRecycleBin().HoldNote(note, m_pEditSegment);
    removed.Append(note);
  }
  // The removal notices destroy the boxes.
  doc->RemoveNotes(removed, m_pEditSegment);
  doc->PushAction(action);
  doc->SetModifiedFlag(TRUE);
}

int CPianoEditorWnd::DeleteSelectedNotes() {
  DeleteNotes(SelectedCtrls());
  return 0;
}

// --- the clipboard ------------------------------------------------------------------

int CPianoEditorWnd::CopyNotes(int cut) {
  // A cut removes nothing here. It sets the flag in the block, and the originals are taken out
  // when PasteNotes runs.
  if (!m_pEditSegment) return 1;
  const std::vector<CNoteWLCtrl*> selected = SelectedCtrls();
  // Nothing to copy leaves what another program put there.
  if (selected.empty()) return -3;
  if (!OpenClipboard(GetSafeHwnd())) return -1;
  if (!EmptyClipboard()) {
    CloseClipboard();
    return -2;
  }
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, CLIP_HEADER + selected.size() * sizeof(ClipEntry));
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  // Also covers a failed allocation, since locking a null handle gives null.
  if (!bytes) {
    GlobalFree(block);
    CloseClipboard();
    return -3;
  }
  bytes[0] = cut ? 1 : 0;
  for (std::size_t i = 0; i < selected.size(); ++i) {
    const ClipEntry entry{*selected[i]->GetNote(), selected[i]->GetNote()};
    std::memcpy(bytes + CLIP_HEADER + i * sizeof(ClipEntry), &entry, sizeof entry);
  }
  GlobalUnlock(block);
  // Once the call succeeds, the block belongs to the system and must not be freed here.
  if (!SetClipboardData(m_nClipboardFormat, block)) GlobalFree(block);
  CloseClipboard();
  Redraw();
  return 0;
}

BOOL CPianoEditorWnd::IsNoteCut(const Note* note) {
  const auto it = note ? m_pendingCut.find(note) : m_pendingCut.end();
  // The address alone is not enough: a note edited since the cut no longer matches its stored
  // value and is not shown as cut.
  return it != m_pendingCut.end() && SameNote(it->second, *note);
}

// Read once per change, so that drawing a note box never opens the clipboard.
void CPianoEditorWnd::ReadPendingCut() {
  m_pendingCut.clear();
  if (!IsClipboardFormatAvailable(m_nClipboardFormat) || !OpenClipboard(GetSafeHwnd())) return;
  ClipBlock block;
  if (ReadClipBlock(m_nClipboardFormat, block) && block.cut) {
    for (const ClipEntry& e : block.entries) m_pendingCut.emplace(e.source, e.value);
  }
  CloseClipboard();
}

int CPianoEditorWnd::PasteNotes() {
  CZovaDoc* doc = Doc();
  if (!m_pEditSegment || !doc) return 1;
  if (!OpenClipboard(GetSafeHwnd())) return -1;
  ClipBlock block;
  if (!ReadClipBlock(m_nClipboardFormat, block)) {
    CloseClipboard();
    return -2;
  }
  // A cut entry counts while its note is still where it was cut; a copy is
  // pasted from its values.
  const auto present = [&](const ClipEntry& e) {
    if (!block.cut) return true;
    // The order matters. The address is looked up among the document's notes before it is followed
    // for the comparison.
    return doc->FindSingTrackOfNote(e.source, nullptr, nullptr) >= 0 && SameNote(e.value, *e.source);
  };
  std::vector<ClipEntry> entries;
  for (const ClipEntry& e : block.entries) {
    if (present(e)) entries.push_back(e);
  }
  if (!entries.empty()) {
    int first = entries.front().value.start;
    for (const ClipEntry& e : entries) first = std::min(first, e.value.start);
    const int target = std::max(doc->GetPlayPos(), doc->GetPreRollTicks());
    // Moves the group so that its earliest note lands on the play position, or on the pre-roll's
    // end if that is later, and keeps the distances between notes. With the segment at 1000, a
    // target of 3000 and a first start of 500, the shift is -1500: the note starts at 2000 in the
    // segment, which is 3000 in the song.
    const int shift = m_pEditSegment->pos - target + first;
    CZovaAction action;
    action.kind = ACTION_NOTE_PASTE;
    for (const ClipEntry& e : entries) {
      auto* pasted = new Note(e.value);
      pasted->start -= shift;
      // The copied value still names the original's segment and carries its overlap state, neither
      // of which holds for the new note.
      pasted->owner = nullptr;
      pasted->overlapped = false;
      if (block.cut) {
        // Read before the removal. The original may sit in another segment than the one being
        // edited.
        SingSegment* from = e.source->owner;
        doc->GetRecycleBin().HoldNote(e.source, m_pEditSegment);
        NoteList one;
        one.Append(e.source);
        doc->RemoveNotes(one, from);
      }
      action.notePastes.push_back({m_pEditSegment, block.cut ? 1 : 0, block.cut ? e.source : nullptr, pasted});
      // In order, so the list and its overlap flags stay exact.
      doc->AddNote(pasted, m_pEditSegment, true);
      doc->NotifyNote(nullptr, m_pEditSegment, pasted, DOC_OP_ADDED);
    }
    doc->PushAction(action);
    doc->SetModifiedFlag(TRUE);
  }
  // A cut is used up by one paste, while a copy stays available for more.
  if (block.cut) EmptyClipboard();
  CloseClipboard();
  Redraw();
  return 0;
}

void CPianoEditorWnd::CancelPendingCut() {
  if (!OpenClipboard(GetSafeHwnd())) return;
  ClipBlock block;
  // A copy stays on the clipboard. For a cut, emptying it is enough, because the notes have not
  // left their segment.
  if (ReadClipBlock(m_nClipboardFormat, block) && block.cut) {
    EmptyClipboard();
    Redraw();
  }
  CloseClipboard();
}

// --- lyrics ------------------------------------------------------------------------

int CPianoEditorWnd::BeginLyricEdit(CNoteWLCtrl* note) {
  if (!note) return -1;
  const CRect r = note->GetRectInHost();
  // Covers the upper two thirds of the note. A note 30 pixels high gives a box 40 by 20, and 36 by
  // 16 after the deflation.
  CRect box(r.left, r.top, r.left + 40, r.bottom - r.Height() / 3);
  box.DeflateRect(2, 2);
  // Created on first use and then kept. Its text limit is the one CopyText cuts at, so typed text
  // is stored whole.
  if (!m_pLyricEdit) {
    m_pLyricEdit = std::make_unique<CEdit>();
    m_pLyricEdit->Create(WS_CHILD | ES_AUTOHSCROLL, box, this, IDC_LYRIC_EDIT);
    m_pLyricEdit->SetLimitText(PIANO_LYRIC_LIMIT);
  }
  m_pLyricNoteCtrl = note;
  m_pLyricEdit->SetWindowText(note->GetNote()->lyric);
  m_pLyricEdit->MoveWindow(&box);
  m_pLyricEdit->ShowWindow(SW_SHOW);
  m_pLyricEdit->SetFocus();
  m_pLyricEdit->SetSel(0, -1);
  return 0;
}

LRESULT CPianoEditorWnd::OnLyricKillFocus(WPARAM, LPARAM) {
  OnLyricEditKillFocus();
  return 0;
}

// Leaving the box is what commits the lyric. When no pinyin is found, the return comes before
// anything is written to the note.
void CPianoEditorWnd::OnLyricEditKillFocus() {
  CZovaDoc* doc = Doc();
  CWnd* parent = GetParent();
  if (!doc || !parent || !m_pEditSegment || !m_pLyricEdit || !m_pLyricNoteCtrl) return;
  CString text;
  m_pLyricEdit->GetWindowText(text);
  char16_t pinyin[NOTE_TEXT_UNITS] = {};
  if (!parent->SendMessage(WM_LYRIC_TO_PINYIN, reinterpret_cast<WPARAM>(text.GetString()),
                           reinterpret_cast<LPARAM>(pinyin))) {
    return;
  }
  // The buffer was filled by the receiver of the message, so the terminator is ensured here.
  pinyin[NOTE_TEXT_UNITS - 1] = 0;
  Note* note = m_pLyricNoteCtrl->GetNote();
  CNoteModifyLyrics change;
  change.segment = m_pEditSegment;
  change.note = note;
  CopyText(change.oldLyric, note->lyric);
  CopyText(change.oldPinyin, note->pinyin);
  CopyText(change.newLyric, text.GetString());
  CopyText(change.newPinyin, pinyin);
  m_pLyricEdit->ShowWindow(SW_HIDE);
  // Leaving the box unchanged records nothing.
  if (std::memcmp(change.oldLyric, change.newLyric, sizeof change.oldLyric) == 0 &&
      std::memcmp(change.oldPinyin, change.newPinyin, sizeof change.oldPinyin) == 0) {
    return;
  }
  CopyText(note->lyric, change.newLyric);
  CopyText(note->pinyin, change.newPinyin);
  CZovaAction action;
  action.kind = ACTION_NOTE_LYRIC;
  action.lyricChanges.push_back(change);
  doc->PushAction(action);
  doc->SetModifiedFlag(TRUE);
  Redraw();
}

namespace {

bool IsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n' || c == u'\u3000'; }

// In Chinese mode each non-blank character is a piece. Otherwise spaces separate the pieces and
// empty ones are dropped, so two spaces between words do not skip a note.
std::vector<std::u16string> LyricPieces(const CString& text, bool chinese) {
  std::vector<std::u16string> pieces;
  const std::u16string_view all(text.GetString(), static_cast<std::size_t>(text.GetLength()));
  if (chinese) {
    for (const char16_t c : all) {
      if (!IsSpace(c)) pieces.emplace_back(1, c);
    }
    return pieces;
  }
  std::size_t from = 0;
  // When no further space is found, to becomes the size and from one more than that, which ends
  // the loop. An empty text passes through once and yields nothing.
  while (from <= all.size()) {
    std::size_t to = all.find(u' ', from);
    if (to == std::u16string_view::npos) to = all.size();
    std::u16string_view piece = all.substr(from, to - from);
    while (!piece.empty() && IsSpace(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsSpace(piece.back())) piece.remove_suffix(1);
    if (!piece.empty()) pieces.emplace_back(piece);
    from = to + 1;
  }
  return pieces;
}

}  // namespace

int CPianoEditorWnd::InputLyrics(CNoteWLCtrl* start, const CString& text, BOOL chineseMode) {
  CZovaDoc* doc = Doc();
  CWnd* parent = GetParent();
  const int first = m_noteCtrls.IndexOf(start);
  if (!doc || !parent || !m_pEditSegment || first < 0) return 0;
  const std::vector<std::u16string> pieces = LyricPieces(text, chineseMode != FALSE);
  // Counts the start note itself. Five pieces with two notes after the start serve three notes,
  // and the other pieces are ignored.
  const int served = std::min<int>(static_cast<int>(pieces.size()), m_noteCtrls.CountAfter(start) + 1);
  // One record for the whole input; a lyric whose pinyin is not found stops
  // the input and leaves that note as it was.
  CZovaAction action;
  action.kind = ACTION_NOTE_LYRIC;
  for (int j = 0; j < served; ++j) {
    Note* note = m_noteCtrls.GetAt(first + j)->GetNote();
    CNoteModifyLyrics change;
    change.segment = m_pEditSegment;
    change.note = note;
    CopyText(change.oldLyric, note->lyric);
    CopyText(change.oldPinyin, note->pinyin);
    CopyText(change.newLyric, pieces[j].c_str());
    char16_t pinyin[NOTE_TEXT_UNITS] = {};
    if (!parent->SendMessage(WM_LYRIC_TO_PINYIN, reinterpret_cast<WPARAM>(change.newLyric),
                             reinterpret_cast<LPARAM>(pinyin))) {
      break;
    }
    pinyin[NOTE_TEXT_UNITS - 1] = 0;
    CopyText(change.newPinyin, pinyin);
    CopyText(note->lyric, change.newLyric);
    CopyText(note->pinyin, change.newPinyin);
    // Added only after the note was written, so when the input stops early, the record holds just
    // the notes that changed.
    action.lyricChanges.push_back(change);
  }
  if (!action.lyricChanges.empty()) {
    doc->PushAction(action);
    doc->SetModifiedFlag(TRUE);
  }
  Redraw();
  return 0;
}

// --- keys --------------------------------------------------------------------------

LRESULT CPianoEditorWnd::OnKeyDown(WPARAM wParam, LPARAM) {
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  // Letter keys arrive as their capital's code whatever the Shift state, so one case for each is
  // enough. Without Ctrl they do nothing here, and Default still sees the key.
  switch (wParam) {
    case 'A':
      if (ctrl) SelectAllNotes(TRUE);
      break;
    case 'C':
      if (ctrl) CopyNotes(0);
      break;
    case 'X':
      if (ctrl) CopyNotes(1);
      break;
    case 'V':
      if (ctrl) PasteNotes();
      break;
    case VK_ESCAPE:
      CancelPendingCut();
      break;
    case VK_DELETE:
      DeleteSelectedNotes();
      break;
    default:
      break;
  }
  return Default();
}
