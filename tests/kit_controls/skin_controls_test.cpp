// Controls built from a skin window, with pictures rendered from the
// tests' SVG sources.
#include <gtest/gtest.h>

#include <QIcon>
#include <QTest>

#include "buttons.h"
#include "edit.h"
#include "list_ctrl.h"
#include "panels.h"
#include "parent_wnd.h"
#include "skin.h"
#include "slider.h"
#include "spin.h"
#include "ui_wnd.h"

namespace {

// Loads the tests' skin once for the whole suite and makes a fresh window from it for each test,
// so a test may click, check or disable controls without upsetting the next.
class SkinControlsTest : public ::testing::Test {
protected:
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(u"" KIT_CONTROLS_TEST_DIR "/skin/the.xui"), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }
  void SetUp() override {
    ASSERT_TRUE(window.CreateFromSkin(128, WS_POPUP | WS_VISIBLE));
    window.GetWidget()->show();
    // Mouse events and painting need a window that is really on the screen, so the set-up waits
    // for it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.GetWidget()));
  }
  SkinMainWindow window;
};

TEST_F(SkinControlsTest, EachKindIsMadeWithItsSkinSettings) {
  auto* play = dynamic_cast<CButton*>(window.GetDlgItem(1005));
  ASSERT_NE(play, nullptr);
  EXPECT_EQ(play->GetWidget()->toolTip(), QString::fromUtf8("试听"));
  EXPECT_NE(dynamic_cast<CStatic*>(window.GetDlgItem(1071)), nullptr);
  CString text;
  window.GetDlgItem(1071)->GetWindowText(text);
  EXPECT_EQ(text, u"台词");
  auto* edit = dynamic_cast<CEdit*>(window.GetDlgItem(1050));
  auto* spin = dynamic_cast<CSpinButtonCtrl*>(window.GetDlgItem(1051));
  ASSERT_NE(edit, nullptr);
  ASSERT_NE(spin, nullptr);
  EXPECT_EQ(spin->GetBuddy(), edit);
  spin->SetRange32(20, 300);
  // The spin writes its position into its buddy, so the edit's text changes without being set
  // here.
  spin->SetPos(120);
  edit->GetWindowText(text);
  EXPECT_EQ(text, u"120");
  EXPECT_NE(dynamic_cast<LibUIDK::CSliderCtrlEx*>(window.GetDlgItem(1100)), nullptr);
  auto* list = dynamic_cast<CListCtrl*>(window.GetDlgItem(1068));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->GetStyle() & LVS_EDITLABELS);
  auto* dock = dynamic_cast<LibUIDK::CDockPanel*>(window.GetWLControl(1026));
  ASSERT_NE(dock, nullptr);
  // Docked to fill, the list ends up 120 wide and 80 high from y 120. GetWindowRect answers in
  // screen coordinates, which are turned into the window's before comparing.
  dock->AddChild(list, LibUIDK::DOCK_FILL);
  CRect placed;
  list->GetWindowRect(&placed);
  window.ScreenToClient(&placed);
  EXPECT_EQ(placed, CRect(0, 120, 120, 200));
}

// 1078 and 1079 are one group and 1080 another. The click on 1080 comes between the other two, so
// it would lose its mark if the groups were not kept apart.
TEST_F(SkinControlsTest, RadiosOfOneGroupShareTheMarkAndClicksReachTheWindow) {
  QTest::mouseClick(window.GetDlgItem(1078)->GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(window.GetDlgItem(1080)->GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  QTest::mouseClick(window.GetDlgItem(1079)->GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(IsDlgButtonChecked(&window, 1078), 0u);
  EXPECT_EQ(IsDlgButtonChecked(&window, 1079), 1u);
  EXPECT_EQ(IsDlgButtonChecked(&window, 1080), 1u);  // a group of its own
  EXPECT_EQ(window.commands, (std::vector<UINT>{1078, 1080, 1079}));
}

TEST_F(SkinControlsTest, ButtonsDrawTheirStatePictures) {
  CWnd* play = window.GetDlgItem(1005);
  // Repaints before reading, as the back buffer holds whatever was painted last.
  auto pixel = [play] {
    play->RedrawWindow();
    return play->GetBackBuffer()->pixelColor(10, 10);
  };
  EXPECT_EQ(pixel(), QColor(255, 0, 0));
  // Pressed without releasing, so the picture of the held state can be read before the release
  // brings the first one back.
  QTest::mousePress(play->GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(pixel(), QColor(0, 0, 255));
  QTest::mouseRelease(play->GetWidget(), Qt::LeftButton, {}, QPoint(5, 5));
  EXPECT_EQ(pixel(), QColor(255, 0, 0));
  CWnd* radio = window.GetDlgItem(1078);
  CheckRadioButton(&window, 1078, 1079, 1078);
  radio->RedrawWindow();
  EXPECT_EQ(radio->GetBackBuffer()->pixelColor(10, 10), QColor(0, 255, 0));
}

// Qt shows every child with its parent unless told otherwise; a control the
// skin marks hidden, or a child window made without WS_VISIBLE, must stay so.
TEST_F(SkinControlsTest, ChildrenMadeHiddenStayHiddenWhenTheParentShows) {
  // Once the parent is showing, both must be hidden for the kit and for Qt alike, and still appear
  // when asked to.
  for (int id : {1070, 1069}) {
    CWnd* hidden = window.GetDlgItem(id);
    ASSERT_NE(hidden, nullptr) << id;
    EXPECT_FALSE(hidden->IsWindowVisible()) << id;
    EXPECT_FALSE(hidden->GetWidget()->isVisible()) << id;
    hidden->ShowWindow(SW_SHOW);
    EXPECT_TRUE(hidden->GetWidget()->isVisible()) << id;
  }
  EXPECT_TRUE(window.GetDlgItem(1068)->GetWidget()->isVisible());

  class ChildWindow : public LibUIDK::CUIWnd {
  public:
    int SetSkinWindowId() override { return m_skinWindowId = 1001; }
  } child;
  // The parent is hidden while the child is made and shown afterwards, because it is this showing
  // that makes Qt reveal children. A child added to a window already on screen stays hidden in Qt
  // anyway and would prove nothing.
  window.ShowWindow(SW_HIDE);
  ASSERT_TRUE(child.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 40, 30), &window, 3001));
  window.ShowWindow(SW_SHOW);
  EXPECT_FALSE(child.GetWidget()->isVisible());
  child.ShowWindow(SW_SHOW);
  EXPECT_TRUE(child.GetWidget()->isVisible());

  // The same order again for a bare CWnd, which is made without any skin window.
  CWnd plain;
  window.ShowWindow(SW_HIDE);
  ASSERT_TRUE(plain.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 20, 20), &window, 3002));
  window.ShowWindow(SW_SHOW);
  EXPECT_FALSE(plain.GetWidget()->isVisible()) << "a plain child made by code";
}

// Picks skin window 1002, whose edit, combo, list and slider the tests below examine.
class LookWindow : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override { return m_skinWindowId = 1002; }
};

// Qt's edits, combos and lists take the skin's colours and the window's font,
// and paint with them: light text on a dark ground.
TEST_F(SkinControlsTest, QtControlsTakeTheSkinColoursAndFont) {
  LookWindow look;
  ASSERT_TRUE(look.CreateFromSkin(0, WS_POPUP | WS_VISIBLE));
  auto* edit = dynamic_cast<CEdit*>(look.GetDlgItem(1101));
  auto* combo = dynamic_cast<CComboBox*>(look.GetDlgItem(1102));
  auto* list = dynamic_cast<CListCtrl*>(look.GetDlgItem(1103));
  ASSERT_TRUE(edit && combo && list);
  struct Case {
    const char* name;
    QWidget* widget;
    QColor text, base, highlight;
  };
  const QColor windowText(214, 219, 225), windowBack(36, 40, 46), select(52, 92, 120);
  // The combo rows expect Qt's own highlight and the window's colours for the rest, while the edit
  // and the list have colours of their own.
  const QColor qtHighlight = QPalette().color(QPalette::Highlight);
  const Case cases[] = {
      {"edit", edit->GetLineEdit(), QColor(200, 0, 0), QColor(28, 31, 36), select},
      {"combo", combo->GetComboBox(), windowText, windowBack, qtHighlight},
      {"combo list", combo->GetComboBox()->view(), windowText, windowBack, qtHighlight},
      {"list", list->GetTable()->viewport(), QColor(0, 200, 0), QColor(28, 31, 36), select},
  };
  for (const Case& c : cases) {
    // Qt keeps separate colours for active, inactive and disabled widgets, so the checks look at
    // different groups: setting just the active one would leave wrong colours once the focus is
    // lost.
    const QPalette palette = c.widget->palette();
    EXPECT_EQ(palette.color(QPalette::Active, QPalette::Text), c.text) << c.name;
    EXPECT_EQ(palette.color(QPalette::Inactive, QPalette::HighlightedText), c.text) << c.name;
    EXPECT_EQ(palette.color(QPalette::Base), c.base) << c.name;
    EXPECT_EQ(palette.color(QPalette::Disabled, QPalette::Base), c.base) << c.name;
    EXPECT_EQ(palette.color(QPalette::Highlight), c.highlight) << c.name;
    EXPECT_EQ(c.widget->font().pixelSize(), 12) << c.name;
  }
  // Grabs what is really painted, since a right palette does not prove that the control draws with
  // it.
  EXPECT_EQ(edit->GetLineEdit()->grab().toImage().pixelColor(3, 3), QColor(28, 31, 36));
  EXPECT_EQ(list->GetTable()->viewport()->grab().toImage().pixelColor(3, 3), QColor(28, 31, 36));
}

// A style of combined pictures: the background's first frame while enabled,
// its fourth while disabled; the thumb's frame by its state; a vertical bar
// filled from its bottom up to the thumb.
TEST_F(SkinControlsTest, CombinedSliderPicturesDrawTheFrameOfTheState) {
  LookWindow look;
  ASSERT_TRUE(look.CreateFromSkin(0, WS_POPUP | WS_VISIBLE));
  auto* bar = dynamic_cast<LibUIDK::CSliderCtrlEx*>(look.GetDlgItem(1104));
  ASSERT_NE(bar, nullptr);
  bar->SetRange(0, 100);
  bar->SetPos(50);  // thumb 10 x 8 at y 46 of a track of 92
  // The track is the bar's height of 100 less the thumb's 8, and half of 92 is 46, so the thumb
  // covers y 46 to 53. The points lie above it, on it and below it.
  const QPoint above(5, 10), onThumb(5, 50), below(5, 90);
  auto pixel = [bar](QPoint at) {
    bar->RedrawWindow();
    return bar->GetBackBuffer()->pixelColor(at);
  };
  // COLORREF keeps red in its lowest byte, the other way round from Qt's colour numbers, so the
  // parts are taken out one by one.
  const COLORREF highlight = GetSysColor(COLOR_HIGHLIGHT);
  EXPECT_EQ(pixel(above), QColor(255, 0, 0));
  EXPECT_EQ(pixel(onThumb), QColor(255, 0, 255));
  EXPECT_EQ(pixel(below), QColor(GetRValue(highlight), GetGValue(highlight), GetBValue(highlight)));
  QTest::mousePress(bar->GetWidget(), Qt::LeftButton, {}, onThumb);
  EXPECT_EQ(pixel(onThumb), QColor(255, 255, 255));
  QTest::mouseRelease(bar->GetWidget(), Qt::LeftButton, {}, onThumb);
  bar->EnableWindow(FALSE);
  EXPECT_EQ(pixel(above), QColor(255, 255, 0));
  EXPECT_EQ(pixel(onThumb), QColor(128, 128, 128));
}

// A window made for a resource id carries the skin's icon of that id; one
// without an icon in the skin keeps Qt's.
TEST_F(SkinControlsTest, TheSkinIconOfTheResourceIdIsTheWindowIcon) {
  const QIcon icon = window.GetWidget()->windowIcon();
  ASSERT_FALSE(icon.availableSizes().isEmpty());
  EXPECT_EQ(icon.pixmap(20, 20).toImage().pixelColor(10, 10), QColor(255, 0, 0));
  // Made with id 0, for which the skin has no icon, so the widget's own icon stays empty.
  LookWindow look;
  ASSERT_TRUE(look.CreateFromSkin(0, WS_POPUP));
  EXPECT_TRUE(look.GetWidget()->windowIcon().availableSizes().isEmpty());
}

}  // namespace
