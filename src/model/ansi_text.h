// Conversions between the program's UTF-16 text and the ANSI code page of
// its files and engine (GBK, code page 936). A character the target cannot
// hold becomes "?"; nothing is dropped silently.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

// Length in bytes of the text in the ANSI code page, without terminator.
int GetAnsiLength(std::u16string_view text);
// Converts the text into the first n bytes of buffer (which holds n + 1)
// and writes a terminator at byte n.
void CopyToAnsi(std::u16string_view text, int n, char* buffer);
// The wide string takes the converted ANSI text.
void AssignAnsi(const char* ansi, std::u16string& wide);
// Buffer forms, terminator included; the text is cut to fit the capacity
// (in units or bytes, terminator counted) without splitting a character.
void AnsiToWide(const char* ansi, char16_t* wide, std::size_t capacity);
void WideToAnsi(const char16_t* wide, char* ansi, std::size_t capacity);

std::string ToAnsi(std::u16string_view text);
// The same; exact tells whether every character had a form in the code
// page, so that none became "?".
std::string ToAnsi(std::u16string_view text, bool& exact);
std::u16string FromAnsi(std::string_view ansi);

// File names are UTF-8 on this system; a path is converted when it is opened.
std::string ToUtf8(std::u16string_view text);
std::u16string FromUtf8(std::string_view text);
// The same; exact tells whether the text was valid UTF-8 throughout.
std::u16string FromUtf8(std::string_view text, bool& exact);
std::FILE* OpenFile(std::u16string_view path, const char* mode);
// Whether the file opens for reading.
bool CanOpenFile(std::u16string_view path);
