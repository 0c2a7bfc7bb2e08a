// The version check against a real HTTP server on this machine, the update
// command's answers, the start-up offer, and the help and home-page pages.
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include "answers.h"
#include "app.h"
#include "shell.h"
#include "shell_test_support.h"
#include "window_messages.h"

namespace shell_test {
namespace {

// python3's own HTTP server over a temporary folder, on a free local port.
class LocalHttpServer {
public:
  // Port 0 lets the system pick a free port. The probe has to be closed again before python3 can
  // bind that same number.
  LocalHttpServer() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    port = probe.serverPort();
    probe.close();
    server.start(QStringLiteral("python3"),
                 {QStringLiteral("-m"), QStringLiteral("http.server"), QString::number(port), QStringLiteral("--bind"),
                  QStringLiteral("127.0.0.1"), QStringLiteral("--directory"), root.path()});
    QElapsedTimer waited;
    waited.start();
    // python3 needs a moment before it listens, so a connection is tried for up to 200 ms, then
    // again after 50 ms, for about ten seconds in all. The first success ends the constructor; a
    // time-out is recorded without a fatal assertion, which GoogleTest does not allow in a
    // constructor.
    while (waited.elapsed() < 10000) {
      QTcpSocket socket;
      socket.connectToHost(QHostAddress::LocalHost, port);
      if (socket.waitForConnected(200)) return;
      QTest::qWait(50);
    }
    ADD_FAILURE() << "the HTTP server did not start";
  }
  // The process is ended before the members go. They are destroyed in reverse order, so the folder
  // it serves is removed last.
  ~LocalHttpServer() {
    server.terminate();
    server.waitForFinished(3000);
  }
  // The version page's reply; none gives 404.
  void Reply(const QByteArray* body) {
    // The old page is removed first, so a null body leaves no folder and the server answers 404.
    // With a body, index.html is the name http.server looks for when a folder is requested.
    const QString folder = root.filePath(QStringLiteral("download/zova/getversion"));
    QDir(folder).removeRecursively();
    if (!body) return;
    QDir().mkpath(folder);
    QFile page(folder + QStringLiteral("/index.html"));
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(*body);
  }
  QByteArray Address() const { return "http://127.0.0.1:" + QByteArray::number(port) + "/"; }

  QTemporaryDir root;
  QProcess server;
  quint16 port = 0;
};

// Pages the program opens are collected in a list instead of reaching a browser. GoogleTest builds
// the fixture anew for each test, so each one has its own server, port and empty list.
class VersionTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    kit::SetUrlOpener([this](const QString& url) {
      opened.push_back(url);
      return true;
    });
  }
  void TearDown() override {
    // The opener captures this fixture, so it must be taken out before the fixture is destroyed.
    kit::SetUrlOpener(nullptr);
    ShellTest::TearDown();
  }
  // Both page addresses are written whatever the server is, so an empty server takes away the
  // version check alone.
  void Serve(const QByteArray& server) {
    WriteSettings(
        {{"version_server", server}, {"home_page", "https://home.example/"}, {"web_site", "https://site.example/"}});
  }
  // The version stands at bytes 18 to 21.
  static QByteArray Reply(const char* version) { return QByteArray("status: ok;latest:") + version + "\n"; }

  LocalHttpServer http;
  std::vector<QString> opened;
};

TEST_F(VersionTest, TheUpdateCommandAnswersFromTheServersReply) {
  const CString newer = u"找到新版本，是否前往更新页面？";
  const CString latest = u"您使用的已是最新版本";
  const CString network = u"网络错误，请检查网络连接状况！";
  // The table below keeps pointers to these replies, so they are named locals that outlive it.
  const QByteArray reply2103 = Reply("2103");
  const QByteArray reply2102 = Reply("2102") + "ZOVA-REPLY-TEXT";
  // The text before the version is 18 bytes long, so 21 bytes keep "210" and lose the last digit.
  const QByteArray short21 = Reply("2103").left(21);
  const QByteArray letter = Reply("21x3");
  struct Case {
    const char* name;
    const QByteArray* body;  // null: 404
    int answer;
    std::vector<CString> messages;
    std::vector<QString> opened;
  };
  const Case cases[] = {
      {"2103, Yes", &reply2103, IDYES, {newer}, {QStringLiteral("https://home.example/")}},
      {"2103, No", &reply2103, IDNO, {newer}, {}},
      {"2102", &reply2102, IDOK, {latest}, {}},
      {"21 bytes", &short21, IDOK, {latest}, {}},
      {"a letter among the digits reads 21", &letter, IDOK, {latest}, {}},
      {"404", nullptr, IDOK, {network}, {}},
  };
  Serve(http.Address());
  OpenMainFrame();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    http.Reply(c.body);
    messages.clear();
    opened.clear();
    answer = c.answer;
    testing::internal::CaptureStdout();
    // The messages and opened pages are compared right after this call, with no wait: the command
    // has to fetch, ask and open before SendMessage returns. That is why the answer is set
    // beforehand.
    frame->SendMessage(WM_COMMAND, ID_HELP_CHECK_UPDATE);
    EXPECT_EQ(testing::internal::GetCapturedStdout().find("ZOVA-REPLY-TEXT"), std::string::npos)
        << "nothing of the reply is printed";
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(opened, c.opened);
  }
}

TEST_F(VersionTest, WithoutAServerOrAnAnswerTheCommandSaysSo) {
  QTcpServer silent;  // takes the connection and never answers
  ASSERT_TRUE(silent.listen(QHostAddress::LocalHost, 0));
  struct Case {
    const char* name;
    QByteArray server;
    CString message;
  };
  const Case cases[] = {
      {"no server set", "", u"没有设置更新服务器，无法检查更新。"},
      {"a server that never answers", "http://127.0.0.1:" + QByteArray::number(silent.serverPort()),
       u"网络错误，请检查网络连接状况！"},
      {"nothing listening", "http://127.0.0.1:1", u"网络错误，请检查网络连接状况！"},
      {"not an http address", "file:///etc/passwd", u"网络错误，请检查网络连接状况！"},
  };
  OpenMainFrame();
  // The answer shows under the ordinary cursor: the wait cursor goes with
  // the wait.
  bool waitCursorOverTheAnswer = false;
  // Replaces the fixture's responder, because the cursor has to be looked at while the box is
  // being answered; after the command it would be too late. The flag is not reset between cases,
  // so one wait cursor also fails the cases after it.
  kit::SetMessageBoxResponder([&](const kit::MessageBoxRequest& r) {
    messages.push_back(r.text);
    waitCursorOverTheAnswer = waitCursorOverTheAnswer || QApplication::overrideCursor();
    return IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The frame is opened once and the server changed under it, so the command must read the
    // setting each time it runs.
    Serve(c.server);
    messages.clear();
    QElapsedTimer took;
    took.start();
    frame->SendMessage(WM_COMMAND, ID_HELP_CHECK_UPDATE);
    EXPECT_EQ(messages, std::vector<CString>{c.message});
    EXPECT_FALSE(waitCursorOverTheAnswer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The request's time-outs end the wait; a hang would fail here.
    EXPECT_LT(took.elapsed(), 20000);
  }
}

TEST_F(VersionTest, StartUpSpeaksOnlyOfANewerVersion) {
  const QByteArray reply2103 = Reply("2103");
  const QByteArray reply2102 = Reply("2102");
  struct Case {
    const char* name;
    QByteArray server;
    const QByteArray* body;
    std::vector<CString> messages;
  };
  const Case cases[] = {
      {"newer", http.Address(), &reply2103, {u"找到新版本，是否前往更新页面？"}},
      {"the same", http.Address(), &reply2102, {}},
      {"404", http.Address(), nullptr, {}},
      {"no server set", "", &reply2103, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Serve(c.server);
    http.Reply(c.body);
    messages.clear();
    answer = IDNO;
    // The check belongs to opening the frame, so each case writes its settings and reply first and
    // gets a frame of its own.
    OpenMainFrame();
    // This refers to a list inside the frame and must not be used after the reset below.
    const std::vector<int>& heard = frame->Recorder().versionsHeard;
    if (c.server.isEmpty()) {
      kit::ProcessEvents();
      EXPECT_TRUE(heard.empty()) << "nothing is asked without a server";
    } else {
      // Waiting for the recorded answer matters most where no message is expected: an empty list
      // seen before the answer came would prove nothing.
      ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 20000)) << "the answer never came";
    }
    EXPECT_EQ(messages, c.messages);
    frame.reset();
  }
}

TEST_F(VersionTest, AStartUpCheckWithoutAnAnswerDelaysNothing) {
  // Held by pointer so that the server can be destroyed in the middle of the test, which drops the
  // waiting connection.
  auto silent = std::make_unique<QTcpServer>();  // takes the connection and never answers
  ASSERT_TRUE(silent->listen(QHostAddress::LocalHost, 0));
  Serve("http://127.0.0.1:" + QByteArray::number(silent->serverPort()));
  OpenMainFrame();
  ASSERT_TRUE(QTest::qWaitFor([&] { return silent->hasPendingConnections(); }, 10000)) << "the check asked nothing";
  // Shown, and taking input, while the request waits.
  Key(frame.get(), Qt::Key_F2);
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_ARROW, IDC_RAD_RUBBER), IDC_RAD_ARROW);
  // Released, the request fails; a failure at start-up says nothing.
  silent.reset();
  const std::vector<int>& heard = frame->Recorder().versionsHeard;
  ASSERT_TRUE(QTest::qWaitFor([&] { return !heard.empty(); }, 20000));
  // A failed check is recorded as a negative number in the place of a version.
  EXPECT_LT(heard[0], 0);
  EXPECT_TRUE(messages.empty());
}

TEST_F(VersionTest, HelpAndTheLogoOpenTheirPages) {
  Serve(http.Address());
  OpenMainFrame();
  // F1 leads to web_site and both buttons to home_page, so the expected list holds the home page
  // twice, in the order of the clicks.
  Key(frame.get(), Qt::Key_F1);
  Click(frame->logoButton);
  Click(frame->adButton);
  EXPECT_EQ(opened,
            (std::vector<QString>{QStringLiteral("https://site.example/"), QStringLiteral("https://home.example/"),
                                  QStringLiteral("https://home.example/")}));
  // Without the settings nothing is opened; F1 says why.
  Serve("");
  // The call before this one still names both pages; writing an empty set is what leaves F1 and
  // the logo without an address.
  WriteSettings({});
  opened.clear();
  Key(frame.get(), Qt::Key_F1);
  Click(frame->logoButton);
  EXPECT_TRUE(opened.empty());
  // The messages were not cleared above, so the single entry also shows that opening the three
  // pages brought up no box and that the logo without an address stays silent.
  EXPECT_EQ(messages, std::vector<CString>{u"没有设置帮助网址，无法打开帮助。"});
}

}  // namespace
}  // namespace shell_test
