// A parent window that writes down what its controls tell it.
#pragma once

#include <QTest>
#include <vector>

#include "skin.h"
#include "ui_wnd.h"
#include "wnd.h"

struct Told {
  UINT message;
  UINT id;    // control id (WM_COMMAND, WM_NOTIFY) or 0
  UINT code;  // notification or scroll code
  int value;  // scroll position, or 0
  friend bool operator==(const Told&, const Told&) = default;
};

inline void PrintTo(const Told& t, std::ostream* os) {
  *os << "{" << t.message << ", " << t.id << ", " << static_cast<int>(t.code) << ", " << t.value << "}";
}

class ParentWnd : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    switch (message) {
      case WM_COMMAND:
        told.push_back({message, LOWORD(wParam), HIWORD(wParam), 0});
        break;
      case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        told.push_back({message, static_cast<UINT>(header->idFrom), header->code, 0});
        break;
      }
      case WM_HSCROLL:
      case WM_VSCROLL:
        told.push_back({message, 0, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
        break;
      default:
        break;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Told> told;
};

// A shown top-level parent for the controls of a test.
class ControlsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(parent.Create(nullptr, u"parent", WS_POPUP | WS_VISIBLE, CRect(50, 50, 650, 450), nullptr, 0));
    parent.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(parent.GetWidget()));
  }
  ParentWnd parent;
};

inline void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

// The test skin's window 1000, writing down the commands it is sent.
class SkinMainWindow : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override { return m_skinWindowId = 1000; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back(static_cast<UINT>(wParam));
    return LibUIDK::CUIWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<UINT> commands;
};

// The test skin's window 1003 of windowless bars and texts, writing down the
// scroll notices its windowless slider 1105 sends (id 1105 when lParam is
// that control).
class SkinBarsWindow : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override { return 1003; }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_VSCROLL) {
      const bool fromBar = lParam == reinterpret_cast<LPARAM>(GetWLControl(1105));
      told.push_back({message, fromBar ? 1105u : 0u, LOWORD(wParam), static_cast<short>(HIWORD(wParam))});
    }
    return LibUIDK::CUIWnd::WindowProc(message, wParam, lParam);
  }
  std::vector<Told> told;
};

// The test skin loaded and its window 1003 shown.
class SkinBarsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(u"" KIT_CONTROLS_TEST_DIR "/skin/the.xui"), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }
  void SetUp() override {
    ASSERT_TRUE(window.CreateFromSkin(0, WS_POPUP | WS_VISIBLE));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.GetWidget()));
  }
  SkinBarsWindow window;
};
