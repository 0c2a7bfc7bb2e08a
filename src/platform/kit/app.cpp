#include "app.h"

#include <QApplication>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <map>
#include <vector>

#include "kit_widget.h"

namespace {

CWinApp* g_app = nullptr;
std::vector<std::string> g_args;
struct ModalRun {
  QEventLoop* loop;
  bool ended;
};
std::map<HWND, ModalRun> g_modalLoops;
bool g_quit = false;

// Lives on the user-interface thread; the wake hook queues a pump on it from
// any thread, so cross-thread sends run inside whatever loop is running.
QObject* pumpTarget() {
  static QPointer<QObject> target;
  if (!target) target = new QObject(QCoreApplication::instance());
  return target;
}

}  // namespace

namespace kit {

void EnsureApplication() {
  static bool installed = false;
  if (installed) return;
  if (!QCoreApplication::instance()) {
    static int argc = 1;
    static char name[] = "zova";
    static char* argv[] = {name, nullptr};
    new QApplication(argc, argv);
  }
  installed = true;
  msgcore::SetUiThread();
  QObject* target = pumpTarget();
  msgcore::SetWakeHook([target] {
    QMetaObject::invokeMethod(target, [] { msgcore::PumpMessages(); }, Qt::QueuedConnection);
  });
  // Work queued before the hook was set.
  QMetaObject::invokeMethod(target, [] { msgcore::PumpMessages(); }, Qt::QueuedConnection);
}

int RunModalLoop(CWnd* wnd) {
  EnsureApplication();
  const HWND hWnd = wnd->GetSafeHwnd();
  if (!hWnd || g_modalLoops.count(hWnd)) return -1;
  QEventLoop loop;
  g_modalLoops[hWnd] = ModalRun{&loop, false};
  const int code = g_quit ? -1 : loop.exec();
  g_modalLoops.erase(hWnd);
  return code;
}

// Only the first end of a run counts.
void EndModalLoop(CWnd* wnd, int code) {
  auto it = g_modalLoops.find(wnd->GetSafeHwnd());
  if (it == g_modalLoops.end() || it->second.ended) return;
  it->second.ended = true;
  it->second.loop->exit(code);
}

bool IsInModalLoop(CWnd* wnd) { return g_modalLoops.count(wnd->GetSafeHwnd()) != 0; }

void ProcessEvents() {
  EnsureApplication();
  msgcore::PumpMessages();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
  msgcore::PumpMessages();
}

}  // namespace kit

CWinApp::CWinApp() { g_app = this; }

CWinApp::~CWinApp() {
  if (g_app == this) g_app = nullptr;
}

int CWinApp::Run() {
  kit::EnsureApplication();
  // The main window may have gone during start-up already.
  if (m_pMainWnd && m_pMainWnd->GetSafeHwnd() && !g_quit) QApplication::exec();
  g_quit = false;
  return ExitInstance();
}

void CWinApp::ParseCommandLine(CCommandLineInfo& info) const {
  for (std::size_t i = 1; i < g_args.size(); ++i) {
    const std::string& arg = g_args[i];
    // Options start with '-'; '/' starts a path here.
    if (arg.empty() || arg[0] == '-') continue;
    const QString path = QString::fromLocal8Bit(arg.c_str());
    info.m_strFileName = CString(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<int>(path.size()));
    info.m_nShellCommand = CCommandLineInfo::FileOpen;
    return;
  }
}

BOOL CWinApp::ProcessShellCommand(CCommandLineInfo& info) {
  // Without document templates a new file is nothing to do.
  if (info.m_nShellCommand != CCommandLineInfo::FileOpen) return TRUE;
  return OpenDocumentFile(info.m_strFileName) != nullptr;
}

HCURSOR CWinApp::LoadCursor(UINT id) const { return ::LoadCursor(this, MAKEINTRESOURCE(id)); }

CWinApp* AfxGetApp() { return g_app; }

CWnd* AfxGetMainWnd() { return g_app ? g_app->m_pMainWnd : nullptr; }

BOOL AfxOleInit() { return TRUE; }

void PostQuitMessage(int exitCode) {
  g_quit = true;
  if (g_app) g_app->m_exitCode = exitCode;
  for (auto& [hWnd, run] : g_modalLoops) {
    if (!run.ended) run.loop->exit(-1);
    run.ended = true;
  }
  if (QCoreApplication::instance()) QCoreApplication::exit(exitCode);
}

int AfxWinMain(int argc, char** argv) {
  // Qt takes its own options (-style, -platform ...) out of argv first; it
  // keeps a reference to the count.
  static int qtArgc = 0;
  if (!QCoreApplication::instance()) {
    qtArgc = argc;
    new QApplication(qtArgc, argv);
    argc = qtArgc;
  }
  g_args.assign(argv, argv + argc);
  kit::EnsureApplication();
  CWinApp* app = AfxGetApp();
  if (!app) return 1;
  if (!app->InitInstance()) return app->ExitInstance();
  return app->Run();
}

CString GetModuleFileName() {
  const QString path = QCoreApplication::applicationFilePath();
  return CString(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<int>(path.size()));
}
