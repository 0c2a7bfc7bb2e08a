// The skin kit's own window messages and windowless notification codes.
#pragma once

#include "win_types.h"

constexpr UINT WM_IUI_INITIALUPDATE = 1147;
constexpr UINT WM_IUI_QUERY_HANDLER = 1161;
constexpr UINT WM_IUI_QUERY_BKBITMAP = 1167;
constexpr UINT WM_IUI_WL_CREATED = 1194;
constexpr UINT WM_IUI_GET_MEMBER = 1218;
constexpr UINT WM_IUI_SPLITTER_MOVED = 1226;
constexpr UINT WM_IUI_GET_TIP_TEXT = 1525;
// A windowless control's mouse message reaches its parent as this base plus the
// message: 6034 move, 6035 left down, 6036 left up, 6037 left double click,
// 6038 right down, 6197 mouse leave. Right-button releases and wheels are not
// forwarded: base + 517 and base + 522 are the two kit messages below.
constexpr UINT WM_IUI_WLMOUSE_BASE = 5522;
constexpr UINT WM_IUI_WLBUTTON_CLICKED = 6039;
constexpr UINT WM_IUI_WL_DRAW = 6044;
constexpr UINT WM_IUI_WL_GET_DRAG_MODE = 6045;

constexpr UINT WLN_MOVED = static_cast<UINT>(-70);
constexpr UINT WLN_MOVING = static_cast<UINT>(-72);
constexpr UINT WLN_BEGIN_DRAG = static_cast<UINT>(-74);
constexpr UINT WLN_END_DRAG = static_cast<UINT>(-75);
constexpr UINT WLN_MOUSE_MESSAGE = static_cast<UINT>(-76);

// Drag mode answered to WM_IUI_WL_GET_DRAG_MODE: the parent holds the drag to
// one axis by rewriting the rectangle of WLN_MOVING.
constexpr LRESULT WLDRAG_ONE_AXIS = 2;
