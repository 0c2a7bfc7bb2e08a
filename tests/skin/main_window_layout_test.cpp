// The main window's skin at the sizes a user gives it: from the skin's
// minimum up, every tool-bar control stays inside the window and clear of the
// others, and the docked views (stand-ins for the multi-track view over the
// real speech-grid skin) fill the window below the tool bar. Screenshots go
// to <build>/screenshots.
#include <gtest/gtest.h>

#include <QDir>
#include <QTest>
#include <QWidget>

#include "Resource.h"
#include "dc.h"
#include "paint.h"
#include "menu.h"
#include "panels.h"
#include "skin.h"
#include "ui_wnd.h"

void PrintTo(const CRect& r, std::ostream* os) {
  *os << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

namespace {

using LibUIDK::CUIWnd;
using LibUIDK::SkinControl;

CString toC(const QString& s) {
  return CString(reinterpret_cast<const char16_t*>(s.utf16()), static_cast<int>(s.size()));
}

class SkinWnd : public CUIWnd {
public:
  explicit SkinWnd(UINT id) : m_id(id) {}
  int SetSkinWindowId() override { return static_cast<int>(m_skinWindowId = m_id); }

private:
  UINT m_id;
};

// A view's place, painted with its name so a screenshot shows where it went.
class ViewStandIn : public CWnd {
public:
  explicit ViewStandIn(const char16_t* name) : m_name(name) {}
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message != WM_PAINT) return CWnd::WindowProc(message, wParam, lParam);
    CPaintDC dc(this);
    CRect r;
    GetClientRect(&r);
    dc.FillSolidRect(&r, RGB(44, 49, 57));
    dc.SetTextColor(RGB(214, 219, 225));
    dc.SetBkMode(TRANSPARENT);
    dc.DrawText(m_name, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    return 0;
  }

private:
  const char16_t* m_name;
};

CRect placeIn(const CWnd& parent, const CWnd& child) {
  CRect r;
  child.GetWindowRect(&r);
  parent.ScreenToClient(&r);
  return r;
}

class MainWindowLayout : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(toC(QStringLiteral(ZOVA_SKIN_DIR "/the.xui"))), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }
  void SetUp() override {
    ASSERT_TRUE(main.CreateFromSkin(IDR_MAINFRAME, WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME));
    ASSERT_TRUE(menu.LoadMenu(IDR_MAINFRAME));
    ASSERT_TRUE(SetMenu(main.GetSafeHwnd(), menu));
    // The views as the main window docks them: the multi-track view on top,
    // the splitter under it, the speech grid filling the rest.
    ASSERT_TRUE(
        multiTrack.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 202), &main, IDC_VIEW_MULTI_TRACK));
    ASSERT_TRUE(grid.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(), &main, IDC_VIEW_SPEAK_GRID));
    auto* splitter = dynamic_cast<LibUIDK::CSplitterBar*>(main.GetDlgItem(IDC_SPLITTER_MAIN));
    dock = dynamic_cast<LibUIDK::CDockPanel*>(main.GetWLControl(IDC_PNL_DOCK_MAIN));
    ASSERT_NE(splitter, nullptr);
    ASSERT_NE(dock, nullptr);
    splitter->SetPane(0, &multiTrack);
    splitter->SetPane(1, &grid);
    dock->AddChild(&multiTrack, LibUIDK::DOCK_TOP);
    dock->AddChild(splitter, LibUIDK::DOCK_TOP);
    dock->AddChild(&grid, LibUIDK::DOCK_FILL);
    main.ShowWindow(SW_SHOW);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(main.GetWidget()));
  }
  void TearDown() override {
    grid.DestroyWindow();
    multiTrack.DestroyWindow();
    main.DestroyWindow();
  }

  SkinWnd main{IDW_MAIN};
  CMenu menu;
  ViewStandIn multiTrack{u"multi-track view"};
  SkinWnd grid{IDW_SPEAK_GRID};
  LibUIDK::CDockPanel* dock = nullptr;
};

TEST_F(MainWindowLayout, ToolBarStaysVisibleAndViewsFillTheWindow) {
  const LibUIDK::SkinWindow* skin = LibUIDK::GetSkin()->FindWindow(IDW_MAIN);
  const QString folder = QStringLiteral(SCREENSHOT_DIR);
  QDir().mkpath(folder);
  const CSize sizes[] = {CSize(skin->minSize), CSize(1280, 500), CSize(1920, 1080)};
  for (const CSize size : sizes) {
    SCOPED_TRACE(testing::Message() << size.cx << "x" << size.cy);
    main.MoveWindow(0, 0, size.cx, size.cy);
    QTest::qWait(1);
    CRect client;
    main.GetClientRect(&client);
    ASSERT_EQ(client.right, size.cx);
    // The tool bar's controls: inside the window, none over another.
    std::vector<std::pair<UINT, CRect>> bar;
    for (const SkinControl& c : skin->controls) {
      if (c.id == IDC_PNL_DOCK_MAIN || c.id == IDC_SPLITTER_MAIN) continue;
      CWnd* control = main.GetDlgItem(static_cast<int>(c.id));
      ASSERT_NE(control, nullptr) << c.id;
      const CRect r = placeIn(main, *control);
      CRect inside;
      EXPECT_TRUE(inside.IntersectRect(&r, &client) && inside == r) << c.id;
      for (const auto& [other, at] : bar) {
        CRect both;
        EXPECT_FALSE(both.IntersectRect(&r, &at)) << c.id << " over " << other;
      }
      bar.emplace_back(c.id, r);
    }
    // The dock panel takes everything below the tool bar; the views share it.
    CRect docked;
    dock->GetRectInParent(&docked);
    EXPECT_EQ(docked, CRect(0, 64, client.right, client.bottom));
    EXPECT_EQ(placeIn(main, multiTrack), CRect(0, 64, client.right, 266));
    EXPECT_EQ(placeIn(main, *main.GetDlgItem(IDC_SPLITTER_MAIN)), CRect(0, 266, client.right, 272));
    EXPECT_EQ(placeIn(main, grid), CRect(0, 272, client.right, client.bottom));
    // The grid's list takes the grid's width but for its settings panel.
    CRect list = placeIn(grid, *grid.GetDlgItem(IDC_LSTCTRL_SEGMENT));
    EXPECT_EQ(list.right, client.right - (1000 - 560));
    const QImage shot = main.GetWidget()->grab().toImage();
    EXPECT_TRUE(shot.save(folder + QStringLiteral("/main-window-%1x%2.png").arg(size.cx).arg(size.cy)));
  }
}

}  // namespace
