/*
 * Starts and ends the program. The skin is loaded before any window is made, the splash runs to
 * its end, and only then is the main window created and the command line processed. Shutdown goes
 * the other way, windows before skin.
 */
#include "zova_app.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "app_folder.h"
#include "dialogs.h"
#include "main_frame.h"
#include "shell.h"
#include "splash_wnd.h"
#include "window_messages.h"

std::u16string g_projectPath;

bool CreateMainFrame(CMainFrame* frame) {
  constexpr DWORD style =
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_CLIPCHILDREN;
  return frame->CreateFromSkin(IDR_MAINFRAME, style, nullptr) != FALSE;
}

// Every text of the program is Chinese: Qt's own dialogs and buttons too.
// Message boxes and untitled windows carry the main window's name.
void PrepareDesktop() {
  QCoreApplication::setApplicationName(QStringLiteral("Zova"));
  static QTranslator* qtTexts = nullptr;
  // The translator is made once; a failed load is not tried again and leaves Qt's own texts as
  // they are.
  if (qtTexts) return;
  qtTexts = new QTranslator(QCoreApplication::instance());
  if (qtTexts->load(QLocale(QLocale::Chinese, QLocale::China), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
    QCoreApplication::installTranslator(qtTexts);
  }
}

BOOL CZovaApp::InitInstance() {
  PrepareDesktop();
  AfxOleInit();
  SetRegistryKey(u"Zova");
  if (InitKitSkin(u"Skins\\Zova\\the.xui") != 0) {
    AfxMessageBox(u"Failed to set the ui path or the ui path isn't exist!", MB_OK);
    return FALSE;
  }
  EnterWorkFolder();
  {
    CSplashWnd splash;
    // 1 is what the splash's timer passes to EndDialog; any other result ends the start-up.
    if (splash.DoModal() != 1) return FALSE;
  }
  m_pMainFrame = new CMainFrame;
  m_pMainWnd = m_pMainFrame;
  if (!CreateMainFrame(m_pMainFrame)) return FALSE;
  EnableShellOpen();
  RegisterShellFileTypes(TRUE);
  CCommandLineInfo commandLine;
  ParseCommandLine(commandLine);
  // Needs the main window, since a file on the command line reaches OpenDocumentFile, which sends
  // to it.
  if (!ProcessShellCommand(commandLine)) return FALSE;
  m_pMainFrame->ShowWindow(SW_SHOW);
  m_pMainFrame->UpdateWindow();
  return TRUE;
}

int CZovaApp::ExitInstance() {
  delete m_pMainFrame;
  m_pMainFrame = nullptr;
  // Both pointers name the same frame, so both are cleared.
  m_pMainWnd = nullptr;
  ReleaseKitSkin();
  return CWinApp::ExitInstance();
}

// Without document templates there is no document object to answer: the
// application stands for a file that was taken.
CDocument* CZovaApp::OpenDocumentFile(LPCTSTR path) {
  const LRESULT taken =
      m_pMainFrame->SendMessage(WM_OPEN_DOCUMENT_FILE, reinterpret_cast<WPARAM>(this), reinterpret_cast<LPARAM>(path));
  // Only a mark of success: no CDocument stands behind the pointer, so callers may test it against
  // null but not use it.
  return taken ? reinterpret_cast<CDocument*>(this) : nullptr;
}
