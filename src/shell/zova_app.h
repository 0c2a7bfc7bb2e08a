// The application: start-up with the splash, the main window and the
// command line, and exit.
#pragma once

#include <string>

#include "app.h"

class CMainFrame;

class CZovaApp : public CWinApp {
public:
  BOOL InitInstance() override;
  int ExitInstance() override;
  CDocument* OpenDocumentFile(LPCTSTR path) override;

  CMainFrame* m_pMainFrame = nullptr;
};

// The one application object, built before the entry point runs; it lives
// with the executable's entry.
extern CZovaApp theApp;
// The path of the project open now, empty for a new one.
extern std::u16string g_projectPath;

// Qt's dialogs in the program's language and the program's name on its
// boxes; the first step of start-up, once the Qt application exists.
void PrepareDesktop();
// Makes the main window from the skin; false when that failed.
bool CreateMainFrame(CMainFrame* frame);
