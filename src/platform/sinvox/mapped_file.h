// Files the engine reads: only regular files are opened, and the dictionary
// tables are mapped read-only so that their bytes are used where they lie.
#pragma once

#include <string>
#include <string_view>

namespace sinvox {

// A descriptor of `path` opened for reading when it names a regular file
// (after links); -1 for anything else. Opening a device can act on it, and
// a FIFO waits for a writer for ever; the open does not wait even for a
// FIFO put in the file's place meanwhile, and what it opened is looked at
// again.
int OpenRegularFile(const std::string& path);

class MappedFile {
public:
  MappedFile() = default;
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;
  ~MappedFile();

  // Maps `path`, once per object; false when it names no regular file or
  // cannot be mapped.
  bool Open(const std::string& path);
  // Empty for an empty file; otherwise they start on a page boundary.
  std::string_view bytes() const { return bytes_; }

private:
  std::string_view bytes_;
};

}  // namespace sinvox
