// Calls the editors make on controls: fonts as the skin gives them, texts
// with a shadow from a skin style, a control base's background picture,
// digits-only edits typed into through the window system.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include <QLineEdit>

#include "edit.h"
#include "gdi_objects.h"
#include "parent_wnd.h"
#include "skin.h"
#include "ui_wnd.h"

namespace {

class SkinCallsTest : public SkinBarsTest {
protected:
  // How many pixels inside a rectangle the window shows near-white and how
  // many reddish (text edges blend with what lies under them).
  std::pair<int, int> WhiteAndRed(const CRect& r) {
    // The window is painted again first, so the back buffer holds the current picture before its
    // pixels are read.
    window.RedrawWindow();
    const QImage& shown = *window.GetBackBuffer();
    std::pair<int, int> n{0, 0};
    // The right and bottom edges are left out: CRect(40, 10, 111, 41) covers 71 by 31 pixels.
    for (int y = r.top; y < r.bottom; ++y) {
      for (int x = r.left; x < r.right; ++x) {
        const QColor c = shown.pixelColor(x, y);
        // Each comparison adds 0 or 1. No pixel can count twice, since near-white needs green
        // above 200 and reddish needs it below 60.
        n.first += c.red() > 200 && c.green() > 200 && c.blue() > 200;
        n.second += c.red() > 100 && c.green() < 60 && c.blue() < 60;
      }
    }
    return n;
  }
};

TEST_F(SkinCallsTest, TheWindowItsControlsAndItsTextsTellTheSkinFont) {
  CFont* font = window.GetFont();
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetQFont().pixelSize(), 20);
  // Pointers are compared, so the control must hand out the very font object of the window, not an
  // equal one.
  EXPECT_EQ(window.GetDlgItem(1005)->GetFont(), font);
  auto* text = dynamic_cast<LibUIDK::CWLText*>(window.GetWLControl(1107));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetFont(), font);
  // A negative height asks for a character height in pixels, so -9 reads back as a pixel size of
  // 9. The text then stops sharing the window's font.
  text->SetTextFont(u"DejaVu Sans", -9, 400);
  ASSERT_NE(text->GetFont(), font);
  EXPECT_EQ(text->GetFont()->GetQFont().pixelSize(), 9);
  // A child without a font of its own answers null; it does not fall back on its parent's, though
  // that has one.
  CWnd plain;
  ASSERT_TRUE(plain.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 10), &window, 9));
  EXPECT_EQ(plain.GetFont(), nullptr);
}

TEST_F(SkinCallsTest, AStyleWithAShadowDrawsItUnderTheText) {
  auto* shadowed = dynamic_cast<LibUIDK::CWLText*>(window.GetWLControl(1106));
  ASSERT_NE(shadowed, nullptr);
  EXPECT_TRUE(shadowed->HasShadow());
  const auto [shadowedWhite, shadowedRed] = WhiteAndRed(CRect(40, 10, 111, 41));
  EXPECT_GT(shadowedWhite, 20);
  EXPECT_GT(shadowedRed, 20);
  // A rectangle of the same size, 40 pixels lower, holds a text without a shadow. Its zero red
  // pixels show that the red counted above comes from the shadow.
  const auto [plainWhite, plainRed] = WhiteAndRed(CRect(40, 50, 111, 81));
  EXPECT_GT(plainWhite, 20);
  EXPECT_EQ(plainRed, 0);
}

// A control base's background: the combined picture's first part while
// enabled, its fourth while disabled; separate pictures likewise; nothing
// once released.
class BackedControl : public CWnd, public LibUIDK::CControlBase {};

TEST_F(SkinCallsTest, AControlBaseDrawsTheBackgroundOfItsState) {
  BackedControl control;
  ASSERT_TRUE(control.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 10, 20), &window, 8));
  struct Case {
    const char* name;
    bool combined;
    bool enabled;
    QColor shown;
  };
  const Case cases[] = {
      {"combined, enabled", true, true, QColor(255, 0, 0)},
      {"combined, disabled", true, false, QColor(255, 255, 0)},
      {"separate, enabled", false, true, QColor(255, 0, 0)},
      {"separate, disabled", false, false, QColor(0, 0, 255)},
  };
  const CRect rect(0, 0, 10, 20);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.combined) {
      control.SetBkCombineImage(u"BarBk.png");
    } else {
      control.SetBkImages(u"Btn_N.png", u"Btn_P.png");
    }
    control.EnableWindow(c.enabled);
    // Black is none of the expected colours, so a call that draws nothing fails the pixel check
    // even if it returns 0.
    QImage image(10, 20, QImage::Format_ARGB32);
    image.fill(Qt::black);
    CDC dc(&image);
    EXPECT_EQ(control.DrawBkImage(&dc, &rect), 0);
    // Drawing is flushed before the image under the DC is read directly.
    dc.Flush();
    EXPECT_EQ(image.pixelColor(5, 10), c.shown);
    // Pictures are released at the end of each round, so the separate pair is not tested on top of
    // a combined one, and the checks after the loop start with none.
    control.ReleaseBkImages();
  }
  QImage image(10, 20, QImage::Format_ARGB32);
  CDC dc(&image);
  EXPECT_EQ(control.DrawBkImage(&dc, &rect), -1);
  EXPECT_FALSE(control.HasBkImage());
}

using EditTest = ControlsTest;

TEST_F(EditTest, ANumberEditTakesOnlyTypedDigits) {
  struct Case {
    DWORD style;
    const char* typed;
    const char16_t* kept;
  };
  // A refused key does not end the typing: in "12a3-" the 3 after the refused letter still goes
  // in, giving "123". The last row types the same keys without ES_NUMBER and keeps them all.
  const Case cases[] = {
      {ES_NUMBER, "12a3-", u"123"},
      {ES_NUMBER, "x", u""},
      {0, "12a3-", u"12a3-"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    CEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | c.style, CRect(10, 10, 90, 32), &parent, 1041));
    QTest::mouseClick(edit.GetLineEdit(), Qt::LeftButton);
    QTest::keyClicks(edit.GetLineEdit(), QString::fromLatin1(c.typed));
    CString text;
    edit.GetWindowText(text);
    EXPECT_EQ(text, c.kept);
  }
  // The program's own text stands.
  CEdit edit;
  ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_NUMBER, CRect(10, 10, 90, 32), &parent, 1041));
  // The point would be refused from the keyboard, but ES_NUMBER filters typing, not SetWindowText.
  edit.SetWindowText(u"120.5");
  CString text;
  edit.GetWindowText(text);
  EXPECT_EQ(text, u"120.5");
}

}  // namespace
