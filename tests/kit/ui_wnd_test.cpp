// Skins and skinned windows: reading the skin file, creating a window from
// it, its controls, painting, the skin background under a child, modal runs.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "app.h"
#include "paint.h"
#include "ui_wnd.h"

namespace {

using LibUIDK::CUIWnd;

// Checks the path from a skin file to a painted window. The KitSkin fixture loads the skin before
// a test and releases it afterwards, so the windows made in between look themselves up in one
// shared skin by the id that SetSkinWindowId stores. Handler, message map and child window write
// to the shared g_trace as creation reaches them, which turns the order of creation into a list
// that can be compared. Painting is judged by pixels of the back buffer, and modal runs are ended
// from a timer inside them.
constexpr UINT IDW_TEST_MAIN = 1000;
constexpr UINT IDW_TEST_DIALOG = 1030;
constexpr UINT IDC_WL_TXT_TITLE = 1055;

// Qt strings hold UTF-16, so the pointer is only reinterpreted and the length is passed along with
// it.
CString skinFile() {
  const QString path = QStringLiteral(KIT_TEST_SKIN_DIR "/the.xui");
  return CString(reinterpret_cast<const char16_t*>(path.utf16()), static_cast<int>(path.size()));
}

// A failed load in SetUp skips the test body, but TearDown still runs, so ReleaseKitSkin is also
// called after a refused skin.
class KitSkin : public ::testing::Test {
protected:
  void SetUp() override { ASSERT_EQ(InitKitSkin(skinFile()), 0); }
  void TearDown() override { ReleaseKitSkin(); }
};

// Lives across tests, and each MainWnd adds to it; a test that compares it has to clear it first.
std::vector<std::string> g_trace;

class CreateHandler : public LibUIDK::CUIWndHandler {
public:
  const std::vector<LibUIDK::UIWNDHANDLERENTRY>& GetHandlerTable() const override {
    // The table is returned by reference, so it is static and outlives the call.
    static const std::vector<LibUIDK::UIWNDHANDLERENTRY> table{Message(WM_CREATE, &CreateHandler::OnCreate)};
    return table;
  }
  int OnCreate(CWnd* wnd, WPARAM, LPARAM) {
    auto* ui = static_cast<CUIWnd*>(wnd);
    g_trace.push_back(ui->GetWLControl(IDC_WL_TXT_TITLE) ? "handler:controls" : "handler:none");
    return 0;
  }
};

class InitialUpdateChild : public CWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IUI_INITIALUPDATE) g_trace.push_back("child:initialupdate");
    return CWnd::WindowProc(message, wParam, lParam);
  }
};

class MainWnd : public CUIWnd {
public:
  // The window takes the handler over as a unique_ptr; nothing else here may delete it.
  MainWnd() { SetHandler(std::make_unique<CreateHandler>()); }
  int SetSkinWindowId() override {
    m_skinWindowId = IDW_TEST_MAIN;
    return 0;
  }
  static const AFX_MSGMAP* GetThisMessageMap() {
    // Messages without an entry go on to CUIWnd's map. The WM_CREATE entry hides the one below it,
    // which is why OnCreateMain calls CUIWnd::OnCreate itself.
    static const AFX_MSGMAP map{CUIWnd::GetThisMessageMap(), {MapMessage(WM_CREATE, &MainWnd::OnCreateMain)}};
    return &map;
  }
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  LRESULT OnCreateMain(WPARAM wParam, LPARAM lParam) {
    if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
    g_trace.push_back("map:oncreate");
    // Made during WM_CREATE, so the child already exists when the initial update is sent to the
    // descendants.
    child.Create(nullptr, u"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 5, 5), this, 3000);
    return 0;
  }
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_IUI_WL_CREATED) ++created;
    if (message == WM_IUI_QUERY_HANDLER) g_trace.push_back("query-handler");
    return CUIWnd::WindowProc(message, wParam, lParam);
  }
  InitialUpdateChild child;
  int created = 0;
};

TEST_F(KitSkin, TheSkinGivesColoursStylesStringsIdsAndCursors) {
  COLORREF color = 0;
  EXPECT_TRUE(GetSkinColor(u"IDR_COLOR_LINE", &color));
  EXPECT_EQ(color, RGB(73, 109, 130));
  EXPECT_FALSE(GetSkinColor(u"IDR_NO_COLOR", &color));
  CString text;
  ASSERT_TRUE(LoadStringResource(128, text));
  EXPECT_EQ(text, u"Zova Test\n\nsecond line");
  CString loaded(u"kept");
  // A string that is not in the skin must leave the old text alone, not empty it.
  EXPECT_FALSE(loaded.LoadString(129));
  EXPECT_EQ(loaded, u"kept");
  EXPECT_TRUE(loaded.LoadString(128));
  EXPECT_EQ(loaded, text);
  const LibUIDK::CSkin* skin = LibUIDK::GetSkin();
  ASSERT_NE(skin->FindStyle(u"IDR_HOR_SB_1"), nullptr);
  EXPECT_EQ(skin->FindStyle(u"IDR_HOR_SB_1")->attributes.Get(u"thumb"), u"Thumb.png");
  UINT id = 0;
  // The skin turns the name into 1095, and the same number then finds the window.
  EXPECT_TRUE(skin->FindId(u"IDW_TEST_TRACK", &id));
  EXPECT_EQ(id, 1095u);
  const LibUIDK::SkinWindow* track = skin->FindWindow(1095);
  ASSERT_NE(track, nullptr);
  EXPECT_TRUE(track->stretchPlain);
  EXPECT_EQ(track->resizePoint.x, 150);
  int instance = 0;
  EXPECT_NE(LoadCursor(&instance, MAKEINTRESOURCE(140)), nullptr);
  EXPECT_EQ(LoadCursor(&instance, MAKEINTRESOURCE(141)), nullptr);
}

// Uses no fixture: no good skin is loaded here, and GetSkin has to be null after each refusal.
TEST(KitSkinErrors, BadSkinFilesAreRefusedWithAResult) {
  EXPECT_NE(InitKitSkin(u"/no/such/folder/the.xui"), 0);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  // With the header beside the bad file, IDW_NOT_DEFINED fails because it has no definition, not
  // because there are no definitions to read.
  QFile::copy(QStringLiteral(KIT_TEST_SKIN_DIR "/Resource.h"), dir.filePath(QStringLiteral("Resource.h")));
  struct Case {
    const char* text;
    int result;
  };
  const Case cases[] = {
      {"<skin><window id=\"IDW_NOT_DEFINED\" size=\"1,1\"/></skin>", -3},
      {"<skin><window id=\"1000\"/></skin>", -2},
      {"<skin><window id=\"1000\" size=\"1,1\">", -2},
      {"<notaskin/>", -2},
  };
  for (const Case& c : cases) {
    // One file name serves all cases. Truncate matters because a short text such as the last one
    // would otherwise keep the tail of the longer one before it.
    QFile file(dir.filePath(QStringLiteral("bad.xui")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(c.text);
    // Closing writes the buffered text out before InitKitSkin opens the file.
    file.close();
    const QString path = file.fileName();
    EXPECT_EQ(InitKitSkin(reinterpret_cast<const char16_t*>(path.utf16())), c.result) << c.text;
    EXPECT_EQ(LibUIDK::GetSkin(), nullptr);
  }
}

TEST_F(KitSkin, CreateFromSkinBuildsControlsBeforeTheHandlerAndUpdatesDescendants) {
  g_trace.clear();
  MainWnd wnd;
  ASSERT_TRUE(wnd.CreateFromSkin(128, WS_POPUP | WS_CAPTION));
  // The title control is found from the handler, so the controls exist before it runs; the map
  // entry follows, and the children hear of the update last.
  EXPECT_EQ(g_trace,
            (std::vector<std::string>{"handler:controls", "map:oncreate", "query-handler", "child:initialupdate"}));
  CRect client;
  wnd.GetClientRect(&client);
  EXPECT_EQ(client.Size(), CSize(200, 120));
  CString title;
  wnd.GetWindowText(title);
  // String 128 is "Zova Test\n\nsecond line"; only its first line becomes the title.
  EXPECT_EQ(title, u"Zova Test");
  EXPECT_EQ(wnd.created, 4);  // the unknown kind is left out
  ASSERT_NE(wnd.GetWLControl(IDC_WL_TXT_TITLE), nullptr);
  EXPECT_EQ(wnd.GetWLControl(IDC_WL_TXT_TITLE)->GetWindowText(), u"标题");
  EXPECT_FALSE(wnd.GetWLControl(1106)->IsWindowVisible());
  EXPECT_EQ(wnd.GetWLControl(77), nullptr);
}

TEST_F(KitSkin, APaintDrawsTheBackgroundAndTheWindowlessChildren) {
  MainWnd wnd;
  ASSERT_TRUE(wnd.CreateFromSkin(128, WS_POPUP));
  // The window is never shown, yet the update must fill the back buffer.
  wnd.UpdateWindow();
  const QImage& buffer = *wnd.GetBackBuffer();
  // The mask drops the alpha byte, which qRgb sets to 0xFF, so only the colours are compared.
  EXPECT_EQ(buffer.pixel(5, 5) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFFu);
  // The picture control: 40 x 40 nine-grid about (4, 4) of a 9 x 9 picture.
  EXPECT_EQ(buffer.pixel(22, 62) & 0xFFFFFF, 0xFF0000u);
  // Cut about (4, 4), a 9-pixel side splits into 4 + 1 + 4. At 40 pixels the rims stay 4 wide and
  // the single middle pixel stretches over 32, so the centre is blue while 22 and 57 are still in
  // the red rims.
  EXPECT_EQ(buffer.pixel(40, 80) & 0xFFFFFF, 0x0000FFu);
  EXPECT_EQ(buffer.pixel(57, 80) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(buffer.pixel(140, 70) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFFu);  // hidden rectangle
}

class Dialog : public CUIWnd {
public:
  int SetSkinWindowId() override {
    m_skinWindowId = IDW_TEST_DIALOG;
    return 0;
  }
  static const AFX_MSGMAP* GetThisMessageMap() {
    static const AFX_MSGMAP map{
        CUIWnd::GetThisMessageMap(),
        {MapMessage(WM_CREATE, &Dialog::OnCreateDialog), MapMessage(WM_TIMER, &Dialog::OnTimer)}};
    return &map;
  }
  const AFX_MSGMAP* GetMessageMap() const override { return GetThisMessageMap(); }
  LRESULT OnCreateDialog(WPARAM wParam, LPARAM lParam) {
    if (CUIWnd::OnCreate(wParam, lParam) == -1) return -1;
    // A zero timerMs starts no timer, for a dialog that is created without a modal run.
    if (timerMs) SetTimer(1, timerMs);
    return 0;
  }
  LRESULT OnTimer(WPARAM, LPARAM) {
    // Ticks 1 and 2 only count; the third one ends the run, which shows that the modal loop
    // delivers timers.
    if (++ticks < 3) return 0;
    // Stopped before the run ends, so ticks stays at exactly 3.
    KillTimer(1);
    if (closeInstead) {
      SendMessage(WM_CLOSE);
      return 0;
    }
    EndDialog(1044);
    // Destroys the window while its own timer handler is still running; DoModal must then take the
    // code from the object, not from the window.
    if (destroyAfterEnd) DestroyWindow();
    return 0;
  }
  UINT timerMs = 10;
  int ticks = 0;
  bool closeInstead = false;
  bool destroyAfterEnd = false;
};

TEST_F(KitSkin, AModalRunEndsWithTheEndDialogCode) {
  Dialog dialog;
  EXPECT_EQ(dialog.DoModal(), 1044);
  EXPECT_EQ(dialog.ticks, 3);
  EXPECT_EQ(dialog.GetSafeHwnd(), nullptr);
  Dialog closed;
  closed.closeInstead = true;
  EXPECT_EQ(closed.DoModal(), LibUIDK::IDCANCEL);
  // Its window gone with the run's end, the object still answers the code.
  Dialog destroyed;
  destroyed.destroyAfterEnd = true;
  EXPECT_EQ(destroyed.DoModal(), 1044);
}

class SkinnedChild : public CWnd, public LibUIDK::CControlBase {};

TEST_F(KitSkin, DrawSkinBackgroundPaintsTheParentsSkinUnderTheWindow) {
  Dialog dialog;
  dialog.timerMs = 0;
  ASSERT_TRUE(dialog.Create(nullptr, u"", WS_POPUP, CRect(0, 0, 120, 80), nullptr, 0));
  SkinnedChild corner, middle;
  ASSERT_TRUE(corner.Create(nullptr, u"", WS_CHILD, CRect(0, 0, 10, 10), &dialog, 1));
  ASSERT_TRUE(middle.Create(nullptr, u"", WS_CHILD, CRect(50, 30, 60, 40), &dialog, 2));
  for (SkinnedChild* child : {&corner, &middle}) {
    CClientDC dc(child);
    EXPECT_EQ(child->DrawSkinBackground(&dc), 0);
  }
  // Pixel (1, 1) of the corner child is (1, 1) of the dialog, in the red rim. Pixel (5, 5) of the
  // middle child is (55, 35) there, in the blue centre, so the child's offset has to be taken into
  // account.
  EXPECT_EQ(corner.GetBackBuffer()->pixel(1, 1) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(middle.GetBackBuffer()->pixel(5, 5) & 0xFFFFFF, 0x0000FFu);
}

TEST_F(KitSkin, AWindowMissingFromTheSkinIsNotCreated) {
  class Missing : public CUIWnd {
    int SetSkinWindowId() override {
      m_skinWindowId = 4242;
      return 0;
    }
  } missing;
  EXPECT_FALSE(missing.CreateFromSkin(0, WS_POPUP));
  // Without a window there is no loop to enter, so DoModal returns -1 at once.
  EXPECT_EQ(missing.DoModal(), -1);
}

}  // namespace
