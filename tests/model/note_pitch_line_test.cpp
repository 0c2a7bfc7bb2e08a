#include <gtest/gtest.h>

#include "zova_doc.h"

namespace {

using Points = std::vector<LinePoint>;

class PitchLineTest : public ::testing::Test {
protected:
  PitchLineTest() { doc.InsertTempo(new Tempo{0, 12000}); }
  void AddNote(int start, int length, int key) {
    auto* n = new Note;
    n->start = start;
    n->length = length;
    n->key = key;
    doc.AddNote(n, &segment, true);
  }
  CZovaDoc doc;
  SingSegment segment{1920, 19200};
  ParamLine out;
};

TEST_F(PitchLineTest, NotesOfOneKeyGiveSixPointsAtOneHeight) {
  AddNote(0, 480, 60);
  AddNote(960, 480, 60);
  EXPECT_EQ(doc.BuildNotePitchLine(&segment, out), 0);
  // 12750 - 60 * 100.
  EXPECT_EQ(Points(out.begin(), out.end()),
            (Points{{-1, 6750}, {0, 6750}, {479, 6750}, {960, 6750}, {1439, 6750}, {19201, 6750}}));
}

TEST_F(PitchLineTest, ALastNoteReachingTheEndGetsNoEndPoint) {
  AddNote(0, 19300, 10);
  EXPECT_EQ(doc.BuildNotePitchLine(&segment, out), 0);
  EXPECT_EQ(Points(out.begin(), out.end()), (Points{{-1, 11750}, {0, 11750}, {19299, 11750}}));
}

TEST_F(PitchLineTest, DifferentKeysGlideAlongAHalfSineInSegmentTicks) {
  // At 120 BPM a tick is 1/960 s. A ends at 479 (0.49896 s): the glide
  // leaves it 0.24948 s before (half its length, below 0.3 s) and enters
  // B 0.2 s after its start at 1 s, so it runs 0.95052 s from tick 239.5:
  // 96 samples 0.01 s apart.
  AddNote(0, 480, 60);
  AddNote(960, 480, 58);
  EXPECT_EQ(doc.BuildNotePitchLine(&segment, out), 0);
  Points p(out.begin(), out.end());
  ASSERT_EQ(p.size(), 2u + 96 + 2);
  EXPECT_EQ(p[0], (LinePoint{-1, 6750}));
  EXPECT_EQ(p[1], (LinePoint{0, 6750}));
  EXPECT_EQ(p[2], (LinePoint{239, 6750}));
  EXPECT_EQ(p[3].x, 249);  // 0.01 s later: 9.6 ticks
  EXPECT_EQ(p[97].x, 1151);
  EXPECT_EQ(p[97].y, 6750 + 199);
  for (std::size_t i = 3; i < 98; ++i) {
    EXPECT_GE(p[i].x, p[i - 1].x);
    EXPECT_GE(p[i].y, p[i - 1].y);
  }
  EXPECT_EQ(p[98], (LinePoint{1439, 6950}));
  EXPECT_EQ(p[99], (LinePoint{19201, 6950}));
}

TEST_F(PitchLineTest, NoSegmentNoNotesOrNoTempo) {
  out = {{5, 5}};
  EXPECT_EQ(doc.BuildNotePitchLine(nullptr, out), 1);
  EXPECT_EQ(out.size(), 1u) << "untouched";
  EXPECT_EQ(doc.BuildNotePitchLine(&segment, out), 1);
  EXPECT_TRUE(out.empty());
  AddNote(0, 480, 60);
  AddNote(960, 480, 58);
  CZovaDoc noTempo;
  out = {{5, 5}};
  EXPECT_EQ(noTempo.BuildNotePitchLine(&segment, out), 1);
  EXPECT_TRUE(out.empty());
}

}  // namespace
