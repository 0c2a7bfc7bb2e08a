// Accelerator tables of the resource description, by id, and their
// translation of key presses into WM_COMMAND (high word 1).
#pragma once

#include <QString>
#include <vector>

#include "wnd.h"

struct HACCEL__;
using HACCEL = HACCEL__*;
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;
  WORD cmd;
};

// The table of the resource description by id, or null. Tables live as
// long as the resources; nothing needs to free them.
HACCEL LoadAccelerators(HINSTANCE instance, LPCTSTR id);
// For a key press (WM_KEYDOWN or WM_SYSKEYDOWN) that matches an entry, with
// Ctrl, Shift and Alt exactly as the entry asks: sends WM_COMMAND with the
// command in the low word and 1 in the high word to `wnd` and answers
// non-zero. When the window has a menu bar it first hears WM_INITMENU and
// WM_INITMENUPOPUP for the command's popup; a command whose item is then
// disabled is refused (nothing sent, 0), as on Windows.
int TranslateAccelerator(HWND wnd, HACCEL table, MSG* msg);

namespace kit {
void SetAcceleratorResources(std::vector<std::pair<UINT, std::vector<ACCEL>>> tables);
// "Ctrl+Shift+S", "Alt+Backspace", "F2", "Delete", "A": the flags and the
// virtual key; false for a text it does not know.
bool ParseAcceleratorKeys(const QString& text, BYTE* flags, WORD* key);
}  // namespace kit
