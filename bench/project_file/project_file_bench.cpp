// Writing and reading a large project: four singing tracks of 3000 notes
// with user lines of 1000 points, four speech tracks of 50 lines of 40
// characters, four accompaniments. In memory (the format's own cost) and
// through a file (with the safe save's flush to disk). And a project of
// nothing but tempo marks, up to a million, whose reading time must grow in
// proportion to its size.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "ansi_text.h"
#include "fixed_text.h"
#include "project_file.h"
#include "zova_doc.h"

namespace {

constexpr int TRACKS_PER_KIND = 4;
constexpr int NOTES = 3000;
constexpr int LINE_POINTS = 1000;
constexpr int SPEECH_LINES = 50;
constexpr int LINE_CHARACTERS = 40;

// Replaces the line with LINE_POINTS points spread evenly from -1 to width + 1, one tick beyond
// the segment at both ends. For a width of 1,440,000, i = 1 lands on 1440 and i = 999 on
// 1,440,001. The product is taken in int and peaks at 999 * 1,440,002 = 1,438,561,998; doubling
// NOTES would overflow it.
void FillUserLine(ParamLine& line, int width, int base) {
  line.clear();
  for (int i = 0; i < LINE_POINTS; ++i) line.push_back({-1 + i * (width + 2) / (LINE_POINTS - 1), base + i % 50});
}

void AddSong(CZovaDoc& doc, int index) {
  auto* track = new SingTrackData(&doc);
  // Adding index to u'1' yields one digit, so this holds for indexes 0 to 8.
  SetFixedText(track->name, u"唱歌" + std::u16string(1, static_cast<char16_t>(u'1' + index)));
  // The notes lie end to end and fill the segment exactly: the last starts at 1,439,520 and ends
  // at 1,440,000.
  const int width = NOTES * 480;
  auto* segment = new SingSegment(1920, width);
  SetFixedText(segment->name, u"女声");
  for (int i = 0; i < NOTES; ++i) {
    auto* note = new Note;
    note->start = i * 480;
    note->length = 480;
    note->key = 40 + i % 40;
    SetFixedText(note->lyric, u"啦");
    SetFixedText(note->pinyin, u"la");
    for (int k = 0; k < TIMING_POINT_COUNT; ++k) note->timing[k] = {k * 40, k * 40 + 5, 0};
    segment->AddNote(note);
  }
  FillUserLine(*segment->pitUser, width, 6000);
  FillUserLine(*segment->volUser, width, 0);
  FillUserLine(*segment->viaUser, width, 100);
  FillUserLine(*segment->vifUser, width, 100);
  (void)track->SetSingleSegment(segment);
  doc.AddTrack(track, TrackKey{});
}

void AddSpeech(CZovaDoc& doc) {
  auto* track = new SpeakTrackData(&doc);
  for (int i = 0; i < SPEECH_LINES; ++i) {
    auto* line = new SpeakSegment(1920 + i * 3840, 3840);
    SetFixedText(line->name, u"小云");
    for (int c = 0; c < LINE_CHARACTERS; ++c) {
      // The offset runs from 0 to 49 * 40 + 39 = 1999, so the 2000 characters of a track all
      // differ, and each is a single UTF-16 unit.
      line->text.push_back(static_cast<char16_t>(u'一' + (i * LINE_CHARACTERS + c) % 2000));
      line->phonemes.push_back(new PhonemeRecord{u"zhong1", 50, 50, 50, 50, 50, 50, c});
    }
    track->AddSegment(line);
  }
  doc.AddTrack(track, TrackKey{});
}

void AddAccompaniment(CZovaDoc& doc, int index) {
  auto* track = new AudioTrackData(&doc);
  (void)track->SetSingleSegment(
      new AudioSegment(0, 960000, u"/home/用户/音乐/伴奏" + std::u16string(1, u'1' + index) + u".wav"));
  doc.AddTrack(track, TrackKey{});
}

// Built once, on the first call, and shared as const so that no benchmark can change what another
// one measures. Callers fetch it before their loops, which keeps the building untimed.
const CZovaDoc& LargeProject() {
  static CZovaDoc* doc = [] {
    auto* d = new CZovaDoc;
    d->AddTempo(new Tempo{0, 12000});
    d->AddTempo(new Tempo{192000, 9000});
    d->AddBeat(new Beat{0, 4, 4});
    for (int i = 0; i < TRACKS_PER_KIND; ++i) {
      AddSong(*d, i);
      AddSpeech(*d);
      AddAccompaniment(*d, i);
    }
    return d;
  }();
  return *doc;
}

// Serialises the whole project again on every call, so it is kept out of the timed loops.
std::vector<std::uint8_t> LargeProjectBytes() {
  std::vector<std::uint8_t> bytes;
  WriteProjectBytes(LargeProject(), bytes);
  return bytes;
}

// The process id keeps two runs at the same time from writing to one file; the static keeps the
// path the same for every call in this process.
std::u16string BenchPath() {
  static const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("project_file_bench-" + std::to_string(::getpid()) + ".zvp");
  return FromUtf8(path.string());
}

void BM_WriteProjectBytes(benchmark::State& state) {
  const CZovaDoc& doc = LargeProject();
  std::vector<std::uint8_t> bytes;
  for (auto _ : state) {
    WriteProjectBytes(doc, bytes);
    benchmark::DoNotOptimize(bytes.data());
  }
  // Takes the final buffer size as the size of one pass, which relies on WriteProjectBytes
  // replacing the contents of bytes instead of appending to them.
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

// Each run reads the bytes into a new document; making and freeing it is
// not timed.
void ReadIntoNewDocuments(benchmark::State& state, const std::vector<std::uint8_t>& bytes) {
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CZovaDoc>();
    state.ResumeTiming();
    if (ReadProjectBytes(doc.get(), bytes.data(), bytes.size()) != PROJECT_READ) state.SkipWithError("read failed");
    state.PauseTiming();
    // Destroyed by hand while the clock is stopped; left to the end of the scope, the destructor
    // would run after ResumeTiming and be counted.
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes.size()));
}

void BM_ReadProjectBytes(benchmark::State& state) { ReadIntoNewDocuments(state, LargeProjectBytes()); }

// A project of n tempo marks in tick order, as the writer leaves them.
std::vector<std::uint8_t> TempoProjectBytes(int n) {
  CZovaDoc doc;
  // At the largest n, 1,000,000, the last tick is 119,999,880, well within int. The second value
  // cycles from 6000 to 17,999.
  for (int i = 0; i < n; ++i) doc.InsertTempo(new Tempo{i * 120, 6000 + i % 12000});
  doc.AddBeat(new Beat{0, 4, 4});
  std::vector<std::uint8_t> bytes;
  WriteProjectBytes(doc, bytes);
  return bytes;
}

void BM_ReadManyTempos(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  ReadIntoNewDocuments(state, TempoProjectBytes(n));
  // Hands n to the fit that Complexity(oN) makes over the three sizes at registration.
  state.SetComplexityN(n);
}

void BM_WriteProject(benchmark::State& state) {
  const CZovaDoc& doc = LargeProject();
  for (auto _ : state) {
    if (WriteProject(&doc, BenchPath()) != PROJECT_WRITTEN) state.SkipWithError("write failed");
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeProjectBytes().size()));
}

void BM_ReadProject(benchmark::State& state) {
  // Writes its own file so that it can run without BM_WriteProject. The library may also call this
  // function several times while it settles the iteration count, and each call removes the file at
  // its end.
  WriteProject(&LargeProject(), BenchPath());
  for (auto _ : state) {
    state.PauseTiming();
    auto doc = std::make_unique<CZovaDoc>();
    state.ResumeTiming();
    if (ReadProject(doc.get(), BenchPath()) != PROJECT_READ) state.SkipWithError("read failed");
    state.PauseTiming();
    doc.reset();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(LargeProjectBytes().size()));
  std::filesystem::remove(std::filesystem::path(ToUtf8(BenchPath())));
}

}  // namespace

BENCHMARK(BM_WriteProjectBytes)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadProjectBytes)->Unit(benchmark::kMicrosecond);
// Each size is four times the one before, so a linear read takes about four times as long at each
// step, where a quadratic one would take about sixteen.
BENCHMARK(BM_ReadManyTempos)
    ->Arg(62500)
    ->Arg(250000)
    ->Arg(1000000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WriteProject)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReadProject)->Unit(benchmark::kMicrosecond);
