/*
 * Drives the player end to end: preparing a mixer, running it on its own thread, and getting
 * progress and the end back on the test thread. A run begins by entering busy mode with a frame to
 * call. Its callback then posts messages that arrive only while the test pumps, and the last one
 * leaves busy mode and calls the frame with 0. The live mixer, the busy state, the loop flag and
 * the export path are shared globals, so each test has to leave them idle for the next one.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <climits>

#include "ansi_text.h"
#include "mixer_assembly.h"
#include "synthesis_test_support.h"

using namespace synthesis_test;
using namespace std::chrono_literals;

namespace {

constexpr UINT kProgressSetPos = WM_USER + 2;

// What the play command does once it has its range.
void StartPlay(Project& p, BusyModeTarget* frame, int start, int end) {
  // A failed ASSERT here leaves only this helper. The test itself goes on, and its next wait or
  // check then fails as well.
  ASSERT_TRUE(EnterBusy(frame));
  g_playStartTick = start;
  ASSERT_EQ(BuildMixer(&p.doc, start, end, PlayMixerCallback), 1);
  ASSERT_EQ(StartPlayThread(&p.doc, start), 0);
}

std::vector<int> PlayPositions(const Project& p) {
  std::vector<int> out;
  for (const Received& r : p.log) {
    if (r.receiver == p.mt && r.message == WM_DOC_PLAYPOS_CHANGED) out.push_back(static_cast<int>(r.lParam));
  }
  return out;
}

// The condition is never true, so this delivers messages for the whole time. Tests use it to show
// that something does not arrive.
bool Pump(std::chrono::milliseconds time) {
  return msgcore::PumpUntil([] { return false; }, time);
}

class Player : public ::testing::Test {
protected:
  // Runs before p and frame are destroyed, so a mixer left over from a failed assertion cannot
  // outlive the document it plays or the frame it would call.
  void TearDown() override {
    g_loopPlay = false;
    ReleaseLiveMixer();
  }
  Project p;
  BusyRecorder frame;
};

}  // namespace

// 400 frames of a range with nothing in it: the engine still runs it.
TEST_F(Player, APlayedRangeMovesThePlayPositionAndEndsIdle) {
  StartPlay(p, &frame, 480, 2400);
  BusyRecorder other;
  EXPECT_FALSE(EnterBusy(&other));
  ASSERT_TRUE(PumpUntilIdle());
  const std::vector<int> positions = PlayPositions(p);
  // One step per 10 frames from frame 40 on, each a quarter of 200 ms at
  // 120 BPM.
  ASSERT_EQ(positions.size(), 37u);
  for (std::size_t i = 0; i < positions.size(); ++i) EXPECT_EQ(positions[i], 480 + 48 * static_cast<int>(i + 1));
  for (const Received& r : p.log) EXPECT_EQ(r.thread, std::this_thread::get_id());
  EXPECT_EQ(p.doc.GetPlayPos(), positions.back());
  EXPECT_EQ(frame.calls, std::vector<int>{0});
  EXPECT_EQ(frame.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_FALSE(HasLiveMixer());
  EXPECT_TRUE(EnterBusy(&other));
  LeaveBusy();
}

TEST_F(Player, StopPausesAndTheRunEndsThroughItsCallback) {
  // 192000 ticks are 200 s at 120 BPM, so within the waits below only the pause can end the run.
  StartPlay(p, &frame, 0, 192000);
  ASSERT_TRUE(msgcore::PumpUntil([&] { return !PlayPositions(p).empty(); }, 10s));
  EXPECT_EQ(PauseLiveMixer(), 0);
  ASSERT_TRUE(PumpUntilIdle(5000));
  EXPECT_EQ(frame.calls, std::vector<int>{0});
  // With the mixer gone there is nothing left to pause, which the result 1 tells apart from the 0
  // above.
  EXPECT_EQ(PauseLiveMixer(), 1);
}

TEST_F(Player, RepeatPutsTheCursorBackToTheStartAtTheWrap) {
  g_loopPlay = true;
  StartPlay(p, &frame, 960, 1920);
  // Positions only grow within one pass, so the first drop marks the jump back to the range start.
  auto wrapped = [&] {
    const std::vector<int> pos = PlayPositions(p);
    for (std::size_t i = 1; i < pos.size(); ++i) {
      if (pos[i] < pos[i - 1]) return true;
    }
    return false;
  };
  ASSERT_TRUE(msgcore::PumpUntil(wrapped, 10s));
  PauseLiveMixer();
  ASSERT_TRUE(PumpUntilIdle(5000));
  const std::vector<int> pos = PlayPositions(p);
  for (std::size_t i = 1; i < pos.size(); ++i) {
    // A position is either one step of 48 on or the first step of a new pass, 960 + 48 = 1008. The
    // start itself, 960, is not reported.
    EXPECT_TRUE(pos[i] == pos[i - 1] + 48 || pos[i] == 960 + 48) << i;
  }
}

TEST_F(Player, DestroyReleasesARunningMixerWithoutCallingTheFrame) {
  StartPlay(p, &frame, 0, 192000);
  ASSERT_TRUE(msgcore::PumpUntil([&] { return !PlayPositions(p).empty(); }, 10s));
  ReleaseLiveMixer();
  EXPECT_FALSE(IsBusy());
  EXPECT_FALSE(HasLiveMixer());
  // Gives an end that was already posted the time to arrive, so the empty call list means that the
  // release really cut it off.
  Pump(100ms);
  EXPECT_TRUE(frame.calls.empty());
}

TEST_F(Player, AStaleEndLeavesTheNextRunAlone) {
  BusyRecorder first, second;
  ASSERT_TRUE(EnterBusy(&first));
  PreviewMixerCallback(2, 1);  // its end is on its way to this thread
  // The release ends the first busy period while its end is still undelivered. By the time the
  // message is handled, the second target is in place and must be neither called nor freed from
  // busy mode.
  ReleaseLiveMixer();
  ASSERT_TRUE(EnterBusy(&second));
  Pump(100ms);
  EXPECT_TRUE(IsBusy());
  EXPECT_TRUE(first.calls.empty());
  EXPECT_TRUE(second.calls.empty());
  LeaveBusy();
}

TEST_F(Player, OnlyTheExportEndsOnATotalOfZero) {
  for (auto callback : {PlayMixerCallback, PreviewMixerCallback}) {
    ASSERT_TRUE(EnterBusy(&frame));
    EXPECT_EQ(callback(1, 0), 0);
    Pump(50ms);
    EXPECT_TRUE(IsBusy());
    // No end comes for these two callbacks, so busy mode has to be left by hand before the next
    // round can enter it.
    LeaveBusy();
  }
  ASSERT_TRUE(EnterBusy(&frame));
  EXPECT_EQ(ExportMixerCallback(1, 0), 0);
  ASSERT_TRUE(PumpUntilIdle(1000));
  EXPECT_EQ(frame.calls, std::vector<int>{0});
}

TEST_F(Player, APianoSamplePreviewsAndEnds) {
  const std::string sample = ToAnsi(AppDir() + u"/work/pwa/w30");
  ASSERT_TRUE(EnterBusy(&frame));
  ASSERT_EQ(PreviewWave(sample.c_str()), 1);
  ASSERT_EQ(StartPreviewThread(), 0);
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(frame.calls, std::vector<int>{0});
  EXPECT_FALSE(HasLiveMixer());
}

TEST_F(Player, SamplesThatCannotPlayBuildNothing) {
  TempDir dir;
  dir.Write("empty.wav", WaveBytes(1, 48000, {}));
  dir.Write("cd.wav", WaveBytes(2, 44100, std::vector<short>(4410, 1000)));
  struct Case {
    std::string file;
    int result;
  };
  // -1 stands for a file that is not there, -2 for one that is there but cannot be played: no
  // samples, or stereo at 44100 Hz.
  for (const Case& c : {Case{"missing.wav", -1}, Case{"empty.wav", -2}, Case{"cd.wav", -2}}) {
    EXPECT_EQ(PreviewWave(ToAnsi(dir.Path(c.file)).c_str()), c.result) << c.file;
    EXPECT_FALSE(HasLiveMixer()) << c.file;
  }
}

class Export : public Player {
protected:
  void SetUp() override {
    p.AddSpeech(p.AddSpeechTrack(), 480, u"你好");
    g_exportPath = ToAnsi(dir.Path("out.wav"));
  }
  void Start() {
    ASSERT_TRUE(EnterBusy(&frame));
    ASSERT_EQ(StartExportThread(CopyMixerSource(p.doc, 0, INT_MAX)), 0);
  }
  TempDir dir;
  // Both windows log into p.log. p belongs to the base fixture, so it is built before them and
  // destroyed after them.
  RecordingWindow dialog{p.log}, bar{p.log};
};

TEST_F(Export, TheWaveLastsAsLongAsTheProjectAndTheDialogCloses) {
  g_loopPlay = true;  // never for an export
  const MixerPlan plan = PlanMixer(p.doc, 0, INT_MAX);
  Start();
  EXPECT_EQ(AttachExportDialog(dialog.GetSafeHwnd(), bar.GetSafeHwnd()), 0);
  ASSERT_TRUE(PumpUntilIdle());
  // Busy mode can end before the close message has reached the dialog, so pumping goes on a little
  // longer.
  Pump(50ms);
  std::vector<int> progress;
  std::vector<UINT> toDialog;
  for (const Received& r : p.log) {
    if (r.receiver == bar.GetSafeHwnd() && r.message == kProgressSetPos) progress.push_back(static_cast<int>(r.wParam));
    if (r.receiver == dialog.GetSafeHwnd()) toDialog.push_back(r.message);
  }
  EXPECT_EQ(toDialog, std::vector<UINT>{WM_CLOSE});
  ASSERT_FALSE(progress.empty());
  EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
  EXPECT_EQ(progress.back(), 100);
  EXPECT_EQ(frame.calls, std::vector<int>{0});
  // A frame is 5 ms, which is 240 samples per channel at 48 kHz.
  EXPECT_EQ(ReadLeftChannel(dir.Path("out.wav")).size(), static_cast<std::size_t>(plan.frames) * 240);
}

TEST_F(Export, AnEndBeforeTheDialogClosesItAsSoonAsItOpens) {
  Start();
  ASSERT_TRUE(PumpUntilIdle());
  EXPECT_EQ(AttachExportDialog(dialog.GetSafeHwnd(), bar.GetSafeHwnd()), 1);
  Pump(50ms);
  ASSERT_FALSE(p.log.empty());
  EXPECT_EQ(p.log.back().receiver, dialog.GetSafeHwnd());
  EXPECT_EQ(p.log.back().message, WM_CLOSE);
  // The next export starts afresh.
  Start();
  // 0 again, not 1: starting a new export has cleared the end remembered from the one before.
  EXPECT_EQ(AttachExportDialog(dialog.GetSafeHwnd(), bar.GetSafeHwnd()), 0);
  ASSERT_TRUE(PumpUntilIdle());
}
