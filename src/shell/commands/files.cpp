// The project file commands: new, open, save, save as, a dropped project
// and a file named on the command line.
#include "main_frame.h"
#include "main_frame_handler.h"

int CMainFrameHandler::OnFileNew(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnFileOpen(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnFileSave(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnFileSaveAs(CWnd*, WPARAM, LPARAM) { return 0; }

int CMainFrameHandler::OnOpenProjectFile(CWnd*, WPARAM, LPARAM) { return 0; }

// Handled, so that start-up goes on.
int CMainFrameHandler::OnOpenDocumentFile(CWnd*, WPARAM, LPARAM) { return 1; }

// Nothing is written yet: a save answers failure, so a close that asked
// for one stays open and nothing is lost.
int CMainFrameHandler::SaveProjectTo(CMainFrame*, std::u16string_view) { return -1; }
