// Help, the home page and the version check.
#include "main_frame_handler.h"

int CMainFrameHandler::OnHelp(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnCheckUpdate(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnHomePage(CWnd*, WPARAM, LPARAM) { return 0; }
