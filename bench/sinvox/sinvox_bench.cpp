// The engine's speed: a three-minute export of four singing, four speech
// and four accompaniment parts (the real-time factor is seconds of sound
// per second of CPU, all threads counted), and song parameter generation
// for a segment of 3000 notes.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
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

struct Engines {
  Engines() {
    std::string song = kAppDir + "/voice/song/linxi/linxi";
    std::string voice = song + ".voice";
    const char* songFiles[1] = {voice.c_str()};
    createSongEngineBank(&this->song, 1, songFiles, &bank, (song + ".inf").c_str(), (song + ".bnk").c_str(),
                         (song + ".nsp").c_str());
    std::string speechFolder = kAppDir + "/voice/speech/vemio/";
    std::string files[3] = {speechFolder + "vemio_nor.voice", speechFolder + "vemio_hap.voice",
                            speechFolder + "vemio_sad.voice"};
    const char* speechFiles[3] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
    speech = createSpeechEngine(3, speechFiles, (kAppDir + "/dict/").c_str());
  }
  ~Engines() {
    freeSongEngine(song, bank);
    freeSpeechEngine(speech);
  }
  bool ok() const { return song && bank && speech; }
  SongEngineHandle song = nullptr;
  SongBankHandle bank = nullptr;
  SpeechEngineHandle speech = nullptr;
};

// A 16-bit stereo tone of 110 (index + 1) Hz as long as the mix: whole
// cycles in a second, so one second is made and written over and over.
std::string WriteAccompaniment(int index) {
  std::string path = "/tmp/sinvox-bench-accompaniment" + std::to_string(index) + ".wav";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return path;
  constexpr int kRate = 48000;
  uint32_t bytes = uint32_t(kMixFrames) * 240 * 4;
  std::string header = "RIFF";
  auto put = [&](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) header += char(v >> (8 * i));
  };
  put(36 + bytes, 4);
  header += "WAVEfmt ";
  put(16, 4), put(1, 2), put(2, 2), put(kRate, 4), put(kRate * 4, 4), put(4, 2), put(16, 2);
  header += "data";
  put(bytes, 4);
  std::fwrite(header.data(), 1, header.size(), f);
  std::vector<int16_t> second(2 * kRate);
  double hz = 110.0 * (index + 1);
  for (size_t i = 0; i < size_t(kRate); ++i)
    second[2 * i] = second[2 * i + 1] = int16_t(3000 * std::sin(2 * M_PI * hz * double(i) / kRate));
  for (uint32_t written = 0; written < bytes; written += uint32_t(second.size() * 2))
    std::fwrite(second.data(), sizeof(int16_t), second.size(), f);
  std::fclose(f);
  return path;
}

void BM_ExportThreeMinuteMix(benchmark::State& state) {
  Engines engines;
  if (!engines.ok()) {
    state.SkipWithError("the installed voices did not load");
    return;
  }
  std::vector<Song> songs;
  for (int i = 0; i < 4; ++i) songs.push_back(MakeSong(100000, kMixFrames, i));
  std::vector<std::string> waves;
  for (int i = 0; i < 4; ++i) waves.push_back(WriteAccompaniment(i));
  // A long line of speech: 长风吹过山林，我们一起唱歌。 over and over.
  std::string sentence = "\xb3\xa4\xb7\xe7\xb4\xb5\xb9\xfd\xc9\xbd\xc1\xd6\xa3\xac\xce\xd2\xc3\xc7\xd2\xbb\xc6\xf0\xb3\xaa\xb8\xe8\xa1\xa3";
  std::vector<int> codes, lengths;
  std::vector<float> volumes, tones;
  for (int frames = 0; frames < kMixFrames / 4 - 400;) {
    const SinvoxText* t;
    const int *c, *l;
    const float *v, *tone;
    int count = 0;
    synthesizeSpeechParameter(engines.speech, sentence.c_str(), int(sentence.size()), nullptr, nullptr, &t, &c, &v,
                              &l, &tone, &count);
    for (int i = 0; i < count; ++i) {
      codes.push_back(c[i]);
      lengths.push_back(l[i]);
      volumes.push_back(v[i]);
      tones.push_back(1.0f);
      frames += l[i];
    }
  }
  int moods[3] = {60, 30, 10};

  for (auto _ : state) {
    MixerHandle m = initMixer(12, 4, 4, 4, 0, kMixFrames, nullptr);
    for (int i = 0; i < 4; ++i) {
      const Song& s = songs[size_t(i)];
      std::vector<float> userPitch(size_t(s.frames), 0.0f), userVolume(size_t(s.frames), 1.0f),
          userDepth(size_t(s.frames), 0.0f), userRate(size_t(s.frames), 0.0f);
      addSong(m, i, 0.0f, -0.5f + i / 3.0f, engines.song, engines.bank, s.Texts(), s.starts.data(), s.lengths.data(),
              s.keys.data(), s.count(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, userPitch.data(),
              userVolume.data(), userDepth.data(), userRate.data(), s.frames);
      // Each speech part speaks a quarter of the three minutes.
      addSpeech(m, i, 0.0f, 0.0f, engines.speech, i * kMixFrames / 4, codes.data(), volumes.data(), lengths.data(),
                tones.data(), int(codes.size()), 50, 50, 50, 50, moods, 3);
      addWave(m, i, -0.5f, 0.0f, waves[size_t(i)].c_str(), 0, kMixFrames);
    }
    exportMixer(m, "/tmp/sinvox-bench-export.wav");
    clearMixer(m);
  }
  state.counters["real_time_factor"] =
      benchmark::Counter(180.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExportThreeMinuteMix)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond)->Iterations(2);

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
    int result = synthesizeSongParameter(engines.song, engines.bank, s.Texts(), s.starts.data(), s.lengths.data(),
                                         s.keys.data(), s.count(), leads.data(), indices.data(), extensions.data(),
                                         r2.data(), r3.data(), s.notes, pitch.data(), volume.data(), depth.data(),
                                         rate.data(), s.frames, reinterpret_cast<SinvoxText*>(split.data()),
                                         &splitCount, 1);
    benchmark::DoNotOptimize(result);
  }
  state.counters["notes"] = s.notes;
}
BENCHMARK(BM_SongParameters3000Notes)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
