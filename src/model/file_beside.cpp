/*
 * Creates a uniquely named file next to a target and clears away those that ended processes left
 * there. The creator puts its process id into the name; the sweep parses it back out and deletes
 * an entry only when that process is gone and the entry is a regular file of this user.
 */
#include "file_beside.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <string>
#include <string_view>
#include <system_error>

namespace fs = std::filesystem;

namespace {

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The process of a name "<file>.~<pid>-<n>"; 0 when the name is not one.
pid_t WriterOf(std::string_view name, std::string_view file) {
  if (!name.starts_with(file)) return 0;
  name.remove_prefix(file.size());
  if (!name.starts_with(".~")) return 0;
  name.remove_prefix(2);
  const std::size_t dash = name.find('-');
  if (dash == std::string_view::npos || !AllDigits(name.substr(0, dash)) || !AllDigits(name.substr(dash + 1))) {
    return 0;
  }
  pid_t pid = 0;
  // Digits too large for pid_t make from_chars fail, so the name counts as no match.
  const auto [end, error] = std::from_chars(name.data(), name.data() + dash, pid);
  return error == std::errc() ? pid : 0;
}

// A process of another user is there too; only "no such process" is gone.
bool Runs(pid_t pid) { return ::kill(pid, 0) == 0 || errno != ESRCH; }

bool IsOwnPlainFile(const fs::path& path) {
  // lstat does not follow links, so a symbolic link fails S_ISREG and stays.
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

}  // namespace

std::FILE* CreateFileBeside(const fs::path& target, fs::path& created) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    created = target;
    created += ".~" + std::to_string(::getpid()) + "-" + std::to_string(attempt);
    // Mode x fails on an existing name instead of truncating that file; the next number is then
    // tried, "a.wav.~12-1" after "a.wav.~12-0".
    if (std::FILE* file = std::fopen(created.c_str(), "wbx")) return file;
    if (errno != EEXIST) return nullptr;
  }
  return nullptr;
}

void RemoveLeftoversBeside(const fs::path& target) {
  std::error_code error;
  fs::path real = fs::canonical(target, error);
  if (error) real = target;
  const std::string file = real.filename().string();
  const fs::path folder = real.has_parent_path() ? real.parent_path() : fs::path(".");
  for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const fs::path& path = it->path();
    const pid_t pid = WriterOf(path.filename().string(), file);
    // A failed remove does not stop the sweep: increment sets error anew before the loop tests it.
    if (pid > 0 && !Runs(pid) && IsOwnPlainFile(path)) fs::remove(path, error);
  }
}
