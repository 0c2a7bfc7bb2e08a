// The readers that open a path, on a path the input describes. Its first
// byte picks the reader and what the path names, its second how far past
// the reader's size limit an oversized file reaches; the rest is the file.
// A regular file, or a link to one, reads as its bytes do in memory;
// anything else, and a file over the limit, is refused at once (a FIFO
// without a writer must not block). A project that reads is then saved
// onto the FIFO, which must be refused and left a FIFO.
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "ansi_text.h"
#include "midi.h"
#include "nn_file.h"
#include "project_file.h"
#include "zova_doc.h"

namespace {

namespace fs = std::filesystem;

enum Reader { PROJECT, MIDI, NN, READERS };
enum Kind { REGULAR, LINK, OVERSIZED, FIFO, DEVICE, FOLDER, MISSING, KINDS };

// A folder of this process's own with one node of every kind in it.
class Scratch {
public:
  Scratch() {
    char name[] = "/tmp/file_open_fuzz-XXXXXX";
    if (!::mkdtemp(name)) std::abort();
    m_folder = name;
    fs::create_directory(m_folder / "folder");
    fs::create_symlink(m_folder / "file", m_folder / "link");
    if (::mkfifo(Path(FIFO).c_str(), 0600) != 0) std::abort();
    // A device node takes privileges to make; /dev/null is one too.
    m_device = m_folder / "device";
    if (::mknod(m_device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) m_device = "/dev/null";
  }
  ~Scratch() { fs::remove_all(m_folder); }
  Scratch(const Scratch&) = delete;
  Scratch& operator=(const Scratch&) = delete;

  fs::path Path(Kind kind) const {
    switch (kind) {
      case REGULAR:
      case OVERSIZED:
        return m_folder / "file";
      case LINK:
        return m_folder / "link";
      case FIFO:
        return m_folder / "fifo";
      case DEVICE:
        return m_device;
      case FOLDER:
        return m_folder / "folder";
      default:
        return m_folder / "missing";
    }
  }

  // The file holds the bytes, then zeros up to the length (a sparse file).
  void WriteFile(const std::uint8_t* data, std::size_t size, std::uintmax_t length) const {
    const int fd = ::open(Path(REGULAR).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) std::abort();
    const bool written = ::write(fd, data, size) == static_cast<ssize_t>(size) &&
                         (length <= size || ::ftruncate(fd, static_cast<off_t>(length)) == 0);
    ::close(fd);
    if (!written) std::abort();
  }

private:
  fs::path m_folder;
  fs::path m_device;
};

std::uintmax_t Limit(Reader reader) {
  switch (reader) {
    case PROJECT:
      return MAX_PROJECT_BYTES;
    case MIDI:
      return Midi::kMaxFileBytes;
    default:
      return Nn::kMaxFileBytes;
  }
}

// 0 is every reader's refusal; a project gives its result code.
int ReadPath(Reader reader, const std::u16string& path, CZovaDoc& doc) {
  switch (reader) {
    case PROJECT:
      return ReadProject(&doc, path);
    case MIDI:
      return Midi().Open(path) ? 1 : 0;
    default:
      return Nn().Open(path) ? 1 : 0;
  }
}

int ReadMemory(Reader reader, const std::uint8_t* data, std::size_t size) {
  switch (reader) {
    case PROJECT: {
      CZovaDoc doc;
      return ReadProjectBytes(&doc, data, size);
    }
    case MIDI:
      return Midi().Parse(data, size) ? 1 : 0;
    default:
      return Nn().Parse(data, size) ? 1 : 0;
  }
}

void SaveOntoTheFifo(const CZovaDoc& doc, const Scratch& scratch) {
  const fs::path fifo = scratch.Path(FIFO);
  if (WriteProject(&doc, FromUtf8(fifo.string())) != PROJECT_NOT_CREATED) std::abort();
  struct stat status {};
  if (::lstat(fifo.c_str(), &status) != 0 || !S_ISFIFO(status.st_mode)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Scratch scratch;
  if (size < 2) return 0;
  const auto reader = static_cast<Reader>(data[0] % READERS);
  const auto kind = static_cast<Kind>(data[0] / READERS % KINDS);
  const std::uintmax_t past = data[1];
  data += 2;
  size -= 2;
  scratch.WriteFile(data, size, kind == OVERSIZED ? Limit(reader) + 1 + past : 0);

  CZovaDoc doc;
  const int result = ReadPath(reader, FromUtf8(scratch.Path(kind).string()), doc);
  const bool regular = kind == REGULAR || kind == LINK;
  if (result != (regular ? ReadMemory(reader, data, size) : 0)) std::abort();
  if (reader == PROJECT && result == PROJECT_READ) SaveOntoTheFifo(doc, scratch);
  return 0;
}
