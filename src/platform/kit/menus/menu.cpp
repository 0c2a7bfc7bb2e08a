/*
 * Keeps menus as plain item trees behind HMENU handles and builds Qt menus from them only for
 * display. A set of live handles guards the lookups, so a handle to a destroyed menu is recognised
 * without being dereferenced. CMenu methods edit the tree; a popup is filled from it each time it
 * opens, after the owner has handled WM_INITMENUPOPUP, while a window's bar is refilled by SetMenu
 * and DrawMenuBar. Choices come back as WM_COMMAND, or as the return value of TrackPopupMenu.
 */
#include "menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <map>
#include <set>

#include "app.h"
#include "control_wnd.h"
#include "kit_widget.h"
#include "seam.h"

// One menu. It owns the popups its items name: destroying it destroys them too. For an item
// without a submenu, popup is null.
struct HMENU__ {
  struct Item {
    UINT flags;
    UINT id;
    CString text;
    HMENU popup;
  };
  std::vector<Item> items;
  CMenu view;  // the kit's object for GetSubMenu and FromHandle
};

// Points the embedded view at its own menu. The view must not own it, or deleting the menu would
// run DestroyMenu again from the view's destructor.
struct MenuAccess {
  static void MakeView(HMENU menu) {
    menu->view.m_hMenu = menu;
    menu->view.m_owned = false;
  }
};

namespace {

// The registries are never destroyed: a menu object may be a global that
// goes after exit (the main window's menu is one).
std::set<HMENU>& liveMenus() {
  static auto& menus = *new std::set<HMENU>;
  return menus;
}

std::map<UINT, std::vector<kit::MenuItemResource>>& menuResources() {
  static auto& r = *new std::map<UINT, std::vector<kit::MenuItemResource>>;
  return r;
}

// The menu of each window's bar; the bar's widget is in the window's state.
std::map<HWND, HMENU>& menuBars() {
  static auto& bars = *new std::map<HWND, HMENU>;
  return bars;
}

// Looks only at the pointer's value, so it can be asked about null or about a handle whose menu is
// already deleted.
bool isLive(HMENU menu) { return menu && liveMenus().count(menu); }

HMENU newMenu() {
  auto* menu = new HMENU__;
  MenuAccess::MakeView(menu);
  liveMenus().insert(menu);
  return menu;
}

// Null and dead handles are ignored, which lets the loop pass the popup of every item without a
// test. The handle leaves the live set before the recursion, so a menu reached twice is deleted
// once. A window that had the menu as its bar keeps an entry with null, and GetMenu then answers
// null.
void destroyMenu(HMENU menu) {
  if (!isLive(menu)) return;
  liveMenus().erase(menu);
  for (auto& item : menu->items) destroyMenu(item.popup);
  for (auto& [wnd, bar] : menuBars()) {
    if (bar == menu) bar = nullptr;
  }
  delete menu;
}

// Copies the description into a new tree, so menus already built do not change when the resources
// are replaced.
HMENU build(const std::vector<kit::MenuItemResource>& items) {
  HMENU menu = newMenu();
  for (const auto& r : items) {
    const HMENU popup = (r.flags & MF_POPUP) ? build(r.items) : nullptr;
    menu->items.push_back({r.flags, r.id, r.text, popup});
  }
  return menu;
}

// The item an operation names: by position in this menu, or by command here
// or in any submenu; `owner` is the menu that holds it.
HMENU__::Item* findItem(HMENU menu, UINT item, UINT flags, HMENU* owner = nullptr) {
  // The result points into the items vector and holds only until that menu gains or loses an item.
  if (!isLive(menu)) return nullptr;
  if (flags & MF_BYPOSITION) {
    if (item >= menu->items.size()) return nullptr;
    if (owner) *owner = menu;
    return &menu->items[item];
  }
  for (auto& i : menu->items) {
    // Items that open a popup and separators are never found by command, only by position. The
    // first match in depth-first order wins.
    if (!i.popup && !(i.flags & MF_SEPARATOR) && i.id == item) {
      if (owner) *owner = menu;
      return &i;
    }
    if (i.popup) {
      if (auto* found = findItem(i.popup, item, flags, owner)) return found;
    }
  }
  return nullptr;
}

// Shared by DeleteMenu, which also destroys the item's submenu, and RemoveMenu, which leaves the
// submenu alive for whoever holds its handle.
bool takeOut(HMENU menu, UINT item, UINT flags, bool destroy) {
  HMENU owner = nullptr;
  HMENU__::Item* found = findItem(menu, item, flags, &owner);
  if (!found) return false;
  // Read before the erase, which invalidates the item pointer.
  const HMENU popup = found->popup;
  owner->items.erase(owner->items.begin() + (found - owner->items.data()));
  if (destroy) destroyMenu(popup);
  return true;
}

// Id 0 means nothing was chosen, as when a popup is dismissed, and sends nothing. The high word 0
// marks a menu command; accelerators send 1.
void sendCommand(HWND owner, UINT id) {
  if (owner && id) ::SendMessage(owner, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), 0), 0);
}

// Fills a Qt menu from a kit menu; submenus fill when they open, after the
// owner had WM_INITMENUPOPUP to set their marks.
void fill(QMenu* qmenu, HMENU menu, HWND owner, bool sendCommands) {
  // Submenus are filled again at each opening, so the earlier actions have to go first.
  qmenu->clear();
  if (!isLive(menu)) return;
  for (size_t pos = 0; pos < menu->items.size(); ++pos) {
    const HMENU__::Item& item = menu->items[pos];
    if (item.flags & MF_SEPARATOR) {
      qmenu->addSeparator();
      continue;
    }
    const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    if (item.popup) {
      QMenu* sub = qmenu->addMenu(kit::ToQString(item.text));
      sub->setEnabled(enabled);
      const HMENU subMenu = item.popup;
      // The lambda keeps the handle and position rather than the item, because a message handler
      // may change the items vector. If the handler destroys the submenu, fill finds the handle
      // dead and leaves the menu empty.
      QObject::connect(sub, &QMenu::aboutToShow, sub, [sub, subMenu, owner, pos, sendCommands] {
        if (owner) ::SendMessage(owner, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(subMenu), MAKELPARAM(pos, 0));
        fill(sub, subMenu, owner, sendCommands);
      });
      continue;
    }
    QAction* action = qmenu->addAction(kit::ToQString(item.text));
    action->setData(item.id);
    action->setEnabled(enabled);
    // An item is checkable only while it is checked, so a click on an unchecked one does not make
    // Qt set a mark by itself. The marks live in the item flags.
    action->setCheckable(item.flags & MF_CHECKED);
    action->setChecked(item.flags & MF_CHECKED);
    if (sendCommands) {
      const UINT id = item.id;
      QObject::connect(action, &QAction::triggered, action, [owner, id] { sendCommand(owner, id); });
    }
  }
}

UINT runPopup(HMENU menu, POINT point, UINT flags, HWND owner) {
  UINT command = 0;
  // When the hook is set and returns true, its command is taken and no menu is shown.
  if (kit::seam::AnswerPopup && kit::seam::AnswerPopup({menu, point, flags, owner}, &command)) return command;
  QMenu qmenu;
  fill(&qmenu, menu, owner, false);
  // Blocks until the menu closes. The result may be an action of a submenu, and is null if the
  // menu was dismissed.
  QAction* chosen = qmenu.exec(QPoint(point.x, point.y));
  return chosen ? chosen->data().toUInt() : 0;
}

// The pointer on the bar has left the client area: the window hears of it
// as it does of leaving for its non-client bar on Windows.
class KitMenuBar : public QMenuBar {
public:
  explicit KitMenuBar(kit::KitWidget* window) : QMenuBar(window), m_window(window) {}

protected:
  void enterEvent(QEnterEvent* e) override {
    QMenuBar::enterEvent(e);
    // The widget may already be detached from its window, and then there is nobody to tell.
    if (m_window->Owner()) kit::DeliverLeave(m_window);
  }

private:
  kit::KitWidget* m_window;  // the bar's parent, which outlives it
};

void fillMenuBar(QMenuBar* qbar, HMENU menu, HWND wnd) {
  for (size_t pos = 0; pos < menu->items.size(); ++pos) {
    const HMENU__::Item& item = menu->items[pos];
    const bool enabled = !(item.flags & (MF_GRAYED | MF_DISABLED));
    if (item.popup) {
      QMenu* popup = qbar->addMenu(kit::ToQString(item.text));
      popup->setEnabled(enabled);
      const HMENU sub = item.popup;
      // Bar popups stay empty until they first open, then follow the same path as submenus in
      // fill, with commands sent by the actions.
      QObject::connect(popup, &QMenu::aboutToShow, popup, [popup, sub, wnd, pos] {
        ::SendMessage(wnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(sub), MAKELPARAM(pos, 0));
        fill(popup, sub, wnd, true);
      });
    } else if (!(item.flags & MF_SEPARATOR)) {
      QAction* action = qbar->addAction(kit::ToQString(item.text));
      action->setEnabled(enabled);
      const UINT id = item.id;
      QObject::connect(action, &QAction::triggered, action, [wnd, id] { sendCommand(wnd, id); });
    }
  }
}

// The bar takes the strip at the top of the window's widget; the client
// area moves below it or takes the strip back (kit_widget.h).
void rebuildMenuBar(HWND wnd) {
  auto it = menuBars().find(wnd);
  CWnd* window = CWnd::FromHandle(wnd);
  if (it == menuBars().end() || !window || !window->GetWidget()) return;
  kit::KitWidget* widget = window->State().widget;
  // A reference, so that a bar created below is stored in the window's state and reused by the
  // next rebuild.
  QPointer<QMenuBar>& qbar = window->State().menuBar;
  // Taken before the bar is shown, hidden or resized, because ClientTopChanged needs the previous
  // top to compare with.
  const int oldTop = kit::ClientOrigin(window).y();
  if (!qbar) qbar = new KitMenuBar(widget);
  qbar->clear();
  if (isLive(it->second)) {
    fillMenuBar(qbar, it->second, wnd);
    qbar->setGeometry(0, 0, widget->width(), qbar->sizeHint().height());
    qbar->show();
    qbar->raise();
  } else {
    qbar->hide();
  }
  kit::ClientTopChanged(window, oldTop);
}

}  // namespace

namespace kit {

void SetMenuResources(std::vector<std::pair<UINT, std::vector<MenuItemResource>>> menus) {
  menuResources().clear();
  for (auto& [id, items] : menus) menuResources()[id] = std::move(items);
}

}  // namespace kit

CMenu::~CMenu() {
  if (m_owned) DestroyMenu();
}

// The returned object lives inside the menu: the caller does not own it, and it goes when the menu
// is destroyed.
CMenu* CMenu::FromHandle(HMENU menu) { return isLive(menu) ? &menu->view : nullptr; }

BOOL CMenu::LoadMenu(UINT id) {
  auto it = menuResources().find(id);
  // An object that already holds a menu refuses to load another, which would lose the first
  // handle.
  if (m_hMenu || it == menuResources().end()) return FALSE;
  m_hMenu = build(it->second);
  return TRUE;
}

BOOL CMenu::CreateMenu() {
  if (m_hMenu) return FALSE;
  m_hMenu = newMenu();
  return TRUE;
}

BOOL CMenu::CreatePopupMenu() { return CreateMenu(); }

BOOL CMenu::DestroyMenu() {
  if (!m_hMenu) return FALSE;
  destroyMenu(m_hMenu);
  m_hMenu = nullptr;
  return TRUE;
}

BOOL CMenu::Attach(HMENU menu) {
  if (m_hMenu || !isLive(menu)) return FALSE;
  m_hMenu = menu;
  return TRUE;
}

// Gives the handle up without destroying the menu; the destructor then finds nothing to destroy.
HMENU CMenu::Detach() {
  const HMENU menu = m_hMenu;
  m_hMenu = nullptr;
  return menu;
}

UINT CMenu::GetMenuItemCount() const { return isLive(m_hMenu) ? static_cast<UINT>(m_hMenu->items.size()) : 0; }

UINT CMenu::GetMenuItemID(int position) const {
  // A negative position becomes a huge unsigned number and fails the range test, so it answers -1,
  // as an item with a popup does. A separator answers 0.
  const auto* item = findItem(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
  if (!item || item->popup) return static_cast<UINT>(-1);
  return (item->flags & MF_SEPARATOR) ? 0 : item->id;
}

CMenu* CMenu::GetSubMenu(int position) const {
  const auto* item = findItem(m_hMenu, static_cast<UINT>(position), MF_BYPOSITION);
  return item && item->popup ? FromHandle(item->popup) : nullptr;
}

int CMenu::GetMenuString(UINT item, CString& text, UINT flags) const {
  const auto* found = findItem(m_hMenu, item, flags);
  // The text is emptied when the item is not found, so the caller never keeps an old value.
  text = found ? found->text : CString();
  return text.GetLength();
}

UINT CMenu::GetMenuState(UINT item, UINT flags) const {
  const auto* found = findItem(m_hMenu, item, flags);
  return found ? found->flags : static_cast<UINT>(-1);
}

BOOL CMenu::AppendMenu(UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  // The largest position lies past the end of any menu, and InsertMenu takes that as "append".
  return InsertMenu(static_cast<UINT>(-1), flags | MF_BYPOSITION, idOrPopup, text);
}

BOOL CMenu::InsertMenu(UINT position, UINT flags, UINT_PTR idOrPopup, LPCTSTR text) {
  if (!isLive(m_hMenu)) return FALSE;
  const HMENU popup = (flags & MF_POPUP) ? reinterpret_cast<HMENU>(idOrPopup) : nullptr;
  // A submenu must be alive when it is inserted. Its handle is stored, not copied, so from then on
  // it is destroyed along with this menu.
  if ((flags & MF_POPUP) && !isLive(popup)) return FALSE;
  HMENU owner = m_hMenu;
  size_t at = m_hMenu->items.size();
  if (!(flags & MF_BYPOSITION)) {
    // By command, the item may sit in a submenu. `owner` then becomes that submenu, and the new
    // item goes in front of the found one there, not in this menu.
    const HMENU__::Item* before = findItem(m_hMenu, position, MF_BYCOMMAND, &owner);
    if (!before) return FALSE;
    at = static_cast<size_t>(before - owner->items.data());
  } else if (position < at) {
    at = position;
  }
  // MF_BYPOSITION describes the call rather than the item, so it is not stored.
  const UINT kept = flags & ~(MF_BYPOSITION);
  owner->items.insert(owner->items.begin() + static_cast<std::ptrdiff_t>(at),
                      {kept, popup ? 0 : static_cast<UINT>(idOrPopup), CString(text), popup});
  return TRUE;
}

BOOL CMenu::DeleteMenu(UINT item, UINT flags) { return takeOut(m_hMenu, item, flags, true); }

BOOL CMenu::RemoveMenu(UINT item, UINT flags) { return takeOut(m_hMenu, item, flags, false); }

UINT CMenu::CheckMenuItem(UINT item, UINT flags) {
  auto* found = findItem(m_hMenu, item, flags);
  if (!found) return static_cast<UINT>(-1);
  const UINT old = found->flags & MF_CHECKED;
  // Clears the radio mark as well, so an item once set by CheckMenuRadioItem gets an ordinary
  // check. The answer is the previous check state, or -1 without an item.
  found->flags = (found->flags & ~(MF_CHECKED | MFT_RADIOCHECK)) | (flags & MF_CHECKED);
  return old;
}

UINT CMenu::EnableMenuItem(UINT item, UINT flags) {
  auto* found = findItem(m_hMenu, item, flags);
  if (!found) return static_cast<UINT>(-1);
  const UINT old = found->flags & (MF_GRAYED | MF_DISABLED);
  // MF_ENABLED is zero, so passing it clears both bits.
  found->flags = (found->flags & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
  return old;
}

// Both ends of the range are included, and numbers without an item are skipped. With 100, 102 and
// check 101, item 101 gets the radio mark and the other two lose theirs. The answer is false when
// the item to check was not found, though the others are still cleared.
BOOL CMenu::CheckMenuRadioItem(UINT first, UINT last, UINT check, UINT flags) {
  if (!isLive(m_hMenu)) return FALSE;
  bool found = false;
  for (UINT i = first; i <= last; ++i) {
    HMENU__::Item* item = findItem(m_hMenu, i, flags);
    if (!item) continue;
    const bool on = i == check;
    found = found || on;
    item->flags = (item->flags & ~(MF_CHECKED | MFT_RADIOCHECK)) | (on ? MF_CHECKED | MFT_RADIOCHECK : 0);
  }
  return found;
}

BOOL CMenu::TrackPopupMenu(UINT flags, int x, int y, CWnd* owner, LPCRECT) {
  if (!isLive(m_hMenu)) return FALSE;
  // A QMenu is a widget and cannot be created before the Qt application exists.
  kit::EnsureApplication();
  const HWND ownerWnd = owner ? owner->GetSafeHwnd() : nullptr;
  // Sent before the Qt menu is built, because fill copies texts and states at that moment.
  // Submenus get their own message when they open.
  if (ownerWnd) ::SendMessage(ownerWnd, WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(m_hMenu), 0);
  const UINT chosen = runPopup(m_hMenu, POINT{x, y}, flags, ownerWnd);
  // With TPM_RETURNCMD the caller gets the id and no WM_COMMAND is sent; 0 means nothing was
  // chosen.
  if (flags & TPM_RETURNCMD) return static_cast<BOOL>(chosen);
  // The command is answered before the call returns, while what the caller
  // set up for it still holds.
  sendCommand(ownerWnd, chosen);
  return chosen != 0;
}

BOOL SetMenu(HWND wnd, HMENU menu) {
  // Only a top-level window has a menu bar, as on Windows.
  const CWnd* window = CWnd::FromHandle(wnd);
  if (!window || window->IsChild() || (menu && !isLive(menu))) return FALSE;
  // A null menu is allowed and hides the bar. The menu that was set before is not destroyed.
  menuBars()[wnd] = menu;
  rebuildMenuBar(wnd);
  return TRUE;
}

HMENU GetMenu(HWND wnd) {
  auto it = menuBars().find(wnd);
  return it != menuBars().end() && isLive(it->second) ? it->second : nullptr;
}

// Changes to items directly on the bar show only after this rebuild; items inside popups are read
// afresh at each opening.
BOOL DrawMenuBar(HWND wnd) {
  if (!GetMenu(wnd)) return FALSE;
  rebuildMenuBar(wnd);
  return TRUE;
}

BOOL DestroyMenu(HMENU menu) {
  if (!isLive(menu)) return FALSE;
  destroyMenu(menu);
  return TRUE;
}
