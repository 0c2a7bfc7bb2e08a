// A skin window's geometry: its controls follow its size by their anchors,
// from any size the window was made at, a control the program moved keeps
// its own place as its new start; a top-level window keeps the skin's
// minimum size, and has no frame of the window system when the skin draws
// its title band.
#define QTEST_QPA_MOUSE_HANDLING
#include <QTest>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "app.h"
#include "ui_wnd.h"

namespace {

using LibUIDK::CUIWnd;

constexpr UINT kWindow = 1000;

// A 200 x 100 skin window with one windowless rectangle per anchor form.
const char* const kSkin = R"(<skin>
  <window id="1000" size="200,100" minsize="150,80">
    <control kind="wlrect" id="1" rect="10,10,50,30"/>
    <control kind="wlrect" id="2" anchor="right,top" rect="150,10,190,30"/>
    <control kind="wlrect" id="3" anchor="left,right,top" rect="10,40,190,50"/>
    <control kind="wlrect" id="4" anchor="stretch" rect="10,60,190,90"/>
    <control kind="wlrect" id="5" anchor="right,bottom" rect="170,80,190,95"/>
    <control kind="wlrect" id="6" anchor="top" rect="90,10,110,20"/>
    <control kind="wlrect" id="7" anchor="left,top,bottom" rect="0,20,10,100"/>
  </window>
  <window id="1001" size="50,40" caption="0" captionheight="10"/>
</skin>)";

class AnchoredWnd : public CUIWnd {
public:
  int SetSkinWindowId() override { return kWindow; }
};

class OwnCaptionWnd : public CUIWnd {
public:
  int SetSkinWindowId() override { return 1001; }
};

class KitLayout : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(dir.isValid());
    QFile header(dir.filePath(QStringLiteral("Resource.h")));
    ASSERT_TRUE(header.open(QIODevice::WriteOnly));
    header.close();
    QFile file(dir.filePath(QStringLiteral("the.xui")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(kSkin);
    file.close();
    const QString path = file.fileName();
    ASSERT_EQ(InitKitSkin(reinterpret_cast<const char16_t*>(path.utf16())), 0);
  }
  void TearDown() override { ReleaseKitSkin(); }

  static CRect Place(CUIWnd& wnd, UINT id) {
    CRect r;
    wnd.GetWLControl(id)->GetRectInParent(&r);
    return r;
  }
  QTemporaryDir dir;
};

TEST_F(KitLayout, ControlsFollowTheWindowByTheirAnchors) {
  AnchoredWnd wnd;
  // Made far smaller than the skin, as views make their skinned children.
  ASSERT_TRUE(wnd.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 1, 1), nullptr, 0));
  struct Case {
    UINT id;
    CRect at300x160;
  };
  const Case cases[] = {
      {1, CRect(10, 10, 50, 30)},                                    // where the skin put it
      {2, CRect(250, 10, 290, 30)},                                  // keeps to the right edge
      {3, CRect(10, 40, 290, 50)},                                   // stretches across
      {4, CRect(10, 60, 290, 150)},                                  // stretches both ways
      {5, CRect(270, 140, 290, 155)}, {6, CRect(140, 10, 160, 20)},  // stays in the middle
      {7, CRect(0, 20, 10, 160)},
  };
  wnd.MoveWindow(0, 0, 300, 160);
  for (const Case& c : cases) EXPECT_EQ(Place(wnd, c.id), c.at300x160) << c.id;
  // Back at the skin's size every control is where the skin put it.
  wnd.MoveWindow(0, 0, 200, 100);
  const LibUIDK::CSkin* skin = LibUIDK::GetSkin();
  for (const LibUIDK::SkinControl& c : skin->FindWindow(kWindow)->controls) {
    EXPECT_EQ(Place(wnd, c.id), CRect(c.rect)) << c.id;
  }
}

TEST_F(KitLayout, AControlTheProgramMovedStartsFromItsNewPlace) {
  AnchoredWnd wnd;
  ASSERT_TRUE(wnd.CreateFromSkin(0, WS_POPUP));
  wnd.GetWLControl(2)->MoveWindow(CRect(100, 50, 120, 60));
  wnd.MoveWindow(0, 0, 250, 100);
  EXPECT_EQ(Place(wnd, 2), CRect(150, 50, 170, 60));
}

TEST_F(KitLayout, ATopLevelWindowTakesNoLessThanTheSkinsMinimum) {
  AnchoredWnd wnd;
  ASSERT_TRUE(wnd.CreateFromSkin(0, WS_POPUP));
  wnd.MoveWindow(0, 0, 20, 20);
  CRect client;
  wnd.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(150, 80));
  EXPECT_EQ(wnd.GetWidget()->minimumSize(), QSize(150, 80));
}

TEST_F(KitLayout, ASkinThatDrawsItsTitleBandHasNoFrame) {
  const DWORD dialog = WS_POPUP | WS_CAPTION | WS_SYSMENU;
  OwnCaptionWnd own;
  AnchoredWnd framed;
  ASSERT_TRUE(own.CreateFromSkin(0, dialog));
  ASSERT_TRUE(framed.CreateFromSkin(0, dialog));
  EXPECT_TRUE(own.GetWidget()->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_FALSE(framed.GetWidget()->windowFlags() & Qt::FramelessWindowHint);
}

TEST_F(KitLayout, AWindowWithoutAFrameIsDraggedByItsTitleBand) {
  OwnCaptionWnd wnd;
  ASSERT_TRUE(wnd.CreateFromSkin(0, WS_POPUP | WS_CAPTION | WS_VISIBLE));
  ASSERT_TRUE(QTest::qWaitForWindowExposed(wnd.GetWidget()));
  struct Case {
    QPoint press;
    CSize moved;
  };
  const Case cases[] = {{QPoint(5, 5), CSize(20, 10)}, {QPoint(5, 20), CSize(0, 0)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.press.y());
    CRect before, after;
    wnd.GetWindowRect(&before);
    QTest::mousePress(wnd.GetWidget(), Qt::LeftButton, {}, c.press);
    QTest::mouseMove(wnd.GetWidget(), c.press + QPoint(20, 10));
    // The pointer lets go where it is: on the same spot of a window that
    // followed it.
    QTest::mouseRelease(wnd.GetWidget(), Qt::LeftButton, {}, c.press + QPoint(20, 10) - QPoint(c.moved.cx, c.moved.cy));
    wnd.GetWindowRect(&after);
    EXPECT_EQ(after.TopLeft() - before.TopLeft(), c.moved);
    EXPECT_EQ(after.Size(), before.Size());
  }
}

TEST_F(KitLayout, AnUnknownAnchorIsAMalformedSkin) {
  QFile file(dir.filePath(QStringLiteral("bad.xui")));
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(
      R"(<skin><window id="1" size="10,10"><control kind="wlrect" id="2" anchor="left,middle" rect="0,0,1,1"/></window></skin>)");
  file.close();
  LibUIDK::CSkin skin;
  const QString path = file.fileName();
  EXPECT_EQ(skin.Load(CString(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<int>(path.size()))), -2);
}

}  // namespace
