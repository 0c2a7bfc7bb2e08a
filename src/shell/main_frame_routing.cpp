// How messages reach the main window: its own window procedure first, the
// keys before anything else sees them, the notifications of its views and
// its message map (after the command handler's table).
#include <algorithm>

#include "Resource.h"
#include "add_segment_dlg.h"
#include "command_states.h"
#include "dialogs.h"
#include "drop_files.h"
#include "edit.h"
#include "main_frame.h"
#include "mark_controls.h"
#include "menu.h"
#include "piano_editor_wnd.h"
#include "speak_grid_wnd.h"
#include "view_messages.h"
#include "window_messages.h"

namespace {

// Both ends belong to the range, so the ids between them must be numbered in one run.
bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// The last dot decides, in any case: "a.b.ZVP" is compared as ".ZVP" and passes. A path without a
// dot gives -1 and is refused before Mid is called.
bool IsProjectPath(const CString& path) {
  const int dot = path.ReverseFind(u'.');
  return dot >= 0 && path.Mid(dot).CompareNoCase(u".zvp") == 0;
}

}  // namespace

// The first member links to the kit window's own map, so messages without a row here can still be
// looked up there.
const AFX_MSGMAP* CMainFrame::GetThisMessageMap() {
  using F = CMainFrame;
  static const AFX_MSGMAP map{
      CUIWnd::GetThisMessageMap(),
      {
          MapMessage(WM_CREATE, &F::OnCreate),
          MapMessage(WM_CLOSE, &F::OnClose),
          MapMessage(WM_SIZE, &F::OnSize),
          MapMessage(WM_EXITSIZEMOVE, &F::OnExitSizeMove),
          MapMessage(WM_SETCURSOR, &F::OnSetCursor),
          MapMessage(WM_DROPFILES, &F::OnDropFiles),
          MapMessage(WM_INITMENUPOPUP, &F::OnInitMenuPopup),
          MapMessage(WM_DOC_TEMPO_CHANGED, &F::OnDocTempoChanged),
          MapMessage(WM_DOC_BEAT_CHANGED, &F::OnDocBeatChanged),
          MapMessage(WM_DOC_CLEARED, &F::OnDocCleared),
          MapMessage(WM_DOC_START_MARKER_ENABLED, &F::OnStartMarkerEnabled),
          MapMessage(WM_DOC_END_MARKER_ENABLED, &F::OnEndMarkerEnabled),
          MapMessage(WM_ADD_TEMPO_AT, &F::OnAddTempoAt),
          MapMessage(WM_EDIT_TEMPO, &F::OnEditTempoMark),
          MapMessage(WM_ADD_BEAT_AT, &F::OnAddBeatAt),
          MapMessage(WM_EDIT_BEAT, &F::OnEditBeatMark),
          MapMessage(WM_OPEN_SEGMENT, &F::OnOpenSegment),
          MapMessage(WM_NEW_SEGMENT_DIALOG, &F::OnNewSegmentDialog),
          MapMessage(WM_MARKS_MOVED, &F::OnMarksMoved),
          // Every command of the map: one entry, which sorts them by id.
          MapCommandRange(0, 0xFFFF, &F::OnCommandMessage),
      },
  };
  return &map;
}

// A case that breaks still hands the message to the base at the end; a case that returns has
// answered it, and the base never sees it.
LRESULT CMainFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND: {
      const UINT id = LOWORD(wParam);
      // Returning here keeps a barred command from the base, and so from the handler table and the
      // message map alike.
      if (busyMode && !RunsWhileBusy(id)) return 0;
      // A high word of 0 is a menu choice or a button click, 1 an accelerator key. The test keeps
      // other control notifications from being taken for a choice of tool.
      if (HIWORD(wParam) == 0 && InRange(id, IDC_RAD_ARROW, IDC_RAD_RUBBER)) OnToolButton(id);
      if (HIWORD(wParam) == 1 &&
          (InRange(id, ID_TOOL_ARROW, ID_TOOL_RUBBER) || InRange(id, ID_LANE_NOR, ID_LANE_VIF))) {
        OnToolOrLaneKey(id);
      }
      break;
    }
    case WM_MOUSEWHEEL:
      // The editor is disabled while busy and gets no wheel input itself, so the frame passes the
      // turn on when the pointer is over it.
      if (busyMode && pianoEditor && pianoEditor->IsWindowVisible()) {
        CRect editor;
        pianoEditor->GetWindowRect(&editor);
        // Wheel positions are signed screen coordinates. On a monitor left of the primary one the
        // low word may be 65526, which the cast to short turns into -10; unsigned, the point would
        // miss the editor.
        const CPoint screen(static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam)));
        if (editor.PtInRect(screen)) pianoEditor->SendMessage(WM_FORWARD_WHEEL, wParam, lParam);
      }
      break;
    case WM_IUI_SPLITTER_MOVED:
      if (dockPanel) dockPanel->Relayout();
      break;
    case WM_GET_PIANO_VIEW_RANGE:
      return pianoEditor ? pianoEditor->GetVisibleArea(reinterpret_cast<PianoViewRange*>(lParam)) : 0;
    case WM_GET_PIANO_KEY_HEIGHT:
      return pianoEditor ? pianoEditor->SendMessage(WM_GET_KEY_ROW_HEIGHT) : 0;
    case WM_PIANO_VIEW_RESIZED:
    case WM_PIANO_VIEW_SCROLLED:
      if (multiTrack) multiTrack->Invalidate();
      break;
    case WM_IS_BUSY:
      return busyMode;
    case WM_SET_BUSY_MODE:
      // Any nonzero wParam counts as 1.
      SetBusyMode(wParam != 0 ? 1 : 0);
      return 0;
    default:
      break;
  }
  return CUIWnd::WindowProc(message, wParam, lParam);
}

// Messages for child windows pass here before they are dispatched, which is why the helpers
// compare pMsg->hwnd. At most one of the two right-click functions acts on a click, as each
// accepts a different view, and the click then goes on to the base. TRUE means the key goes no
// further.
BOOL CMainFrame::PreTranslateMessage(MSG* pMsg) {
  if (pMsg->message == WM_KEYDOWN && KeyDown(pMsg)) return TRUE;
  if (pMsg->message == WM_RBUTTONUP && !busyMode) {
    RightButtonUp(pMsg);
    PianoRightButtonUp(pMsg);
  }
  return CUIWnd::PreTranslateMessage(pMsg);
}

// A right click on a segment of the multi-track view offers the segment's
// menu; the click's row and segment are what its command acts on.
void CMainFrame::RightButtonUp(MSG* pMsg) {
  if (!multiTrack || pMsg->hwnd != multiTrack->GetSafeHwnd()) return;
  const CPoint client(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
  int row = -1;
  const int segment = multiTrack->SegmentHitTest(&row, client);
  if (segment < 0) return;
  // Kept before the menu opens, since the chosen command arrives later as a WM_COMMAND that
  // carries only an id. A click that hits no segment leaves the earlier values alone.
  rightClickRow = row;
  rightClickSegment = segment;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_SEGMENT)) return;
  // The menu wants screen coordinates, while the click's lParam is relative to the view.
  CPoint screen;
  GetCursorPos(&screen);
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// The piano editor's menu opens with or without a note under the click;
// only the batch lyrics need one.
void CMainFrame::PianoRightButtonUp(MSG* pMsg) {
  if (!pianoEditor || pMsg->hwnd != pianoEditor->GetSafeHwnd()) return;
  const CPoint client(static_cast<short>(LOWORD(pMsg->lParam)), static_cast<short>(HIWORD(pMsg->lParam)));
  auto* note = dynamic_cast<CNoteWLCtrl*>(pianoEditor->HitTestNote(client.x, client.y));
  // Cleared when no note is hit, so a command cannot act on the note of an earlier click.
  rightClickNote = note ? note->GetNote() : nullptr;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_NOTE)) return;
  CPoint screen;
  GetCursorPos(&screen);
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, screen.x, screen.y, this);
}

// Testing the focus first keeps a missing focus from matching a missing lyric box.
bool CMainFrame::IsLyricBoxFocused() const {
  CWnd* focus = CWnd::GetFocus();
  return focus && pianoEditor && focus == pianoEditor->GetLyricEdit();
}

// True when the key is used up.
bool CMainFrame::KeyDown(MSG* pMsg) {
  switch (pMsg->wParam) {
    case VK_DELETE:
      // Never while a run uses what would go.
      if (busyMode) return true;
      // The focus decides what is deleted: segments go only when the multi-track view has it,
      // tempo and beat marks in either view.
      if (multiTrack && CWnd::GetFocus() == multiTrack) {
        multiTrack->DeleteSelectedTempos();
        multiTrack->DeleteSelectedBeats();
        multiTrack->DeleteSelectedSegments();
      }
      // The editor deletes its selected notes on the key itself.
      if (pianoEditor && CWnd::GetFocus() == pianoEditor) {
        pianoEditor->DeleteSelectedTempos();
        pianoEditor->DeleteSelectedBeats();
      }
      return false;
    case VK_RETURN:
      // The box commits its lyric as it loses the focus.
      if (IsLyricBoxFocused()) pianoEditor->SetFocus();
      return false;
    case VK_SPACE:
      // While a caret is shown someone is typing, and the space belongs to the text.
      if (GetCaretOwner()) return false;
      if (busyMode) {
        // The button's handle goes along in lParam, as it would with a real click.
        SendMessage(WM_COMMAND, IDC_BTN_STOP,
                    reinterpret_cast<LPARAM>(stopButton ? stopButton->GetSafeHwnd() : nullptr));
      } else {
        SendMessage(WM_COMMAND, IDC_BTN_PLAY);
      }
      // Used up, or the space would also press whichever button has the focus.
      return true;
    case VK_TAB:
      return OnTabKey() != 0;
    default:
      return false;
  }
}

BOOL CMainFrame::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  if (header) {
    // The codes are compared as signed numbers, whereas NMHDR stores them unsigned; the handler
    // table casts the other way for VN_NOTE_DRAWN.
    switch (static_cast<int>(header->code)) {
      case VN_CURRENT_TRACK_CHANGED:
        if (const CTrack* row = reinterpret_cast<const NMTRACKPOINT*>(lParam)->row) CurrentTrackChanged(row->key);
        break;
      case VN_SEGMENT_SELECTED:
        // Only a speech segment has a line to select in the grid; for other controls the cast
        // gives null and the selection stays.
        if (auto* line = dynamic_cast<CSpeakSegmentWLCtrl*>(reinterpret_cast<const NMTRACKPOINT*>(lParam)->control)) {
          SelectGridLine(line->GetSegment());
        }
        break;
      case VN_PLAYPOS_CHANGED:
        UpdateStatusTexts();
        break;
      case VN_QUANTIZE_CHANGED:
      case VN_VIEW_ACTIVATED:
        SetQuantizeText();
        break;
      default:
        break;
    }
  }
  return CUIWnd::OnNotify(wParam, lParam, pResult);
}

LRESULT CMainFrame::OnClose(WPARAM, LPARAM) {
  // The default handling is what closes the window; returning 0 without it keeps the window open.
  if (doc.SaveModified()) return Default();
  return 0;
}

LRESULT CMainFrame::OnSize(WPARAM wParam, LPARAM) {
  // The default handling runs first, so the repaint follows the new size. A minimised window is
  // not repainted.
  const LRESULT result = Default();
  if (wParam == SIZE_RESTORED || wParam == SIZE_MAXIMIZED) RepaintAll();
  return result;
}

LRESULT CMainFrame::OnExitSizeMove(WPARAM, LPARAM) {
  RepaintAll();
  return Default();
}

LRESULT CMainFrame::OnSetCursor(WPARAM wParam, LPARAM) {
  const HWND over = reinterpret_cast<HWND>(wParam);
  const bool link = (logoButton && over == logoButton->GetSafeHwnd()) || (adButton && over == adButton->GetSafeHwnd());
  if (!link) return Default();
  // Loaded on first use and kept. It is a shared system cursor, so it must not be destroyed.
  if (!handCursor) handCursor = ::LoadCursor(nullptr, IDC_HAND);
  ::SetCursor(handCursor);
  // Nonzero ends the cursor handling; otherwise the default would put the arrow back.
  return 1;
}

// Only a project is opened from a drop, whole path and all; anything else
// is refused with a message and the document stays as it is. Nothing is
// opened while a run plays or exports.
LRESULT CMainFrame::OnDropFiles(WPARAM wParam, LPARAM) {
  auto drop = reinterpret_cast<HDROP>(wParam);
  // The index 0xFFFFFFFF asks for the number of files. Only the first one is looked at, however
  // many were dropped.
  if (!busyMode && DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0) > 0) {
    CString path;
    const UINT length = DragQueryFile(drop, 0, nullptr, 0);
    // The length leaves out the terminating null: a path of 12 characters needs a buffer of 13.
    DragQueryFile(drop, 0, path.GetBuffer(static_cast<int>(length) + 1), length + 1);
    path.ReleaseBuffer();
    if (IsProjectPath(path)) {
      // SendMessage returns only after the handler has run, so the local path outlives its use.
      SendMessage(WM_OPEN_PROJECT_FILE, 0, reinterpret_cast<LPARAM>(path.GetString()));
    } else {
      MessageBox(GetSafeHwnd(), u"只能打开工程文件（*.zvp），拖入的文件没有打开。", nullptr, MB_OK | MB_ICONERROR);
    }
  }
  // Reached when busy or refused as well, because the drop's memory has to be released each time.
  DragFinish(drop);
  return 0;
}

LRESULT CMainFrame::OnInitMenuPopup(WPARAM wParam, LPARAM) {
  UpdateMenuItems(CMenu::FromHandle(reinterpret_cast<HMENU>(wParam)));
  return 0;
}

LRESULT CMainFrame::OnDocTempoChanged(WPARAM wParam, LPARAM) {
  const auto* tempo = reinterpret_cast<const Tempo*>(wParam);
  if (!tempo || !bpmValue) return 0;
  CString text;
  // The tempo is held in hundredths: 12005 gives 120 and 5, shown as "120.05". Without the padding
  // it would read "120.5".
  text.Format(u"%d.%02d", tempo->bpmX100 / 100, tempo->bpmX100 % 100);
  bpmValue->SetWindowText(text);
  return 0;
}

LRESULT CMainFrame::OnDocBeatChanged(WPARAM wParam, LPARAM) {
  const auto* beat = reinterpret_cast<const Beat*>(wParam);
  if (!beat || !beatValue) return 0;
  CString text;
  text.Format(u"%d/%d", beat->numerator, beat->denominator);
  beatValue->SetWindowText(text);
  return 0;
}

LRESULT CMainFrame::OnDocCleared(WPARAM, LPARAM) {
  // The lane buttons and the editor's lane are set together; changing one alone would leave the
  // pressed button and the shown lane apart.
  CheckRadioButton(this, IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, IDC_RAD_WIN_NOR);
  if (pianoEditor) pianoEditor->SendMessage(WM_SET_LANE, 0, 0);
  return 0;
}

LRESULT CMainFrame::OnStartMarkerEnabled(WPARAM wParam, LPARAM) {
  if (startFlagCheck) startFlagCheck->SetCheck(wParam != 0);
  return 0;
}

LRESULT CMainFrame::OnEndMarkerEnabled(WPARAM wParam, LPARAM) {
  if (endFlagCheck) endFlagCheck->SetCheck(wParam != 0);
  return 0;
}

LRESULT CMainFrame::OnAddTempoAt(WPARAM wParam, LPARAM lParam) {
  // Two values share wParam, 16 bits each, so neither can exceed 65535.
  return AddTempoAt(LOWORD(wParam), HIWORD(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
}

LRESULT CMainFrame::OnAddBeatAt(WPARAM wParam, LPARAM lParam) {
  return AddBeatAt(static_cast<int>(wParam), CWnd::FromHandle(reinterpret_cast<HWND>(lParam)));
}

// The first mark keeps its place; the focus goes back to the mark's view.
LRESULT CMainFrame::OnEditTempoMark(WPARAM, LPARAM lParam) {
  auto* mark = reinterpret_cast<CTempoWLCtrl*>(lParam);
  Tempo* tempo = mark ? mark->GetTempo() : nullptr;
  // The mark may name a tempo that the document does not hold; the lookup guards the edit. Index 0
  // is the first mark, for which EditTempo gets true.
  if (!tempo || doc.FindTempo(tempo) < 0) return 0;
  EditTempo(tempo, doc.FindTempo(tempo) == 0);
  if (CWnd* view = mark->GetParent(); view && view->GetSafeHwnd()) view->SetFocus();
  return 0;
}

LRESULT CMainFrame::OnEditBeatMark(WPARAM, LPARAM lParam) {
  auto* mark = reinterpret_cast<CBeatWLCtrl*>(lParam);
  Beat* beat = mark ? mark->GetBeat() : nullptr;
  // The same check and first-mark rule as for tempos.
  if (!beat || doc.FindBeat(beat) < 0) return 0;
  EditBeat(beat, doc.FindBeat(beat) == 0);
  if (CWnd* view = mark->GetParent(); view && view->GetSafeHwnd()) view->SetFocus();
  return 0;
}

// Opening a segment enables the editor; in busy mode it stays disabled.
LRESULT CMainFrame::OnOpenSegment(WPARAM wParam, LPARAM lParam) {
  auto* segment = reinterpret_cast<SingSegment*>(lParam);
  if (!pianoEditor) return segment ? 0 : 1;
  // Without a segment the index passed is -1, whatever wParam holds. The disabling has to come
  // after this call, which enables the editor.
  pianoEditor->SetSegment(segment, segment ? static_cast<int>(wParam) : -1);
  if (busyMode) pianoEditor->EnableWindow(FALSE);
  return segment ? 0 : 1;
}

// 0 lets the view add the drawn segment.
LRESULT CMainFrame::OnNewSegmentDialog(WPARAM wParam, LPARAM lParam) {
  const auto* drawn = reinterpret_cast<const NMSEGMENTDRAWN*>(lParam);
  if (!drawn || !drawn->segment) return -1;
  CAddSegmentDlg dialog(*drawn, 1);
  const INT_PTR result = dialog.DoModal();
  // The focus returns to the view whether the dialog was accepted or cancelled.
  if (CWnd* view = CWnd::FromHandle(reinterpret_cast<HWND>(wParam))) view->SetFocus();
  return result == DIALOG_OK ? 0 : -1;
}

// No view answers WM_HAS_MARK_SELECTION, so no selection is cleared.
LRESULT CMainFrame::OnMarksMoved(WPARAM wParam, LPARAM) {
  for (HWND view : doc.GetViews()) {
    // wParam names the view to leave out.
    if (view != reinterpret_cast<HWND>(wParam)) ::SendMessage(view, WM_HAS_MARK_SELECTION, 0, 0);
  }
  return 0;
}
