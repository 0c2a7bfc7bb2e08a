// The installed program started as a user starts it, on a real X server:
// its main window comes, a picture of the screen is saved, and its menu
// closes it cleanly.
#include <QDir>
#include <QFileInfo>
#include <QTest>

#include "project_file.h"
#include "screen_session.h"
#include "shell_test_support.h"

namespace shell_test {
namespace {

TEST(ShellSmoke, TheInstalledProgramStartsShowsItsWindowAndClosesByItsMenu) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  QTemporaryDir work;
  // The project named on the command line is opened.
  const QString project = work.filePath(QStringLiteral("歌曲.zvp"));
  {
    CZovaDoc doc;
    doc.CreateDefaultContent();
    ASSERT_EQ(WriteProject(&doc, project.toStdU16String()), PROJECT_WRITTEN);
  }
  ProgramSession session;
  QProcess& zova = session.zova;
  // Started from another folder: the program finds its files by itself.
  ASSERT_TRUE(session.Start(work.path(), {project}));
  const std::optional<XWindow> window = session.WaitForMainWindow();
  ASSERT_TRUE(window) << "no main window; its error stream is above";
  QTest::qWait(500);
  // Its working folder is its own tree's, not the caller's.
  const QString cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(zova.processId())).canonicalFilePath();
  EXPECT_EQ(cwd, QFileInfo(AppDir() + QStringLiteral("/work")).canonicalFilePath());
  EXPECT_TRUE(SaveScreen(QStringLiteral("zova_screen")));
  // 文件 (the first menu), then its last item 退出.
  // A slow machine may open the menu late: the keys then reach the main
  // window, where they do nothing, and the choice is made again.
  for (int attempt = 0; attempt < 5 && zova.state() == QProcess::Running; ++attempt) {
    ClickAt(window->rect.x() + 20, window->rect.y() + 8);
    QTest::qWait(500 * (attempt + 1));
    PressKeys({"Up", "Return"});
    zova.waitForFinished(3000);
  }
  ASSERT_EQ(zova.state(), QProcess::NotRunning) << "the menu's exit did not close the program";
  EXPECT_EQ(zova.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(zova.exitCode(), 0);
  // The file type was registered in the test's own data folder.
  EXPECT_TRUE(QDir(session.data.path()).exists(QStringLiteral("mime/packages")) ||
              QDir(session.data.path()).exists(QStringLiteral("applications")));
}

}  // namespace
}  // namespace shell_test
