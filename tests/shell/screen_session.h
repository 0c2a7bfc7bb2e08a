// The installed program run as a user runs it, on a real X server, with
// temporary XDG folders and the null sound sink; windows are found and
// driven with xdotool's real X input events.
#pragma once

#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <vector>

namespace shell_test {

// The tool's standard output, trimmed.
QString RunTool(const QString& program, const QStringList& arguments);

struct XWindow {
  QString id;
  QString name;
  QString type;  // the window type's last word: NORMAL, DIALOG, POPUP_MENU...
  QRect rect;
};

// Visible top-level windows of the process.
std::vector<XWindow> VisibleWindows(qint64 pid);

class ProgramSession {
public:
  // Started from `folder`, with `arguments` on its command line.
  bool Start(const QString& folder, const QStringList& arguments, const QString& pace = {});
  // The first visible window `wanted` takes, waited for while the program runs.
  std::optional<XWindow> WaitForWindow(const std::function<bool(const XWindow&)>& wanted, int timeoutMs = 20000);
  std::optional<XWindow> WaitForMainWindow() { return WaitForWindow(IsMainWindow); }
  // Every window of the program carries its name; the main window is the
  // wide one (the splash is 720 wide), a message box a low dialog.
  static bool IsMainWindow(const XWindow& w) { return w.name == QStringLiteral("Zova") && w.rect.width() >= 1000; }
  static bool IsMessageBox(const XWindow& w) {
    return w.name == QStringLiteral("Zova") && w.type == QStringLiteral("DIALOG") && w.rect.height() < 300;
  }
  static bool IsMenu(const XWindow& w) { return w.type.endsWith(QStringLiteral("_MENU")); }
  // Waits for a message box and answers it with its default button.
  bool AnswerMessageBox();

  QTemporaryDir data, config, home;  // XDG_DATA_HOME, XDG_CONFIG_HOME, HOME
  QProcess zova;
};

// Keys (xdotool names) and text typed into the window that has the focus.
void PressKeys(const QStringList& keys);
void TypeText(const QString& text);
void FocusWindow(const XWindow& window);
void ClickAt(int x, int y);
// A picture of the whole X screen into the build's screenshot folder.
bool SaveScreen(const QString& name);

}  // namespace shell_test
