// The line lanes: the stroke editor's point lists, pencil, line and rubber
// strokes in each lane through real input, each one undoable step, and the
// lines the lanes show.
#include "piano_fixture.h"

// GoogleTest finds this by the argument's type, so it has to stand in the namespace of LinePoint
// and not in the unnamed one below.
inline void PrintTo(const LinePoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

namespace {

ParamLine Line(std::initializer_list<LinePoint> points) { return ParamLine(points); }

}  // namespace

TEST(LineStrokeTest, KeepsItsPointsInOrderJoinedToTheLine) {
  struct Case {
    // `expected` holds the stroke's own points with their joints to the bound line, not the line
    // after the stroke has been put in. `straight` chooses StraightTo over AddPoint for the moves.
    const char* what;
    ParamLine line;
    LinePoint begin;
    std::vector<LinePoint> moves;
    bool straight;
    ParamLine expected;
  };
  // The end points lie one tick outside the usable range, at -1 and 2001, so that ticks 0 to 2000
  // are strictly between them.
  const ParamLine flat = Line({{-1, 0}, {2001, 0}});
  // A first move adds a joint at each side with the bound line's value, here 0. In the second case
  // the pencil returns from (300, -40) to x 200, where the stroke from (100, -20) had reached -30;
  // so (200, -30) closes the kept left part, (200, -60) is the new point and (300, -40) stays to
  // its right. A refused move leaves the starting point alone, without joints.
  const Case cases[] = {
      {"one pencil move", flat, {100, -20}, {{300, -40}}, false, Line({{100, 0}, {100, -20}, {300, -40}, {300, 0}})},
      {"back to the left keeps the stretch right of it",
       flat,
       {100, -20},
       {{300, -40}, {200, -60}},
       false,
       Line({{100, 0}, {100, -20}, {200, -30}, {200, -60}, {300, -40}, {300, 0}})},
      {"the line tool keeps one straight stretch",
       flat,
       {100, -20},
       {{300, -40}, {250, 10}, {500, -50}},
       true,
       Line({{100, 0}, {100, -20}, {500, -50}, {500, 0}})},
      {"leftwards from the start",
       flat,
       {400, 100},
       {{200, 100}},
       true,
       Line({{200, 0}, {200, 100}, {400, 100}, {400, 0}})},
      {"a straight move up or down only changes the newest y",
       flat,
       {100, -20},
       {{300, -40}, {300, -80}, {400, -90}},
       false,
       Line({{100, 0}, {100, -20}, {300, -80}, {400, -90}, {400, 0}})},
      {"points at or past the line's ends are refused", flat, {100, -20}, {{2001, -40}}, false, Line({{100, -20}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case works on its own copy. It is declared before the stroke, which is bound to its
    // address, and so outlives it.
    ParamLine line = c.line;
    LineStroke stroke;
    stroke.Bind(&line);
    ASSERT_EQ(stroke.Begin(c.begin.x, c.begin.y), 0);
    for (const LinePoint& p : c.moves) {
      if (c.straight) {
        stroke.StraightTo(p.x, p.y);
      } else {
        stroke.AddPoint(p.x, p.y);
      }
    }
    EXPECT_EQ(std::vector<LinePoint>(stroke.GetPoints().begin(), stroke.GetPoints().end()),
              std::vector<LinePoint>(c.expected.begin(), c.expected.end()));
  }
  LineStroke unbound;
  // Begin answers -1 when no line has been bound, and 0 in the cases above.
  EXPECT_EQ(unbound.Begin(0, 0), -1);
}

TEST(LineStrokeTest, TheRubberLaysTheDefaultOverWhatWasDrawn) {
  // The default here is 100, and the stretch from 150 to 500 was drawn at -50. Rubbing is simply a
  // straight stroke at the default value.
  ParamLine line = Line({{-1, 100}, {150, 100}, {150, -50}, {500, -50}, {500, 100}, {2001, 100}});
  LineStroke stroke;
  stroke.Bind(&line);
  // The stroke runs from right to left, yet its points must come out with x rising. The joints at
  // 200 and 400 carry -50, the value the line has there, so the drawn parts on both sides keep
  // their level.
  stroke.Begin(400, 100);
  stroke.StraightTo(200, 100);
  // The extra parentheses keep the macro from taking the commas in the braced list as separators
  // of its arguments.
  EXPECT_EQ(std::vector<LinePoint>(stroke.GetPoints().begin(), stroke.GetPoints().end()),
            (std::vector<LinePoint>{{200, -50}, {200, 100}, {400, 100}, {400, -50}}));
}

class PianoLines : public PianoTest {
protected:
  // The base has to run first because it creates the segment. The note is added before Load, which
  // sets the segment afresh, and scrolling to row 50 puts the strokes' rows 58 to 62 below the top
  // edge.
  void SetUp() override {
    PianoTest::SetUp();
    AddNote(segment, 0, 1920, 60);  // lane PIT needs a note
    Load(segment, 50);
  }
  // Returns the segment's own line, not a copy: a write through the pointer changes the document
  // directly and leaves no undo record. A lane other than the three named gets the VIF line.
  ParamLine* UserLine(int lane) {
    switch (lane) {
      case LANE_PIT:
        return segment->pitUser;
      case LANE_VOL:
        return segment->volUser;
      case LANE_VIA:
        return segment->viaUser;
      default:
        return segment->vifUser;
    }
  }
};

// Each tool in each lane changes the user line exactly between the ticks
// it spans, in one record that undo takes back whole.
TEST_F(PianoLines, EachToolInEachLaneChangesOnlyTheSpanItCovers) {
  // Indexed by lane number, the two zeros filling the places before LANE_PIT. The table and the
  // loop below need the lanes numbered in the order PIT, VOL, VIA, VIF without gaps.
  const int kinds[] = {0, 0, ACTION_LINE_PIT, ACTION_LINE_VOL, ACTION_LINE_VIA, ACTION_LINE_VIF};
  struct ToolCase {
    int tool;
    const char* name;
  };
  const ToolCase tools[] = {{TOOL_PENCIL, "pencil"}, {TOOL_LINE, "line"}, {TOOL_RUBBER, "rubber"}};
  for (int lane = LANE_PIT; lane <= LANE_VIF; ++lane) {
    editor.SetLane(lane);
    // Something drawn first, so that the rubber has something to take.
    ParamLine* user = UserLine(lane);
    const int drawn = lane == LANE_PIT ? 6000 : -40;
    // The default is read from the line's first point before the line is overwritten, so the test
    // needs no table of defaults for the lanes.
    const int rest = user->front().y;
    *user = Line({{-1, rest}, {480, rest}, {480, drawn}, {1440, drawn}, {1440, rest}, {kSegmentWidth + 1, rest}});
    for (const ToolCase& t : tools) {
      SCOPED_TRACE(std::string(t.name) + " in lane " + std::to_string(lane));
      editor.SetTool(t.tool);
      const ParamLine before = *user;
      // The count is taken anew for each tool, since records of earlier strokes may still be in
      // the list.
      const std::size_t records = doc.GetUndoList().size();
      const CPoint from(X(600), RowY(58));
      const CPoint to(X(1200), RowY(62));
      press(from);
      moveTo(CPoint(X(900), RowY(60)));
      moveTo(to);
      release(to);
      ASSERT_EQ(doc.GetUndoList().size(), records + 1);
      EXPECT_EQ(doc.GetUndoList().front().kind, kinds[lane]);
      // The span is worked out from the pixels, as the mouse can only hit ticks that a pixel
      // stands for. At 6 ticks a pixel, tick 600 is x 183 and comes back as 600.
      const int t1 = editor.XToTick(from.x) - segment->pos;
      const int t2 = editor.XToTick(to.x) - segment->pos;
      // Points exactly at t1 or t2 are left out because the stroke puts its joints there. The line
      // drawn above has its steps at 480 and 1440, outside the span from 600 to 1200, so its six
      // points must survive unchanged.
      const auto outside = [&](const ParamLine& line) {
        std::vector<LinePoint> kept;
        for (const LinePoint& p : line) {
          if (p.x < t1 || p.x > t2) kept.push_back(p);
        }
        return kept;
      };
      EXPECT_EQ(outside(*user), outside(before)) << "nothing changes outside the stroke";
      if (t.tool == TOOL_RUBBER) {
        EXPECT_EQ(LineValueAt(*user, (t1 + t2) / 2), rest) << "the rubber puts the default back";
      }
      // Lane PIT reads a height as a pitch and the other lanes read it as a distance on their
      // scale, so each needs its own conversion from the screen.
      const int valueAtEnd =
          lane == LANE_PIT ? editor.ScreenToPitchPoint(to.x, to.y).y : editor.ScreenToLinePoint(to.x, to.y).y;
      // The rubber is excepted because it ignores the height of the mouse and lays the default.
      if (t.tool != TOOL_RUBBER) {
        EXPECT_TRUE(std::find(user->begin(), user->end(), LinePoint{t2, valueAtEnd}) != user->end())
            << "the stroke ends where the mouse was let go";
      }
      // Undo must restore the line point for point and redo must change it again. The last undo
      // gives the next tool the same drawn line to start from.
      doc.Undo();
      EXPECT_EQ(*user, before);
      doc.Redo();
      EXPECT_NE(*user, before);
      doc.Undo();
    }
  }
}

TEST_F(PianoLines, APressWithoutAMoveRecordsNothing) {
  editor.SetLane(LANE_VOL);
  editor.SetTool(TOOL_PENCIL);
  const ParamLine before = *segment->volUser;
  click(CPoint(X(600), RowY(60)));
  // The whole list has to be empty, so this also relies on the set-up, with its added track and
  // note, leaving no undo record.
  EXPECT_TRUE(doc.GetUndoList().empty());
  EXPECT_EQ(*segment->volUser, before);
}

TEST_F(PianoLines, ValuesStayOnThePrintedScale) {
  editor.SetLane(LANE_VOL);
  editor.SetTool(TOOL_LINE);
  const int mid = editor.GetNoteAreaMidY();
  const int top = editor.GetNoteAreaRect().top + 2;
  // Without this much room above the middle the drag could not pass the limit, and the check of
  // -100 would prove nothing about it.
  ASSERT_LT(top, mid - 100) << "the note area is taller than the scale";
  drag(CPoint(X(600), top), CPoint(X(1200), top));
  // Values grow downwards like screen heights, so the loudest point is the smallest number. The
  // drag asks for less than -100 and must be held there.
  int lowest = 0;
  for (const LinePoint& p : *segment->volUser) lowest = std::min(lowest, p.y);
  EXPECT_EQ(lowest, -100) << "2.0 at most";
}

TEST_F(PianoLines, EffectiveLinesFollowTheUserLineWhereItLeavesItsDefault) {
  const int mid = editor.GetNoteAreaMidY();
  // Two generated points may share a pixel column at a low zoom.
  const std::vector<CPoint> generated{{100, mid + 10}, {200, mid + 10}, {200, mid + 30}, {400, mid + 30}};
  std::vector<CPoint> out;
  EXPECT_EQ(editor.BuildEffectiveVOLLine(out, generated), 0);
  EXPECT_EQ(out, generated) << "a user line with its two ends only shows the generated line";
  *segment->volUser = Line({{-1, 0}, {100, 0}, {100, -50}, {500, -50}, {500, 0}, {kSegmentWidth + 1, 0}});
  editor.BuildEffectiveVOLLine(out, generated);
  ASSERT_FALSE(out.empty());
  for (const CPoint& p : out) {
    // The result must stay between the highest user value and the lowest generated one. With the
    // middle at 331 that is y 281 to 361.
    EXPECT_GE(p.y, mid - 50);
    EXPECT_LE(p.y, mid + 30);
  }
  // The bounds above would also hold for the bare generated line; this shows that the user's
  // stretch really got in.
  EXPECT_TRUE(std::any_of(out.begin(), out.end(), [&](const CPoint& p) { return p.y == mid - 50; }));
}

// Worked examples at this window's size and zoom: tick 0 of the segment
// stands at x 83, a pixel is 6 ticks, and the note area's middle line is at
// y 331, where VOL rests; VIA and VIF rest at y 431. The user lines' end
// points (ticks -1 and width + 1) fall at x 82 and 2643.
TEST_F(PianoLines, EffectiveLinesWorkedExamples) {
  // The cases below are written in fixed pixels, so the test stops here if the window's size, zoom
  // or scroll position gives another geometry.
  ASSERT_EQ(X(0), 83);
  ASSERT_EQ(X(600), 183);
  ASSERT_EQ(X(-1), 82);
  ASSERT_EQ(editor.GetNoteAreaMidY(), 331);
  // `user` is in ticks and lane values, while `generated` and `expected` are in screen pixels. A
  // value v stands at y 331 + v in these lanes: -50 in VOL is 281, and the vibrato default of 100
  // is 431.
  struct Case {
    const char* what;
    int lane;
    ParamLine user;
    std::vector<CPoint> generated;
    std::vector<CPoint> expected;
  };
  const int end = kSegmentWidth + 1;
  // Level at 341 up to x 283, then falling to 361 at x 583. Where a stretch ends at x 383 the
  // generated line is a third of the way down, 341 + 20 * 100 / 300, and whole-number division
  // makes that 347.
  const std::vector<CPoint> volGenerated{{73, 341}, {283, 341}, {583, 361}, {683, 361}};
  // Crosses the neutral height 431 at x 383, so the vibrato cases meet a generated line on both
  // sides of it.
  const std::vector<CPoint> vibratoGenerated{{73, 411}, {283, 411}, {483, 451}, {683, 451}};
  // In the first case tick 600 is x 183 and tick 1800 is x 383. The result follows the generated
  // 341 to x 183, steps to 331 - 50 = 281, holds it to x 383 and steps back to 347; the generated
  // point at x 283 is hidden by the stretch. Repeated points are part of the expected result. In
  // lanes VIA and VIF a value of 150 would stand at 481 but is held at 431, and the user line's
  // end at x 82 adds no point, as it does in VOL.
  const Case cases[] = {
      {"a stretch steps off the generated line and back where the user line returns to its default",
       LANE_VOL,
       Line({{-1, 0}, {600, 0}, {600, -50}, {1800, -50}, {1800, 0}, {end, 0}}),
       volGenerated,
       {{73, 341}, {82, 341}, {183, 341}, {183, 341}, {183, 281}, {383, 281}, {383, 347}, {583, 361}, {683, 361}}},
      {"a user point on the generated line starts a stretch without a step",
       LANE_VOL,
       Line({{-1, 0}, {600, 0}, {600, 10}, {1800, -50}, {1800, 0}, {end, 0}}),
       volGenerated,
       {{73, 341}, {82, 341}, {183, 341}, {183, 341}, {383, 281}, {383, 347}, {583, 361}, {683, 361}}},
      {"default points between two stretches are passed over",
       LANE_VOL,
       Line({{-1, 0},
             {600, 0},
             {600, -50},
             {1200, -50},
             {1200, 0},
             {1800, 0},
             {1800, -30},
             {2400, -30},
             {2400, 0},
             {end, 0}}),
       {{73, 341}, {283, 341}, {483, 361}, {683, 361}},
       {{73, 341},
        {82, 341},
        {183, 341},
        {183, 341},
        {183, 281},
        {283, 281},
        {283, 341},
        {283, 341},
        {383, 351},
        {383, 301},
        {483, 301},
        {483, 361},
        {483, 361},
        {683, 361}}},
      {"a stretch that touches the default between two of its points goes on",
       LANE_VOL,
       Line({{-1, 0}, {600, 0}, {600, -50}, {1200, 0}, {1800, -50}, {1800, 0}, {end, 0}}),
       volGenerated,
       {{73, 341},
        {82, 341},
        {183, 341},
        {183, 341},
        {183, 281},
        {283, 331},
        {383, 281},
        {383, 347},
        {583, 361},
        {683, 361}}},
      {"before the generated line begins it has its first value",
       LANE_VOL,
       Line({{-1, 0}, {0, 0}, {0, -50}, {600, -50}, {600, 0}, {end, 0}}),
       {{133, 341}, {283, 341}, {583, 361}, {683, 361}},
       {{82, 341}, {83, 341}, {83, 341}, {83, 281}, {183, 281}, {183, 341}, {283, 341}, {583, 361}, {683, 361}}},
      {"a vibrato line on its default shows the generated line", LANE_VIA, Line({{-1, 100}, {end, 100}}),
       vibratoGenerated, vibratoGenerated},
      {"a point below the neutral line is shown on it and does not end the stretch",
       LANE_VIA,
       Line({{-1, 100}, {600, 100}, {600, 50}, {1200, 50}, {1800, 150}, {2400, 50}, {2400, 100}, {end, 100}}),
       vibratoGenerated,
       {{73, 411},
        {183, 411},
        {183, 411},
        {183, 381},
        {283, 381},
        {383, 431},
        {483, 381},
        {483, 451},
        {483, 451},
        {683, 451}}},
      {"a stretch wholly below the neutral line shows the generated line",
       LANE_VIA,
       Line({{-1, 100}, {600, 100}, {600, 150}, {1200, 150}, {1200, 100}, {end, 100}}),
       vibratoGenerated,
       {{73, 411}, {183, 411}, {183, 411}, {283, 411}, {283, 411}, {283, 411}, {483, 451}, {683, 451}}},
      {"a point below the neutral line starts no stretch, the next one above it does",
       LANE_VIF,
       Line({{-1, 100}, {600, 100}, {600, 200}, {1200, 50}, {1200, 100}, {end, 100}}),
       vibratoGenerated,
       {{73, 411},
        {183, 411},
        {183, 411},
        {283, 411},
        {283, 381},
        {283, 431},
        {283, 411},
        {283, 411},
        {483, 451},
        {683, 451}}},
      {"where the generated line ends inside a stretch the stretch stops at its next point",
       LANE_VIF,
       Line({{-1, 100}, {600, 100}, {600, 50}, {1800, 50}, {1800, 100}, {end, 100}}),
       {{73, 411}, {283, 411}},
       {{73, 411}, {183, 411}, {183, 411}, {183, 381}, {383, 381}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    *UserLine(c.lane) = c.user;
    std::vector<CPoint> out;
    // A lane other than VOL and VIA goes to the VIF builder, matching the default branch of
    // UserLine.
    const int result = c.lane == LANE_VOL   ? editor.BuildEffectiveVOLLine(out, c.generated)
                       : c.lane == LANE_VIA ? editor.BuildEffectiveVIALine(out, c.generated)
                                            : editor.BuildEffectiveVIFLine(out, c.generated);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(out, c.expected);
  }
}

// Pencil and line strokes in lane VOL that turn back over points already
// drawn or over the line's own points, through real input. A pixel is 6
// ticks and every tick here a multiple of 6, so each mouse point lands on
// its tick.
TEST_F(PianoLines, StrokesThatTurnBackReplaceOnlyWhatTheyLastSpan) {
  // Guards the scale the cases count on: 600 ticks over 100 pixels. At another zoom the mouse
  // would land beside the ticks and the exact comparison would fail.
  ASSERT_EQ(X(600) - X(0), 100);
  // `before` and `after` are whole user lines with their end points, unlike the stroke's own
  // points compared in LineStrokeTest. The press and the moves are given in ticks and lane values.
  struct Case {
    const char* what;
    int tool;
    ParamLine before;
    LinePoint pressAt;
    std::vector<LinePoint> moves;
    ParamLine after;
  };
  const int end = kSegmentWidth + 1;
  const ParamLine flat = Line({{-1, 0}, {end, 0}});
  // A stretch drawn before, with its vertical steps at 600 and 1800.
  const ParamLine drawn = Line({{-1, 0}, {600, 0}, {600, -20}, {1800, -40}, {1800, 0}, {end, 0}});
  // In the first case the pencil goes 600, 1200, 1800 and back to 900. The stroke had -30 there,
  // halfway from -20 to -40, so (900, -30) closes the left part, (900, -10) is new, the point at
  // 1200 is dropped and the turning point (1800, -60) stays. Over the drawn line the joint takes
  // that line's value instead: at 900, a quarter of the way from -20 to -40, it is -25. At a
  // vertical step the joint keeps the value on the side the stroke did not cover.
  const Case cases[] = {
      {"right, then back left across one drawn point",
       TOOL_PENCIL,
       flat,
       {600, -20},
       {{1200, -40}, {1800, -60}, {900, -10}},
       Line({{-1, 0}, {600, 0}, {600, -20}, {900, -30}, {900, -10}, {1800, -60}, {1800, 0}, {end, 0}})},
      {"right, then back left across several drawn points and past the start",
       TOOL_PENCIL,
       flat,
       {1800, -20},
       {{2400, -40}, {3000, -60}, {3600, -80}, {1200, -10}},
       Line({{-1, 0}, {1200, 0}, {1200, -10}, {3600, -80}, {3600, 0}, {end, 0}})},
      {"left, then back right across several drawn points and past the start",
       TOOL_PENCIL,
       flat,
       {3600, -20},
       {{3000, -40}, {2400, -60}, {1800, -80}, {4200, -10}},
       Line({{-1, 0}, {1800, 0}, {1800, -80}, {4200, -10}, {4200, 0}, {end, 0}})},
      {"left, then back right across one drawn point",
       TOOL_PENCIL,
       flat,
       {3600, -20},
       {{3000, -40}, {2400, -60}, {3300, -10}},
       Line({{-1, 0}, {2400, 0}, {2400, -60}, {3300, -10}, {3300, -30}, {3600, -20}, {3600, 0}, {end, 0}})},
      {"back left exactly onto a drawn point",
       TOOL_PENCIL,
       flat,
       {600, -20},
       {{1200, -40}, {1800, -60}, {1200, -10}},
       Line({{-1, 0}, {600, 0}, {600, -20}, {1200, -40}, {1200, -10}, {1800, -60}, {1800, 0}, {end, 0}})},
      {"back left exactly onto the start",
       TOOL_PENCIL,
       flat,
       {600, -20},
       {{1800, -40}, {600, -60}},
       Line({{-1, 0}, {600, 0}, {600, -60}, {1800, -40}, {1800, 0}, {end, 0}})},
      {"right, left, then right again past the turn",
       TOOL_PENCIL,
       flat,
       {600, -20},
       {{1800, -40}, {1200, -60}, {2400, -80}},
       Line({{-1, 0}, {600, 0}, {600, -20}, {1200, -30}, {1200, -60}, {2400, -80}, {2400, 0}, {end, 0}})},
      {"the line tool swung back across its start keeps the last stretch",
       TOOL_LINE,
       flat,
       {1200, -20},
       {{2400, -40}, {600, -60}},
       Line({{-1, 0}, {600, 0}, {600, -60}, {1200, -20}, {1200, 0}, {end, 0}})},
      {"right across the line's step, then back left over the stroke and the line",
       TOOL_PENCIL,
       drawn,
       {1200, -50},
       {{2400, -60}, {1500, -70}, {900, -80}},
       Line({{-1, 0}, {600, 0}, {600, -20}, {900, -25}, {900, -80}, {1500, -70}, {2400, -60}, {2400, 0}, {end, 0}})},
      {"on from the end of the drawn stretch keeps that stretch's last value",
       TOOL_PENCIL,
       drawn,
       {1800, -50},
       {{2400, -60}},
       Line({{-1, 0}, {600, 0}, {600, -20}, {1800, -40}, {1800, -50}, {2400, -60}, {2400, 0}, {end, 0}})},
      {"leftwards onto the end of the drawn stretch keeps that stretch's last value",
       TOOL_PENCIL,
       drawn,
       {3000, -50},
       {{1800, -60}},
       Line({{-1, 0}, {600, 0}, {600, -20}, {1800, -40}, {1800, -60}, {3000, -50}, {3000, 0}, {end, 0}})},
      {"leftwards from the start of the drawn stretch keeps that stretch's first value",
       TOOL_PENCIL,
       drawn,
       {600, -50},
       {{300, -60}},
       Line({{-1, 0}, {300, 0}, {300, -60}, {600, -50}, {600, -20}, {1800, -40}, {1800, 0}, {end, 0}})},
  };
  editor.SetLane(LANE_VOL);
  // Lane VOL has one pixel for each unit of value, so tick 1200 with value -50 is pressed at x
  // 283, y 281.
  const auto at = [&](const LinePoint& p) { return CPoint(X(p.x), editor.GetNoteAreaMidY() + p.y); };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    editor.SetTool(c.tool);
    *segment->volUser = c.before;
    // The line is reset by hand between cases but the undo records pile up, so only the growth by
    // one is checked.
    const std::size_t records = doc.GetUndoList().size();
    press(at(c.pressAt));
    for (const LinePoint& p : c.moves) moveTo(at(p));
    // Releasing at the place of the last move adds no new position to the stroke.
    release(at(c.moves.back()));
    EXPECT_EQ(doc.GetUndoList().size(), records + 1);
    EXPECT_EQ(std::vector<LinePoint>(segment->volUser->begin(), segment->volUser->end()),
              std::vector<LinePoint>(c.after.begin(), c.after.end()));
  }
}

TEST_F(PianoLines, ThePitchDisplayLaysPitchedStretchesOverTheGeneratedLine) {
  const std::vector<CPoint> generated{{X(0), 300}, {X(960), 300}, {X(1920), 300}};
  std::vector<CPoint> out;
  editor.BuildPITDisplayLine(out, generated);
  // The display reaches one pixel past the user line's ends.
  ASSERT_EQ(out.size(), generated.size() + 2);
  EXPECT_EQ(std::vector<CPoint>(out.begin() + 1, out.end() - 1), generated) << "12900 everywhere changes nothing";
  EXPECT_EQ(out.front().y, generated.front().y);
  EXPECT_EQ(out.back().y, generated.back().y);
  *segment->pitUser =
      Line({{-1, 12900}, {480, 12900}, {480, 6000}, {1440, 6000}, {1440, 12900}, {kSegmentWidth + 1, 12900}});
  editor.BuildPITDisplayLine(out, generated);
  // Only the height is used, so the tick passed here does not matter.
  const int y = editor.PitchPointToScreen(0, 6000).y;
  const int inside = static_cast<int>(std::count_if(out.begin(), out.end(), [&](const CPoint& p) { return p.y == y; }));
  // Two points at least, because a level stretch needs one at each of its ends, ticks 480 and
  // 1440.
  EXPECT_GE(inside, 2) << "the pitched stretch stands between its ticks";
  for (const CPoint& p : out) {
    // The two edge columns are left out of the check: the display steps between the generated
    // height and the pitched one there, so both heights are right.
    if (p.x < X(480) || p.x > X(1440)) {
      EXPECT_EQ(p.y, 300) << p.x;
    }
  }
}
