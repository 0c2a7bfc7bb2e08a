// The commands the main window carries out itself: tools and lanes,
// quantize, the tempo and time-signature dialogs, markers, tracks, undo and
// redo, and the states of their menu items.
#include <algorithm>

#include "Resource.h"
#include "about_dlg.h"
#include "bat_input_lyrics_dlg.h"
#include "beat_dlg.h"
#include "command_states.h"
#include "editor_frame.h"
#include "main_frame.h"
#include "main_frame_handler.h"
#include "menu.h"
#include "piano_editor_wnd.h"
#include "song_parameter.h"
#include "tempo_dlg.h"
#include "voices.h"
#include "window_messages.h"

namespace {

// Takes WM_COMMAND ids, first by range and then by single case, and turns them into edits of the
// document or calls on the two editor views. The enabled states shown in the menus and the track
// commands themselves rest on the same test, IsTrackCommandEnabled. Several commands depend on
// state left by an earlier step: the row, segment and note of the last right click, and
// quantizeTarget, which chooses between the quantize and the grid settings. A newly added tempo or
// beat mark is pushed as an undo action, while deleting a recording clears the history instead.
constexpr UINT TOOL_KEY_TO_BUTTON = ID_TOOL_ARROW - IDC_RAD_ARROW;
constexpr UINT LANE_KEY_TO_BUTTON = ID_LANE_NOR - IDC_RAD_WIN_NOR;
// Indexed by id minus ID_QUANTIZE_1, so the seven menu ids must be consecutive and in this order:
// ID_QUANTIZE_1 + 3 selects 8.
constexpr int QUANTIZE_DIVISIONS[] = {1, 2, 4, 8, 16, 32, 64};

bool InRange(UINT id, UINT first, UINT last) { return id >= first && id <= last; }

// The beats of the bar and the last tick offset inside one of its beats.
void FillPositionLimits(const CZovaDoc& doc, int bar, CAddTempoDlg& dialog) {
  int numerator = 4;
  int denominator = 4;
  doc.GetTimeSignatureAtBar(bar, &numerator, &denominator);
  dialog.beatsPerBar = std::max(numerator, 1);
  // Offsets count from 0, so the last one is a beat's length less 1. If a whole note had 1920
  // ticks, a denominator of 8 would give 1920 / 8 - 1 = 239. The inner max keeps a zero
  // denominator out of the division.
  dialog.maxTickOffset = std::max(TICKS_PER_WHOLE / std::max(denominator, 1) - 1, 0);
}

int CountOfKind(const CZovaDoc& doc, int kind) {
  return kind == SEGMENT_SPEAK  ? doc.GetSpeakTrackCount()
         : kind == SEGMENT_SING ? doc.GetSingTrackCount()
                                : doc.GetAudioTrackCount();
}

// The view is optional, and its window is checked too because a modal dialog has run since the
// caller was given it.
void ReturnFocus(CWnd* view) {
  if (view && view->GetSafeHwnd()) view->SetFocus();
}

// True when the mark went into its list; false when its values went into
// the mark already in its place.
bool AddToList(CZovaDoc& doc, Tempo* tempo) { return doc.GetTempo(doc.AddTempo(tempo)) == tempo; }
bool AddToList(CZovaDoc& doc, Beat* beat) { return doc.GetBeat(doc.AddBeat(beat)) == beat; }

CZovaAction Added(Tempo* tempo) {
  CZovaAction action;
  action.kind = ACTION_TEMPO_ADD;
  action.tempo = tempo;
  return action;
}

CZovaAction Added(Beat* beat) {
  CZovaAction action;
  action.kind = ACTION_BEAT_ADD;
  action.beat = beat;
  return action;
}

// The add dialog of a tempo or time-signature mark, the focus back to the
// view, and the mark made from the dialog's values added. On an existing
// mark the values went into that mark: nothing new to undo.
template <typename Dialog, typename MakeMark>
int AddMarkFromDialog(CZovaDoc& doc, Dialog& dialog, CWnd* view, MakeMark make) {
  const INT_PTR result = dialog.DoModal();
  ReturnFocus(view);
  if (result != DIALOG_OK) return -1;
  auto* mark = make(dialog);
  if (AddToList(doc, mark)) {
    doc.PushAction(Added(mark));
  } else {
    delete mark;
  }
  doc.SetModifiedFlag(1);
  return 0;
}

}  // namespace

LRESULT CMainFrame::OnCommandMessage(WPARAM wParam, LPARAM) {
  // Only the low word is read, so a menu item, a key and a button with the same id take the same
  // path.
  const UINT id = LOWORD(wParam);
  if (InRange(id, ID_TRACK_DELETE, ID_TRACK_APPEND_AUDIO)) {
    OnTrackCommand(id);
    return 0;
  }
  if (InRange(id, ID_QUANTIZE_1, ID_QUANTIZE_64)) {
    SetQuantize(QUANTIZE_DIVISIONS[id - ID_QUANTIZE_1]);
    return 0;
  }
  if (InRange(id, ID_NOTE_CUT, ID_NOTE_SELECT_ALL)) {
    OnNoteCommand(id);
    return 0;
  }
  switch (id) {
    case ID_FILE_NEW:
    case ID_FILE_OPEN:
    case ID_FILE_IMPORT_MIDI:
    case ID_FILE_IMPORT_NN:
      // The handler table, which is offered messages before the message map, has functions of its
      // own for these four ids; only the repaint is done here.
      RepaintAll();
      break;
    case ID_APP_EXIT:
      SendMessage(WM_CLOSE);
      break;
    case ID_EDIT_UNDO:
      doc.Undo();
      break;
    case ID_EDIT_REDO:
      doc.Redo();
      break;
    case ID_APP_ABOUT:
      OnAbout();
      break;
    case ID_SEGMENT_DELETE:
      OnSegmentDelete();
      break;
    case ID_NOTE_BATCH_LYRICS:
      OnBatchLyrics();
      break;
    case ID_QUANTIZE_TRIPLET:
      OnTripletCommand();
      break;
    case IDC_BTN_PLAY:
      if (stopButton) stopButton->SetFocus();
      break;
    case IDC_BTN_STOP:
      if (playButton) playButton->SetFocus();
      break;
    case IDC_BTN_TO_BEGIN:
      GoToStart();
      break;
    case IDC_CHK_START_FLAG:
      OnStartFlag();
      break;
    case IDC_CHK_END_FLAG:
      OnEndFlag();
      break;
    case IDC_BTN_BPM_VALUE:
      // The tool-bar value opens the first mark of the list, wherever the play position is, with
      // the locked argument set to 1. An empty list opens nothing.
      if (Tempo* first = doc.GetTempo(0)) EditTempo(first, 1);
      break;
    case IDC_BTN_BEAT_VALUE:
      if (Beat* first = doc.GetBeat(0)) EditBeat(first, 1);
      break;
    case IDC_BTN_QUANTIZE_VALUE:
      OnQuantizeButton();
      break;
    default:
      break;
  }
  return 0;
}

// Both editors always share the tool.
void CMainFrame::OnToolButton(UINT id) {
  // The tool number is the button's distance from IDC_RAD_ARROW, so the arrow is 0 and the order
  // of the button ids must match the views' tool numbers.
  const int tool = static_cast<int>(id - IDC_RAD_ARROW);
  if (multiTrack) multiTrack->SetTool(tool);
  if (pianoEditor) pianoEditor->SetTool(tool);
}

// A key acts as a click on its button, and is enabled as the button is.
void CMainFrame::OnToolOrLaneKey(UINT command) {
  const bool tool = InRange(command, ID_TOOL_ARROW, ID_TOOL_RUBBER);
  const UINT button = command - (tool ? TOOL_KEY_TO_BUTTON : LANE_KEY_TO_BUTTON);
  if (!GetDlgItem(static_cast<int>(button)) || !IsCommandEnabled(command)) return;
  if (tool) {
    CheckRadioButton(this, IDC_RAD_ARROW, IDC_RAD_RUBBER, static_cast<int>(button));
  } else {
    CheckRadioButton(this, IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, static_cast<int>(button));
  }
  SendMessage(WM_COMMAND, MAKEWPARAM(button, 0), 0);
}

// The handler is given a plain CWnd, and the cast holds only because this table serves the main
// window.
int CMainFrameHandler::OnLaneButton(CWnd* pWnd, WPARAM wParam, LPARAM) {
  return SwitchLane(static_cast<CMainFrame*>(pWnd), LOWORD(wParam));
}

// The lanes belong to the singing segment open in the piano editor. Every
// lane but the notes shows what the song engine makes for the segment.
int CMainFrameHandler::SwitchLane(CMainFrame* frame, UINT id) {
  CPianoEditorWnd* editor = frame->GetPianoEditor();
  SingSegment* segment = editor ? editor->GetSegment() : nullptr;
  // The result tells the cases apart: 1 when no singing segment is open, 2 when the lane is
  // already showing, 0 after a switch. The first two generate nothing.
  if (!segment) return 1;
  const int lane = static_cast<int>(id - IDC_RAD_WIN_NOR);
  if (editor->GetLane() == lane) return 2;
  if (lane != LANE_NOR) {
    // The lines and timings are made by the segment's song engine.
    if (!segment->engine && !ReloadSongVoice(*segment, segment->songVoiceIndex)) {
      AfxMessageBox(u"初始化唱歌音源失败（E20001）");
    }
    CZovaDoc* doc = frame->GetDocument();
    if (lane == LANE_TMG) {
      // The timing lane asks for parameter 0 and then announces each note's timing to the
      // document. The lanes after it ask for their distance from LANE_TMG, so the next one asks
      // for 1.
      GenerateSongParameter(segment, doc, 0);
      for (Note* note : *segment->notes) doc->NotifyNoteTiming(nullptr, note);
    } else {
      GenerateSongParameter(segment, doc, lane - LANE_TMG);
    }
  }
  // The lane is switched last, after its data has been generated.
  editor->SetLane(lane);
  return 0;
}

int CMainFrame::EditTempo(Tempo* tempo, int locked) {
  CAddTempoDlg dialog(locked);
  int bar = 0, beat = 1, offset = 0;
  doc.TickToBarBeat(tempo->tick, &bar, &beat, &offset);
  dialog.bar = bar;
  dialog.beat = beat;
  dialog.tickOffset = offset;
  FillPositionLimits(doc, bar, dialog);
  dialog.bpm = static_cast<float>(tempo->bpmX100) / 100.0f;
  if (dialog.DoModal() != DIALOG_OK) return -1;
  tempo->bpmX100 = static_cast<int>(dialog.bpm * 100.0f);
  doc.MoveTempoTo(tempo, doc.BarBeatToTick(dialog.bar, dialog.beat) + dialog.tickOffset);
  doc.NotifyTempo(tempo, DOC_OP_CHANGED);
  doc.SetModifiedFlag(1);
  return 0;
}

int CMainFrame::EditBeat(Beat* beat, int locked) {
  CAddBeatDlg dialog(locked);
  dialog.bar = beat->bar;
  dialog.numerator = beat->numerator;
  dialog.denominator = beat->denominator;
  if (dialog.DoModal() != DIALOG_OK) return -1;
  beat->numerator = dialog.numerator;
  beat->denominator = dialog.denominator;
  doc.MoveBeatTo(beat, dialog.bar);
  doc.NotifyBeat(beat, DOC_OP_CHANGED);
  doc.SetModifiedFlag(1);
  return 0;
}

int CMainFrame::AddTempoAt(int bar, int beat, CWnd* view) {
  CAddTempoDlg dialog(0);
  dialog.bar = bar;
  dialog.beat = beat;
  FillPositionLimits(doc, bar, dialog);
  const int result = AddMarkFromDialog(doc, dialog, view, [this](const CAddTempoDlg& d) {
    return new Tempo{doc.BarBeatToTick(d.bar, d.beat) + d.tickOffset, static_cast<int>(d.bpm * 100.0f)};
  });
  if (result == 0) doc.InvalidateViews(nullptr);
  return result;
}

int CMainFrame::AddBeatAt(int bar, CWnd* view) {
  CAddBeatDlg dialog(0);
  dialog.bar = bar;
  return AddMarkFromDialog(doc, dialog, view, [](const CAddBeatDlg& d) {
    return new Beat{d.bar, d.numerator, d.denominator};
  });
}

// The active view is told of each division that changed, so that it
// draws its grid again.
int CMainFrame::SetQuantize(int division) {
  // Both comparisons must come before the setters, or they would find no change. Going to 16 from
  // quantize 8 and grid 16 notifies the view once; from 8 and 8 it notifies twice.
  const bool quantizeChanged = GetQuantizeSetting() != division;
  const bool gridChanged = GetGridSetting() != division;
  SetQuantizeSetting(division);
  SetGridSetting(division);
  CLineWnd* active = IsPianoEditorActive() ? static_cast<CLineWnd*>(pianoEditor) : multiTrack;
  for (const bool changed : {quantizeChanged, gridChanged}) {
    if (changed && active) active->NotifyQuantizeChanged();
  }
  SetQuantizeText();
  return 0;
}

bool CMainFrame::IsQuantize(int division) const {
  // The check mark follows the menu that was opened: the quantize setting when quantizeTarget is
  // set, the grid setting otherwise.
  return (quantizeTarget ? GetQuantizeSetting() : GetGridSetting()) == division;
}

void CMainFrame::SetQuantizeText() {
  if (!quantizeValue) return;
  CString text;
  text.Format(u"1/%d", GetQuantizeSetting());
  quantizeValue->SetWindowText(text);
}

void CMainFrame::OnQuantizeButton() {
  // Set before the menu opens because UpdateMenuItems reads it for the check marks. It is not
  // reset here, since the chosen command can arrive after this function returns and
  // OnTripletCommand still needs it.
  quantizeTarget = 1;
  CMenu menu;
  if (!menu.LoadMenu(IDR_MENU_QUANTIZE) || !quantizeValue) return;
  CRect button;
  quantizeValue->GetWindowRect(&button);
  menu.GetSubMenu(0)->TrackPopupMenu(TPM_LEFTALIGN | TPM_LEFTBUTTON, button.left, button.bottom, this);
}

void CMainFrame::OnStartFlag() {
  const int checked = startFlagCheck ? startFlagCheck->GetCheck() : 0;
  // The marker is placed before it is enabled. Unchecking only disables it and leaves its tick
  // alone.
  if (checked) doc.SetStartMarkerTick(doc.GetPlayPos());
  doc.EnableStartMarker(checked);
}

void CMainFrame::OnEndFlag() {
  const int checked = endFlagCheck ? endFlagCheck->GetCheck() : 0;
  if (checked) {
    const int start = doc.GetStartMarker()->tick;
    // The end must lie after the start. With the start at 960 and the play position at 480, or at
    // 960 itself, the end becomes 960 plus one whole note.
    doc.SetEndMarkerTick(doc.GetPlayPos() > start ? doc.GetPlayPos() : start + TICKS_PER_WHOLE);
  }
  doc.EnableEndMarker(checked);
}

// The start of the earliest speech line; the project's start when there is
// none.
int CMainFrame::GoToStart() {
  // -1 stands for no speech line found yet, and the max below turns it into 0. Every line is
  // compared, so the tracks need not be in time order: lines at 1920 and 480 give 480.
  int start = -1;
  for (int i = 0; i < doc.GetTrackCount(); ++i) {
    const TrackData* track = doc.GetTrack(i);
    if (track->GetType() != SEGMENT_SPEAK) continue;
    for (int j = 0; j < track->GetCount(); ++j) {
      const int pos = track->GetAt(j)->pos;
      if (start < 0 || pos < start) start = pos;
    }
  }
  doc.SetPlayPos(std::max(start, 0));
  doc.InvalidateViews(nullptr);
  return 0;
}

// Tab belongs to the piano editor's lyric box: it commits the lyric and
// moves the box on in note order (back with Shift). It never moves the
// focus between the main window's controls.
int CMainFrame::OnTabKey() {
  // Both exits return 1, whether or not a lyric was being edited.
  if (!IsLyricBoxFocused()) return 1;
  // The current control is read before the lyric is committed, because the step to the neighbour
  // starts from it.
  CNoteWLCtrl* current = pianoEditor->GetLyricNoteCtrl();
  pianoEditor->OnLyricEditKillFocus();
  COrderNotes& notes = pianoEditor->GetNoteCtrls();
  notes.Sort();
  // The list is sorted first so that one step means the next or previous note. GetKeyState is
  // negative while Shift is down. From the first note, 0 - 1 falls outside the list, so the box is
  // not reopened and the editor takes the focus.
  const int index = notes.IndexOf(current) + (GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
  if (current && index >= 0 && index < static_cast<int>(notes.Items().size())) {
    pianoEditor->BeginLyricEdit(notes.GetAt(index));
  } else {
    pianoEditor->SetFocus();
  }
  pianoEditor->Redraw();
  return 1;
}

void CMainFrame::OnTrackCommand(UINT id) {
  if (!IsCommandEnabled(id)) return;
  const TrackData* current = GetCurrentTrack();
  const TrackKey before = current ? current->key : TrackKey{};
  switch (id) {
    case ID_TRACK_DELETE:
      doc.DeleteTrack(before);
      currentTrack = TrackKey{};
      doc.SetModifiedFlag(1);
      break;
    case ID_TRACK_INSERT_SPEAK:
      AddSpeakTrack(before);
      break;
    case ID_TRACK_APPEND_SPEAK:
      AddSpeakTrack(TrackKey{});
      break;
    case ID_TRACK_INSERT_SING:
      AddSingTrack(before);
      break;
    case ID_TRACK_APPEND_SING:
      AddSingTrack(TrackKey{});
      break;
    case ID_TRACK_INSERT_AUDIO:
      AddAudioTrack(before);
      break;
    case ID_TRACK_APPEND_AUDIO:
      AddAudioTrack(TrackKey{});
      break;
    default:
      break;
  }
}

// Which of the needs the command table names hold now.
unsigned CMainFrame::HeldNeeds() const {
  unsigned holding = busyMode ? NEED_RUNNING : NEED_IDLE;
  auto hold = [&holding](bool condition, unsigned need) {
    if (condition) holding |= need;
  };
  if (const TrackData* current = GetCurrentTrack()) {
    const int kind = current->GetType();
    hold(true, NEED_CURRENT_TRACK);
    hold(kind == SEGMENT_SING, NEED_SINGING_TRACK);
    hold(kind == SEGMENT_AUDIO || CountOfKind(doc, kind) >= 2, NEED_DELETABLE_TRACK);
  }
  hold(doc.GetSpeakTrackCount() < MAX_TRACKS_PER_KIND, NEED_ROOM_FOR_SPEAK_TRACK);
  hold(doc.GetSingTrackCount() < MAX_TRACKS_PER_KIND, NEED_ROOM_FOR_SING_TRACK);
  hold(doc.GetAudioTrackCount() < MAX_TRACKS_PER_KIND, NEED_ROOM_FOR_AUDIO_TRACK);
  hold(!doc.GetUndoList().empty(), NEED_UNDO_STEP);
  hold(!doc.GetRedoList().empty(), NEED_REDO_STEP);
  const CTrack* clicked = multiTrack ? multiTrack->GetTrackAt(rightClickRow) : nullptr;
  hold(clicked && clicked->GetType() != SEGMENT_SING, NEED_UNSUNG_ROW_CLICKED);
  hold(pianoEditor && rightClickNote && pianoEditor->FindNoteCtrl(rightClickNote), NEED_NOTE_CLICKED);
  holding |= IsPianoEditorActive() ? NEED_PIANO_ACTIVE : NEED_PIANO_INACTIVE;
  hold(pianoEditor && (pianoEditor->GetStyle() & WS_VISIBLE), NEED_PIANO_SHOWN);
  return holding;
}

bool CMainFrame::IsCommandEnabled(UINT id) const { return ::IsCommandEnabled(id, HeldNeeds()); }

void CMainFrame::OnAbout() {
  CAboutDlg about;
  about.DoModal();
}

// The segment that was right-clicked goes, whatever else is selected: a
// speech line as the view deletes its lines (recorded for undo), a
// recording from its track. A singing segment stays.
void CMainFrame::OnSegmentDelete() {
  CTrack* row = multiTrack ? multiTrack->GetTrackAt(rightClickRow) : nullptr;
  TrackData* track = row ? row->GetTrackData() : nullptr;
  // The row and index date from the last right click, so they are checked against what the track
  // holds now.
  if (!track || rightClickSegment < 0 || rightClickSegment >= track->GetCount()) return;
  if (auto* speech = dynamic_cast<CSpeakTrack*>(row)) {
    if (rightClickSegment >= static_cast<int>(speech->controls.size())) return;
    // DeleteSelectedSegments works on the selection, so the clicked line is first made the only
    // selected one.
    speech->DeselectAll();
    speech->controls[static_cast<std::size_t>(rightClickSegment)]->SetCheck(1);
    speech->DeleteSelectedSegments();
  } else if (track->GetType() == SEGMENT_AUDIO) {
    // The pointer is fetched first because the index no longer leads to the segment once it is
    // removed. It is freed last, when neither the track nor the undo history refers to it.
    Segment* recording = track->GetAt(rightClickSegment);
    track->DeleteSegmentAt(rightClickSegment);
    // Not recorded: no record may name it any more.
    doc.ClearUndoHistory();
    delete recording;
    doc.SetModifiedFlag(1);
  }
}

void CMainFrame::OnNoteCommand(UINT id) {
  if (!pianoEditor) return;
  switch (id) {
    case ID_NOTE_CUT:
      // The argument separates the two commands: 1 cuts, 0 only copies.
      pianoEditor->CopyNotes(1);
      break;
    case ID_NOTE_COPY:
      pianoEditor->CopyNotes(0);
      break;
    case ID_NOTE_PASTE:
      pianoEditor->PasteNotes();
      break;
    case ID_NOTE_DELETE:
      pianoEditor->DeleteSelectedNotes();
      break;
    case ID_NOTE_SELECT_ALL:
      pianoEditor->SelectAllNotes(TRUE);
      break;
    default:
      break;
  }
}

void CMainFrame::OnBatchLyrics() {
  // The remembered note may be gone by now, so its pointer is not read here but looked up among
  // the editor's present controls.
  CNoteWLCtrl* start = pianoEditor && rightClickNote ? pianoEditor->FindNoteCtrl(rightClickNote) : nullptr;
  if (!start) return;
  CBatInputLyricsDlg dialog;
  if (dialog.DoModal() != DIALOG_OK) return;
  // The dialog may have outlived the note.
  if (pianoEditor->FindNoteCtrl(rightClickNote) != start) return;
  pianoEditor->InputLyrics(start, dialog.text, dialog.mode);
}

bool CMainFrame::IsPianoEditorActive() const { return pianoEditor && pianoEditor->IsActive(); }

// The quantize button's triplet is the quantize one, the menu's the grid's.
void CMainFrame::OnTripletCommand() {
  if (!IsPianoEditorActive()) return;
  if (quantizeTarget) {
    pianoEditor->SetQuantizeTriplet(!pianoEditor->GetQuantizeTriplet());
  } else {
    pianoEditor->SetGridTriplet(!pianoEditor->GetGridTriplet());
  }
  pianoEditor->Redraw();
}

// Every item of the popup that the table lists shows its state, and the
// quantize items their marks.
void CMainFrame::UpdateMenuItems(CMenu* popup) {
  if (!popup) return;
  const unsigned holding = HeldNeeds();
  for (const CommandState& row : CommandStates()) {
    for (UINT id = row.first; id <= row.last; ++id) {
      popup->EnableMenuItem(id, MF_BYCOMMAND | (row.EnabledBy(holding) ? MF_ENABLED : MF_GRAYED));
    }
  }
  CheckQuantizeItems(popup, holding);
}

// The division in use is marked among those the active view can snap to;
// the triplet mark is the piano editor's.
void CMainFrame::CheckQuantizeItems(CMenu* popup, unsigned holding) {
  for (UINT id = ID_QUANTIZE_1; id <= ID_QUANTIZE_64; ++id) {
    if (::IsCommandEnabled(id, holding) && IsQuantize(QUANTIZE_DIVISIONS[id - ID_QUANTIZE_1])) {
      popup->CheckMenuRadioItem(ID_QUANTIZE_1, ID_QUANTIZE_64, id, MF_BYCOMMAND);
    }
  }
  const bool piano = IsPianoEditorActive();
  const BOOL triplet = piano && (quantizeTarget ? pianoEditor->GetQuantizeTriplet() : pianoEditor->GetGridTriplet());
  popup->CheckMenuItem(ID_QUANTIZE_TRIPLET, MF_BYCOMMAND | (triplet ? MF_CHECKED : MF_UNCHECKED));
}
