/*
 * Builds the inputs the tests feed to the engine and turns its raw results into values that can be
 * compared. Put and Get carry little-endian integers between numbers and the bytes of a wave file.
 * Voices writes timbre files into its own folder and creates the engines from them; its destructor
 * body frees the engines while that folder still exists. CallLog is a single log for the process,
 * shared by threads under a mutex, so calls pile up across tests until Reset.
 */
#include "sinvox_test_support.h"

#include <iconv.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace sinvox_test {

const std::string kAppDir = SINVOX_TEST_APP_DIR;

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "sinvox-test-XXXXXX").string();
  path_ = mkdtemp(pattern.data());
}

TempDir::~TempDir() { std::filesystem::remove_all(path_); }

void WriteText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

std::string ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

namespace {
// Low byte first, whatever the host's order. Higher bytes are dropped, which lets a negative
// sample pass through uint32_t: -1 in two bytes is FF FF.
void Put(std::string& out, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) out += char(v >> (8 * i));
}
// Going through uint8_t stops a char of 0x80 or more from sign-extending over the higher bytes.
// The caller has to make sure that at + bytes lies within the string.
uint32_t Get(const std::string& in, size_t at, int bytes) {
  uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= uint32_t(uint8_t(in[at + i])) << (8 * i);
  return v;
}
}  // namespace

void WriteWave(const std::string& path, int channels, int bits, int rate, const std::vector<float>& samples) {
  std::string data;
  for (float s : samples) {
    // Eight-bit samples are unsigned around 128: -1, 0 and 1 become 1, 128 and 255.
    if (bits == 8) Put(data, uint32_t(std::lround(s * 127.0f) + 128), 1);
    else Put(data, uint32_t(int32_t(std::lround(s * 32767.0f))), bits / 8);
  }
  std::string out = "RIFF";
  // Counts what follows this field: 36 more header bytes plus the data, so 100 data bytes give
  // 136.
  Put(out, uint32_t(36 + data.size()), 4);
  out += "WAVEfmt ";
  Put(out, 16, 4);
  Put(out, 1, 2);
  Put(out, uint32_t(channels), 2);
  Put(out, uint32_t(rate), 4);
  Put(out, uint32_t(rate * channels * bits / 8), 4);
  Put(out, uint32_t(channels * bits / 8), 2);
  Put(out, uint32_t(bits), 2);
  out += "data";
  Put(out, uint32_t(data.size()), 4);
  WriteText(path, out + data);
}

Stereo ReadExport(const std::string& path) {
  std::string bytes = ReadBytes(path);
  Stereo out;
  // The length test comes first because the later ones read up to byte 43. Both stored sizes must
  // match the real file length, so a cut-off export comes back empty.
  if (bytes.size() < 44 || bytes.compare(0, 4, "RIFF") || bytes.compare(8, 8, "WAVEfmt ") || Get(bytes, 20, 2) != 1 ||
      Get(bytes, 22, 2) != 2 || Get(bytes, 24, 4) != 48000 || Get(bytes, 34, 2) != 16 || bytes.compare(36, 4, "data") ||
      Get(bytes, 40, 4) != bytes.size() - 44 || Get(bytes, 4, 4) != bytes.size() - 8)
    return out;
  for (size_t at = 44; at + 4 <= bytes.size(); at += 4) {
    out.left.push_back(int16_t(Get(bytes, at, 2)) / 32768.0f);
    out.right.push_back(int16_t(Get(bytes, at + 2, 2)) / 32768.0f);
  }
  return out;
}

Analysis Analyse(SpeechEngineHandle engine, const std::string& gbk) {
  Analysis a;
  const SinvoxText* texts = nullptr;
  const int *codes = nullptr, *lengths = nullptr;
  const float *volumes = nullptr, *tones = nullptr;
  // The count stays at -1 if the call leaves it alone, and the loop then copies nothing.
  int count = -1, rate = 0;
  a.result = synthesizeSpeechParameter(engine, gbk.c_str(), int(gbk.size()), &a.totalFrames, &rate, &texts, &codes,
                                       &volumes, &lengths, &tones, &count);
  for (int i = 0; i < count; ++i) {
    a.texts.emplace_back(texts[i], strnlen(texts[i], SINVOX_TEXT_BYTES));
    a.codes.push_back(codes[i]);
    a.lengths.push_back(lengths[i]);
    a.volumes.push_back(volumes[i]);
    a.tones.push_back(tones[i]);
  }
  return a;
}

MixerHandle SpeakingMixer(SpeechEngineHandle engine, const Analysis& a, std::array<int, 3> moods) {
  std::vector<float> ratios(a.codes.size(), 1.0f);
  MixerHandle m = initMixer(1, 0, 1, 0, 0, 0, nullptr);
  if (addSpeech(m, 0, 0.0f, 0.0f, engine, 0, a.codes.data(), a.volumes.data(), a.lengths.data(), ratios.data(),
                int(a.codes.size()), 50, 50, 50, 50, moods.data(), 3) == 0)
    return m;
  clearMixer(m);
  return nullptr;
}

std::string Gbk(const std::string& utf8) {
  iconv_t cd = iconv_open("GBK", "UTF-8");
  // Twice the input is enough room: GBK takes at most two bytes for a character.
  std::string in = utf8, out(utf8.size() * 2, '\0');
  char* inPtr = in.data();
  char* outPtr = out.data();
  size_t inLeft = in.size(), outLeft = out.size();
  iconv(cd, &inPtr, &inLeft, &outPtr, &outLeft);
  iconv_close(cd);
  out.resize(out.size() - outLeft);
  return out;
}

std::string WriteTimbre(const TempDir& dir, const std::string& name) {
  std::string path = dir.Path(name);
  WriteText(path, "# test voice\nbasePitchHz=200\nbrightness=0.5\n");
  return path;
}

Voices::Voices() {
  std::string files[3] = {WriteTimbre(dir, "nor.voice"), WriteTimbre(dir, "hap.voice"), WriteTimbre(dir, "sad.voice")};
  // These pointers borrow from files, which has to stay alive through both create calls.
  const char* paths[3] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
  speech = createSpeechEngine(3, paths, (kAppDir + "/dict/").c_str());
  std::string bank = kAppDir + "/voice/song/linxi/linxi";
  createSongEngineBank(&song, 1, paths, &this->bank, (bank + ".inf").c_str(), (bank + ".bnk").c_str(),
                       (bank + ".nsp").c_str());
}

Voices::~Voices() {
  freeSpeechEngine(speech);
  freeSongEngine(song, bank);
}

// Each start is the sum of the lengths before it: 20, 100 and 40 give starts 0, 20 and 120 and
// frames 160. Texts too long for the field are cut, keeping a final zero byte.
PhonemeList::PhonemeList(const std::vector<Entry>& entries) : texts(entries.size()) {
  for (size_t i = 0; i < entries.size(); ++i) {
    texts[i].fill('\0');
    std::strncpy(texts[i].data(), entries[i].text.c_str(), SINVOX_TEXT_BYTES - 1);
    starts.push_back(frames);
    lengths.push_back(entries[i].length);
    keys.push_back(entries[i].key);
    frames += entries[i].length;
  }
}

CallLog& CallLog::Get() {
  static CallLog log;
  return log;
}

void CallLog::Reset() {
  std::lock_guard guard(lock_);
  calls_.clear();
}

void CallLog::Add(int current, int total) {
  std::lock_guard guard(lock_);
  calls_.push_back({current, total, std::this_thread::get_id()});
}

// Returns a copy taken under the lock, so a test can walk it while callbacks still arrive.
std::vector<Call> CallLog::Calls() {
  std::lock_guard guard(lock_);
  return calls_;
}

bool CallLog::WaitFor(size_t n, int timeoutMs) {
  auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < until) {
    {
      std::lock_guard guard(lock_);
      // A last call whose current is past its total, such as 5 of 4, ends the wait even when fewer
      // than n calls came.
      if (calls_.size() >= n || (!calls_.empty() && calls_.back().current > calls_.back().total)) return true;
    }
    // Sleeping outside the lock lets Add get in.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return false;
}

int RecordCall(int current, int total) {
  CallLog::Get().Add(current, total);
  return total;
}

}  // namespace sinvox_test
