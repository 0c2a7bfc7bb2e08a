// The main window as a user meets it: the default project, keys and
// accelerators, busy mode, dropped files, track commands, markers and the
// to-start button, and exit while a run plays.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "answers.h"
#include "app.h"
#include "answers.h"
#include "app_folder.h"
#include "drop_files.h"
#include "editor_frame.h"
#include "menu.h"
#include "player.h"
#include "shell_test_support.h"
#include "voices.h"
#include "window_messages.h"
#include "zova_app.h"

namespace shell_test {
namespace {

// Opens a main window on the default project before each test. Doc() and TrackNamed() look things
// up afresh at each call, so tracks may be added or deleted between two calls; a TrackData pointer
// kept in a local is good only while its track exists.
class MainFrameTest : public ShellTest {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenMainFrame();
  }
  CZovaDoc& Doc() { return *frame->GetDocument(); }
  CString Text(CWnd* control) {
    CString text;
    control->GetWindowText(text);
    return text;
  }
  // Answers the first track with this name, or null when there is none. Callers that read the key
  // or add a line use the answer untested, so they must name a track that exists; the delete test
  // compares it with null to see that a track is gone.
  TrackData* TrackNamed(const char16_t* name) {
    for (int i = 0; i < Doc().GetTrackCount(); ++i) {
      if (CString(Doc().GetTrack(i)->name) == name) return Doc().GetTrack(i);
    }
    return nullptr;
  }
  // Puts a 960-tick line straight into the track's data, past the view and the commands; release()
  // hands the segment over to the track. A failed ASSERT leaves just this helper, and the calling
  // test goes on.
  void AddLine(const char16_t* track, int pos) {
    auto segment = SpeakSegment::Create(nullptr, pos, 960);
    ASSERT_GE(TrackNamed(track)->AddSegment(segment.release()), 0);
  }
};

TEST_F(MainFrameTest, StartsWithTheDefaultProject) {
  ASSERT_EQ(Doc().GetTrackCount(), 2);
  const TrackData* talk = Doc().GetTrack(0);
  const TrackData* song = Doc().GetTrack(1);
  EXPECT_EQ(CString(talk->name), u"Talk1");
  EXPECT_EQ(talk->GetType(), SEGMENT_SPEAK);
  EXPECT_EQ(talk->GetCount(), 0);
  EXPECT_EQ(CString(song->name), u"Song1");
  ASSERT_EQ(song->GetType(), SEGMENT_SING);
  ASSERT_EQ(song->GetCount(), 1);
  const Segment* segment = song->GetAt(0);
  EXPECT_EQ(segment->pos, 1920);
  // At 4/4 a bar is 1920 ticks, so the segment starts at the second bar and is 19200 ticks wide,
  // which is ten bars.
  EXPECT_EQ(segment->pos + segment->width, 21120);
  EXPECT_NE(segment->engine, nullptr) << "the song voice is loaded for the segment";
  EXPECT_EQ(CString(segment->name), CString(g_songVoiceNames.at(0)));
  ASSERT_EQ(Doc().GetTempoCount(), 1);
  EXPECT_EQ(Doc().GetTempo(0)->bpmX100, 12000);
  ASSERT_EQ(Doc().GetBeatCount(), 1);
  EXPECT_EQ(Doc().GetEndMarker()->tick, 1920);
  EXPECT_FALSE(Doc().GetStartMarker()->enabled || Doc().GetEndMarker()->enabled);
  EXPECT_FALSE(Doc().IsModified());
  EXPECT_EQ(Text(frame->secondsValue), u"0:0:000");
  EXPECT_EQ(Text(frame->bpmValue), u"120.00");
  EXPECT_EQ(Text(frame->beatValue), u"4/4");
  EXPECT_EQ(Text(frame->quantizeValue), u"1/16");
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_ARROW, IDC_RAD_RUBBER), IDC_RAD_PENCIL);
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF), IDC_RAD_WIN_NOR);
  EXPECT_EQ(Text(frame.get()), u"Zova");
  // The multi-track view shows the two tracks, the speech row current, so
  // the lanes of the piano editor are off.
  CMultiTrackWnd* view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->GetTrackCount(), 2);
  EXPECT_EQ(view->GetTool(), TOOL_PENCIL);
  EXPECT_TRUE(view->IsActive());
  EXPECT_EQ(frame->GetCurrentTrack(), Doc().GetTrack(0));
  EXPECT_FALSE(frame->laneRadios[0]->IsWindowEnabled());
  EXPECT_FALSE(frame->stopButton->IsWindowEnabled()) << "nothing plays yet";
  EXPECT_TRUE(frame->playButton->IsWindowEnabled());
  EXPECT_EQ(frame->GetWidget()->size(), QSize(1280, 500));
  // The voice popup lists the voices of the runnable tree.
  CMenu* voices = CMenu::FromHandle(GetMenu(frame->GetSafeHwnd()))->GetSubMenu(2);
  ASSERT_NE(voices, nullptr);
  CString first;
  voices->GetSubMenu(2)->GetMenuString(0, first, MF_BYPOSITION);
  EXPECT_EQ(first, CString(g_songVoiceNames.at(0)));
  EXPECT_EQ(voices->GetSubMenu(2)->GetMenuItemID(0), static_cast<UINT>(ID_SONG_VOICE_FIRST));
  SaveScreenshot(frame.get(), QStringLiteral("main_window"));
}

// Every accelerator of the main window and every key the window takes
// before its controls, as a user presses them.
TEST_F(MainFrameTest, EveryKeyReachesItsHandler) {
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    // The commands in the order they are recorded. The last number is 1 for an accelerator and 0
    // for a control's own click, so F2 gives the radio button's click first and then the
    // accelerator that caused it. An empty list means that no command is heard.
    std::vector<struct Reached> reached;
  };
  const Qt::KeyboardModifiers none = Qt::NoModifier;
  const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
  // The order of the rows matters. Ctrl+Z and Alt+Backspace use up the two edits before Ctrl+Y
  // takes one back, and Space stands near the end because the play it starts turns the menus off;
  // a row added after it is tried during that play.
  const Case cases[] = {
      {"Ctrl+N", Qt::Key_N, ctrl, {{WM_COMMAND, ID_FILE_NEW, 1}}},
      {"Ctrl+O", Qt::Key_O, ctrl, {{WM_COMMAND, ID_FILE_OPEN, 1}}},
      {"Ctrl+S", Qt::Key_S, ctrl, {{WM_COMMAND, ID_FILE_SAVE, 1}}},
      {"Ctrl+Shift+S", Qt::Key_S, ctrl | Qt::ShiftModifier, {{WM_COMMAND, ID_FILE_SAVE_AS, 1}}},
      {"Ctrl+Z", Qt::Key_Z, ctrl, {{WM_COMMAND, ID_EDIT_UNDO, 1}}},
      {"Alt+Backspace", Qt::Key_Backspace, Qt::AltModifier, {{WM_COMMAND, ID_EDIT_UNDO, 1}}},
      {"Ctrl+Y", Qt::Key_Y, ctrl, {{WM_COMMAND, ID_EDIT_REDO, 1}}},
      {"F1", Qt::Key_F1, none, {{WM_COMMAND, ID_HELP, 1}}},
      // A tool or lane key acts as a click on its button.
      {"F2", Qt::Key_F2, none, {{WM_COMMAND, IDC_RAD_ARROW, 0}, {WM_COMMAND, ID_TOOL_ARROW, 1}}},
      {"F3", Qt::Key_F3, none, {{WM_COMMAND, IDC_RAD_PENCIL, 0}, {WM_COMMAND, ID_TOOL_PENCIL, 1}}},
      {"F4", Qt::Key_F4, none, {{WM_COMMAND, IDC_RAD_LINE, 0}, {WM_COMMAND, ID_TOOL_LINE, 1}}},
      {"F5", Qt::Key_F5, none, {{WM_COMMAND, IDC_RAD_RUBBER, 0}, {WM_COMMAND, ID_TOOL_RUBBER, 1}}},
      {"F6", Qt::Key_F6, none, {}},
      {"F7", Qt::Key_F7, none, {{WM_COMMAND, IDC_RAD_WIN_NOR, 0}, {WM_COMMAND, ID_LANE_NOR, 1}}},
      {"F8", Qt::Key_F8, none, {{WM_COMMAND, IDC_RAD_WIN_TMG, 0}, {WM_COMMAND, ID_LANE_TMG, 1}}},
      {"F9", Qt::Key_F9, none, {{WM_COMMAND, IDC_RAD_WIN_PIT, 0}, {WM_COMMAND, ID_LANE_PIT, 1}}},
      {"F10", Qt::Key_F10, none, {{WM_COMMAND, IDC_RAD_WIN_VOL, 0}, {WM_COMMAND, ID_LANE_VOL, 1}}},
      {"F11", Qt::Key_F11, none, {{WM_COMMAND, IDC_RAD_WIN_VIA, 0}, {WM_COMMAND, ID_LANE_VIA, 1}}},
      {"F12", Qt::Key_F12, none, {{WM_COMMAND, IDC_RAD_WIN_VIF, 0}, {WM_COMMAND, ID_LANE_VIF, 1}}},
      {"Space", Qt::Key_Space, none, {{WM_COMMAND, IDC_BTN_PLAY, 0}}},
      {"Tab", Qt::Key_Tab, none, {}},
      {"Delete", Qt::Key_Delete, none, {}},
  };
  // The lanes work for a singing row.
  frame->CurrentTrackChanged(TrackNamed(u"Song1")->key);
  // Two edits to undo, so that the undo keys, and then redo, have work; an
  // accelerator whose menu item is disabled is refused.
  for (int tick : {3840, 5760}) AddUndoableTempo(Doc(), tick, 9000);
  // The file commands then stop at the save question or their dialog.
  Doc().SetModifiedFlag(1);
  // Cancel keeps the project as it is at each of those questions. An answer that let Ctrl+N go on
  // would replace the project, and with it the edits that the undo rows need.
  answer = IDCANCEL;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard().clear();
    Key(frame.get(), c.key, c.modifiers);
    EXPECT_EQ(Heard(), c.reached);
  }
  // The project starts with one tempo and the two edits make three; Ctrl+Z leaves two,
  // Alt+Backspace one, and Ctrl+Y brings back the second.
  EXPECT_EQ(Doc().GetTempoCount(), 2) << "undone twice, redone once";
  // Space started a play, which keeps the menus off until it has ended.
  frame->SendMessage(WM_COMMAND, IDC_BTN_STOP);
  // The play may still be ending when the stop command returns. This wait keeps events running for
  // up to ten seconds; without it the Ctrl+Z presses below could be refused because of the play
  // and not because nothing is left to undo.
  ASSERT_TRUE(QTest::qWaitFor([] { return !IsBusy(); }, 10000));
  Heard().clear();
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  // After the redo two tempos remain, one of them an edit, so the first press is heard and the
  // other two are not.
  EXPECT_EQ(Heard().size(), 1u) << "with nothing left to undo, Ctrl+Z is refused";
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_ARROW, IDC_RAD_RUBBER), IDC_RAD_RUBBER);
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF), IDC_RAD_WIN_VIF);
}

// While a run plays or exports nothing that changes the document or the
// tracks the run reads gets through, from any input.
TEST_F(MainFrameTest, BusyModeBlocksWhatChangesTheProject) {
  // The mode is set on the window alone, with no play thread behind it. The stop commands in the
  // table therefore have nothing to end, the mode lasts through all the rows, and the test must
  // switch it off itself.
  frame->SetBusyMode(1);
  EXPECT_EQ(frame->SendMessage(WM_IS_BUSY), 1);
  for (CButton* b :
       {frame->playButton, frame->toBeginButton, frame->repeatCheck, frame->startFlagCheck, frame->endFlagCheck,
        frame->bpmValue, frame->beatValue, frame->toolRadios[0], frame->laneRadios[0]}) {
    EXPECT_FALSE(b->IsWindowEnabled()) << b->GetDlgCtrlID();
  }
  EXPECT_TRUE(frame->stopButton->IsWindowEnabled());
  EXPECT_TRUE(frame->quantizeValue->IsWindowEnabled());
  CMenu* bar = CMenu::FromHandle(GetMenu(frame->GetSafeHwnd()));
  for (UINT i = 0; i < bar->GetMenuItemCount(); ++i)
    EXPECT_TRUE(bar->GetMenuState(i, MF_BYPOSITION) & MF_DISABLED) << i;

  struct Case {
    const char* name;
    std::function<void()> input;
    std::vector<struct Reached> reached;
  };
  const Case cases[] = {
      {"Ctrl+N", [&] { Key(frame.get(), Qt::Key_N, Qt::ControlModifier); }, {}},
      {"Ctrl+O", [&] { Key(frame.get(), Qt::Key_O, Qt::ControlModifier); }, {}},
      {"Ctrl+S", [&] { Key(frame.get(), Qt::Key_S, Qt::ControlModifier); }, {}},
      {"Ctrl+Z", [&] { Key(frame.get(), Qt::Key_Z, Qt::ControlModifier); }, {}},
      {"F3", [&] { Key(frame.get(), Qt::Key_F3); }, {}},
      {"Delete", [&] { Key(frame.get(), Qt::Key_Delete); }, {}},
      {"the tempo value", [&] { Click(frame->bpmValue); }, {}},
      {"a track command", [&] { frame->SendMessage(WM_COMMAND, ID_TRACK_APPEND_SPEAK); }, {}},
      {"Space stops", [&] { Key(frame.get(), Qt::Key_Space); }, {{WM_COMMAND, IDC_BTN_STOP, 0}}},
      {"the stop button", [&] { Click(frame->stopButton); }, {{WM_COMMAND, IDC_BTN_STOP, 0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Heard().clear();
    c.input();
    EXPECT_EQ(Heard(), c.reached);
  }
  // The track command was sent straight to the window, past the disabled menu, so the unchanged
  // count shows that the window itself refuses it.
  EXPECT_EQ(Doc().GetTrackCount(), 2);
  EXPECT_TRUE(messages.empty()) << "no dialog or box opened";

  frame->SetBusyMode(0);
  EXPECT_FALSE(frame->stopButton->IsWindowEnabled());
  EXPECT_TRUE(frame->playButton->IsWindowEnabled());
  Heard().clear();
  Key(frame.get(), Qt::Key_Space);
  EXPECT_EQ(Heard(), (std::vector<struct Reached>{{WM_COMMAND, IDC_BTN_PLAY, 0}}));
}

TEST_F(MainFrameTest, OnlyADroppedProjectIsOpened) {
  // 300 letters in one folder name exceed both the 260 characters of Windows' MAX_PATH and the 255
  // bytes that common file systems allow for a name. A path cut to a fixed buffer would show up in
  // openedPaths, and the folder cannot exist by accident.
  const QString longFolder = QDir::tempPath() + QLatin1Char('/') + QString(300, QLatin1Char('d'));
  struct Case {
    const char* name;
    std::vector<CString> dropped;
    int busy;
    std::vector<CString> opened;
    size_t boxes;
  };
  const CString project = kit::FromQString(longFolder + QStringLiteral("/歌.ZVP"));
  // Just the first dropped file counts: the recording row has a project in second place and still
  // opens nothing, and the project row leaves other.zvp alone. The upper-case ending is accepted
  // too. A refused file gives one box, but in busy mode the drop is ignored in silence.
  const Case cases[] = {
      {"a MIDI file", {u"/tmp/song.mid"}, 0, {}, 1},
      {"a recording", {u"/tmp/take.wav", u"/tmp/a.zvp"}, 0, {}, 1},
      // The path is opened whole: no such file, which the open reports.
      {"a project with a long path", {project, u"/tmp/other.zvp"}, 0, {project}, 1},
      {"a project while busy", {u"/tmp/a.zvp"}, 1, {}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    messages.clear();
    frame->Recorder().openedPaths.clear();
    frame->SetBusyMode(c.busy);
    kit::DeliverDroppedFiles(frame->GetSafeHwnd(), c.dropped, POINT{200, 200});
    kit::ProcessEvents();
    EXPECT_EQ(frame->Recorder().openedPaths, c.opened);
    EXPECT_EQ(messages.size(), c.boxes);
    EXPECT_EQ(Doc().GetTrackCount(), 2);
  }
  frame->SetBusyMode(0);
}

TEST_F(MainFrameTest, TrackCommandsAddAndDeleteAndMarkTheProjectModified) {
  frame->SendMessage(WM_COMMAND, ID_TRACK_APPEND_SPEAK);
  ASSERT_EQ(Doc().GetTrackCount(), 3);
  EXPECT_EQ(CString(Doc().GetTrack(2)->name), u"Talk2");
  EXPECT_TRUE(Doc().IsModified());
  // Inserting goes before the current track.
  frame->CurrentTrackChanged(Doc().GetTrack(1)->key);
  frame->SendMessage(WM_COMMAND, ID_TRACK_INSERT_AUDIO);
  ASSERT_EQ(Doc().GetTrackCount(), 4);
  EXPECT_EQ(CString(Doc().GetTrack(1)->name), u"Audio1");
  // One singing track exists already, so the first three commands bring the count to four and the
  // fourth is refused.
  for (int i = 0; i < 4; ++i) frame->SendMessage(WM_COMMAND, ID_TRACK_APPEND_SING);
  EXPECT_EQ(Doc().GetSingTrackCount(), 4);
  EXPECT_FALSE(frame->IsCommandEnabled(ID_TRACK_APPEND_SING));

  struct Case {
    const char16_t* current;
    bool deletable;
  };
  // The rows build on each other, as a deleted track stays deleted. When Talk1's turn comes, Talk2
  // is gone and Talk1 is the one speech track left; Audio1 can go although there is no other audio
  // track.
  const Case cases[] = {{u"Audio1", true}, {u"Talk2", true}, {u"Talk1", false}, {u"Song4", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.current).toStdString());
    Doc().SetModifiedFlag(0);
    const int before = Doc().GetTrackCount();
    frame->CurrentTrackChanged(TrackNamed(c.current)->key);
    EXPECT_EQ(frame->IsCommandEnabled(ID_TRACK_DELETE), c.deletable);
    // The command is sent even where IsCommandEnabled said no, so the handler must refuse it as
    // well and leave the track count and the modified flag as they were.
    frame->SendMessage(WM_COMMAND, ID_TRACK_DELETE);
    EXPECT_EQ(Doc().GetTrackCount(), c.deletable ? before - 1 : before);
    EXPECT_EQ(TrackNamed(c.current) == nullptr, c.deletable);
    EXPECT_EQ(Doc().IsModified() != 0, c.deletable);
  }
}

// To-start goes to the earliest speech line, or to the project's start.
TEST_F(MainFrameTest, ToStartGoesToTheFirstSpeechLine) {
  struct Case {
    const char* name;
    std::vector<std::pair<const char16_t*, int>> lines;
    int expected;
  };
  // Singing segments do not count. The default one starts at 1920, before 3840 and 9600, and yet
  // must not be chosen; with no speech line the answer is 0 and not 1920.
  const Case cases[] = {
      {"no speech line", {}, 0},
      {"lines in two tracks", {{u"Talk1", 5760}, {u"Talk2", 3840}}, 3840},
      {"one line late", {{u"Talk2", 9600}}, 9600},
  };
  answer = IDNO;  // a new project does not save the last case's
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    frame->NewProject();
    // The new project has just Talk1 for speech; this adds the Talk2 that the rows name. Without
    // it TrackNamed would answer null inside AddLine.
    frame->AddSpeakTrack(TrackKey{});
    for (const auto& [track, pos] : c.lines) AddLine(track, pos);
    // A position that no row expects, so that a button that does nothing cannot pass.
    Doc().SetPlayPos(12345);
    Click(frame->toBeginButton);
    EXPECT_EQ(Doc().GetPlayPos(), c.expected);
  }
}

// The segment menu acts on the segment that was right-clicked, not on the
// view's selection.
TEST_F(MainFrameTest, TheSegmentMenuDeletesTheSegmentThatWasRightClicked) {
  AddLine(u"Talk1", 3840);
  AddLine(u"Talk1", 7680);
  auto* view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
  ASSERT_NE(view, nullptr);
  // The lines went straight into the track's data, so the view is brought up to date before the
  // row's controls are counted and the segment rectangles are read.
  view->UpdateWindow();
  TrackData* talk = TrackNamed(u"Talk1");
  TrackData* song = TrackNamed(u"Song1");
  Segment* clicked = talk->GetAt(0);
  Segment* selected = talk->GetAt(1);
  auto* row = dynamic_cast<CSpeakTrack*>(view->FindTrack(talk->key));
  ASSERT_EQ(row->controls.size(), 2u);
  row->DeselectAll();
  // The second line is the selection while the first is right-clicked. If the menu went by the
  // selection, the line that survives would be clicked and not selected.
  row->controls[1]->SetCheck(1);
  auto rightClick = [&](const TrackKey& key, const Segment* segment) {
    CRect rect;
    ASSERT_EQ(view->GetSegmentRect(key, segment, &rect), 0);
    const QPoint at = view->GetWidget()->mapTo(frame->GetWidget(), QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
    QTest::mouseClick(frame->GetWidget()->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    kit::ProcessEvents();
  };
  std::vector<UINT> states;
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    states.push_back(CMenu::FromHandle(r.menu)->GetMenuState(ID_SEGMENT_DELETE, MF_BYCOMMAND));
    // Delete is picked even when the state just recorded is grayed. For the singing segment this
    // checks that a grayed pick does nothing.
    return static_cast<UINT>(ID_SEGMENT_DELETE);
  });
  rightClick(talk->key, clicked);
  ASSERT_EQ(talk->GetCount(), 1);
  EXPECT_EQ(talk->GetAt(0), selected);
  // A singing segment's menu offers nothing that works.
  rightClick(song->key, song->GetAt(0));
  kit::SetPopupResponder(nullptr);
  ASSERT_EQ(states.size(), 2u);
  EXPECT_FALSE(states[0] & MF_GRAYED);
  EXPECT_TRUE(states[1] & MF_GRAYED);
  EXPECT_EQ(song->GetCount(), 1);
  // The deletion is an edit of the view: it can be undone.
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(talk->GetCount(), 2);
}

TEST_F(MainFrameTest, TheFlagButtonsSetAndEnableTheMarkers) {
  Doc().SetPlayPos(3840);
  Click(frame->startFlagCheck);
  EXPECT_EQ(Doc().GetStartMarker()->tick, 3840);
  EXPECT_TRUE(Doc().GetStartMarker()->enabled);
  EXPECT_EQ(frame->startFlagCheck->GetCheck(), 1);
  // An end before the start goes one bar after it.
  Doc().SetPlayPos(960);
  Click(frame->endFlagCheck);
  // The play position 960 lies before the start marker at 3840, so the end goes to 3840 + 1920 =
  // 5760 and not to the play position.
  EXPECT_EQ(Doc().GetEndMarker()->tick, 3840 + 1920);
  EXPECT_TRUE(Doc().GetEndMarker()->enabled);
  Click(frame->startFlagCheck);
  EXPECT_FALSE(Doc().GetStartMarker()->enabled);
  EXPECT_EQ(frame->startFlagCheck->GetCheck(), 0);
}

// Closing while a run plays stops the run and waits for it; nothing is
// touched after the window is gone.
TEST_F(MainFrameTest, ClosingDuringARunStopsItFirst) {
  // The run is put together by hand: EnterBusy takes the state that IsBusy() reports, SetBusyMode
  // puts the window into its mode, and the preview thread plays. The checks after the exit command
  // do not wait, so the run must have ended by the time SendMessage returns.
  ASSERT_TRUE(EnterBusy(frame.get()));
  frame->SetBusyMode(1);
  ASSERT_EQ(PreviewWave("pwa/w41"), 1);
  ASSERT_EQ(StartPreviewThread(), 0);
  frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_FALSE(frame->GetSafeHwnd());
  EXPECT_FALSE(IsBusy());
  EXPECT_FALSE(HasLiveMixer());
  frame.reset();
  // Events still queued from the run are delivered now that the frame object is gone, so a late
  // one that used the frame would show here.
  kit::ProcessEvents();
}

TEST_F(MainFrameTest, ClosingWithChangesAsksOnceAndCancelKeepsTheWindow) {
  Doc().SetModifiedFlag(1);
  answer = IDCANCEL;
  frame->SendMessage(WM_COMMAND, ID_APP_EXIT);
  EXPECT_EQ(messages, std::vector<CString>{u"Save changes to Zova?"});
  EXPECT_TRUE(frame->GetSafeHwnd());
  answer = IDNO;
  frame->SendMessage(WM_CLOSE);
  EXPECT_FALSE(frame->GetSafeHwnd());
}

TEST_F(MainFrameTest, TheQuantizeButtonOffersTheDivisionsAndTakesOne) {
  std::vector<UINT> marked;
  UINT triplet = 0;
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    CMenu* popup = CMenu::FromHandle(r.menu);
    for (UINT id = ID_QUANTIZE_1; id <= ID_QUANTIZE_64; ++id) {
      if (popup->GetMenuState(id, MF_BYCOMMAND) & MF_CHECKED) marked.push_back(id);
    }
    triplet = popup->GetMenuState(ID_QUANTIZE_TRIPLET, MF_BYCOMMAND);
    return static_cast<UINT>(ID_QUANTIZE_8);
  });
  Click(frame->quantizeValue);
  kit::SetPopupResponder(nullptr);
  EXPECT_EQ(marked, std::vector<UINT>{ID_QUANTIZE_16});
  EXPECT_TRUE(triplet & MF_GRAYED) << "the triplets belong to the piano editor";
  EXPECT_EQ(GetQuantizeSetting(), 8);
  EXPECT_EQ(GetGridSetting(), 8);
  EXPECT_EQ(Text(frame->quantizeValue), u"1/8");
}

TEST_F(MainFrameTest, MenuItemsFollowTheProject) {
  CMenu* bar = CMenu::FromHandle(GetMenu(frame->GetSafeHwnd()));
  auto enabled = [&](int popup, UINT id) {
    CMenu* menu = bar->GetSubMenu(popup);
    // Windows sends this message just before a popup opens, and the window sets the items' states
    // in answer to it. Sending it by hand before each look keeps GetMenuState from answering an
    // old state.
    frame->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu->GetSafeHmenu()), popup);
    return !(menu->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_DISABLED));
  };
  EXPECT_FALSE(enabled(1, ID_EDIT_UNDO));
  EXPECT_FALSE(enabled(1, ID_EDIT_REDO));
  AddUndoableTempo(Doc(), 3840, 9000);
  EXPECT_TRUE(enabled(1, ID_EDIT_UNDO));
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_FALSE(enabled(1, ID_EDIT_UNDO));
  EXPECT_TRUE(enabled(1, ID_EDIT_REDO));

  struct Case {
    const char16_t* current;  // null: no current track
    bool imports;
    bool deletes;
    bool inserts;
  };
  // Delete is off in all three rows: with no current track, and for Talk1 and Song1, each the one
  // track of its type here. Import needs a singing track, insert needs a current track, and append
  // works without one.
  const Case cases[] = {{nullptr, false, false, false}, {u"Talk1", false, false, true}, {u"Song1", true, false, true}};
  for (const Case& c : cases) {
    frame->CurrentTrackChanged(c.current ? TrackNamed(c.current)->key : TrackKey{});
    EXPECT_EQ(enabled(0, ID_FILE_IMPORT_MIDI), c.imports);
    EXPECT_EQ(enabled(0, ID_FILE_IMPORT_NN), c.imports);
    EXPECT_EQ(enabled(3, ID_TRACK_DELETE), c.deletes);
    EXPECT_EQ(enabled(3, ID_TRACK_INSERT_SING), c.inserts);
    EXPECT_TRUE(enabled(3, ID_TRACK_APPEND_AUDIO));
  }
}

// A speech row makes the lanes unavailable, so their keys do nothing; a
// singing row gives them back.
TEST_F(MainFrameTest, TheCurrentTrackDecidesWhetherTheLanesWork) {
  frame->CurrentTrackChanged(TrackNamed(u"Talk1")->key);
  EXPECT_FALSE(frame->laneRadios[2]->IsWindowEnabled());
  Heard().clear();
  Key(frame.get(), Qt::Key_F9);
  // With the lane button disabled the accelerator is still heard, but the button's own click is
  // missing; on a singing row the same key records IDC_RAD_WIN_PIT first.
  EXPECT_EQ(Heard(), (std::vector<struct Reached>{{WM_COMMAND, ID_LANE_PIT, 1}}));
  EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF), IDC_RAD_WIN_NOR);
  frame->CurrentTrackChanged(TrackNamed(u"Song1")->key);
  EXPECT_TRUE(frame->laneRadios[2]->IsWindowEnabled());
  // Busy mode keeps them off until it ends.
  frame->SetBusyMode(1);
  frame->CurrentTrackChanged(TrackNamed(u"Song1")->key);
  EXPECT_FALSE(frame->laneRadios[2]->IsWindowEnabled());
  frame->SetBusyMode(0);
}

TEST_F(MainFrameTest, ADialogRunsModalToTheMainWindow) {
  // Starts as true so that the test fails if the dialog never shows and the callback never runs.
  bool enabledDuring = true;
  std::vector<struct Reached> heardDuring;
  // This must be set up before the click on beatValue, which returns only once the dialog has
  // closed. What happens under the dialog is therefore tried inside the callback, and the callback
  // must end by closing the dialog or that click would not return.
  WhenDialogShows([&](CZovaDialog& shown) {
    enabledDuring = frame->IsWindowEnabled() != FALSE;
    Heard().clear();
    Click(frame->bpmValue);
    Key(frame.get(), Qt::Key_N, Qt::ControlModifier);
    heardDuring = Heard();
    Click(shown.GetDlgItem(IDC_BTN_CANCEL));
  });
  Click(frame->beatValue);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(heardDuring.empty()) << "the main window took input under its dialog";
  EXPECT_TRUE(frame->IsWindowEnabled());
  EXPECT_FALSE(Doc().IsModified()) << "a cancelled dialog changes nothing";
}

TEST_F(MainFrameTest, AFileNamedOnTheCommandLineReachesTheMainWindow) {
  CZovaApp app;
  app.m_pMainFrame = frame.get();
  EXPECT_NE(app.OpenDocumentFile(u"/home/user/歌.zvp"), nullptr);
  EXPECT_EQ(frame->Recorder().openedPaths, std::vector<CString>{u"/home/user/歌.zvp"});
  // The fixture owns the frame and the app only borrows it, so the link is cut before the app is
  // destroyed.
  app.m_pMainFrame = nullptr;
}

// Voice folders made up for the menu: empty files are enough for the scan.
void MakeVoices(const QString& root, int songs, int speeches) {
  auto touch = [](const QString& path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  };
  for (int i = 0; i < songs; ++i) {
    const QString f = QStringLiteral("s%1").arg(i, 2, 10, QLatin1Char('0'));
    QDir().mkpath(root + QStringLiteral("/voice/song/") + f);
    for (const char* ext : {".inf", ".voice", ".bnk", ".chr"})
      touch(root + QStringLiteral("/voice/song/%1/%1").arg(f) + QLatin1String(ext));
  }
  for (int j = 0; j < speeches; ++j) {
    const QString f = QStringLiteral("t%1").arg(j);
    QDir().mkpath(root + QStringLiteral("/voice/speech/") + f);
    touch(root + QStringLiteral("/voice/speech/%1/%1_nor.voice").arg(f));
    touch(root + QStringLiteral("/voice/speech/%1/%1.chr").arg(f));
  }
}

// The ids are sorted so that the comparison with Ids() does not depend on the order in which the
// menu lists the voices.
std::vector<UINT> ItemIds(CMenu* menu) {
  std::vector<UINT> ids;
  for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) ids.push_back(menu->GetMenuItemID(static_cast<int>(i)));
  std::sort(ids.begin(), ids.end());
  return ids;
}

std::vector<UINT> Ids(UINT first, int count) {
  std::vector<UINT> ids;
  for (int i = 0; i < count; ++i) ids.push_back(first + static_cast<UINT>(i));
  return ids;
}

TEST_F(ShellTest, TheVoiceMenusListEveryVoiceTheirCommandsReach) {
  struct Case {
    int songs, speeches;
    std::vector<UINT> songIds, speechIds;
  };
  const Case cases[] = {
      {3, 2, Ids(3300, 3), Ids(3304, 2)},
      // Song voices beyond the commands' range would be dead items.
      {53, 0, Ids(3300, 51), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.songs);
    QTemporaryDir root;
    MakeVoices(root.path(), c.songs, c.speeches);
    g_appFolder = root.path().toStdU16String();
    for (auto* list : {&g_songVoiceNames, &g_songVoiceFolders, &g_speechVoiceNames, &g_speechVoiceFolders})
      list->clear();
    CMenu menu;
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    CMenu* popup = menu.GetSubMenu(2);
    BuildVoiceMenus(popup);
    // The limit belongs to the menu and not to the scan: in the second row all 53 names stay in
    // the list, while the menu offers 51, with the ids 3300 to 3350.
    EXPECT_EQ(g_songVoiceNames.size(), static_cast<size_t>(c.songs));
    ASSERT_EQ(popup->GetMenuItemCount(), 3u) << "a separator and the two voice lists";
    EXPECT_EQ(ItemIds(popup->GetSubMenu(1)), c.speechIds);
    EXPECT_EQ(ItemIds(popup->GetSubMenu(2)), c.songIds);
  }
}

// The files the program takes from its working folder come from its own
// tree, never from the folder it was started in.
TEST_F(ShellTest, TheWorkingFolderIsTheProgramsOwn) {
  struct Case {
    bool hasWork;
    const char* expected;  // below the program folder
  };
  for (const Case& c : {Case{true, "/work"}, Case{false, ""}}) {
    SCOPED_TRACE(c.hasWork);
    QTemporaryDir program;
    if (c.hasWork) QDir(program.path()).mkdir(QStringLiteral("work"));
    // Starts from a folder that is neither of the expected ones, so that a call that changes
    // nothing fails.
    QDir::setCurrent(QDir::tempPath());
    SetProgramFolder(program.path().toStdU16String());
    EXPECT_EQ(EnterWorkFolder(), c.hasWork);
    EXPECT_EQ(QDir::current().canonicalPath(), QDir(program.path() + QLatin1String(c.expected)).canonicalPath());
  }
  // The working folder belongs to the whole process, and each temporary program folder is deleted
  // at the end of its round, so later tests need the real one back.
  SetProgramFolder(AppDir().toStdU16String());
  EnterWorkFolder();
}

}  // namespace
}  // namespace shell_test
