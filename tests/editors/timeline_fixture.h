// A shown main window with one test view on the real document, the Zova
// skin loaded, input entering through the window system's queue.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "editor_fixture.h"
#include "skin.h"
#include "test_view.h"

class TimelineTest : public ::testing::Test, public WindowInput {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(SkinFile().c_str()), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(CreateView(doc, main, view, kWidth, kHeight, 3002));
    doc.CreateDefaultContent();
    ASSERT_TRUE(ShowMain(main));
    view.UpdateWindow();
  }
  void TearDown() override { DestroyView(main, view); }

  QWidget* widget() override { return view.GetWidget(); }
  CPoint scroll() {
    CPoint p;
    view.GetScrollPosition(&p);
    return p;
  }
  // A case's time signatures: the first, which the document always holds,
  // takes the first one's values; the others are freed and the rest added.
  void setBeats(const std::vector<Beat>& beats) {
    while (doc.GetBeatCount() > 1) {
      Beat* extra = doc.GetBeat(1);
      doc.RemoveBeatAt(1);
      delete extra;
    }
    *doc.GetBeat(0) = beats.front();
    for (std::size_t i = 1; i < beats.size(); ++i) doc.AddBeat(new Beat(beats[i]));
  }

  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 500;
  CZovaDoc doc;
  TestMainWnd main;
  TestLineView view;
};
