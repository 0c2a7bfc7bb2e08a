#include "import_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "ansi_text.h"

namespace {

class FileDescriptor {
public:
  explicit FileDescriptor(int fd) : m_fd(fd) {}
  ~FileDescriptor() {
    if (m_fd >= 0) ::close(m_fd);
  }
  FileDescriptor(const FileDescriptor&) = delete;
  FileDescriptor& operator=(const FileDescriptor&) = delete;

  int get() const { return m_fd; }

private:
  int m_fd;
};

// Reads exactly size bytes, or fails.
bool ReadAll(int fd, std::uint8_t* out, std::size_t size) {
  while (size > 0) {
    const ssize_t got = ::read(fd, out, size);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out += got;
    size -= static_cast<std::size_t>(got);
  }
  return true;
}

}  // namespace

bool ReadFileBytes(std::u16string_view path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  const std::string name = ToUtf8(path);
  // Opening a device can act on it, so only a regular file is opened; and
  // without O_NONBLOCK, a FIFO put in its place meanwhile would wait for a
  // writer forever. What was opened is checked again.
  struct stat status {};
  if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  FileDescriptor file(::open(name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (file.get() < 0) return false;
  if (::fstat(file.get(), &status) != 0 || !S_ISREG(status.st_mode)) return false;
  if (status.st_size < 0 || static_cast<std::uintmax_t>(status.st_size) > maxBytes) return false;
  bytes.resize(static_cast<std::size_t>(status.st_size));
  if (!ReadAll(file.get(), bytes.data(), bytes.size())) {
    bytes.clear();
    return false;
  }
  return true;
}
