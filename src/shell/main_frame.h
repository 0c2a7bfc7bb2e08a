// The program's one top-level window: the tool bar of the skin, the project
// document, the editor views, the busy mode and the status texts.
#pragma once

#include <string_view>

#include "Resource.h"
#include "buttons.h"
#include "multitrack_wnd.h"
#include "panels.h"
#include "player.h"
#include "ui_wnd.h"
#include "zova_doc.h"

class CMenu;
class CPianoEditorWnd;
class CSpeakGridWnd;
class Segment;
struct Note;

class CMainFrame : public LibUIDK::CUIWnd, public DocFrame, public BusyModeTarget {
public:
  CMainFrame();
  ~CMainFrame() override;

  int SetSkinWindowId() override { return m_skinWindowId = IDW_MAIN; }
  CZovaDoc* GetDocument() { return &doc; }
  CPianoEditorWnd* GetPianoEditor() const { return pianoEditor; }

  // Tracks: "Talk%d", "Song%d" or "Audio%d" with the kind's count + 1,
  // inserted before the key (null: appended). Adding marks the project
  // modified; a fifth track of a kind is refused by the document.
  int AddSpeakTrack(const TrackKey& before);
  int AddSingTrack(const TrackKey& before);
  int AddAudioTrack(const TrackKey& before);
  int NewProject();
  int PrepareOpen();

  void UpdateStatusTexts() override;
  void SetBusyMode(int busy) override;
  int IsBusyMode() const { return busyMode; }
  // 1 the speech grid below the multi-track view, 2 the piano editor.
  int ShowEditor(int kind);

  // The multi-track view's current row; what its VN_CURRENT_TRACK_CHANGED
  // tells the main window.
  TrackData* GetCurrentTrack() const;
  void CurrentTrackChanged(const TrackKey& key);

  // The tempo and time-signature dialogs over an entry of the lists; 0
  // after OK, -1 after Cancel.
  int EditTempo(Tempo* tempo, int locked);
  int EditBeat(Beat* beat, int locked);
  int AddTempoAt(int bar, int beat, CWnd* view);
  int AddBeatAt(int bar, CWnd* view);

  // The quantize and grid divisions every timeline view answers with.
  int SetQuantize(int division);
  bool IsQuantize(int division) const;
  int GoToStart();
  int OnTabKey();

  // What the commands of the menus and buttons do (main_frame_commands.cpp).
  void OnToolButton(UINT id);
  void OnToolOrLaneKey(UINT command);
  void OnStartFlag();
  void OnEndFlag();
  void OnTrackCommand(UINT id);
  // What the command table says of the command now (command_states.h).
  bool IsCommandEnabled(UINT id) const;
  void OnAbout();
  void OnQuantizeButton();
  void OnSegmentDelete();
  void OnNoteCommand(UINT id);
  void OnBatchLyrics();
  void OnTripletCommand();
  void RepaintAll();

  // DocFrame.
  void AddDefaultTracks() override;
  void ScrollPianoToPlayPos() override;
  void SetTitle(std::u16string_view title) override;
  SaveAnswer AskSave(std::u16string_view prompt) override;
  bool SaveProject(std::u16string_view path) override;
  void RepaintView(HWND view) override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  BOOL PreTranslateMessage(MSG* pMsg) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult) override;
  static const AFX_MSGMAP* GetThisMessageMap();
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }

  // The tool-bar controls, fetched from the skin when the window is made.
  CButton* toolRadios[4] = {};  // IDC_RAD_ARROW..IDC_RAD_RUBBER
  CButton* playButton = nullptr;
  CButton* stopButton = nullptr;
  CButton* repeatCheck = nullptr;
  CButton* toBeginButton = nullptr;
  CButton* startFlagCheck = nullptr;
  CButton* endFlagCheck = nullptr;
  CStatic* secondsLabel = nullptr;
  CStatic* bpmLabel = nullptr;
  CStatic* beatLabel = nullptr;
  CStatic* quantizeLabel = nullptr;
  CStatic* secondsValue = nullptr;
  CButton* bpmValue = nullptr;
  CButton* beatValue = nullptr;
  CButton* quantizeValue = nullptr;
  CButton* laneRadios[6] = {};  // IDC_RAD_WIN_NOR..IDC_RAD_WIN_VIF
  LibUIDK::CSplitterBar* splitter = nullptr;
  LibUIDK::CDockPanel* dockPanel = nullptr;
  CButton* logoButton = nullptr;
  CButton* adButton = nullptr;

private:
  friend class CMainFrameHandler;

  LRESULT OnCreate(WPARAM wParam, LPARAM lParam);
  LRESULT OnDestroyFrame(WPARAM wParam, LPARAM lParam);
  LRESULT OnClose(WPARAM wParam, LPARAM lParam);
  LRESULT OnSize(WPARAM wParam, LPARAM lParam);
  LRESULT OnExitSizeMove(WPARAM wParam, LPARAM lParam);
  LRESULT OnSetCursor(WPARAM wParam, LPARAM lParam);
  LRESULT OnDropFiles(WPARAM wParam, LPARAM lParam);
  LRESULT OnInitMenuPopup(WPARAM wParam, LPARAM lParam);
  LRESULT OnCommandMessage(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocTempoChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocBeatChanged(WPARAM wParam, LPARAM lParam);
  LRESULT OnDocCleared(WPARAM wParam, LPARAM lParam);
  LRESULT OnStartMarkerEnabled(WPARAM wParam, LPARAM lParam);
  LRESULT OnEndMarkerEnabled(WPARAM wParam, LPARAM lParam);
  LRESULT OnAddTempoAt(WPARAM wParam, LPARAM lParam);
  LRESULT OnEditTempoMark(WPARAM wParam, LPARAM lParam);
  LRESULT OnAddBeatAt(WPARAM wParam, LPARAM lParam);
  LRESULT OnEditBeatMark(WPARAM wParam, LPARAM lParam);
  LRESULT OnOpenSegment(WPARAM wParam, LPARAM lParam);
  LRESULT OnNewSegmentDialog(WPARAM wParam, LPARAM lParam);
  LRESULT OnMarksMoved(WPARAM wParam, LPARAM lParam);

  void FetchToolBarControls();
  void CreateViews();
  void LayOutViews();
  void BuildDefaultProject();
  void SetQuantizeText();
  void UpdateToolBar();
  unsigned HeldNeeds() const;
  void UpdateMenuItems(CMenu* popup);
  void CheckQuantizeItems(CMenu* popup, unsigned holding);
  bool KeyDown(MSG* pMsg);
  void RightButtonUp(MSG* pMsg);
  void PianoRightButtonUp(MSG* pMsg);
  void SelectGridLine(const Segment* line);
  void ShowSpeechTrack(const TrackKey& key);
  bool IsLyricBoxFocused() const;
  bool IsPianoEditorActive() const;

  CZovaDoc doc;
  int quantizeTarget = 0;
  int rightClickRow = -1;
  int rightClickSegment = -1;
  // The note under the last right click in the piano editor; found again
  // among the editor's notes when its menu command runs.
  const Note* rightClickNote = nullptr;
  int busyMode = 0;
  HCURSOR handCursor = nullptr;
  // The three views; made in CreateViews.
  std::unique_ptr<CMultiTrackWnd> multiTrackView;
  CMultiTrackWnd* multiTrack = nullptr;
  std::unique_ptr<CPianoEditorWnd> pianoEditorView;
  CPianoEditorWnd* pianoEditor = nullptr;
  std::unique_ptr<CSpeakGridWnd> speakGridView;
  CSpeakGridWnd* speakGrid = nullptr;

  TrackKey currentTrack;
  // Menu 128; it lives as long as the window object, so that it goes
  // before the kit shuts down.
  std::unique_ptr<CMenu> mainMenu;
};

extern CMainFrame* g_pMainFrame;
