// The note imports (MIDI and .nn) and the composer.
#include "main_frame_handler.h"

int CMainFrameHandler::OnImportMidi(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnImportNn(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnAutoCompose(CWnd*, WPARAM, LPARAM) { return 0; }
