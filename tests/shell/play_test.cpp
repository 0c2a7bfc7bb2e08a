// Play, stop, repeat, the piano keys' preview and the WAV export through the
// real main window, engine and files.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <sys/stat.h>

#include <climits>

#include "ansi_text.h"
#include "answers.h"
#include "app.h"
#include "dialogs.h"
#include "ended_process.h"
#include "kit_widget.h"
#include "mixer_assembly.h"
#include "player.h"
#include "progress_dlg.h"
#include "shell_test_support.h"
#include "song_parameter.h"
#include "speech_line.h"
#include "synthesis_test_support.h"
#include "window_messages.h"

namespace shell_test {
namespace {

constexpr int RUN_TIMEOUT_MS = 20000;

bool WaitUntilIdle() {
  return QTest::qWaitFor([] { return !IsBusy(); }, RUN_TIMEOUT_MS);
}

CProgressDlg* ShownProgressDialog() {
  for (QWidget* w : QApplication::topLevelWidgets()) {
    auto* widget = dynamic_cast<kit::KitWidget*>(w);
    auto* dialog = widget && widget->isVisible() ? dynamic_cast<CProgressDlg*>(widget->Owner()) : nullptr;
    if (dialog) return dialog;
  }
  return nullptr;
}

class PlayTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenMainFrame();
    g_loopPlay = false;
  }
  void TearDown() override {
    PauseLiveMixer();
    EXPECT_TRUE(WaitUntilIdle());
    g_loopPlay = false;
    kit::SetFileDialogResponder(nullptr);
    ShellTest::TearDown();
  }
  CZovaDoc& Doc() { return *frame->GetDocument(); }
  SingSegment* Song() { return static_cast<SingSegment*>(Doc().GetTrack(1)->GetAt(0)); }
  // The play positions the document took while the run went on.
  std::vector<int> FollowRun() {
    std::vector<int> seen;
    (void)QTest::qWaitFor(
        [&] {
          if (seen.empty() || seen.back() != Doc().GetPlayPos()) seen.push_back(Doc().GetPlayPos());
          return !IsBusy();
        },
        RUN_TIMEOUT_MS);
    return seen;
  }
  void AnswerFileDialog(const std::u16string& path) {
    kit::SetFileDialogResponder([path](const kit::FileDialogRequest&) {
      return kit::FileDialogAnswer{IDOK, CString(path)};
    });
  }
  // A line of speech at 3 s and two sung notes at 6 and 7 s (120 BPM: 960
  // ticks a second).
  void WriteLinesAndNotes() {
    auto line = SpeakSegment::Create(frame->GetSafeHwnd(), 2880, 480);
    SpeakSegment* speech = line.get();
    ASSERT_GE(Doc().GetTrack(0)->AddSegment(line.release()), 0);
    ASSERT_EQ(speech->pos, 2880);
    ASSERT_EQ(SetSpeakSegmentText(speech, u"你好", &Doc()), 1);
    speechEndMs = Doc().TickToMs(speech->pos + speech->width);
    SingSegment* song = Song();
    for (int start : {3840, 4800}) {
      auto* note = new Note;
      note->start = start;
      note->length = 960;
      note->key = 127 - 60;
      std::copy_n(u"la", 3, note->pinyin);
      Doc().AddNote(note, song, true);
    }
    GenerateSongParameter(song, &Doc(), GENERATE_TMG);
  }
  double speechEndMs = 0;
};

// Play runs from the play position to the end marker, moving the cursor
// forward, and leaves busy mode at its end.
TEST_F(PlayTest, PlayMovesTheCursorAndEnds) {
  Doc().SetPlayPos(960);
  Doc().SetEndMarkerTick(4800);
  Doc().EnableEndMarker(1);
  Click(frame->playButton);
  EXPECT_TRUE(IsBusy());
  EXPECT_EQ(frame->IsBusyMode(), 1);
  EXPECT_FALSE(frame->playButton->IsWindowEnabled());
  EXPECT_TRUE(frame->stopButton->IsWindowEnabled());
  const std::vector<int> seen = FollowRun();
  ASSERT_FALSE(IsBusy());
  ASSERT_GE(seen.size(), 3u) << "the cursor moves while the run plays";
  EXPECT_GE(seen.front(), 960);
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  EXPECT_GT(seen.back(), 3840);
  EXPECT_LE(seen.back(), 4800);
  EXPECT_EQ(frame->IsBusyMode(), 0);
  EXPECT_TRUE(frame->playButton->IsWindowEnabled());
  EXPECT_FALSE(frame->stopButton->IsWindowEnabled());
}

TEST_F(PlayTest, StopEndsThePlayEarly) {
  Click(frame->playButton);
  ASSERT_TRUE(QTest::qWaitFor([&] { return Doc().GetPlayPos() > 1000; }, RUN_TIMEOUT_MS));
  Click(frame->stopButton);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_LT(Doc().GetPlayPos(), 15000) << "the project's song runs to tick 21120";
  EXPECT_EQ(frame->IsBusyMode(), 0);
}

// With repeat on the run goes back to its start at the end marker until
// it is stopped.
TEST_F(PlayTest, RepeatWrapsToTheStart) {
  Click(frame->repeatCheck);
  ASSERT_TRUE(g_loopPlay);
  Doc().SetEndMarkerTick(1920);
  Doc().EnableEndMarker(1);
  Click(frame->playButton);
  int highest = 0;
  bool wrapped = false;
  ASSERT_TRUE(QTest::qWaitFor(
      [&] {
        const int pos = Doc().GetPlayPos();
        wrapped = wrapped || pos + 480 < highest;
        highest = std::max(highest, pos);
        return wrapped;
      },
      RUN_TIMEOUT_MS));
  EXPECT_TRUE(IsBusy()) << "a repeated play goes on";
  Click(frame->stopButton);
  EXPECT_TRUE(WaitUntilIdle());
  Click(frame->repeatCheck);
  EXPECT_FALSE(g_loopPlay);
}

// A stop given at any moment after play, even before the worker has
// entered its run, ends a repeated play, which nothing else would end.
TEST_F(PlayTest, StopRightAfterPlayEndsTheRun) {
  g_loopPlay = true;
  Doc().SetEndMarkerTick(1920);
  Doc().EnableEndMarker(1);
  for (int i = 0; i < 30; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(frame->SendMessage(WM_COMMAND, IDC_BTN_PLAY), 0);
    ASSERT_TRUE(IsBusy());
    frame->SendMessage(WM_COMMAND, IDC_BTN_STOP);
    ASSERT_TRUE(WaitUntilIdle());
  }
}

TEST_F(PlayTest, PlayRefusedWhileARunGoesOn) {
  Click(frame->playButton);
  ASSERT_TRUE(IsBusy());
  auto* handler = static_cast<CMainFrameHandler*>(frame->GetHandler());
  EXPECT_EQ(handler->OnPlay(frame.get(), 0, 0), -1);
  EXPECT_EQ(handler->OnExportWav(frame.get(), 0, 0), -2);
  EXPECT_TRUE(messages.empty()) << "an export while playing shows nothing";
}

// An end marker at most 480 ticks after the start builds nothing: busy
// mode is left at once.
TEST_F(PlayTest, TooShortARangePlaysNothing) {
  Doc().SetPlayPos(960);
  Doc().SetEndMarkerTick(1440);
  Doc().EnableEndMarker(1);
  Click(frame->playButton);
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(frame->IsBusyMode(), 0);
}

// A key's sample sounds until any key is released; another key is refused
// while it sounds, and so is a key without a sample until a release.
TEST_F(PlayTest, KeyPreviewSoundsAndStops) {
  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_WHITE_KEY, 41), 0);
  EXPECT_TRUE(IsBusy());
  EXPECT_EQ(frame->IsBusyMode(), 0) << "a preview leaves the window as it is";
  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_BLACK_KEY, 20), -1);
  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_WHITE_KEY, 41), -1);
  frame->SendMessage(WM_STOP_BLACK_KEY, 20);
  ASSERT_TRUE(WaitUntilIdle());
  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_WHITE_KEY, 41), 0) << "the same key again after its release";
  frame->SendMessage(WM_STOP_WHITE_KEY, 41);
  ASSERT_TRUE(WaitUntilIdle());

  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_WHITE_KEY, 75), -1) << "no sample";
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_BLACK_KEY, 75), -1) << "refused until a release";
  frame->SendMessage(WM_STOP_WHITE_KEY, 75);
  EXPECT_EQ(frame->SendMessage(WM_PREVIEW_BLACK_KEY, 52), 0);
  frame->SendMessage(WM_STOP_BLACK_KEY, 52);
  EXPECT_TRUE(WaitUntilIdle());
}

// The samples are the program's own, whatever folder is current.
TEST_F(PlayTest, KeyPreviewIgnoresTheCurrentFolder) {
  QTemporaryDir elsewhere;
  const QString saved = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(elsewhere.path()));
  const LRESULT started = frame->SendMessage(WM_PREVIEW_WHITE_KEY, 41);
  QDir::setCurrent(saved);
  EXPECT_EQ(started, 0);
  frame->SendMessage(WM_STOP_WHITE_KEY, 41);
  EXPECT_TRUE(WaitUntilIdle());
}

// The export writes the whole project while the progress dialog shows, in
// busy mode; the line and the notes are heard where they lie.
TEST_F(PlayTest, ExportWritesTheProjectWhileTheProgressShows) {
  WriteLinesAndNotes();
  QTemporaryDir dir;
  const std::u16string path = (dir.path() + QStringLiteral("/导出.wav")).toStdU16String();
  AnswerFileDialog(path);
  bool dialogSeen = false, busyWhileShown = false;
  QString title;
  QTimer watch;
  watch.setInterval(1);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    CProgressDlg* dialog = ShownProgressDialog();
    if (!dialog || dialogSeen) return;
    dialogSeen = true;
    busyWhileShown = frame->IsBusyMode() == 1;
    CString text;
    dialog->GetDlgItem(IDC_STA_TITLE)->GetWindowText(text);
    title = QString::fromStdU16String(text.str());
    SaveScreenshot(dialog, QStringLiteral("export_progress"));
  });
  watch.start();
  QMenu* file = ClickMenuItem(MenuBarOf(frame.get()), QStringLiteral("文件"));
  ASSERT_NE(file, nullptr);
  ClickMenuItem(file, QStringLiteral("导出WAV文件"));
  watch.stop();
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(frame->IsBusyMode(), 0);
  EXPECT_EQ(ShownProgressDialog(), nullptr) << "closed by the export's end";
  if (dialogSeen) {
    EXPECT_TRUE(busyWhileShown);
    EXPECT_EQ(title, QStringLiteral("文件导出"));
  }
  EXPECT_TRUE(messages.empty());

  using synthesis_test::Rms;
  const std::vector<float> wave = synthesis_test::ReadLeftChannel(path);
  ASSERT_EQ(wave.size(), static_cast<std::size_t>(Doc().TickToMs(21120 - 1) / 5) * 240) << "to the song's end";
  const double quiet = 1e-3, heard = 0.02;
  EXPECT_LT(Rms(wave, 0, 2950), quiet) << "before the line";
  EXPECT_GT(Rms(wave, 3050, speechEndMs - 50), heard) << "the line";
  EXPECT_LT(Rms(wave, speechEndMs + 100, 5900), quiet) << "between line and song";
  EXPECT_GT(Rms(wave, 6100, 6900), heard) << "first note";
  EXPECT_GT(Rms(wave, 7100, 7900), heard) << "second note";
  EXPECT_LT(Rms(wave, 8300, 21000), quiet) << "after the notes";
}

// Stands for whatever else the window has to do: it notes, when a message
// posted to it is handled, how far the export had come.
class PostedProbe : public CCoreWindow {
public:
  LRESULT WindowProc(UINT message, WPARAM, LPARAM) override {
    if (message != WM_USER) return 0;
    handled = true;
    busy = IsBusy();
    mixerLive = HasLiveMixer();
    return 0;
  }
  bool posted = false, handled = false, busy = false, mixerLive = false;
};

// The window keeps answering while the export's mixer is assembled: a
// message posted to the user-interface thread once the export has begun is
// handled before the mixer is there. Four long songs take a while to
// assemble; the export is stopped once its mixer runs.
TEST_F(PlayTest, TheWindowAnswersWhileTheExportIsAssembled) {
  for (int i = 0; i < 3; ++i) ASSERT_GE(frame->AddSingTrack(TrackKey{}), 0);
  for (int t = 0; t < Doc().GetTrackCount(); ++t) {
    if (Doc().GetTrack(t)->GetType() != SEGMENT_SING) continue;
    auto* song = static_cast<SingSegment*>(Doc().GetTrack(t)->GetAt(0));
    song->width = 3000 * 240;
    for (int i = 0; i < 3000; ++i) synthesis_test::Project::AddNote(song, i * 240, 200, 55 + i % 12, u"la");
  }
  QTemporaryDir dir;
  AnswerFileDialog((dir.path() + QStringLiteral("/long.wav")).toStdU16String());
  PostedProbe probe;
  QTimer watch;
  watch.setInterval(0);
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!probe.posted && IsBusy()) probe.posted = PostMessage(probe.GetSafeHwnd(), WM_USER);
    if (probe.handled && HasLiveMixer()) PauseLiveMixer();
  });
  watch.start();
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), 0);
  watch.stop();
  ASSERT_TRUE(probe.handled);
  EXPECT_TRUE(probe.busy) << "handled during the export";
  EXPECT_FALSE(probe.mixerLive) << "handled while the mixer was being assembled";
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(frame->IsBusyMode(), 0);
}

// No fixed buffer holds the path: a long one is written where it names.
TEST_F(PlayTest, ExportToALongPath) {
  QTemporaryDir dir;
  const QString name(80, QChar(u'长'));
  const QString folder = dir.path() + QLatin1Char('/') + name + QLatin1Char('/') + name;
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString path = folder + QLatin1Char('/') + QString(60, QLatin1Char('x')) + QStringLiteral(".wav");
  ASSERT_GT(ToAnsi(path.toStdU16String()).size(), 259u);
  AnswerFileDialog(path.toStdU16String());
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), 0);
  EXPECT_TRUE(messages.empty());
  EXPECT_GT(QFileInfo(path).size(), 44) << "more than a header";
}

// What exports cut short left beside the same file goes with the next
// export, unless its process still runs.
TEST_F(PlayTest, ExportRemovesWhatInterruptedExportsOfItLeft) {
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/导出.wav");
  const QString ended = path + QStringLiteral(".~") + QString::fromStdString(EndedProcessId()) + QStringLiteral("-0");
  const QString running = path + QStringLiteral(".~%1-0").arg(QCoreApplication::applicationPid());
  for (const QString& left : {ended, running}) {
    QFile file(left);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("half a wave");
  }
  AnswerFileDialog(path.toStdU16String());
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), 0);
  EXPECT_GT(QFileInfo(path).size(), 44);
  EXPECT_FALSE(QFile::exists(ended)) << "its process has ended";
  EXPECT_TRUE(QFile::exists(running)) << "its process runs";
}

// An export that has ended before its dialog exists closes the dialog as
// soon as the dialog's run has started.
TEST_F(PlayTest, ProgressClosesWhenTheExportEndedFirst) {
  QTemporaryDir dir;
  g_exportPath = ToAnsi((dir.path() + QStringLiteral("/early.wav")).toStdU16String());
  ASSERT_TRUE(EnterBusy(frame.get()));
  frame->SetBusyMode(1);
  ASSERT_EQ(StartExportThread(CopyMixerSource(Doc(), 0, 1920)), 0);
  ASSERT_TRUE(WaitUntilIdle());
  CProgressDlg progress;
  progress.SetTitle(u"文件导出");
  progress.SetText(u"正在导出，请稍候..");
  // A guard that goes with the dialog, so that it never fires on a later test.
  QTimer guard;
  guard.setSingleShot(true);
  QObject::connect(&guard, &QTimer::timeout, [&progress] { progress.EndDialog(IDCANCEL); });
  guard.start(RUN_TIMEOUT_MS);
  EXPECT_EQ(progress.DoModal(), PROGRESS_CLOSED);
  EXPECT_TRUE(QFile::exists(dir.path() + QStringLiteral("/early.wav")));
}

// The user cannot close the progress dialog; the export's end does.
TEST_F(PlayTest, ProgressDialogSwallowsTheCloseBox) {
  CProgressDlg progress;
  progress.SetTitle(u"文件导出");
  QTimer::singleShot(0, [&progress] {
    progress.SendMessage(WM_SYSCOMMAND, SC_CLOSE);
    EXPECT_TRUE(kit::IsInModalLoop(&progress)) << "the close box does nothing";
    progress.PostMessage(WM_CLOSE);
  });
  EXPECT_EQ(progress.DoModal(), PROGRESS_CLOSED);
}

// Esc, which cancels the program's other dialogs, leaves this one to the
// export: a later end of the run is the one that counts.
TEST_F(PlayTest, EscLeavesTheProgressDialogOpen) {
  constexpr int ENDED_LATER = 7;
  CProgressDlg progress;
  progress.SetTitle(u"文件导出");
  QTimer::singleShot(0, [&progress] {
    Key(&progress, Qt::Key_Escape);
    progress.EndDialog(ENDED_LATER);
  });
  EXPECT_EQ(progress.DoModal(), ENDED_LATER);
}

TEST_F(PlayTest, ExportWithNothingToBuildLeavesNoFile) {
  for (int i = 0; i < Doc().GetTrackCount(); ++i) Doc().GetTrack(i)->mute = 1;
  QTemporaryDir dir;
  const QString path = dir.path() + QStringLiteral("/nothing.wav");
  AnswerFileDialog(path.toStdU16String());
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), 0);
  EXPECT_FALSE(QFile::exists(path));
  ASSERT_EQ(messages.size(), 1u) << "the user is told";
  EXPECT_FALSE(IsBusy());
  EXPECT_EQ(frame->IsBusyMode(), 0);

  // An earlier export there is not emptied.
  answer = IDYES;  // to the overwrite question
  QFile earlier(path);
  ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
  earlier.write("an earlier export");
  earlier.close();
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), 0);
  ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
  EXPECT_EQ(earlier.readAll(), QByteArray("an earlier export"));
}

// A path that cannot be written is refused before anything runs.
TEST_F(PlayTest, ExportToAPathThatCannotBeWritten) {
  QTemporaryDir dir;
  AnswerFileDialog((dir.path() + QStringLiteral("/missing/folder.wav")).toStdU16String());
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), -2);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0], u"啊噢！无法输出文件：路径无效或文件被占用！");
  EXPECT_FALSE(IsBusy());

  const QString fifo = dir.path() + QStringLiteral("/pipe.wav");
  ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
  answer = IDYES;  // to the overwrite question
  AnswerFileDialog(fifo.toStdU16String());
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), -2) << "a pipe is not opened";

  kit::SetFileDialogResponder([](const kit::FileDialogRequest&) { return kit::FileDialogAnswer{IDCANCEL, {}}; });
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV), -1);
}

}  // namespace
}  // namespace shell_test
