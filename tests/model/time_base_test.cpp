/*
 * Checks the document's conversions between ticks, milliseconds, seconds, bars and beats against
 * values worked out by hand. MakeDoc turns plain lists of tempos and signatures into a document,
 * and the table tests compare one call per row. A quarter note is 480 ticks, tempos are BPM times
 * 100, bars count from 0 and beats from 1. Which entry owns a tick lying exactly on a boundary
 * differs between the functions, so the boundary rows need care when a function changes.
 */
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "zova_doc.h"

namespace {

// The tempo is in hundredths of a BPM: 12000 is 120 BPM, where one tick lasts 60000 / 120 / 480 =
// 1.04 ms.
struct TempoEntry {
  int tick, bpmX100;
};
struct BeatEntry {
  int bar, num, den;
};

// The caller owns the returned document and puts it in a unique_ptr. The entries go to the
// document as raw pointers, and nothing here deletes them.
CZovaDoc* MakeDoc(std::vector<TempoEntry> tempos, std::vector<BeatEntry> beats) {
  auto* doc = new CZovaDoc;
  for (auto t : tempos) doc->InsertTempo(new Tempo{t.tick, t.bpmX100});
  for (auto b : beats) doc->InsertBeat(new Beat{b.bar, b.num, b.den});
  return doc;
}

// The units of in and out swap between the two tests that use this: ticks to milliseconds in the
// first, the reverse in the second.
struct ConversionCase {
  const char* what;
  std::vector<TempoEntry> tempos;
  int in;
  int out;
};

// Earlier stretches are summed and the rest is taken at the tempo then in force: tick 1440 is 960
// ticks at 120 BPM (1000 ms) plus 480 at 60 BPM (1000 ms), so 2000. An empty list gives -1, a
// negative tick 0, and INT_MAX comes back unconverted.
TEST(TimeBase, TickToMs) {
  const ConversionCase cases[] = {
      {"empty list", {}, 480, -1},
      {"quarter at 120", {{0, 12000}}, 480, 500},
      {"INT_MAX passes", {{0, 12000}}, INT_MAX, INT_MAX},
      {"negative is 0", {{0, 12000}}, -5, 0},
      {"zero", {{0, 12000}}, 0, 0},
      {"boundary counts in earlier stretch", {{0, 12000}, {960, 6000}}, 960, 1000},
      {"second stretch", {{0, 12000}, {960, 6000}}, 1440, 2000},
      // 100 ticks at 90 BPM are 138.9 ms, truncated before the next stretch.
      {"each stretch truncated", {{0, 9000}, {100, 12000}}, 100, 138},
      {"truncated stretch plus one tick", {{0, 9000}, {100, 12000}}, 101, 139},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CZovaDoc> doc(MakeDoc(c.tempos, {}));
    EXPECT_EQ(doc->TickToMs(c.in), c.out) << c.what;
  }
}

// Of 1500 ms, the first 1000 use up the 960 ticks at 120 BPM and the other 500 add 240 at 60 BPM,
// giving 1200. At 90 BPM a millisecond is 0.72 ticks, so 138 ms make 99.36, cut to 99.
TEST(TimeBase, MsToTick) {
  const ConversionCase cases[] = {
      {"empty list", {}, 500, -1},
      {"500 ms at 120", {{0, 12000}}, 500, 480},
      {"INT_MAX passes", {{0, 12000}}, INT_MAX, INT_MAX},
      {"negative is 0", {{0, 12000}}, -1, 0},
      {"zero", {{0, 12000}}, 0, 0},
      {"end of first stretch", {{0, 12000}, {960, 6000}}, 1000, 960},
      {"second stretch", {{0, 12000}, {960, 6000}}, 1500, 1200},
      {"inside a 90 BPM stretch", {{0, 9000}, {100, 12000}}, 138, 99},
      // Not the inverse of TickToMs: 101 ticks give 139 ms, 139 ms give 100.
      {"not an inverse", {{0, 9000}, {100, 12000}}, 139, 100},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CZovaDoc> doc(MakeDoc(c.tempos, {}));
    EXPECT_EQ(doc->MsToTick(c.in), c.out) << c.what;
  }
}

// 200 ms are 192 ticks at 120 BPM and 96 at 60 BPM. Tick 960 still steps at the earlier tempo,
// while 961 steps at the later one. A tick before the first entry, or an empty list, comes back
// unchanged.
TEST(TimeBase, AdvancePlayTickStepsTwoHundredMilliseconds) {
  struct Case {
    std::vector<TempoEntry> tempos;
    float in, out;
  };
  const Case cases[] = {
      {{}, 37.5f, 37.5f},
      {{{0, 12000}}, 0.0f, 192.0f},
      {{{0, 12000}, {960, 6000}}, 960.0f, 1152.0f},  // boundary: earlier stretch
      {{{0, 12000}, {960, 6000}}, 961.0f, 1057.0f},
      {{{100, 12000}}, 50.0f, 50.0f},  // nothing covers the tick
  };
  for (const auto& c : cases) {
    std::unique_ptr<CZovaDoc> doc(MakeDoc(c.tempos, {}));
    EXPECT_FLOAT_EQ(doc->AdvancePlayTick(c.in), c.out) << c.in;
  }
}

// Unlike the stepping above, a lookup on the boundary finds the entry that starts there.
TEST(TimeBase, TempoAtTickBelongsToTheLaterEntryOnABoundary) {
  std::unique_ptr<CZovaDoc> doc(MakeDoc({{0, 12000}, {960, 6000}}, {{0, 4, 4}, {2, 6, 8}}));
  EXPECT_EQ(doc->GetTempoAtTick(959), doc->GetTempo(0));
  EXPECT_EQ(doc->GetTempoAtTick(960), doc->GetTempo(1));
  EXPECT_EQ(doc->GetTempoAtTick(-1), nullptr);

  Tempo* tempo = nullptr;
  Beat* beat = nullptr;
  EXPECT_EQ(doc->GetTempoAndBeatAtTick(960, &tempo, &beat), 0);
  EXPECT_EQ(tempo, doc->GetTempo(1));
  EXPECT_EQ(beat, doc->GetBeat(0));
  // A null out pointer is skipped. Tick 3840 is two 4/4 bars of 1920, where the 6/8 entry begins.
  EXPECT_EQ(doc->GetTempoAndBeatAtTick(3840, nullptr, &beat), 0);
  EXPECT_EQ(beat, doc->GetBeat(1));

  // Nothing covers the end of the timeline: the outs stay as they were.
  Tempo sentinelTempo;
  Beat sentinelBeat;
  tempo = &sentinelTempo;
  beat = &sentinelBeat;
  // The result is 0 here too, so a caller can tell that nothing was found only by presetting its
  // own variables.
  EXPECT_EQ(doc->GetTempoAndBeatAtTick(TIMELINE_END_TICK, &tempo, &beat), 0);
  EXPECT_EQ(tempo, &sentinelTempo);
  EXPECT_EQ(beat, &sentinelBeat);

  std::unique_ptr<CZovaDoc> empty(MakeDoc({}, {}));
  EXPECT_EQ(empty->GetTempoAtTick(0), nullptr);
}

// Bar 998 beat 6 is 3840 ticks for the two 4/4 bars, 996 * 1440 for the 6/8 bars after them and 5
// * 240 for the beats before the sixth: 1439280.
TEST(TimeBase, BarsAndBeats) {
  std::unique_ptr<CZovaDoc> doc(MakeDoc({{0, 12000}}, {{0, 4, 4}, {2, 6, 8}}));
  struct Case {
    int bar, beat, tick;
  };
  // 4/4 bars are 1920 ticks; 6/8 bars are 1440 ticks of 240-tick beats.
  const Case cases[] = {
      {0, 1, 0}, {1, 1, 1920}, {1, 3, 2880}, {2, 1, 3840}, {2, 2, 4080}, {3, 1, 5280}, {998, 6, 1439280},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(doc->BarBeatToTick(c.bar, c.beat), c.tick) << c.bar << ":" << c.beat;
    int bar = -9, beat = -9, offset = -9;
    ASSERT_EQ(doc->TickToBarBeat(c.tick, &bar, &beat, &offset), 0);
    EXPECT_EQ(bar, c.bar);
    EXPECT_EQ(beat, c.beat);
    EXPECT_EQ(offset, 0);
  }
  // From bar 999 on, the start of bar 999.
  EXPECT_EQ(doc->BarBeatToTick(999, 1), 1439520);
  // The beat is dropped along with the excess bars; otherwise beat 3 would add 480 ticks.
  EXPECT_EQ(doc->BarBeatToTick(1500, 3), 1439520);

  int bar = 0, beat = 0, offset = 0;
  // 4085 is 3840 + 240 + 5, so bar 2, beat 2, offset 5, packed into one number for a single check.
  EXPECT_EQ(doc->TickToBarBeat(4085, &bar, &beat, &offset), 0);
  EXPECT_EQ(bar * 100 + beat * 10 + offset, 2 * 100 + 2 * 10 + 5);
  EXPECT_EQ(doc->TickToBarBeat(3839, &bar, &beat, &offset), 0);
  EXPECT_EQ(bar, 1);
  EXPECT_EQ(beat, 4);
  EXPECT_EQ(offset, 479);
  EXPECT_EQ(doc->TickToBarBeat(3839, nullptr, nullptr, nullptr), 0);

  bar = beat = offset = 42;
  EXPECT_EQ(doc->TickToBarBeat(1439520, &bar, &beat, &offset), -1) << "first tick of bar 999";
  EXPECT_EQ(doc->TickToBarBeat(-1, &bar, &beat, &offset), -1);
  EXPECT_EQ(bar + beat + offset, 126) << "nothing written";
}

// The four signatures have beats of 480, 240, 480 and 120 ticks, so the round trip also crosses
// changes of beat length. ASSERT ends the loop at the first wrong beat.
TEST(TimeBase, BarBeatToTickAndBackAreInversesForEveryBeatStart) {
  std::unique_ptr<CZovaDoc> doc(MakeDoc({{0, 12000}}, {{0, 4, 4}, {2, 6, 8}, {10, 3, 4}, {500, 7, 16}}));
  for (int bar = 0; bar < LAST_BAR; ++bar) {
    int num = 0, den = 0;
    ASSERT_EQ(doc->GetTimeSignatureAtBar(bar, &num, &den), 0);
    for (int beat = 1; beat <= num; ++beat) {
      int b = 0, bt = 0, off = -1;
      ASSERT_EQ(doc->TickToBarBeat(doc->BarBeatToTick(bar, beat), &b, &bt, &off), 0);
      ASSERT_EQ(b, bar);
      ASSERT_EQ(bt, beat);
      ASSERT_EQ(off, 0);
    }
  }
}

// -1 means that there is no signature at all, -2 that none applies to the bar: bar 999 is past the
// range, and bar 0 lies before a first entry at bar 1.
TEST(TimeBase, TimeSignatureAtBar) {
  std::unique_ptr<CZovaDoc> doc(MakeDoc({}, {{0, 4, 4}, {2, 6, 8}}));
  int num = 0, den = 0;
  EXPECT_EQ(doc->GetTimeSignatureAtBar(2, &num, &den), 0);
  EXPECT_EQ(num * 100 + den, 608);
  EXPECT_EQ(doc->GetTimeSignatureAtBar(1, &num, nullptr), 0);
  EXPECT_EQ(num, 4);
  EXPECT_EQ(doc->GetTimeSignatureAtBar(999, &num, &den), -2);
  std::unique_ptr<CZovaDoc> late(MakeDoc({}, {{1, 3, 4}}));
  EXPECT_EQ(late->GetTimeSignatureAtBar(0, &num, &den), -2);
  std::unique_ptr<CZovaDoc> empty(MakeDoc({}, {}));
  EXPECT_EQ(empty->GetTimeSignatureAtBar(0, &num, &den), -1);
  EXPECT_EQ(empty->BarBeatToTick(3, 1), 0);
}

// The result is the length of bar 0 under its own signature: 6/8 gives 6 * 240 = 1440, and entries
// at bar 1 or 2 do not matter.
TEST(TimeBase, PreRollIsTheTicksBeforeBarOne) {
  struct Case {
    std::vector<BeatEntry> beats;
    int ticks;
  };
  const Case cases[] = {
      {{{0, 4, 4}}, 1920}, {{}, 0}, {{{0, 3, 4}}, 1440}, {{{0, 4, 4}, {1, 3, 4}}, 1920}, {{{0, 6, 8}, {2, 4, 4}}, 1440},
  };
  for (const auto& c : cases) {
    std::unique_ptr<CZovaDoc> doc(MakeDoc({}, c.beats));
    EXPECT_EQ(doc->GetPreRollTicks(), c.ticks);
  }
}

TEST(TimeBase, BrokenSignaturesDoNotDivideByZero) {
  // A denominator of 4000 makes a beat shorter than one tick (1920 / 4000), so counted in whole
  // ticks it is as empty as one with denominator 0.
  std::unique_ptr<CZovaDoc> doc(MakeDoc({{0, 0}}, {{0, 4, 0}, {1, 3, 4000}}));
  int bar = 0;
  EXPECT_EQ(doc->TickToBarBeat(10, &bar, nullptr, nullptr), -1);
  EXPECT_EQ(doc->BarBeatToTick(0, 2), 0);
  EXPECT_EQ(doc->GetPreRollTicks(), 0);
  // A zero tempo gives an infinite stretch, held at INT_MAX.
  EXPECT_EQ(doc->TickToMs(480), INT_MAX);
  EXPECT_EQ(doc->MsToTick(500), 0);
}

TEST(TempoTimeMap, AccumulatesSecondsPerEntry) {
  std::unique_ptr<CZovaDoc> doc(MakeDoc({{0, 12000}, {960, 6000}}, {}));
  const TempoTimeMap map = doc->BuildTempoTimeMap();
  // 120 BPM: 1/960 s per tick; 60 BPM: 1/480 s per tick.
  EXPECT_FLOAT_EQ(map.TickToSeconds(0), 0.0f);
  EXPECT_FLOAT_EQ(map.TickToSeconds(480), 0.5f);
  EXPECT_FLOAT_EQ(map.TickToSeconds(960), 1.0f);
  EXPECT_FLOAT_EQ(map.TickToSeconds(1440), 2.0f);
  EXPECT_FLOAT_EQ(map.TickToSeconds(-96), -0.1f) << "measured from the first entry";
  // The second entry starts at exactly 1.0 s, and that moment already belongs to it.
  EXPECT_EQ(map.EntryAtSeconds(0.99f), 0);
  EXPECT_EQ(map.EntryAtSeconds(1.0f), 1);

  // If the map still read the list, the last 480 ticks would take 0.25 s at 240 BPM and the result
  // would be 1.25.
  doc->GetTempo(1)->bpmX100 = 24000;
  EXPECT_FLOAT_EQ(map.TickToSeconds(1440), 2.0f) << "independent of the list once built";

  std::unique_ptr<CZovaDoc> empty(MakeDoc({}, {}));
  EXPECT_FLOAT_EQ(empty->BuildTempoTimeMap().TickToSeconds(480), 0.0f);
}

}  // namespace
