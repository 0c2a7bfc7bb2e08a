// The installed program used as a user uses it, on a real X server with
// real key presses and clicks: a project named on the command line by its
// bare name, from its own folder, is played, stopped, exported to a WAV
// through the file dialog, saved under a new name, changed and the program
// quit with a Yes to the save question; the WAV holds the project's sound
// where its line and notes lie, the saved file reads back as written with
// the change, and what the program printed is UTF-8. And a speech line made
// with the pencil and the grid, heard, saved, reopened and edited.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTableWidget>
#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "ansi_text.h"
#include "fixed_text.h"
#include "project_file.h"
#include "screen_session.h"
#include "shell_test_support.h"
#include "song_parameter.h"
#include "speak_grid_wnd.h"
#include "synthesis_test_support.h"
#include "voices.h"
#include "zova_app.h"

namespace shell_test {
namespace {

// 120 BPM: 960 ticks a second. A line at 3 s, notes at 6 s and 7 s.
constexpr int LINE_TICK = 2880;
constexpr int SONG_POS = 1920;
constexpr int SONG_WIDTH = 19200;
constexpr int NOTE_STARTS[] = {3840, 4800};
constexpr int NOTE_LENGTH = 960;
// Five times real time: play lasts a few seconds, long enough to be stopped.
const QString PACE = QStringLiteral("5");

void WriteUserProject(synthesis_test::Project& project, const QString& path) {
  SpeakTrackData* talk = project.AddSpeechTrack();
  SetFixedText(talk->name, u"Talk1");
  project.AddSpeech(talk, LINE_TICK, u"你好");
  SingTrackData* song = project.AddSingTrack(SONG_POS, SONG_WIDTH);
  SetFixedText(song->name, u"Song1");
  auto* segment = project.singing.back();
  for (int start : NOTE_STARTS) synthesis_test::Project::AddNote(segment, start, NOTE_LENGTH, 60, u"la");
  ASSERT_EQ(GenerateSongParameter(segment, &project.doc, GENERATE_TMG), 0);
  ASSERT_EQ(WriteProject(&project.doc, path.toStdU16String()), PROJECT_WRITTEN);
}

// What a user wrote: the tracks with their names, the lines and the notes.
struct Written {
  std::vector<std::pair<int, std::u16string>> tracks;            // type, name
  std::vector<std::tuple<int, int, std::u16string>> lines;       // pos, width, text
  std::vector<std::tuple<int, int, int, std::u16string>> notes;  // start, length, key, pinyin
  std::vector<std::pair<int, int>> songs;                        // pos, width
  friend bool operator==(const Written&, const Written&) = default;
};

void PrintTo(const Written& w, std::ostream* os) {
  *os << "tracks:";
  for (const auto& [type, name] : w.tracks) *os << " " << ToUtf8(name) << "(" << type << ")";
  *os << "; " << w.lines.size() << " lines:";
  for (const auto& [pos, width, text] : w.lines) *os << " " << ToUtf8(text) << "@" << pos << "+" << width;
  *os << "; " << w.notes.size() << " notes:";
  for (const auto& [start, length, key, pinyin] : w.notes)
    *os << " " << ToUtf8(pinyin) << "@" << start << "+" << length << "k" << key;
}

Written WrittenIn(const CZovaDoc& doc) {
  Written w;
  for (int i = 0; i < doc.GetTrackCount(); ++i) {
    TrackData* track = doc.GetTrack(i);
    w.tracks.emplace_back(track->GetType(), FixedText(track->name));
    for (int j = 0; j < track->GetCount(); ++j) {
      Segment* s = track->GetAt(j);
      if (track->GetType() == SEGMENT_SPEAK) {
        w.lines.emplace_back(s->pos, s->width, static_cast<SpeakSegment*>(s)->text);
      } else if (track->GetType() == SEGMENT_SING) {
        auto* sing = static_cast<SingSegment*>(s);
        w.songs.emplace_back(s->pos, s->width);
        for (int k = 0; k < sing->notes->GetCount(); ++k) {
          const Note* n = sing->notes->GetAt(k);
          w.notes.emplace_back(n->start, n->length, n->key, FixedText(n->pinyin));
        }
      }
    }
  }
  return w;
}

Written ReadBack(const QString& path) {
  CZovaDoc doc;
  EXPECT_EQ(ReadProject(&doc, path.toStdU16String()), PROJECT_READ) << path.toStdString();
  return WrittenIn(doc);
}

// A WAV is complete once its header counts every byte the file holds.
bool IsCompleteWave(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly) || file.size() < 44) return false;
  const QByteArray header = file.read(8);
  const auto riff = qFromLittleEndian<quint32>(header.constData() + 4);
  return header.startsWith("RIFF") && riff + 8 == static_cast<quint64>(file.size());
}

// The menu bar's menus lie at these offsets from the window's left edge.
constexpr int FILE_MENU_X = 20;
constexpr int TRACK_MENU_X = 136;
constexpr int MENU_BAR_Y = 8;

// A popup menu of the program: not every one names its window type, and
// an untitled window carries the program's name, as the main window does.
bool IsPopup(const XWindow& w) {
  return ProgramSession::IsMenu(w) ||
         (w.name == QStringLiteral("Zova") && w.type == QStringLiteral("NORMAL") && !ProgramSession::IsMainWindow(w));
}

// A menu opened by a click on the menu bar, then its item chosen by keys:
// Up from the top lands on the last item, Down on the first.
bool ChooseMenuItem(ProgramSession& session, const XWindow& main, int menuX, const QStringList& keys) {
  ClickAt(main.rect.x() + menuX, main.rect.y() + MENU_BAR_Y);
  if (!session.WaitForWindow(IsPopup, 5000)) return false;
  PressKeys(keys + QStringList{QStringLiteral("Return")});
  return true;
}

// A file dialog: a window of the program larger than a message box.
bool AnswerFileDialog(ProgramSession& session, const XWindow& main, const QString& path) {
  const auto dialog = session.WaitForWindow([&](const XWindow& w) {
    return w.id != main.id && w.type == QStringLiteral("DIALOG") && w.rect.height() >= 300;
  });
  if (!dialog) return false;
  FocusWindow(*dialog);
  QTest::qWait(300);
  TypeText(path);
  PressKeys({"Return"});
  return true;
}

class ShellScreen : public ShellTest {};

TEST_F(ShellScreen, AUserPlaysStopsExportsSavesAsAndQuits) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  QTemporaryDir work;
  const QString project = work.filePath(QStringLiteral("song.zvp"));
  Written written;
  {
    synthesis_test::Project doc;
    WriteUserProject(doc, project);
    written = WrittenIn(doc.doc);
  }
  ProgramSession session;
  QProcess& zova = session.zova;
  ASSERT_TRUE(session.Start(work.path(), {QStringLiteral("song.zvp")}, PACE));
  // Bare names typed into the file dialogs: the first lands at home (this
  // home has no documents folder), the next in the folder last chosen.
  const QString wave = QDir(session.home.path()).filePath(QStringLiteral("mix.wav"));
  const QString savedAs = QDir(session.home.path()).filePath(QStringLiteral("copy.zvp"));
  const std::optional<XWindow> main = session.WaitForMainWindow();
  ASSERT_TRUE(main) << "no main window; its error stream is above";
  QTest::qWait(500);

  FocusWindow(*main);
  PressKeys({"space"});
  QTest::qWait(800);
  EXPECT_TRUE(SaveScreen(QStringLiteral("zova_user_playing")));
  FocusWindow(*main);
  PressKeys({"space"});
  QTest::qWait(300);

  // 导出WAV文件 is two items above the end; the export is refused while a
  // run goes on, so a stop that did not stop leaves no dialog here.
  ASSERT_TRUE(ChooseMenuItem(session, *main, FILE_MENU_X, {"Up", "Up"})) << "the file menu did not open";
  ASSERT_TRUE(AnswerFileDialog(session, *main, QStringLiteral("mix.wav")))
      << "no export dialog: is play still running?";
  ASSERT_TRUE(QTest::qWaitFor([&] { return IsCompleteWave(wave); }, 30000)) << "no complete WAV";
  ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleWindows(zova.processId()).size() == 1; }, 10000))
      << "the progress dialog stays";

  FocusWindow(*main);
  PressKeys({"ctrl+shift+s"});
  ASSERT_TRUE(AnswerFileDialog(session, *main, QStringLiteral("copy.zvp"))) << "no save-as dialog";
  ASSERT_TRUE(session.AnswerMessageBox()) << "no word of the save";
  ASSERT_TRUE(QTest::qWaitFor([&] { return VisibleWindows(zova.processId()).size() == 1; }, 10000))
      << "the save's message stays";

  // A change after the save: 轨道 → 追加伴奏轨道, the menu's last item.
  ASSERT_TRUE(ChooseMenuItem(session, *main, TRACK_MENU_X, {"Up"})) << "the track menu did not open";
  QTest::qWait(300);
  // 文件 → 退出 asks whether to save; Yes saves to the name saved as.
  ASSERT_TRUE(ChooseMenuItem(session, *main, FILE_MENU_X, {"Up"})) << "the file menu did not open";
  const bool asked = session.AnswerMessageBox();
  const bool told = asked && session.AnswerMessageBox();
  if (!zova.waitForFinished(10000)) {
    SaveScreen(QStringLiteral("zova_user_not_quit"));
    zova.kill();
    zova.waitForFinished(3000);
    FAIL() << "the program did not quit (asked to save: " << asked << ", told of the save: " << told << ")";
  }
  EXPECT_TRUE(asked && told) << "the unsaved change was not asked about and saved";
  EXPECT_EQ(zova.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(zova.exitCode(), 0);
  QStringDecoder utf8(QStringDecoder::Utf8);
  const QByteArray printed = zova.readAllStandardOutput();
  const QString text = utf8(printed);
  EXPECT_FALSE(utf8.hasError()) << printed.toStdString();
  EXPECT_TRUE(text.contains(QStringLiteral("你好"))) << "the line's trace";

  using synthesis_test::Rms;
  const std::vector<float> samples = synthesis_test::ReadLeftChannel(wave.toStdU16String());
  const double quiet = 1e-3, heard = 0.02;
  EXPECT_GE(samples.size(), static_cast<std::size_t>(21 * 48000)) << "to the song's end";
  EXPECT_LT(Rms(samples, 0, 2950), quiet) << "before the line";
  EXPECT_GT(Rms(samples, 3050, 3400), heard) << "the line";
  EXPECT_LT(Rms(samples, 4200, 5900), quiet) << "between line and song";
  EXPECT_GT(Rms(samples, 6100, 6900), heard) << "first note";
  EXPECT_GT(Rms(samples, 7100, 7900), heard) << "second note";
  EXPECT_LT(Rms(samples, 8300, 21000), quiet) << "after the notes";

  // The written project, with the accompaniment track wherever it went.
  Written saved = ReadBack(savedAs);
  const auto added =
      std::find(saved.tracks.begin(), saved.tracks.end(), std::pair<int, std::u16string>(SEGMENT_AUDIO, u"Audio1"));
  ASSERT_NE(added, saved.tracks.end()) << "the change made before quitting was not saved";
  saved.tracks.erase(added);
  EXPECT_EQ(saved, written);
  EXPECT_EQ(ReadBack(project), written) << "the opened file is left as it was";
}

// Where the main window's parts lie, in its own pixels: read from the same
// window made here over the same skin at the program's size, since the
// program tells nothing of its layout to the outside.
struct MainLayout {
  QPoint Talk1(int tick) const { return QPoint(xOfTick0 + tick * pixelsPerTick, talkY); }
  double pixelsPerTick = 0;
  int xOfTick0 = 0;
  int talkY = 0;
  QPoint rowText;            // the text cell of the grid's first row
  QPoint gridSpace;          // below the rows
  QPoint knobLeft[3];        // volume, speed, pitch: left, off the centre lines
  QPoint knobUpperRight[3];  // and upper right
  QPoint moodSplitter;       // the chart's splitters over a new line's moods
};

// The speech-line dialog (367 x 155): its text, OK and Cancel.
const QPoint LINE_TEXT(211, 51), LINE_OK(233, 130), LINE_CANCEL(315, 130);

void MeasureLayout(MainLayout* layout, std::unique_ptr<RecordingMainFrame>& frame) {
  frame = std::make_unique<RecordingMainFrame>();
  ASSERT_TRUE(CreateMainFrame(frame.get()));
  frame->ShowWindow(SW_SHOW);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(frame->GetWidget()));
  auto in = [](CWnd* wnd, QPoint p) { return wnd->GetWidget()->mapTo(wnd->GetWidget()->window(), p); };
  auto* view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
  auto* grid = dynamic_cast<CSpeakGridWnd*>(frame->GetDlgItem(IDC_VIEW_SPEAK_GRID));
  ASSERT_TRUE(view && grid);
  CZovaDoc& doc = *frame->GetDocument();
  TrackData* talk = doc.GetTrack(0);
  CRect header;
  view->FindTrack(talk->key)->header.GetWindowRect(&header);
  view->ScreenToClient(&header);
  const QPoint origin = in(view, QPoint(view->TickToX(0), header.CenterPoint().y));
  layout->xOfTick0 = origin.x();
  layout->talkY = origin.y();
  layout->pixelsPerTick = (view->TickToX(19200) - view->TickToX(0)) / 19200.0;
  talk->AddSegment(SpeakSegment::Create(frame->GetSafeHwnd(), 3840, 1920).release());
  QTableWidget* table = grid->GetList()->GetTable();
  // The text column: a click on the role column opens the role menu.
  layout->rowText = table->viewport()->mapTo(table->window(), table->visualRect(table->model()->index(0, 0)).center());
  layout->gridSpace = table->viewport()->mapTo(table->window(), QPoint(60, table->viewport()->height() - 10));
  for (int i = 0; i < 3; ++i) {
    CRect r;
    grid->GetKnob(i).GetClientRect(&r);
    layout->knobLeft[i] = in(&grid->GetKnob(i), QPoint(r.left + 6, r.CenterPoint().y - 4));
    layout->knobUpperRight[i] = in(&grid->GetKnob(i), QPoint(r.right - r.Width() / 5, r.top + r.Height() / 4));
  }
  grid->GetList()->SetItemState(0, LVIS_SELECTED, LVIS_SELECTED);
  CRect splitter;
  ASSERT_EQ(grid->GetChart().GetSplitterRect(0, &splitter), 0);
  layout->moodSplitter = in(&grid->GetChart(), QPoint(splitter.CenterPoint().x, splitter.CenterPoint().y));
  for (int i = 0; i < talk->GetCount(); ++i) FreeSegmentEngine(*talk->GetAt(i));
  doc.SetModifiedFlag(0);
  frame.reset();
  kit::ProcessEvents();
}

QString Num(int v) { return QString::number(v); }

void DragAt(const XWindow& w, QPoint from, QPoint to) {
  const QPoint a = w.rect.topLeft() + from, b = w.rect.topLeft() + to, m = (a + b) / 2;
  RunTool(QStringLiteral("xdotool"),
          {"mousemove", Num(a.x()), Num(a.y()), "mousedown", "1", "sleep", "0.1", "mousemove", Num(m.x()), Num(m.y()),
           "sleep", "0.1", "mousemove", Num(b.x()), Num(b.y()), "sleep", "0.1", "mouseup", "1"});
  QTest::qWait(300);
}

void ClickIn(const XWindow& w, QPoint p, int button = 1, int repeat = 1) {
  const QPoint a = w.rect.topLeft() + p;
  RunTool(QStringLiteral("xdotool"),
          {"mousemove", Num(a.x()), Num(a.y()), "click", "--repeat", Num(repeat), "--delay", "80", Num(button)});
  QTest::qWait(300);
}

// The program's own skinned dialog, frameless and titled by its skin
// (message boxes carry the program's name).
std::optional<XWindow> WaitForLineDialog(ProgramSession& session, const XWindow& main) {
  return session.WaitForWindow(
      [&](const XWindow& w) {
        return w.id != main.id && w.name != QStringLiteral("Zova") && !ProgramSession::IsMenu(w) &&
               w.rect.height() < 300;
      },
      8000);
}

bool WaitUntilAlone(ProgramSession& session) {
  return QTest::qWaitFor([&] { return VisibleWindows(session.zova.processId()).size() == 1; }, 10000);
}

// A line drawn with the pencil in Talk1 and its dialog answered.
bool DrawLine(ProgramSession& session, const XWindow& main, const MainLayout& at, int from, int to,
              const QString& text) {
  DragAt(main, at.Talk1(from) + QPoint(1, 0), at.Talk1(to));
  const std::optional<XWindow> dialog = WaitForLineDialog(session, main);
  if (!dialog) return false;
  if (!text.isEmpty()) {
    ClickIn(*dialog, LINE_TEXT);
    TypeText(text);
  }
  ClickIn(*dialog, text.isEmpty() ? LINE_CANCEL : LINE_OK);
  return WaitUntilAlone(session);
}

// A row's text edited in place: a double click, the old text replaced.
void EditRowText(const XWindow& main, QPoint cell, const QString& text) {
  ClickIn(main, cell, 1, 2);
  PressKeys({"ctrl+a"});
  TypeText(text);
  PressKeys({"Return"});
  QTest::qWait(300);
}

// The grid's menu over empty space, opened at the pointer; its first item
// is 添加一句台词.
bool AddLineFromGridMenu(ProgramSession& session, const XWindow& main, const MainLayout& at) {
  ClickIn(main, at.gridSpace, 3);
  const std::optional<XWindow> menu = session.WaitForWindow(IsPopup, 5000);
  if (!menu) return false;
  EXPECT_LE((menu->rect.topLeft() - (main.rect.topLeft() + at.gridSpace)).manhattanLength(), 6)
      << "the menu opened at " << menu->rect.x() << "," << menu->rect.y() << ", not at the pointer";
  PressKeys({"Down", "Return"});
  QTest::qWait(300);
  return WaitUntilAlone(session);
}

bool SaveTo(ProgramSession& session, const XWindow& main, const QString& path) {
  FocusWindow(main);
  PressKeys({"ctrl+s"});
  if (!path.isEmpty() && !AnswerFileDialog(session, main, path)) return false;
  return session.AnswerMessageBox() && WaitUntilAlone(session);
}

bool QuitByMenu(ProgramSession& session, const XWindow& main) {
  if (!ChooseMenuItem(session, main, FILE_MENU_X, {"Up"})) return false;
  if (session.zova.waitForFinished(10000)) return session.zova.exitCode() == 0;
  SaveScreen(QStringLiteral("zova_user_not_quit"));
  session.zova.kill();
  session.zova.waitForFinished(3000);
  return false;
}

const SpeakSegment* LineOf(const CZovaDoc& doc, int index) {
  for (int i = 0; i < doc.GetTrackCount(); ++i) {
    TrackData* track = doc.GetTrack(i);
    if (track->GetType() == SEGMENT_SPEAK)
      return index < track->GetCount() ? static_cast<SpeakSegment*>(track->GetAt(index)) : nullptr;
  }
  return nullptr;
}

int LineCount(const CZovaDoc& doc) {
  for (int i = 0; i < doc.GetTrackCount(); ++i) {
    if (doc.GetTrack(i)->GetType() == SEGMENT_SPEAK) return doc.GetTrack(i)->GetCount();
  }
  return -1;
}

// A speech line made the two ways a user makes one, heard, saved, reopened
// and edited in the grid, also in a new project: every step by real X
// input into the installed program.
TEST_F(ShellScreen, AUserDrawsASpeechLineHearsItAndEditsItInTheGrid) {
  if (qgetenv("DISPLAY").isEmpty()) GTEST_SKIP() << "needs an X display (xvfb-run)";
  MainLayout at;
  MeasureLayout(&at, frame);
  ASSERT_FALSE(HasFailure());
  QTemporaryDir work;
  const QString wave = work.filePath(QStringLiteral("line.wav"));
  const QString saved = work.filePath(QStringLiteral("line.zvp"));
  const QString fresh = work.filePath(QStringLiteral("fresh.zvp"));

  {
    ProgramSession session;
    ASSERT_TRUE(session.Start(work.path(), {}, PACE));
    const std::optional<XWindow> main = session.WaitForMainWindow();
    ASSERT_TRUE(main) << session.zova.readAllStandardError().toStdString();
    QTest::qWait(500);
    // 4 s to 6 s: the line; a second one drawn later is cancelled.
    ASSERT_TRUE(DrawLine(session, *main, at, 3840, 5760, QStringLiteral("你好"))) << "no 新建台词 dialog";
    ASSERT_TRUE(DrawLine(session, *main, at, 9600, 11520, QString())) << "no 新建台词 dialog for the second line";
    ASSERT_EQ(session.zova.state(), QProcess::Running) << "the program died after 取消";
    SaveScreen(QStringLiteral("zova_user_drew_line"));
    // The line's row selected, its volume knob and its mood chart dragged.
    ClickIn(*main, at.rowText);
    DragAt(*main, at.knobLeft[0], at.knobUpperRight[0]);
    DragAt(*main, at.moodSplitter, at.moodSplitter - QPoint(0, 40));
    SaveScreen(QStringLiteral("zova_user_line_set"));
    ASSERT_TRUE(ChooseMenuItem(session, *main, FILE_MENU_X, {"Up", "Up"})) << "the file menu did not open";
    ASSERT_TRUE(AnswerFileDialog(session, *main, wave)) << "no export dialog";
    ASSERT_TRUE(QTest::qWaitFor([&] { return IsCompleteWave(wave); }, 30000)) << "no complete WAV";
    ASSERT_TRUE(WaitUntilAlone(session)) << "the progress dialog stays";
    ASSERT_TRUE(SaveTo(session, *main, saved)) << "no save";
    EXPECT_TRUE(QuitByMenu(session, *main)) << "the program did not quit cleanly";
  }
  using synthesis_test::Rms;
  const std::vector<float> samples = synthesis_test::ReadLeftChannel(wave.toStdU16String());
  EXPECT_LT(Rms(samples, 0, 3950), 1e-3) << "before the line";
  EXPECT_GT(Rms(samples, 4050, 4400), 0.02) << "the line";
  EXPECT_LT(Rms(samples, 6600, 20000), 1e-3) << "after the line";
  {
    CZovaDoc doc;
    ASSERT_EQ(ReadProject(&doc, saved.toStdU16String()), PROJECT_READ);
    ASSERT_EQ(LineCount(doc), 1) << "the cancelled line was added";
    const SpeakSegment* line = LineOf(doc, 0);
    EXPECT_EQ(line->text, u"你好");
    EXPECT_EQ(line->pos, 3840);
    EXPECT_NE(line->volume, 50) << "the knob's drag";
    EXPECT_NE(line->normalShare, 100) << "the chart's drag";
    EXPECT_EQ(line->normalShare + line->happyShare + line->sadShare, 100);
  }

  {
    ProgramSession session;
    ASSERT_TRUE(session.Start(work.path(), {saved}, PACE));
    const std::optional<XWindow> main = session.WaitForMainWindow();
    ASSERT_TRUE(main) << session.zova.readAllStandardError().toStdString();
    QTest::qWait(500);
    // The reopened grid takes a click, a double click with typing and its menu.
    ClickIn(*main, at.rowText);
    DragAt(*main, at.knobLeft[2], at.knobUpperRight[2]);
    EditRowText(*main, at.rowText, QStringLiteral("再见"));
    ASSERT_TRUE(AddLineFromGridMenu(session, *main, at)) << "the grid's menu did not open";
    ASSERT_TRUE(SaveTo(session, *main, QString())) << "no save";
    // 文件 → 新建工程, and the same in the new project's grid.
    ASSERT_TRUE(ChooseMenuItem(session, *main, FILE_MENU_X, {"Down"}));
    QTest::qWait(500);
    ASSERT_TRUE(AddLineFromGridMenu(session, *main, at)) << "the new project's grid gave no menu";
    EditRowText(*main, at.rowText, QStringLiteral("开始"));
    ASSERT_TRUE(SaveTo(session, *main, fresh)) << "no save of the new project";
    SaveScreen(QStringLiteral("zova_user_new_project_line"));
    EXPECT_TRUE(QuitByMenu(session, *main)) << "the program did not quit cleanly";
  }
  {
    CZovaDoc doc;
    ASSERT_EQ(ReadProject(&doc, saved.toStdU16String()), PROJECT_READ);
    ASSERT_EQ(LineCount(doc), 2) << "添加一句台词 added no line";
    const SpeakSegment* edited = LineOf(doc, 0);
    const SpeakSegment* added = LineOf(doc, 1);
    EXPECT_EQ(edited->text, u"再见");
    EXPECT_EQ(edited->pos, 3840);
    EXPECT_NE(edited->pitch, 50) << "the pitch knob's drag on the selected row";
    EXPECT_TRUE(added->text.empty());
    // A new line in the lead-in bar goes to a bar of its own: the second.
    EXPECT_EQ(added->pos, 2 * 1920);
  }
  {
    CZovaDoc doc;
    ASSERT_EQ(ReadProject(&doc, fresh.toStdU16String()), PROJECT_READ);
    ASSERT_EQ(LineCount(doc), 1) << "the new project's grid added no line";
    EXPECT_EQ(LineOf(doc, 0)->text, u"开始");
    EXPECT_EQ(LineOf(doc, 0)->pos, 1920);
  }
}

}  // namespace
}  // namespace shell_test
