// Skin controls follow their window's size by the anchors the skin gives
// them (skin.h). Each control is placed from a base: its rectangle and the
// window's client size when that rectangle held. The skin's rectangle and
// window size are the first base; a control the program moved itself takes
// its new place as its base at the next layout.
#pragma once

#include <vector>

#include "geometry.h"
#include "skin.h"
#include "wl_wnd.h"
#include "wnd.h"

namespace kit {

class SkinLayout {
public:
  void Start(SIZE skinSize) { m_size = skinSize; }
  void Add(const LibUIDK::SkinControl& control, CWnd* wnd);
  void Add(const LibUIDK::SkinControl& control, LibUIDK::CWLWnd* wl);
  // Places every anchored control for the window's new client size.
  void Resize(SIZE client);
  void Clear() { m_items.clear(); }

private:
  struct Item {
    UINT anchors;
    HWND wnd;                     // a window control, or
    unsigned long long wlSerial;  // a windowless one
    CRect base;
    CSize baseSize;
    CRect given;  // where the last layout put it
  };
  bool Current(const Item& item, CRect* rect) const;
  void Place(const Item& item, const CRect& rect) const;
  std::vector<Item> m_items;
  SIZE m_size{0, 0};
};

// The rectangle anchored edges give a control placed at `base` in a client
// of `baseSize`, once the client is `size`.
CRect AnchoredRect(UINT anchors, const CRect& base, CSize baseSize, CSize size);

}  // namespace kit
