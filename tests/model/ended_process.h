// The id of a process that has run and ended: what a write killed mid-way
// leaves its name to.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <string>

inline std::string EndedProcessId() {
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  return std::to_string(child);
}
