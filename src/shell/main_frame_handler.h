// The main window's command handler: the event-handler table that runs
// before the main window's message map. Its functions live in
// commands/, one file per command group.
#pragma once

#include <string_view>

#include "ui_wnd_handler.h"

class CMainFrame;
class CMenu;
class CWnd;
class CZovaDoc;
class SingSegment;
class TrackData;

class CMainFrameHandler : public LibUIDK::CUIWndHandler {
public:
  CMainFrameHandler();
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;

  // Creation and destruction (commands/voices.cpp, commands/play.cpp).
  int OnCreate(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnDestroy(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

  // Project files (commands/files.cpp).
  int OnFileNew(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnFileOpen(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnFileSave(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnFileSaveAs(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnOpenProjectFile(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnOpenDocumentFile(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  // The save the document asks for: the save command's, to the project's
  // path or one the user chooses. 0 when written, negative otherwise.
  int SaveProjectTo(CMainFrame* frame, std::u16string_view path);

  // Imports and the composer (commands/imports.cpp).
  int OnImportMidi(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnImportNn(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnAutoCompose(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

  // Play, stop, preview and export (commands/play.cpp).
  int OnPlay(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnStop(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnRepeat(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnPreviewWhiteKey(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnStopWhiteKey(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnPreviewBlackKey(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnStopBlackKey(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnExportWav(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

  // Voices and segment creation (commands/voices.cpp).
  int OnSongVoiceMenu(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnSpeakSegmentCreated(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnSingSegmentCreated(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnAudioSegmentCreated(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnDocSegmentChanged(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnDocTrackChanged(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnGetSpeechVoices(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnGetSongVoices(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnLyricToPinyin(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

  // Help, the home page and the version check (commands/version.cpp).
  int OnHelp(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnCheckUpdate(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnHomePage(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int OnVersionChecked(CWnd* pWnd, WPARAM wParam, LPARAM lParam);

  // The lanes of the piano editor (main_frame_commands.cpp).
  int OnLaneButton(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int SwitchLane(CMainFrame* frame, UINT id);
};

// Fills the voice popup of the main menu from the voice folders.
int BuildVoiceMenus(CMenu* voicePopup);
// Removes and deletes every tempo mark but the first, each removal
// announced; for a document whose undo history no longer names them.
void RemoveLaterTempos(CZovaDoc& doc);
// The program's own version.
constexpr int APP_VERSION = 2102;
// No version server is set.
constexpr int VERSION_NO_SERVER = -4;
// The latest published version from the version server; 0 for a reply too
// short to hold one; negative when no server is set or the request failed.
int CheckLatestVersion(int ownVersion);
// Asks the version server without waiting for it; its answer comes to the
// window as WM_VERSION_CHECKED, whose handler offers the newer version's
// page when there is one and is otherwise silent. Nothing is asked when no
// server is set.
void CheckVersionAtStartUp(CWnd* wnd);
// Releases the engines the track's segments hold.
void FreeTrackEngines(TrackData& track);
