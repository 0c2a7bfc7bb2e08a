// The installed program started as a user starts it, on a real X server:
// its main window comes, a picture of the screen is saved, and its menu
// closes it cleanly.
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include "project_file.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

QString RunTool(const QString& program, const QStringList& arguments) {
  QProcess p;
  p.start(program, arguments);
  p.waitForFinished(10000);
  return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

// The window id of the main window once it shows, or an empty text.
QString WaitForMainWindow(QProcess& zova) {
  for (int i = 0; i < 200 && zova.state() == QProcess::Running; ++i) {
    const QString found = RunTool(QStringLiteral("xdotool"), {"search", "--onlyvisible", "--name", "^Zova$"});
    if (!found.isEmpty()) return found.split(QLatin1Char('\n')).last();
    QTest::qWait(100);
  }
  return {};
}

TEST(ShellSmoke, TheInstalledProgramStartsShowsItsWindowAndClosesByItsMenu) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  QTemporaryDir data, config, work;
  // The project named on the command line is opened.
  const QString project = work.filePath(QStringLiteral("歌曲.zvp"));
  {
    CZovaDoc doc;
    doc.CreateDefaultContent();
    ASSERT_EQ(WriteProject(&doc, project.toStdU16String()), PROJECT_WRITTEN);
  }
  QProcess zova;
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert(QStringLiteral("XDG_DATA_HOME"), data.path());
  env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
  env.insert(QStringLiteral("SINVOX_AUDIO"), QStringLiteral("null"));
  env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
  zova.setProcessEnvironment(env);
  // Started from another folder: the program finds its files by itself.
  zova.setWorkingDirectory(work.path());
  zova.start(AppDir() + QStringLiteral("/zova"), {project});
  ASSERT_TRUE(zova.waitForStarted());
  const QString window = WaitForMainWindow(zova);
  ASSERT_FALSE(window.isEmpty()) << zova.readAllStandardError().toStdString();
  QTest::qWait(500);
  // Its working folder is its own tree's, not the caller's.
  const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(zova.processId())).canonicalFilePath();
  EXPECT_EQ(cwd, QFileInfo(AppDir() + QStringLiteral("/work")).canonicalFilePath());
  const QString shot = QStringLiteral(SHELL_TEST_SCREENSHOTS) + QStringLiteral("/zova_screen.png");
  QDir().mkpath(QStringLiteral(SHELL_TEST_SCREENSHOTS));
  QFile::remove(shot);
  RunTool(QStringLiteral("ffmpeg"), {"-loglevel", "quiet", "-f", "x11grab", "-i", qEnvironmentVariable("DISPLAY"), "-frames:v", "1", shot});
  EXPECT_TRUE(QFile::exists(shot));
  // 文件 (the first menu), then its last item 退出.
  const QString geometry = RunTool(QStringLiteral("xdotool"), {"getwindowgeometry", "--shell", window});
  int x = 0, y = 0;
  for (const QString& line : geometry.split(QLatin1Char('\n'))) {
    if (line.startsWith(QStringLiteral("X="))) x = line.mid(2).toInt();
    if (line.startsWith(QStringLiteral("Y="))) y = line.mid(2).toInt();
  }
  // A slow machine may open the menu late: the keys then reach the main
  // window, where they do nothing, and the choice is made again.
  for (int attempt = 0; attempt < 5 && zova.state() == QProcess::Running; ++attempt) {
    RunTool(QStringLiteral("xdotool"), {"mousemove", QString::number(x + 20), QString::number(y + 8), "click", "1"});
    QTest::qWait(500 * (attempt + 1));
    RunTool(QStringLiteral("xdotool"), {"key", "Up", "Return"});
    zova.waitForFinished(3000);
  }
  ASSERT_EQ(zova.state(), QProcess::NotRunning) << "the menu's exit did not close the program";
  EXPECT_EQ(zova.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(zova.exitCode(), 0);
  // The file type was registered in the test's own data folder.
  EXPECT_TRUE(QDir(data.path()).exists(QStringLiteral("mime/packages")) || QDir(data.path()).exists(QStringLiteral("applications")));
}

}  // namespace
}  // namespace shell_test
