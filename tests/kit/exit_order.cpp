// Kit objects kept as the program keeps them: globals, some constructed
// before the kit's first use, destroyed after main returns (the main
// window's menu is one). Run by ctest; the sanitizer build fails it on any
// read or write of what the kit freed before them.
#include <QTest>

#include "menu.h"
#include "ui_wnd.h"

namespace {

class ExitWnd : public LibUIDK::CUIWnd {
public:
  int SetSkinWindowId() override { return 1000; }
};

CMenu g_menu;
ExitWnd g_window;
LibUIDK::CWLText g_text;

}  // namespace

int main() {
  if (InitKitSkin(u"" KIT_TEST_SKIN_DIR "/the.xui") != 0) return 1;
  if (!g_window.CreateFromSkin(0, WS_POPUP | WS_VISIBLE)) return 2;
  if (!g_menu.CreateMenu() || !g_menu.AppendMenu(MF_STRING, 100, u"item")) return 3;
  if (!SetMenu(g_window.GetSafeHwnd(), g_menu)) return 4;
  if (!g_text.Create(u"IUIWL_Text", u"text", WS_VISIBLE, CRect(0, 0, 40, 20), &g_window, 7)) return 5;
  QTest::qWait(10);
  // The window goes as the program's close path takes it; the objects stay.
  g_window.DestroyWindow();
  return 0;
}
