// The engine reads only regular files as recordings: a FIFO without a
// writer, a link to one, a device node or a folder is refused at once.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <string>
#include <vector>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

using namespace std::chrono_literals;

class WaveFileKinds : public ::testing::Test {
protected:
  void SetUp() override {
    fifo_ = dir_.Path("fifo.wav");
    ASSERT_EQ(::mkfifo(fifo_.c_str(), 0600), 0);
    ASSERT_EQ(::symlink(fifo_.c_str(), dir_.Path("link to fifo.wav").c_str()), 0);
    ASSERT_EQ(::mkdir(dir_.Path("folder.wav").c_str(), 0700), 0);
    // Making a device node takes privileges; /dev/null is one as well.
    device_ = dir_.Path("device.wav");
    if (::mknod(device_.c_str(), S_IFCHR | 0600, ::makedev(1, 3)) != 0) device_ = "/dev/null";
  }

  // Runs the call; if it still waits after a while it is stuck on the FIFO,
  // which a writer opening the other end then sets free, as often as the
  // call opens it again.
  bool EndsWithoutAWriter(const std::function<void()>& call) {
    auto done = std::async(std::launch::async, call);
    if (done.wait_for(10s) == std::future_status::ready) return true;
    do {
      const int writer = ::open(fifo_.c_str(), O_WRONLY | O_NONBLOCK);
      if (writer >= 0) ::close(writer);
    } while (done.wait_for(100ms) != std::future_status::ready);
    return false;
  }

  TempDir dir_;
  std::string fifo_, device_;
};

TEST_F(WaveFileKinds, ReadersRefuseWhatIsNotARegularFile) {
  WriteWave(dir_.Path("tone.wav"), 1, 16, 48000, std::vector<float>(48000, 0.1f));
  ASSERT_EQ(::symlink(dir_.Path("tone.wav").c_str(), dir_.Path("link to tone.wav").c_str()), 0);
  const struct {
    const char* what;
    std::string path;
    int frames;  // what getWaveFileLen answers
  } cases[] = {
      {"a FIFO without a writer", fifo_, -1},
      {"a link to that FIFO", dir_.Path("link to fifo.wav"), -1},
      {"a device node", device_, -1},
      {"a folder", dir_.Path("folder.wav"), -1},
      {"a link to a wave file", dir_.Path("link to tone.wav"), 200},
  };
  for (const auto& c : cases) {
    int frames = 0, added = 0;
    EXPECT_TRUE(EndsWithoutAWriter([&] {
      frames = getWaveFileLen(c.path.c_str());
      MixerHandle m = initMixer(1, 0, 0, 1, 0, 10, nullptr);
      added = addWave(m, 0, 0.0f, 0.0f, c.path.c_str(), 0, 10);
      clearMixer(m);
    })) << c.what;
    EXPECT_EQ(frames, c.frames) << c.what;
    EXPECT_EQ(added, c.frames < 0 ? c.frames : 0) << c.what;
  }
}

// The mix opens the recording again when it reaches it: a FIFO put in its
// place meanwhile is met with silence, and the export still ends.
TEST_F(WaveFileKinds, AFifoInARecordingsPlaceByTheTimeOfTheMixIsSilence) {
  const std::string wave = dir_.Path("tone.wav");
  WriteWave(wave, 1, 16, 48000, std::vector<float>(48000, 0.5f));
  MixerHandle m = initMixer(1, 0, 0, 1, 0, 200, nullptr);
  ASSERT_EQ(addWave(m, 0, 0.0f, 0.0f, wave.c_str(), 0, 200), 0);
  ASSERT_EQ(std::rename(fifo_.c_str(), wave.c_str()), 0);
  fifo_ = wave;
  int result = -1;
  EXPECT_TRUE(EndsWithoutAWriter([&] { result = exportMixer(m, dir_.Path("out.wav").c_str()); }));
  clearMixer(m);
  EXPECT_EQ(result, 0);
  const Stereo out = ReadExport(dir_.Path("out.wav"));
  ASSERT_EQ(out.left.size(), 48000u);
  EXPECT_EQ(voice_test::Peak(out.left), 0.0f);
}

}  // namespace
}  // namespace sinvox_test
