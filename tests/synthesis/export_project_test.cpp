// A small project with a speech line and sung notes, exported: each is heard
// where it lies on the timeline, with silence around and between them.
#include <gtest/gtest.h>

#include <climits>

#include "ansi_text.h"
#include "mixer_assembly.h"
#include "song_parameter.h"
#include "synthesis_test_support.h"

using namespace synthesis_test;

TEST(ExportProject, SpeechAndSongAreHeardAtTheirTimes) {
  Project p;
  // At 120 BPM 960 ticks last one second.
  SpeakSegment* line = p.AddSpeech(p.AddSpeechTrack(), 960, u"你好");
  auto* sing = static_cast<SingSegment*>(p.AddSingTrack(3840, 3840)->GetAt(0));
  Project::AddNote(sing, 0, 960, 60, u"la");
  Project::AddNote(sing, 960, 960, 64, u"la");
  GenerateSongParameter(sing, &p.doc, GENERATE_TMG);
  const double speechStart = 1000, speechEnd = p.doc.TickToMs(line->pos + line->width);
  ASSERT_LT(speechEnd, 3500);

  TempDir dir;
  g_exportPath = ToAnsi(dir.Path("project.wav"));
  BusyRecorder frame;
  ASSERT_TRUE(EnterBusy(&frame));
  ASSERT_EQ(StartExportThread(CopyMixerSource(p.doc, 0, INT_MAX)), 0);
  ASSERT_TRUE(PumpUntilIdle());
  const std::vector<float> wave = ReadLeftChannel(dir.Path("project.wav"));
  ASSERT_EQ(wave.size(), static_cast<std::size_t>(p.doc.TickToMs(3840 + 3840 - 1) / 5) * 240);

  const double quiet = 1e-3, heard = 0.02;
  EXPECT_LT(Rms(wave, 0, speechStart - 50), quiet) << "before the line";
  EXPECT_GT(Rms(wave, speechStart + 50, speechEnd - 50), heard) << "the line";
  EXPECT_LT(Rms(wave, speechEnd + 100, 3900), quiet) << "between line and song";
  EXPECT_GT(Rms(wave, 4100, 4900), heard) << "first note";
  EXPECT_GT(Rms(wave, 5100, 5900), heard) << "second note";
  EXPECT_LT(Rms(wave, 6300, 8000), quiet) << "after the song";
}
