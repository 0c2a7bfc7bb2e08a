#include "import_file.h"

#include "ansi_text.h"

#include <cstdio>
#include <memory>

namespace {

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

// Size of a seekable file, or -1.
long fileSize(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return -1;
  long size = std::ftell(file);
  if (std::fseek(file, 0, SEEK_SET) != 0) return -1;
  return size;
}

}  // namespace

bool ReadFileBytes(std::u16string_view path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  std::unique_ptr<std::FILE, FileCloser> file(OpenFile(path, "rb"));
  if (!file) return false;
  long size = fileSize(file.get());
  if (size < 0 || static_cast<unsigned long>(size) > maxBytes) return false;
  bytes.resize(static_cast<std::size_t>(size));
  if (std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
    bytes.clear();
    return false;
  }
  return true;
}
