// The project file commands as a user meets them: keys and the file
// dialog, the messages, the project path, a project that comes back as it
// was saved, and a close that keeps the work when the save does not happen.
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStringDecoder>
#include <QTest>

#include "app.h"
#include "dialogs.h"
#include "drop_files.h"
#include "files_test_support.h"
#include "fixed_text.h"
#include "mark_controls.h"
#include "project_file.h"
#include "speech_line.h"
#include "voices.h"
#include "window_messages.h"
#include "zova_app.h"

namespace shell_test {
namespace {

// Drives the main window with keys, window messages, a close and dropped files, then checks what
// the user would see and what is left in the document and on disk. Answers are set up before the
// command that needs them: dialogAnswers is the queue for file dialogs, answer is the reply to
// message boxes. The window writes its message boxes to messages and its file dialog requests to
// dialogs, which tests clear between steps so that old entries are not counted. Bytes() serves as
// the snapshot of a project, compared before and after a command or with the file read back.
class FilesTest : public ProjectTest {};

TEST_F(FilesTest, ASavedProjectComesBackAsItWas) {
  BuildProject();
  SingSegment* song = SongSegment();
  // Only the name is set here, not songVoiceIndex. The index 1 expected after the reload is the
  // position of this name in g_songVoiceNames.
  SetFixedText(song->name, g_songVoiceNames.at(1));
  const std::vector<std::uint8_t> saved = Bytes();
  const QString path = folder.filePath(QStringLiteral("歌 一.zvp"));

  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  Key(frame.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(messages, std::vector<CString>{u"已保存工程文件"});
  EXPECT_EQ(g_projectPath, path.toStdU16String());
  EXPECT_FALSE(Doc().IsModified());
  ASSERT_EQ(dialogs.size(), 1u);
  EXPECT_FALSE(dialogs[0].open);
  EXPECT_EQ(dialogs[0].defaultExt, u"zvp");
  EXPECT_TRUE(dialogs[0].flags & OFN_OVERWRITEPROMPT);

  // New empties the window first, so the comparison after the open cannot pass on data left over
  // from the save.
  Key(frame.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(g_projectPath.empty());
  ASSERT_EQ(Doc().GetTrackCount(), 2);
  EXPECT_EQ(Doc().GetTrack(0)->GetCount(), 0);
  EXPECT_EQ(Doc().GetTempoCount(), 1);

  messages.clear();
  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  Key(frame.get(), Qt::Key_O, Qt::ControlModifier);
  EXPECT_EQ(messages, std::vector<CString>{u"已读取工程文件"});
  EXPECT_EQ(g_projectPath, path.toStdU16String());
  // Byte for byte: the lines at their saved places (one of them inside the
  // first bar), their texts and syllables, the notes, the marks, the voices.
  EXPECT_EQ(Bytes(), saved);
  EXPECT_FALSE(Doc().IsModified());
  // Fetched again, because the earlier pointer was taken before New and Open replaced the
  // project's contents.
  song = SongSegment();
  EXPECT_EQ(song->songVoiceIndex, 1);
  // The engines are pointers made ready in memory, which equal bytes do not vouch for, so they are
  // checked on their own.
  EXPECT_NE(song->engine, nullptr);
  for (int i = 0; i < Doc().GetTrack(0)->GetCount(); ++i) EXPECT_NE(Doc().GetTrack(0)->GetAt(i)->engine, nullptr);

  // A project with a path saves without asking.
  messages.clear();
  dialogs.clear();
  // The note is changed behind the window's back, so the modified flag has to be raised by hand.
  // The final comparison must then find key 40 in the file, not the bytes of the first save.
  song->notes->GetHead()->key = 40;
  Doc().SetModifiedFlag(1);
  Key(frame.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_TRUE(dialogs.empty());
  EXPECT_EQ(messages, std::vector<CString>{u"已保存工程文件"});
  EXPECT_EQ(ReadBackBytes(path), Bytes());
}

// A mark moved by its dialog onto another merges into it, so the saved
// project reads back as it was.
TEST_F(FilesTest, AMarkMovedByItsDialogOntoAnotherReadsBackAsSaved) {
  BuildProject();
  const int target = Doc().BarBeatToTick(4, 1);
  // This mark already sits where the other one will be moved. Its 160.00 BPM differs from the
  // moved mark's 90.50, so the survivor can be told by its value.
  Doc().AddTempo(new Tempo{target, 16000});
  Doc().AddBeat(new Beat{5, 6, 8});
  CTempoWLCtrl tempoMark;
  tempoMark.SetTempo(Doc().GetTempo(Doc().FindTempoByTick(3840)));
  // Set up before the message is sent: the edit is already finished when SendMessage returns, so
  // nothing after it could still type into the dialog.
  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_BAR), QStringLiteral("4"));
    Click(shown.GetDlgItem(IDC_BTN_OK));
  });
  // The control travels as a bare address to a local object, which works because SendMessage
  // handles the edit before it returns.
  frame->SendMessage(WM_EDIT_TEMPO, 0, reinterpret_cast<LPARAM>(&tempoMark));
  CBeatWLCtrl beatMark;
  beatMark.SetBeat(Doc().GetBeat(Doc().FindBeatByBar(2)));
  WhenDialogShows([](CZovaDialog& shown) {
    TypeInto(shown.GetDlgItem(IDC_EDT_BAR_POS), QStringLiteral("5"));
    Click(shown.GetDlgItem(IDC_BTN_OK));
  });
  frame->SendMessage(WM_EDIT_BEAT, 0, reinterpret_cast<LPARAM>(&beatMark));
  // There were three tempo marks: the first, the one at 3840 and the one at the target. Two
  // remain, and the one at the target has the moved mark's 9050, so the mark that was moved wins
  // over the one it lands on.
  ASSERT_EQ(Doc().GetTempoCount(), 2);
  EXPECT_EQ(Doc().GetTempo(1)->tick, target);
  EXPECT_EQ(Doc().GetTempo(1)->bpmX100, 9050);
  // Time signatures follow the same rule: the mark from bar 2, with numerator 3, replaces the 6/8
  // at bar 5.
  ASSERT_EQ(Doc().GetBeatCount(), 2);
  EXPECT_EQ(Doc().GetBeat(1)->bar, 5);
  EXPECT_EQ(Doc().GetBeat(1)->numerator, 3);

  const QString path = folder.filePath(QStringLiteral("marks.zvp"));
  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  Key(frame.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(ReadBackBytes(path), Bytes());
}

TEST_F(FilesTest, ASongVoiceThatIsNotInstalledBecomesTheCurrentOne) {
  SetFixedText(SongSegment()->name, u"没有这个歌手");
  const QString path = folder.filePath(QStringLiteral("other.zvp"));
  // Written straight to disk, so the window shows no message and takes no path from it; only the
  // open that follows goes through the window.
  ASSERT_EQ(WriteProject(&Doc(), path.toStdU16String()), PROJECT_WRITTEN);
  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  Key(frame.get(), Qt::Key_O, Qt::ControlModifier);
  // The loaded name itself is rewritten, not just the index. Name, index and engine must agree, or
  // the next save would store the unknown voice again.
  EXPECT_EQ(FixedText(SongSegment()->name), g_songVoiceNames.at(static_cast<std::size_t>(g_songVoice)));
  EXPECT_EQ(SongSegment()->songVoiceIndex, g_songVoice);
  EXPECT_NE(SongSegment()->engine, nullptr);
}

TEST_F(FilesTest, AFileThatCannotBeReadLeavesANewProjectWithoutPath) {
  const QString old = folder.filePath(QStringLiteral("old.zvp"));
  // The bytes of a real project with one byte changed, so the version is the only reason to refuse
  // the file.
  std::vector<std::uint8_t> bytes = Bytes();
  bytes[0] = 100;  // the version, little-endian
  WriteFile(old, bytes);
  struct Case {
    const char* name;
    QString path;
    CString message;
  };
  const Case cases[] = {
      {"version 100", old, u"读取工程文件失败：不支持旧版存档"},
      {"no such file", folder.filePath(QStringLiteral("missing.zvp")), u"读取工程文件失败：文件不存在或无法打开"},
      {"a folder", folder.path(), u"读取工程文件失败：文件不存在或无法打开"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildProject();
    // Set so that the clearing can be seen. If this path outlived the failed open, the next Ctrl+S
    // would write the empty project over the user's earlier file.
    g_projectPath = u"/somewhere/before.zvp";
    messages.clear();
    dialogAnswers = {{IDOK, kit::FromQString(c.path)}};
    // No lets the open go on and gives up the current work. The question therefore comes first in
    // messages and the read failure second.
    answer = IDNO;  // to the save question
    Key(frame.get(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_EQ(messages, (std::vector<CString>{u"Save changes to Zova?", c.message}));
    EXPECT_TRUE(g_projectPath.empty());
    // The old project is not restored after a failed read. What remains is the same state that New
    // leaves: two tracks, no speech lines, one tempo, nothing to save.
    ASSERT_EQ(Doc().GetTrackCount(), 2);
    EXPECT_EQ(Doc().GetTrack(0)->GetCount(), 0);
    EXPECT_EQ(Doc().GetTempoCount(), 1);
    EXPECT_FALSE(Doc().IsModified());
  }
}

TEST_F(FilesTest, CancellingLeavesTheProjectAsItIs) {
  BuildProject();
  g_projectPath = u"/somewhere/kept.zvp";
  const std::vector<std::uint8_t> before = Bytes();
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int saveAnswer;  // to the save question
    std::vector<CString> messages;
  };
  // The project is modified, yet the cancelled open expects no save question: the file dialog
  // comes first, and the question only once a file is chosen. New has no file dialog, so it asks
  // at once.
  const Case cases[] = {
      {"open, dialog cancelled", Qt::Key_O, Qt::ControlModifier, IDYES, {}},
      {"save as, dialog cancelled", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, IDYES, {}},
      {"new, question cancelled", Qt::Key_N, Qt::ControlModifier, IDCANCEL, {u"Save changes to Zova?"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // Refilled for each case, since New leaves its answer unused.
    dialogAnswers = {{IDCANCEL, CString()}};
    answer = c.saveAnswer;
    Key(frame.get(), c.key, c.modifiers);
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(Bytes(), before);
    EXPECT_EQ(g_projectPath, u"/somewhere/kept.zvp");
    EXPECT_TRUE(Doc().IsModified());
  }
}

// Yes to the close question saves first; a save that does not happen keeps
// the window open and the work in it, a save that does lets it close.
TEST_F(FilesTest, TheCloseQuestionClosesOnlyAfterASave) {
  BuildProject();
  const std::vector<std::uint8_t> work = Bytes();
  const QString good = folder.filePath(QStringLiteral("closed.zvp"));
  struct Case {
    const char* name;
    kit::FileDialogAnswer dialog;
    std::vector<CString> messages;
    bool open;
  };
  // The case that closes the window has to stay last, because the loop cannot use the frame after
  // it.
  const Case cases[] = {
      {"the file dialog cancelled", {IDCANCEL, CString()}, {u"Save changes to Zova?"}, true},
      {"a write that fails",
       {IDOK, kit::FromQString(folder.filePath(QStringLiteral("no/such/folder/x.zvp")))},
       {u"Save changes to Zova?", u"保存工程文件失败"},
       true},
      {"a write that succeeds", {IDOK, kit::FromQString(good)}, {u"Save changes to Zova?", u"已保存工程文件"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    // Without a path, Yes has to go through the file dialog, which is where the cases differ.
    g_projectPath.clear();
    answer = IDYES;
    dialogAnswers = {c.dialog};
    frame->GetWidget()->close();
    // Lets the work that the close left in the event queue finish before the window is looked at.
    kit::ProcessEvents();
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(frame->GetSafeHwnd() != nullptr, c.open);
    // Doc() reaches the document through the frame, so neither it nor Bytes() may be called once
    // the window is gone.
    if (!c.open) break;
    EXPECT_TRUE(Doc().IsModified());
    EXPECT_EQ(Bytes(), work);
  }
  // Compared with the bytes taken before the close, as the window's own document can no longer be
  // asked.
  EXPECT_EQ(ReadBackBytes(good), work);
}

TEST_F(FilesTest, ASaveNamesTheTextsTheFileCouldNotHold) {
  BuildProject();
  // The cast is unchecked and relies on BuildProject putting speech lines on track 0.
  auto* line = static_cast<SpeakSegment*>(Doc().GetTrack(0)->GetAt(0));
  line->text = u"你好😀";
  const QString path = folder.filePath(QStringLiteral("lossy.zvp"));
  dialogAnswers = {{IDOK, kit::FromQString(path)}};
  Key(frame.get(), Qt::Key_S, Qt::ControlModifier);
  ASSERT_EQ(messages.size(), 1u) << "one message for the whole save";
  const std::u16string text = messages[0].str();
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test.
  EXPECT_EQ(text.rfind(u"已保存工程文件，但", 0), 0u);
  // The message quotes the track and the text as typed, emoji included, so the user can find the
  // line.
  EXPECT_NE(text.find(u"轨道“Talk1”的台词“你好😀”"), std::u16string::npos);
  // A save that loses characters still counts as a save: the flag is cleared and only the message
  // tells of the loss.
  EXPECT_FALSE(Doc().IsModified());
}

TEST_F(FilesTest, ProjectsNamedOnTheCommandLineOrDroppedAreOpened) {
  BuildProject();
  const QString path = folder.filePath(QStringLiteral("given.zvp"));
  ASSERT_EQ(WriteProject(&Doc(), path.toStdU16String()), PROJECT_WRITTEN);
  const std::vector<std::uint8_t> saved = Bytes();
  struct Case {
    const char* name;
    std::function<void()> open;
    std::vector<CString> messages;  // the start-up window shows what it read
  };
  const Case cases[] = {
      {"the command line",
       [&] {
         CZovaApp app;
         // The app only borrows the window, which the fixture owns. The pointer is taken back
         // below, before the app is destroyed.
         app.m_pMainFrame = frame.get();
         EXPECT_NE(app.OpenDocumentFile(kit::FromQString(path)), nullptr);
         app.m_pMainFrame = nullptr;
       },
       {}},
      {"a drop",
       [&] {
         kit::DeliverDroppedFiles(frame->GetSafeHwnd(), {kit::FromQString(path)}, POINT{300, 200});
       },
       {u"已读取工程文件"}},
  };
  answer = IDNO;  // to the save question
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starts each case from an empty project, so equal bytes can only come from the file. In the
    // first case the project is still modified and New asks about it; messages is cleared
    // afterwards to leave that out.
    Key(frame.get(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_EQ(Doc().GetTrack(0)->GetCount(), 0);
    messages.clear();
    c.open();
    kit::ProcessEvents();
    EXPECT_EQ(messages, c.messages);
    EXPECT_EQ(Bytes(), saved);
    EXPECT_EQ(g_projectPath, path.toStdU16String());
  }
}

TEST_F(FilesTest, EveryFileDialogStartsWhereTheUserLastChoseAFile) {
  BuildProject();
  const QString documents = Home() + QStringLiteral("/Documents");
  const QString chosen = folder.filePath(QStringLiteral("作品"));
  const QString imported = folder.filePath(QStringLiteral("midi"));
  ASSERT_TRUE(QDir().mkpath(chosen) && QDir().mkpath(imported));
  const QString tune = imported + QStringLiteral("/tune.nn");
  WriteFile(tune, {'9', '0', ' ', '0', '\n', '1', '\n', '0', ' ', 'l', 'a',
                   ' ', '0', ' ', '8', ' ',  '1', '4',  ' ', '0', '\n'});
  answer = IDYES;
  struct Step {
    const char* name;
    std::function<void()> command;
    kit::FileDialogAnswer answer;
    QString startsIn;
  };
  // The steps build on one another and must keep their order. A dialog that ends in OK moves the
  // remembered folder, a cancelled one leaves it: the save sets it to the chosen folder, the
  // import moves it on, and the last step falls back to the documents folder.
  const Step steps[] = {
      {"the first time at home", [&] { Key(frame.get(), Qt::Key_O, Qt::ControlModifier); }, {IDCANCEL, {}}, Home()},
      {"the first time in the documents folder",
       [&] {
         // Created only now. Nothing is remembered yet in either of the first two steps, so the
         // change from home to documents comes from this folder alone.
         ASSERT_TRUE(QDir().mkpath(documents));
         Key(frame.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
       },
       {IDOK, kit::FromQString(chosen + QStringLiteral("/歌.zvp"))},
       documents},
      {"the open after a save", [&] { Key(frame.get(), Qt::Key_O, Qt::ControlModifier); }, {IDCANCEL, {}}, chosen},
      {"the export", [&] { frame->SendMessage(WM_COMMAND, ID_FILE_EXPORT_WAV); }, {IDCANCEL, {}}, chosen},
      {"an import",
       [&] {
         // The import fills the edited singing segment, so the singing track has to be current
         // first.
         frame->CurrentTrackChanged(Doc().GetTrack(1)->key);
         frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_NN);
       },
       {IDOK, kit::FromQString(tune)},
       chosen},
      {"the save after the import",
       [&] { Key(frame.get(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier); },
       {IDCANCEL, {}},
       imported},
      {"a remembered folder that is gone",
       [&] {
         // The setting still names this folder after it is deleted, so the program has to notice
         // that it is gone.
         ASSERT_TRUE(QDir(imported).removeRecursively());
         frame->SendMessage(WM_COMMAND, ID_FILE_IMPORT_MIDI);
       },
       {IDCANCEL, {}},
       documents},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    dialogs.clear();
    dialogAnswers = {step.answer};
    step.command();
    ASSERT_EQ(dialogs.size(), 1u);
    EXPECT_EQ(dialogs[0].folder, step.startsIn);
  }
  // The import moved the folder for dialogs but not the project path, which still points to the
  // saved file.
  EXPECT_EQ(QFileInfo(QString::fromStdU16String(g_projectPath)).absolutePath(), chosen);
  const QSettings settings(configHome.filePath(QStringLiteral("Zova/settings.ini")), QSettings::IniFormat);
  // The fallback did not overwrite the remembered folder, even though that folder no longer
  // exists.
  EXPECT_EQ(settings.value(QStringLiteral("last_folder")).toString(), imported);
}

TEST_F(FilesTest, WhatTheProgramPrintsWhileItReadsALineIsUtf8) {
  BuildProject();
  const QString path = folder.filePath(QStringLiteral("lines.zvp"));
  ASSERT_EQ(WriteProject(&Doc(), path.toStdU16String()), PROJECT_WRITTEN);
  // With the flag down, the drop raises no save question and messages holds only the read message.
  Doc().SetModifiedFlag(0);
  testing::internal::CaptureStdout();
  kit::DeliverDroppedFiles(frame->GetSafeHwnd(), {kit::FromQString(path)}, POINT{300, 200});
  kit::ProcessEvents();
  const std::string printed = testing::internal::GetCapturedStdout();
  ASSERT_EQ(messages, std::vector<CString>{u"已读取工程文件"});
  QStringDecoder utf8(QStringDecoder::Utf8);
  // The decoder does its work when the result is converted to QString, so this line has to come
  // before hasError().
  const QString text = utf8(QByteArray::fromStdString(printed));
  EXPECT_FALSE(utf8.hasError()) << printed;
  // Empty output would also decode without an error, so a text from the project must be found in
  // it.
  EXPECT_TRUE(text.contains(QStringLiteral("你好"))) << printed;
}

}  // namespace
}  // namespace shell_test
