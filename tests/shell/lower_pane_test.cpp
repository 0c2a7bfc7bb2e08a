// The main window's lower pane as a user meets it: the current row chooses
// the speech grid or the piano editor; in the editor the tool and lane keys,
// a note drawn and undone through the main window's accelerators, the
// editor's menu and lyric box, and busy mode.
#include <QTest>

#include "../editors/window_input.h"
#include "answers.h"
#include "app.h"
#include "editor_frame.h"
#include "piano_editor_wnd.h"
#include "shell_test_support.h"
#include "speak_grid_wnd.h"
#include "window_messages.h"

namespace shell_test {
namespace {

class LowerPaneTest : public ShellTest, public WindowInput {
protected:
  void SetUp() override {
    ShellTest::SetUp();
    OpenMainFrame();
    editor = frame->GetPianoEditor();
    ASSERT_NE(editor, nullptr);
    view = dynamic_cast<CMultiTrackWnd*>(frame->GetDlgItem(IDC_VIEW_MULTI_TRACK));
    ASSERT_NE(view, nullptr);
    grid = dynamic_cast<CSpeakGridWnd*>(frame->GetDlgItem(IDC_VIEW_SPEAK_GRID));
    ASSERT_NE(grid, nullptr);
  }
  void TearDown() override {
    kit::SetPopupResponder(nullptr);
    ShellTest::TearDown();
  }
  QWidget* widget() override { return editor->GetWidget(); }

  CZovaDoc& Doc() { return *frame->GetDocument(); }
  TrackData* TrackNamed(const char16_t* name) {
    for (int i = 0; i < Doc().GetTrackCount(); ++i) {
      if (CString(Doc().GetTrack(i)->name) == name) return Doc().GetTrack(i);
    }
    return nullptr;
  }
  SingSegment* Song() { return static_cast<SingSegment*>(TrackNamed(u"Song1")->GetAt(0)); }
  // A click on the row's track header, as a user picks a track.
  void MakeCurrent(const char16_t* name) {
    CTrack* row = view->FindTrack(TrackNamed(name)->key);
    ASSERT_NE(row, nullptr);
    QWidget* header = row->header.GetWidget();
    QTest::mouseClick(header->window()->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                      header->mapTo(header->window(), QPoint(170, 12)));
    kit::ProcessEvents();
  }
  Note* AddNote(int start, int length, int key) {
    auto* note = new Note;
    note->start = start;
    note->length = length;
    note->key = key;
    Doc().AddNote(note, Song(), true);
    return note;
  }
  // The singing row made current and its segment opened again with notes
  // of the given starts, a quarter long, on the row in the middle of the
  // editor, which is answered.
  int OpenWithNotes(std::vector<int> starts, std::vector<Note*>* added = nullptr) {
    MakeCurrent(u"Song1");
    const int row = MiddleRow();
    for (int start : starts) {
      Note* note = AddNote(start, 480, PIANO_KEY_COUNT - 1 - row);
      if (added) added->push_back(note);
    }
    frame->SendMessage(WM_OPEN_SEGMENT, 0, 0);
    frame->SendMessage(WM_OPEN_SEGMENT, static_cast<WPARAM>(Song()->pos), reinterpret_cast<LPARAM>(Song()));
    editor->UpdateWindow();
    EXPECT_EQ(MiddleRow(), row);
    return row;
  }
  // A row in the middle of what the editor shows.
  int MiddleRow() {
    PianoViewRange range{};
    EXPECT_EQ(editor->GetVisibleArea(&range), 0);
    return (range.firstKeyRow + range.lastKeyRow) / 2;
  }
  CPoint At(int tickInSegment, int row) {
    return CPoint(editor->TickToX(Song()->pos + tickInSegment), editor->RowToY(row) + editor->RowHeight() / 2);
  }
  CPoint NoteBody(const Note* note) {
    const CRect r = editor->FindNoteCtrl(note)->GetRectInHost();
    return CPoint(r.left + r.Width() / 2, r.top + editor->RowHeight() / 2);
  }
  void RightClick(CPoint p) {
    QTest::mouseClick(widget(), Qt::RightButton, Qt::NoModifier, QPoint(p.x, p.y));
    kit::ProcessEvents();
  }

  CPianoEditorWnd* editor = nullptr;
  CMultiTrackWnd* view = nullptr;
  CSpeakGridWnd* grid = nullptr;
};

TEST_F(LowerPaneTest, TheCurrentRowChoosesTheLowerPane) {
  EXPECT_FALSE(editor->IsWindowVisible()) << "the speech row is current at the start";
  EXPECT_TRUE(grid->IsWindowVisible());
  struct Case {
    const char16_t* row;
    bool pianoShown;
  };
  const Case cases[] = {{u"Song1", true}, {u"Talk1", false}, {u"Song1", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(QString::fromUtf16(c.row).toStdString());
    MakeCurrent(c.row);
    EXPECT_EQ(frame->GetCurrentTrack(), TrackNamed(c.row));
    EXPECT_EQ(editor->IsWindowVisible() != FALSE, c.pianoShown);
    EXPECT_EQ(grid->IsWindowVisible() == FALSE, c.pianoShown);
    EXPECT_EQ(frame->laneRadios[0]->IsWindowEnabled() != FALSE, c.pianoShown) << "the lanes are the editor's";
  }
  // The singing row's segment is open in the editor, which fills the pane
  // under the multi-track view.
  EXPECT_EQ(editor->GetSegment(), Song());
  CRect tracks, piano;
  view->GetWindowRect(&tracks);
  editor->GetWindowRect(&piano);
  frame->ScreenToClient(&tracks);
  frame->ScreenToClient(&piano);
  EXPECT_GT(piano.top, tracks.bottom - 1);
  EXPECT_GT(piano.Height(), 100);
  EXPECT_EQ(piano.Width(), tracks.Width());
  SaveScreenshot(frame.get(), QStringLiteral("main_window_piano_editor"));
}

// The grid lists the current speech row's lines and selects the line
// selected in the row, when it was clicked and when the row becomes current
// again.
TEST_F(LowerPaneTest, ASpeechRowShowsItsLinesInTheGrid) {
  TrackData* talk = TrackNamed(u"Talk1");
  for (int pos : {3840, 7680}) ASSERT_GE(talk->AddSegment(SpeakSegment::Create(nullptr, pos, 960).release()), 0);
  MakeCurrent(u"Song1");
  MakeCurrent(u"Talk1");
  ASSERT_TRUE(grid->IsWindowVisible());
  EXPECT_EQ(grid->GetShownTrack(), talk);
  ASSERT_EQ(grid->GetList()->GetItemCount(), 2);
  EXPECT_EQ(grid->GetSelectedLine(), nullptr);
  Key(frame.get(), Qt::Key_F2);
  view->UpdateWindow();
  CRect rect;
  ASSERT_EQ(view->GetSegmentRect(talk->key, talk->GetAt(1), &rect), 0);
  QTest::mouseClick(view->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
  kit::ProcessEvents();
  EXPECT_EQ(grid->GetSelectedLine(), talk->GetAt(1));
  MakeCurrent(u"Song1");
  EXPECT_FALSE(grid->IsWindowVisible());
  MakeCurrent(u"Talk1");
  EXPECT_EQ(grid->GetList()->GetSelectionMark(), grid->FindRow(talk->GetAt(1)));
  EXPECT_EQ(grid->GetSelectedLine(), talk->GetAt(1));
  SaveScreenshot(frame.get(), QStringLiteral("main_window_speech_grid"));
}

// A line selected in one speech row is not the grid's once another speech
// row is current: that row's grid plays nothing, also after the first
// row's lines are gone.
TEST_F(LowerPaneTest, ALineSelectedInOneSpeechRowIsLetGoWhenAnotherBecomesCurrent) {
  ASSERT_EQ(frame->AddSpeakTrack(TrackKey{}), 0);
  TrackData* talk = TrackNamed(u"Talk1");
  auto line = SpeakSegment::Create(nullptr, 3840, 960);
  line->text = u"你好";
  ASSERT_GE(talk->AddSegment(line.release()), 0);
  MakeCurrent(u"Song1");
  MakeCurrent(u"Talk1");
  Key(frame.get(), Qt::Key_F2);
  view->UpdateWindow();
  CRect rect;
  ASSERT_EQ(view->GetSegmentRect(talk->key, talk->GetAt(0), &rect), 0);
  QTest::mouseClick(view->GetWidget(), Qt::LeftButton, Qt::NoModifier,
                    QPoint(rect.CenterPoint().x, rect.CenterPoint().y));
  kit::ProcessEvents();
  ASSERT_EQ(grid->GetSelectedLine(), talk->GetAt(0));

  MakeCurrent(u"Talk2");
  EXPECT_EQ(grid->GetShownTrack(), TrackNamed(u"Talk2"));
  EXPECT_EQ(grid->GetSelectedLine(), nullptr);
  ASSERT_GE(Doc().DeleteTrack(talk->key), 0);
  messages.clear();
  Click(grid->GetDlgItem(IDC_BTN_PLAY));
  EXPECT_EQ(messages, std::vector<CString>{u"请先选择需要播放的语音段!"});
  EXPECT_FALSE(frame->IsBusyMode());
}

// The tool keys set the shared tool; the lane keys switch the editor's lane,
// each lane but the notes made by the song engine first.
TEST_F(LowerPaneTest, TheToolAndLaneKeysReachThePianoEditor) {
  OpenWithNotes({0});
  struct Case {
    const char* name;
    Qt::Key key;
    int tool;
    int lane;
  };
  const Case cases[] = {
      {"F2", Qt::Key_F2, TOOL_ARROW, LANE_NOR},      {"F8", Qt::Key_F8, TOOL_ARROW, LANE_TMG},
      {"F4", Qt::Key_F4, TOOL_LINE, LANE_TMG},       {"F9", Qt::Key_F9, TOOL_LINE, LANE_PIT},
      {"F9 again", Qt::Key_F9, TOOL_LINE, LANE_PIT}, {"F12", Qt::Key_F12, TOOL_LINE, LANE_VIF},
      {"F5", Qt::Key_F5, TOOL_RUBBER, LANE_VIF},     {"F7", Qt::Key_F7, TOOL_RUBBER, LANE_NOR},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Key(frame.get(), c.key);
    EXPECT_EQ(editor->GetTool(), c.tool);
    EXPECT_EQ(view->GetTool(), c.tool);
    EXPECT_EQ(editor->GetLane(), c.lane);
    EXPECT_EQ(GetCheckedRadioButton(frame.get(), IDC_RAD_WIN_NOR, IDC_RAD_WIN_VIF), IDC_RAD_WIN_NOR + c.lane);
  }
  EXPECT_NE(Song()->engine, nullptr);
  EXPECT_TRUE(Song()->vifGenerated && !Song()->vifGenerated->empty()) << "the vibrato-rate line was made for its lane";
  EXPECT_TRUE(messages.empty());
}

TEST_F(LowerPaneTest, ANoteDrawnInTheEditorIsUndoneAndRedoneByTheMainWindowsKeys) {
  MakeCurrent(u"Song1");
  ASSERT_EQ(editor->GetTool(), TOOL_PENCIL);
  const int row = MiddleRow();
  drag(At(480, row), At(960, row));
  kit::ProcessEvents();
  ASSERT_EQ(Song()->notes->GetCount(), 1);
  EXPECT_EQ(Song()->notes->GetHead()->start, 480);
  EXPECT_TRUE(Doc().IsModified());
  Key(frame.get(), Qt::Key_Z, Qt::ControlModifier);
  EXPECT_TRUE(Song()->notes->IsEmpty());
  EXPECT_EQ(editor->GetNoteCtrls().Items().size(), 0u);
  Key(frame.get(), Qt::Key_Y, Qt::ControlModifier);
  ASSERT_EQ(Song()->notes->GetCount(), 1);
  EXPECT_EQ(editor->GetNoteCtrls().Items().size(), 1u);
}

// The editor's menu works on the notes; its batch lyrics start at the note
// that was right-clicked and need one.
TEST_F(LowerPaneTest, TheEditorsMenuActsOnItsNotes) {
  std::vector<Note*> notes;
  const int row = OpenWithNotes({0, 480, 960}, &notes);
  Note* first = notes[0];
  Note* second = notes[1];
  Note* third = notes[2];
  std::vector<UINT> batchStates;
  UINT pick = 0;
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    batchStates.push_back(CMenu::FromHandle(r.menu)->GetMenuState(ID_NOTE_BATCH_LYRICS, MF_BYCOMMAND));
    return pick;
  });
  // Over empty space: everything but the batch lyrics.
  pick = ID_NOTE_SELECT_ALL;
  RightClick(At(2400, row));
  ASSERT_EQ(batchStates.size(), 1u) << "menu 132 opened";
  EXPECT_TRUE(batchStates[0] & MF_GRAYED);
  for (const Note* n : {first, second, third}) EXPECT_TRUE(editor->FindNoteCtrl(n)->GetCheck());
  // Over the second note: the lyrics go from it on.
  pick = ID_NOTE_BATCH_LYRICS;
  WhenDialogShows([&](CZovaDialog& dialog) {
    TypeInto(dialog.GetDlgItem(IDC_EDT_INPUT), QStringLiteral("你好"));
    Click(dialog.GetDlgItem(IDC_BTN_OK));
  });
  RightClick(NoteBody(second));
  ASSERT_EQ(batchStates.size(), 2u);
  EXPECT_FALSE(batchStates[1] & MF_GRAYED);
  EXPECT_EQ(CString(second->lyric), u"你");
  EXPECT_EQ(CString(third->lyric), u"好");
  EXPECT_EQ(CString(third->pinyin), u"hao");
  EXPECT_NE(CString(first->lyric), u"你");
  // Delete takes the selection.
  pick = ID_NOTE_DELETE;
  RightClick(NoteBody(first));
  EXPECT_TRUE(Song()->notes->IsEmpty());
  // In busy mode no menu opens.
  frame->SetBusyMode(1);
  RightClick(At(2400, row));
  EXPECT_EQ(batchStates.size(), 3u);
  frame->SetBusyMode(0);
}

// Tab commits the lyric and moves the box along the notes (Shift+Tab back);
// Enter leaves the box for the editor.
TEST_F(LowerPaneTest, TabAndEnterInTheLyricBox) {
  std::vector<Note*> notes;
  OpenWithNotes({0, 480}, &notes);
  Note* first = notes[0];
  Note* second = notes[1];
  ASSERT_EQ(editor->BeginLyricEdit(editor->FindNoteCtrl(first)), 0);
  CEdit* box = editor->GetLyricEdit();
  TypeInto(box, QStringLiteral("我"));
  Key(frame.get(), Qt::Key_Tab);
  EXPECT_EQ(CString(first->lyric), u"我");
  EXPECT_EQ(editor->GetLyricNoteCtrl(), editor->FindNoteCtrl(second));
  EXPECT_EQ(CWnd::GetFocus(), box);
  Key(frame.get(), Qt::Key_Tab, Qt::ShiftModifier);
  EXPECT_EQ(editor->GetLyricNoteCtrl(), editor->FindNoteCtrl(first));
  Key(frame.get(), Qt::Key_Tab);
  TypeInto(box, QStringLiteral("们"));
  // On the last note Tab commits and closes the box.
  Key(frame.get(), Qt::Key_Tab);
  EXPECT_EQ(CString(second->lyric), u"们");
  EXPECT_FALSE(box->IsWindowVisible());
  EXPECT_EQ(CWnd::GetFocus(), editor);
  ASSERT_EQ(editor->BeginLyricEdit(editor->FindNoteCtrl(first)), 0);
  Key(frame.get(), Qt::Key_Return);
  EXPECT_EQ(CWnd::GetFocus(), editor);
}

// The quantize menu over the active piano editor: no whole or half notes,
// and its triplet, which the quantize button's menu sets on the quantize
// division.
TEST_F(LowerPaneTest, TheQuantizeMenuOffersThePianoEditorsTriplets) {
  const int row = OpenWithNotes({});
  Key(frame.get(), Qt::Key_F2);
  click(At(2400, row));
  ASSERT_TRUE(editor->IsActive());
  std::vector<UINT> states;
  UINT pick = ID_QUANTIZE_TRIPLET;
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    CMenu* popup = CMenu::FromHandle(r.menu);
    states.clear();
    for (UINT id : {ID_QUANTIZE_1, ID_QUANTIZE_2, ID_QUANTIZE_4, ID_QUANTIZE_TRIPLET}) {
      states.push_back(popup->GetMenuState(id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED));
    }
    return pick;
  });
  const int plainTicks = static_cast<int>(editor->SendMessage(WM_GET_QUANTIZE_TICKS));
  Click(frame->quantizeValue);
  EXPECT_EQ(states, (std::vector<UINT>{MF_GRAYED, MF_GRAYED, 0, 0}));
  EXPECT_TRUE(editor->GetQuantizeTriplet());
  EXPECT_FALSE(editor->GetGridTriplet());
  EXPECT_EQ(editor->SendMessage(WM_GET_QUANTIZE_TICKS), plainTicks * 2 / 3);
  pick = ID_QUANTIZE_8;
  Click(frame->quantizeValue);
  EXPECT_EQ(states, (std::vector<UINT>{MF_GRAYED, MF_GRAYED, 0, MF_CHECKED}));
  EXPECT_EQ(GetQuantizeSetting(), 8);
  CString text;
  frame->quantizeValue->GetWindowText(text);
  EXPECT_EQ(text, u"1/8");
}

// A run disables the editor: nothing is drawn, but the wheel over it still
// scrolls it, through the main window.
TEST_F(LowerPaneTest, BusyModeDisablesTheEditorButItsWheelStillScrolls) {
  MakeCurrent(u"Song1");
  const int row = MiddleRow();
  frame->SetBusyMode(1);
  EXPECT_FALSE(editor->IsWindowEnabled());
  drag(At(480, row), At(960, row));
  kit::ProcessEvents();
  EXPECT_TRUE(Song()->notes->IsEmpty());
  CPoint before, after;
  editor->GetScrollPosition(&before);
  wheel(At(480, row), -120);
  kit::ProcessEvents();
  editor->GetScrollPosition(&after);
  EXPECT_NE(after.y, before.y);
  // Opening a segment while busy leaves the editor disabled.
  frame->SendMessage(WM_OPEN_SEGMENT, 0, 0);
  frame->SendMessage(WM_OPEN_SEGMENT, static_cast<WPARAM>(Song()->pos), reinterpret_cast<LPARAM>(Song()));
  EXPECT_FALSE(editor->IsWindowEnabled());
  frame->SetBusyMode(0);
  EXPECT_TRUE(editor->IsWindowEnabled());
  EXPECT_TRUE(frame->laneRadios[0]->IsWindowEnabled());
  drag(At(480, row), At(960, row));
  kit::ProcessEvents();
  EXPECT_EQ(Song()->notes->GetCount(), 1);
}

TEST_F(LowerPaneTest, TheWhiteKeysShowTheirNamesInDarkText) {
  MakeCurrent(u"Song1");
  editor->UpdateWindow();
  SaveScreenshot(editor, QStringLiteral("piano_key_names"));
  const QImage shown = editor->GetWidget()->grab().toImage();
  // Inside a white key's frame and off the black keys, only its name is dark.
  auto onBlackKey = [&](int x, int y) {
    for (int j = 0; j < PIANO_BLACK_KEYS; ++j) {
      CRect black = editor->BlackKeyRect(j);
      black.InflateRect(1, 1);
      if (black.PtInRect(CPoint(x, y))) return true;
    }
    return false;
  };
  int keysSeen = 0;
  for (int i = 0; i < PIANO_WHITE_KEYS; ++i) {
    CRect key = editor->WhiteKeyRect(i);
    key.DeflateRect(2, 2);
    const QRect inside(key.left, key.top, key.Width(), key.Height());
    if (!shown.rect().contains(inside) || inside.isEmpty()) continue;
    int dark = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
      for (int x = inside.left(); x <= inside.right(); ++x) dark += qGray(shown.pixel(x, y)) < 160 && !onBlackKey(x, y);
    }
    EXPECT_GT(dark, 4) << "the name of white key " << i << " cannot be read";
    ++keysSeen;
  }
  EXPECT_GT(keysSeen, 2);
}

}  // namespace
}  // namespace shell_test
