// Shared by the engine's tests: temporary folders, voice files, wave files
// and a recorder for mixer callbacks.
#pragma once

#include <array>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "sinvox.h"
#include "sound_measure.h"

namespace sinvox_test {

extern const std::string kAppDir;

// A folder that is removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

private:
  std::string path_;
};

void WriteText(const std::string& path, const std::string& text);
std::string ReadBytes(const std::string& path);

// A wave file of the given layout; samples are interleaved, -1 to 1.
void WriteWave(const std::string& path, int channels, int bits, int rate, const std::vector<float>& samples);

struct Stereo {
  std::vector<float> left, right;
};
// The samples of an exported 16-bit stereo file; empty when it is not one.
Stereo ReadExport(const std::string& path);

// Engines built from timbre files written for the test and the installed
// dictionary and song bank.
struct Voices {
  Voices();
  ~Voices();
  TempDir dir;
  SpeechEngineHandle speech = nullptr;
  SongEngineHandle song = nullptr;
  SongBankHandle bank = nullptr;
};
std::string WriteTimbre(const TempDir& dir, const std::string& name);

// A phoneme list from (text, key, length) entries laid end to end.
struct PhonemeList {
  struct Entry {
    std::string text;
    int key;
    int length;
  };
  explicit PhonemeList(const std::vector<Entry>& entries);
  std::vector<std::array<char, SINVOX_TEXT_BYTES>> texts;
  std::vector<int> starts, lengths, keys;
  int frames = 0;
  int count() const { return int(texts.size()); }
  const SinvoxText* Texts() const { return reinterpret_cast<const SinvoxText*>(texts.data()); }
};

// Every callback of the mixers under test, with the thread it came on.
struct Call {
  int current;
  int total;
  std::thread::id thread;
};
class CallLog {
public:
  static CallLog& Get();
  void Reset();
  void Add(int current, int total);
  std::vector<Call> Calls();
  // Waits until at least n calls came or the final one; false on time-out.
  bool WaitFor(size_t n, int timeoutMs = 5000);

private:
  std::mutex lock_;
  std::vector<Call> calls_;
};
int RecordCall(int current, int total);

// What synthesizeSpeechParameter gives for a GBK line, copied out.
struct Analysis {
  int result = 0;
  int totalFrames = 0;
  std::vector<std::string> texts;
  std::vector<int> codes, lengths;
  std::vector<float> volumes, tones;
};
Analysis Analyse(SpeechEngineHandle engine, const std::string& gbk);

// A mixer of one speech part: the analysed line at its own tones, with the
// given mood shares; null when the part is refused.
MixerHandle SpeakingMixer(SpeechEngineHandle engine, const Analysis& a, std::array<int, 3> moods);

// A UTF-8 text in GBK, as the program hands texts to the engine.
std::string Gbk(const std::string& utf8);

// The voice's tests measure pitch and level the same way.
using voice_test::EstimateF0;
using voice_test::Rms;

}  // namespace sinvox_test
