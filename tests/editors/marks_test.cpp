// Tempo marks, time-signature marks and play flags as the user works them:
// selection, drags with guides, the eraser, the Delete key and undo, all
// through the real document.
#include "answers.h"
#include "timeline_fixture.h"

namespace {

constexpr int kTempoY = 53;
constexpr int kBeatY = 69;
constexpr int kFlagY = 35;

// Fixture with known pixel geometry: the helpers turn ticks and bars into click points, and read
// both the document's lists and the view's controls, so a test can check that the two agree.
class Marks : public TimelineTest {
protected:
  void SetUp() override {
    TimelineTest::SetUp();
    // The scale is set directly, so the scroll sizes and the mark controls have to be recomputed
    // afterwards. 1920 ticks over 64 pixels makes 30 ticks a pixel.
    view.ppw = 64;  // a beat is 16 pixels, a bar 64
    view.UpdateScrollSizes();
    view.PlaceTempoMarks();
    view.PlaceBeatMarks();
    // Message boxes are answered OK at once and their texts kept for the tests. The responder
    // captures this, so TearDown has to clear it before the fixture goes away.
    kit::SetMessageBoxResponder([this](const kit::MessageBoxRequest& r) {
      boxes.push_back(r.text);
      return IDOK;
    });
  }
  void TearDown() override {
    kit::SetMessageBoxResponder({});
    TimelineTest::TearDown();
  }
  // A mark is 60 pixels wide with its left edge on its tick, so 10 pixels further right lands
  // inside it. Tests that aim elsewhere must allow for those 10 pixels.
  CPoint tempoAt(int tick) { return CPoint(view.TickToX(tick) + 10, kTempoY); }
  CPoint beatAt(int bar) { return CPoint(view.BarToX(bar) + 10, kBeatY); }
  std::vector<int> ticks() {
    std::vector<int> out;
    for (int i = 0; i < doc.GetTempoCount(); ++i) out.push_back(doc.GetTempo(i)->tick);
    return out;
  }
  std::vector<int> bars() {
    std::vector<int> out;
    for (int i = 0; i < doc.GetBeatCount(); ++i) out.push_back(doc.GetBeat(i)->bar);
    return out;
  }
  // Reads the ticks through the view's controls, not the document's list. Comparing it with
  // ticks() shows whether the controls followed a change.
  std::vector<int> markTicks() {
    std::vector<int> out;
    for (const CTempoWLCtrl* m : view.GetTempoMarks()) out.push_back(m->GetTempo()->tick);
    return out;
  }
  // One 0 or 1 per tempo mark in the view's order, so {1, 1, 0} means the first two are selected.
  std::vector<int> selected() {
    std::vector<int> out;
    for (const CTempoWLCtrl* m : view.GetTempoMarks()) out.push_back(m->GetCheck());
    return out;
  }
  // Bars count from 0 at 1920 ticks each, so bar 4 is tick 7680. 9000 is 90.00 in hundredths.
  // Adding marks this way leaves the undo list empty, which later size checks count on.
  void addTempoAtBars(std::initializer_list<int> barList) {
    for (int bar : barList) doc.AddTempo(new Tempo{bar * 1920, 9000});
  }
  std::vector<CString> boxes;
};

TEST_F(Marks, DefaultProjectShowsItsSongHeadMarks) {
  ASSERT_EQ(view.GetTempoMarks().size(), 1u);
  ASSERT_EQ(view.GetBeatMarks().size(), 1u);
  EXPECT_EQ(FormatTempoText(view.GetTempoMarks()[0]->GetTempo()->bpmX100), u"120.00");
  EXPECT_EQ(FormatBeatText(*view.GetBeatMarks()[0]->GetBeat()), u"4/4");
  EXPECT_EQ(FormatTempoText(12345), u"123.45");
  EXPECT_EQ(FormatBeatText(Beat{0, 6, 8}), u"6/8");
  EXPECT_EQ(view.GetTempoMarks()[0]->GetRectInHost(), CRect(307, 46, 367, 60));
  EXPECT_EQ(view.GetBeatMarks()[0]->GetRectInHost(), CRect(307, 62, 367, 76));
}

TEST_F(Marks, SongHeadMarksCannotBeErasedDraggedOrDeleted) {
  view.SetTool(TOOL_RUBBER);
  click(tempoAt(0));
  click(beatAt(0));
  // One message for each of the two eraser clicks.
  EXPECT_EQ(boxes, (std::vector<CString>{u"曲头的标记无法删除！", u"曲头的标记无法删除！"}));
  view.SetTool(TOOL_PENCIL);
  drag(tempoAt(0), CPoint(600, kTempoY));
  drag(beatAt(0), CPoint(600, kBeatY));
  // These clicks give the two delete calls below a song-head mark to act on. Both must leave it in
  // place and record nothing.
  click(tempoAt(0));
  click(beatAt(0));
  view.DeleteSelectedTempos();
  view.DeleteSelectedBeats();
  EXPECT_EQ(ticks(), std::vector<int>{0});
  EXPECT_EQ(bars(), std::vector<int>{0});
  EXPECT_TRUE(doc.GetUndoList().empty());
  EXPECT_EQ(doc.IsModified(), 0);
}

TEST_F(Marks, ShiftRangeSpansTheMarksBetweenItsEndsOnTheTimeAxis) {
  // Bar 8 is added before bar 4 on purpose: a Shift range taken in the order of adding would run
  // 0, 8, 4 and catch the wrong mark.
  addTempoAtBars({8, 4});
  EXPECT_EQ(markTicks(), (std::vector<int>{0, 4 * 1920, 8 * 1920})) << "the list is in time order";
  click(tempoAt(0));
  click(tempoAt(4 * 1920), Qt::ShiftModifier);
  EXPECT_EQ(selected(), (std::vector<int>{1, 1, 0}));
  // Changing the tool keeps the selection, so the eraser lands on a selected mark while the song
  // head is selected too. Only bar 4 goes, and the song head stays without spoiling the deletion.
  view.SetTool(TOOL_RUBBER);
  click(tempoAt(4 * 1920));
  EXPECT_EQ(ticks(), (std::vector<int>{0, 8 * 1920}));
  EXPECT_EQ(markTicks(), (std::vector<int>{0, 8 * 1920}));
  ASSERT_EQ(doc.GetUndoList().size(), 1u);
  EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_TEMPO_DELETE);
  EXPECT_EQ(doc.Undo(), 0);
  EXPECT_EQ(ticks(), (std::vector<int>{0, 4 * 1920, 8 * 1920}));
  EXPECT_EQ(markTicks(), (std::vector<int>{0, 4 * 1920, 8 * 1920}));
}

TEST_F(Marks, CtrlClickTogglesOnReleaseAndAnArrowHeldStartsAfresh) {
  addTempoAtBars({4, 8});
  click(tempoAt(0));
  click(tempoAt(4 * 1920), Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<int>{1, 1, 0}));
  click(tempoAt(4 * 1920), Qt::ControlModifier);
  EXPECT_EQ(selected(), (std::vector<int>{1, 0, 0}));
  // With the Left key held, a Ctrl click drops the old selection before it takes the new mark. The
  // key is released before the result is read, so it affects this one click.
  QTest::keyPress(widget(), Qt::Key_Left);
  click(tempoAt(8 * 1920), Qt::ControlModifier);
  QTest::keyRelease(widget(), Qt::Key_Left);
  EXPECT_EQ(selected(), (std::vector<int>{0, 0, 1}));
}

TEST_F(Marks, DraggingASelectedGroupMovesOnlyGuidesUntilTheRelease) {
  addTempoAtBars({4, 8});
  click(tempoAt(4 * 1920));
  click(tempoAt(8 * 1920), Qt::ControlModifier);
  // The rectangle is taken before the press as the reference for the check in mid-drag.
  const CRect before = view.GetTempoMarks()[1]->GetRectInHost();
  const CPoint from = tempoAt(4 * 1920);
  const CPoint to(from.x + 32, kTempoY);  // two beats on
  // The shift runs from the mark's tick to the snapped tick under the pointer, so the 10-pixel
  // grab offset counts. Before snapping the pointer is 42 pixels, or 1260 ticks, past the mark,
  // not the 960 of two beats.
  const int delta = view.XToSnappedTick(to.x) - 4 * 1920;
  press(from);
  moveTo(CPoint(from.x + 16, kTempoY));
  moveTo(to);
  // The guides exist only as painted pixels, so the view has to paint before the back buffer is
  // read.
  view.UpdateWindow();
  EXPECT_EQ(view.GetTempoMarks()[1]->GetRectInHost(), before) << "the mark itself stays while dragged";
  // Both selected marks get a guide, shifted by the same delta, so the distance of four bars
  // between them is kept.
  for (int tick : {4 * 1920 + delta, 8 * 1920 + delta}) {
    EXPECT_EQ(view.GetBackBuffer()->pixel(view.TickToX(tick), 50), QColor(94, 94, 206).rgb()) << "a guide at " << tick;
  }
  release(to);
  EXPECT_EQ(ticks(), (std::vector<int>{0, 4 * 1920 + delta, 8 * 1920 + delta}));
  EXPECT_EQ(view.GetTempoMarks()[1]->GetRectInHost().left, view.TickToX(4 * 1920 + delta));
  // The whole group is one undo entry holding two moves, so a single Undo puts both marks back.
  ASSERT_EQ(doc.GetUndoList().size(), 1u);
  EXPECT_EQ(doc.GetUndoList().front().kind, ACTION_TEMPO_MOVE);
  EXPECT_EQ(doc.GetUndoList().front().tempoMoves.size(), 2u);
  ASSERT_FALSE(main.asked.empty());
  // The main window hears of the move, with the view's handle in wParam to tell which editor it
  // came from.
  EXPECT_EQ(main.asked.back(), (Asked{WM_MARKS_MOVED, reinterpret_cast<WPARAM>(view.GetSafeHwnd()), 0}));
  EXPECT_EQ(doc.Undo(), 0);
  EXPECT_EQ(ticks(), (std::vector<int>{0, 4 * 1920, 8 * 1920}));
}

TEST_F(Marks, PressAndReleaseWithoutMovingSelectsOnlyTheClickedMark) {
  addTempoAtBars({4, 8});
  click(tempoAt(4 * 1920));
  click(tempoAt(8 * 1920), Qt::ControlModifier);
  // Pressing a selected mark must not drop the others yet, because the press may begin a group
  // drag. Only the release without movement narrows the selection to this mark.
  click(tempoAt(4 * 1920));
  EXPECT_EQ(selected(), (std::vector<int>{0, 1, 0}));
  EXPECT_TRUE(doc.GetUndoList().empty());
}

TEST_F(Marks, TimeSignatureDraggedWhereNoBarLiesStaysPut) {
  struct Case {
    const char* what;
    int ppw;
    bool scrolledToEnd;
    int bar;
    // A positive value is a pixel position, and a negative one is a bar number with its sign
    // turned, so -995 aims at bar 995.
    int toX;  // 0: past the last bar
    std::vector<int> after;
  };
  const Case cases[] = {
      {"into the header column", 64, false, 4, 200, {0, 4}},
      {"past bar 999", 8, true, 990, 0, {0, 990}},
      {"onto bar 995", 8, true, 990, -995, {0, 995}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Back to the song-head mark alone, so that the mark dragged in the previous case does not
    // reach this one.
    setBeats({*doc.GetBeat(0)});
    view.ppw = c.ppw;
    view.UpdateScrollSizes();
    // Bars near the end must be scrolled into view before any position is computed, since BarToX
    // depends on the scroll position. The scroll sizes above come first because they set how far
    // the view can go.
    view.ScrollToPosition(c.scrolledToEnd ? INT_MAX : 0, 0);
    view.PlaceBeatMarks();
    doc.AddBeat(new Beat{c.bar, 3, 4});
    // At 8 pixels a bar the 10-pixel offset already lies over the next bar, yet still on the
    // 60-pixel mark, so the press finds it.
    const CPoint from = beatAt(c.bar);
    // The 2 pixels put the drop inside the 8-pixel bar instead of on its edge.
    const int toX = c.toX > 0 ? c.toX : c.toX == 0 ? view.BarToX(LAST_BAR) + 8 : view.BarToX(-c.toX) + 2;
    drag(from, CPoint(toX, kBeatY));
    EXPECT_EQ(bars(), c.after);
    EXPECT_EQ(view.GetBeatMarks().size(), c.after.size());
  }
}

TEST_F(Marks, PlayFlagsKeepTheirDistanceAndRecordNothing) {
  struct Case {
    const char* what;
    int startTick, startOn, endTick, endOn;
    bool dragStart;
    int toTick;
    int expected;
  };
  // The limits in numbers: 3840 - 480 = 3360 for the start flag and 1920 + 480 = 2400 for the end
  // flag. With the end at 300 the limit would be -180, so the start flag does not move at all.
  const Case cases[] = {
      {"start flag stops 480 before the end", 0, 1, 3840, 1, true, 5000, 3360},
      {"start flag with no room before the end stays", 0, 1, 300, 1, true, 2000, 0},
      {"end flag down to 0 with the start disabled", 0, 0, 3840, 1, false, -500, 0},
      {"end flag stops 480 after the start", 1920, 1, 5760, 1, false, 960, 2400},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    doc.SetStartMarkerTick(c.startTick);
    doc.SetEndMarkerTick(c.endTick);
    doc.EnableStartMarker(c.startOn);
    doc.EnableEndMarker(c.endOn);
    const Marker* marker = c.dragStart ? doc.GetStartMarker() : doc.GetEndMarker();
    const int x = view.TickToX(marker->tick);
    // The start flag extends to the right of its tick and the end flag to the left. 11 pixels is
    // still inside the 12-pixel flags of this view, but would miss a 10-pixel one.
    const CPoint from(c.dragStart ? x + 11 : x - 11, kFlagY);
    drag(from, CPoint(std::max(0, view.TickToX(c.toTick)), kFlagY));
    EXPECT_EQ(marker->tick, c.expected);
    CRect flag;
    (c.dragStart ? view.GetStartFlag() : view.GetEndFlag()).GetRectInParent(&flag);
    // The edge that marks the tick is the left one for the start flag and the right one for the
    // end flag.
    EXPECT_EQ(c.dragStart ? flag.left : flag.right, view.TickToX(c.expected)) << "every view moves its flag";
  }
  EXPECT_TRUE(doc.GetUndoList().empty());
}

TEST_F(Marks, FlagsAndCursorTakeTheShapeOfTheirEditor) {
  struct Case {
    const char* what;
    int piano;
    CRect start;
    CRect end;
    int cursorTop;
  };
  // The multi-track cursor sits with its bottom at y 80, so its expected top depends on the height
  // of the image. The image is released as soon as the height is known.
  LibUIDK::HKITIMAGE cursor = LibUIDK::GetImage(u"SongPos.png");
  const int cursorHeight = cursor->GetHeight();
  LibUIDK::ReleaseImage(cursor);
  // At 64 pixels a bar, tick 1920 is 307 + 64 = 371 and tick 5760 is 307 + 192 = 499. Those edges
  // are the same in both editors; the width and the top differ.
  const Case cases[] = {
      {"piano editor: 10 wide from the top", 1, {371, 1, 381, 80}, {489, 1, 499, 80}, 29},
      {"multi-track view: 12 wide from the ruler", 0, {371, 29, 383, 80}, {487, 29, 499, 80}, 80 - cursorHeight},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CZovaDoc other;
    TestLineView editor;
    // The kind of editor is chosen before Create, so each case needs a view of its own, and a
    // document to go with it.
    editor.piano = c.piano;
    editor.ppw = 64;
    // The editors' document is switched before the window is created and switched back before
    // other goes out of scope, so the setting does not outlive the local document.
    SetEditorDocument(&other);
    ASSERT_TRUE(editor.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &main, 3001));
    other.AddView(editor.GetSafeHwnd());
    other.CreateDefaultContent();
    other.SetStartMarkerTick(1920);
    other.SetEndMarkerTick(5760);
    other.EnableStartMarker(1);
    other.EnableEndMarker(1);
    CRect start, end;
    editor.GetStartFlag().GetRectInParent(&start);
    editor.GetEndFlag().GetRectInParent(&end);
    EXPECT_EQ(start, c.start);
    EXPECT_EQ(end, c.end);
    EXPECT_EQ(editor.GetStartFlag().GetDlgCtrlID(), 10u);
    EXPECT_EQ(editor.GetEndFlag().GetDlgCtrlID(), 11u);
    EXPECT_EQ(editor.CursorRect(600).top, c.cursorTop);
    editor.DestroyWindow();
    SetEditorDocument(&doc);
  }
}

TEST_F(Marks, PencilInTheBandsAsksForANewMark) {
  struct Case {
    const char* what;
    int tool;
    CPoint at;
    std::vector<Asked> asked;
  };
  const LPARAM self = reinterpret_cast<LPARAM>(view.GetSafeHwnd());
  // 307 is the start of the time axis; 128 pixels are two bars, 32 are two beats and 1 steps off
  // the line. The request carries bar 2, counted from 0, in the low word and beat 3, counted from
  // 1, in the high word.
  const Case cases[] = {
      {"tempo band, bar 2 beat 3",
       TOOL_PENCIL,
       {307 + 128 + 32 + 1, kTempoY},
       {{WM_ADD_TEMPO_AT, (3 << 16) | 2, self}}},
      {"time-signature band, bar 2", TOOL_LINE, {307 + 128 + 32 + 1, kBeatY}, {{WM_ADD_BEAT_AT, 2, self}}},
      {"the pointer asks nothing", TOOL_ARROW, {307 + 128 + 32 + 1, kTempoY}, {}},
      {"nor does the ruler", TOOL_PENCIL, {500, 20}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    main.asked.clear();
    view.SetTool(c.tool);
    click(c.at);
    EXPECT_EQ(main.asked, c.asked);
  }
  // Past the last bar there is no bar to offer, not the song head.
  view.ppw = 8;
  view.UpdateScrollSizes();
  view.ScrollToPosition(INT_MAX, 0);
  main.asked.clear();
  view.SetTool(TOOL_PENCIL);
  click(CPoint(view.BarToX(LAST_BAR) + 4, kTempoY));
  EXPECT_TRUE(main.asked.empty());
}

TEST_F(Marks, DoubleClickAsksToEditTheMark) {
  QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, QPoint(tempoAt(0).x, tempoAt(0).y));
  QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, QPoint(beatAt(0).x, beatAt(0).y));
  // Comparing the whole list also shows that the single clicks inside each double click ask for
  // nothing. The lParam is the mark control itself.
  EXPECT_EQ(main.asked, (std::vector<Asked>{{WM_EDIT_TEMPO, 0, reinterpret_cast<LPARAM>(view.GetTempoMarks()[0])},
                                            {WM_EDIT_BEAT, 0, reinterpret_cast<LPARAM>(view.GetBeatMarks()[0])}}));
}

TEST_F(Marks, EraserDoubleClickRemovesTheMarkOnTheFirstClick) {
  addTempoAtBars({4});
  view.SetTool(TOOL_RUBBER);
  const CPoint at = tempoAt(4 * 1920);
  // The first click erases the mark, so the second finds an empty band. It must neither edit, nor
  // ask for a new mark, nor record a second deletion.
  QTest::mouseDClick(widget(), Qt::LeftButton, Qt::NoModifier, QPoint(at.x, at.y));
  EXPECT_EQ(ticks(), std::vector<int>{0});
  EXPECT_EQ(view.GetTempoMarks().size(), 1u);
  EXPECT_TRUE(main.asked.empty()) << "the double click found no mark to edit";
  EXPECT_EQ(doc.GetUndoList().size(), 1u);
}

TEST_F(Marks, DeleteRemovesTheSelectedMarksButTheSongHeadInOneStep) {
  addTempoAtBars({4, 8});
  doc.AddBeat(new Beat{2, 3, 4});
  view.DeleteSelectedTempos();
  EXPECT_TRUE(doc.GetUndoList().empty()) << "nothing selected, nothing recorded";
  click(tempoAt(0));
  // The range covers all three marks with the song head among them. The undo entry below still
  // holds two deletions, as the song head is left out.
  click(tempoAt(8 * 1920), Qt::ShiftModifier);
  view.DeleteSelectedTempos();
  click(beatAt(2));
  view.DeleteSelectedBeats();
  EXPECT_EQ(ticks(), std::vector<int>{0});
  EXPECT_EQ(bars(), std::vector<int>{0});
  ASSERT_EQ(doc.GetUndoList().size(), 2u);
  // The undo list has its newest entry at the front, so back() is the tempo deletion made first.
  EXPECT_EQ(doc.GetUndoList().back().tempoDeletes.size(), 2u);
  EXPECT_EQ(doc.IsModified(), 1);
  // The first Undo brings back the time signature, the second both tempo marks.
  doc.Undo();
  doc.Undo();
  EXPECT_EQ(ticks(), (std::vector<int>{0, 4 * 1920, 8 * 1920}));
  EXPECT_EQ(bars(), (std::vector<int>{0, 2}));
  EXPECT_EQ(view.GetTempoMarks().size(), 3u);
}

}  // namespace
