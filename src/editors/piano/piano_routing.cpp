// Every door into the piano editor: the message map, the keys before
// translation, commands, the window procedure and the notifications
// reflected back; and where each mouse message, windowless message and
// notification goes, by lane, tool and the control under the mouse.
#include <algorithm>

#include "Resource.h"
#include "piano_editor_wnd.h"

namespace {

// Sorts incoming messages and starts, continues and ends the gestures they belong to. Mouse
// messages over a windowless control arrive shifted by WM_IUI_WLMOUSE_BASE and go to OnNoteMouse,
// while those on the bare area go to the ordinary button and move handlers. Between press and
// release the state lives in m_noteDrag, m_frameDrag and m_strokeDrag. A release on the bare area
// sends the band and the strokes as notifications, and OnChildNotify applies them when they
// return. Handlers may destroy the window, so some paths save its handle and test it before
// touching members again.
constexpr const char16_t* NOTE_CLASS = u"IUIWL_Note";
constexpr const char16_t* TMG_CLASS = u"IUIWL_TMGLine";

bool IsKeyId(UINT id) {
  return (id >= IDC_WHITE_KEY_FIRST && id < IDC_WHITE_KEY_FIRST + PIANO_WHITE_KEYS) ||
         (id >= IDC_BLACK_KEY_FIRST && id < IDC_BLACK_KEY_FIRST + PIANO_BLACK_KEYS);
}

// GetKeyState sets the high bit while a key is down, which makes the SHORT negative.
bool Held(int key) { return GetKeyState(key) < 0; }

// Gives null for a null control or one of another class, so callers can use the result as the test
// for a note.
CNoteWLCtrl* AsNote(LibUIDK::CWLWnd* control) {
  return control && control->GetClassName() == NOTE_CLASS ? dynamic_cast<CNoteWLCtrl*>(control) : nullptr;
}

// A triplet step is two thirds of the plain one: with 1920 ticks to the whole, division 4 gives
// 480, or 320 as a triplet. Multiplying by 2 first keeps the rounding loss small, and a division
// below 1 counts as 1.
int DivisionTicks(int division, bool triplet) {
  division = std::max(1, division);
  return triplet ? 2 * TICKS_PER_WHOLE / division / 3 : TICKS_PER_WHOLE / division;
}

}  // namespace

const AFX_MSGMAP* CPianoEditorWnd::GetThisMessageMap() {
  static const AFX_MSGMAP map{
      CLineWnd::GetThisMessageMap(),
      {
          MapMessage(WM_CREATE, &CPianoEditorWnd::OnCreate),
          MapMessage(WM_DESTROY, &CPianoEditorWnd::OnDestroy),
          MapMessage(WM_LBUTTONDOWN, &CPianoEditorWnd::OnLButtonDown),
          MapMessage(WM_LBUTTONUP, &CPianoEditorWnd::OnLButtonUp),
          MapMessage(WM_MOUSEMOVE, &CPianoEditorWnd::OnMouseMove),
          MapMessage(WM_KEYDOWN, &CPianoEditorWnd::OnKeyDown),
          MapMessage(WM_HSCROLL, &CPianoEditorWnd::OnHScroll),
          MapMessage(WM_VSCROLL, &CPianoEditorWnd::OnVScroll),
          MapControl(EN_KILLFOCUS, IDC_LYRIC_EDIT, &CPianoEditorWnd::OnLyricKillFocus),
          MapMessage(WM_IUI_WL_CREATED, &CPianoEditorWnd::OnNoteCtrlCreated),
          MapMessage(WM_DOC_NOTE_TIMING_CHANGED, &CPianoEditorWnd::OnNoteTimingChanged),
          MapMessage(WM_IUI_INITIALUPDATE, &CPianoEditorWnd::OnInitialScroll),
          MapMessage(WM_SIZE, &CPianoEditorWnd::OnSize),
          MapMessage(WM_IUI_WLBUTTON_CLICKED, &CPianoEditorWnd::OnButtonClicked),
      },
  };
  return &map;
}

BOOL CPianoEditorWnd::PreTranslateMessage(MSG* pMsg) {
  if (!pMsg || pMsg->message < WM_KEYFIRST || pMsg->message > WM_DEADCHAR) return CLineWnd::PreTranslateMessage(pMsg);
  // Comes before the edit box test, so a key that was held when an edit box took the focus still
  // stops sounding.
  if (pMsg->message == WM_KEYUP) ReleasePlayedKeys();
  // Typing in an edit box never plays keys.
  if (GetCaretOwner()) return CLineWnd::PreTranslateMessage(pMsg);
  // The base class is not asked here: a key without an accelerator returns FALSE and is dispatched
  // as usual.
  return TranslateAccelerator(GetSafeHwnd(), m_hAccel, pMsg) != 0;
}

BOOL CPianoEditorWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT command = LOWORD(wParam);
  // Playing the key does not use up the command; the base class gets it as well.
  if (command >= ID_PIANO_KEY_FIRST && command <= ID_PIANO_KEY_LAST) PlayKeyCommand(command);
  return CLineWnd::OnCommand(wParam, lParam);
}

LRESULT CPianoEditorWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_GET_ZOOM_X: {
      // Position 4 stands in until the slider exists, and the clamp keeps any position inside the
      // table.
      const int pos = m_sldHorZoom.GetSafeHwnd() ? m_sldHorZoom.GetPos() : 4;
      return m_zoomXTable[std::clamp(pos, 0, static_cast<int>(m_zoomXTable.size()) - 1)];
    }
    case WM_GET_BAR_WIDTH: {
      // The low word is the beats and the high word the beat unit, with 4 for a zero. At 400
      // pixels to the whole note, 3 over 4 gives 300.
      const int n = LOWORD(wParam) ? LOWORD(wParam) : 4;
      const int d = HIWORD(wParam) ? HIWORD(wParam) : 4;
      return static_cast<LRESULT>(GetPixelsPerWholeNote()) * n / d;
    }
    case WM_GET_QUANTIZE_TICKS:
      return DivisionTicks(GetQuantizeDivision(), m_bQuantizeTriplet);
    case WM_GET_GRID_TICKS:
      return DivisionTicks(GetGridDivision(), m_bGridTriplet);
    case WM_IS_PIANO_EDITOR:
      return 1;
    case WM_GET_LANE:
      return m_nLane;
    case WM_SET_LANE:
      // Called while m_nLane still holds the old lane, so the handler can compare the two; the
      // order matters.
      OnLaneChanged(static_cast<int>(lParam));
      m_nLane = static_cast<int>(lParam);
      break;
    case WM_GET_KEY_ROW_HEIGHT:
      return RowHeight();
    case WM_CLIPBOARDUPDATE:
      ReadPendingCut();
      Redraw();
      return 0;
    case WM_IS_NOTE_CUT:
      return IsNoteCut(reinterpret_cast<const Note*>(wParam));
    case WM_SETCURSOR:
      // Only for the cursor over this window itself; otherwise, or when UpdateCursor declines, the
      // base class picks the cursor.
      if (reinterpret_cast<HWND>(wParam) == GetSafeHwnd() && !IsIconic() && UpdateCursor()) return 1;
      break;
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDOWN:
    case WM_IUI_WLMOUSE_BASE + WM_MOUSEMOVE:
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONUP:
    case WM_IUI_WLMOUSE_BASE + WM_LBUTTONDBLCLK:
    case WM_IUI_WLMOUSE_BASE + WM_RBUTTONDOWN: {
      // The handler below may end with this window destroyed. The saved handle can still be tested
      // then, and a window that is gone must not reach the base class call.
      const HWND self = GetSafeHwnd();
      auto* mouse = reinterpret_cast<LibUIDK::WLMOUSE*>(lParam);
      if (OnNoteMouse(message - WM_IUI_WLMOUSE_BASE, mouse)) return 1;
      if (!CWnd::FromHandle(self)) return 1;
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lParam);
      // Notifications from other windows pass straight to the base class. Of the window's own,
      // mouse messages from key buttons play keys and the rest go to the timing code.
      if (!header || header->hwndFrom != GetSafeHwnd()) break;
      if (header->code == WLN_MOUSE_MESSAGE && IsKeyId(static_cast<UINT>(header->idFrom))) {
        const auto* mouse = reinterpret_cast<const LibUIDK::NMWLMOUSE*>(lParam);
        OnKeyMouse(mouse->nID, mouse->message);
      } else {
        OnTimingNotify(header->code, header);
      }
      break;
    }
    default:
      break;
  }
  return CLineWnd::WindowProc(message, wParam, lParam);
}

// Returning true keeps the message from the base class; false lets the control's normal handling
// follow.
bool CPianoEditorWnd::OnNoteMouse(UINT message, LibUIDK::WLMOUSE* mouse) {
  if (!mouse || !mouse->pCtrl) return false;
  LibUIDK::CWLWnd* control = mouse->pCtrl;
  const CPoint local(GET_X_LPARAM(mouse->lParam), GET_Y_LPARAM(mouse->lParam));
  CRect rect;
  control->GetRectInParent(&rect);
  // The message carries a point relative to the control; the end of a drag needs it relative to
  // this window.
  const CPoint host(rect.left + local.x, rect.top + local.y);
  CNoteWLCtrl* note = AsNote(control);
  if (m_nLane == LANE_TMG && message == WM_LBUTTONDOWN && m_nTool == TOOL_RUBBER &&
      control->GetClassName() == TMG_CLASS) {
    RubberResetMark(static_cast<CTMGLineWLCtrl*>(control));
    return false;
  }
  // What follows edits notes and applies only to the notes lane.
  if (m_nLane != LANE_NOR) return false;
  switch (message) {
    case WM_LBUTTONDOWN:
      if (!note) {
        // A press on a mark or a flag chooses no note.
        if (m_nTool != TOOL_RUBBER) SelectAllNotes(FALSE);
        return false;
      }
      if (m_nTool == TOOL_RUBBER) {
        // The rubber takes the selection, or this note alone; no drag.
        if (note->GetCheck()) {
          DeleteSelectedNotes();
        } else {
          DeleteNotes({note});
        }
        // The pressed note has just been deleted, so the message must not go on to it.
        return true;
      }
      m_noteDrag.note = note;
      // The hit test returns its zone raised by HIT_DRAG_OFFSET. Anything but the caption and the
      // two side edges becomes HTCLIENT, which neither moves nor resizes.
      if (const int mode = note->HitTestDragZone(local.x, local.y, FALSE) - HIT_DRAG_OFFSET;
          mode == HTCAPTION || mode == HTLEFT || mode == HTRIGHT) {
        m_noteDrag.mode = mode;
      } else {
        m_noteDrag.mode = HTCLIENT;
      }
      ClickNote(Held(VK_CONTROL), Held(VK_SHIFT), note, TRUE);
      return false;
    case WM_MOUSEMOVE:
      // The move counts only for the box that took the press, so passing over other notes with the
      // button down does not drag them.
      if ((mouse->wParam & MK_LBUTTON) && note && note == m_noteDrag.note && m_pPressedCtrl == note && m_pEditSegment) {
        UpdateNoteDrag(note, local);
      }
      return false;
    case WM_LBUTTONUP:
      if (note || LibUIDK::GetWindowlessCapture() == m_noteDrag.note) {
        // The note that was pressed comes first, so a drag released over another note still ends
        // on its own.
        EndNoteDrag(m_noteDrag.note ? m_noteDrag.note : note, host);
      }
      return false;
    case WM_LBUTTONDBLCLK:
      if (note && GetLane() == LANE_NOR) BeginLyricEdit(note);
      return false;
    case WM_RBUTTONDOWN:
      // A right press on an unselected note makes it the only selection; on a selected one the
      // whole selection stays.
      if (note && !note->GetCheck()) {
        SelectAllNotes(FALSE);
        note->SetCheck(1);
        Redraw();
      }
      return false;
    default:
      return false;
  }
}

LRESULT CPianoEditorWnd::OnLButtonDown(WPARAM wParam, LPARAM lParam) {
  const CPoint pt(lParam);
  const CRect area = GetNoteAreaRect();
  if (m_pEditSegment) {
    if ((m_nTool == TOOL_ARROW || m_nTool == TOOL_RUBBER) && area.PtInRect(pt)) {
      // Set in every lane, although OnMouseMove stretches the band only in the notes lane.
      m_frameDrag.selecting = true;
      SetCapture();
    }
    if (m_nLane == LANE_NOR) {
      // A new note cannot start left of the segment.
      if ((m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) && area.PtInRect(pt) && pt.x >= GetSegmentStartX()) {
        m_frameDrag.drawingNote = true;
        SetCapture();
      }
    } else if (IsStrokeLane(m_nLane)) {
      BeginStroke(pt);
    }
  }
  return CLineWnd::OnLButtonDown(wParam, lParam);
}

LRESULT CPianoEditorWnd::OnMouseMove(WPARAM wParam, LPARAM lParam) {
  const CPoint pt(lParam);
  const bool held = (wParam & MK_LBUTTON) != 0;
  if ((m_nTool == TOOL_ARROW || m_nTool == TOOL_RUBBER) && m_frameDrag.selecting && m_nLane == LANE_NOR && held) {
    UpdateBand(pt);
  }
  if ((m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) && m_frameDrag.drawingNote && held) UpdateNewNoteFrame(pt);
  if (held) ContinueStrokes(pt);
  // A drag that left its note before the note took the capture.
  if (held && m_nLane == LANE_NOR && m_noteDrag.note && m_pPressedCtrl == m_noteDrag.note && m_pEditSegment) {
    // Turns the client point into one relative to the note, the form in which OnNoteMouse passes
    // it to the same function.
    const CRect box = m_noteDrag.note->GetRectInHost();
    UpdateNoteDrag(m_noteDrag.note, CPoint(pt.x - box.left, pt.y - box.top));
  }
  return Default();
}

LRESULT CPianoEditorWnd::OnLButtonUp(WPARAM wParam, LPARAM lParam) {
  const CPoint pt(lParam);
  const HWND self = GetSafeHwnd();
  ReleaseCapture();
  if (m_pEditSegment) {
    if ((m_nTool == TOOL_ARROW || m_nTool == TOOL_RUBBER) && m_frameDrag.selecting) {
      NMSELECTDONE record{};
      // The band travels in the record, and the receiver copies it back before selecting.
      record.band = m_frameDrag.rect;
      SendNotify(VN_SELECT_DONE, &record.hdr);
    }
    // The notification selects notes and may delete them; if that took the window down, no member
    // may be read any more.
    if (!CWnd::FromHandle(self)) return 0;
    if ((m_nTool == TOOL_PENCIL || m_nTool == TOOL_LINE) && m_frameDrag.drawingNote) DrawNewNote();
    FinishStrokes();
    // A plain click on empty space clears the selection. After a band this is skipped, or it would
    // undo what the band just selected.
    if (m_nTool != TOOL_RUBBER && !m_frameDrag.selecting && !HitTestNote(pt.x, pt.y)) SelectAllNotes(FALSE);
  }
  if (!CWnd::FromHandle(self)) return 0;
  // Also resets the strokes when there is no segment and FinishStrokes did not run.
  m_strokeDrag = {};
  EndFrameDrag();
  return CLineWnd::OnLButtonUp(wParam, lParam);
}

BOOL CPianoEditorWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* pResult) {
  const auto* header = reinterpret_cast<const NMHDR*>(lParam);
  // Accepts only notifications this window sent itself, checked by both handle and control id.
  if (message == WM_NOTIFY && header && header->hwndFrom == GetSafeHwnd() &&
      wParam == static_cast<WPARAM>(GetDlgCtrlID())) {
    switch (static_cast<int>(header->code)) {
      case VN_SELECT_DONE:
        if (m_nTool == TOOL_ARROW || m_nTool == TOOL_RUBBER) {
          m_frameDrag.rect = reinterpret_cast<const NMSELECTDONE*>(lParam)->band;
          SelectNotesInBand();
          // The rubber deletes through the selection, so the band must have selected its notes
          // first.
          if (m_nTool == TOOL_RUBBER) DeleteSelectedNotes();
        }
        break;
      case VN_NOTE_DRAWN:
        // The result is handed back to the sender, and TRUE ends the handling here; the other
        // codes go on to the base class. Without a place for the result the note is not processed.
        if (pResult) *pResult = OnNoteDrawn(reinterpret_cast<const NMNOTEDRAWN*>(lParam)->note);
        return TRUE;
      case VN_VOL_LINE_DRAWN:
        ApplyStroke(LANE_VOL);
        break;
      case VN_PIT_LINE_DRAWN:
        ApplyStroke(LANE_PIT);
        break;
      case VN_VIA_LINE_DRAWN:
        ApplyStroke(LANE_VIA);
        break;
      case VN_VIF_LINE_DRAWN:
        ApplyStroke(LANE_VIF);
        break;
      default:
        break;
    }
  }
  return CLineWnd::OnChildNotify(message, wParam, lParam, pResult);
}
