// The note imports and the composer through the main window: the question,
// the file dialog, the MIDI track dialog clicked as a user would, and the
// notes and tempo they leave in the edited singing segment.
#include <QDir>
#include <QFile>
#include <QTest>
#include <QWindow>
#include <random>
#include <tuple>

#include "app.h"
#include "app_folder.h"
#include "composer.h"
#include "files_test_support.h"
#include "list_ctrl.h"
#include "project_file.h"
#include "select_track_dlg.h"
#include "song_parameter.h"
#include "window_messages.h"

namespace shell_test {
namespace {

using Placed = std::tuple<int, int, int>;  // start, length, key value

// A Standard MIDI File of format 1: a tempo track, then a named melody at
// 96 ticks per quarter.
std::vector<std::uint8_t> MelodyMidi(int microsPerQuarter,
                                     const std::vector<std::uint8_t>& name = {'M', 'e', 'l', 'o', 'd', 'y'}) {
  // MIDI files store numbers with the highest byte first, so the shifts run from 24 down to 0: 11
  // becomes 0, 0, 0, 11.
  auto be32 = [](std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift : {24, 16, 8, 0}) out.push_back(static_cast<std::uint8_t>(v >> shift));
  };
  // Wraps a track body in its tag and length. The length counts the body alone, not the eight
  // bytes in front of it.
  auto chunk = [&](std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& body) {
    out.insert(out.end(), {'M', 'T', 'r', 'k'});
    be32(out, static_cast<std::uint32_t>(body.size()));
    out.insert(out.end(), body.begin(), body.end());
  };
  // The header's body is six bytes: format 1, two tracks, 96 ticks per quarter. The track count
  // must match the number of chunk() calls below.
  std::vector<std::uint8_t> file{'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 2, 0, 96};
  const auto t = static_cast<std::uint32_t>(microsPerQuarter);
  // The tempo event holds three bytes of microseconds per quarter: 600000 is 0x0927C0 and goes out
  // as 09, 27, C0.
  chunk(file, {0, 0xFF, 0x51, 3, static_cast<std::uint8_t>(t >> 16), static_cast<std::uint8_t>(t >> 8),
               static_cast<std::uint8_t>(t), 0, 0xFF, 0x2F, 0});
  // The name's length is written as a single byte, which is valid in this format only up to 127
  // bytes.
  std::vector<std::uint8_t> melody{0, 0xFF, 0x03, static_cast<std::uint8_t>(name.size())};
  melody.insert(melody.end(), name.begin(), name.end());
  // Each event starts with its distance in ticks from the one before, here always below 128 and so
  // one byte. A4 runs from 96 to 144, B4 to 192, the chord to 288 and key 5 to 336, which makes
  // six notes in all.
  melody.insert(melody.end(), {// A4 at tick 96 for 48 ticks, then B4, then a chord of C5, E5 and G5.
                               96, 0x90, 69, 100, 48, 0x80, 69, 0, 0, 0x90, 71, 100, 48, 0x80, 71, 0, 0, 0x90, 72, 100,
                               0, 0x90, 76, 100, 0, 0x90, 79, 100, 96, 0x80, 72, 0, 0, 0x80, 76, 0, 0, 0x80, 79, 0,
                               // Key 5 lies below the program's lowest key once shifted.
                               0, 0x90, 5, 100, 48, 0x80, 5, 0, 0, 0xFF, 0x2F, 0});
  chunk(file, melody);
  return file;
}

// Fixture for imports into the singing segment. It starts with the singing track current and Yes
// as the reply to the question that comes before an import, so a test only has to write a file,
// queue its path and send the command. Notes() then gives the result as plain values.
class ImportsTest : public ProjectTest {
protected:
  // The base class has to run first, because it provides the frame used here.
  void SetUp() override {
    ProjectTest::SetUp();
    // The singing track is the one being edited.
    frame->CurrentTrackChanged(Doc().GetTrack(1)->key);
    answer = IDYES;
  }
  // The third value is the stored row, not the sounding key: A4, key 57, appears as 70. The values
  // are copies, so they stay usable when a later import replaces the notes.
  std::vector<Placed> Notes() {
    std::vector<Placed> placed;
    for (const Note* n : *SongSegment()->notes) placed.emplace_back(n->start, n->length, n->key);
    return placed;
  }
  // A project whose singing segment holds the notes of BuildProject and
  // whose tempo list has four marks.
  void ProjectWithNotes() {
    // BuildProject leaves two tempo marks and these make four, so a count of one after an import
    // shows that the whole list was replaced.
    BuildProject();
    Doc().AddTempo(new Tempo{5760, 15000});
    Doc().AddTempo(new Tempo{7680, 16000});
    // Cleared so that a raised flag later on can only come from the command under test.
    Doc().SetModifiedFlag(0);
  }
  QString Write(const char* name, const std::vector<std::uint8_t>& bytes) {
    const QString path = folder.filePath(QString::fromUtf8(name));
    WriteFile(path, bytes);
    return path;
  }
  QString WriteText(const char* name, const QByteArray& text) {
    // The bytes are written as they are, without conversion, so a test can put GBK text in the
    // file.
    return Write(name, std::vector<std::uint8_t>(text.begin(), text.end()));
  }
  // Clicks the row of the track dialog's list, then OK.
  static void ChooseTrack(CZovaDialog& dialog, int row) {
    auto* list = dynamic_cast<CListCtrl*>(dialog.GetDlgItem(IDC_LSTCTRL_TRACK));
    ASSERT_NE(list, nullptr);
    EXPECT_FALSE(dialog.GetDlgItem(IDC_BTN_OK)->IsWindowEnabled()) << "nothing chosen yet";
    CRect cell;
    ASSERT_TRUE(list->GetSubItemRect(row, 1, LVIR_BOUNDS, &cell));
    // The cell is found in the list's own coordinates, but the click goes to the top-level window.
    // The point is therefore taken to the screen and from there back into that window.
    CPoint centre = cell.CenterPoint();
    list->ClientToScreen(&centre);
    QWindow* window = list->GetWidget()->window()->windowHandle();
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, window->mapFromGlobal(QPoint(centre.x, centre.y)));
    // The selection has to be processed before OK is looked at, since OK becomes available only
    // through it.
    kit::ProcessEvents();
    EXPECT_TRUE(dialog.GetDlgItem(IDC_BTN_OK)->IsWindowEnabled());
    Click(dialog.GetDlgItem(IDC_BTN_OK));
  }
};

TEST_F(ImportsTest, AMidiTrackImportsAtItsKeysAndTempo) {
  ProjectWithNotes();
  const QString path = Write("melody.mid", MelodyMidi(600000));  // 100 BPM
  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  // Filled while the dialog is open, because its list can no longer be read after SendMessage
  // returns.
  std::vector<std::vector<CString>> rows;
  WhenDialogShows([&](CZovaDialog& shown) {
    auto* list = dynamic_cast<CListCtrl*>(shown.GetDlgItem(IDC_LSTCTRL_TRACK));
    for (int r = 0; r < list->GetItemCount(); ++r) {
      rows.push_back({list->GetItemText(r, 0), list->GetItemText(r, 1), list->GetItemText(r, 2)});
    }
    SaveScreenshot(&shown, QStringLiteral("dialog_select_track"));
    ChooseTrack(shown, 1);
  });
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_MIDI), 0);
  EXPECT_EQ(messages, std::vector<CString>{u"歌声轨道里的现有音符都会被删掉哦~ 确定吗？"});
  // The columns are track number, name and note count. The tempo track is listed too, with no
  // notes, so the melody is row 1. Its count of six includes the notes that the import later
  // leaves out.
  EXPECT_EQ(rows, (std::vector<std::vector<CString>>{{u"1", u"", u"0"}, {u"2", u"Melody", u"6"}}));
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_EQ(dialogs[0].defaultExt, u"mid");
  // 96 ticks a quarter become 480; A4 (69) sings at the program's A4, key
  // 57, stored as its row 127 - 57; only the chord's first note fits.
  EXPECT_EQ(Notes(), (std::vector<Placed>{{480, 240, 70}, {720, 240, 68}, {960, 480, 67}}));
  // FlipKey turns row 70 back into key 57, and 5700 cents must sound at 440 Hz. This ties the
  // stored numbers to real pitch, which the list of notes alone would not.
  EXPECT_FLOAT_EQ(CentsToHz(FlipKey(std::get<2>(Notes()[0])) * 100.0f), 440.0f);
  ASSERT_EQ(Doc().GetTempoCount(), 1);
  EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 10000);
  CString bpm;
  frame->bpmValue->GetWindowText(bpm);
  EXPECT_EQ(bpm, u"100.00");
  EXPECT_TRUE(Doc().IsModified()) << "the imported notes are unsaved work";
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF), IDC_RAD_WIN_NOR);
}

TEST_F(ImportsTest, AMidiImportThatIsTurnedDownChangesNothing) {
  ProjectWithNotes();
  const std::vector<std::uint8_t> before = Bytes();
  const QString path = Write("melody.mid", MelodyMidi(600000));
  const CString question = u"歌声轨道里的现有音符都会被删掉哦~ 确定吗？";
  const CString unreadable = u"读取MIDI文件失败：文件无法打开或格式错误。\n音符未作改动。";
  struct Case {
    const char* name;
    int question;
    kit::FileDialogAnswer dialog;
    bool trackDialog;
    // What SendMessage returns: -1 for No to the question, -2 for a cancelled track dialog. A
    // cancelled file dialog and an unreadable file both give 0, as a successful import does, so 0
    // does not mean that notes arrived.
    int result;
    std::vector<CString> boxes;
  };
  const Case cases[] = {
      {"No to the question", IDNO, {IDOK, kit::FromQString(path)}, false, -1, {question}},
      {"the file dialog cancelled", IDYES, {IDCANCEL, CString()}, false, 0, {question}},
      {"not a MIDI file", IDYES, {IDOK, kit::FromQString(WriteText("x.mid", "no"))}, false, 0, {question, unreadable}},
      {"a file that is gone",
       IDYES,
       {IDOK, kit::FromQString(folder.filePath(QStringLiteral("gone.mid")))},
       false,
       0,
       {question, unreadable}},
      {"the track dialog cancelled", IDYES, {IDOK, kit::FromQString(path)}, true, -2, {question}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    answer = c.question;
    dialogAnswers = {c.dialog};
    bool shown = false;
    // The hook is set only where the track dialog is expected; elsewhere shown has to stay false.
    if (c.trackDialog) {
      WhenDialogShows([&](CZovaDialog& dialog) {
        shown = true;
        Click(dialog.GetDlgItem(IDC_BTN_CANCEL));
      });
    }
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_MIDI), c.result);
    EXPECT_EQ(shown, c.trackDialog);
    EXPECT_EQ(messages, c.boxes);
    // The project must match to the byte and stay unmodified, so a refused import may not clear
    // notes or tempo marks before it is sure of the new ones.
    EXPECT_EQ(Bytes(), before);
    EXPECT_FALSE(Doc().IsModified());
  }
}

TEST_F(ImportsTest, MidiTemposOf40OrLessBecome120) {
  struct Case {
    int micros;
    int bpmX100;
  };
  // The tempo is 60000000 divided by the microseconds. 1500000 gives exactly 40 and is replaced by
  // 120; 1481481 gives 40.50 and is kept, so the limit itself belongs to the replaced side. 500000
  // is a true 120.
  for (const Case& c : {Case{1500000, 12000}, Case{1481481, 4050}, Case{500000, 12000}}) {
    SCOPED_TRACE(c.micros);
    const QString path = Write("t.mid", MelodyMidi(c.micros));
    dialogAnswers = {{IDOK, kit::FromQString(path)}};
    WhenDialogShows([](CZovaDialog& shown) { ChooseTrack(shown, 1); });
    frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_MIDI);
    EXPECT_EQ(Doc().GetTempo(0)->bpmX100, c.bpmX100);
  }
}

// Track names that today's writers store in UTF-8 and older ones in GBK
// both show as written; 90 BPM (666667 us a quarter) is kept as 90.00.
TEST_F(ImportsTest, TrackNamesInUtf8AndGbkShowAsWrittenAndNinetyBpmStaysWhole) {
  // Both names must show as the same text. The bytes are the only difference between the two
  // files, so the encoding has to be recognised from them.
  const struct {
    const char* what;
    std::vector<std::uint8_t> name;
  } cases[] = {
      {"UTF-8", {0xE6, 0x97, 0x8B, 0xE5, 0xBE, 0x8B}},
      {"GBK", {0xD0, 0xFD, 0xC2, 0xC9}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    dialogAnswers = {{IDOK, kit::FromQString(Write("t.mid", MelodyMidi(666667, c.name)))}};
    CString shownName;
    WhenDialogShows([&](CZovaDialog& shown) {
      // Read before ChooseTrack presses OK and the dialog goes away.
      shownName = dynamic_cast<CListCtrl*>(shown.GetDlgItem(IDC_LSTCTRL_TRACK))->GetItemText(1, 1);
      SaveScreenshot(&shown, QStringLiteral("dialog_select_track_%1").arg(QString::fromLatin1(c.what)));
      ChooseTrack(shown, 1);
    });
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_MIDI), 0);
    EXPECT_EQ(shownName, u"旋律");
    ASSERT_EQ(Doc().GetTempoCount(), 1);
    // 60000000 / 666667 is 89.99996, or 8999.996 in hundredths. Cutting off the fraction would
    // store 89.99, so the value has to be rounded.
    EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 9000);
  }
}

TEST_F(ImportsTest, ANnFileImportsItsNotesTextsAndTempo) {
  ProjectWithNotes();
  // Units of the file are 60 ticks; the pitch value 14 is A4.
  QByteArray text = "93.5 0 0 0 0\n4\n";
  // Start 0 and length 8 become ticks 0 and 480. The space after the lyric also ends the hex
  // escape, which would otherwise take in a following digit.
  text += "0 \xC4\xE3 0 8 14 0\n";    // 你
  // Start 8 and length 4 become 480 and 240. Pitch value 12 lands on row 68, two above A4: like
  // the rows, a smaller value sounds higher.
  text += "1 abcdefghij 8 4 12 0\n";  // a lyric longer than a note holds
  // The note before it ends at 8 + 4 = 12, so a start at 10 overlaps and the note is dropped.
  text += "2 la 10 4 12 0\n";         // starts inside the one before
  text += "3 \xBA\xC3 12 0 12 0\n";   // no length
  const QString path = WriteText("tune.nn", text);
  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_NN), 0);
  EXPECT_EQ(dialogs.at(0).defaultExt, u"nn");
  EXPECT_EQ(Notes(), (std::vector<Placed>{{0, 480, 70}, {480, 240, 68}}));
  const Note* first = SongSegment()->notes->GetHead();
  EXPECT_EQ(CString(first->lyric), u"你");
  // The ten letters are cut to the first eight; the note itself is kept.
  EXPECT_EQ(CString(SongSegment()->notes->GetAt(1)->lyric), u"abcdefgh");
  ASSERT_EQ(Doc().GetTempoCount(), 1);
  EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 9350);
  EXPECT_TRUE(Doc().IsModified());
}

TEST_F(ImportsTest, AnNnFileWithNothingUsableChangesNothing) {
  ProjectWithNotes();
  const std::vector<std::uint8_t> before = Bytes();
  const CString question = u"歌声轨道里的现有音符都会被删掉哦~ 确定吗？";
  const CString unreadable = u"读取Nn文件失败：文件无法打开或格式错误。\n音符未作改动。";
  struct Case {
    const char* name;
    QByteArray text;  // empty: no file
    std::vector<CString> boxes;
  };
  // A readable file without notes passes without a further message, though nothing is imported. A
  // tempo of 0.001 is a tenth of a hundredth, less than bpmX100 can express, and has a message of
  // its own.
  const Case cases[] = {
      {"no notes", "120 0\n0\n", {question}},
      {"a tempo too slow to keep",
       "0.001 0\n1\n0 la 0 8 14 0\n",
       {question, u"Nn文件的曲速太慢，无法使用。\n音符未作改动。"}},
      {"no tempo", "la\n1\n0 la 0 8 14 0\n", {question, unreadable}},
      {"a file that is gone", "", {question, unreadable}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // An empty text stands for a missing file: gone.nn is not written by this test.
    const QString path = c.text.isEmpty() ? folder.filePath(QStringLiteral("gone.nn")) : WriteText("bad.nn", c.text);
    dialogAnswers = {{IDOK, kit::FromQString(path)}};
    // The result is 0 in all four cases, so the messages and the unchanged bytes are what tell
    // them apart.
    EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_NN), 0);
    EXPECT_EQ(messages, c.boxes);
    EXPECT_EQ(Bytes(), before);
  }
}

// Fixture for tests that point the program folder at a temporary one. That setting lives outside
// the window, so it is put back here after each test; otherwise later tests would look for their
// files in a deleted folder.
class ComposerTest : public ImportsTest {
protected:
  void TearDown() override {
    SetProgramFolder(AppDir().toStdU16String());
    ImportsTest::TearDown();
  }
};

TEST_F(ComposerTest, TheProgramsWorkingFolderComposes) {
  QTemporaryDir program;
  QDir().mkpath(program.filePath(QStringLiteral("work")));
  QFile script(program.filePath(QStringLiteral("work/main.py")));
  ASSERT_TRUE(script.open(QIODevice::WriteOnly));
  // Each entry is key, start and length in units of 30 ticks, so 16 units become 480 ticks. Key 60
  // is stored as row 127 - 60 = 67 and key 57 as row 70. The second entry starts at 8, before the
  // first ends at 16, and key 200 would give a negative row.
  script.write("def make():\n    return [[60, 0, 16], [62, 8, 16], [57, 16, 16], [200, 32, 16]]\n");
  // Closed here so that the whole script is on disk before the composer reads it.
  script.close();
  SetProgramFolder(program.path().toStdU16String());
  ProjectWithNotes();
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_AUTO_COMPOSE), 0);
  EXPECT_EQ(messages, std::vector<CString>{u"歌声轨道里的现有音符都会被删掉哦~ 确定吗？"});
  // The second starts inside the first; key 200 has no row.
  EXPECT_EQ(Notes(), (std::vector<Placed>{{0, 480, 67}, {480, 480, 70}}));
  EXPECT_TRUE(Doc().IsModified());

  messages.clear();
  // The program folder still points here, so the second run finds no script. The question is asked
  // all the same, and only then does the run fail.
  QFile::remove(program.filePath(QStringLiteral("work/main.py")));
  EXPECT_EQ(frame->SendMessage(WM_COMMAND, ID_AUTO_COMPOSE), 0);
  EXPECT_EQ(messages, (std::vector<CString>{u"歌声轨道里的现有音符都会被删掉哦~ 确定吗？", u"生成失败"}));
  EXPECT_EQ(Notes().size(), 2u) << "a failed run leaves the notes";
}

// The composer the program ships: a tune in one major or pentatonic scale
// that ends on its tonic, moves by steps and small leaps in a singable
// range, and is new each time.
TEST_F(ComposerTest, TheShippedComposerWritesASingableTune) {
  ComposedNotes first;
  // The tune is random, so the rules are checked on twenty of them rather than on one.
  for (int run = 0; run < 20; ++run) {
    SCOPED_TRACE(run);
    ComposedNotes tune;
    const int n = RunComposer(tune, ExecutableFolder() + u"/work");
    // Stops the test on a short tune, since back() below needs at least one note.
    ASSERT_GE(n, 12);
    // The last note is taken as the tonic. That the tune ends on it is then shown by the other
    // notes: they must all fit the major scale built on that key.
    const int tonic = tune.keys.back();
    EXPECT_GE(tune.lengths.back(), 24) << "a long last note";
    for (int i = 0; i < n; ++i) {
      EXPECT_GE(tune.keys[i], 40);
      EXPECT_LE(tune.keys[i], 72);
      EXPECT_GT(tune.lengths[i], 0);
      // The remainder of a negative number is negative in C++, hence the added 12: key 57 over
      // tonic 60 gives -3, then 9, the sixth degree.
      const int degree = ((tune.keys[i] - tonic) % 12 + 12) % 12;
      // These are the steps of the major scale. The major pentatonic scale, 0, 2, 4, 7 and 9, is
      // part of it, so one check covers both.
      EXPECT_TRUE(degree == 0 || degree == 2 || degree == 4 || degree == 5 || degree == 7 || degree == 9 ||
                  degree == 11)
          << tune.keys[i] << " over the tonic " << tonic;
      if (i == 0) continue;
      // Rests between notes are allowed; only a start before the previous end is wrong.
      EXPECT_GE(tune.starts[i], tune.starts[i - 1] + tune.lengths[i - 1]) << "no overlap";
      EXPECT_LE(std::abs(tune.keys[i] - tune.keys[i - 1]), 7);
    }
    if (run == 0) first = tune;
    CZovaDoc doc;
    SingSegment segment(0, 19200);
    // The return value counts the notes placed, so n means that none was dropped for overlap, row
    // or length. The segment's 19200 ticks hold 640 composer units.
    EXPECT_EQ(ApplyComposedNotes(&doc, &segment, tune), n) << "every note fits the segment";
  }
  bool differs = false;
  // Two random tunes may be equal by chance, so up to five more are tried and the first that
  // differs settles it.
  for (int run = 0; run < 5 && !differs; ++run) {
    ComposedNotes again;
    RunComposer(again, ExecutableFolder() + u"/work");
    differs = again.keys != first.keys || again.starts != first.starts;
  }
  EXPECT_TRUE(differs);
}

}  // namespace
}  // namespace shell_test

namespace shell_test {
namespace {

// Whatever the commands make of a project, its file opens again: random
// runs of track commands, imports of random files and a composer that
// answers with random values, each run saved and read back.
class RandomEditsTest : public ComposerTest {
protected:
  void WriteScript(const QString& folder) {
    QDir().mkpath(folder + QStringLiteral("/work"));
    QFile script(folder + QStringLiteral("/work/main.py"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The ranges go past what a note can hold on purpose: negative and too high keys, negative
    // starts, lengths of zero or less, and at times no notes at all. Python's random is not seeded
    // by the test, so the same seed does not repeat the composer's answers.
    script.write(
        "import random\n"
        "def make():\n"
        "    return [[random.randint(-50, 200), random.randint(-10, 20000), random.randint(-5, 100)]\n"
        "            for _ in range(random.randint(0, 60))]\n");
  }
  QString RandomNn(std::mt19937& random) {
    std::uniform_int_distribution<int> value(-20, 200);
    // The smallest value is -20, so adding 21 keeps the tempo between 1 and 221 and the file is
    // not refused for its tempo. The 40 must match the loop below.
    QByteArray text = QByteArray::number(value(random) + 21) + " 0\n40\n";
    for (int i = 0; i < 40; ++i) {
      // Starts and pitch values run from -20 to 200. Lengths are divided by 10 and fall between -2
      // and 20, so the file mixes usable notes with overlapping, empty and negative ones.
      text += QByteArray::number(i) + " la " + QByteArray::number(value(random)) + ' ' +
              QByteArray::number(value(random) / 10) + ' ' + QByteArray::number(value(random)) + " 0\n";
    }
    return WriteText("random.nn", text);
  }
  // A track of the kind, made current; null when there is none.
  void MakeCurrent(std::mt19937& random, int kind) {
    std::vector<TrackData*> tracks;
    for (int i = 0; i < Doc().GetTrackCount(); ++i) {
      if (Doc().GetTrack(i)->GetType() == kind) tracks.push_back(Doc().GetTrack(i));
    }
    // Without a track of this kind the current one stays as it is. Returning here also keeps
    // size() - 1 below from wrapping around to a huge number.
    if (tracks.empty()) return;
    frame->CurrentTrackChanged(tracks[std::uniform_int_distribution<std::size_t>(0, tracks.size() - 1)(random)]->key);
  }
};

TEST_F(RandomEditsTest, EverySavedProjectReadsBack) {
  QTemporaryDir program;
  WriteScript(program.path());
  SetProgramFolder(program.path().toStdU16String());
  const QString path = folder.filePath(QStringLiteral("random.zvp"));
  const QString midi = Write("random.mid", MelodyMidi(400000));
  const UINT trackCommands[] = {ID_TRACK_APPEND_SPEAK, ID_TRACK_APPEND_SING, ID_TRACK_APPEND_AUDIO, ID_TRACK_DELETE};
  // The project is not rebuilt between seeds: each run goes on with what the earlier ones left, so
  // the later saves cover longer histories of edits.
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 random(seed);
    for (int step = 0; step < 12; ++step) {
      // Five equal chances, two of which go to the composer.
      switch (std::uniform_int_distribution<int>(0, 4)(random)) {
        case 0:
          MakeCurrent(random, std::uniform_int_distribution<int>(0, 2)(random));
          frame->SendMessage(WM_COMMAND, trackCommands[std::uniform_int_distribution<int>(0, 3)(random)]);
          break;
        case 1:
        case 2:
          MakeCurrent(random, SEGMENT_SING);
          frame->SendMessage(WM_COMMAND, ID_AUTO_COMPOSE);
          break;
        case 3:
          MakeCurrent(random, SEGMENT_SING);
          dialogAnswers = {{IDOK, kit::FromQString(RandomNn(random))}};
          frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_NN);
          break;
        default:
          MakeCurrent(random, SEGMENT_SING);
          dialogAnswers = {{IDOK, kit::FromQString(midi)}};
          WhenDialogShows([](CZovaDialog& shown) { ChooseTrack(shown, 1); });
          frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_MIDI);
          break;
      }
      // A command that ends without opening a file dialog leaves its answer in the queue, where
      // the next dialog would take it.
      dialogAnswers.clear();
    }
    dialogAnswers = {{IDOK, kit::FromQString(path)}};
    Key(frame.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // Read into a document of its own, so the edited project goes on unchanged into the next seed.
    // Only the success of the read is checked here, not equal contents.
    CZovaDoc reread;
    ASSERT_EQ(ReadProject(&reread, path.toStdU16String()), PROJECT_READ);
  }
}

}  // namespace
}  // namespace shell_test
