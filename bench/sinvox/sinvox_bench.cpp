// The engine's speed and memory: a three-minute export of four singing,
// four speech and four accompaniment parts on one core and on all (seconds
// of sound per second of wall time and of CPU, all threads counted), the
// wait from initMixer to the first sound of that project, the peak memory
// of exporting an hour of it, one voice speaking and one singing a minute
// beside espeak-ng, song parameter generation for a segment of 3000 notes,
// the analysis of a 40-character speech line and a speech engine's start-up
// with its dictionary.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "sinvox.h"

namespace {

const std::string kAppDir = SINVOX_BENCH_APP_DIR;
constexpr int kMixFrames = 180 * 200;  // three minutes of 5 ms frames
const char* const kLyrics[] = {"ni", "hao", "shi", "jie", "wo", "men", "yi", "qi", "chang", "ge", "xiang", "yue"};
const int kMelody[] = {57, 59, 60, 62, 64, 62, 60, 59, 57, 55, 57, 60};

struct Song {
  std::vector<std::array<char, SINVOX_TEXT_BYTES>> texts;
  std::vector<int> starts, lengths, keys;
  int notes = 0;
  int frames = 0;

  void Add(const char* text, int key, int length) {
    std::array<char, SINVOX_TEXT_BYTES> t{};
    std::strncpy(t.data(), text, SINVOX_TEXT_BYTES - 1);
    texts.push_back(t);
    starts.push_back(frames);
    lengths.push_back(length);
    keys.push_back(key);
    frames += length;
  }
  const SinvoxText* Texts() const { return reinterpret_cast<const SinvoxText*>(texts.data()); }
  int count() const { return int(texts.size()); }
};

// Notes of 40 to 100 frames, a short pause after every fourth.
Song MakeSong(int noteCount, int maxFrames, int variant) {
  Song s;
  s.Add("sil", 0, 20);
  for (int i = 0; i < noteCount && s.frames + 130 < maxFrames; ++i) {
    s.Add(kLyrics[(i + variant) % 12], kMelody[(i * 5 + variant) % 12], 40 + (i * 37 + variant * 11) % 61);
    ++s.notes;
    if (i % 4 == 3) s.Add("sp", 0, 20);
  }
  s.Add("sil", 0, 10);
  return s;
}

// The built-in speech voice with the installed dictionary, as the program
// makes it.
SpeechEngineHandle CreateSpeechEngine() {
  std::string folder = kAppDir + "/voice/speech/vemio/";
  std::string files[3] = {folder + "vemio_nor.voice", folder + "vemio_hap.voice", folder + "vemio_sad.voice"};
  const char* paths[3] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
  return createSpeechEngine(3, paths, (kAppDir + "/dict/").c_str());
}

// A process that only sings or only speaks loads only that voice.
enum class Wanted { kBoth, kSong, kSpeech };

struct Engines {
  explicit Engines(Wanted wanted = Wanted::kBoth) : wanted(wanted) {
    if (wanted != Wanted::kSpeech) {
      std::string song = kAppDir + "/voice/song/linxi/linxi";
      std::string voice = song + ".voice";
      const char* songFiles[1] = {voice.c_str()};
      createSongEngineBank(&this->song, 1, songFiles, &bank, (song + ".inf").c_str(), (song + ".bnk").c_str(),
                           (song + ".nsp").c_str());
    }
    if (wanted != Wanted::kSong) speech = CreateSpeechEngine();
  }
  ~Engines() {
    if (song) freeSongEngine(song, bank);
    if (speech) freeSpeechEngine(speech);
  }
  bool ok() const { return (wanted == Wanted::kSpeech || (song && bank)) && (wanted == Wanted::kSong || speech); }
  const Wanted wanted;
  SongEngineHandle song = nullptr;
  SongBankHandle bank = nullptr;
  SpeechEngineHandle speech = nullptr;
};

// A 16-bit tone of 110 (index + 1) Hz, `frames` long: whole cycles in a
// second, so one second is made and written over and over.
std::string WriteAccompaniment(int index, int frames, int channels) {
  std::string path = "/tmp/sinvox-bench-accompaniment" + std::to_string(index) + "-" + std::to_string(frames) + "-" +
                     std::to_string(channels) + ".wav";
  constexpr int kRate = 48000;
  uint32_t bytes = uint32_t(frames) * 240 * 2 * uint32_t(channels);
  struct stat done {};
  if (::stat(path.c_str(), &done) == 0 && done.st_size == off_t(44 + bytes)) return path;
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path;
  std::string header = "RIFF";
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) header += char(v >> (8 * i));
  };
  put(36 + bytes, 4);
  header += "WAVEfmt ";
  put(16, 4), put(1, 2), put(uint32_t(channels), 2), put(kRate, 4), put(uint32_t(kRate * 2 * channels), 4);
  put(uint32_t(2 * channels), 2), put(16, 2);
  header += "data";
  put(bytes, 4);
  std::fwrite(header.data(), 1, header.size(), f);
  std::vector<int16_t> second(size_t(channels * kRate));
  double hz = 110.0 * (index + 1);
  for (size_t i = 0; i < second.size(); ++i)
    second[i] = int16_t(3000 * std::sin(2 * M_PI * hz * double(i / size_t(channels)) / kRate));
  for (uint32_t written = 0; written < bytes; written += uint32_t(second.size() * 2))
    std::fwrite(second.data(), 1, std::min<size_t>(second.size() * 2, bytes - written), f);
  std::fclose(f);
  return path;
}

// A long line of speech: 长风吹过山林，我们一起唱歌。 over and over.
const std::string kSentence =
    "\xb3\xa4\xb7\xe7\xb4\xb5\xb9\xfd\xc9\xbd\xc1\xd6\xa3\xac\xce\xd2\xc3\xc7\xd2\xbb\xc6\xf0\xb3\xaa\xb8\xe8\xa1\xa3";

struct SpeechLine {
  std::vector<int> codes, lengths;
  std::vector<float> volumes, tones;
  std::vector<std::string> texts;  // pinyin with its tone, or the punctuation
};

SpeechLine MakeSpeech(SpeechEngineHandle engine, int frames) {
  SpeechLine line;
  for (int made = 0; made < frames - 400;) {
    const SinvoxText* t;
    const int *c, *l;
    const float *v, *tone;
    int count = 0;
    synthesizeSpeechParameter(engine, kSentence.c_str(), int(kSentence.size()), nullptr, nullptr, &t, &c, &v, &l, &tone,
                              &count);
    for (int i = 0; i < count; ++i) {
      line.codes.push_back(c[i]);
      line.lengths.push_back(l[i]);
      line.volumes.push_back(v[i]);
      line.tones.push_back(1.0f);
      line.texts.emplace_back(t[i], strnlen(t[i], SINVOX_TEXT_BYTES));
      made += l[i];
    }
  }
  return line;
}

void AddSpeechLine(MixerHandle m, int index, SpeechEngineHandle engine, int offset, const SpeechLine& line) {
  int moods[3] = {60, 30, 10};
  addSpeech(m, index, 0.0f, 0.0f, engine, offset, line.codes.data(), line.volumes.data(), line.lengths.data(),
            line.tones.data(), int(line.codes.size()), 50, 50, 50, 50, moods, 3);
}

// The caller's curves are made for the part and let go after it, as the
// program does.
void AddSongPart(MixerHandle m, int index, float pan, const Engines& engines, const Song& s) {
  std::vector<float> userPitch(size_t(s.frames), 0.0f), userVolume(size_t(s.frames), 1.0f),
      userDepth(size_t(s.frames), 0.0f), userRate(size_t(s.frames), 0.0f);
  addSong(m, index, 0.0f, pan, engines.song, engines.bank, s.Texts(), s.starts.data(), s.lengths.data(), s.keys.data(),
          s.count(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, userPitch.data(), userVolume.data(),
          userDepth.data(), userRate.data(), s.frames);
}

// Four singing, four speech and four accompaniment parts over `frames`:
// the songs as long as the mix, each speech part a quarter of it.
class Project {
public:
  Project(const Engines& engines, int frames, int waveChannels) : engines_(engines), frames_(frames) {
    for (int i = 0; i < 4; ++i) songs_.push_back(MakeSong(1 << 30, frames, i));
    speech_ = MakeSpeech(engines.speech, frames / 4);
    for (int i = 0; i < 4; ++i) waves_.push_back(WriteAccompaniment(i, frames, waveChannels));
  }

  void AddTo(MixerHandle m) const {
    for (int i = 0; i < 4; ++i) {
      AddSongPart(m, i, -0.5f + i / 3.0f, engines_, songs_[size_t(i)]);
      AddSpeechLine(m, i, engines_.speech, i * frames_ / 4, speech_);
      addWave(m, i, -0.5f, 0.0f, waves_[size_t(i)].c_str(), 0, frames_);
    }
  }

private:
  const Engines& engines_;
  const int frames_;
  std::vector<Song> songs_;
  SpeechLine speech_;
  std::vector<std::string> waves_;
};

double ProcessCpuSeconds() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Export of three minutes, wall and CPU real-time factors; on one core
// (range 1) the process is held to a single processor, so the engine makes
// no helpers.
void BM_ExportThreeMinuteMix(benchmark::State& state) {
  Engines engines;
  if (!engines.ok()) {
    state.SkipWithError("the installed voices did not load");
    return;
  }
  const Project project(engines, kMixFrames, 2);
  cpu_set_t all, one;
  sched_getaffinity(0, sizeof all, &all);
  CPU_ZERO(&one);
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
    if (CPU_ISSET(cpu, &all)) {
      CPU_SET(cpu, &one);
      break;
    }
  }
  if (state.range(0) == 1) sched_setaffinity(0, sizeof one, &one);
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    double cpuStart = ProcessCpuSeconds();
    MixerHandle m = initMixer(12, 4, 4, 4, 0, kMixFrames, nullptr);
    project.AddTo(m);
    exportMixer(m, "/tmp/sinvox-bench-export.wav");
    clearMixer(m);
    cpu += ProcessCpuSeconds() - cpuStart;
    wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  sched_setaffinity(0, sizeof all, &all);
  const double sound = 180.0 * double(state.iterations());
  state.counters["rtf_wall"] = sound / wall;
  state.counters["rtf_cpu"] = sound / cpu;
  state.counters["cores"] = state.range(0) == 1 ? 1 : CPU_COUNT(&all);
}
BENCHMARK(BM_ExportThreeMinuteMix)
    ->ArgName("one_core")
    ->Arg(1)
    ->Arg(0)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

std::atomic<bool> g_heard{false};
std::chrono::steady_clock::time_point g_firstHeard;
int NoteFirstChunk(int current, int total) {
  if (current <= total && !g_heard.exchange(true)) g_firstHeard = std::chrono::steady_clock::now();
  return total;
}

// From initMixer to the first samples handed to a null sink (run fast, so
// that its pacing adds nothing): the wait after the user presses play.
void BM_PlayStartLatency(benchmark::State& state) {
  Engines engines;
  if (!engines.ok()) {
    state.SkipWithError("the installed voices did not load");
    return;
  }
  setenv("SINVOX_AUDIO", "null", 1);
  setenv("SINVOX_PACE", "1000000", 1);
  const Project project(engines, kMixFrames, 2);
  for (auto _ : state) {
    g_heard = false;
    auto start = std::chrono::steady_clock::now();
    MixerHandle m = initMixer(12, 4, 4, 4, 0, kMixFrames, NoteFirstChunk);
    setChunkSize(m, 10);
    project.AddTo(m);
    std::thread player([m] { playMixer(m); });
    while (!g_heard) std::this_thread::yield();
    pauseMixer(m);
    player.join();
    clearMixer(m);
    state.SetIterationTime(std::chrono::duration<double>(g_firstHeard - start).count());
  }
}
BENCHMARK(BM_PlayStartLatency)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

long PeakKilobytes() {
  std::FILE* status = std::fopen("/proc/self/status", "r");
  char line[256];
  long kb = -1;
  while (status && std::fgets(line, sizeof line, status))
    if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) break;
  if (status) std::fclose(status);
  return kb;
}

// In a fresh process: makes and exports the project over `frames`, and
// prints the process's peak resident memory.
int ExportPeakChild(int frames) {
  Engines engines;
  if (!engines.ok()) return 1;
  const Project project(engines, frames, 1);
  MixerHandle m = initMixer(12, 4, 4, 4, 0, frames, nullptr);
  project.AddTo(m);
  const long added = PeakKilobytes();
  int result = exportMixer(m, ("/tmp/sinvox-bench-peak-" + std::to_string(frames) + ".wav").c_str());
  clearMixer(m);
  std::printf("%ld %ld\n", added, result == 0 ? PeakKilobytes() : -1L);
  return 0;
}

struct Peaks {
  long added = -1, exported = -1;  // kB, once the parts were added and at the end
};

Peaks ChildPeaks(int frames) {
  std::string command = "/proc/" + std::to_string(getpid()) + "/exe --export-peak " + std::to_string(frames);
  std::FILE* child = popen(command.c_str(), "r");
  Peaks peaks;
  if (child && std::fscanf(child, "%ld %ld", &peaks.added, &peaks.exported) != 2) peaks = {};
  if (child) pclose(child);
  return peaks;
}

// Peak resident memory of making and exporting an hour of the project,
// above that of one second of it, each in a process of its own.
void BM_ExportHourMix(benchmark::State& state) {
  Peaks second, hour;
  for (auto _ : state) {
    second = ChildPeaks(200);
    hour = ChildPeaks(720000);
  }
  if (second.exported < 0 || hour.exported < 0) {
    state.SkipWithError("the export did not run");
    return;
  }
  state.counters["peak_second_MB"] = double(second.exported) / 1024;
  state.counters["peak_hour_added_MB"] = double(hour.added) / 1024;
  state.counters["peak_hour_MB"] = double(hour.exported) / 1024;
  state.counters["above_MB"] = double(hour.exported - second.exported) / 1024;
}
BENCHMARK(BM_ExportHourMix)->Unit(benchmark::kSecond)->Iterations(1);

// Runs a program with its output dropped: the CPU seconds of its whole
// process, or 0 when it did not run to a good end.
double ChildCpuSeconds(const std::vector<std::string>& command) {
  std::vector<char*> argv;
  for (const std::string& a : command) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  pid_t child = fork();
  if (child == 0) {
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1), dup2(null, 2);
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
    return 0;
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         1e-6 * double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec);
}

long SamplesIn(const std::string& wav, int bytesPerSample) {
  struct stat file {};
  return ::stat(wav.c_str(), &file) == 0 ? long(file.st_size - 44) / bytesPerSample : 0;
}

const std::string kSpeechWav = "/tmp/sinvox-bench-speech.wav";
const std::string kSongWav = "/tmp/sinvox-bench-song.wav";
constexpr double kTimesEspeakTarget = 2.5;

// In a fresh process: the engine's voices loaded, a minute of one voice
// exported.
int ExportMinuteChild(bool sing) {
  Engines engines(sing ? Wanted::kSong : Wanted::kSpeech);
  if (!engines.ok()) return 1;
  MixerHandle m = initMixer(1, sing ? 1 : 0, sing ? 0 : 1, 0, 0, 0, nullptr);
  if (sing) AddSongPart(m, 0, 0.0f, engines, MakeSong(1 << 30, 60 * 200, 0));
  else AddSpeechLine(m, 0, engines.speech, 0, MakeSpeech(engines.speech, 60 * 200));
  int result = exportMixer(m, (sing ? kSongWav : kSpeechWav).c_str());
  clearMixer(m);
  return result == 0 ? 0 : 1;
}

// A minute of one voice into a WAV, each in a process of its own: output
// samples per second of the whole process's CPU, the engine's at 48 kHz
// beside espeak-ng's at 22.05 kHz speaking `text` (when it is installed).
void VersusEspeak(benchmark::State& state, bool sing, const std::string& text) {
  const std::string textPath = "/tmp/sinvox-bench-espeak.txt", espeakWav = "/tmp/sinvox-bench-espeak.wav";
  if (std::FILE* f = std::fopen(textPath.c_str(), "w")) {
    std::fputs(text.c_str(), f);
    std::fclose(f);
  }
  const std::string self = "/proc/" + std::to_string(getpid()) + "/exe";
  double ours = 0, espeak = 0;
  for (auto _ : state) {
    ours += ChildCpuSeconds({self, sing ? "--sing-minute" : "--speak-minute"});
    espeak += ChildCpuSeconds({"espeak-ng", "-v", "cmn-latn-pinyin", "-w", espeakWav, "-f", textPath});
  }
  const double n = double(state.iterations());
  if (ours <= 0) {
    state.SkipWithError("the engine did not make its minute");
    return;
  }
  // Stereo frames of 16 bits: a sample per frame, as espeak-ng's mono.
  const double perCpu = double(SamplesIn(sing ? kSongWav : kSpeechWav, 4)) * n / ours;
  state.counters["samples_per_cpu_s"] = perCpu;
  if (espeak > 0) {
    const double espeakPerCpu = double(SamplesIn(espeakWav, 2)) * n / espeak;
    state.counters["espeak_samples_per_cpu_s"] = espeakPerCpu;
    state.counters["times_espeak"] = perCpu / espeakPerCpu;
    state.counters["target_times_espeak"] = kTimesEspeakTarget;
  }
}

// Speech, beside espeak-ng saying the same syllables.
void BM_SpeakOneMinute(benchmark::State& state) {
  Engines engines(Wanted::kSpeech);
  if (!engines.ok()) {
    state.SkipWithError("the installed voices did not load");
    return;
  }
  std::string text;
  for (const std::string& t : MakeSpeech(engines.speech, 60 * 200).texts)
    text += (std::isalpha(static_cast<unsigned char>(t[0])) ? t : ",") + " ";
  VersusEspeak(state, false, text);
}
BENCHMARK(BM_SpeakOneMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

// Song, beside espeak-ng saying its lyrics, a pause for each rest.
void BM_SingOneMinute(benchmark::State& state) {
  std::string text;
  for (const auto& t : MakeSong(1 << 30, 60 * 200, 0).texts) {
    const std::string syllable = t.data();
    text += (syllable == "sil" || syllable == "sp" ? "," : syllable) + " ";
  }
  VersusEspeak(state, true, text);
}
BENCHMARK(BM_SingOneMinute)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SongParameters3000Notes(benchmark::State& state) {
  Engines engines;
  if (!engines.ok()) {
    state.SkipWithError("the installed voices did not load");
    return;
  }
  Song s = MakeSong(3000, 1 << 30, 0);
  std::vector<int> leads(size_t(s.notes)), indices(size_t(s.notes)), extensions(size_t(s.notes));
  std::vector<float> r2(size_t(s.notes)), r3(size_t(s.notes));
  std::vector<float> pitch(size_t(s.frames)), volume(size_t(s.frames)), depth(size_t(s.frames)), rate(size_t(s.frames));
  std::vector<std::array<char, SINVOX_TEXT_BYTES>> split(size_t(2 * s.count()));
  for (auto _ : state) {
    int splitCount = 2 * s.count();
    int result = synthesizeSongParameter(
        engines.song, engines.bank, s.Texts(), s.starts.data(), s.lengths.data(), s.keys.data(), s.count(),
        leads.data(), indices.data(), extensions.data(), r2.data(), r3.data(), s.notes, pitch.data(), volume.data(),
        depth.data(), rate.data(), s.frames, reinterpret_cast<SinvoxText*>(split.data()), &splitCount, 1);
    benchmark::DoNotOptimize(result);
  }
  state.counters["notes"] = s.notes;
}
BENCHMARK(BM_SongParameters3000Notes)->Unit(benchmark::kMillisecond);

// 今天我们一起去展览馆看展览，你觉得那个老朋友的名字好不好？他长大了，不是小孩子。
const std::string kFortyCharacters =
    "\xbd\xf1\xcc\xec\xce\xd2\xc3\xc7\xd2\xbb\xc6\xf0\xc8\xa5\xd5\xb9\xc0\xc0\xb9\xdd\xbf\xb4\xd5\xb9\xc0\xc0\xa3\xac"
    "\xc4\xe3\xbe\xf5\xb5\xc3\xc4\xc7\xb8\xf6\xc0\xcf\xc5\xf3\xd3\xd1\xb5\xc4\xc3\xfb\xd7\xd6\xba\xc3\xb2\xbb\xba\xc3"
    "\xa3\xbf\xcb\xfb\xb3\xa4\xb4\xf3\xc1\xcb\xa3\xac\xb2\xbb\xca\xc7\xd0\xa1\xba\xa2\xd7\xd3\xa1\xa3";

// The analysis behind every text edit of a speech line: words cut, read
// and given their spoken tones. Target: under 1 ms a line.
void BM_AnalyseFortyCharacterLine(benchmark::State& state) {
  SpeechEngineHandle engine = CreateSpeechEngine();
  if (!engine) {
    state.SkipWithError("the speech voice did not load");
    return;
  }
  int count = 0;
  const auto start = std::chrono::steady_clock::now();
  for (auto _ : state) {
    const SinvoxText* t;
    const int *c, *l;
    const float *v, *tone;
    benchmark::DoNotOptimize(synthesizeSpeechParameter(engine, kFortyCharacters.c_str(), int(kFortyCharacters.size()),
                                                       nullptr, nullptr, &t, &c, &v, &l, &tone, &count));
  }
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  freeSpeechEngine(engine);
  state.counters["syllables"] = count;
  state.counters["line_ms"] = ms / double(state.iterations());
  state.counters["target_ms"] = 1.0;
}
BENCHMARK(BM_AnalyseFortyCharacterLine)->Unit(benchmark::kMicrosecond);

// In a fresh process: the milliseconds of creating the speech engine, its
// voices read and its dictionary loaded, as the program's first one is.
int StartSpeechChild() {
  auto start = std::chrono::steady_clock::now();
  SpeechEngineHandle engine = CreateSpeechEngine();
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  if (!engine) return 1;
  freeSpeechEngine(engine);
  std::printf("%f\n", ms);
  return 0;
}

// Start-up of a speech engine in a process of its own. Target: under
// 100 ms.
void BM_SpeechEngineStartUp(benchmark::State& state) {
  const std::string command = "/proc/" + std::to_string(getpid()) + "/exe --start-speech";
  double total = 0;
  for (auto _ : state) {
    std::FILE* child = popen(command.c_str(), "r");
    double ms = -1;
    if (!child || std::fscanf(child, "%lf", &ms) != 1) ms = -1;
    if (child) pclose(child);
    if (ms < 0) {
      state.SkipWithError("the speech engine did not start");
      return;
    }
    total += ms;
  }
  state.counters["start_ms"] = total / double(state.iterations());
  state.counters["target_ms"] = 100.0;
}
BENCHMARK(BM_SpeechEngineStartUp)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--export-peak") return ExportPeakChild(std::atoi(argv[2]));
  if (argc == 2 && std::string(argv[1]) == "--speak-minute") return ExportMinuteChild(false);
  if (argc == 2 && std::string(argv[1]) == "--sing-minute") return ExportMinuteChild(true);
  if (argc == 2 && std::string(argv[1]) == "--start-speech") return StartSpeechChild();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
