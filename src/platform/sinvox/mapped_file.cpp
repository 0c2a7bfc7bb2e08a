/*
 * Lets only regular files through to be read or mapped; a MappedFile takes its descriptor from
 * OpenRegularFile and owns the mapping until it is destroyed.
 */
#include "mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace sinvox {

int OpenRegularFile(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return -1;
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (fd < 0) return -1;
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode)) return fd;
  ::close(fd);
  return -1;
}

MappedFile::~MappedFile() {
  // Views taken from bytes() dangle from here on.
  if (!bytes_.empty()) ::munmap(const_cast<char*>(bytes_.data()), bytes_.size());
}

bool MappedFile::Open(const std::string& path) {
  const int fd = OpenRegularFile(path);
  if (fd < 0) return false;
  struct stat status {};
  bool opened = ::fstat(fd, &status) == 0;
  // mmap refuses a length of zero, so an empty file counts as opened, with bytes_ left empty and
  // nothing to unmap.
  if (opened && status.st_size > 0) {
    void* map = ::mmap(nullptr, size_t(status.st_size), PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    opened = map != MAP_FAILED;
    if (opened) bytes_ = {static_cast<const char*>(map), size_t(status.st_size)};
  }
  ::close(fd);
  // The mapping stays valid without its descriptor.
  return opened;
}

}  // namespace sinvox
