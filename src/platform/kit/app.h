// The application object, the message loop and modal runs.
#pragma once

#include "cstring.h"
#include "wnd.h"

class CDocument;

// The standard command line: the first argument that is not an option
// ("-x") names a file to open, made absolute against the folder the program
// was started from.
class CCommandLineInfo {
public:
  enum { FileNew, FileOpen, FileNothing };
  int m_nShellCommand = FileNew;
  CString m_strFileName;
};

class CWinApp {
public:
  CWinApp();
  virtual ~CWinApp();
  CWinApp(const CWinApp&) = delete;
  CWinApp& operator=(const CWinApp&) = delete;

  virtual BOOL InitInstance() { return TRUE; }
  // Runs the message loop until the main window is destroyed, then
  // ExitInstance; answers its result.
  virtual int Run();
  virtual int ExitInstance() { return m_exitCode; }
  // Called for a file named on the command line; null means it failed.
  virtual CDocument* OpenDocumentFile(LPCTSTR) { return nullptr; }

  void ParseCommandLine(CCommandLineInfo& info) const;
  BOOL ProcessShellCommand(CCommandLineInfo& info);
  // Accepted and ignored: the program keeps no settings and uses no OLE.
  void SetRegistryKey(LPCTSTR) {}
  void EnableShellOpen() {}
  // A cursor from the skin's resources by id.
  HCURSOR LoadCursor(UINT id) const;
  HCURSOR LoadStandardCursor(LPCTSTR id) const { return ::LoadCursor(nullptr, id); }

  CWnd* m_pMainWnd = nullptr;

private:
  friend void PostQuitMessage(int);
  int m_exitCode = 0;
};

CWinApp* AfxGetApp();
CWnd* AfxGetMainWnd();
BOOL AfxOleInit();
// The program's entry: the one CWinApp's InitInstance, then Run (or
// ExitInstance when start-up failed).
int AfxWinMain(int argc, char** argv);
void PostQuitMessage(int exitCode);
// The executable's full path, with '/' separators.
CString GetModuleFileName();

namespace kit {
// Nested message loops for modal runs: RunModalLoop returns the code given
// to EndModalLoop for the same window; sends from other threads, posts and
// timers keep being served while it runs.
int RunModalLoop(CWnd* wnd);
void EndModalLoop(CWnd* wnd, int code);
bool IsInModalLoop(CWnd* wnd);
// Runs Qt's and the message core's events once (tests use it to let
// queued work happen).
void ProcessEvents();
}  // namespace kit
