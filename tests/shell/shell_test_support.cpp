/*
 * Runs the main window inside the test process, feeds it Qt input and records what reaches its
 * handler. SetUp redirects the user's folders and installs the dialog responders before
 * OpenMainFrame creates a window. The input helpers send events to the top-level QWindow and then
 * process what is pending. A modal dialog blocks the code that opens it, so WhenDialogShows and
 * WhenQtDialogShows are called beforehand and act from a timer that fires inside the dialog's
 * event loop.
 */
#include "shell_test_support.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QInputMethodEvent>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include "answers.h"
#include "app.h"
#include "answers.h"
#include "app_folder.h"
#include "dialogs.h"
#include "edit.h"
#include "editor_frame.h"
#include "kit_widget.h"
#include "skin.h"
#include "voices.h"
#include "window_messages.h"
#include "zova_app.h"

namespace shell_test {

QString AppDir() { return QStringLiteral(SHELL_TEST_APP_DIR); }

void SaveScreenshot(CWnd* wnd, const QString& name) {
  const QString folder = QStringLiteral(SHELL_TEST_SCREENSHOTS);
  QDir().mkpath(folder);
  kit::ProcessEvents();
  // grab renders the widget itself, so windows lying over it don't show in the picture. A failed
  // save is reported but doesn't end the function.
  EXPECT_TRUE(wnd->GetWidget()->grab().save(folder + QLatin1Char('/') + name + QStringLiteral(".png")))
      << name.toStdString();
}

namespace {

// A child widget usually has no QWindow of its own, so the top-level widget's is used; it is null
// until that widget has been created natively.
QWindow* WindowOf(CWnd* wnd) { return wnd->GetWidget()->window()->windowHandle(); }

// The click is aimed at the top-level window, so the centre is given in its coordinates: a 21 by
// 11 control at (40, 10) has its centre at (10, 5) and yields (50, 15).
QPoint CentreInWindow(CWnd* control) {
  QWidget* widget = control->GetWidget();
  return widget->mapTo(widget->window(), widget->rect().center());
}

}  // namespace

void Click(CWnd* control) {
  ASSERT_NE(control, nullptr);
  QTest::mouseClick(WindowOf(control), Qt::LeftButton, Qt::NoModifier, CentreInWindow(control));
  kit::ProcessEvents();
}

void Key(CWnd* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
  QTest::keyClick(WindowOf(window), key, modifiers);
  kit::ProcessEvents();
}

void TypeInto(CWnd* edit, const QString& text) {
  Click(edit);
  QWindow* window = WindowOf(edit);
  // End followed by Shift+Home selects the whole line wherever the click put the caret.
  QTest::keyClick(window, Qt::Key_End);
  QTest::keyClick(window, Qt::Key_Home, Qt::ShiftModifier);
  QTest::keyClick(window, Qt::Key_Delete);
  for (QChar c : text) {
    if (c.unicode() < 128) {
      QTest::keyClick(window, c.toLatin1());
    } else {
      // No key press stands for such a character, so it is committed as an input method would do
      // it, to the widget that the click gave the focus.
      QInputMethodEvent typed;
      typed.setCommitString(QString(c));
      QCoreApplication::sendEvent(QApplication::focusWidget(), &typed);
    }
  }
  kit::ProcessEvents();
}

void WhenDialogShows(std::function<void(CZovaDialog&)> drive) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, drive] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* widget = dynamic_cast<kit::KitWidget*>(w);
      auto* dialog = widget && widget->isVisible() ? dynamic_cast<CZovaDialog*>(widget->Owner()) : nullptr;
      // A dialog can be visible before its modal loop runs; the next tick, 10 ms later, looks
      // again.
      if (!dialog || !kit::IsInModalLoop(dialog)) continue;
      // Stopped before drive runs, since drive may enter an event loop in which another tick would
      // call it a second time. The timer is deleted later because its own signal is still being
      // delivered.
      timer->stop();
      timer->deleteLater();
      drive(*dialog);
      return;
    }
  });
  timer->start();
}

void WhenQtDialogShows(std::function<bool(QWidget*)> wanted, std::function<void(QWidget*)> drive) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, wanted, drive] {
    QWidget* dialog = QApplication::activeModalWidget();
    // wanted is asked again on every tick until it accepts, so it should be quick and change
    // nothing.
    if (!dialog || !dialog->isVisible() || !wanted(dialog)) return;
    timer->stop();
    timer->deleteLater();
    drive(dialog);
  });
  timer->start();
}

QMenuBar* MenuBarOf(CWnd* window) { return window->State().menuBar; }

QAction* MenuItemNamed(QWidget* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->text() == text) return action;
  }
  return nullptr;
}

QMenu* ClickMenuItem(QWidget* menu, const QString& text) {
  QAction* action = MenuItemNamed(menu, text);
  if (!action) return nullptr;
  auto* bar = qobject_cast<QMenuBar*>(menu);
  // QMenuBar and QMenu share no base with actionGeometry; a widget that is not a menu bar is taken
  // to be a QMenu without a check.
  const QRect place = bar ? bar->actionGeometry(action) : static_cast<QMenu*>(menu)->actionGeometry(action);
  QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
  QMenu* opened = action->menu();
  // A popup that isn't visible within two seconds gives null, as do a missing item and one without
  // a submenu.
  if (opened && !QTest::qWaitFor([opened] { return opened->isVisible(); }, 2000)) return nullptr;
  return opened;
}

void PrintTo(const Reached& r, std::ostream* os) { *os << "{" << r.message << ", " << r.id << ", " << r.source << "}"; }

const std::vector<LibUIDK::UIWNDHANDLERENTRY>& RecordingHandler::GetHandlerTable() const {
  // Built on the first call and shared by every later handler, so nothing that differs between
  // instances belongs in it.
  static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table = [this] {
    std::vector<LibUIDK::UIWNDHANDLERENTRY> entries = CMainFrameHandler::GetHandlerTable();
    entries.push_back(Message(WM_OPEN_PROJECT_FILE, &RecordingHandler::RecordOpen));
    entries.push_back(Message(WM_OPEN_DOCUMENT_FILE, &RecordingHandler::RecordOpen));
    entries.push_back(Message(WM_VERSION_CHECKED, &RecordingHandler::RecordVersion));
    // The range covers every id that the low word of wParam can hold.
    entries.push_back(CommandRange(0, 0xFFFF, &RecordingHandler::RecordCommand));
    return entries;
  }();
  return table;
}

int RecordingHandler::RecordCommand(CWnd*, WPARAM wParam, LPARAM) {
  // A wParam of 0x00018003 is noted as id 0x8003 with source 1.
  reached.push_back({WM_COMMAND, LOWORD(wParam), HIWORD(wParam)});
  return swallowCommands ? 1 : 0;
}

int RecordingHandler::RecordOpen(CWnd*, WPARAM, LPARAM lParam) {
  openedPaths.push_back(reinterpret_cast<const char16_t*>(lParam));
  return 0;
}

int RecordingHandler::RecordVersion(CWnd*, WPARAM wParam, LPARAM) {
  versionsHeard.push_back(static_cast<int>(wParam));
  return 0;
}

// Set in the constructor, so messages sent during creation are already recorded and the cast in
// Recorder() holds.
RecordingMainFrame::RecordingMainFrame() { SetHandler(std::make_unique<RecordingHandler>()); }

void ShellTest::SetUp() {
  qputenv("XDG_DATA_HOME", dataHome.path().toUtf8());
  qputenv("XDG_CONFIG_HOME", configHome.path().toUtf8());
  // The file dialogs start at home: a folder of the test's own.
  qputenv("HOME", home.path().toUtf8());
  // The responder captures this fixture, so TearDown must remove it before the fixture goes.
  kit::SetMessageBoxResponder([this](const kit::MessageBoxRequest& r) {
    messages.push_back(r.text);
    return answer;
  });
  // No file dialog of a person's desktop ever waits in a test.
  kit::SetFileDialogResponder([](const kit::FileDialogRequest&) { return kit::FileDialogAnswer{IDCANCEL, CString()}; });
  const QString skin = AppDir() + QStringLiteral("/Skins/Zova/the.xui");
  ASSERT_EQ(InitKitSkin(kit::FromQString(skin)), 0);
  PrepareDesktop();
  SetProgramFolder(AppDir().toStdU16String());
  EnterWorkFolder();
  // These lists are global and would otherwise carry one test's voices into the next.
  for (auto* list : {&g_songVoiceNames, &g_songVoiceFolders, &g_speechVoiceNames, &g_speechVoiceFolders}) list->clear();
  // As the program starts.
  SetQuantizeSetting(16);
  SetGridSetting(16);
}

void ShellTest::OpenMainFrame() {
  frame = std::make_unique<RecordingMainFrame>();
  ASSERT_TRUE(CreateMainFrame(frame.get()));
  frame->ShowWindow(SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetWidget()));
  // Drops what creating and showing the window caused, so Heard() starts with the test's own
  // input.
  frame->Recorder().reached.clear();
}

void ShellTest::ReopenMainFrame() {
  // The old window is gone before the new one is made. The temporary folders stay, so what the
  // first one saved there is still present for the second.
  frame.reset();
  messages.clear();
  answer = IDOK;
  SetQuantizeSetting(16);
  SetGridSetting(16);
  OpenMainFrame();
}

void AddUndoableTempo(CZovaDoc& doc, int tick, int bpmX100) {
  auto* tempo = new Tempo{tick, bpmX100};
  doc.AddTempo(tempo);
  // The action holds the same pointer as the document, so the undo step refers to the very mark
  // that was added.
  CZovaAction added;
  added.kind = ACTION_TEMPO_ADD;
  added.tempo = tempo;
  doc.PushAction(added);
}

void ShellTest::WriteSettings(const std::vector<std::pair<QString, QByteArray>>& values) {
  QDir().mkpath(configHome.filePath(QStringLiteral("Zova")));
  QFile file(configHome.filePath(QStringLiteral("Zova/settings.ini")));
  // The file is replaced whole, so keys from an earlier call are lost. Values are written
  // unescaped: the pair "a" and "8" becomes the line "a=8".
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  QByteArray text = "[General]\n";
  for (const auto& [key, value] : values) text += key.toUtf8() + '=' + value + '\n';
  file.write(text);
}

void ShellTest::TearDown() {
  // The window is destroyed while the skin and the responders are still in place.
  frame.reset();
  ReleaseKitSkin();
  kit::SetMessageBoxResponder(nullptr);
  kit::SetFileDialogResponder(nullptr);
  kit::SetPopupResponder(nullptr);
  // realHome was read when the fixture was constructed, before SetUp changed HOME.
  qputenv("HOME", realHome);
}

}  // namespace shell_test
