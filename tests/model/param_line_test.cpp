/*
 * Checks the point lists behind the parameter curves: erasing a range, splicing one list into
 * another, merging a drawn stroke into a segment's line and building a sine ramp. Erasing and
 * splicing hand points from one list to the other, so the tests look at both sides. The merge
 * tests run one table of cases over the four user lines.
 */
#include <gtest/gtest.h>

#include <vector>

#include "param_line.h"
#include "segment.h"

namespace {

using Points = std::vector<LinePoint>;

Points Of(const ParamLine& line) { return {line.begin(), line.end()}; }
ParamLine Line(Points points) { return ParamLine(points.begin(), points.end()); }

TEST(ParamLine, IsDrawableFromTwoPoints) {
  EXPECT_FALSE(Line({}).IsDrawable());
  EXPECT_FALSE(Line({{0, 0}}).IsDrawable());
  EXPECT_TRUE(Line({{0, 0}, {1, 1}}).IsDrawable());
}

TEST(ParamLine, EraseRangeMovesTheRunToTheFrontOfScratch) {
  // Both bounds belong to the range, so the points at 100 and 200 go too. The run lands before the
  // point already in scratch, and the result is the first point left behind the gap.
  ParamLine line = Line({{-1, 0}, {100, 1}, {150, 2}, {200, 3}, {300, 4}});
  ParamLine scratch = Line({{7, 7}});
  auto after = line.EraseRange(100, 200, scratch);
  EXPECT_EQ(Of(line), (Points{{-1, 0}, {300, 4}}));
  EXPECT_EQ(Of(scratch), (Points{{100, 1}, {150, 2}, {200, 3}, {7, 7}}));
  ASSERT_NE(after, line.end());
  EXPECT_EQ(after->x, 300);

  ParamLine none;
  EXPECT_EQ(line.EraseRange(400, 500, none), line.end()) << "no point at or after x1";
  EXPECT_TRUE(none.empty());
}

TEST(ParamLine, SpliceRangeEmptiesTheSource) {
  ParamLine line = Line({{0, 0}, {10, 0}});
  ParamLine source = Line({{4, 1}, {6, 2}});
  // The source goes in before the given position, here between x = 0 and x = 10.
  line.SpliceRange(std::next(line.begin()), source);
  EXPECT_EQ(Of(line), (Points{{0, 0}, {4, 1}, {6, 2}, {10, 0}}));
  EXPECT_TRUE(source.empty());
}

TEST(ParamLine, MergeStrokeReplacesTheRunItCovers) {
  struct Case {
    const char* what;
    Points line, stroke, merged;
  };
  const int w = 19200;
  // A stroke replaces the points from its smallest to its largest x, both included: one from 120
  // to 180 removes 150 and keeps 100 and 200. The end points at -1 and w + 1 go only if the stroke
  // reaches them.
  const Case cases[] = {
      {"between the end points",
       {{-1, 0}, {w + 1, 0}},
       {{100, 5}, {150, 6}, {200, 7}},
       {{-1, 0}, {100, 5}, {150, 6}, {200, 7}, {w + 1, 0}}},
      {"covering x = -1", {{-1, 0}, {w + 1, 0}}, {{-1, 9}, {50, 9}}, {{-1, 9}, {50, 9}, {w + 1, 0}}},
      {"over inner points",
       {{-1, 0}, {100, 1}, {150, 2}, {200, 3}, {w + 1, 0}},
       {{120, 8}, {180, 9}},
       {{-1, 0}, {100, 1}, {120, 8}, {180, 9}, {200, 3}, {w + 1, 0}}},
      {"ends included",
       {{-1, 0}, {100, 1}, {200, 3}, {w + 1, 0}},
       {{100, 8}, {200, 9}},
       {{-1, 0}, {100, 8}, {200, 9}, {w + 1, 0}}},
      {"drawn right to left stays in order",
       {{-1, 0}, {150, 2}, {w + 1, 0}},
       {{200, 7}, {100, 5}},
       {{-1, 0}, {100, 5}, {200, 7}, {w + 1, 0}}},
      {"empty stroke", {{-1, 0}, {w + 1, 0}}, {}, {{-1, 0}, {w + 1, 0}}},
  };
  using Merge = void (*)(SingSegment*, ParamLine&);
  // Pairs each merge function with the member it must change, so that a function working on the
  // wrong line fails.
  const struct {
    Merge merge;
    ParamLine* SingSegment::*line;
  } kinds[] = {{MergeStrokeIntoPITLine, &SingSegment::pitUser},
               {MergeStrokeIntoVOLLine, &SingSegment::volUser},
               {MergeStrokeIntoVIALine, &SingSegment::viaUser},
               {MergeStrokeIntoVIFLine, &SingSegment::vifUser}};
  for (const auto& kind : kinds) {
    for (const auto& c : cases) {
      SingSegment segment(0, w);
      *(segment.*kind.line) = Line(c.line);
      ParamLine stroke = Line(c.stroke);
      kind.merge(&segment, stroke);
      EXPECT_EQ(Of(*(segment.*kind.line)), c.merged) << c.what;
      EXPECT_TRUE(stroke.empty()) << c.what;
    }
  }
}

TEST(BuildSineRamp, HalfSineFromZeroTowardsTheAmplitude) {
  // Starts with an entry that must be gone afterwards.
  std::vector<RampPoint> ramp{{9.0f, 9}};
  BuildSineRamp(100, ramp, 1.0f, 0.25f);
  // trunc((sin((t - 0.5) * pi) + 1) * 50) at t = 0, 0.25, 0.5, 0.75.
  const int expected[] = {0, 14, 50, 85};
  ASSERT_EQ(ramp.size(), 4u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(ramp[i].t, 0.25f * i);
    EXPECT_EQ(ramp[i].y, expected[i]);
  }
  BuildSineRamp(-200, ramp, 1.0f, 0.25f);
  // The value is -170.7 and is cut towards zero; rounding down would give -171.
  EXPECT_EQ(ramp[3].y, -170);
  BuildSineRamp(100, ramp, 0.0f, 0.01f);
  EXPECT_TRUE(ramp.empty());
  BuildSineRamp(100, ramp, 1.0f, 0.0f);
  EXPECT_TRUE(ramp.empty()) << "a zero step would never end";
}

}  // namespace
