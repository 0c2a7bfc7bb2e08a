#include "app.h"

#include <QApplication>
#include <QDir>
#include <QEventLoop>
#include <QMetaObject>
#include <QPointer>
#include <QWindow>
#include <map>
#include <vector>

#include "kit_widget.h"

namespace {

CWinApp* g_app = nullptr;
std::vector<std::string> g_args;
// The folder the program was started from, taken before anything changes it.
QString g_startFolder;
struct ModalRun {
  QEventLoop* loop;
  bool ended;
};
// Never destroyed: a window that is a global may end a run after exit.
std::map<HWND, ModalRun>& g_modalLoops = *new std::map<HWND, ModalRun>;
bool g_quit = false;

// The program's top-level windows but `wnd` that take input now.
std::vector<HWND> otherEnabledWindows(const CWnd* wnd) {
  std::vector<HWND> windows;
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* widget = dynamic_cast<kit::KitWidget*>(w);
    CWnd* other = widget ? widget->Owner() : nullptr;
    if (other && other != wnd && !other->IsChild() && other->IsWindowEnabled()) windows.push_back(*other);
  }
  return windows;
}

// A modal window stands over the main window, or over the window that was
// active when the run began.
void standOverOwner(CWnd* wnd) {
  CWnd* owner = AfxGetMainWnd();
  if (!owner || owner == wnd || !owner->GetWidget()) {
    auto* active = dynamic_cast<kit::KitWidget*>(QApplication::activeWindow());
    owner = active && active->Owner() != wnd ? active->Owner() : nullptr;
  }
  QWidget* widget = wnd->GetWidget();
  if (!owner || !widget || !widget->isWindow()) return;
  widget->winId();
  QWidget* ownerWidget = owner->GetWidget()->window();
  ownerWidget->winId();
  widget->windowHandle()->setTransientParent(ownerWidget->windowHandle());
}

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
  InstallInputFilter();
  msgcore::SetUiThread();
  QObject* target = pumpTarget();
  msgcore::SetWakeHook([target] {
    QMetaObject::invokeMethod(
        target, [] { msgcore::PumpMessages(); }, Qt::QueuedConnection);
  });
  // Work queued before the hook was set.
  QMetaObject::invokeMethod(
      target, [] { msgcore::PumpMessages(); }, Qt::QueuedConnection);
}

// Decision: a modal run takes every other top-level window of the program out
// of input for its length (the dialogs have no owner, and the main window
// must not be used under them), and the window stands over the main window.
int RunModalLoop(CWnd* wnd) {
  EnsureApplication();
  const HWND hWnd = wnd->GetSafeHwnd();
  if (!hWnd || g_modalLoops.count(hWnd)) return -1;
  standOverOwner(wnd);
  const std::vector<HWND> disabled = otherEnabledWindows(wnd);
  for (HWND other : disabled) CWnd::FromHandle(other)->EnableWindow(FALSE);
  QEventLoop loop;
  g_modalLoops[hWnd] = ModalRun{&loop, false};
  const int code = g_quit ? -1 : loop.exec();
  g_modalLoops.erase(hWnd);
  for (HWND other : disabled) {
    if (CWnd* w = CWnd::FromHandle(other)) w->EnableWindow(TRUE);
  }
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
    // Relative to where the user started the program, whatever folder is
    // current by now.
    const QString path = QDir(g_startFolder).absoluteFilePath(QString::fromLocal8Bit(arg.c_str()));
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
  g_startFolder = QDir::currentPath();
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
