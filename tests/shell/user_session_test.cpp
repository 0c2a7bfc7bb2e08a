// The installed program used as a user uses it, on a real X server with
// real key presses and clicks: a project named on the command line by its
// bare name, from its own folder, is played, stopped, exported to a WAV
// through the file dialog, saved under a new name, changed and the program
// quit with a Yes to the save question; the WAV holds the project's sound
// where its line and notes lie, the saved file reads back as written with
// the change, and what the program printed is UTF-8.
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QTest>
#include <QtEndian>
#include <algorithm>

#include "ansi_text.h"
#include "fixed_text.h"
#include "project_file.h"
#include "screen_session.h"
#include "shell_test_support.h"
#include "song_parameter.h"
#include "synthesis_test_support.h"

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

// A menu opened by a click on the menu bar, then its item chosen by keys:
// Up from the top lands on the last item, Down on the first.
bool ChooseMenuItem(ProgramSession& session, const XWindow& main, int menuX, const QStringList& keys) {
  ClickAt(main.rect.x() + menuX, main.rect.y() + MENU_BAR_Y);
  if (!session.WaitForWindow(ProgramSession::IsMenu, 5000)) return false;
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

TEST(ShellScreen, AUserPlaysStopsExportsSavesAsAndQuits) {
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
  ASSERT_TRUE(main) << zova.readAllStandardError().toStdString();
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
  ASSERT_TRUE(AnswerFileDialog(session, *main, QStringLiteral("mix.wav"))) << "no export dialog: is play still running?";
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

}  // namespace
}  // namespace shell_test
