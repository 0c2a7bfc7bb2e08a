// The application object: start-up, the command line, the message loop that
// ends with the main window, exit.
#include <gtest/gtest.h>

#include <QTimer>
#include <string>
#include <vector>

#include "app.h"

namespace {

constexpr UINT WM_OPEN_DOCUMENT_FILE = 1214;

class MainWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_OPEN_DOCUMENT_FILE) {
      opened = reinterpret_cast<LPCTSTR>(lParam);
      // The non-zero answer is what OpenDocumentFile turns into success.
      return 1;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  CString opened;
};

class TestApp : public CWinApp {
public:
  // The main window is stored before Create is tried, so ExitInstance can delete it after a
  // failure there. When succeed is false, main is still null and deleting it does nothing.
  BOOL InitInstance() override {
    AfxOleInit();
    SetRegistryKey(u"Zova");
    if (!succeed) return FALSE;
    main = new MainWnd;
    m_pMainWnd = main;
    if (!main->Create(nullptr, u"Zova", WS_OVERLAPPEDWINDOW, CRect(0, 0, 100, 80), nullptr, 0)) return FALSE;
    CCommandLineInfo info;
    ParseCommandLine(info);
    if (!ProcessShellCommand(info)) return FALSE;
    // Kept in the app because ExitInstance deletes the window before the tests look at the result.
    opened = main->opened;
    main->ShowWindow(SW_SHOW);
    // The user closes the window a moment later.
    QTimer::singleShot(20, [this] { ::PostMessage(main->GetSafeHwnd(), WM_CLOSE, 0, 0); });
    return TRUE;
  }
  // The pointer returned is the app itself and serves as a non-null sign of success; it must not
  // be used as a document.
  CDocument* OpenDocumentFile(LPCTSTR path) override {
    return ::SendMessage(main->GetSafeHwnd(), WM_OPEN_DOCUMENT_FILE, reinterpret_cast<WPARAM>(this),
                         reinterpret_cast<LPARAM>(path))
               ? reinterpret_cast<CDocument*>(this)
               : nullptr;
  }
  int ExitInstance() override {
    ++exits;
    delete main;
    main = nullptr;
    m_pMainWnd = nullptr;
    return CWinApp::ExitInstance();
  }
  bool succeed = true;
  MainWnd* main = nullptr;
  CString opened;
  int exits = 0;
};

// The app given is the one AfxWinMain finds through AfxGetApp.
int run(TestApp&, std::vector<std::string> args) {
  std::vector<char*> argv;
  // The argv entries point into the strings of args, so the loop takes references and args has to
  // outlive the AfxWinMain call.
  for (std::string& a : args) argv.push_back(a.data());
  return AfxWinMain(static_cast<int>(argv.size()), argv.data());
}

TEST(KitApp, TheLoopRunsUntilTheMainWindowIsDestroyed) {
  TestApp app;
  EXPECT_EQ(AfxGetApp(), &app);
  EXPECT_EQ(run(app, {"zova", "-x", "/home/u/song.zvp", "second.zvp"}), 0);
  // The option -x is passed over and second.zvp is ignored.
  EXPECT_EQ(app.opened, u"/home/u/song.zvp");  // the first argument that is not an option
  EXPECT_EQ(app.exits, 1);
}

TEST(KitApp, NoFileNamedOpensNothing) {
  TestApp app;
  EXPECT_EQ(run(app, {"zova"}), 0);
  EXPECT_TRUE(app.opened.IsEmpty());
}

TEST(KitApp, AFailedStartUpSkipsTheLoopButStillExits) {
  TestApp app;
  app.succeed = false;
  EXPECT_EQ(run(app, {"zova"}), 0);
  // ExitInstance runs once here too, although InitInstance answered FALSE.
  EXPECT_EQ(app.exits, 1);
}

}  // namespace
