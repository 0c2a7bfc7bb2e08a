// A shown main window with one test view on the real document, the Zova
// skin loaded, input entering through the window system's queue.
#pragma once

#include <gtest/gtest.h>

#include "editor_fixture.h"
#include "skin.h"
#include "test_view.h"

class TimelineTest : public ::testing::Test, public WindowInput {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitKitSkin(SkinFile().c_str()), 0);
  }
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

  static constexpr int kWidth = 1200;
  static constexpr int kHeight = 500;
  CZovaDoc doc;
  TestMainWnd main;
  TestLineView view;
};
