// The mood chart as the speech grid sets it up (61 x 142, margins 5 and 5,
// splitters 10 high, three parts): where its splitters stand for the
// shares, and what a splitter dragged by the pointer re-divides.
#define QTEST_QPA_MOUSE_HANDLING
#include <gtest/gtest.h>

#include <QTest>

#include "pie_chart_ctrl.h"
#include "skin.h"
#include "speech_grid_fixture.h"
#include "window_messages.h"

namespace {

// Stands in the chart's parent and keeps a copy of each share notice. It copies the struct because
// wParam is just a pointer handed over with the message, then lets CWnd handle the message as
// usual.
class ChartParent : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PIE_SHARES_CHANGED) notices.push_back(*reinterpret_cast<const PieSplitNotice*>(wParam));
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<PieSplitNotice> notices;
};

class PieChart : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin((GridAppDir() + u"/Skins/Zova/the.xui").c_str()), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(40, 40, 200, 240), nullptr, 0));
    // The placeholder lends the chart its rectangle: 71 - 10 = 61 wide and height tall.
    // FlatPieChart changes height and nothing else.
    place.Create(u"IUIWL_Rect", u"", WS_VISIBLE, CRect(10, 10, 71, 10 + height), &parent, 1094);
    ASSERT_TRUE(chart.CreateInRect(WS_CHILD | WS_VISIBLE, &place, &parent, 107));
    chart.SetMargins(0, 5, 0, 5);
    chart.SetSplitterImages(u"FeelingSplitter.png", u"FeelingSplitter.png");
    parent.GetWidget()->show();
    // The mouse events of Drag need a window that is really on screen, so the test waits for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  }
  void TearDown() override {
    chart.DestroyWindow();
    parent.DestroyWindow();
  }
  void AddParts(std::initializer_list<int> shares) {
    for (int share : shares) chart.AddPart(PiePart{LibUIDK::GetImage(u"State1.png"), share, u""});
  }
  // Gives the place worked out from the shares. The splitter's own window is asked through
  // GetSplitter(n), and the tests compare the two or follow the window after a drag.
  CRect Splitter(int n) {
    CRect r;
    EXPECT_EQ(chart.GetSplitterRect(n, &r), 0);
    return r;
  }
  // Presses the splitter's centre and moves in two steps, half way and then all the way. The last
  // point is also 3 pixels to the side, so a splitter that followed the pointer sideways would
  // show.
  void Drag(int n, int dy) {
    CRect r;
    chart.GetSplitter(n)->GetRectInParent(&r);
    const QPoint from(r.CenterPoint().x, r.CenterPoint().y);
    QTest::mousePress(chart.GetWidget(), Qt::LeftButton, Qt::NoModifier, from);
    QTest::mouseMove(chart.GetWidget(), from + QPoint(0, dy / 2));
    QTest::mouseMove(chart.GetWidget(), from + QPoint(3, dy));
    QTest::mouseRelease(chart.GetWidget(), Qt::LeftButton, Qt::NoModifier, from + QPoint(3, dy));
  }
  std::vector<int> Shares() {
    std::vector<int> out;
    for (int i = 0; i < chart.GetPartCount(); ++i) out.push_back(chart.GetPartValue(i));
    return out;
  }

  int height = 142;
  ChartParent parent;
  LibUIDK::CRectCtrl place;
  CPieChartCtrl chart;
};

}  // namespace

// A = 132 - 20 = 112: the parts are 33, 22 and 56 high (a pixel lost to
// rounding stays at the bottom).
TEST_F(PieChart, SplittersStandBetweenPartsAsTallAsTheirShares) {
  // The first splitter stands at 5 + 33 = 38 and the second at 48 + 22 = 70. The last part runs
  // from 80 to the lower margin at 137, 57 pixels with the lost one.
  AddParts({3000, 2000, 5000});
  EXPECT_EQ(Splitter(0), CRect(0, 38, 61, 48));
  EXPECT_EQ(Splitter(1), CRect(0, 70, 61, 80));
  CRect placed;
  chart.GetSplitter(1)->GetRectInParent(&placed);
  EXPECT_EQ(placed, Splitter(1));
  CRect r;
  // The error codes differ by cause: -2 for an index past the last splitter, -1 for a negative one
  // and -3 for a null rectangle.
  EXPECT_EQ(chart.GetSplitterRect(2, &r), -2);
  EXPECT_EQ(chart.GetSplitterRect(-1, &r), -1);
  EXPECT_EQ(chart.GetSplitterRect(0, nullptr), -3);
}

TEST_F(PieChart, NoSharesGiveTheFirstPartTheWhole) {
  AddParts({0, 0, 0});
  // The first part takes all 112 pixels, so the splitter's top is 5 + 112 = 117, and the two
  // splitters lie against each other at the bottom.
  EXPECT_EQ(Splitter(0), CRect(0, 117, 61, 127));
  EXPECT_EQ(Shares(), (std::vector<int>{10000, 0, 0}));
}

TEST_F(PieChart, OnePartHasNoSplitter) {
  AddParts({10000});
  CRect r;
  EXPECT_EQ(chart.GetSplitterRect(0, &r), -2);
  EXPECT_EQ(chart.GetSplitter(0), nullptr);
}

TEST_F(PieChart, ADroppedSplitterReDividesTheTwoPartsAroundIt) {
  AddParts({2000, 4000, 4000});
  ASSERT_EQ(Splitter(0).top, 27);
  Drag(0, 34);  // its top 56 below the column's top
  // 56 of 112 pixels make 5000. The two parts around the splitter held 6000 together, so the next
  // one keeps 1000 and the third is untouched.
  EXPECT_EQ(Shares(), (std::vector<int>{5000, 1000, 4000}));
  ASSERT_FALSE(parent.notices.empty());
  const PieSplitNotice& last = parent.notices.back();
  EXPECT_EQ((std::vector<int>{last.splitter, last.newShare, last.newNextShare}), (std::vector<int>{0, 5000, 1000}));
  CRect dropped;
  chart.GetSplitter(0)->GetRectInParent(&dropped);
  EXPECT_EQ(dropped.left, 0);  // held to the vertical
}

TEST_F(PieChart, ASplitterStopsAtItsNeighbours) {
  AddParts({2000, 4000, 4000});
  struct Case {
    int splitter;
    int dy;
    int top;  // where it stops
  };
  // Case 0 down: splitter 1 stands at 5 + 22 + 10 + 44 = 81, so splitter 0 stops 10 above it at
  // 71. Case 0 up ends at the top margin, 5. Case 1 down ends at 137 - 10 = 127. The drags follow
  // one another on the same chart.
  for (const Case c : {Case{0, 200, 71}, Case{0, -200, 5}, Case{1, 200, 127}}) {
    Drag(c.splitter, c.dy);
    CRect r;
    chart.GetSplitter(c.splitter)->GetRectInParent(&r);
    EXPECT_EQ(r.top, c.top) << c.splitter << " " << c.dy;
    int sum = 0;
    for (int share : Shares()) sum += share;
    EXPECT_EQ(sum, 10000);
  }
}

class FlatPieChart : public PieChart {
protected:
  void SetUp() override {
    // Set before the base SetUp, which builds the placeholder from it. 24 less margins of 10 and
    // splitters of 20 leaves -6 pixels to share.
    height = 24;
    PieChart::SetUp();
  }
};

// A column no taller than its splitters has nothing to divide.
TEST_F(FlatPieChart, ADropWithoutRoomChangesNoShare) {
  AddParts({3000, 2000, 5000});
  Drag(0, 6);
  EXPECT_EQ(Shares(), (std::vector<int>{3000, 2000, 5000}));
  // A drop that changes no share must not be announced to the parent either.
  EXPECT_TRUE(parent.notices.empty());
}
