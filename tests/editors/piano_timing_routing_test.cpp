// The timing lane through real input (a mark dragged to its bounds, the
// rubber reset with its neighbours), and the routing of the mouse by lane,
// tool and what lies under the pointer.
#include "piano_fixture.h"

// Sends real mouse and wheel input to the piano editor, then reads the outcome back from the
// notes, their controls, the undo list and the notifications the parent got. The timing tests
// share one loaded note and find a mark through its control's rectangle, so a press lands where
// the mark is drawn at that moment. Places written straight into a note reach the controls through
// a load or a document notification, which has to come before a mark is looked up. The routing
// test builds its notes again for each combination of lane, tool and gesture.
class PianoTiming : public PianoTest {
protected:
  // The note spans ticks 960 to 1920, and its marks start with current equal to generated, so a
  // mark found elsewhere was moved by the test itself.
  void SetUp() override {
    PianoTest::SetUp();
    note = AddNote(segment, 960, 960, 60);
    const int generated[TIMING_POINT_COUNT] = {-40, 60, 200, 600, 900};
    for (int k = 0; k < TIMING_POINT_COUNT; ++k) note->timing[k] = {generated[k], generated[k], 0};
    Load(segment, 50);
    editor.SetLane(LANE_TMG);
    editor.SetTool(TOOL_ARROW);
  }
  // A control numbers its marks in two runs: first the generated places, then, from
  // TIMING_POINT_COUNT on, the current ones, which follow a drag. This takes the second run. The
  // tick's column lies 2 pixels in from the rectangle's left, so the x returned can be compared
  // with TickToX. The mark must exist, as the pointers are not tested.
  CPoint MarkPoint(int index) {
    CRect r;
    editor.FindNoteCtrl(note)->GetTimingLine(TIMING_POINT_COUNT + index)->GetRectInParent(&r);
    return CPoint(r.left + 2, r.bottom - 20);
  }
  std::vector<int> Currents() {
    std::vector<int> out;
    for (const TimingPoint& t : note->timing) out.push_back(t.current);
    return out;
  }
  // One of the loaded segment's notes; a test that discards those has to set it again before
  // MarkPoint or Currents uses it.
  Note* note = nullptr;
};

TEST_F(PianoTiming, AMarkDragStopsAGapShortOfItsNeighbours) {
  struct Case {
    const char* what;
    int index;
    int dx;
    int expected;
  };
  // Mark 2 between marks 1 and 3 (60 and 600): a gap of 30 on each side.
  // Mark 4 of the last note: up to its generated place + 120, less the gap.
  const Case cases[] = {
      {"mark 2 far right", 2, 400, 570},
      {"mark 2 far left", 2, -200, 90},
      {"mark 4 past the note's end", 4, 400, 900 + 120 - 30},
  };
  // The cases run in order on one note, so the second starts where the first left mark 2. At 6
  // ticks a pixel (1920 over 320), 400 pixels ask for 200 + 2400 and are held at 600 - 30 = 570;
  // then -200 pixels ask for 570 - 1200 and are held at 60 + 30 = 90.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int old = note->timing[c.index].current;
    const CPoint from = MarkPoint(c.index);
    drag(from, CPoint(from.x + c.dx, from.y));
    EXPECT_EQ(note->timing[c.index].current, c.expected);
    ASSERT_FALSE(doc.GetUndoList().empty());
    // The newest record stands at the front of the list, so this is the drag just made and not
    // that of an earlier case.
    const CZovaAction& record = doc.GetUndoList().front();
    EXPECT_EQ(record.kind, ACTION_TMG_MOVE);
    ASSERT_EQ(record.timingMoves.size(), 1u);
    EXPECT_EQ(record.timingMoves[0].oldCurrent, old);
    EXPECT_EQ(record.timingMoves[0].newCurrent, c.expected);
    EXPECT_EQ(MarkPoint(c.index).x, editor.TickToX(segment->pos + note->start + c.expected)) << "the mark follows";
  }
  const std::size_t records = doc.GetUndoList().size();
  click(MarkPoint(1));
  EXPECT_EQ(doc.GetUndoList().size(), records) << "a mark put down where it was records nothing";
}

// A mark being dragged stays while the wheel scrolls its note far out of
// view, so the drag ends on it and is recorded.
TEST_F(PianoTiming, AMarkDraggedWhileTheViewScrollsAwayStaysAndIsRecorded) {
  const CPoint from = MarkPoint(2);
  press(from);
  moveTo(CPoint(from.x + 20, from.y));
  // The address is kept to tell, after the scroll, the mark that took the press from a new one
  // built in its place.
  LibUIDK::CWLWnd* dragged = editor.FindNoteCtrl(note)->GetTimingLine(TIMING_POINT_COUNT + 2);
  for (int i = 0; i < 10; ++i) wheel(CPoint(600, 300), -120 * 10, Qt::ShiftModifier);
  ASSERT_LT(editor.FindNoteCtrl(note)->GetRectInHost().right + kWidth, 0) << "more than a screen away";
  EXPECT_EQ(editor.FindNoteCtrl(note)->GetTimingLine(TIMING_POINT_COUNT + 2), dragged);
  moveTo(CPoint(from.x + 40, from.y));
  release(CPoint(from.x + 40, from.y));
  ASSERT_FALSE(doc.GetUndoList().empty());
  const CZovaAction& record = doc.GetUndoList().front();
  EXPECT_EQ(record.kind, ACTION_TMG_MOVE);
  ASSERT_EQ(record.timingMoves.size(), 1u);
  EXPECT_EQ(record.timingMoves[0].oldCurrent, 200);
  // Compared with the note and not with a fixed number: the view has moved since the press, so the
  // pointer's x stands for another tick than 40 pixels of plain dragging would give.
  EXPECT_EQ(record.timingMoves[0].newCurrent, note->timing[2].current);
  EXPECT_NE(note->timing[2].current, 200);
  // One notch back is a scroll after the release, too small to bring the note near. The marks held
  // for the drag must be gone after it.
  wheel(CPoint(600, 300), 120, Qt::ShiftModifier);
  ASSERT_LT(editor.FindNoteCtrl(note)->GetRectInHost().right + kWidth, 0) << "still more than a screen away";
  EXPECT_EQ(editor.FindNoteCtrl(note)->GetTimingLine(0), nullptr) << "put down, they go like the others";
}

TEST_F(PianoTiming, TheRubberResetsAMarkAndTheNeighboursOutOfOrder) {
  // Mark 2 goes from 500 to its generated 200. Mark 1 at 250 would then stand after it, so it
  // returns to 60; mark 3 at 400 is still behind 200 and stays, although its generated place is
  // 600.
  const int current[TIMING_POINT_COUNT] = {-40, 250, 500, 400, 900};
  for (int k = 0; k < TIMING_POINT_COUNT; ++k) note->timing[k].current = current[k];
  // The places were written past the document, so it has to announce them; MarkPoint reads the
  // controls and would otherwise aim at the old place of mark 2.
  doc.NotifyNoteTiming(nullptr, note);
  editor.SetTool(TOOL_RUBBER);
  click(MarkPoint(2));
  EXPECT_EQ(Currents(), (std::vector<int>{-40, 60, 200, 400, 900})) << "mark 1 now stood after mark 2";
  ASSERT_EQ(doc.GetUndoList().size(), 1u);
  const CZovaAction& record = doc.GetUndoList().front();
  ASSERT_EQ(record.timingMoves.size(), 2u);
  EXPECT_EQ(record.timingMoves[0].index, 2) << "the pressed mark first";
  EXPECT_EQ(record.timingMoves[1].index, 1);
  EXPECT_EQ(MarkPoint(2).x, editor.TickToX(segment->pos + note->start + 200));
  click(MarkPoint(2));
  EXPECT_EQ(doc.GetUndoList().size(), 1u) << "a mark on its generated place records nothing";
  // Both marks share one record, so a single undo brings both back, to their places before the
  // click and not to the generated ones.
  doc.Undo();
  EXPECT_EQ(Currents(), (std::vector<int>{-40, 250, 500, 400, 900}));
}

TEST_F(PianoTiming, DashNotesShowNoMarks) {
  Note* dash = AddNote(segment, 1920, 480, 60);
  std::copy_n(u"-", 2, dash->initialText);
  editor.SetLane(LANE_NOR);
  Load(segment, 50);
  editor.SetLane(LANE_TMG);
  CNoteWLCtrl* box = editor.FindNoteCtrl(dash);
  // The lines of a dash note exist but are hidden: the loop uses each pointer without a null test.
  for (int i = 0; i < NOTE_TIMING_LINES; ++i) EXPECT_FALSE(box->GetTimingLine(i)->IsWindowVisible()) << i;
  EXPECT_TRUE(editor.FindNoteCtrl(note)->GetTimingLine(TIMING_POINT_COUNT)->IsWindowVisible());
}

// A note that starts inside the one before it hides the fifth marks of the
// control just before it in the list; behind a dash note those are the
// dash's own, and the note before keeps its fifth marks.
TEST_F(PianoTiming, ANoteInsideTheOneBeforeHidesTheFifthMarksOfTheControlJustBefore) {
  const struct {
    const char* what;
    bool dashBetween;
    bool fifthShown;
  } cases[] = {
      {"next to each other", false, false},
      {"a dash note between", true, true},
  };
  // The last note starts at 1680, inside the first, which ends at 1920. The fifth mark of the
  // first stands at 960 + 900 = 1860 and the first mark of the last at 1680 + 200 = 1880, so the
  // hiding does not come from marks that cross. The dash at 1440 starts inside the first note too,
  // yet hides nothing of it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    editor.SetLane(LANE_NOR);
    doc.DiscardNotes(segment);
    note = AddNote(segment, 960, 960, 60);
    const int generated[TIMING_POINT_COUNT] = {-40, 60, 200, 600, 900};
    for (int k = 0; k < TIMING_POINT_COUNT; ++k) note->timing[k] = {generated[k], generated[k], 0};
    if (c.dashBetween) std::copy_n(u"-", 2, AddNote(segment, 1440, 240, 60)->initialText);
    // Its first mark stands after the last mark of the note before.
    Note* inside = AddNote(segment, 1680, 480, 62);
    for (int k = 0; k < TIMING_POINT_COUNT; ++k) inside->timing[k] = {200 + 40 * k, 200 + 40 * k, 0};
    Load(segment, 50);
    editor.SetLane(LANE_TMG);
    CNoteWLCtrl* box = editor.FindNoteCtrl(note);
    ASSERT_NE(box->GetTimingLine(0), nullptr);
    // The generated fifth mark here and the current one below must agree. The fourth is checked
    // after them, so hiding all the marks would fail as well.
    EXPECT_EQ(box->GetTimingLine(TIMING_POINT_COUNT - 1)->IsWindowVisible() != 0, c.fifthShown);
    EXPECT_EQ(box->GetTimingLine(2 * TIMING_POINT_COUNT - 1)->IsWindowVisible() != 0, c.fifthShown);
    EXPECT_TRUE(box->GetTimingLine(TIMING_POINT_COUNT + 3)->IsWindowVisible());
  }
}

// What each lane and tool do with a press on an empty place or on a note.
TEST_F(PianoTest, RoutingByLaneToolAndTarget) {
  enum Gesture { CLICK_EMPTY, DRAG_EMPTY, PRESS_NOTE, DOUBLE_CLICK_NOTE, RIGHT_PRESS_NOTE };
  struct Case {
    int lane;
    int tool;
    Gesture gesture;
    std::vector<int> notified;  // what the parent heard
    int notes;                  // notes left of the two
    bool lyricBox;
    bool noteSelected;
  };
  // The order of the codes counts: in a parameter lane the rubber reports the end of a selection
  // and then the line, on a click as on a drag, while pencil and line tool report just the line.
  const Case cases[] = {
      {LANE_NOR, TOOL_ARROW, CLICK_EMPTY, {VN_SELECT_DONE}, 2, false, false},
      {LANE_TMG, TOOL_ARROW, CLICK_EMPTY, {VN_SELECT_DONE}, 2, false, false},
      {LANE_VOL, TOOL_RUBBER, CLICK_EMPTY, {VN_SELECT_DONE, VN_VOL_LINE_DRAWN}, 2, false, false},
      {LANE_NOR, TOOL_PENCIL, DRAG_EMPTY, {VN_NOTE_DRAWN}, 3, false, false},
      {LANE_NOR, TOOL_LINE, DRAG_EMPTY, {VN_NOTE_DRAWN}, 3, false, false},
      {LANE_TMG, TOOL_PENCIL, DRAG_EMPTY, {}, 2, false, false},
      {LANE_PIT, TOOL_LINE, DRAG_EMPTY, {VN_PIT_LINE_DRAWN}, 2, false, false},
      {LANE_VOL, TOOL_PENCIL, DRAG_EMPTY, {VN_VOL_LINE_DRAWN}, 2, false, false},
      {LANE_VIA, TOOL_RUBBER, DRAG_EMPTY, {VN_SELECT_DONE, VN_VIA_LINE_DRAWN}, 2, false, false},
      {LANE_VIF, TOOL_LINE, DRAG_EMPTY, {VN_VIF_LINE_DRAWN}, 2, false, false},
      {LANE_NOR, TOOL_RUBBER, PRESS_NOTE, {}, 1, false, false},
      {LANE_NOR, TOOL_ARROW, PRESS_NOTE, {}, 2, false, true},
      // Outside the notes lane a note box is disabled: the press is the
      // editor's, whose empty band unselects every note.
      {LANE_VOL, TOOL_ARROW, PRESS_NOTE, {VN_SELECT_DONE}, 2, false, false},
      {LANE_NOR, TOOL_ARROW, DOUBLE_CLICK_NOTE, {}, 2, true, true},
      {LANE_VIA, TOOL_ARROW, DOUBLE_CLICK_NOTE, {VN_SELECT_DONE}, 2, false, false},
      {LANE_NOR, TOOL_PENCIL, RIGHT_PRESS_NOTE, {}, 2, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("lane " + std::to_string(c.lane) + ", tool " + std::to_string(c.tool) + ", gesture " +
                 std::to_string(c.gesture));
    // A case may draw or erase a note, so the pair is built again for the next.
    doc.DiscardNotes(segment);
    Note* target = AddNote(segment, 960, 480, 60);
    AddNote(segment, 3840, 480, 64);
    Load(segment, 50);
    editor.SetLane(c.lane);
    editor.SetTool(c.tool);
    // Cleared last, so that whatever the load and the changes of lane and tool notify is not
    // counted.
    main.notified.clear();
    // Tick 1920 lies between the first note's end at 1440 and the second's start at 3840. The drag
    // adds 120 pixels, 720 ticks, and ends at 2640, still clear of the second note.
    const CPoint empty(X(1920), RowY(70));
    const CPoint onNote = NoteBody(target);
    switch (c.gesture) {
      case CLICK_EMPTY:
        click(empty);
        break;
      case DRAG_EMPTY:
        drag(empty, CPoint(empty.x + 120, empty.y - 40));
        break;
      case PRESS_NOTE:
        click(onNote);
        break;
      case DOUBLE_CLICK_NOTE:
        doubleClick(onNote);
        break;
      case RIGHT_PRESS_NOTE:
        QTest::mouseClick(widget(), Qt::RightButton, Qt::NoModifier, QPoint(onNote.x, onNote.y));
        break;
    }
    std::vector<int> codes;
    for (const int code : main.notified) {
      // The codes count downwards, so VN_SELECT_DONE is the upper bound. Notifications outside
      // this range are dropped and cannot fail a case.
      if (code <= VN_SELECT_DONE && code >= VN_VIF_LINE_DRAWN) codes.push_back(code);
    }
    EXPECT_EQ(codes, c.notified);
    EXPECT_EQ(segment->notes->GetCount(), c.notes);
    const bool boxShown = editor.GetLyricEdit() && editor.GetLyricEdit()->IsWindowVisible();
    EXPECT_EQ(boxShown, c.lyricBox);
    // With one note left the rubber has erased the target, and its pointer must not be looked up
    // any more.
    if (c.notes >= 2) {
      EXPECT_EQ(editor.FindNoteCtrl(target)->GetCheck() != 0, c.noteSelected);
    }
    // Left open, the box would be found visible by a later case that expects none.
    if (boxShown) editor.GetLyricEdit()->ShowWindow(SW_HIDE);
    editor.SetLane(LANE_NOR);
  }
}

// A press in the notes lane on a header mark or a play flag takes the
// selection from every note, as a press beside the notes does.
TEST_F(PianoTest, APressOnAMarkOrAFlagDeselectsTheNotes) {
  doc.SetStartMarkerTick(1920 * 2);
  doc.EnableStartMarker(1);
  doc.AddTempo(new Tempo{1920 * 3, 9000});
  doc.AddBeat(new Beat{4, 3, 4});
  AddNote(segment, 960, 480, 60);
  AddNote(segment, 3840, 480, 64);
  Load(segment, 50);
  // The pointers are taken after the load and used for both tools, so no load may come between.
  // Index 1 needs a mark in each list besides the first.
  const struct {
    const char* what;
    LibUIDK::CWLWnd* control;
  } targets[] = {
      {"tempo mark", editor.GetTempoMarks().at(1)},
      {"time signature mark", editor.GetBeatMarks().at(1)},
      {"start flag", &editor.GetStartFlag()},
  };
  for (const int tool : {TOOL_ARROW, TOOL_PENCIL}) {
    for (const auto& t : targets) {
      SCOPED_TRACE(std::string(t.what) + ", tool " + std::to_string(tool));
      editor.SetTool(tool);
      // The click of the pass before emptied the selection. It is made again and counted, or the
      // last check could pass on notes that were never selected.
      editor.SelectAllNotes(TRUE);
      ASSERT_EQ(Selected().size(), 2u);
      ASSERT_TRUE(t.control->IsWindowVisible());
      CRect r;
      t.control->GetRectInParent(&r);
      click(r.CenterPoint());
      EXPECT_TRUE(Selected().empty());
    }
  }
}

TEST_F(PianoTiming, OnlyNotesNearTheViewCarryTheirMarks) {
  Note* far = AddNote(segment, 1920 * 7, 480, 60);
  doc.NotifyNote(nullptr, segment, far, DOC_OP_ADDED);
  editor.SetLane(LANE_NOR);
  editor.SetLane(LANE_TMG);
  EXPECT_EQ(editor.FindNoteCtrl(far)->GetTimingLine(0), nullptr) << "more than a screen away";
  ASSERT_NE(editor.FindNoteCtrl(note)->GetTimingLine(0), nullptr);
  // Taking away TickToX(0) gives a distance from tick 0 that does not depend on the present
  // scroll. The 200 leaves the far note that many pixels inside the view; the first note ends 1920
  // pixels before it, so 1720 pixels are left behind.
  editor.ScrollToPosition(editor.TickToX(segment->pos + far->start) - editor.TickToX(0) - 200, 50 * editor.RowHeight());
  ASSERT_NE(editor.FindNoteCtrl(far)->GetTimingLine(0), nullptr) << "scrolled into view";
  CRect mark;
  editor.FindNoteCtrl(far)->GetTimingLine(TIMING_POINT_COUNT + 2)->GetRectInParent(&mark);
  EXPECT_EQ(mark.left + 2, editor.TickToX(segment->pos + far->start + far->timing[2].current));
  EXPECT_EQ(editor.FindNoteCtrl(note)->GetTimingLine(0), nullptr) << "left more than a screen behind";
}
