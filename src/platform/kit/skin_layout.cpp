#include "skin_layout.h"

#include <algorithm>

namespace kit {

namespace {

// One axis: the near and far edges of a control along it.
void follow(LONG& nearEdge, LONG& farEdge, bool nearAnchored, bool farAnchored, int grown) {
  if (nearAnchored && farAnchored) {
    farEdge += grown;
  } else if (farAnchored) {
    nearEdge += grown;
    farEdge += grown;
  } else if (!nearAnchored) {
    nearEdge += grown / 2;
    farEdge += grown / 2;
  }
}

}  // namespace

CRect AnchoredRect(UINT anchors, const CRect& base, CSize baseSize, CSize size) {
  using namespace LibUIDK;
  CRect r = base;
  follow(r.left, r.right, anchors & ANCHOR_LEFT, anchors & ANCHOR_RIGHT, size.cx - baseSize.cx);
  follow(r.top, r.bottom, anchors & ANCHOR_TOP, anchors & ANCHOR_BOTTOM, size.cy - baseSize.cy);
  // A window smaller than the skin's leaves a stretched control empty, not
  // turned inside out.
  r.right = std::max(r.left, r.right);
  r.bottom = std::max(r.top, r.bottom);
  return r;
}

// A control starts from where it was made (a kind may place itself inside
// the skin's rectangle, as the splitter does) in a window of the skin's size.
void SkinLayout::Add(const LibUIDK::SkinControl& control, CWnd* wnd) {
  Item item{control.anchors, wnd->GetSafeHwnd(), 0, CRect(), CSize(m_size), CRect()};
  if (!Current(item, &item.base)) return;
  item.given = item.base;
  m_items.push_back(item);
}

void SkinLayout::Add(const LibUIDK::SkinControl& control, LibUIDK::CWLWnd* wl) {
  Item item{control.anchors, nullptr, wl->GetSerial(), CRect(), CSize(m_size), CRect()};
  if (!Current(item, &item.base)) return;
  item.given = item.base;
  m_items.push_back(item);
}

bool SkinLayout::Current(const Item& item, CRect* rect) const {
  if (item.wnd) {
    CWnd* wnd = CWnd::FromHandle(item.wnd);
    if (!wnd || !wnd->GetParent()) return false;
    wnd->GetWindowRect(rect);
    wnd->GetParent()->ScreenToClient(rect);
    return true;
  }
  LibUIDK::CWLWnd* wl = LibUIDK::CWLWnd::FromSerial(item.wlSerial);
  if (!wl || !wl->IsCreated()) return false;
  wl->GetRectInParent(rect);
  return true;
}

void SkinLayout::Place(const Item& item, const CRect& rect) const {
  if (item.wnd) {
    if (CWnd* wnd = CWnd::FromHandle(item.wnd)) wnd->MoveWindow(&rect, TRUE);
  } else if (LibUIDK::CWLWnd* wl = LibUIDK::CWLWnd::FromSerial(item.wlSerial)) {
    wl->MoveWindow(&rect, TRUE);
  }
}

void SkinLayout::Resize(SIZE client) {
  const CSize old(m_size);
  m_size = client;
  // Controls the program moved since the last layout start from there; the
  // moves this layout causes (a dock panel placing its children) do not.
  for (Item& item : m_items) {
    CRect now;
    if (Current(item, &now) && now != item.given) {
      item.base = now;
      item.baseSize = old;
    }
  }
  for (const Item& item : m_items) {
    CRect now;
    if (item.anchors == (LibUIDK::ANCHOR_LEFT | LibUIDK::ANCHOR_TOP) || !Current(item, &now)) continue;
    const CRect to = AnchoredRect(item.anchors, item.base, item.baseSize, CSize(client));
    if (to != now) Place(item, to);
  }
  for (Item& item : m_items) Current(item, &item.given);
}

}  // namespace kit
