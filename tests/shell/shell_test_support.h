// The shell's tests: the real main window over the installed skin, voices
// and engine, and real Qt input entering through its windows.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "main_frame.h"
#include "main_frame_handler.h"
#include "zova_dialog.h"

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace shell_test {

QString AppDir();
// Saves a picture of the window (with its children) as <name>.png in the
// build's screenshot folder.
void SaveScreenshot(CWnd* wnd, const QString& name);

// Input through the window system's queue of the window under the point.
void Click(CWnd* control);
void Key(CWnd* window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks into the edit, selects what it holds and types the text over it:
// ASCII as key presses, anything else as input-method text.
void TypeInto(CWnd* edit, const QString& text);

// The window's menu bar, as the window system shows it.
QMenuBar* MenuBarOf(CWnd* window);
QAction* MenuItemNamed(QWidget* menu, const QString& text);
// Clicks the item of the menu bar or of a popup; the popup it opens, once
// shown (null for an item that opens none).
QMenu* ClickMenuItem(QWidget* menu, const QString& text);

// Runs `drive` on the program's dialog once its modal run has started.
void WhenDialogShows(std::function<void(CZovaDialog&)> drive);
// Runs `drive` on Qt's own modal dialog (a message box, a file dialog) of
// type T once it shows.
void WhenQtDialogShows(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> drive);

// What reached the command handler's table: commands with their source
// (high word) and the messages the tests look for.
struct Reached {
  UINT message;
  UINT id;
  UINT source;
  friend bool operator==(const Reached&, const Reached&) = default;
};
void PrintTo(const Reached& r, std::ostream* os);

class RecordingHandler : public CMainFrameHandler {
public:
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override;
  int RecordCommand(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int RecordOpen(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  int RecordVersion(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  std::vector<Reached> reached;
  // Commands heard stop here, so that none runs: what reaches the table is
  // what the window let through.
  bool swallowCommands = false;
  std::vector<int> versionsHeard;    // WM_VERSION_CHECKED, kept from creation on
  std::vector<CString> openedPaths;  // WM_OPEN_PROJECT_FILE, WM_OPEN_DOCUMENT_FILE
};

// A main window whose handler writes down what reaches it.
class RecordingMainFrame : public CMainFrame {
public:
  RecordingMainFrame();
  RecordingHandler& Recorder() { return *static_cast<RecordingHandler*>(GetHandler()); }
};

// A tempo mark added to the document as an edit that can be undone.
void AddUndoableTempo(CZovaDoc& doc, int tick, int bpmX100);

// Every message box is written down and answered with `answer`; every file
// dialog is cancelled; a popup responder a test sets goes when it ends.
class ShellTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // The main window, shown and exposed.
  void OpenMainFrame();
  // A new main window in place of the last, as the program starts.
  void ReopenMainFrame();
  std::vector<Reached>& Heard() { return frame->Recorder().reached; }
  // The user's home (HOME), an empty temporary folder.
  QString Home() const { return home.path(); }
  // Writes the program's settings file with these keys and values.
  void WriteSettings(const std::vector<std::pair<QString, QByteArray>>& values);

  std::unique_ptr<RecordingMainFrame> frame;
  std::vector<CString> messages;
  int answer = IDOK;
  QTemporaryDir dataHome;
  QTemporaryDir configHome;
  QTemporaryDir home;
  QByteArray realHome = qgetenv("HOME");
};

}  // namespace shell_test
