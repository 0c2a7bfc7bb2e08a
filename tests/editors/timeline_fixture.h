// A shown main window with one test view on the real document, the Zova
// skin loaded, input entering through the window system's queue.
#pragma once

#include <gtest/gtest.h>

#include "editor_frame.h"
#include "kit_widget.h"
#include "skin.h"
#include "test_view.h"
#include "window_input.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline std::u16string AppDir() {
  const char* dir = std::getenv("ZOVA_APP_DIR");
  const QString path = QString::fromUtf8(dir ? dir : ".");
  return path.toStdU16String();
}

class TimelineTest : public ::testing::Test, public WindowInput {
protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(InitKitSkin((AppDir() + u"/Skins/Zova/the.xui").c_str()), 0);
  }
  static void TearDownTestSuite() { ReleaseKitSkin(); }

  void SetUp() override {
    ASSERT_TRUE(main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(40, 40, 40 + kWidth, 40 + kHeight), nullptr, 0));
    doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
    SetEditorDocument(&doc);
    ASSERT_TRUE(view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, kWidth, kHeight), &main, 3002));
    doc.AddView(view.GetSafeHwnd());
    doc.CreateDefaultContent();
    main.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.GetWidget()));
    view.UpdateWindow();
  }
  void TearDown() override {
    view.DestroyWindow();
    main.DestroyWindow();
    SetEditorDocument(nullptr);
  }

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
