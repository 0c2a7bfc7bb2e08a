// The Win32 vocabulary the program is written in: handle and parameter types,
// message numbers and the packing macros, with Win32's own values.
#pragma once

#include <cstdint>

using UINT = std::uint32_t;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using BOOL = int;
using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using LONG = std::int32_t;
using UINT_PTR = std::uintptr_t;
using INT_PTR = std::intptr_t;
using LONG_PTR = std::intptr_t;

// Left incomplete, so HWND is an opaque type of its own. The message core fills it with a counted
// number, not an address, and it must not be dereferenced.
struct HWND__;
using HWND = HWND__*;

constexpr BOOL TRUE = 1;
constexpr BOOL FALSE = 0;

// Bits above the low 32 are ignored by both halves: 0x00050002 gives 2 here and 5 from HIWORD.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
// The high half is widened to DWORD before the shift; as a WORD it would be promoted to int, and
// 0x8000 would be shifted into the sign bit.
constexpr DWORD MAKELONG(WORD lo, WORD hi) { return static_cast<DWORD>(lo) | (static_cast<DWORD>(hi) << 16); }
// Where LPARAM has 64 bits the upper 32 come out zero, so a packed negative coordinate does not
// make the whole value negative.
constexpr LPARAM MAKELPARAM(WORD lo, WORD hi) { return static_cast<LPARAM>(MAKELONG(lo, hi)); }
constexpr WPARAM MAKEWPARAM(WORD lo, WORD hi) { return static_cast<WPARAM>(MAKELONG(lo, hi)); }
// Signed coordinates packed by MAKELPARAM.
constexpr int GET_X_LPARAM(LPARAM l) { return static_cast<short>(LOWORD(static_cast<std::uintptr_t>(l))); }
// The cast to short brings the sign back: a y of -3 travels as 0xFFFD and returns as -3, where
// HIWORD alone gives 65533.
constexpr int GET_Y_LPARAM(LPARAM l) { return static_cast<short>(HIWORD(static_cast<std::uintptr_t>(l))); }

// Window messages.
constexpr UINT WM_NULL = 0x0000;
constexpr UINT WM_CREATE = 0x0001;
constexpr UINT WM_DESTROY = 0x0002;
constexpr UINT WM_MOVE = 0x0003;
constexpr UINT WM_SIZE = 0x0005;
constexpr UINT WM_ACTIVATE = 0x0006;
constexpr UINT WM_SETFOCUS = 0x0007;
constexpr UINT WM_KILLFOCUS = 0x0008;
constexpr UINT WM_ENABLE = 0x000A;
constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_PAINT = 0x000F;
constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_QUIT = 0x0012;
constexpr UINT WM_ERASEBKGND = 0x0014;
constexpr UINT WM_SHOWWINDOW = 0x0018;
constexpr UINT WM_CANCELMODE = 0x001F;
constexpr UINT WM_SETCURSOR = 0x0020;
constexpr UINT WM_GETMINMAXINFO = 0x0024;
constexpr UINT WM_NOTIFY = 0x004E;
constexpr UINT WM_NCDESTROY = 0x0082;
constexpr UINT WM_KEYDOWN = 0x0100;
constexpr UINT WM_KEYUP = 0x0101;
constexpr UINT WM_CHAR = 0x0102;
constexpr UINT WM_SYSKEYDOWN = 0x0104;
constexpr UINT WM_SYSKEYUP = 0x0105;
constexpr UINT WM_INITDIALOG = 0x0110;
constexpr UINT WM_COMMAND = 0x0111;
constexpr UINT WM_SYSCOMMAND = 0x0112;
constexpr UINT WM_TIMER = 0x0113;
constexpr UINT WM_HSCROLL = 0x0114;
constexpr UINT WM_VSCROLL = 0x0115;
constexpr UINT WM_MOUSEMOVE = 0x0200;
constexpr UINT WM_LBUTTONDOWN = 0x0201;
constexpr UINT WM_LBUTTONUP = 0x0202;
constexpr UINT WM_LBUTTONDBLCLK = 0x0203;
constexpr UINT WM_RBUTTONDOWN = 0x0204;
constexpr UINT WM_RBUTTONUP = 0x0205;
constexpr UINT WM_RBUTTONDBLCLK = 0x0206;
constexpr UINT WM_MBUTTONDOWN = 0x0207;
constexpr UINT WM_MBUTTONUP = 0x0208;
constexpr UINT WM_MBUTTONDBLCLK = 0x0209;
constexpr UINT WM_MOUSEWHEEL = 0x020A;
constexpr UINT WM_CAPTURECHANGED = 0x0215;
constexpr UINT WM_EXITSIZEMOVE = 0x0232;
constexpr UINT WM_DROPFILES = 0x0233;
constexpr UINT WM_MOUSELEAVE = 0x02A3;
constexpr UINT WM_CLIPBOARDUPDATE = 0x031D;
// From here to 0x7FFF the meaning belongs to the window's class, so the same number can mean
// different things to different controls.
constexpr UINT WM_USER = 0x0400;
constexpr UINT WM_APP = 0x8000;

// Progress bar messages; the engine's threads post them, so they live here.
constexpr UINT PBM_SETRANGE = WM_USER + 1;
constexpr UINT PBM_SETPOS = WM_USER + 2;
// Takes the limits in wParam and lParam, while PBM_SETRANGE packs both into lParam with 16 bits
// each.
constexpr UINT PBM_SETRANGE32 = WM_USER + 6;
constexpr UINT PBM_GETPOS = WM_USER + 8;

// More window messages the kit sends.
constexpr UINT WM_NCCREATE = 0x0081;
// Equal to WM_KEYDOWN: this and WM_KEYLAST are inclusive bounds for a range test, and a switch
// cannot list both names.
constexpr UINT WM_KEYFIRST = 0x0100;
constexpr UINT WM_DEADCHAR = 0x0103;
constexpr UINT WM_KEYLAST = 0x0109;
constexpr UINT WM_MOUSEFIRST = 0x0200;
// WM_MOUSELEAVE (0x02A3) and WM_CAPTURECHANGED (0x0215) lie outside these bounds and need their
// own test.
constexpr UINT WM_MOUSELAST = 0x020E;
constexpr UINT WM_ENTERSIZEMOVE = 0x0231;

// WM_SIZE kinds.
constexpr WPARAM SIZE_RESTORED = 0;
constexpr WPARAM SIZE_MINIMIZED = 1;
constexpr WPARAM SIZE_MAXIMIZED = 2;

// Key-state flags of mouse messages.
constexpr WPARAM MK_LBUTTON = 0x0001;
// The flags are single bits that combine: the left button with Shift is 0x0005.
constexpr WPARAM MK_RBUTTON = 0x0002;
constexpr WPARAM MK_SHIFT = 0x0004;
constexpr WPARAM MK_CONTROL = 0x0008;
constexpr WPARAM MK_MBUTTON = 0x0010;
// One wheel notch, so a turn of 240 is two notches; fine wheels may report less than one.
constexpr int WHEEL_DELTA = 120;

// Virtual keys.
constexpr int VK_LBUTTON = 0x01;
constexpr int VK_RBUTTON = 0x02;
constexpr int VK_MBUTTON = 0x04;
constexpr int VK_BACK = 0x08;
constexpr int VK_TAB = 0x09;
constexpr int VK_RETURN = 0x0D;
constexpr int VK_SHIFT = 0x10;
constexpr int VK_CONTROL = 0x11;
// The Alt key.
constexpr int VK_MENU = 0x12;
constexpr int VK_PAUSE = 0x13;
constexpr int VK_CAPITAL = 0x14;
constexpr int VK_ESCAPE = 0x1B;
constexpr int VK_SPACE = 0x20;
// Page Up; VK_NEXT is Page Down.
constexpr int VK_PRIOR = 0x21;
constexpr int VK_NEXT = 0x22;
constexpr int VK_END = 0x23;
constexpr int VK_HOME = 0x24;
constexpr int VK_LEFT = 0x25;
constexpr int VK_UP = 0x26;
constexpr int VK_RIGHT = 0x27;
constexpr int VK_DOWN = 0x28;
constexpr int VK_INSERT = 0x2D;
constexpr int VK_DELETE = 0x2E;
// Digit n of the number pad is VK_NUMPAD0 + n, ending at 0x69 just below VK_MULTIPLY. Main-row
// digits and letters use their ASCII capitals and digits as codes.
constexpr int VK_NUMPAD0 = 0x60;
constexpr int VK_MULTIPLY = 0x6A;
constexpr int VK_ADD = 0x6B;
constexpr int VK_SUBTRACT = 0x6D;
constexpr int VK_DECIMAL = 0x6E;
constexpr int VK_DIVIDE = 0x6F;
// The function keys are consecutive: F5 is VK_F1 + 4, or 0x74.
constexpr int VK_F1 = 0x70;
// The numbered OEM keys carry other characters on other layouts; those noted here are the US ones.
constexpr int VK_OEM_1 = 0xBA;       // ;:
constexpr int VK_OEM_PLUS = 0xBB;    // =+
constexpr int VK_OEM_COMMA = 0xBC;   // ,<
constexpr int VK_OEM_MINUS = 0xBD;   // -_
constexpr int VK_OEM_PERIOD = 0xBE;  // .>
constexpr int VK_OEM_2 = 0xBF;       // /?
constexpr int VK_OEM_3 = 0xC0;       // `~
constexpr int VK_OEM_4 = 0xDB;       // [{
constexpr int VK_OEM_5 = 0xDC;       // backslash
constexpr int VK_OEM_6 = 0xDD;       // ]}
constexpr int VK_OEM_7 = 0xDE;       // '"

// Window styles.
constexpr DWORD WS_OVERLAPPED = 0x00000000;
// Bit 31, which is why styles need an unsigned type.
constexpr DWORD WS_POPUP = 0x80000000;
constexpr DWORD WS_CHILD = 0x40000000;
constexpr DWORD WS_MINIMIZE = 0x20000000;
constexpr DWORD WS_VISIBLE = 0x10000000;
constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_CLIPSIBLINGS = 0x04000000;
constexpr DWORD WS_CLIPCHILDREN = 0x02000000;
constexpr DWORD WS_MAXIMIZE = 0x01000000;
// Two bits, one of them WS_BORDER. Test for it with (style & WS_CAPTION) == WS_CAPTION, since a
// non-zero result alone is also true for a window with only a border.
constexpr DWORD WS_CAPTION = 0x00C00000;
constexpr DWORD WS_BORDER = 0x00800000;
constexpr DWORD WS_VSCROLL = 0x00200000;
constexpr DWORD WS_HSCROLL = 0x00100000;
constexpr DWORD WS_SYSMENU = 0x00080000;
constexpr DWORD WS_THICKFRAME = 0x00040000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
// Shares its bit with WS_GROUP, as WS_MAXIMIZEBOX does with WS_TABSTOP; which one is meant depends
// on whether the window is a control or has a caption.
constexpr DWORD WS_MINIMIZEBOX = 0x00020000;
constexpr DWORD WS_MAXIMIZEBOX = 0x00010000;
// Adds up to 0x00CF0000.
constexpr DWORD WS_OVERLAPPEDWINDOW =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;
// Belongs to the extended style, a separate word; do not combine it with the WS_ values above.
constexpr DWORD WS_EX_ACCEPTFILES = 0x00000010;

// Class styles.
constexpr UINT CS_VREDRAW = 0x0001;
constexpr UINT CS_HREDRAW = 0x0002;
// In Win32, windows of a class without this style get a second plain press instead of a
// double-click message.
constexpr UINT CS_DBLCLKS = 0x0008;

// Show commands.
constexpr int SW_HIDE = 0;
constexpr int SW_SHOWNORMAL = 1;
constexpr int SW_SHOWMINIMIZED = 2;
constexpr int SW_SHOWMAXIMIZED = 3;
constexpr int SW_SHOWNOACTIVATE = 4;
constexpr int SW_SHOW = 5;
constexpr int SW_MINIMIZE = 6;
constexpr int SW_RESTORE = 9;

// Hit-test codes.
constexpr int HTNOWHERE = 0;
constexpr int HTCLIENT = 1;
constexpr int HTCAPTION = 2;
// The border codes run from 10 to 17 without a gap, so HTLEFT to HTBOTTOMRIGHT can be tested as
// one range.
constexpr int HTLEFT = 10;
constexpr int HTRIGHT = 11;
constexpr int HTTOP = 12;
constexpr int HTTOPLEFT = 13;
constexpr int HTTOPRIGHT = 14;
constexpr int HTBOTTOM = 15;
constexpr int HTBOTTOMLEFT = 16;
constexpr int HTBOTTOMRIGHT = 17;

// Scroll codes of WM_HSCROLL / WM_VSCROLL.
constexpr int SB_LINEUP = 0;
// Left and right names repeat the up and down values; the message, WM_HSCROLL or WM_VSCROLL, tells
// the axis.
constexpr int SB_LINELEFT = 0;
constexpr int SB_LINEDOWN = 1;
constexpr int SB_LINERIGHT = 1;
constexpr int SB_PAGEUP = 2;
constexpr int SB_PAGELEFT = 2;
constexpr int SB_PAGEDOWN = 3;
constexpr int SB_PAGERIGHT = 3;
// With this code and SB_THUMBTRACK the high word holds the position, limited to 16 bits.
constexpr int SB_THUMBPOSITION = 4;
constexpr int SB_THUMBTRACK = 5;
constexpr int SB_TOP = 6;
constexpr int SB_LEFT = 6;
constexpr int SB_BOTTOM = 7;
constexpr int SB_RIGHT = 7;
constexpr int SB_ENDSCROLL = 8;
// Names a scroll bar, not a scroll code, although the value equals SB_LINEUP.
constexpr int SB_HORZ = 0;
constexpr int SB_VERT = 1;

// RedrawWindow flags.
constexpr UINT RDW_INVALIDATE = 0x0001;
constexpr UINT RDW_INTERNALPAINT = 0x0002;
constexpr UINT RDW_ERASE = 0x0004;
// The opposite of RDW_INVALIDATE; one call uses one or the other.
constexpr UINT RDW_VALIDATE = 0x0008;
constexpr UINT RDW_NOINTERNALPAINT = 0x0010;
constexpr UINT RDW_NOERASE = 0x0020;
constexpr UINT RDW_NOCHILDREN = 0x0040;
constexpr UINT RDW_ALLCHILDREN = 0x0080;
constexpr UINT RDW_UPDATENOW = 0x0100;
constexpr UINT RDW_ERASENOW = 0x0200;
constexpr UINT RDW_FRAME = 0x0400;
constexpr UINT RDW_NOFRAME = 0x0800;

// WM_COMMAND notification codes and the WM_NOTIFY header.
constexpr WORD BN_CLICKED = 0;
// Travels in the high word of WM_COMMAND's wParam above the control's id: EN_CHANGE from control 7
// is 0x03000007.
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
// These codes count down from zero in an unsigned type, so -2 is 0xFFFFFFFE; compare them as UINT.
constexpr UINT NM_CLICK = static_cast<UINT>(-2);
constexpr UINT NM_DBLCLK = static_cast<UINT>(-3);
constexpr UINT NM_RCLICK = static_cast<UINT>(-5);
constexpr UINT NM_RELEASEDCAPTURE = static_cast<UINT>(-16);

// Larger notification structures start with this header, so a WM_NOTIFY handler can read code
// through lParam before it knows which structure it has.
struct NMHDR {
  HWND hwndFrom;
  UINT_PTR idFrom;
  UINT code;
};

// WM_SYSCOMMAND codes.
constexpr WPARAM SC_CLOSE = 0xF060;

// Stock cursors (the values of the system's resource ids).
using LPCTSTR = const char16_t*;
using LPTSTR = char16_t*;
// The cursor ids stay below 0x10000, as IS_INTRESOURCE requires.
constexpr std::uintptr_t IDC_ARROW_ID = 32512;
constexpr std::uintptr_t IDC_IBEAM_ID = 32513;
constexpr std::uintptr_t IDC_WAIT_ID = 32514;
constexpr std::uintptr_t IDC_CROSS_ID = 32515;
constexpr std::uintptr_t IDC_SIZENWSE_ID = 32642;
constexpr std::uintptr_t IDC_SIZENESW_ID = 32643;
constexpr std::uintptr_t IDC_SIZEWE_ID = 32644;
constexpr std::uintptr_t IDC_SIZENS_ID = 32645;
constexpr std::uintptr_t IDC_SIZEALL_ID = 32646;
constexpr std::uintptr_t IDC_NO_ID = 32648;
constexpr std::uintptr_t IDC_HAND_ID = 32649;
// A number dressed as a string pointer; reading characters through it is invalid, so check
// IS_INTRESOURCE first.
inline LPCTSTR MAKEINTRESOURCE(std::uintptr_t id) { return reinterpret_cast<LPCTSTR>(id); }
// Also true for a null pointer, whose upper bits are zero too.
inline bool IS_INTRESOURCE(LPCTSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
// Macros, because the reinterpret_cast in MAKEINTRESOURCE cannot be part of a constexpr value.
#define IDC_ARROW MAKEINTRESOURCE(IDC_ARROW_ID)
#define IDC_IBEAM MAKEINTRESOURCE(IDC_IBEAM_ID)
#define IDC_WAIT MAKEINTRESOURCE(IDC_WAIT_ID)
#define IDC_CROSS MAKEINTRESOURCE(IDC_CROSS_ID)
#define IDC_SIZENWSE MAKEINTRESOURCE(IDC_SIZENWSE_ID)
#define IDC_SIZENESW MAKEINTRESOURCE(IDC_SIZENESW_ID)
#define IDC_SIZEWE MAKEINTRESOURCE(IDC_SIZEWE_ID)
#define IDC_SIZENS MAKEINTRESOURCE(IDC_SIZENS_ID)
#define IDC_SIZEALL MAKEINTRESOURCE(IDC_SIZEALL_ID)
#define IDC_NO MAKEINTRESOURCE(IDC_NO_ID)
#define IDC_HAND MAKEINTRESOURCE(IDC_HAND_ID)
