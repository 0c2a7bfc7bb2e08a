// Cut throughput of the library beside cppjieba's own MixSegment::Cut on the
// same text of at least 20 MB (a novel the package ships, repeated), as one
// call and line by line; and the time to load the data files.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <cppjieba/MixSegment.hpp>

#include "jieba.h"

namespace {

// A floor, not an exact size: 20u << 20 is 20,971,520 bytes, and LargeText appends whole copies
// until it is reached. A novel of 8,000,000 bytes would be taken three times, giving 24,000,000.
constexpr size_t kTextBytes = 20u << 20;

// LEXCUT_DATA_DIR has to be a string literal, as it is joined to "/" at compile time. The result
// is a temporary, so a c_str() taken from it is good only until the end of the call it is passed
// to.
std::string DataFile(const char* name) { return std::string(LEXCUT_DATA_DIR "/") + name; }

const std::string& LargeText() {
  static const std::string text = [] {
    std::ifstream file(LEXCUT_BENCH_TEXT, std::ios::binary);
    const std::string novel{std::istreambuf_iterator<char>(file), {}};
    std::string repeated;
    // Without the emptiness test a file that can't be read would loop forever, since appending
    // nothing never reaches kTextBytes. The empty result is what main checks for.
    while (!novel.empty() && repeated.size() < kTextBytes) {
      repeated += novel;
    }
    return repeated;
  }();
  return text;
}

const std::vector<std::string>& LargeTextLines() {
  static const std::vector<std::string> lines = [] {
    std::vector<std::string> result;
    std::string_view rest = LargeText();
    while (!rest.empty()) {
      // Each line keeps its '\n', so the pieces add up to exactly the bytes of LargeText. For
      // "ab\ncd" the first end is min(2, 4) + 1 = 3; then find gives npos, and min(npos, 1) + 1 =
      // 2 takes the unterminated tail. The loop condition keeps size() - 1 from wrapping.
      const size_t end = std::min(rest.find('\n'), rest.size() - 1) + 1;
      result.emplace_back(rest.substr(0, end));
      rest.remove_prefix(end);
    }
    return result;
  }();
  return lines;
}

// The caller owns the handle and gives it back with FreeJieba. A failed load is seen as a handle
// that tests false.
SegmenterHandle NewSegmenter() {
  return NewJieba(DataFile("jieba.dict.utf8").c_str(), DataFile("hmm_model.utf8").c_str(),
                  DataFile("user.dict.utf8").c_str());
}

// cppjieba's own segmenter over the same three files.
struct CppjiebaSegmenter {
  cppjieba::DictTrie trie{DataFile("jieba.dict.utf8"), DataFile("user.dict.utf8")};
  cppjieba::HMMModel model{DataFile("hmm_model.utf8")};
  // Must stay last: it takes the addresses of trie and model, which are built before it and
  // destroyed after it because members follow declaration order.
  cppjieba::MixSegment mix{&trie, &model};
};

// Loads on the first call and keeps the result, a failed one included. BM_CutSideBySide calls it
// before its loop, which keeps this load out of the timed cuts.
SegmenterHandle OurSegmenter() {
  static const SegmenterHandle segmenter = NewSegmenter();
  return segmenter;
}

const CppjiebaSegmenter& TheirSegmenter() {
  static const CppjiebaSegmenter segmenter;
  return segmenter;
}

// Freeing the words belongs to the timed work, as the vector's destruction does in
// CutWithCppjieba.
void CutWithLexcut(const std::string& text) {
  WordSpan* words = Cut(OurSegmenter(), text.data(), text.size());
  benchmark::DoNotOptimize(words);
  FreeWords(words);
}

void CutWithCppjieba(const std::string& text) {
  std::vector<cppjieba::Word> words;
  TheirSegmenter().mix.Cut(text, words);
  benchmark::DoNotOptimize(words.data());
}

template <typename Work>
double Seconds(Work work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The values become the benchmark argument and so part of the run's name.
// SummaryReporter::Finalize looks the runs up as "/0" and "/1", so the two must change together.
enum Pieces { kWholeText = 0, kLineByLine = 1 };

// Both cut each piece in turn, the order alternating, so that the load of
// other processes on the machine (large and changing here) falls on both
// alike; each side's time is summed apart.
void BM_CutSideBySide(benchmark::State& state) {
  if (!OurSegmenter()) {
    state.SkipWithError("the data files did not load");
    return;
  }
  const std::vector<std::string> whole_text{LargeText()};
  // The whole text is wrapped as a list of one piece so that a single loop serves both modes. Both
  // operands are const lvalues, so the lines are bound by reference, not copied.
  const auto& pieces = state.range(0) == kWholeText ? whole_text : LargeTextLines();
  double our_seconds = 0.0;
  double their_seconds = 0.0;
  bool ours_first = true;
  for (auto _ : state) {
    for (const std::string& piece : pieces) {
      if (ours_first) {
        our_seconds += Seconds([&] { CutWithLexcut(piece); });
      }
      their_seconds += Seconds([&] { CutWithCppjieba(piece); });
      if (!ours_first) {
        our_seconds += Seconds([&] { CutWithLexcut(piece); });
      }
      // Flips per piece, not per iteration, and carries over between iterations. With the whole
      // text as one piece, ten iterations put each side first five times.
      ours_first = !ours_first;
    }
  }
  const double megabytes = static_cast<double>(state.iterations()) * LargeText().size() / 1e6;
  state.counters["lexcut_MB/s"] = megabytes / our_seconds;
  state.counters["cppjieba_MB/s"] = megabytes / their_seconds;
  // The megabytes cancel out, so this equals lexcut's MB/s over cppjieba's, and above 1 means
  // lexcut is faster: 7 s against 8.4 s gives 1.2.
  state.counters["ratio"] = their_seconds / our_seconds;
}

void BM_NewJieba(benchmark::State& state) {
  for (auto _ : state) {
    SegmenterHandle segmenter = NewSegmenter();
    benchmark::DoNotOptimize(segmenter);
    FreeJieba(segmenter);
  }
}

void BM_NewExtractor(benchmark::State& state) {
  for (auto _ : state) {
    ExtractorHandle extractor = NewExtractor(DataFile("jieba.dict.utf8").c_str(), DataFile("hmm_model.utf8").c_str(),
                                             DataFile("idf.utf8").c_str(), DataFile("stop_words.utf8").c_str(),
                                             DataFile("user.dict.utf8").c_str());
    benchmark::DoNotOptimize(extractor);
    FreeExtractor(extractor);
  }
}

void BM_CppjiebaLoad(benchmark::State& state) {
  for (auto _ : state) {
    CppjiebaSegmenter segmenter;
    benchmark::DoNotOptimize(&segmenter);
  }
}

// Takes a copy, so sorting leaves the caller's samples in order. An even count averages the middle
// two: {1, 2, 4, 9} gives 3. There must be at least one value, because the even branch reads
// values[middle - 1].
double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// NewJieba beside cppjieba's own load of the same three files, each load
// and free in turn, the order alternating as for the cut: the medians, so
// that a load slowed by another process counts for neither.
void BM_LoadSideBySide(benchmark::State& state) {
  std::vector<double> ours;
  std::vector<double> theirs;
  bool ours_first = true;
  for (auto _ : state) {
    const auto load_ours = [&] {
      // The free sits inside the timed lambda, matching the destructor that ends the cppjieba
      // lambda below.
      ours.push_back(Seconds([] {
        SegmenterHandle segmenter = NewSegmenter();
        benchmark::DoNotOptimize(segmenter);
        FreeJieba(segmenter);
      }));
    };
    const auto load_theirs = [&] {
      theirs.push_back(Seconds([] {
        CppjiebaSegmenter segmenter;
        benchmark::DoNotOptimize(&segmenter);
      }));
    };
    if (ours_first) {
      load_ours();
      load_theirs();
    } else {
      load_theirs();
      load_ours();
    }
    ours_first = !ours_first;
  }
  state.counters["lexcut_ms"] = Median(ours) * 1e3;
  state.counters["cppjieba_ms"] = Median(theirs) * 1e3;
  // Time over time, the other way up from the cut's ratio: here below 1 means lexcut is faster,
  // and 420 ms against 400 ms gives 1.05.
  state.counters["ratio"] = Median(ours) / Median(theirs);
}

BENCHMARK(BM_CutSideBySide)->Arg(kWholeText)->Iterations(10)->Unit(benchmark::kSecond);
BENCHMARK(BM_CutSideBySide)->Arg(kLineByLine)->Iterations(2)->Unit(benchmark::kSecond);
BENCHMARK(BM_NewJieba)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_NewExtractor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CppjiebaLoad)->Unit(benchmark::kMillisecond)->Iterations(5);
// An even count gives each side the first place equally often, eight times in 16.
BENCHMARK(BM_LoadSideBySide)->Unit(benchmark::kMillisecond)->Iterations(16);

// The console table, then the figures that matter side by side: MB/s
// (10^6 bytes) of each cut and the library's share of cppjieba's.
class SummaryReporter : public benchmark::ConsoleReporter {
public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const std::string& args = run.run_name.args;
      // Keyed by function name and argument alone, as in "BM_CutSideBySide/0", because the full
      // run name would also carry the fixed iteration count. A later run under the same key
      // replaces the earlier one.
      runs_[run.run_name.function_name + (args.empty() ? "" : "/" + args)] = run;
    }
  }

  // Runs after the last ReportRuns, when runs_ is complete. The helpers pass over names that
  // aren't there, so a filtered run prints just the figures it has.
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\ntext: %.1f MB (%s, repeated)\n", LargeText().size() / 1e6, LEXCUT_BENCH_TEXT);
    PrintSideBySide("one call", "BM_CutSideBySide/0");
    PrintSideBySide("line by line", "BM_CutSideBySide/1");
    PrintStartUp("NewJieba (3 files)", "BM_NewJieba");
    PrintStartUp("NewExtractor (5 files)", "BM_NewExtractor");
    PrintStartUp("cppjieba's own load (3 files)", "BM_CppjiebaLoad");
    PrintLoadSideBySide();
  }

private:
  // Gives seconds per iteration whatever unit the benchmark was registered with: 420 in
  // milliseconds is divided by 1e3 to give 0.42. Callers check that the name exists first, as at()
  // throws otherwise.
  double Seconds(const std::string& name) {
    const Run& run = runs_.at(name);
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }

  void PrintSideBySide(const char* how, const std::string& name) {
    if (!runs_.count(name)) {
      return;
    }
    const auto& counters = runs_.at(name).counters;
    std::printf("Cut, %-13s lexcut %6.2f MB/s   cppjieba MixSegment::Cut %6.2f MB/s   ratio %.3f\n", how,
                counters.at("lexcut_MB/s").value, counters.at("cppjieba_MB/s").value, counters.at("ratio").value);
  }

  void PrintStartUp(const char* what, const std::string& name) {
    if (runs_.count(name)) {
      std::printf("start-up, %-30s %7.1f ms\n", what, Seconds(name) * 1e3);
    }
  }

  void PrintLoadSideBySide() {
    if (!runs_.count("BM_LoadSideBySide")) {
      return;
    }
    const auto& counters = runs_.at("BM_LoadSideBySide").counters;
    std::printf(
        "load side by side, medians: NewJieba %.1f ms   cppjieba %.1f ms   ratio %.3f"
        "   (target at most 1.05)\n",
        counters.at("lexcut_ms").value, counters.at("cppjieba_ms").value, counters.at("ratio").value);
  }

  std::map<std::string, Run> runs_;
};

}  // namespace

int main(int argc, char** argv) {
  // Interleaving is on unless the command line says otherwise.
  std::vector<char*> args(argv, argv + argc);
  char interleave[] = "--benchmark_enable_random_interleaving=true";
  // Goes right after the program name and ahead of the user's own flags, since the last setting of
  // a flag wins.
  args.insert(args.begin() + 1, interleave);
  int arg_count = static_cast<int>(args.size());
  benchmark::Initialize(&arg_count, args.data());
  // Reads the text before any benchmark starts, so a bad path ends the program here and the file
  // reading stays out of the timings.
  if (LargeText().empty()) {
    std::fprintf(stderr, "cannot read %s\n", LEXCUT_BENCH_TEXT);
    return 1;
  }
  SummaryReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
