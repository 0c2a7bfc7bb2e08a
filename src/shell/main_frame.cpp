// The main window's creation, its status texts, busy mode, lower pane and
// the document's frame.
#include "main_frame.h"

#include <algorithm>

#include "command_states.h"
#include "dialogs.h"
#include "editor_frame.h"
#include "main_frame_handler.h"
#include "menu.h"
#include "note_controls.h"
#include "piano_editor_wnd.h"
#include "speak_grid_wnd.h"
#include "voices.h"
#include "window_messages.h"

// Set during the window's creation and cleared by its destructor, so code that may run outside
// that time has to test it for null.
CMainFrame* g_pMainFrame = nullptr;

namespace {

constexpr int MAIN_WIDTH = 1280;
constexpr int MAIN_HEIGHT = 500;
constexpr int DEFAULT_SING_POS = 1920;
constexpr int DEFAULT_SING_WIDTH = 19200;
constexpr int MULTI_TRACK_HEIGHT = 202;
// Pixels kept free to the left of the play cursor when the view first scrolls to it.
constexpr int PLAY_CURSOR_LEAD = 50;

// Null when the control is missing or of another class, so what is fetched through it has to be
// tested before use.
template <typename T>
T* ControlOf(CWnd* parent, int id) {
  return dynamic_cast<T*>(parent->GetDlgItem(id));
}

// The array is taken by reference, so only a field of exactly TRACK_NAME_UNITS is accepted. Longer
// names are cut and the result is always terminated.
void CopyName(char16_t (&field)[TRACK_NAME_UNITS], const CString& name) {
  const int n = std::min(name.GetLength(), TRACK_NAME_UNITS - 1);
  std::copy_n(name.GetString(), n, field);
  field[n] = 0;
}

// Numbers start at 1: with no speech track yet, count 0 gives "Talk1".
CString TrackName(const char16_t* format, int count) {
  CString name;
  name.Format(format, count + 1);
  return name;
}

// Takes the track when the document accepts it; a refused one is freed.
int AddTrackTo(CZovaDoc& doc, std::unique_ptr<TrackData> track, const TrackKey& before) {
  const int index = doc.AddTrack(track.get(), before);
  if (index < 0) return index;
  // The document owns the track from here on. Until this line the unique_ptr still does, which is
  // why a refusal above frees it. Success is answered with 0, not with the track's index.
  track.release();
  doc.SetModifiedFlag(1);
  return 0;
}

}  // namespace

CMainFrame::CMainFrame() { SetHandler(std::make_unique<CMainFrameHandler>()); }

CMainFrame::~CMainFrame() {
  // The window goes first, while the views and the document it uses still exist.
  if (GetSafeHwnd()) DestroyWindow();
  // The engines are freed while the document still has its tracks, as they are reached through the
  // segments.
  for (int i = 0; i < doc.GetTrackCount(); ++i) FreeTrackEngines(*doc.GetTrack(i));
  ReleaseNotePictures();
  // The shared pointers are cleared only if they still point here, so another window's
  // registration is not undone.
  if (GetEditorDocument() == &doc) SetEditorDocument(nullptr);
  if (g_pMainFrame == this) g_pMainFrame = nullptr;
}

LRESULT CMainFrame::OnCreate(WPARAM wParam, LPARAM lParam) {
  if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
  FetchToolBarControls();
  g_pMainFrame = this;
  // The document must know its window, and the editors their document, before the views are
  // created and registered.
  doc.SetMainWindow(GetSafeHwnd(), this);
  SetEditorDocument(&doc);
  CreateViews();
  LayOutViews();
  if (multiTrack) {
    // The play position in pixels less the lead: at 100 pixels per whole note, a position of 2
    // whole notes gives 200 - 50 = 150.
    const int x = multiTrack->GetPixelsPerWholeNote() * doc.GetPlayPos() / TICKS_PER_WHOLE - PLAY_CURSOR_LEAD;
    multiTrack->ScrollToPosition(x, 0);
  }
  CheckRadioButton(this, IDC_RAD_ARROW, IDC_RAD_RUBBER, IDC_RAD_PENCIL);
  // CheckRadioButton changes only the look of the buttons; this call makes the pencil the active
  // tool.
  OnToolButton(IDC_RAD_PENCIL);
  if (multiTrack) multiTrack->Activate();
  CheckRadioButton(this, IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, IDC_RAD_WIN_NOR);
  mainMenu = std::make_unique<CMenu>();
  if (mainMenu->LoadMenu(IDR_MAINFRAME)) {
    SetMenu(GetSafeHwnd(), *mainMenu);
    // This also scans the voice folders into the global lists, so it has to come before the two
    // messages below copy them and before the default project takes voices from them. Without the
    // menu resource the scan does not run here.
    BuildVoiceMenus(mainMenu->GetSubMenu(2));
  }
  // The handler appends to the vector passed in, so each list is asked for once.
  SendMessage(WM_GET_SPEECH_VOICES, 0, reinterpret_cast<LPARAM>(&doc.speechVoiceNames));
  SendMessage(WM_GET_SONG_VOICES, 0, reinterpret_cast<LPARAM>(&doc.songVoiceNames));
  BuildDefaultProject();
  ScrollPianoToPlayPos();
  UpdateStatusTexts();
  SetQuantizeText();
  SetTitle(u"Zova");
  LoadNotePictures();
  MoveWindow(0, 0, MAIN_WIDTH, MAIN_HEIGHT);
  CenterWindow();
  return 0;
}

void CMainFrame::FetchToolBarControls() {
  // Relies on the four tool buttons having consecutive ids from IDC_RAD_ARROW; the six lane
  // buttons below need the same from IDC_RAD_WIN_NOR.
  for (int i = 0; i < 4; ++i) toolRadios[i] = ControlOf<CButton>(this, IDC_RAD_ARROW + i);
  playButton = ControlOf<CButton>(this, IDC_BTN_PLAY);
  stopButton = ControlOf<CButton>(this, IDC_BTN_STOP);
  repeatCheck = ControlOf<CButton>(this, IDC_CHK_REPEAT);
  toBeginButton = ControlOf<CButton>(this, IDC_BTN_TO_BEGIN);
  startFlagCheck = ControlOf<CButton>(this, IDC_CHK_START_FLAG);
  endFlagCheck = ControlOf<CButton>(this, IDC_CHK_END_FLAG);
  secondsLabel = ControlOf<CStatic>(this, IDC_STA_SECONDS);
  bpmLabel = ControlOf<CStatic>(this, IDC_STA_BPM);
  beatLabel = ControlOf<CStatic>(this, IDC_STA_BEAT);
  quantizeLabel = ControlOf<CStatic>(this, IDC_STA_QUANTIZE);
  secondsValue = ControlOf<CStatic>(this, IDC_STA_SECONDS_VALUE);
  bpmValue = ControlOf<CButton>(this, IDC_BTN_BPM_VALUE);
  beatValue = ControlOf<CButton>(this, IDC_BTN_BEAT_VALUE);
  quantizeValue = ControlOf<CButton>(this, IDC_BTN_QUANTIZE_VALUE);
  for (int i = 0; i < 6; ++i) laneRadios[i] = ControlOf<CButton>(this, IDC_RAD_WIN_NOR + i);
  splitter = ControlOf<LibUIDK::CSplitterBar>(this, IDC_SPLITTER_MAIN);
  // The dock panel is looked up as a windowless control of the skin, not as a child window like
  // the others.
  dockPanel = dynamic_cast<LibUIDK::CDockPanel*>(GetWLControl(IDC_PNL_DOCK_MAIN));
  logoButton = ControlOf<CButton>(this, IDC_BTN_LOGO);
  adButton = ControlOf<CButton>(this, IDC_BTN_AD);
}

// The three views: the multi-track view (child 3000, visible, 202 high),
// the speech grid (3001, visible) and the piano editor (3002, hidden), each
// registered with the document in this order, so that the notices reach
// them in it.
void CMainFrame::CreateViews() {
  multiTrackView = std::make_unique<CMultiTrackWnd>();
  // The plain pointer is set only when the window was made, so null means that there is no such
  // view. The unique_ptr keeps the ownership, and a failed view is freed at once.
  if (multiTrackView->Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, MULTI_TRACK_HEIGHT), this, IDC_VIEW_MULTI_TRACK)) {
    multiTrack = multiTrackView.get();
    doc.AddView(multiTrack->GetSafeHwnd());
  } else {
    multiTrackView.reset();
  }
  speakGridView = std::make_unique<CSpeakGridWnd>();
  if (speakGridView->Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), this, IDC_VIEW_SPEAK_GRID)) {
    speakGrid = speakGridView.get();
    doc.AddView(speakGrid->GetSafeHwnd());
  } else {
    speakGridView.reset();
  }
  pianoEditorView = std::make_unique<CPianoEditorWnd>();
  if (pianoEditorView->Create(WS_CHILD, CRect(0, 0, 0, 0), this, IDC_VIEW_PIANO_EDITOR)) {
    pianoEditor = pianoEditorView.get();
    doc.AddView(pianoEditor->GetSafeHwnd());
  } else {
    pianoEditorView.reset();
  }
}

// The dock panel takes the multi-track view at the top, the splitter under
// it and the lower pane filling the rest; the splitter divides the two.
void CMainFrame::LayOutViews() {
  if (!dockPanel) return;
  if (multiTrack) dockPanel->AddChild(multiTrack, LibUIDK::DOCK_TOP);
  if (splitter) {
    splitter->SetPane(0, multiTrack);
    // The grid is only the first lower pane; ShowEditor puts the piano editor here when a song
    // track becomes current.
    splitter->SetPane(1, speakGrid);
    dockPanel->AddChild(splitter, LibUIDK::DOCK_TOP);
  }
  if (speakGrid) dockPanel->AddChild(speakGrid, LibUIDK::DOCK_FILL);
}

void CMainFrame::BuildDefaultProject() {
  // The tempo is kept in hundredths: 12000 is 120.00 BPM.
  auto* tempo = new Tempo{0, 12000};
  // The document owns the mark only if it is found at the index returned; otherwise it was not
  // taken and is freed here. The same holds for the beat below.
  if (doc.GetTempo(doc.AddTempo(tempo)) != tempo) delete tempo;
  auto* beat = new Beat{0, 4, 4};
  if (doc.GetBeat(doc.AddBeat(beat)) != beat) delete beat;
  // Each added track marks the document as modified, so the flag has to be cleared after this.
  AddDefaultTracks();
  doc.SetStartMarkerTick(0);
  doc.SetEndMarkerTick(TICKS_PER_WHOLE);
  // A fresh project has nothing to save.
  doc.SetModifiedFlag(0);
}

int CMainFrame::AddSpeakTrack(const TrackKey& before) {
  auto track = std::make_unique<SpeakTrackData>(&doc);
  CopyName(track->name, TrackName(u"Talk%d", doc.GetSpeakTrackCount()));
  return AddTrackTo(doc, std::move(track), before);
}

int CMainFrame::AddSingTrack(const TrackKey& before) {
  // Refused before its segment is made, which would load a song engine.
  if (doc.GetSingTrackCount() >= MAX_TRACKS_PER_KIND) return -2;
  std::unique_ptr<Segment> segment = SingSegment::Create(GetSafeHwnd(), DEFAULT_SING_POS, DEFAULT_SING_WIDTH);
  auto track = std::make_unique<SingTrackData>(&doc);
  CopyName(track->name, TrackName(u"Song%d", doc.GetSingTrackCount()));
  // The track takes over the segment and hands back the one it held before, which reset() frees.
  track->SetSingleSegment(segment.release()).reset();
  return AddTrackTo(doc, std::move(track), before);
}

int CMainFrame::AddAudioTrack(const TrackKey& before) {
  auto track = std::make_unique<AudioTrackData>(&doc);
  CopyName(track->name, TrackName(u"Audio%d", doc.GetAudioTrackCount()));
  return AddTrackTo(doc, std::move(track), before);
}

void CMainFrame::AddDefaultTracks() {
  AddSpeakTrack(TrackKey{});
  // An empty key names no track to insert before.
  AddSingTrack(TrackKey{});
}

int CMainFrame::NewProject() {
  // -1 means that the user cancelled or the save did not go through, and the old project is
  // untouched; -2 means that the new one could not be started.
  if (!doc.SaveModified()) return -1;
  if (!doc.OnNewDocument()) return -2;
  return 0;
}

int CMainFrame::PrepareOpen() {
  if (!doc.SaveModified()) return -1;
  // Reached only once the old project may go. The flag is cleared after the contents, so the
  // emptied document does not ask to be saved.
  doc.DeleteContents();
  doc.SetModifiedFlag(0);
  return 0;
}

void CMainFrame::UpdateStatusTexts() {
  const int ms = doc.TickToMs(doc.GetPlayPos());
  CString text;
  // Minutes, seconds and milliseconds: 83045 ms gives 1:23:045.
  text.Format(u"%d:%d:%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
  if (secondsValue) secondsValue->SetWindowText(text);
  Tempo* tempo = nullptr;
  Beat* beat = nullptr;
  doc.GetTempoAndBeatAtTick(doc.GetPlayPos(), &tempo, &beat);
  if (tempo && bpmValue) {
    // Split back from hundredths: 12050 shows as 120.50.
    text.Format(u"%d.%02d", tempo->bpmX100 / 100, tempo->bpmX100 % 100);
    bpmValue->SetWindowText(text);
  }
  if (beat && beatValue) {
    text.Format(u"%d/%d", beat->numerator, beat->denominator);
    beatValue->SetWindowText(text);
  }
}

void CMainFrame::SetBusyMode(int busy) {
  const BOOL e = !busy;
  if (multiTrack) multiTrack->EnableTracks(e);
  // Stored as well as applied, since ShowSpeechTrack reads it when it enables the grid for another
  // track.
  busyMode = busy;
  UpdateToolBar();
  if (CMenu* menu = CMenu::FromHandle(GetMenu(GetSafeHwnd()))) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
      // Only the top-level items are switched, by position because popups have no command ids; the
      // states inside the popups stay as they are.
      menu->EnableMenuItem(i, MF_BYPOSITION | (busy ? MF_DISABLED : MF_ENABLED));
    }
    // Windows does not redraw the menu bar by itself after its items change.
    DrawMenuBar(GetSafeHwnd());
  }
  for (CWnd* view : {static_cast<CWnd*>(speakGrid), static_cast<CWnd*>(pianoEditor)}) {
    if (view) view->EnableWindow(e);
  }
}

// Each control of the tool bar shows the state of the command it gives.
void CMainFrame::UpdateToolBar() {
  // Worked out once, so that all rows are judged by the same state.
  const unsigned holding = HeldNeeds();
  for (const CommandState& row : CommandStates()) {
    for (UINT id = row.first; id <= row.last; ++id) {
      if (CWnd* control = GetDlgItem(static_cast<int>(id))) control->EnableWindow(row.EnabledBy(holding));
    }
  }
}

// Either editor may be missing (not made); the other one still switches.
int CMainFrame::ShowEditor(int kind) {
  if (kind != 1 && kind != 2) return 0;
  CWnd* grid = speakGrid;
  CWnd* piano = pianoEditor;
  CWnd* shown = kind == 1 ? grid : piano;
  CWnd* hidden = kind == 1 ? piano : grid;
  // The old editor leaves the dock panel before the new one enters, so two views never fill the
  // same space. This happens even when the wanted editor is missing.
  if (hidden) {
    hidden->ShowWindow(SW_HIDE);
    if (dockPanel) dockPanel->RemoveChild(hidden);
  }
  if (!shown) return 0;
  shown->ShowWindow(SW_SHOW);
  if (splitter) splitter->SetPane(1, shown);
  if (dockPanel) dockPanel->AddChild(shown, LibUIDK::DOCK_FILL);
  return 0;
}

// The current track is kept as a key and looked up each time, so a track deleted meanwhile gives
// null rather than a stale pointer.
TrackData* CMainFrame::GetCurrentTrack() const { return currentTrack.IsNull() ? nullptr : doc.FindTrack(currentTrack); }

void CMainFrame::CurrentTrackChanged(const TrackKey& key) {
  currentTrack = key;
  const TrackData* track = GetCurrentTrack();
  // The key is kept even if it names no track, but editors and tool bar stay as they were.
  if (!track) return;
  if (track->GetType() == SEGMENT_SPEAK) {
    ShowEditor(1);
    ShowSpeechTrack(key);
  } else if (track->GetType() == SEGMENT_SING) {
    ShowEditor(2);
  }
  // The lanes follow the piano editor.
  UpdateToolBar();
}

// The grid lists the row's lines, and takes input while no run plays
// (the removal of the track it showed disabled it); a line selected alone
// in the row is selected in the grid too.
void CMainFrame::ShowSpeechTrack(const TrackKey& key) {
  auto* track = dynamic_cast<SpeakTrackData*>(doc.FindTrack(key));
  if (!speakGrid || !track) return;
  // The track is set before the refill, which lists the lines of the shown track.
  speakGrid->SetShownTrack(track);
  speakGrid->RefillList();
  speakGrid->EnableWindow(!busyMode);
  auto* row = multiTrack ? dynamic_cast<CSpeakTrack*>(multiTrack->FindTrack(key)) : nullptr;
  // Without a row in the multi-track view the grid is still filled; only the selection is not
  // carried over.
  if (!row) return;
  const Segment* selected = nullptr;
  int count = 0;
  for (const auto& control : row->controls) {
    if (!control->GetCheck()) continue;
    selected = control->GetSegment();
    ++count;
  }
  // With two or more checked lines, selected is merely the last one found, so nothing is selected
  // in the grid.
  if (count == 1) SelectGridLine(selected);
}

void CMainFrame::SelectGridLine(const Segment* line) {
  CListCtrl* list = speakGrid ? speakGrid->GetList() : nullptr;
  const int row = list && line ? speakGrid->FindRow(line) : -1;
  // The row is added to the selection; the states of the other rows are not cleared here.
  if (row >= 0) list->SetItemState(row, LVIS_SELECTED, LVIS_SELECTED);
}

void CMainFrame::ScrollPianoToPlayPos() {
  if (pianoEditor) pianoEditor->EnsureCursorVisible();
}

void CMainFrame::SetTitle(std::u16string_view title) { SetWindowText(CString(std::u16string(title))); }

SaveAnswer CMainFrame::AskSave(std::u16string_view prompt) {
  switch (MessageBox(GetSafeHwnd(), CString(std::u16string(prompt)), nullptr, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDYES:
      return SaveAnswer::Yes;
    case IDNO:
      return SaveAnswer::No;
    // Esc, the close box and a box that could not be shown all end here, so nothing is discarded
    // without a clear No.
    default:
      return SaveAnswer::Cancel;
  }
}

bool CMainFrame::SaveProject(std::u16string_view path) {
  // The cast holds because the constructor installs a CMainFrameHandler.
  auto* handler = static_cast<CMainFrameHandler*>(GetHandler());
  return handler->SaveProjectTo(this, path) >= 0;
}

void CMainFrame::RepaintView(HWND view) {
  // Only marks the view for its next paint, whereas RepaintAll paints the whole window and its
  // children before it returns.
  if (CWnd* wnd = CWnd::FromHandle(view)) wnd->Invalidate();
}

void CMainFrame::RepaintAll() {
  RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ERASE | RDW_ALLCHILDREN);
}
