// The skin kit's event handler: a table of entries that a window offers each
// message to after its own window procedure and before its message map.
#pragma once

#include <vector>

#include "win_types.h"

class CWnd;

namespace LibUIDK {

class CUIWndHandler;

// One entry: a message; WM_COMMAND with a notification code and an id range;
// or WM_NOTIFY with a code and a sender id range.
struct UIWNDHANDLERENTRY {
  using Fn = int (CUIWndHandler::*)(CWnd* pWnd, WPARAM wParam, LPARAM lParam);
  UINT message;
  UINT code;
  UINT idFirst;
  UINT idLast;
  Fn pfn;
};

class CUIWndHandler {
public:
  explicit CUIWndHandler(UINT skinWindowId = 0) : m_skinWindowId(skinWindowId) {}
  virtual ~CUIWndHandler() = default;

  UINT GetSkinWindowId() const { return m_skinWindowId; }
  virtual const std::vector<UIWNDHANDLERENTRY>& GetHandlerTable() const;

  // Offers a message to the table from its last entry to its first. Every
  // matching entry runs until one answers non-zero, which ends the message;
  // `handled` tells whether that happened.
  LRESULT Dispatch(CWnd* pWnd, UINT message, WPARAM wParam, LPARAM lParam, bool& handled);

  template <class T>
  static UIWNDHANDLERENTRY Message(UINT message, int (T::*fn)(CWnd*, WPARAM, LPARAM)) {
    return {message, 0, 0, 0, static_cast<UIWNDHANDLERENTRY::Fn>(fn)};
  }
  template <class T>
  static UIWNDHANDLERENTRY Command(UINT id, int (T::*fn)(CWnd*, WPARAM, LPARAM), UINT code = 0) {
    return {WM_COMMAND, code, id, id, static_cast<UIWNDHANDLERENTRY::Fn>(fn)};
  }
  template <class T>
  static UIWNDHANDLERENTRY CommandRange(UINT first, UINT last, int (T::*fn)(CWnd*, WPARAM, LPARAM)) {
    return {WM_COMMAND, 0, first, last, static_cast<UIWNDHANDLERENTRY::Fn>(fn)};
  }
  template <class T>
  static UIWNDHANDLERENTRY Notify(UINT code, UINT id, int (T::*fn)(CWnd*, WPARAM, LPARAM)) {
    return {WM_NOTIFY, code, id, id, static_cast<UIWNDHANDLERENTRY::Fn>(fn)};
  }

  // An entry that answers 0 and does nothing.
  int Empty(CWnd*, WPARAM, LPARAM) { return 0; }

private:
  UINT m_skinWindowId;
};

}  // namespace LibUIDK
