/*
 * Runs the program as a separate process and works it from outside through xdotool, xprop and
 * ffmpeg. RunTool carries each query and input and blocks until the tool ends, so a failed tool
 * shows up only as missing text. WaitForWindow polls VisibleWindows until a predicate takes a
 * window, which is then focused so that keys reach it. Start has to come first, because the
 * polling ends at once when the process isn't running.
 */
#include "screen_session.h"

#include <algorithm>

#include <QDir>
#include <QFile>
#include <QTest>

namespace shell_test {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  // Waits ten seconds at most. After a timeout the text read so far is returned, and the
  // destructor of p kills the tool.
  p.waitForFinished(10000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

namespace {

XWindow Describe(const QString& id) {
  // "_NET_WM_WINDOW_TYPE(ATOM) = _NET_WM_WINDOW_TYPE_DIALOG, ..."
  const QString types = RunTool(QStringLiteral("xprop"), {"-id", id, "_NET_WM_WINDOW_TYPE"});
  // The trailing underscore keeps the property's own name from matching. "... =
  // _NET_WM_WINDOW_TYPE_POPUP_MENU, _NET_WM_WINDOW_TYPE_NORMAL" gives "POPUP_MENU, " and then
  // "POPUP_MENU"; a window without the property gives an empty type.
  const QString type =
      types.section(QStringLiteral("_NET_WM_WINDOW_TYPE_"), 1, 1).section(QLatin1Char(','), 0, 0).trimmed();
  XWindow w{id, RunTool(QStringLiteral("xdotool"), {"getwindowname", id}), type, {}};
  int x = 0, y = 0, width = 0, height = 0;
  for (const QString& line :
       RunTool(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", id}).split(QLatin1Char('\n'))) {
    // "WIDTH=720" gives "720"; a line that never comes leaves its number at 0.
    const QString value = line.section(QLatin1Char('='), 1);
    if (line.startsWith(QStringLiteral("X="))) x = value.toInt();
    if (line.startsWith(QStringLiteral("Y="))) y = value.toInt();
    if (line.startsWith(QStringLiteral("WIDTH="))) width = value.toInt();
    if (line.startsWith(QStringLiteral("HEIGHT="))) height = value.toInt();
  }
  w.rect = QRect(x, y, width, height);
  return w;
}

}  // namespace

std::vector<XWindow> VisibleWindows(qint64 pid) {
  std::vector<XWindow> windows;
  const QString found = RunTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--pid", QString::number(pid)});
  // Without SkipEmptyParts an empty search result would split into one empty id.
  for (const QString& id : found.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) windows.push_back(Describe(id));
  return windows;
}

bool ProgramSession::Start(const QString& folder, const QStringList& arguments, const QString& pace) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  env.insert(QStringLiteral("HOME"), home.path());
  env.insert(QStringLiteral("SINVOX_AUDIO"), QStringLiteral("null"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  // With an empty pace, a value inherited from the test's own environment stays.
  if (!pace.isEmpty()) env.insert(QStringLiteral("SINVOX_PACE"), pace);
  zova.setProcessEnvironment(env);
  // What the program says on its error stream (a sanitizer's report among
  // it) reaches the test's log.
  zova.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  zova.setWorkingDirectory(folder);
  zova.start(QStringLiteral(SHELL_TEST_APP_DIR) + QStringLiteral("/zova"), arguments);
  return zova.waitForStarted();
}

std::optional<XWindow> ProgramSession::WaitForWindow(const std::function<bool(const XWindow&)>& wanted, int timeoutMs) {
  // Only the pauses are counted, not the time the tools take: 20000 means at most 200 rounds.
  for (int waited = 0; waited < timeoutMs && zova.state() == QProcess::Running; waited += 100) {
    for (const XWindow& w : VisibleWindows(zova.processId())) {
      if (wanted(w)) return w;
    }
    // The wait runs the event loop, through which zova learns that its process has ended.
    QTest::qWait(100);
  }
  return std::nullopt;
}

bool ProgramSession::AnswerMessageBox() {
  const std::optional<XWindow> box = WaitForWindow(IsMessageBox);
  if (!box) return false;
  // Return goes to the window with the focus, so the box must have it first.
  FocusWindow(*box);
  PressKeys({"Return"});
  return true;
}

void PressKeys(const QStringList& keys) {
  RunTool(QStringLiteral("xdotool"), QStringList{"key", "--delay", "60"} + keys);
}

// A character that no key carries is typed through a key that xdotool maps
// for it and maps back at once; a busy program may read the key after that,
// so such text is typed slowly.
void TypeText(const QString& text) {
  const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
  RunTool(QStringLiteral("xdotool"), {"type", "--delay", ascii ? "20" : "150", text});
}

void FocusWindow(const XWindow& window) {
  RunTool(QStringLiteral("xdotool"), {"windowfocus", window.id});
  QTest::qWait(100);
}

void ClickAt(int x, int y) {
  RunTool(QStringLiteral("xdotool"), {"mousemove", QString::number(x), QString::number(y), "click", "1"});
}

bool SaveScreen(const QString& name) {
  const QString shot = QStringLiteral(SHELL_TEST_SCREENSHOTS) + QLatin1Char('/') + name + QStringLiteral(".png");
  QDir().mkpath(QStringLiteral(SHELL_TEST_SCREENSHOTS));
  // An older picture would make the check below succeed even if ffmpeg wrote nothing.
  QFile::remove(shot);
  RunTool(QStringLiteral("ffmpeg"),
          {"-loglevel", "quiet", "-f", "x11grab", "-i", qEnvironmentVariable("DISPLAY"), "-frames:v", "1", shot});
  return QFile::exists(shot);
}

}  // namespace shell_test
