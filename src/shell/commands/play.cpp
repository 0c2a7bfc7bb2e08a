// Play, stop, the piano keys' preview and the WAV export.
#include "main_frame_handler.h"
#include "player.h"

int CMainFrameHandler::OnPlay(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnStop(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnRepeat(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnPreviewWhiteKey(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnStopWhiteKey(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnPreviewBlackKey(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnStopBlackKey(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnExportWav(CWnd*, WPARAM, LPARAM) { return 0; }

// A run still going when the window goes is stopped and waited for here,
// while the user-interface thread keeps serving what the run sends it, so
// nothing of the window is touched after it is gone.
int CMainFrameHandler::OnDestroy(CWnd*, WPARAM, LPARAM) {
  ReleaseLiveMixer();
  return 0;
}
