// When each command of the main window is available, as a user meets it in
// the real window: its menu item once the popup opens, its key, its tool-bar
// control, and whether it runs at all while a run plays or exports. The
// handler swallows what reaches it, so that nothing runs but the check.
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <functional>
#include <map>
#include <optional>

#include "answers.h"
#include "app.h"
#include "editor_frame.h"
#include "menu.h"
#include "piano_editor_wnd.h"
#include "shell_test_support.h"
#include "window_messages.h"

namespace shell_test {
namespace {

// Puts a newly opened main window into one named state after another and checks, for the commands
// listed under that state, that every route found to the command agrees on whether it works. Each
// state's enter function drives the window with real input; Expect then calls Observe, which tries
// the menu bar, a popup, the keys in KEYS and the tool-bar control. Input is judged by the frame's
// recorder: HeardAfter clears the list, sends the input and looks for the expected entry. The
// right-click helpers leave their popup's items in contextMenu, so enter has to run before
// Observe. A second test skips menus and keys and sends WM_COMMAND straight to the frame, in busy
// mode and out of it.
constexpr Qt::KeyboardModifiers NONE = Qt::NoModifier;
constexpr Qt::KeyboardModifiers CTRL = Qt::ControlModifier;

// A key that gives a command, and what the window hears when it does.
struct CommandKey {
  UINT command;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers;
  // The message, the command id and the notification code. Rows for true accelerators carry code 1
  // under the ID_ command itself; rows whose key clicks a button carry code 0 under the button's
  // IDC_ id, so a key that took the wrong road would not match.
  Reached heard;
};
// A command may have several rows, as undo has for Ctrl+Z and Alt+Backspace, and each is tried. A
// key may also serve two commands: the two Space rows differ in what must be heard, so during a
// run Space has to be heard as IDC_BTN_STOP and must not be heard as IDC_BTN_PLAY.
const CommandKey KEYS[] = {
    {ID_FILE_NEW, Qt::Key_N, CTRL, {WM_COMMAND, ID_FILE_NEW, 1}},
    {ID_FILE_OPEN, Qt::Key_O, CTRL, {WM_COMMAND, ID_FILE_OPEN, 1}},
    {ID_FILE_SAVE, Qt::Key_S, CTRL, {WM_COMMAND, ID_FILE_SAVE, 1}},
    {ID_FILE_SAVE_AS, Qt::Key_S, CTRL | Qt::ShiftModifier, {WM_COMMAND, ID_FILE_SAVE_AS, 1}},
    {ID_EDIT_UNDO, Qt::Key_Z, CTRL, {WM_COMMAND, ID_EDIT_UNDO, 1}},
    {ID_EDIT_UNDO, Qt::Key_Backspace, Qt::AltModifier, {WM_COMMAND, ID_EDIT_UNDO, 1}},
    {ID_EDIT_REDO, Qt::Key_Y, CTRL, {WM_COMMAND, ID_EDIT_REDO, 1}},
    {ID_HELP, Qt::Key_F1, NONE, {WM_COMMAND, ID_HELP, 1}},
    // A tool or lane key clicks its button.
    {ID_TOOL_ARROW, Qt::Key_F2, NONE, {WM_COMMAND, IDC_RAD_ARROW, 0}},
    {ID_TOOL_PENCIL, Qt::Key_F3, NONE, {WM_COMMAND, IDC_RAD_PENCIL, 0}},
    {ID_TOOL_LINE, Qt::Key_F4, NONE, {WM_COMMAND, IDC_RAD_LINE, 0}},
    {ID_TOOL_RUBBER, Qt::Key_F5, NONE, {WM_COMMAND, IDC_RAD_RUBBER, 0}},
    {ID_LANE_NOR, Qt::Key_F7, NONE, {WM_COMMAND, IDC_RAD_WIN_NOR, 0}},
    {ID_LANE_TMG, Qt::Key_F8, NONE, {WM_COMMAND, IDC_RAD_WIN_TMG, 0}},
    {ID_LANE_PIT, Qt::Key_F9, NONE, {WM_COMMAND, IDC_RAD_WIN_PIT, 0}},
    {ID_LANE_VOL, Qt::Key_F10, NONE, {WM_COMMAND, IDC_RAD_WIN_VOL, 0}},
    {ID_LANE_VIA, Qt::Key_F11, NONE, {WM_COMMAND, IDC_RAD_WIN_VIA, 0}},
    {ID_LANE_VIF, Qt::Key_F12, NONE, {WM_COMMAND, IDC_RAD_WIN_VIF, 0}},
    // Space plays, or stops the run that plays.
    {IDC_BTN_PLAY, Qt::Key_Space, NONE, {WM_COMMAND, IDC_BTN_PLAY, 0}},
    {IDC_BTN_STOP, Qt::Key_Space, NONE, {WM_COMMAND, IDC_BTN_STOP, 0}},
};

using Ids = std::vector<UINT>;

// Keeps the order of the groups and any duplicates; an id listed twice is merely checked twice. A
// braced list of ids can stand among the named groups, since it converts to Ids.
Ids Join(std::initializer_list<Ids> groups) {
  Ids all;
  for (const Ids& g : groups) all.insert(all.end(), g.begin(), g.end());
  return all;
}

const Ids FILE_COMMANDS = {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_EXPORT_WAV, ID_APP_EXIT};
const Ids IMPORTS = {ID_FILE_IMPORT_MIDI, ID_FILE_IMPORT_NN};
const Ids HELP_COMMANDS = {ID_HELP, ID_HELP_CHECK_UPDATE, ID_APP_ABOUT};
const Ids TRACK_INSERTS = {ID_TRACK_INSERT_SPEAK, ID_TRACK_INSERT_SING, ID_TRACK_INSERT_AUDIO};
const Ids TRACK_APPENDS = {ID_TRACK_APPEND_SPEAK, ID_TRACK_APPEND_SING, ID_TRACK_APPEND_AUDIO};
// Holds both the buttons and the key commands that click them. The IDC_ ids are observed through
// their controls and the ID_ ids through KEYS, so one state checks both roads to a tool. LANES is
// built the same way.
const Ids TOOLS = {IDC_RAD_ARROW, IDC_RAD_PENCIL, IDC_RAD_LINE, IDC_RAD_RUBBER,
                   ID_TOOL_ARROW, ID_TOOL_PENCIL, ID_TOOL_LINE, ID_TOOL_RUBBER};
const Ids LANES = {IDC_RAD_WIN_NOR, IDC_RAD_WIN_TMG, IDC_RAD_WIN_PIT, IDC_RAD_WIN_VOL, IDC_RAD_WIN_VIA, IDC_RAD_WIN_VIF,
                   ID_LANE_NOR,     ID_LANE_TMG,     ID_LANE_PIT,     ID_LANE_VOL,     ID_LANE_VIA,     ID_LANE_VIF};
// The tool-bar controls that change the project or start a run.
const Ids PROJECT_BUTTONS = {IDC_BTN_TO_BEGIN, IDC_BTN_PLAY,      IDC_CHK_REPEAT,    IDC_CHK_START_FLAG,
                             IDC_CHK_END_FLAG, IDC_BTN_BPM_VALUE, IDC_BTN_BEAT_VALUE};
// These stay on while a run plays, unlike PROJECT_BUTTONS.
const Ids LINKS = {IDC_BTN_QUANTIZE_VALUE, IDC_BTN_LOGO, IDC_BTN_AD};
// Kept apart from the coarse steps because the active view decides between them: a new project
// allows both groups but no triplet, while an active piano editor allows these and the triplet and
// refuses 1 and 2.
const Ids FINE_QUANTIZE = {ID_QUANTIZE_4, ID_QUANTIZE_8, ID_QUANTIZE_16, ID_QUANTIZE_32, ID_QUANTIZE_64};
const Ids COARSE_QUANTIZE = {ID_QUANTIZE_1, ID_QUANTIZE_2};

class CommandStatesTest : public ShellTest {
protected:
  // A new main window for each state, as the program starts.
  void Fresh() {
    // Comes first because everything below is looked up in the new frame; view and editor from the
    // previous state must not be used after this call.
    ReopenMainFrame();
    view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
    editor = frame->GetPianoEditor();
    ASSERT_TRUE(view && editor);
    view->UpdateWindow();
    // The flag sits on the recorder of this frame, so it has to be set again for each new window.
    // Without it the commands sent by Observe would be carried out, ID_APP_EXIT among them in the
    // second test.
    frame->Recorder().swallowCommands = true;
    // Otherwise Observe would find the items of an earlier state's popup and report them for this
    // one.
    contextMenu.clear();
  }

  CZovaDoc& Doc() { return *frame->GetDocument(); }
  // Gives the first track of that name, or null. Most callers use the result unchecked, so a state
  // has to create a track such as Audio1 or Talk2 before it names it.
  TrackData* Track(const char16_t* name) {
    for (int i = 0; i < Doc().GetTrackCount(); ++i) {
      if (CString(Doc().GetTrack(i)->name) == name) return Doc().GetTrack(i);
    }
    return nullptr;
  }
  // A click on the track's header, as a user picks a track.
  void Pick(const char16_t* track) {
    // The view finds its row by the track's key, not by name or index, so the track must already
    // be in the view as well as in the document.
    CWnd& header = view->FindTrack(Track(track)->key)->header;
    QTest::mouseClick(header.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(170, 12));
    kit::ProcessEvents();
  }
  void AddLine(const char16_t* track, int pos) {
    // release() hands the segment over to the track. A negative result means that the track
    // refused it, and the state would then have no segment to click.
    ASSERT_GE(Track(track)->AddSegment(SpeakSegment::Create(nullptr, pos, 960).release()), 0);
    view->UpdateWindow();
  }
  // The piano editor over Song1, its cursor at a point of it.
  CPoint PianoPoint(int tickInSong) {
    PianoViewRange range{};
    editor->GetVisibleArea(&range);
    const int row = (range.firstKeyRow + range.lastKeyRow) / 2;
    return CPoint(editor->TickToX(Track(u"Song1")->GetAt(0)->pos + tickInSong),
                  editor->RowToY(row) + editor->RowHeight() / 2);
  }
  void OpenPianoEditor() {
    Pick(u"Song1");
    editor->UpdateWindow();
  }
  // Presses no tool key, so it relies on the tool a new window starts with. Song1 must have no
  // notes yet, as the count is expected to be exactly 1. The note spans ticks 480 to 960, which is
  // why a right click at 700 hits it and one at 2400 does not.
  void DrawNote() {
    const CPoint from = PianoPoint(480), to = PianoPoint(960);
    QTest::mousePress(editor->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(from.x, from.y));
    QTest::mouseMove(editor->GetWidget(), QPoint(to.x, to.y));
    QTest::mouseRelease(editor->GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(to.x, to.y));
    kit::ProcessEvents();
    ASSERT_EQ(static_cast<SingSegment*>(Track(u"Song1")->GetAt(0))->notes->GetCount(), 1);
  }
  // A right click through the main window, as the window system delivers it.
  void RightClick(CWnd* wnd, CPoint client) {
    // The event goes to the top-level window's handle, so the point has to be in the frame's
    // coordinates; Qt then finds the child under it.
    const QPoint at = wnd->GetWidget()->mapTo(frame->GetWidget(), QPoint(client.x, client.y));
    QTest::mouseClick(frame->GetWidget()->windowHandle(), Qt::RightButton, Qt::NoModifier, at);
    kit::ProcessEvents();
  }
  void RightClickSegment(const char16_t* track) {
    CRect rect;
    // A result of 0 means that the rectangle was filled in. The assertion stops here on any other
    // result, before an unset rectangle is used as a click target.
    ASSERT_EQ(view->GetSegmentRect(Track(track)->key, Track(track)->GetAt(0), &rect), 0);
    contextMenu = PopupItems([&] { RightClick(view, rect.CenterPoint()); });
  }
  void RightClickPiano(int tickInSong) {
    contextMenu = PopupItems([&] { RightClick(editor, PianoPoint(tickInSong)); });
  }

  // Whether each item of the popup that `open` shows is enabled as it shows.
  static std::map<UINT, bool> PopupItems(const std::function<void()>& open) {
    std::map<UINT, bool> items;
    kit::SetPopupResponder([&](const kit::PopupRequest& r) {
      ReadItems(CMenu::FromHandle(r.menu), items);
      return 0u;
    });
    open();
    // The responder refers to the local `items`, so it must be removed before this function
    // returns.
    kit::SetPopupResponder(nullptr);
    return items;
  }
  static void ReadItems(CMenu* menu, std::map<UINT, bool>& items) {
    for (UINT i = 0; i < menu->GetMenuItemCount(); ++i) {
      // Submenus are entered first and leave no entry of their own; items with id 0, the
      // separators, are skipped. Items at every depth thus land in one flat map, where a repeated
      // id keeps the state read last.
      if (CMenu* sub = menu->GetSubMenu(static_cast<int>(i))) {
        ReadItems(sub, items);
      } else if (const UINT id = menu->GetMenuItemID(static_cast<int>(i)); id != 0) {
        items[id] = !(menu->GetMenuState(i, MF_BYPOSITION) & (MF_GRAYED | MF_DISABLED));
      }
    }
  }

  // The item as the menu bar shows it once its popup has opened; nothing
  // for an item the bar does not hold or a popup the bar does not open.
  std::optional<bool> BarItem(UINT id) {
    CMenu* bar = CMenu::FromHandle(GetMenu(frame->GetSafeHwnd()));
    QMenuBar* shown = MenuBarOf(frame.get());
    for (UINT i = 0; i < bar->GetMenuItemCount(); ++i) {
      CMenu* popup = bar->GetSubMenu(static_cast<int>(i));
      // GetMenuState answers -1 for an id that the popup does not hold.
      if (!popup || popup->GetMenuState(id, MF_BYCOMMAND) == static_cast<UINT>(-1)) continue;
      // Rests on the two bars listing their popups in the same order, index for index.
      QAction* title = shown->actions().at(static_cast<int>(i));
      // A title that is off gives no answer rather than false. In busy mode the menu bar therefore
      // adds nothing to what Observe sees, and the other routes decide.
      if (!title->isEnabled()) return std::nullopt;
      QMenu* opened = ClickMenuItem(shown, title->text());
      if (!opened) return std::nullopt;
      std::optional<bool> enabled;
      for (QAction* item : opened->actions()) {
        if (!item->menu() && item->data().toUInt() == id) enabled = item->isEnabled();
      }
      // An open popup would take the keys and clicks that follow. The state has been read by now,
      // so closing it loses nothing.
      opened->close();
      kit::ProcessEvents();
      return enabled;
    }
    return std::nullopt;
  }

  // Clears the list first, so that nothing heard earlier can count. Other entries that arrive with
  // the wanted one are allowed.
  bool HeardAfter(const std::function<void()>& input, const Reached& wanted) {
    Heard().clear();
    input();
    return std::find(Heard().begin(), Heard().end(), wanted) != Heard().end();
  }

  // What each way to the command shows or does now: true where it works.
  std::vector<std::pair<std::string, bool>> Observe(UINT id) {
    std::vector<std::pair<std::string, bool>> seen;
    if (const std::optional<bool> item = BarItem(id)) seen.emplace_back("the menu bar's item", *item);
    // Relies on the quantize ids being consecutive from ID_QUANTIZE_1 to ID_QUANTIZE_TRIPLET. For
    // these ids the button's popup is opened afresh, and contextMenu is not consulted.
    if (id >= ID_QUANTIZE_1 && id <= ID_QUANTIZE_TRIPLET) {
      // The quantize button's popup; the button's own command must run.
      frame->Recorder().swallowCommands = false;
      const std::map<UINT, bool> items = PopupItems([&] { Click(frame->quantizeValue); });
      frame->Recorder().swallowCommands = true;
      if (items.count(id)) seen.emplace_back("the quantize popup's item", items.at(id));
    } else if (contextMenu.count(id)) {
      seen.emplace_back("the context menu's item", contextMenu.at(id));
    }
    for (const CommandKey& k : KEYS) {
      if (k.command != id) continue;
      seen.emplace_back("its key " + QKeySequence(k.key | k.modifiers).toString().toStdString(),
                        HeardAfter([&] { Key(frame.get(), k.key, k.modifiers); }, k.heard));
    }
    // Null for a command without a control of its own. Where there is one, its enabled flag and
    // the effect of a real click are recorded separately, so a control that looks on but sends
    // nothing still fails.
    if (CWnd* control = frame->GetDlgItem(static_cast<int>(id))) {
      seen.emplace_back("the tool-bar control", control->IsWindowEnabled() != FALSE);
      seen.emplace_back("a click on it", HeardAfter([&] { Click(control); }, {WM_COMMAND, id, 0}));
    }
    return seen;
  }

  void Expect(UINT id, bool enabled) {
    SCOPED_TRACE(testing::Message() << "command " << id);
    const auto seen = Observe(id);
    // Without this, a command that no route reaches would pass, since the loop below would have
    // nothing to compare.
    EXPECT_FALSE(seen.empty()) << "no way to the command";
    for (const auto& [way, works] : seen) EXPECT_EQ(works, enabled) << way;
  }

  // Both point into the current frame and hold until the next Fresh.
  CMultiTrackWnd* view = nullptr;
  CPianoEditorWnd* editor = nullptr;
  // The items of the last context menu a state opened.
  std::map<UINT, bool> contextMenu;
};

// Commands that a state does not list are not checked there; the lists name what the state is
// meant to show.
TEST_F(CommandStatesTest, EachCommandIsAvailableWhereItsStateSays) {
  struct State {
    const char* name;
    std::function<void()> enter;
    Ids enabled;
    Ids disabled;
  };
  const State states[] = {
      {"a new project: Talk1 is current", [] {},
       Join({FILE_COMMANDS, HELP_COMMANDS, TRACK_INSERTS, TRACK_APPENDS, TOOLS, PROJECT_BUTTONS, LINKS, COARSE_QUANTIZE,
             FINE_QUANTIZE}),
       Join({IMPORTS, LANES, {ID_EDIT_UNDO, ID_EDIT_REDO, ID_TRACK_DELETE, ID_QUANTIZE_TRIPLET, IDC_BTN_STOP}})},
      {"no project: every track gone", [&] { ASSERT_EQ(frame->PrepareOpen(), 0); }, TRACK_APPENDS,
       Join({IMPORTS, TRACK_INSERTS, {ID_TRACK_DELETE}})},
      {"Song1 is current", [&] { Pick(u"Song1"); }, Join({IMPORTS, LANES, TRACK_INSERTS}), {ID_TRACK_DELETE}},
      {"a recording track is current",
       [&] {
         frame->AddAudioTrack(TrackKey{});
         Pick(u"Audio1");
       },
       {ID_TRACK_DELETE},
       Join({IMPORTS, LANES})},
      {"Song1, then a recording track is current",
       [&] {
         frame->AddAudioTrack(TrackKey{});
         // The visit to Song1 is the sole difference from the state before. There the lanes are
         // off; here they stay on with Audio1 current, so a recording track leaves them as the
         // last track set them.
         Pick(u"Song1");
         Pick(u"Audio1");
       },
       Join({LANES, {ID_TRACK_DELETE}}), IMPORTS},
      {"Talk1 is current beside Talk2",
       [&] {
         // With a second speech track Talk1 can be deleted; as the only one, in a new project, it
         // cannot.
         frame->AddSpeakTrack(TrackKey{});
         Pick(u"Talk1");
       },
       {ID_TRACK_DELETE},
       {}},
      {"four tracks of each kind",
       [&] {
         // A new project already has one speech and one singing track, so three more of each and
         // four recording tracks make four of every kind. Adding is then refused for all kinds,
         // while deleting Song2 is allowed.
         for (int i = 0; i < 3; ++i) frame->AddSpeakTrack(TrackKey{});
         for (int i = 0; i < 3; ++i) frame->AddSingTrack(TrackKey{});
         for (int i = 0; i < 4; ++i) frame->AddAudioTrack(TrackKey{});
         Pick(u"Song2");
       },
       {ID_TRACK_DELETE},
       Join({TRACK_INSERTS, TRACK_APPENDS})},
      {"a step to undo", [&] { AddUndoableTempo(Doc(), 3840, 9000); }, {ID_EDIT_UNDO}, {ID_EDIT_REDO}},
      {"a step to redo",
       [&] {
         AddUndoableTempo(Doc(), 3840, 9000);
         // Undoing the single step empties the undo side and fills the redo side, the reverse of
         // the state before.
         Doc().Undo();
       },
       {ID_EDIT_REDO},
       {ID_EDIT_UNDO}},
      {"the piano editor is the active view",
       [&] {
         OpenPianoEditor();
         Key(frame.get(), Qt::Key_F2);
         QTest::mouseClick(editor->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                           QPoint(PianoPoint(2400).x, PianoPoint(2400).y));
         kit::ProcessEvents();
         // The quantize expectations of this state hold only if the click really made the editor
         // active.
         ASSERT_TRUE(editor->IsActive());
       },
       Join({FINE_QUANTIZE, {ID_QUANTIZE_TRIPLET}}), COARSE_QUANTIZE},
      {"a speech line right-clicked",
       [&] {
         AddLine(u"Talk1", 3840);
         RightClickSegment(u"Talk1");
       },
       {ID_SEGMENT_DELETE},
       {}},
      {"the singing segment right-clicked", [&] { RightClickSegment(u"Song1"); }, {}, {ID_SEGMENT_DELETE}},
      {"a note right-clicked in the piano editor",
       [&] {
         OpenPianoEditor();
         DrawNote();
         RightClickPiano(700);
       },
       {ID_NOTE_BATCH_LYRICS, ID_NOTE_CUT, ID_NOTE_COPY, ID_NOTE_PASTE, ID_NOTE_DELETE, ID_NOTE_SELECT_ALL,
        ID_AUTO_COMPOSE},
       {}},
      {"no note under the right click in the piano editor",
       [&] {
         OpenPianoEditor();
         RightClickPiano(2400);
       },
       {ID_NOTE_SELECT_ALL, ID_AUTO_COMPOSE},
       {ID_NOTE_BATCH_LYRICS}},
      // The menu bar is off as a whole; what a key or a control gives says
      // what runs.
      {"a run plays with Song1 current",
       [&] {
         // Song1 has the lanes on before the run, so finding them off afterwards shows the effect
         // of busy mode and not of the track.
         Pick(u"Song1");
         frame->SetBusyMode(1);
         // With every title off, a command can be listed for this state only if it has a key, a
         // control or a place in the quantize popup; Expect would fail one reachable from the menu
         // bar alone, such as the export.
         for (QAction* title : MenuBarOf(frame.get())->actions())
           EXPECT_FALSE(title->isEnabled()) << "the menu bar is on";
       },
       Join({LINKS, FINE_QUANTIZE, COARSE_QUANTIZE, {IDC_BTN_STOP, ID_HELP}}),
       Join({TOOLS,
             LANES,
             PROJECT_BUTTONS,
             {ID_FILE_NEW, ID_FILE_OPEN, ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_EDIT_UNDO, ID_EDIT_REDO}})},
      {"a run ended with Song1 current",
       [&] {
         Pick(u"Song1");
         frame->SetBusyMode(1);
         // The lanes have to come back here, as Song1 is current. In the next state the same two
         // calls must leave them off, because Talk1 is.
         frame->SetBusyMode(0);
       },
       Join({TOOLS, LANES, PROJECT_BUTTONS, FILE_COMMANDS}),
       {IDC_BTN_STOP}},
      {"a run ended with Talk1 current",
       [&] {
         frame->SetBusyMode(1);
         frame->SetBusyMode(0);
       },
       Join({TOOLS, PROJECT_BUTTONS}), Join({LANES, {IDC_BTN_STOP}})},
  };
  for (const State& state : states) {
    SCOPED_TRACE(state.name);
    // A new window per state keeps undo steps, added tracks and the chosen tool from carrying
    // over.
    Fresh();
    state.enter();
    for (UINT id : state.enabled) Expect(id, true);
    for (UINT id : state.disabled) Expect(id, false);
    // Ends the busy mode that a state may have entered, before the next Fresh replaces the window.
    frame->SetBusyMode(0);
  }
  EXPECT_TRUE(messages.empty()) << "a command ran";
}

// In busy mode a command reaches the window's handlers only when it leaves
// the project and the tracks the run reads alone; out of it, every one does.
TEST_F(CommandStatesTest, OnlyWhatLeavesTheProjectAloneRunsWhileARunPlays) {
  // A range of ids with both ends included; a single command has the same id twice. `runs` says
  // whether the handlers get it in busy mode. An id later placed inside a range is checked with
  // that range's answer.
  struct Case {
    UINT first;
    UINT last;
    bool runs;
  };
  // This concerns the handlers, not how things look: IDC_BTN_PLAY still gets through in busy mode
  // although its button is off then.
  const Case cases[] = {
      {ID_FILE_NEW, ID_FILE_NEW, false},
      {ID_FILE_OPEN, ID_FILE_OPEN, false},
      {ID_FILE_SAVE, ID_FILE_SAVE, false},
      {ID_FILE_SAVE_AS, ID_FILE_SAVE_AS, false},
      {ID_FILE_IMPORT_MIDI, ID_FILE_IMPORT_MIDI, false},
      {ID_FILE_IMPORT_NN, ID_FILE_IMPORT_NN, false},
      {ID_FILE_EXPORT_WAV, ID_FILE_EXPORT_WAV, false},
      {ID_APP_EXIT, ID_APP_EXIT, true},
      {ID_EDIT_UNDO, ID_EDIT_REDO, false},
      {ID_VOICE_SWITCH_SPEECH, ID_VOICE_SWITCH_SONG, false},
      {ID_SONG_VOICE_FIRST, ID_SONG_VOICE_LAST, false},
      {ID_ENGINE_1, ID_ENGINE_2, false},
      {ID_TRACK_DELETE, ID_TRACK_APPEND_AUDIO, false},
      {ID_HELP, ID_HELP, true},
      {ID_HELP_CHECK_UPDATE, ID_HELP_CHECK_UPDATE, true},
      {ID_APP_ABOUT, ID_APP_ABOUT, true},
      {ID_SEGMENT_DELETE, ID_SEGMENT_DELETE, false},
      {ID_NOTE_CUT, ID_NOTE_SELECT_ALL, false},
      {ID_NOTE_BATCH_LYRICS, ID_AUTO_COMPOSE, false},
      {ID_QUANTIZE_1, ID_QUANTIZE_TRIPLET, true},
      {IDC_RAD_ARROW, IDC_RAD_RUBBER, false},
      {IDC_BTN_PLAY, IDC_BTN_STOP, true},
      {IDC_CHK_REPEAT, IDC_CHK_END_FLAG, false},
      {IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF, false},
      {IDC_BTN_LOGO, IDC_BTN_LOGO, true},
      {IDC_BTN_BPM_VALUE, IDC_BTN_BEAT_VALUE, false},
      {IDC_BTN_QUANTIZE_VALUE, IDC_BTN_QUANTIZE_VALUE, true},
      {IDC_BTN_AD, IDC_BTN_AD, true},
      {ID_TOOL_ARROW, ID_TOOL_RUBBER, false},
      {ID_LANE_NOR, ID_LANE_VIF, false},
  };
  Fresh();
  // Busy mode comes first, so the second pass also shows that the same window takes every command
  // again afterwards.
  for (const int busy : {1, 0}) {
    frame->SetBusyMode(busy);
    for (const Case& c : cases) {
      for (UINT id = c.first; id <= c.last; ++id) {
        SCOPED_TRACE(testing::Message() << "command " << id << (busy ? " in busy mode" : ""));
        // The message is sent directly, so no disabled menu or button can stop it before the
        // handlers. ID_FILE_NEW must go unheard in busy mode (false || false) and be heard out of
        // it (false || true); ID_HELP must be heard both times.
        EXPECT_EQ(HeardAfter([&] { frame->SendMessage(WM_COMMAND, id); }, {WM_COMMAND, id, 0}), c.runs || !busy);
      }
    }
  }
  EXPECT_TRUE(messages.empty()) << "a command ran";
}

}  // namespace
}  // namespace shell_test
