#pragma once

#include <cstdio>
#include <string>

namespace lexcut {

// The library's callers see problems only as null results; the reason goes
// to standard error, as cppjieba's own log does.
inline void ReportError(const std::string& message) { std::fprintf(stderr, "lexcut: %s\n", message.c_str()); }

}  // namespace lexcut
