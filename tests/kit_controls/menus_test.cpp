// Menus from the skin's resources, popups answered by the seam, and
// accelerator keys turned into commands.
#include <gtest/gtest.h>

#include <QTest>

#include "answers.h"
#include "accelerators.h"
#include "menu.h"
#include "parent_wnd.h"
#include "skin.h"
#include "ui_wnd.h"

namespace {

// Notes each WM_COMMAND and WM_INITMENUPOPUP before passing it to ParentWnd, so a test sees what
// arrived whatever the base does with it. Keys go through PreTranslateMessage first, and a
// translated key comes back as a WM_COMMAND in the same list as a menu choice.
class MenuOwner : public ParentWnd {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_COMMAND) commands.push_back({LOWORD(wParam), HIWORD(wParam), lParam});
    if (message == WM_INITMENUPOPUP) initialised.push_back(reinterpret_cast<HMENU>(wParam));
    return ParentWnd::WindowProc(message, wParam, lParam);
  }
  BOOL PreTranslateMessage(MSG* msg) override { return TranslateAccelerator(GetSafeHwnd(), accelerators, msg); }
  struct Command {
    UINT id;
    // 0 for a choice from a menu, 1 for an accelerator key; this is what tells the two apart.
    UINT high;
    LPARAM control;
    friend bool operator==(const Command&, const Command&) = default;
  };
  std::vector<Command> commands;
  std::vector<HMENU> initialised;
  HACCEL accelerators = nullptr;
};

class MenusTest : public ::testing::Test {
protected:
  // Menus and accelerator tables come from the skin, so it must be loaded before a test asks for
  // them. The empty u"" makes the joined path a char16_t literal.
  static void SetUpTestSuite() { ASSERT_EQ(InitKitSkin(u"" KIT_CONTROLS_TEST_DIR "/skin/the.xui"), 0); }
  static void TearDownTestSuite() { ReleaseKitSkin(); }
  void SetUp() override {
    ASSERT_TRUE(owner.Create(nullptr, u"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
    owner.GetWidget()->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(owner.GetWidget()));
  }
  // The responder refers to locals of the test body, which are gone by now. Clearing it here also
  // covers a test that left early on a failed ASSERT.
  void TearDown() override { kit::SetPopupResponder(nullptr); }
  MenuOwner owner;
};

TEST_F(MenusTest, LoadedMenusAreEditedByPositionAndCommand) {
  CMenu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  EXPECT_FALSE(CMenu().LoadMenu(999));
  ASSERT_EQ(menu.GetMenuItemCount(), 3u);
  CMenu* file = menu.GetSubMenu(0);
  ASSERT_NE(file, nullptr);
  EXPECT_EQ(file->GetMenuItemID(0), 57600u);
  // 0 marks a separator, while -1 on the next line marks an item that opens a submenu.
  EXPECT_EQ(file->GetMenuItemID(1), 0u);
  EXPECT_EQ(menu.GetMenuItemID(0), static_cast<UINT>(-1));
  CString text;
  // The key text after the tab is part of the item's string.
  file->GetMenuString(2, text, MF_BYPOSITION);
  EXPECT_EQ(text, u"另存为工程\tCtrl+Shift+S");

  CMenu* voices = menu.GetSubMenu(2)->GetSubMenu(1);
  for (UINT i = 0; i < 3; ++i) ASSERT_TRUE(voices->AppendMenu(MF_STRING, 3300 + i, u"voice"));
  // Positions 0 to 2 form the group and position 1 gets the mark, so 3301 is checked and 3300 is
  // not.
  ASSERT_TRUE(voices->CheckMenuRadioItem(0, 2, 1, MF_BYPOSITION));
  EXPECT_EQ(voices->GetMenuState(1, MF_BYPOSITION) & (MF_CHECKED | MFT_RADIOCHECK), MF_CHECKED | MFT_RADIOCHECK);
  EXPECT_EQ(voices->GetMenuState(3300, MF_BYCOMMAND) & MF_CHECKED, 0u);
  // By command the item is found in the submenus.
  ASSERT_TRUE(menu.DeleteMenu(3301, MF_BYCOMMAND));
  EXPECT_EQ(voices->GetMenuItemCount(), 2u);
  // The return value is the state before the change, hence MF_ENABLED; the new state is read
  // separately.
  EXPECT_EQ(menu.EnableMenuItem(1, MF_BYPOSITION | MF_DISABLED), MF_ENABLED);
  EXPECT_EQ(menu.GetMenuState(1, MF_BYPOSITION) & MF_DISABLED, MF_DISABLED);
  // Removing position 0 moves the voices popup from 1 to 0, and its CMenu pointer must stay the
  // same.
  ASSERT_TRUE(menu.GetSubMenu(2)->DeleteMenu(0, MF_BYPOSITION));
  EXPECT_EQ(menu.GetSubMenu(2)->GetSubMenu(0), voices);
  EXPECT_EQ(menu.CheckMenuItem(4242, MF_BYCOMMAND), static_cast<UINT>(-1));
  ASSERT_TRUE(SetMenu(owner.GetSafeHwnd(), menu));
  EXPECT_TRUE(DrawMenuBar(owner.GetSafeHwnd()));
  // The menu is a local that goes before the fixture's owner does, so it is detached first.
  SetMenu(owner.GetSafeHwnd(), nullptr);
}

TEST_F(MenusTest, TheChosenCommandReachesTheOwnerOrIsAnswered) {
  CMenu popup;
  ASSERT_TRUE(popup.CreatePopupMenu());
  for (UINT i = 0; i < 3; ++i) popup.AppendMenu(MF_STRING, 32600 + i, u"voice");
  std::vector<kit::PopupRequest> requests;
  UINT choice = 32601;
  // Both locals are captured by reference, so a later change to choice alters the next answer
  // without a new responder.
  kit::SetPopupResponder([&](const kit::PopupRequest& r) {
    requests.push_back(r);
    return choice;
  });
  EXPECT_TRUE(popup.TrackPopupMenu(TPM_LEFTBUTTON, 40, 50, &owner));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].menu, popup.GetSafeHmenu());
  EXPECT_EQ(requests[0].point.x, 40);
  EXPECT_EQ(owner.initialised, std::vector<HMENU>{popup.GetSafeHmenu()});
  EXPECT_EQ(owner.commands, (std::vector<MenuOwner::Command>{{32601, 0, 0}}));

  owner.commands.clear();
  // With TPM_RETURNCMD the chosen id is the return value and no WM_COMMAND is sent.
  EXPECT_EQ(popup.TrackPopupMenu(TPM_RETURNCMD, 0, 0, &owner), 32601);
  EXPECT_TRUE(owner.commands.empty());
  // 0 stands for a popup closed without a choice: the call returns false and the owner hears
  // nothing.
  choice = 0;
  EXPECT_FALSE(popup.TrackPopupMenu(TPM_LEFTBUTTON, 0, 0, &owner));
  EXPECT_TRUE(owner.commands.empty());
}

TEST_F(MenusTest, AcceleratorKeysBecomeCommandsWithHighWordOne) {
  // Table 128 is in the skin; 129 is not and gives null.
  owner.accelerators = LoadAccelerators(nullptr, MAKEINTRESOURCE(128));
  ASSERT_NE(owner.accelerators, nullptr);
  EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(129)), nullptr);
  struct Case {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::vector<MenuOwner::Command> expected;
  };
  const Case cases[] = {
      {"ctrl+n", Qt::Key_N, Qt::ControlModifier, {{57600, 1, 0}}},
      {"ctrl+shift+s", Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier, {{57604, 1, 0}}},
      {"plain s is no key of the table", Qt::Key_S, Qt::NoModifier, {}},
      {"extra shift does not match ctrl+n", Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, {}},
      {"alt+backspace", Qt::Key_Backspace, Qt::AltModifier, {{57643, 1, 0}}},
      {"f2", Qt::Key_F2, Qt::NoModifier, {{32822, 1, 0}}},
      {"f6 has no command", Qt::Key_F6, Qt::NoModifier, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    owner.commands.clear();
    QTest::keyClick(owner.GetWidget(), c.key, c.modifiers);
    EXPECT_EQ(owner.commands, c.expected);
  }
  // A command whose menu item is disabled is refused.
  CMenu bar;
  ASSERT_TRUE(bar.LoadMenu(128));
  // 57600 sits in the first submenu, and by command it is found from the bar.
  bar.EnableMenuItem(57600, MF_BYCOMMAND | MF_GRAYED);
  // The grey state counts only through the owner's menu, so the bar must be attached. The same
  // Ctrl+N sent 57600 in the loop above.
  SetMenu(owner.GetSafeHwnd(), bar);
  owner.commands.clear();
  QTest::keyClick(owner.GetWidget(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_TRUE(owner.commands.empty());
  SetMenu(owner.GetSafeHwnd(), nullptr);
}

TEST_F(MenusTest, ASkinnedWindowTranslatesTheTableOfItsResourceId) {
  SkinMainWindow frame;
  ASSERT_TRUE(frame.CreateFromSkin(128, WS_POPUP | WS_VISIBLE));
  QTest::keyClick(frame.GetWidget(), Qt::Key_N, Qt::ControlModifier);
  // This window keeps the whole wParam, so the 1 in the high word is compared along with the id.
  EXPECT_EQ(frame.commands, std::vector<UINT>{MAKEWPARAM(57600, 1)});
  frame.DestroyWindow();
}

TEST(AcceleratorKeys, KeyTextsParseToFlagsAndVirtualKeys) {
  struct Case {
    const char* text;
    bool ok;
    BYTE flags;
    WORD key;
  };
  // F12 lies eleven keys after F1, hence VK_F1 + 11. Accepted texts carry FVIRTKEY because the key
  // is a virtual key code, not a character.
  const Case cases[] = {
      {"Ctrl+Shift+S", true, FVIRTKEY | FCONTROL | FSHIFT, 'S'},
      {"F12", true, FVIRTKEY, VK_F1 + 11},
      {"Alt+Backspace", true, FVIRTKEY | FALT, VK_BACK},
      {"7", true, FVIRTKEY, '7'},
      {"[", true, FVIRTKEY, VK_OEM_4},
      {"Hyper+A", false, 0, 0},
      {"F25", false, 0, 0},
      {"", false, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    BYTE flags = 0;
    WORD key = 0;
    ASSERT_EQ(kit::ParseAcceleratorKeys(c.text, &flags, &key), c.ok);
    // For a refused text only the result is checked, not what the outputs hold.
    if (!c.ok) continue;
    EXPECT_EQ(flags, c.flags);
    EXPECT_EQ(key, c.key);
  }
}

}  // namespace
