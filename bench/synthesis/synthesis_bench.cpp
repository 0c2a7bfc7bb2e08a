// The work of a lane switch (one generation over the whole segment) and of
// a mixer's curves, for the largest segment an import can make: 3000 notes.
#include <benchmark/benchmark.h>

#include "ansi_text.h"
#include "fixed_text.h"
#include "mixer_assembly.h"
#include "song_parameter.h"
#include "voices.h"
#include "zova_doc.h"

namespace {

// Both benchmarks share one song, built by the first call to Song and kept until the process ends.
// That call comes before the timing loop, so making the notes and loading the voice stay out of
// the measured time. Generation is skipped with an error when no engine was loaded.
constexpr int kNotes = 3000;

struct LongSong {
  LongSong() : segment(0, kNotes * 240) {
    doc.CreateDefaultContent();
    g_appFolder = FromUtf8(SYNTHESIS_BENCH_APP_DIR);
    g_songVoiceFolders = {u"linxi"};
    SongEngineHandle engine = nullptr;
    SongBankHandle bank = nullptr;
    LoadSongVoice(&engine, &bank, 0);
    segment.engine = engine;
    segment.bank = bank;
    const char16_t* syllables[] = {u"la", u"shan", u"mu", u"-"};
    for (int i = 0; i < kNotes; ++i) {
      auto* note = new Note;
      note->start = i * 240;
      note->length = 200;
      // i % 12 runs from 0 to 11, so the keys step down from 72 to 61 and start again.
      note->key = 127 - (55 + i % 12);
      SetFixedText(note->pinyin, syllables[i % 4]);
      segment.AddNote(note);
    }
    // The points go in behind the line's first one, so the line must already hold a point.
    segment.pitUser->insert(std::next(segment.pitUser->begin()), {{100, 6000}, {90000, 6400}, {200000, 12900}});
  }
  // Members are destroyed after this body, so the segment still holds its handles here.
  ~LongSong() { freeSongEngine(SongEngineOf(segment), SongBankOf(segment)); }
  CZovaDoc doc;
  SingSegment segment;
};

LongSong& Song() {
  static LongSong song;
  return song;
}

void BM_GenerateSongParameter(benchmark::State& state) {
  LongSong& song = Song();
  if (!song.segment.engine) {
    state.SkipWithError("no song voice in the runnable tree");
    return;
  }
  for (auto _ : state) GenerateSongParameter(&song.segment, &song.doc, static_cast<int>(state.range(0)));
}
BENCHMARK(BM_GenerateSongParameter)->Arg(GENERATE_TMG)->Arg(GENERATE_PIT)->Unit(benchmark::kMillisecond);

void BM_SampleUserCurves(benchmark::State& state) {
  LongSong& song = Song();
  // A frame is 5 ms, so 1000 ms of song gives 200 frames.
  const int frames = song.doc.TickToMs(song.segment.width) / 5;
  for (auto _ : state) benchmark::DoNotOptimize(SampleUserCurves(song.segment, song.doc, 0, frames));
  state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_SampleUserCurves)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
