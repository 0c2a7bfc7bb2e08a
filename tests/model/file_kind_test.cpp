// The readers and the project writer meet only regular files: a FIFO
// without a writer, a device node or a folder is refused at once and left
// as it was.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>

#include "ansi_text.h"
#include "midi.h"
#include "nn_file.h"
#include "project_file.h"
#include "zova_doc.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

struct Node {
  const char* what;
  fs::path path;
};

class FileKinds : public ::testing::Test {
protected:
  void SetUp() override {
    folder = fs::path(::testing::TempDir()) / ("file_kind_test-" + std::to_string(::getpid()));
    fs::remove_all(folder);
    fs::create_directories(folder / "folder");
    ASSERT_EQ(::mkfifo((folder / "fifo").c_str(), 0600), 0);
    // Making a device node takes privileges; /dev/null is one too, for the
    // readers, which never change what they read.
    device = folder / "device";
    if (::mknod(device.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) device.clear();
  }
  void TearDown() override { fs::remove_all(folder); }

  std::vector<Node> NodesToRead() const {
    return {{"a FIFO without a writer", folder / "fifo"},
            {"a device node", device.empty() ? fs::path("/dev/null") : device},
            {"a folder", folder / "folder"}};
  }

  // Runs the call; if it still waits after a while it is stuck opening the
  // FIFO, which a writer opening the other end then sets free.
  bool EndsWithoutAWriter(const std::function<void()>& call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(10s) == std::future_status::ready) return true;
    const int writer = ::open((folder / "fifo").c_str(), O_WRONLY | O_NONBLOCK);
    if (writer >= 0) ::close(writer);
    done.wait();
    return false;
  }

  fs::path folder;
  fs::path device;
};

TEST_F(FileKinds, ReadersRefuseWhatIsNotARegularFile) {
  const struct {
    const char* what;
    std::function<bool(const std::u16string&)> refuses;
  } readers[] = {
      {"ReadProject",
       [](const std::u16string& path) {
         CZovaDoc doc;
         return ReadProject(&doc, path) == PROJECT_NOT_OPENED && doc.GetTempoCount() == 0;
       }},
      {"Midi::Open", [](const std::u16string& path) { return !Midi().Open(path); }},
      {"Nn::Open", [](const std::u16string& path) { return !Nn().Open(path); }},
  };
  for (const auto& reader : readers) {
    for (const Node& node : NodesToRead()) {
      bool refused = false;
      EXPECT_TRUE(EndsWithoutAWriter([&] { refused = reader.refuses(FromUtf8(node.path.string())); }))
          << reader.what << " on " << node.what;
      EXPECT_TRUE(refused) << reader.what << " on " << node.what;
    }
  }
}

TEST_F(FileKinds, TheProjectWriterLeavesNodesThatAreNotRegularFiles) {
  if (device.empty()) GTEST_SKIP() << "cannot make a device node here (needs CAP_MKNOD)";
  CZovaDoc doc;
  doc.AddTempo(new Tempo);
  doc.AddBeat(new Beat);
  fs::create_symlink(folder / "fifo", folder / "link to fifo");
  const struct {
    const char* what;
    fs::path path;
    fs::path node;
  } cases[] = {
      {"a FIFO", folder / "fifo", folder / "fifo"},
      {"a device node", device, device},
      {"a link to a FIFO", folder / "link to fifo", folder / "fifo"},
  };
  for (const auto& c : cases) {
    struct stat before {};
    ASSERT_EQ(::lstat(c.node.c_str(), &before), 0);
    int result = PROJECT_WRITTEN;
    EXPECT_TRUE(EndsWithoutAWriter([&] { result = WriteProject(&doc, FromUtf8(c.path.string())); })) << c.what;
    EXPECT_EQ(result, PROJECT_NOT_CREATED) << c.what;
    struct stat after {};
    ASSERT_EQ(::lstat(c.node.c_str(), &after), 0) << c.what;
    EXPECT_EQ(after.st_mode, before.st_mode) << c.what;
    EXPECT_EQ(after.st_rdev, before.st_rdev) << c.what;
    EXPECT_EQ(after.st_ino, before.st_ino) << c.what;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"device", "fifo", "folder", "link to fifo"})) << "nothing left beside";
}

}  // namespace
