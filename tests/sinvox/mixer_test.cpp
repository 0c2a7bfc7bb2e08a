/*
 * Runs mixers over recordings made on the spot and checks the callbacks, return codes and samples
 * that come out. Sound goes to a null sink that runs at a multiple of real time, so no sound
 * device is needed. The callbacks are plain functions without a user pointer: they record into one
 * shared CallLog, reset before each test, or reach their mixer through globals that must be set
 * before the run starts. playMixer and exportMixer return when the run has ended, so a test that
 * interferes with playing does it from a second thread or from inside a callback.
 */
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

using Clock = std::chrono::steady_clock;

// Gives every test a temporary folder, an empty call log and the null sink. The recordings are
// numbered from 0 in each test, and the tests that look for leftover files count on the first
// being tone0.wav.
class MixerTest : public ::testing::Test {
protected:
  void SetUp() override {
    setenv("SINVOX_AUDIO", "null", 1);
    // Twenty times real time: 2000 frames, 10 s of sound, pass in about half a second.
    setenv("SINVOX_PACE", "20", 1);
    CallLog::Get().Reset();
  }

  // A constant tone file of `frames` frames at the given level.
  std::string Tone(int frames, float level, int channels = 1, int bits = 16) {
    std::string path = dir_.Path("tone" + std::to_string(next_++) + ".wav");
    std::vector<float> samples(size_t(frames) * 240 * size_t(channels));
    // The sign flips with each sample and is the same in all channels: -level, +level, -level and
    // so on. Every sample has the same size, so the RMS level equals the peak, which the level
    // tests rely on.
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = (i / size_t(channels)) % 2 ? level : -level;
    WriteWave(path, channels, bits, 48000, samples);
    return path;
  }

  // A mixer whose one wave slot holds a 0.5 tone. With frames 0 the run lasts as long as the
  // recording; with fewer frames than the recording it is cut. Release it with clearMixer.
  MixerHandle WaveMixer(int frames, int waveFrames, MixerCallback callback = RecordCall) {
    MixerHandle m = initMixer(1, 0, 0, 1, 0, frames, callback);
    // A callback every 10 frames; the counts and steps expected throughout rest on this.
    setChunkSize(m, 10);
    addWave(m, 0, 0.0f, 0.0f, Tone(waveFrames, 0.5f).c_str(), 0, waveFrames);
    return m;
  }

  TempDir dir_;
  int next_ = 0;
};

// What every run must show: callbacks only from the engine's own thread,
// rising by chunks, and exactly one final call with current = total + 1 at
// the very end.
void ExpectWellFormed(const std::vector<Call>& calls, std::thread::id caller, int chunk, bool mayWrap) {
  // Ends this helper alone, not the test that called it, but keeps the code below from reading the
  // last of no calls.
  ASSERT_FALSE(calls.empty());
  const Call& last = calls.back();
  EXPECT_GE(last.total, 1);
  EXPECT_EQ(last.current, last.total + 1);
  int previous = 0;
  for (size_t i = 0; i + 1 < calls.size(); ++i) {
    const Call& c = calls[i];
    EXPECT_NE(c.thread, caller);
    EXPECT_NE(c.thread, std::this_thread::get_id());
    EXPECT_LE(c.current, c.total) << "only the last call ends the run";
    // A value below the one before means that the loop began again.
    bool wrapped = c.current < previous;
    EXPECT_TRUE(!wrapped || mayWrap) << "no wrap without looping";
    // After a wrap the step counts from 0: with 60 frames the values go 50, 60, 10, and the step
    // to 10 is 10, not -50.
    int step = c.current - (wrapped ? 0 : previous);
    // The last chunk may be shorter: a run of 205 frames goes from 200 to 205, a step of 5, which
    // passes because 205 is the total.
    EXPECT_TRUE(step == chunk || c.current == c.total) << "call " << i << " at " << c.current;
    previous = c.current;
  }
  EXPECT_NE(last.thread, caller);
}

// What is done to the mixer while it plays, and from where: nothing, a pause or a release by the
// test's thread, or a release by the final callback itself.
enum class Action { kNone, kPauseMidway, kLoopThenPause, kClearInFinal, kClearFromOther };

struct SequenceCase {
  const char* name;
  int frames;      // mixer frames, 0 for the content's length
  int waveFrames;  // length of the one recording
  Action action;
};

// The mixer that ClearingCall is to release, set before the player thread starts.
MixerHandle g_running = nullptr;
// Releases the mixer from within its own final call, on the engine's thread and while playMixer
// has not returned yet. This must succeed and not hang.
int ClearingCall(int current, int total) {
  RecordCall(current, total);
  if (current > total) {
    EXPECT_EQ(clearMixer(g_running), 0);
  }
  return total;
}

class MixerSequenceTest : public MixerTest, public ::testing::WithParamInterface<SequenceCase> {};

// Plays on a second thread, since playMixer blocks, and acts on the mixer from this one. The calls
// are judged after the join, when no more can arrive from the run.
TEST_P(MixerSequenceTest, GivesTheRightCallbacks) {
  const SequenceCase& c = GetParam();
  MixerHandle m = WaveMixer(c.frames, c.waveFrames, c.action == Action::kClearInFinal ? ClearingCall : RecordCall);
  ASSERT_NE(m, nullptr);
  g_running = m;
  if (c.action == Action::kLoopThenPause) setIsLoop(m, 1);
  std::thread::id playThread;
  // Starts at a value other than the 0 expected, so a result that was never stored would show.
  std::atomic<int> result{99};
  std::thread player([&] {
    playThread = std::this_thread::get_id();
    result = playMixer(m);
  });
  std::vector<Call> calls;
  size_t callsAtClear = 0;
  switch (c.action) {
    case Action::kNone:
    case Action::kClearInFinal:
      break;
    case Action::kPauseMidway: {
      ASSERT_TRUE(CallLog::Get().WaitFor(5));
      auto before = Clock::now();
      EXPECT_EQ(pauseMixer(m), 0);
      // pauseMixer asks the run to end and does not wait until it has.
      EXPECT_LT(Clock::now() - before, std::chrono::milliseconds(100)) << "pause returns at once";
      break;
    }
    case Action::kLoopThenPause: {
      // Past the end once: a wrap shows as a value below the one before.
      size_t wrapCalls = size_t(c.waveFrames / 10 + 3);
      // For 60 frames this is 60 / 10 + 3 = 9 calls. The first six reach 60, so the seventh
      // already belongs to the second round.
      ASSERT_TRUE(CallLog::Get().WaitFor(wrapCalls));
      EXPECT_EQ(pauseMixer(m), 0);
      break;
    }
    case Action::kClearFromOther:
      ASSERT_TRUE(CallLog::Get().WaitFor(5));
      EXPECT_EQ(clearMixer(m), 0);
      // Counted after clearMixer has returned; the check after the join allows one call more.
      callsAtClear = CallLog::Get().Calls().size();
      break;
  }
  player.join();
  calls = CallLog::Get().Calls();
  EXPECT_EQ(result, 0);

  int total = c.frames > 0 ? c.frames : c.waveFrames;
  switch (c.action) {
    case Action::kNone:
    case Action::kClearInFinal:
      ExpectWellFormed(calls, playThread, 10, false);
      EXPECT_EQ(calls.back().total, total);
      // One call per chunk, rounded up, plus the final one: 205 frames give 21 + 1 = 22 calls, 123
      // frames give 13 + 1 = 14.
      EXPECT_EQ(calls.size(), size_t((total + 9) / 10 + 1));
      EXPECT_EQ(calls[calls.size() - 2].current, total);
      break;
    case Action::kPauseMidway:
      ExpectWellFormed(calls, playThread, 10, false);
      // A full run of 2000 frames would report 200 chunks. A paused one reports fewer, yet still
      // makes its final call with total + 1.
      EXPECT_LT(calls.size(), size_t(total / 10)) << "the run ended early";
      break;
    case Action::kLoopThenPause: {
      ExpectWellFormed(calls, playThread, 10, true);
      bool wrapped = false;
      // Leaves out the last call, which is the end of the run and not a position in it.
      for (size_t i = 1; i + 1 < calls.size(); ++i) wrapped |= calls[i].current < calls[i - 1].current;
      EXPECT_TRUE(wrapped);
      break;
    }
    case Action::kClearFromOther:
      // At most the call already under way when the mixer was cleared.
      EXPECT_LE(calls.size(), callsAtClear + 1);
      for (const Call& call : calls) EXPECT_LE(call.current, call.total);
      break;
  }
  // The other two actions have released the mixer already, and a second release is an error, as
  // the next check shows.
  if (c.action == Action::kNone || c.action == Action::kPauseMidway || c.action == Action::kLoopThenPause) {
    EXPECT_EQ(clearMixer(m), 0);
  }
  EXPECT_EQ(clearMixer(m), -1) << "the handle is gone";
}

// The name of each case becomes part of the test's name, so it may hold just letters, digits and
// underscores and must be unique in the suite.
INSTANTIATE_TEST_SUITE_P(Sequences, MixerSequenceTest,
                         ::testing::Values(SequenceCase{"NormalEnd", 205, 300, Action::kNone},
                                           SequenceCase{"Pause", 2000, 2000, Action::kPauseMidway},
                                           SequenceCase{"LoopWrapThenPause", 60, 60, Action::kLoopThenPause},
                                           SequenceCase{"FramesZeroRunsToContentEnd", 0, 123, Action::kNone},
                                           SequenceCase{"ClearInsideFinalCallback", 100, 100, Action::kClearInFinal},
                                           SequenceCase{"ClearFromAnotherThread", 2000, 2000, Action::kClearFromOther}),
                         [](const auto& info) { return std::string(info.param.name); });

// A pause reaches only a run in progress: one given to an idle mixer, or
// after a run has ended, does not end the next run.
TEST_F(MixerTest, PauseOnAnIdleMixerIsForgotten) {
  // 200 frames in chunks of 10 are 20 calls, and the final one makes 21. The number is the same
  // for playing and for exporting.
  MixerHandle m = WaveMixer(200, 200);
  EXPECT_EQ(pauseMixer(m), 0);
  EXPECT_EQ(playMixer(m), 0);
  EXPECT_EQ(CallLog::Get().Calls().size(), 21u) << "the whole run, then its end";
  EXPECT_EQ(pauseMixer(m), 0);
  CallLog::Get().Reset();
  EXPECT_EQ(exportMixer(m, dir_.Path("out.wav").c_str()), 0);
  EXPECT_EQ(getWaveFileLen(dir_.Path("out.wav").c_str()), 200);
  EXPECT_EQ(CallLog::Get().Calls().size(), 21u);
  clearMixer(m);
}

TEST_F(MixerTest, ANullSinkKeepsRealTimeAtItsPace) {
  // Replaces the pace of 20 from SetUp, and has to be set before the mixer is made and played.
  setenv("SINVOX_PACE", "4", 1);
  MixerHandle m = WaveMixer(200, 200);  // one second, a quarter of it at pace 4
  auto before = Clock::now();
  playMixer(m);
  auto took = Clock::now() - before;
  // The run should take about 250 ms, so a sink that swallowed the sound without waiting would
  // fail here.
  EXPECT_GT(took, std::chrono::milliseconds(200));
  EXPECT_LT(took, std::chrono::milliseconds(2000));
  clearMixer(m);
}

int g_secondCalls = 0;
// Counts ends of runs and leaves the shared log alone, so that the log holds the calls of the
// first mixer and nothing else.
int SecondMixerCall(int current, int total) {
  if (current > total) ++g_secondCalls;
  return total;
}

TEST_F(MixerTest, SeveralMixersRunAtOnce) {
  MixerHandle a = WaveMixer(300, 300);
  MixerHandle b = WaveMixer(200, 200, SecondMixerCall);
  // Set before the threads start and read after both are joined, so the plain int needs no lock.
  g_secondCalls = 0;
  std::thread first([&] { playMixer(a); });
  std::thread second([&] { playMixer(b); });
  first.join();
  second.join();
  std::vector<Call> calls = CallLog::Get().Calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.back().current, 301);
  EXPECT_EQ(g_secondCalls, 1);
  clearMixer(a);
  clearMixer(b);
}

TEST_F(MixerTest, ExportWritesTheWholeFileBeforeItsFinalCall) {
  // Static because a lambda passed as a plain function pointer cannot capture; it can still use
  // static variables.
  static std::string path;
  static int lengthAtEnd;
  path = dir_.Path("out.wav");
  // Neither a length nor one of the error codes, so a final call that never came would show.
  lengthAtEnd = -99;
  MixerHandle m = WaveMixer(333, 400, [](int current, int total) {
    RecordCall(current, total);
    // Opens the file from inside the final call: by then it must lie under its real name with its
    // full length.
    if (current > total) lengthAtEnd = getWaveFileLen(path.c_str());
    return total;
  });
  setIsLoop(m, 1);  // an export never loops
  ASSERT_EQ(exportMixer(m, path.c_str()), 0);
  EXPECT_EQ(lengthAtEnd, 333);
  EXPECT_EQ(getWaveFileLen(path.c_str()), 333);
  Stereo out = ReadExport(path);
  EXPECT_EQ(out.left.size(), 333u * 240);
  // The default id belongs to no thread, so the comparison with the caller says nothing here. The
  // one with the current thread does the work, as exportMixer was called on it.
  ExpectWellFormed(CallLog::Get().Calls(), std::thread::id(), 10, false);
  clearMixer(m);
}

TEST_F(MixerTest, ExportToAPathThatCannotBeWrittenStillEnds) {
  MixerHandle m = WaveMixer(50, 50);
  // No chunk is reported, but the final call still comes with 50 + 1 = 51, so a program that waits
  // for it is not left hanging.
  EXPECT_EQ(exportMixer(m, dir_.Path("no/such/folder/out.wav").c_str()), -2);
  std::vector<Call> calls = CallLog::Get().Calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].current, 51);
  clearMixer(m);
}

// What is left in a folder besides the files named.
std::vector<std::string> OtherFiles(const std::string& folder, const std::vector<std::string>& known) {
  std::vector<std::string> others;
  // Lists direct entries only, folders included, and does not go into them.
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    std::string name = entry.path().filename().string();
    if (std::find(known.begin(), known.end(), name) == known.end()) others.push_back(name);
  }
  return others;
}

enum class CutBy { kNothing, kPause, kClear };

struct CutCase {
  const char* name;
  CutBy cut;
  // What exportMixer returns: 0 when complete, -3 when cut short. A paused playMixer, by contrast,
  // returns 0.
  int result;
};

MixerHandle g_cutting = nullptr;
CutBy g_cutBy = CutBy::kNothing;
// Cuts the export from its own callback. With chunks of 10 the value 100 is met exactly, at the
// tenth of 200 calls; a chunk size that does not divide 100 would never trigger it.
int CuttingCall(int current, int total) {
  RecordCall(current, total);
  if (current == 100 && g_cutBy == CutBy::kPause) pauseMixer(g_cutting);
  if (current == 100 && g_cutBy == CutBy::kClear) clearMixer(g_cutting);
  return total;
}

class MixerExportCutTest : public MixerTest, public ::testing::WithParamInterface<CutCase> {};

// An export that a pause or a release ends early says so, and leaves the
// file that was there as it was; a complete one takes its place and its mode.
TEST_P(MixerExportCutTest, OnlyACompleteExportReplacesTheFile) {
  const CutCase& c = GetParam();
  const std::string path = dir_.Path("song.wav");
  WriteText(path, "the old file");
  chmod(path.c_str(), 0640);
  MixerHandle m = WaveMixer(2000, 2000, CuttingCall);
  g_cutting = m;
  // Both globals must be set before exportMixer, which runs the callback before it returns.
  g_cutBy = c.cut;
  EXPECT_EQ(exportMixer(m, path.c_str()), c.result);
  std::vector<Call> calls = CallLog::Get().Calls();
  if (c.cut == CutBy::kClear) {
    // A release silences the callbacks at once, so the tenth call is the last. A pause still gets
    // the final call, and its handle remains to be cleared.
    EXPECT_EQ(calls.back().current, 100) << "no callback after the release";
  } else {
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().current, 2001) << "the run still ends";
    EXPECT_EQ(clearMixer(m), 0);
  }
  if (c.result == 0) {
    EXPECT_EQ(getWaveFileLen(path.c_str()), 2000);
  } else {
    EXPECT_EQ(ReadBytes(path), "the old file");
  }
  struct stat mode {};
  ASSERT_EQ(stat(path.c_str(), &mode), 0);
  // Holds for all three cases: a cut export has not touched the old file, and a complete one
  // carries its permissions over to the new file.
  EXPECT_EQ(mode.st_mode & 0777, 0640u);
  EXPECT_TRUE(OtherFiles(dir_.Path(""), {"song.wav", "tone0.wav"}).empty()) << "nothing of the new file is left";
}

INSTANTIATE_TEST_SUITE_P(Cuts, MixerExportCutTest,
                         ::testing::Values(CutCase{"Complete", CutBy::kNothing, 0},
                                           CutCase{"Paused", CutBy::kPause, -3}, CutCase{"Cleared", CutBy::kClear, -3}),
                         [](const auto& info) { return std::string(info.param.name); });

// While it writes, an export's file lies beside its target as
// "<target>.~<process>-<n>": the name by which the program's next export to
// the same target knows what one cut short left.
TEST_F(MixerTest, AnExportWritesBesideItsTargetUnderItsProcessNumber) {
  static std::string folder;
  static std::vector<std::string> whileWriting;
  folder = dir_.Path("");
  whileWriting.clear();
  MixerHandle m = WaveMixer(200, 200, [](int current, int total) {
    // Halfway through, the folder is listed without the recording. song.wav did not exist before,
    // so the one name left is that of the unfinished file.
    if (current == 100) whileWriting = OtherFiles(folder, {"tone0.wav"});
    return total;
  });
  ASSERT_EQ(exportMixer(m, dir_.Path("song.wav").c_str()), 0);
  ASSERT_EQ(whileWriting.size(), 1u);
  const std::string prefix = "song.wav.~" + std::to_string(getpid()) + "-";
  EXPECT_EQ(whileWriting[0].substr(0, prefix.size()), prefix);
  // Whatever follows the prefix must consist of digits.
  EXPECT_EQ(whileWriting[0].find_first_not_of("0123456789", prefix.size()), std::string::npos) << whileWriting[0];
  clearMixer(m);
}

// An export goes into a regular file, or through a link into one: a FIFO, a
// device node or a folder at the path is refused at once, as a path that
// cannot be written, and stays the node it was.
TEST_F(MixerTest, ExportWritesOnlyIntoARegularFile) {
  const std::string fifo = dir_.Path("fifo"), song = dir_.Path("song.wav");
  // Nothing reads from this FIFO. Opening it for writing in the usual way would block until a
  // reader came, so an export that tried would hang the test.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  WriteText(song, "the old file");
  std::filesystem::create_symlink(fifo, dir_.Path("link to fifo"));
  std::filesystem::create_symlink(song, dir_.Path("link to song"));
  struct Case {
    const char* what;
    std::string path, node;  // the path exported to, the node it names
    int result;
  };
  std::filesystem::create_directory(dir_.Path("folder"));
  std::vector<Case> cases = {{"a FIFO", fifo, fifo, -2},
                             {"a folder", dir_.Path("folder"), dir_.Path("folder"), -2},
                             {"a link to a FIFO", dir_.Path("link to fifo"), fifo, -2},
                             {"a link to a file", dir_.Path("link to song"), song, 0}};
  // Making a device node takes privileges. Without them /dev/null stands in,
  // but only where no file can be made beside it.
  const std::string device = dir_.Path("device");
  if (mknod(device.c_str(), S_IFCHR | 0600, makedev(1, 3)) == 0) cases.push_back({"a device node", device, device, -2});
  else if (access("/dev", W_OK) != 0) cases.push_back({"/dev/null", "/dev/null", "/dev/null", -2});
  else std::printf("no device node to export onto: cannot make one, and /dev can be written to\n");

  MixerHandle m = WaveMixer(50, 50);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    struct stat path {
    }, node{};
    // lstat looks at the link itself where stat would follow it, so the path and the node it leads
    // to can be checked separately.
    ASSERT_EQ(lstat(c.path.c_str(), &path), 0);
    ASSERT_EQ(lstat(c.node.c_str(), &node), 0);
    CallLog::Get().Reset();
    EXPECT_EQ(exportMixer(m, c.path.c_str()), c.result);
    std::vector<Call> calls = CallLog::Get().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().current, 51) << "the run still ends";
    if (c.result != 0) {
      // The final call alone, with no chunk before it: the refusal comes before any mixing is
      // reported.
      EXPECT_EQ(calls.size(), 1u) << "as for any path that cannot be written";
    }
    struct stat pathAfter {
    }, nodeAfter{};
    ASSERT_EQ(lstat(c.path.c_str(), &pathAfter), 0);
    EXPECT_EQ(pathAfter.st_mode & S_IFMT, path.st_mode & S_IFMT) << "a link stays a link";
    ASSERT_EQ(lstat(c.node.c_str(), &nodeAfter), 0);
    EXPECT_EQ(nodeAfter.st_mode & S_IFMT, node.st_mode & S_IFMT);
    // For a device node, the device numbers; they must not change either.
    EXPECT_EQ(nodeAfter.st_rdev, node.st_rdev);
    if (c.result != 0) {
      // The same inode means that the node was not removed and made anew. This is asked of refused
      // paths only, since a complete export may put a new file in place.
      EXPECT_EQ(nodeAfter.st_ino, node.st_ino);
    }
  }
  clearMixer(m);
  EXPECT_EQ(getWaveFileLen(song.c_str()), 50) << "written through the link";
  // The name "device" is in the list whether or not the node could be made, as a known name that
  // is absent does no harm.
  EXPECT_TRUE(
      OtherFiles(dir_.Path(""), {"fifo", "folder", "device", "song.wav", "link to fifo", "link to song", "tone0.wav"})
          .empty())
      << "nothing of the new file is left";
}

// A folder on a file system of 2 MB of its own, unmounted with the fixture.
class SmallDisk {
public:
  explicit SmallDisk(const std::string& folder) : folder_(folder) {
    std::filesystem::create_directory(folder);
    // Mounting usually takes root. A failure is kept rather than raised, so the test can skip
    // itself and say why.
    mounted_ = mount("sinvox-test", folder.c_str(), "tmpfs", 0, "size=2m") == 0;
    // Read right after the failed mount, before another call can change errno.
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    // MNT_DETACH takes the mount out of the tree even if something in it is still in use.
    if (mounted_) umount2(folder_.c_str(), MNT_DETACH);
  }
  bool mounted() const { return mounted_; }
  const std::string& why() const { return why_; }

private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

TEST_F(MixerTest, ExportOntoAFullDiskLeavesTheOldFile) {
  // Local to the test, so it is unmounted before the fixture and its temporary folder go.
  SmallDisk disk(dir_.Path("small"));
  if (!disk.mounted()) GTEST_SKIP() << "cannot mount a 2 MB tmpfs here (" << disk.why() << "; needs root)";
  struct Case {
    const char* name;
    std::string old;  // the program makes the file empty before it exports
  };
  for (const Case& c : {Case{"empty", ""}, Case{"earlier export", std::string(300000, 'x')}}) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.Path("small/song.wav");
    WriteText(path, c.old);
    CallLog::Get().Reset();
    // 3000 frames * 240 samples * 2 channels * 2 bytes are 2880000 bytes, more than the disk
    // holds. The recording itself lies outside the small disk and takes none of its room.
    MixerHandle m = WaveMixer(3000, 3000);  // 15 s of stereo: 2.9 MB
    // Running out of room midway gives the same code as a path that cannot be written, and the
    // final call still comes.
    EXPECT_EQ(exportMixer(m, path.c_str()), -2);
    EXPECT_EQ(ReadBytes(path), c.old);
    EXPECT_TRUE(OtherFiles(dir_.Path("small"), {"song.wav"}).empty()) << "nothing of the new file is left";
    std::vector<Call> calls = CallLog::Get().Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.back().current, 3001);
    clearMixer(m);
  }
}

struct LevelCase {
  const char* name;
  float volume, pan;
  int channels, bits;
  float left, right;  // expected peak levels of a 0.5 tone
};

class MixerLevelTest : public MixerTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(MixerLevelTest, VolumeAndPanScaleTheLevel) {
  const LevelCase& c = GetParam();
  MixerHandle m = initMixer(1, 0, 0, 1, 0, 20, nullptr);
  ASSERT_EQ(addWave(m, 0, c.volume, c.pan, Tone(20, 0.5f, c.channels, c.bits).c_str(), 0, 20), 0);
  std::string path = dir_.Path("level.wav");
  ASSERT_EQ(exportMixer(m, path.c_str()), 0);
  Stereo out = ReadExport(path);
  ASSERT_EQ(out.left.size(), 4800u);
  // The tone alternates between plus and minus its level, so its RMS can be compared directly with
  // the expected peak.
  EXPECT_NEAR(Rms(out.left, 0, 4800), c.left, 0.01);
  EXPECT_NEAR(Rms(out.right, 0, 4800), c.right, 0.01);
  clearMixer(m);
}

INSTANTIATE_TEST_SUITE_P(Levels, MixerLevelTest,
                         ::testing::Values(LevelCase{"Unity", 0.0f, 0.0f, 1, 16, 0.5f, 0.5f},
                                           LevelCase{"Half", -0.5f, 0.0f, 1, 16, 0.25f, 0.25f},
                                           LevelCase{"Silent", -1.0f, 0.0f, 1, 16, 0.0f, 0.0f},
                                           LevelCase{"Louder", 0.5f, 0.0f, 1, 16, 0.75f, 0.75f},
                                           LevelCase{"HardLeft", 0.0f, -1.0f, 1, 16, 0.5f, 0.0f},
                                           LevelCase{"HalfRight", 0.0f, 0.5f, 2, 16, 0.25f, 0.5f},
                                           LevelCase{"EightBitMono", 0.0f, 0.0f, 1, 8, 0.5f, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

struct OffsetCase {
  const char* name;
  int offset, length;
  int firstSoundFrame, lastSoundFrame;  // frames of the mix, -1 for none
};

class MixerOffsetTest : public MixerTest, public ::testing::WithParamInterface<OffsetCase> {};

// Frame k of the recording lands at mix frame k - offset, and length is the frame where the
// recording stops, not a count from the offset. With offset 100 and length 300, frames 100 to 299
// land at 0 to 199.
TEST_P(MixerOffsetTest, AWaveLandsWhereItsOffsetSays) {
  const OffsetCase& c = GetParam();
  // Frame k of the recording holds the level (k + 1) / 1000.
  std::string path = dir_.Path("ramp.wav");
  std::vector<float> samples;
  for (int k = 0; k < 300; ++k) samples.insert(samples.end(), 240, float(k + 1) / 1000.0f);
  WriteWave(path, 1, 16, 48000, samples);
  MixerHandle m = initMixer(1, 0, 0, 1, 0, 400, nullptr);
  ASSERT_EQ(addWave(m, 0, 0.0f, 0.0f, path.c_str(), c.offset, c.length), 0);
  ASSERT_EQ(exportMixer(m, dir_.Path("out.wav").c_str()), 0);
  Stereo out = ReadExport(dir_.Path("out.wav"));
  ASSERT_EQ(out.left.size(), 400u * 240);
  int first = -1, last = -1;
  for (int f = 0; f < 400; ++f) {
    // Looks at the middle sample of each frame. The quietest frame has level 0.001, so half of
    // that separates sound from silence.
    if (std::fabs(out.left[size_t(f) * 240 + 120]) <= 0.0005f) continue;
    if (first < 0) first = f;
    last = f;
  }
  EXPECT_EQ(first, c.firstSoundFrame);
  EXPECT_EQ(last, c.lastSoundFrame);
  if (first >= 0) {
    // The level tells which frame of the recording is heard first: 0.101 for offset 100, and 0.001
    // for a negative offset, which delays the start but skips nothing. Neighbouring frames differ
    // by 0.001, well above the tolerance.
    EXPECT_NEAR(out.left[size_t(first) * 240 + 120], float(std::max(c.offset, 0) + 1) / 1000.0f, 0.0002f);
  }
  clearMixer(m);
}

INSTANTIATE_TEST_SUITE_P(Offsets, MixerOffsetTest,
                         ::testing::Values(OffsetCase{"FromTheStart", 0, 300, 0, 299},
                                           OffsetCase{"SkipsTheFramesBeforeTheRange", 100, 300, 0, 199},
                                           OffsetCase{"StartsLaterInTheMix", -50, 300, 50, 349},
                                           OffsetCase{"LengthCutsTheEnd", 0, 120, 0, 119},
                                           OffsetCase{"OffsetPastTheLength", 200, 150, -1, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// Mixes speech, song and a recording twice, each time in a new mixer but with the same engines, so
// an engine that carried something over from the first run would change the second file.
TEST_F(MixerTest, TheSameInputGivesTheSameSamples) {
  Voices voices;
  ASSERT_NE(voices.speech, nullptr);
  ASSERT_NE(voices.song, nullptr);
  std::string tone = Tone(100, 0.3f);
  PhonemeList song({{"sil", 0, 10}, {"shan", 55, 60}, {"-", 57, 30}, {"sp", 0, 10}, {"liang", 60, 50}, {"sil", 0, 10}});
  std::vector<float> pitch(size_t(song.frames), 0.0f), volume(size_t(song.frames), 1.0f),
      vibrato(size_t(song.frames), 0.0f);
  auto exportOnce = [&](const std::string& path) {
    // Frames 0 again: the length follows from the content.
    MixerHandle m = initMixer(3, 1, 1, 1, 0, 0, nullptr);
    const char* line = "\xc4\xe3\xba\xc3";  // 你好
    const SinvoxText* texts;
    const int *codes, *lengths;
    const float *volumes, *tones;
    int count = 0;
    synthesizeSpeechParameter(voices.speech, line, 4, nullptr, nullptr, &texts, &codes, &volumes, &lengths, &tones,
                              &count);
    std::vector<float> ratios(size_t(count), 1.0f);
    int moods[3] = {100, 0, 0};
    addSpeech(m, 0, 0.0f, 0.0f, voices.speech, 10, codes, volumes, lengths, ratios.data(), count, 50, 50, 50, 50, moods,
              3);
    addSong(m, 0, 0.0f, -0.3f, voices.song, voices.bank, song.Texts(), song.starts.data(), song.lengths.data(),
            song.keys.data(), song.count(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, pitch.data(), volume.data(),
            vibrato.data(), vibrato.data(), song.frames);
    addWave(m, 0, -0.2f, 0.3f, tone.c_str(), 0, 100);
    exportMixer(m, path.c_str());
    clearMixer(m);
  };
  exportOnce(dir_.Path("a.wav"));
  exportOnce(dir_.Path("b.wav"));
  Stereo a = ReadExport(dir_.Path("a.wav"));
  ASSERT_GT(a.left.size(), 0u);
  // Two silent files would be equal too, so the comparison below means something only once sound
  // is there.
  EXPECT_GT(Rms(a.left, 0, a.left.size()), 0.01) << "something is heard";
  // Compares the files byte for byte, header included, with no tolerance.
  EXPECT_EQ(ReadBytes(dir_.Path("a.wav")), ReadBytes(dir_.Path("b.wav")));
}

}  // namespace
}  // namespace sinvox_test
