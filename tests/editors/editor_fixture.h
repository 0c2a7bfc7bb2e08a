// What the editor fixtures share: the build's program folder and its skin,
// a main window holding one view on the real document, shown for input
// through the window system's queue, and readable geometry in failures.
#pragma once

#include <gtest/gtest.h>

#include <QString>
#include <cstdlib>
#include <string>

#include "editor_frame.h"
#include "geometry.h"
#include "kit_widget.h"
#include "window_input.h"
#include "zova_doc.h"

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}
inline void PrintTo(const CPoint& p, std::ostream* os) { *os << "(" << p.x << ", " << p.y << ")"; }

inline std::u16string AppDir() {
  const char* dir = std::getenv("ZOVA_APP_DIR");
  return QString::fromUtf8(dir ? dir : ".").toStdU16String();
}

inline std::u16string SkinFile() { return AppDir() + u"/Skins/Zova/the.xui"; }

// A main window of the given size at (40, 40), told to `doc`, with `view`
// filling it as a view of the document.
template <class View>
::testing::AssertionResult CreateView(CZovaDoc& doc, CWnd& main, View& view, int width, int height, UINT id) {
  if (!main.Create(nullptr, u"main", WS_POPUP | WS_VISIBLE, CRect(40, 40, 40 + width, 40 + height), nullptr, 0)) {
    return ::testing::AssertionFailure() << "no main window";
  }
  doc.SetMainWindow(main.GetSafeHwnd(), nullptr);
  SetEditorDocument(&doc);
  if (!view.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, width, height), &main, id)) {
    return ::testing::AssertionFailure() << "no view";
  }
  doc.AddView(view.GetSafeHwnd());
  return ::testing::AssertionSuccess();
}

inline bool ShowMain(CWnd& main) {
  main.GetWidget()->show();
  return QTest::qWaitForWindowExposed(main.GetWidget());
}

inline void DestroyView(CWnd& main, CWnd& view) {
  view.DestroyWindow();
  main.DestroyWindow();
  SetEditorDocument(nullptr);
}
