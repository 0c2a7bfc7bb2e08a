// The standard mouse notification record behind an NMHDR (NM_CLICK and the
// like): the item, its data, the point in the sender's client coordinates.
#pragma once

#include "geometry.h"
#include "win_types.h"

struct NMMOUSE {
  NMHDR hdr;
  UINT_PTR dwItemSpec;
  UINT_PTR dwItemData;
  POINT pt;
  LPARAM dwHitInfo;
};
