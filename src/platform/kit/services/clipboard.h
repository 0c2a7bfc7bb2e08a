// The clipboard with formats registered by name, over QClipboard. A
// registered format travels under a private MIME type that carries a token
// of this run of the program, so only this running program reads it back.
#pragma once

#include <cstddef>

#include "wnd.h"

struct HGLOBAL__;
using HGLOBAL = HGLOBAL__*;
using HANDLE = void*;

constexpr UINT GMEM_FIXED = 0x0000;
constexpr UINT GMEM_MOVEABLE = 0x0002;
constexpr UINT GMEM_ZEROINIT = 0x0040;
constexpr UINT GHND = GMEM_MOVEABLE | GMEM_ZEROINIT;

// Memory blocks for the clipboard. Blocks start zeroed; null for size 0.
HGLOBAL GlobalAlloc(UINT flags, std::size_t bytes);
void* GlobalLock(HGLOBAL block);
BOOL GlobalUnlock(HGLOBAL block);
std::size_t GlobalSize(HGLOBAL block);
// Null when freed; a block the clipboard holds is not freed.
HGLOBAL GlobalFree(HGLOBAL block);

// The same name gives the same format for the program's life; 0 for an
// empty name. Formats count from 0xC000 as on Windows.
UINT RegisterClipboardFormat(LPCTSTR name);
// Only one window at a time has the clipboard open; the same window may
// open it again. FALSE when another has it.
BOOL OpenClipboard(HWND owner);
BOOL CloseClipboard();
// The clipboard must be open. EmptyClipboard drops every format.
BOOL EmptyClipboard();
// The clipboard takes the block over; it reaches the system clipboard when
// the clipboard is closed. Null on failure (the block stays the caller's).
HANDLE SetClipboardData(UINT format, HGLOBAL block);
// The clipboard's block of the format, or null; it stays the clipboard's.
HANDLE GetClipboardData(UINT format);
BOOL IsClipboardFormatAvailable(UINT format);
// A listening window is sent WM_CLIPBOARDUPDATE each time what the clipboard
// holds changes: when this program closes it after a change, and when
// another program takes it.
BOOL AddClipboardFormatListener(HWND hwnd);
BOOL RemoveClipboardFormatListener(HWND hwnd);
