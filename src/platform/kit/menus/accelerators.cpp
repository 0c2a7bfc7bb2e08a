/*
 * Turns key presses into WM_COMMAND through tables kept by resource id. SetAcceleratorResources
 * fills the tables, LoadAccelerators hands out a pointer into them, and TranslateAccelerator
 * compares a key message and the modifiers held with the entries. Before a command goes out, the
 * window's menu handlers run and the matching menu item can veto it. ParseAcceleratorKeys stands
 * apart: it turns key text into the flags and key code that an entry holds.
 */
#include "accelerators.h"

#include <QStringList>
#include <map>

#include "menu.h"

struct HACCEL__ {
  std::vector<ACCEL> entries;
};

namespace {

// Tables stay at their place for the program's life, and after it for
// globals that still hold one: a reload refills them.
std::map<UINT, HACCEL__>& tables() {
  // A std::map never moves its nodes, so an HACCEL, which is the address of a value in here,
  // survives later insertions.
  static auto& t = *new std::map<UINT, HACCEL__>;
  return t;
}

// Answers in the same bits that ACCEL::fVirt uses, so the two compare directly. GetKeyState is
// negative while the key is down.
BYTE heldModifiers() {
  BYTE held = 0;
  if (GetKeyState(VK_CONTROL) < 0) held |= FCONTROL;
  if (GetKeyState(VK_SHIFT) < 0) held |= FSHIFT;
  if (GetKeyState(VK_MENU) < 0) held |= FALT;
  return held;
}

// The submenu of `menu` that holds the command as one of its own items, and
// its position in its parent.
bool findPopup(const CMenu& menu, UINT command, CMenu** popup, int* position) {
  // Depth first. The position counts within the direct parent: for a command in a submenu of the
  // bar's first popup, it is the index inside that popup, not on the bar.
  for (UINT i = 0; i < menu.GetMenuItemCount(); ++i) {
    CMenu* sub = menu.GetSubMenu(static_cast<int>(i));
    if (!sub) continue;
    for (UINT j = 0; j < sub->GetMenuItemCount(); ++j) {
      // An item that opens a popup answers 0xFFFFFFFF here, which a 16-bit accelerator command
      // cannot equal.
      if (sub->GetMenuItemID(static_cast<int>(j)) != command) continue;
      *popup = sub;
      *position = static_cast<int>(i);
      return true;
    }
    if (findPopup(*sub, command, popup, position)) return true;
  }
  return false;
}

// As the window system does before it tests the item: the window hears
// WM_INITMENU for its menu bar and WM_INITMENUPOPUP for the item's popup, so
// that update handlers set the item's state first.
void initialiseMenus(HWND wnd, UINT command) {
  CMenu* bar = CMenu::FromHandle(GetMenu(wnd));
  if (!bar) return;
  ::SendMessage(wnd, WM_INITMENU, reinterpret_cast<WPARAM>(bar->GetSafeHmenu()), 0);
  CMenu* popup = nullptr;
  int position = 0;
  // Fetched again because the WM_INITMENU handler may have replaced or destroyed the menu.
  bar = CMenu::FromHandle(GetMenu(wnd));
  if (!bar || !findPopup(*bar, command, &popup, &position)) return;
  ::SendMessage(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup->GetSafeHmenu()), MAKELPARAM(position, 0));
}

bool disabledInMenu(HWND wnd, UINT command) {
  CMenu* bar = CMenu::FromHandle(GetMenu(wnd));
  if (!bar) return false;
  const UINT state = bar->GetMenuState(command, MF_BYCOMMAND);
  // The "not found" answer has every bit set, so it must be ruled out first; otherwise a command
  // absent from the menu would count as disabled.
  return state != static_cast<UINT>(-1) && (state & (MF_GRAYED | MF_DISABLED));
}

}  // namespace

HACCEL LoadAccelerators(HINSTANCE, LPCTSTR id) {
  if (!IS_INTRESOURCE(id)) return nullptr;
  auto it = tables().find(static_cast<UINT>(reinterpret_cast<std::uintptr_t>(id)));
  return it == tables().end() ? nullptr : &it->second;
}

int TranslateAccelerator(HWND wnd, HACCEL table, MSG* msg) {
  if (!table || !msg || !CWnd::FromHandle(wnd)) return 0;
  if (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN) return 0;
  const BYTE held = heldModifiers();
  for (const ACCEL& a : table->entries) {
    if (!(a.fVirt & FVIRTKEY) || a.key != msg->wParam) continue;
    // The match is exact: Ctrl+Shift held gives 0x0C, which does not fire an entry asking for Ctrl
    // alone, 0x08.
    if ((a.fVirt & (FCONTROL | FSHIFT | FALT)) != held) continue;
    initialiseMenus(wnd, a.cmd);
    // The menu handlers may have destroyed the window, so it is looked up again. A refusal ends
    // the search, and later entries for the same key are not tried.
    if (!CWnd::FromHandle(wnd) || disabledInMenu(wnd, a.cmd)) return 0;
    ::SendMessage(wnd, WM_COMMAND, MAKEWPARAM(a.cmd, 1), 0);
    return 1;
  }
  return 0;
}

namespace kit {

void SetAcceleratorResources(std::vector<std::pair<UINT, std::vector<ACCEL>>> list) {
  // Only the entries are cleared, since handles point at the tables. An id missing from the new
  // list keeps an empty table that matches nothing.
  for (auto& [id, table] : tables()) table.entries.clear();
  for (auto& [id, entries] : list) tables()[id].entries = std::move(entries);
}

bool ParseAcceleratorKeys(const QString& text, BYTE* flags, WORD* key) {
  static const std::map<QString, int> named{
      {"Backspace", VK_BACK}, {"Tab", VK_TAB},       {"Enter", VK_RETURN}, {"Return", VK_RETURN}, {"Esc", VK_ESCAPE},
      {"Escape", VK_ESCAPE},  {"Space", VK_SPACE},   {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"End", VK_END},
      {"Home", VK_HOME},      {"Left", VK_LEFT},     {"Up", VK_UP},        {"Right", VK_RIGHT},   {"Down", VK_DOWN},
      {"Insert", VK_INSERT},  {"Delete", VK_DELETE}, {"Del", VK_DELETE},   {"Plus", VK_OEM_PLUS}, {";", VK_OEM_1},
      {"=", VK_OEM_PLUS},     {",", VK_OEM_COMMA},   {"-", VK_OEM_MINUS},  {".", VK_OEM_PERIOD},  {"/", VK_OEM_2},
      {"`", VK_OEM_3},        {"[", VK_OEM_4},       {"\\", VK_OEM_5},     {"]", VK_OEM_6},       {"'", VK_OEM_7}};
  // The plus sign is the separator, so the key itself has to be written "Plus": "Ctrl++" yields an
  // empty modifier and is refused.
  const QStringList parts = text.split(QLatin1Char('+'));
  BYTE f = FVIRTKEY;
  for (int i = 0; i + 1 < parts.size(); ++i) {
    const QString m = parts[i].trimmed();
    if (m == QLatin1String("Ctrl")) f |= FCONTROL;
    else if (m == QLatin1String("Shift")) f |= FSHIFT;
    else if (m == QLatin1String("Alt")) f |= FALT;
    else return false;
  }
  const QString k = parts.back().trimmed();
  int vk = 0;
  if (k.size() == 1 && (k[0].isDigit() || (k[0] >= QLatin1Char('A') && k[0] <= QLatin1Char('Z')))) {
    // Virtual key codes of digits and capital letters equal their character codes, so "A" gives
    // 65. A lower-case letter is refused.
    vk = k[0].unicode();
  } else if (k.size() >= 2 && k[0] == QLatin1Char('F') && k.mid(1).toInt() >= 1 && k.mid(1).toInt() <= 24) {
    // "F5" gives VK_F1 + 4. "F25" fails the range test, is not among the names either, and is
    // refused.
    vk = VK_F1 + k.mid(1).toInt() - 1;
  } else if (auto it = named.find(k); it != named.end()) {
    vk = it->second;
  } else {
    return false;
  }
  *flags = f;
  *key = static_cast<WORD>(vk);
  return true;
}

}  // namespace kit
