// The clipboard round trip, dropped files and the shell's services.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <cstring>

#include "answers.h"
#include "clipboard.h"
#include "control_wnd.h"
#include "drop_files.h"
#include "parent_wnd.h"
#include "shell.h"
#include "skin.h"

namespace {

using ClipboardTest = ControlsTest;

// The block holds raw pointers, which mean something only inside this process. The test therefore
// checks both that the bytes come back unchanged and that the system clipboard shows nothing but a
// format marked with this run.
TEST_F(ClipboardTest, ARegisteredFormatRoundTripsWithinTheProgramOnly) {
  const UINT format = RegisterClipboardFormat(u"CF_IUINOTE");
  // Registered formats are numbered from 0xC000 up, and the same name gives the same number again.
  EXPECT_GE(format, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat(u"CF_IUINOTE"), format);
  EXPECT_NE(RegisterClipboardFormat(u"CF_OTHER"), format);

  ASSERT_TRUE(OpenClipboard(parent.GetSafeHwnd()));
  EXPECT_FALSE(OpenClipboard(nullptr));  // another owner while it is open
  ASSERT_TRUE(EmptyClipboard());
  // One count byte and two pointers: 17 bytes where a pointer takes 8.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1 + 2 * sizeof(void*));
  auto* bytes = static_cast<BYTE*>(GlobalLock(block));
  bytes[0] = 1;
  const void* notes[2] = {&parent, &format};
  // The pointers start at offset 1, which is not aligned for them, so they are copied as bytes.
  std::memcpy(bytes + 1, notes, sizeof notes);
  GlobalUnlock(block);
  ASSERT_EQ(SetClipboardData(format, block), block);
  // GlobalFree returns the handle when it fails and null when it succeeds, so getting the block
  // back means the free was refused.
  EXPECT_EQ(GlobalFree(block), block);  // the clipboard holds it now
  ASSERT_TRUE(CloseClipboard());
  EXPECT_FALSE(EmptyClipboard());  // closed

  // What reaches the system clipboard is private to this run.
  const QStringList formats = QGuiApplication::clipboard()->mimeData()->formats();
  // Exactly one format: no text or other readable copy goes out beside it.
  ASSERT_EQ(formats.size(), 1);
  EXPECT_TRUE(formats[0].startsWith("application/x-zova-clip-"));
  EXPECT_TRUE(formats[0].contains(";run="));

  ASSERT_TRUE(IsClipboardFormatAvailable(format));
  ASSERT_TRUE(OpenClipboard(parent.GetSafeHwnd()));
  // The block still belongs to the clipboard, so it is locked and read here but not freed. It must
  // not be used after the EmptyClipboard below.
  auto* got = static_cast<HGLOBAL>(GetClipboardData(format));
  ASSERT_NE(got, nullptr);
  ASSERT_EQ(GlobalSize(got), 1 + 2 * sizeof(void*));
  const auto* read = static_cast<const BYTE*>(GlobalLock(got));
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(std::memcmp(read + 1, notes, sizeof notes), 0);
  GlobalUnlock(got);
  ASSERT_TRUE(EmptyClipboard());
  EXPECT_EQ(GetClipboardData(format), nullptr);
  CloseClipboard();
  EXPECT_FALSE(IsClipboardFormatAvailable(format));
}

TEST_F(ClipboardTest, AnotherOwnerTakesTheDataAway) {
  const UINT format = RegisterClipboardFormat(u"CF_IUINOTE");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  SetClipboardData(format, GlobalAlloc(GHND, 5));
  CloseClipboard();
  ASSERT_TRUE(IsClipboardFormatAvailable(format));
  // Setting the text straight through Qt goes around OpenClipboard and stands in for another
  // program taking the clipboard.
  QGuiApplication::clipboard()->setText("from elsewhere");
  EXPECT_FALSE(IsClipboardFormatAvailable(format));
  // Not open: the block stays the caller's.
  const HGLOBAL block = GlobalAlloc(GHND, 5);
  EXPECT_EQ(SetClipboardData(format, block), nullptr);
  // Null means the block was freed, so the failed SetClipboardData did not take it over.
  EXPECT_EQ(GlobalFree(block), nullptr);
}

// Counts the updates and, from inside the handler, looks whether the format is present. That works
// only if the clipboard is already closed again when the notice arrives.
class ClipboardListener : public ParentWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CLIPBOARDUPDATE) {
      ++updates;
      // A listener may read the clipboard at once.
      if (OpenClipboard(GetSafeHwnd())) {
        held = GetClipboardData(format) != nullptr;
        CloseClipboard();
      }
      return 0;
    }
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  // The name gives the same number as in the other tests, so blocks put under it are found.
  UINT format = RegisterClipboardFormat(u"CF_IUINOTE");
  int updates = 0;
  // Keeps the answer of the latest update that could open the clipboard.
  bool held = false;
};

// A listener hears of each change, this program's once it closes the
// clipboard and another's as it comes; reads and a destroyed listener
// are not told.
TEST_F(ClipboardTest, ListenersHearOfEveryChange) {
  ClipboardListener listener;
  ASSERT_TRUE(listener.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
  ASSERT_TRUE(AddClipboardFormatListener(listener.GetSafeHwnd()));
  // Makes one change: open, empty, perhaps add a block, close. A failed ASSERT_TRUE leaves only
  // this lambda, not the test.
  const auto put = [&](bool withBlock) {
    const int before = listener.updates;
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    if (withBlock) SetClipboardData(listener.format, GlobalAlloc(GHND, 5));
    EXPECT_EQ(listener.updates, before) << "nothing is told while the clipboard is open";
    CloseClipboard();
  };
  put(true);
  EXPECT_EQ(listener.updates, 1);
  // True only if the listener managed to open the clipboard within its own notice.
  EXPECT_TRUE(listener.held);
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
  EXPECT_EQ(listener.updates, 1) << "a read changes nothing";
  QGuiApplication::clipboard()->setText("from elsewhere");
  // No events are processed in between, so the notice must come during setText itself.
  EXPECT_EQ(listener.updates, 2);
  EXPECT_FALSE(listener.held);
  listener.updates = 0;
  // Emptying without adding anything still counts as a change.
  put(false);
  EXPECT_EQ(listener.updates, 1) << "emptied";
  EXPECT_TRUE(RemoveClipboardFormatListener(listener.GetSafeHwnd()));
  put(true);
  EXPECT_EQ(listener.updates, 1);
  ASSERT_TRUE(AddClipboardFormatListener(listener.GetSafeHwnd()));
  // Destroyed while still registered: this alone must end the notices, and the count stays at 1
  // after the next change.
  listener.DestroyWindow();
  put(true);
  EXPECT_EQ(listener.updates, 1);
  EXPECT_FALSE(AddClipboardFormatListener(listener.GetSafeHwnd()));
  put(false);  // the clipboard gives its last block back
}

// Copies all it needs out of the drop inside the handler, because DragFinish releases the handle
// and the test reads the results later.
class DropTarget : public ParentWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_DROPFILES) {
      auto drop = reinterpret_cast<HDROP>(wParam);
      // The index 0xFFFFFFFF asks for the number of files instead of a name.
      count = DragQueryFile(drop, 0xFFFFFFFF, nullptr, 0);
      // Room for seven characters and the terminator, so a longer path is cut: "/tmp/" and two
      // more characters.
      char16_t buffer[8];
      copied = DragQueryFile(drop, 0, buffer, 8);
      first = buffer;
      DragQueryPoint(drop, &point);
      DragFinish(drop);
      return 0;
    }
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  UINT count = 0;
  UINT copied = 0;
  CString first;
  POINT point{};
};

TEST(DroppedFiles, ADropOfLocalFilesBecomesWmDropFiles) {
  DropTarget target;
  ASSERT_TRUE(
      target.CreateEx(WS_EX_ACCEPTFILES, nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 200, 100), nullptr, 0));
  QWidget* w = target.GetWidget();
  EXPECT_TRUE(w->acceptDrops());
  QMimeData data;
  data.setUrls(
      {QUrl::fromLocalFile("/tmp/歌曲工程.zvp"), QUrl("https://example.org/x"), QUrl::fromLocalFile("/tmp/b.zvp")});
  // Qt delivers a drop only to the widget that took the drag's entry.
  QDragEnterEvent enter(QPoint(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  // sendEvent delivers before it returns, so the outcome can be checked on the next line.
  QCoreApplication::sendEvent(w, &enter);
  EXPECT_TRUE(enter.isAccepted());
  QDropEvent drop(QPointF(30, 40), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &drop);
  // Three URLs were dropped, but the web address is not a local file and is left out.
  EXPECT_EQ(target.count, 2u);
  EXPECT_EQ(target.copied, 7u);  // cut to the buffer
  EXPECT_EQ(target.first, u"/tmp/歌曲");
  EXPECT_EQ(target.point.x, 30);
  EXPECT_EQ(target.point.y, 40);

  QMimeData web;
  web.setUrls({QUrl("https://example.org/x")});
  // Reset so that a WM_DROPFILES from the web-only drop would show; the drop is sent even though
  // its entry was refused.
  target.count = 0;
  QDragEnterEvent webEnter(QPoint(1, 1), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &webEnter);
  EXPECT_FALSE(webEnter.isAccepted());
  QDropEvent none(QPointF(1, 1), Qt::CopyAction, &web, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &none);
  EXPECT_EQ(target.count, 0u);
  DragAcceptFiles(target.GetSafeHwnd(), FALSE);
  EXPECT_FALSE(w->acceptDrops());
}

TEST(Shell, OnlyWebPagesAreOpened) {
  std::vector<QString> opened;
  // Takes the place of the real opener, so no browser starts and the addresses that get through
  // are recorded.
  kit::SetUrlOpener([&opened](const QString& url) {
    opened.push_back(url);
    return true;
  });
  struct Case {
    const char16_t* operation;
    const char16_t* file;
    bool opens;
  };
  const Case cases[] = {
      {u"open", u"https://example.org/zova", true}, {u"Open", u"http://example.org/", true},
      {u"open", u"file:///etc/passwd", false},      {u"open", u"/usr/bin/xterm", false},
      {u"print", u"https://example.org/", false},   {u"open", u"https://", false},
  };
  for (const Case& c : cases) {
    // ShellExecute reports success with a value above 32, returned in the guise of a handle.
    const auto result =
        reinterpret_cast<INT_PTR>(ShellExecuteW(nullptr, c.operation, c.file, nullptr, nullptr, SW_SHOW));
    EXPECT_EQ(result > 32, c.opens) << kit::ToQString(c.file).toStdString();
  }
  // The opener refers to a local of this test and must not outlive it.
  kit::SetUrlOpener(nullptr);
  EXPECT_EQ(opened, (std::vector<QString>{"https://example.org/zova", "http://example.org/"}));
}

TEST(Shell, TheFileTypeIsWrittenOnceAndLeftAloneWhenCurrent) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  kit::DocumentStrings doc;
  // Seven fields parted by newlines, of which the second may be empty. The extension ends up in
  // the glob and the last field in the comment of the MIME file; three fields alone are refused.
  ASSERT_TRUE(kit::ParseDocumentString(u"Zova\n\nZova\nZova Files (*.zvp)\n.zvp\nZova.Document\nZova Document", &doc));
  kit::DocumentStrings broken;
  EXPECT_FALSE(kit::ParseDocumentString(u"Zova\n\nZova", &broken));
  // The space, dollar sign and quotes in the path exercise the quoting of the Exec line.
  const QString exe = "/opt/my $apps/Zova \"1\"/Zova";
  kit::ShellRegistration first;
  ASSERT_TRUE(kit::RegisterFileType(doc, exe, home.path(), &first));
  EXPECT_TRUE(first.mimeWritten);
  EXPECT_TRUE(first.desktopWritten);
  QFile mime(first.mimeFile);
  ASSERT_TRUE(mime.open(QIODevice::ReadOnly));
  const QString mimeText = QString::fromUtf8(mime.readAll());
  EXPECT_TRUE(mimeText.contains("<mime-type type=\"application/x-zova-document\">"));
  EXPECT_TRUE(mimeText.contains("<comment>Zova Document</comment>"));
  EXPECT_TRUE(mimeText.contains("<glob pattern=\"*.zvp\"/>"));
  QFile desktop(first.desktopFile);
  ASSERT_TRUE(desktop.open(QIODevice::ReadOnly));
  const QString desktopText = QString::fromUtf8(desktop.readAll());
  // Two layers of escaping: a backslash before $ and " inside the quoted argument, then each
  // backslash doubled for the desktop file's string value. The file itself reads \\$apps and
  // \\"1\\".
  EXPECT_TRUE(desktopText.contains("Exec=\"/opt/my \\\\$apps/Zova \\\\\"1\\\\\"/Zova\" %f\n"))
      << desktopText.toStdString();
  EXPECT_TRUE(desktopText.contains("MimeType=application/x-zova-document;\n"));

  kit::ShellRegistration again;
  ASSERT_TRUE(kit::RegisterFileType(doc, exe, home.path(), &again));
  EXPECT_FALSE(again.mimeWritten);
  EXPECT_FALSE(again.desktopWritten);

  kit::ShellRegistration moved;
  // The program's path appears in the desktop file only, so a move rewrites that one and leaves
  // the MIME file alone.
  ASSERT_TRUE(kit::RegisterFileType(doc, "/usr/local/bin/Zova", home.path(), &moved));
  EXPECT_FALSE(moved.mimeWritten);
  EXPECT_TRUE(moved.desktopWritten);
  // A newline would break the Exec entry into two lines, so such a path is refused.
  EXPECT_FALSE(kit::RegisterFileType(doc, "/bad\npath", home.path(), &moved));
}

}  // namespace

namespace {

TEST(Shell, RegisterShellFileTypesUsesTheDocumentStringAndTheUsersDataFolder) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  // The variable belongs to the whole process, so its value is kept and put back at the end.
  const QByteArray saved = qgetenv("XDG_DATA_HOME");
  qputenv("XDG_DATA_HOME", home.path().toUtf8());
  EXPECT_FALSE(RegisterShellFileTypes(TRUE));  // no skin, no document string
  ASSERT_EQ(InitKitSkin(u"" KIT_CONTROLS_TEST_DIR "/skin/the.xui"), 0);
  EXPECT_TRUE(RegisterShellFileTypes(TRUE));
  const QString desktop = home.filePath("applications/zova.desktop");
  ASSERT_TRUE(QFile::exists(home.filePath("mime/packages/zova.xml")));
  ASSERT_TRUE(QFile::exists(desktop));
  const QDateTime written = QFileInfo(desktop).lastModified();
  QFile aged(desktop);
  ASSERT_TRUE(aged.open(QIODevice::ReadWrite));
  // Setting the file a minute back makes a rewrite visible even if both calls fall within one tick
  // of the file clock.
  ASSERT_TRUE(aged.setFileTime(written.addSecs(-60), QFileDevice::FileModificationTime));
  aged.close();
  EXPECT_TRUE(RegisterShellFileTypes(TRUE));
  EXPECT_EQ(QFileInfo(desktop).lastModified(), written.addSecs(-60));  // current: left alone
  ReleaseKitSkin();
  // An empty value and an unset one look the same here, and both are restored as unset.
  if (saved.isEmpty()) qunsetenv("XDG_DATA_HOME");
  else qputenv("XDG_DATA_HOME", saved);
}

}  // namespace
