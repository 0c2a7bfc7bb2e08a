// Paths reach the engine as zero-terminated ANSI text (GBK, code page 936),
// while file names on this system are UTF-8: every path a caller hands in
// goes through here before anything opens it.
#pragma once

#include <optional>
#include <string>

namespace sinvox {

// The UTF-8 name of a GBK path; none for null or text that is not GBK.
std::optional<std::string> Utf8Path(const char* gbk);
// The path as the engine's messages print it: UTF-8, as the terminal reads.
std::string PrintablePath(const char* gbk);

}  // namespace sinvox
