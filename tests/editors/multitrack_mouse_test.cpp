// The multi-track view as a user drives it with the mouse: the current row,
// drawing speech lines, selecting, moving and resizing segments with undo,
// the eraser, deleting, opening a singing segment and importing a recording.
#include <algorithm>

#include "answers.h"
#include "menu.h"
#include "multitrack_fixture.h"

namespace {

// Adds short ways to reach the speech lines, which start at ticks 1920, 5760 and 9600 and last
// 1920 each. The view shows 15 ticks a pixel, so 128 pixels are one bar.
class MultiTrackMouse : public AnsweredMultiTrackTest {
protected:
  // Looks the line up by its place in the list at the moment of the call, so after a deletion the
  // same index can mean another line.
  Segment* Line(int i) { return speech->GetAt(i); }
  // The starts come in list order, which need not be time order once a line has moved past
  // another.
  std::vector<int> Starts() {
    std::vector<int> starts;
    for (int i = 0; i < speech->GetCount(); ++i) starts.push_back(speech->GetAt(i)->pos);
    return starts;
  }
};

TEST_F(MultiTrackMouse, AClickOnAnotherRowMakesItCurrentAndAsksForItsEditor) {
  view.SetTool(TOOL_ARROW);
  // The steps build on each other: the second finds row 1 current because the first made it so,
  // and therefore expects no notice.
  const struct {
    const char* what;
    int row;
    int changes;
    int opens;
  } cases[] = {
      {"the singing row opens its segment", 1, 1, 1},
      {"the current row again: nothing", 1, 0, 0},
      {"the accompaniment row", 2, 1, 0},
      {"below the last row: nothing", 5, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Notices are counted per step, so those of the step before have to go first.
    main.told.clear();
    click(RowPoint(c.row, 1150));
    EXPECT_EQ(main.Count(VN_CURRENT_TRACK_CHANGED), c.changes);
    EXPECT_EQ(main.Count(WM_OPEN_SEGMENT), c.opens);
    if (c.changes) {
      EXPECT_EQ(view.GetCurrentTrack(), view.GetTrackAt(c.row));
    }
  }
  // The request goes out while the old row is still current.
  main.told.clear();
  click(RowPoint(0, 1150));
  ASSERT_EQ(main.Count(VN_CURRENT_TRACK_CHANGED), 1);
  EXPECT_EQ(main.told.front().row, view.GetTrackAt(0));
}

TEST_F(MultiTrackMouse, APressOnAHeaderMakesItsTrackCurrent) {
  CTrack* song = view.GetTrackAt(1);
  QWidget* header = song->header.GetWidget();
  // The header is a window of its own, so the click goes to its widget, in its own coordinates,
  // and not through click(), which feeds the view.
  QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, QPoint(170, 12));
  EXPECT_EQ(view.GetCurrentTrack(), song);
  EXPECT_EQ(main.Count(VN_CURRENT_TRACK_CHANGED), 1);
  EXPECT_EQ(main.Count(WM_OPEN_SEGMENT), 1);
  // A press that ends outside the header is no click.
  main.told.clear();
  CTrack* talk = view.GetTrackAt(0);
  QTest::mousePress(talk->header.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(170, 12));
  // The press is on the header of row 0 but the release is far to the right of it, so the current
  // row must stay the singing one.
  QTest::mouseMove(talk->header.GetWidget(), QPoint(600, 12));
  QTest::mouseRelease(talk->header.GetWidget(), Qt::LeftButton, Qt::NoModifier, QPoint(600, 12));
  EXPECT_EQ(view.GetCurrentTrack(), song);
  EXPECT_EQ(main.Count(VN_CURRENT_TRACK_CHANGED), 0);
}

TEST_F(MultiTrackMouse, ThePencilDrawsASpeechLineOnTheGrid) {
  view.SetTool(TOOL_PENCIL);
  // The drag is 80 pixels, or 1200 ticks, which is ten grid units of 120. The start snaps to
  // 11880, which is 99 units.
  drag(CPoint(1100, 60), CPoint(1180, 60));
  ASSERT_EQ(speech->GetCount(), 4);
  EXPECT_EQ(speech->GetAt(3)->pos, 11880);
  EXPECT_EQ(speech->GetAt(3)->width, 1200);
  // The new line goes through the main window's dialog once, and the result is a single undo
  // entry.
  EXPECT_EQ(main.Count(WM_NEW_SEGMENT_DIALOG), 1);
  ASSERT_EQ(doc.GetUndoList().size(), 1u);
  EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_SEGMENT_ADD);
  EXPECT_TRUE(doc.IsModified());
  EXPECT_NE(SpeechRow()->FindSegmentCtrl(speech->GetAt(3)), nullptr);
  // The rubber band must be gone after the release, or it would stay painted over the row.
  EXPECT_TRUE(IsRectEmpty(&view.GetBandRect()));
  doc.Undo();
  EXPECT_EQ(speech->GetCount(), 3);
}

TEST_F(MultiTrackMouse, APencilDragThatCannotMakeALineMakesNone) {
  view.SetTool(TOOL_PENCIL);
  // Only the last case gets as far as the dialog. The others fail on the geometry of the drag and
  // must not ask at all.
  const struct {
    const char* what;
    CPoint from;
    CPoint to;
    int refuse;
    int asked;
  } cases[] = {
      {"before the end of the lead-in bar", {380, 60}, {430, 60}, 0, 0},
      {"in the singing row", {1100, 100}, {1180, 100}, 0, 0},
      {"within a pixel of the press", {1100, 60}, {1101, 60}, 0, 0},
      {"leftwards only", {1150, 60}, {1110, 60}, 0, 0},
      {"declined by the dialog", {1100, 60}, {1180, 60}, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    main.told.clear();
    main.refuseSegments = c.refuse;
    drag(c.from, c.to);
    EXPECT_EQ(speech->GetCount(), 3);
    EXPECT_EQ(main.Count(WM_NEW_SEGMENT_DIALOG), c.asked);
    EXPECT_TRUE(doc.GetUndoList().empty());
  }
}

TEST_F(MultiTrackMouse, PlainShiftAndCtrlClicksSelectSpeechLines) {
  view.SetTool(TOOL_ARROW);
  const struct {
    const char* what;
    int line;
    Qt::KeyboardModifiers mods;
    std::vector<int> selected;
  } steps[] = {
      {"a plain click selects one", 0, Qt::NoModifier, {0}},
      {"Shift selects the range from the anchor", 2, Qt::ShiftModifier, {0, 1, 2}},
      {"a plain click on a selected one keeps it alone", 1, Qt::NoModifier, {1}},
      {"Ctrl adds one", 0, Qt::ControlModifier, {0, 1}},
      {"Ctrl again takes it away", 0, Qt::ControlModifier, {1}},
      {"Shift from the new anchor", 2, Qt::ShiftModifier, {0, 1, 2}},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    click(Middle(Line(s.line)), s.mods);
    EXPECT_EQ(Selected(), s.selected);
  }
}

TEST_F(MultiTrackMouse, APlainPressTellsTheParentBeforeAndAfterTheSelectionChanges) {
  view.SetTool(TOOL_ARROW);
  click(Middle(Line(1)));
  std::vector<int> codes;
  // Other notices may come in between, so only the two selection codes are kept and their order
  // compared.
  for (const Told& t : main.told) {
    if (t.code == VN_SEGMENT_SELECTED || t.code == VN_SEGMENT_SELECT_DONE) codes.push_back(t.code);
  }
  EXPECT_EQ(codes, (std::vector<int>{VN_SEGMENT_SELECTED, VN_SEGMENT_SELECT_DONE}));
}

TEST_F(MultiTrackMouse, DraggingTwoLinesMovesBothInOneUndoStep) {
  view.SetTool(TOOL_ARROW);
  click(Middle(Line(0)));
  click(Middle(Line(1)), Qt::ShiftModifier);
  const CPoint from = Middle(Line(0));
  drag(from, from + CPoint(128, 0));  // one whole note
  // Both lines move by 1920. The second now ends at 7680 + 1920 = 9600, exactly where the third
  // begins: touching is allowed, overlapping is not.
  EXPECT_EQ(Starts(), (std::vector<int>{3840, 7680, 9600}));
  ASSERT_EQ(doc.GetUndoList().size(), 1u);
  EXPECT_EQ(doc.GetUndoList().front().segmentMoves.size(), 2u);
  EXPECT_TRUE(doc.IsModified());
  doc.Undo();
  EXPECT_EQ(Starts(), (std::vector<int>{1920, 5760, 9600}));
  doc.Redo();
  EXPECT_EQ(Starts(), (std::vector<int>{3840, 7680, 9600}));
  CRect rect;
  SpeechRow()->controls[0]->GetRectInParent(&rect);
  // A segment's control starts one pixel to the right of its tick. Checking it after Redo shows
  // that the control followed the document.
  EXPECT_EQ(rect.left, view.TickToX(3840) + 1);
}

TEST_F(MultiTrackMouse, DragsThatWouldOverlapLeaveTheLeadInOrChangeNothingAreRefused) {
  view.SetTool(TOOL_ARROW);
  const struct {
    const char* what;
    int line;
    int dx;
    int boxes;
  } cases[] = {
      {"onto the next line: refused with a message", 0, 256, 1},
      {"into the lead-in bar: refused silently", 0, -128, 0},
      {"back to where it was: nothing recorded", 1, 0, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    boxes.clear();
    click(Middle(Line(c.line)));
    const CPoint from = Middle(Line(c.line));
    press(from);
    // A first move of 40 pixels gets the drag under way, so the case with dx 0 is a real drag that
    // comes back and not a plain click.
    moveTo(from + CPoint(40, 0));
    moveTo(from + CPoint(c.dx, 0));
    release(from + CPoint(c.dx, 0));
    EXPECT_EQ(Starts(), (std::vector<int>{1920, 5760, 9600}));
    EXPECT_EQ(static_cast<int>(boxes.size()), c.boxes);
    EXPECT_TRUE(doc.GetUndoList().empty());
    EXPECT_FALSE(doc.IsModified());
    // A refused drag has to clear its state as well, or the next press would start with an old
    // offset.
    EXPECT_EQ(SpeechRow()->drag.dragging, 0);
    EXPECT_EQ(view.GetDragDelta(), 0);
  }
}

TEST_F(MultiTrackMouse, ADragShowsWhereItsSegmentsWouldGoUntilTheRelease) {
  view.SetTool(TOOL_ARROW);
  const struct {
    const char* what;
    Segment* segment;
  } cases[] = {
      {"a speech line", Line(2)},
      {"the recording", audio->GetAt(0)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const CPoint from = Middle(c.segment);
    // Making the row current may repaint it, so this happens before the reference pixel is taken.
    // The later difference is then due to the drag alone.
    click(from);  // its row current, as the release leaves it
    view.UpdateWindow();
    CRect rect;
    view.FindTrackOfSegment(c.segment)->FindSegmentCtrl(c.segment)->GetRectInParent(&rect);
    // Past the segment's end, inside where a whole note's move takes it.
    const CPoint beside(rect.right + 64, rect.CenterPoint().y);
    // The point is 64 pixels past the segment's end, halfway into the 128 pixels that the moved
    // outline would newly cover.
    const QRgb before = view.GetBackBuffer()->pixel(beside.x, beside.y);
    press(from);
    moveTo(from + CPoint(40, 0));
    moveTo(from + CPoint(128, 0));
    view.UpdateWindow();
    EXPECT_NE(view.GetBackBuffer()->pixel(beside.x, beside.y), before);
    // The pointer returns to its start before the release, so nothing moves and the pixel must go
    // back to its first colour.
    moveTo(from);
    release(from);
    view.UpdateWindow();
    EXPECT_EQ(view.GetBackBuffer()->pixel(beside.x, beside.y), before);
  }
  // The singing segment is edited below, never moved here.
  const CPoint from = Middle(singing->GetAt(0));
  press(from);
  moveTo(from + CPoint(40, 0));
  moveTo(from + CPoint(128, 0));
  // The drag offset stays 0 even in mid-drag, so the singing segment gives no preview and no move.
  EXPECT_EQ(view.GetDragDelta(), 0);
  release(from + CPoint(128, 0));
  EXPECT_EQ(singing->GetAt(0)->pos, 1920);
}

TEST_F(MultiTrackMouse, EdgesResizeByWholeGridUnits) {
  view.SetTool(TOOL_ARROW);
  CRect rect;
  // The edges are grabbed one or two pixels inside the control; a press in the middle would move
  // the line instead.
  SpeechRow()->controls[2]->GetRectInParent(&rect);
  // The right edge pulled far left stops at one grid unit.
  drag(CPoint(rect.right - 2, rect.top + 10), CPoint(rect.left - 60, rect.top + 10));
  EXPECT_EQ(Line(2)->pos, 9600);
  // The start stays at 9600 while the width stops at 120, although the pointer went 60 pixels
  // beyond the left edge.
  EXPECT_EQ(Line(2)->width, 120);
  doc.Undo();
  EXPECT_EQ(Line(2)->width, 1920);
  // The left edge pulled right changes nothing; pulled left it grows.
  SpeechRow()->controls[2]->GetRectInParent(&rect);
  drag(CPoint(rect.left + 1, rect.top + 10), CPoint(rect.left + 40, rect.top + 10));
  EXPECT_EQ(Line(2)->pos, 9600);
  EXPECT_EQ(Line(2)->width, 1920);
  // 64 pixels to the left are 960 ticks, or eight grid units. The start goes back to 8640 and the
  // width grows to 2880, so the end stays at 11520. The rectangle is still valid because the drag
  // before changed nothing.
  drag(CPoint(rect.left + 1, rect.top + 10), CPoint(rect.left - 64, rect.top + 10));
  EXPECT_EQ(Line(2)->pos, 9600 - 960);
  EXPECT_EQ(Line(2)->width, 1920 + 960);
}

TEST_F(MultiTrackMouse, ARecordingIsMovedByItsBodyWithUndo) {
  view.SetTool(TOOL_ARROW);
  Segment* recording = audio->GetAt(0);
  const CPoint from = Middle(recording);
  drag(from, from + CPoint(128, 0));
  EXPECT_EQ(recording->pos, 3840 + 1920);
  ASSERT_EQ(doc.GetUndoList().size(), 1u);
  EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_SEGMENT_MOVE);
  // 640 pixels back are 9600 ticks, which would put the recording before tick 0. It is refused
  // without a message, and the single Undo below reaching 3840 shows that it left no record.
  drag(Middle(recording), Middle(recording) - CPoint(5 * 128, 0));
  EXPECT_EQ(recording->pos, 3840 + 1920);
  EXPECT_TRUE(boxes.empty());
  doc.Undo();
  EXPECT_EQ(recording->pos, 3840);
  CRect rect;
  view.FindTrackOfSegment(recording)->FindSegmentCtrl(recording)->GetRectInParent(&rect);
  EXPECT_EQ(rect.left, view.TickToX(3840) + 1);
}

TEST_F(MultiTrackMouse, TheEraserTakesOneLineOrTheWholeSelection) {
  view.SetTool(TOOL_ARROW);
  click(Middle(Line(0)));
  click(Middle(Line(1)), Qt::ShiftModifier);
  view.SetTool(TOOL_RUBBER);
  // Kept because Line(2) no longer names this segment once it is erased.
  Segment* third = Line(2);
  click(Middle(third));
  ASSERT_EQ(speech->GetCount(), 2);
  // The third line is not in the selection, so the eraser takes it alone and leaves the other two
  // selected. The next click hits one of those and takes both.
  EXPECT_EQ(doc.GetUndoList().front().segmentDeletes.size(), 1u);
  EXPECT_EQ(SpeechRow()->FindSegmentCtrl(third), nullptr);
  click(Middle(Line(0)));
  EXPECT_EQ(speech->GetCount(), 0);
  EXPECT_EQ(doc.GetUndoList().front().segmentDeletes.size(), 2u);
  EXPECT_TRUE(SpeechRow()->controls.empty());
  // The singing segment is not the eraser's.
  click(Middle(singing->GetAt(0)));
  EXPECT_EQ(singing->GetCount(), 1);
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(speech->GetCount(), 3);
  EXPECT_EQ(SpeechRow()->controls.size(), 3u);
}

TEST_F(MultiTrackMouse, DeleteTakesTheSelectedLinesOfTheCurrentRow) {
  view.SetTool(TOOL_ARROW);
  click(Middle(Line(0)));
  click(Middle(Line(2)), Qt::ControlModifier);
  EXPECT_EQ(view.DeleteSelectedSegments(), 0);
  ASSERT_EQ(speech->GetCount(), 1);
  EXPECT_EQ(speech->GetAt(0)->pos, 5760);
  EXPECT_EQ(doc.GetUndoList().front().segmentDeletes.size(), 2u);
  // A Shift range past the controls left stays inside them.
  click(Middle(Line(0)), Qt::ShiftModifier);
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  click(RowPoint(2, 1150));
  // With the accompaniment row current there are no speech lines to delete, and the call answers
  // -2 instead of 0.
  EXPECT_EQ(view.DeleteSelectedSegments(), -2);
}

TEST_F(MultiTrackMouse, ADoubleClickOpensASingingSegmentAtThePointer) {
  view.SetTool(TOOL_ARROW);
  const CPoint at = Middle(singing->GetAt(0));
  QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
  // Searched from the newest notice back, because the first click may already have asked to open
  // the segment when it made the row current.
  const auto open =
      std::find_if(main.told.rbegin(), main.told.rend(), [](const Told& t) { return t.code == WM_OPEN_SEGMENT; });
  ASSERT_NE(open, main.told.rend());
  // wParam carries the tick under the pointer, so the editor can open at that place and not at the
  // segment's start.
  EXPECT_EQ(open->wParam, static_cast<WPARAM>(view.XToTick(at.x)));
  EXPECT_EQ(open->lParam, reinterpret_cast<LPARAM>(singing->GetAt(0)));
  EXPECT_NE(view.GetLastDoubleClicked(), nullptr);
  main.told.clear();
  QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, QPoint(Middle(Line(0)).x, Middle(Line(0)).y));
  EXPECT_EQ(main.Count(WM_OPEN_SEGMENT), 0);
}

TEST_F(MultiTrackMouse, TheAccompanimentMenuImportsARecordingInPlaceOfTheOld) {
  int menus = 0;
  kit::SetPopupResponder([&](const kit::PopupRequest&) {
    ++menus;
    return ID_IMPORT_ACCOMPANIMENT;
  });
  Segment* before = audio->GetAt(0);
  // The point lies in the third row, whose top is 40 + 2 * 43 = 126, and to the right of the old
  // recording.
  QTest::mouseClick(widget(), Qt::RightButton, Qt::NoModifier, QPoint(1150, 40 + 2 * 43 + 20));
  EXPECT_EQ(menus, 1);
  ASSERT_EQ(audio->GetCount(), 1);
  Segment* after = audio->GetAt(0);
  EXPECT_NE(after, before);
  // The import does not keep the old start of 3840: it begins at 1920, right after the lead-in
  // bar, and 61440 ticks are 32 bars.
  EXPECT_EQ(after->pos, 1920);
  EXPECT_EQ(after->width, 61440);
  EXPECT_NE(view.FindTrackOfSegment(after), nullptr);
  EXPECT_EQ(view.FindTrackOfSegment(before), nullptr);
  // Counts the recording controls the view still hosts. Two would mean that the old one stayed
  // behind its deleted segment.
  int hosted = 0;
  for (const LibUIDK::CWLWnd* c : view.GetWindowlessChildren())
    hosted += dynamic_cast<const CAudioSegmentWLCtrl*>(c) != nullptr;
  EXPECT_EQ(hosted, 1);
  // Busy, or over another row: no menu.
  main.busy = 1;
  QTest::mouseClick(widget(), Qt::RightButton, Qt::NoModifier, QPoint(1150, 40 + 2 * 43 + 20));
  main.busy = 0;
  QTest::mouseClick(widget(), Qt::RightButton, Qt::NoModifier, QPoint(1150, 60));
  EXPECT_EQ(menus, 1);
}

}  // namespace

namespace {

// A speech line moved by the kit itself (its move notice on) is a move like
// any other: recorded, and refused where a drag would be.
TEST_F(MultiTrackMouse, AKitMadeMoveIsRecordedOrPutBack) {
  // The second case starts where the first ended. Tick 6720 falls inside the line at 5760, so the
  // line goes back to 23040 and the undo list keeps its one record.
  const struct {
    const char* what;
    int tick;
    int expected;
    size_t records;
  } cases[] = {
      {"to a free place", 12 * 1920, 12 * 1920, 1},
      {"onto another line", 5760 + 960, 12 * 1920, 1},
  };
  // The same control serves both cases: the line stays at index 0 even after it has moved behind
  // the others in time.
  CSpeakSegmentWLCtrl* control = SpeechRow()->controls[0];
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CRect rect;
    control->GetRectInParent(&rect);
    rect.OffsetRect(view.TickToX(c.tick) - rect.left, 0);
    // No mouse is involved here; the control is moved directly, and the view has to take the new
    // position into the document or put the control back.
    control->MoveWindow(&rect, TRUE);
    EXPECT_EQ(Line(0)->pos, c.expected);
    EXPECT_EQ(doc.GetUndoList().size(), c.records);
    control->GetRectInParent(&rect);
    EXPECT_EQ(rect.left, view.TickToX(c.expected) + 1);
  }
}

}  // namespace
