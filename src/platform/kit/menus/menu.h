// Menus: the menu bar and popups from the resource description or built at
// run time, items by position or command id, marks, enabling, and tracking a
// popup with the owner receiving the chosen command.
#pragma once

#include <memory>
#include <vector>

#include "cstring.h"
#include "wnd.h"

struct HMENU__;
using HMENU = HMENU__*;

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;
constexpr UINT MFT_RADIOCHECK = 0x0200;
constexpr UINT TPM_LEFTBUTTON = 0x0000;
constexpr UINT TPM_RIGHTBUTTON = 0x0002;
constexpr UINT TPM_LEFTALIGN = 0x0000;
constexpr UINT TPM_TOPALIGN = 0x0000;
constexpr UINT TPM_NONOTIFY = 0x0080;
constexpr UINT TPM_RETURNCMD = 0x0100;
constexpr UINT WM_INITMENU = 0x0116;
constexpr UINT WM_INITMENUPOPUP = 0x0117;

class CMenu {
public:
  CMenu() = default;
  // A menu object owns what it loaded or created and destroys it with
  // itself; the objects GetSubMenu and FromHandle give are the kit's.
  ~CMenu();
  CMenu(const CMenu&) = delete;
  CMenu& operator=(const CMenu&) = delete;

  operator HMENU() const { return m_hMenu; }
  HMENU GetSafeHmenu() const { return m_hMenu; }
  static CMenu* FromHandle(HMENU menu);

  // The menu of the resource description by id; FALSE when it has none.
  BOOL LoadMenu(UINT id);
  BOOL CreateMenu();
  BOOL CreatePopupMenu();
  BOOL DestroyMenu();
  // Takes over a handle (the object then destroys it) or gives it up.
  BOOL Attach(HMENU menu);
  HMENU Detach();

  UINT GetMenuItemCount() const;
  // The command of the item at a position; -1 (as UINT) for a popup or a
  // position past the end, 0 for a separator.
  UINT GetMenuItemID(int position) const;
  CMenu* GetSubMenu(int position) const;
  int GetMenuString(UINT item, CString& text, UINT flags) const;
  UINT GetMenuState(UINT item, UINT flags) const;

  // MF_POPUP takes the popup's handle as the id; the menu then owns it.
  BOOL AppendMenu(UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
  BOOL InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup = 0, LPCTSTR text = nullptr);
  // DeleteMenu destroys a popup item's menu, RemoveMenu only detaches it.
  // By command, the item is looked for in the submenus too.
  BOOL DeleteMenu(UINT item, UINT flags);
  BOOL RemoveMenu(UINT item, UINT flags);
  // Answer the previous state, or (UINT)-1 for an item that is not there.
  UINT CheckMenuItem(UINT item, UINT flags);
  UINT EnableMenuItem(UINT item, UINT flags);
  // Marks `check` with a radio mark and clears the others of first..last.
  BOOL CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags);

  // Shows the popup at the screen point, modally. Without TPM_RETURNCMD the
  // chosen command goes to the owner as WM_COMMAND (high word 0, no control)
  // before the call returns, and the answer is TRUE when one was chosen;
  // with it, the command is answered and nothing is sent. The owner gets
  // WM_INITMENUPOPUP for the popup first.
  BOOL TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT rect = nullptr);

private:
  HMENU m_hMenu = nullptr;
  bool m_owned = true;
  friend struct MenuAccess;
};

// The menu bar of a top-level window: the window does not own it.
BOOL SetMenu(HWND wnd, HMENU menu);
HMENU GetMenu(HWND wnd);
BOOL DrawMenuBar(HWND wnd);
BOOL DestroyMenu(HMENU menu);

namespace kit {

// A popup about to be tracked, as tests see it (testing/answers.h): the menu,
// the point and the flags.
struct PopupRequest {
  HMENU menu;
  POINT point;
  UINT flags;
  HWND owner;
};

// The menus of the resource description, read from the skin file's <menu>
// elements; replaces what was read before.
struct MenuItemResource {
  UINT flags;
  UINT id;
  CString text;
  std::vector<MenuItemResource> items;  // a popup's
};
void SetMenuResources(std::vector<std::pair<UINT, std::vector<MenuItemResource>>> menus);

}  // namespace kit
