/*
 * Builds what the synthesis tests run on: a document with tracks, segments and loaded voices,
 * temporary folders, wave files made from bytes, and readers for the waves that come out. Project
 * hands out raw pointers to what it adds and keeps the engines it loaded, to free them when it
 * goes. The wave writers and ReadLeftChannel agree on 16-bit little-endian samples. Rms and
 * ReadLeftChannel work at 48 samples per millisecond and on stereo files respectively.
 */
#include "synthesis_test_support.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <random>

#include "ansi_text.h"
#include "fixed_text.h"
#include "speech_line.h"
#include "voices.h"

namespace synthesis_test {

namespace fs = std::filesystem;

std::u16string AppDir() {
  const char* dir = std::getenv("ZOVA_APP_DIR");
  // A variable that is set but empty counts as not set, and the folder fixed at build time is
  // used.
  return FromUtf8(dir && *dir ? dir : SYNTHESIS_TEST_APP_DIR);
}

TempDir::TempDir() {
  std::random_device random;
  // The random suffix keeps test programs running side by side apart. ::testing::TempDir needs its
  // full name because this class has the same one.
  m_path = fs::path(::testing::TempDir()) / ("synthesis-" + std::to_string(random()));
  fs::create_directories(m_path);
}

TempDir::~TempDir() {
  std::error_code error;
  // The overload with an error code does not throw, so a file that cannot be removed does not end
  // the program from within a destructor.
  fs::remove_all(m_path, error);
}

std::u16string TempDir::Path(const std::string& relative) const { return FromUtf8((m_path / relative).string()); }

void TempDir::Write(const std::string& relative, const std::string& bytes) const {
  const fs::path file = m_path / relative;
  fs::create_directories(file.parent_path());
  // Binary mode keeps the bytes as given on every platform. The stream is a temporary that closes
  // at the end of the statement, so the file is complete on return.
  std::ofstream(file, std::ios::binary) << bytes;
}

// The old folder is saved before the body overwrites it, so nested scopes restore correctly in
// reverse order.
AppFolderScope::AppFolderScope(std::u16string folder) : m_saved(g_appFolder) { g_appFolder = std::move(folder); }
AppFolderScope::~AppFolderScope() { g_appFolder = m_saved; }

Project::Project() {
  doc.CreateDefaultContent();
  // Drops the messages that creating the default content has caused, so a test's log starts empty.
  log.clear();
}

Project::~Project() {
  for (SpeechEngineHandle e : speechEngines) freeSpeechEngine(e);
  // The body runs before doc is destroyed, so the segments are still there to be read. A test must
  // not delete a sing segment itself, whereas the speech engines are kept as handles of their own.
  for (SingSegment* s : singing) FreeSegmentEngine(*s);
}

SpeakTrackData* Project::AddSpeechTrack() {
  auto* track = new SpeakTrackData(&doc);
  doc.AddTrack(track, TrackKey{});
  return track;
}

SingTrackData* Project::AddSingTrack(int pos, int width) {
  auto* track = new SingTrackData(&doc);
  doc.AddTrack(track, TrackKey{});
  auto* segment = new SingSegment(pos, width);
  EXPECT_EQ(track->SetSingleSegment(segment), nullptr);
  segment->owner = track;
  SongEngineHandle engine = nullptr;
  SongBankHandle bank = nullptr;
  g_songVoiceFolders = {u"linxi"};
  LoadSongVoice(&engine, &bank, 0);
  // EXPECT rather than ASSERT, as ASSERT can only be used in functions that return void. Without
  // the voice the segment simply has no engine.
  EXPECT_NE(engine, nullptr) << "the song voice linxi of the runnable tree";
  segment->engine = engine;
  segment->bank = bank;
  singing.push_back(segment);
  return track;
}

AudioTrackData* Project::AddAudioTrack(const std::u16string& path, int pos, int width, int channels) {
  auto* track = new AudioTrackData(&doc);
  doc.AddTrack(track, TrackKey{});
  auto* segment = new AudioSegment(pos, width, path);
  segment->channels = channels;
  EXPECT_EQ(track->SetSingleSegment(segment), nullptr);
  segment->owner = track;
  return track;
}

SpeakSegment* Project::AddSpeech(SpeakTrackData* track, int pos, const std::u16string& text) {
  auto* segment = new SpeakSegment(pos, 480);
  // The engine has to be in place before the text is set, since without one nothing is analysed.
  // The 480 above is only a first width that the analysis replaces.
  segment->engine = LoadSpeechVoice(0);
  EXPECT_NE(segment->engine, nullptr) << "the built-in speech voice of the runnable tree";
  speechEngines.push_back(SpeechEngineOf(*segment));
  track->AddSegment(segment);
  EXPECT_EQ(SetSpeakSegmentText(segment, text, &doc), 1);
  return segment;
}

Note* Project::AddNote(SingSegment* segment, int start, int length, int midiKey, const char16_t* pinyin) {
  auto* note = new Note;
  note->start = start;
  note->length = length;
  // Notes store their key upside down, so MIDI key 60 becomes 67.
  note->key = 127 - midiKey;
  SetFixedText(note->pinyin, pinyin);
  note->owner = segment;
  segment->notes->Insert(note);
  return note;
}

bool PumpUntilIdle(int timeoutMs) {
  // Pumping is what lets the end of a run arrive. The result is false on a timeout, so callers
  // have to check it.
  return msgcore::PumpUntil([] { return !IsBusy(); }, std::chrono::milliseconds(timeoutMs));
}

std::string WaveFileBytes(int channels, int rate, int bits, const std::string& data) {
  auto u32 = [](std::string& s, unsigned v) {
    for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [](std::string& s, unsigned v) {
    s.push_back(static_cast<char>(v & 0xff));
    s.push_back(static_cast<char>((v >> 8) & 0xff));
  };
  const unsigned bytes = static_cast<unsigned>(bits / 8);
  std::string s = "RIFF";
  // The header takes 44 bytes, and this size leaves out its own first 8, hence 36 plus the data.
  u32(s, 36 + static_cast<unsigned>(data.size()));
  s += "WAVEfmt ";
  u32(s, 16);
  u16(s, 1);
  u16(s, static_cast<unsigned>(channels));
  u32(s, static_cast<unsigned>(rate));
  // Bytes per second: stereo at 48000 Hz with 16 bits gives 48000 * 2 * 2 = 192000, and 4 bytes
  // per sample frame in the next field.
  u32(s, static_cast<unsigned>(rate * channels) * bytes);
  u16(s, static_cast<unsigned>(channels) * bytes);
  u16(s, static_cast<unsigned>(bits));
  s += "data";
  u32(s, static_cast<unsigned>(data.size()));
  return s + data;
}

std::string WaveBytes(int channels, int rate, const std::vector<short>& samples) {
  std::string data;
  for (short v : samples) {
    data.push_back(static_cast<char>(v & 0xff));
    // The cast avoids shifting a negative number: -2 is 0xfffe and is written as fe, ff.
    data.push_back(static_cast<char>((static_cast<unsigned short>(v) >> 8) & 0xff));
  }
  return WaveFileBytes(channels, rate, 16, data);
}

std::vector<float> ReadLeftChannel(const std::u16string& path) {
  std::ifstream in(ToUtf8(path), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<float> out;
  const std::size_t data = bytes.find("data");
  if (bytes.size() < 44 || data == std::string::npos) return out;
  // Skips the tag and its size field, then takes the first two bytes of every four, which is the
  // left side only if the file is 16-bit stereo. An incomplete frame at the end is ignored.
  for (std::size_t i = data + 8; i + 3 < bytes.size(); i += 4) {
    const auto lo = static_cast<unsigned char>(bytes[i]);
    const auto hi = static_cast<unsigned char>(bytes[i + 1]);
    out.push_back(static_cast<short>(lo | (hi << 8)) / 32768.0f);
  }
  return out;
}

double Rms(const std::vector<float>& samples, double fromMs, double toMs) {
  const std::size_t from = static_cast<std::size_t>(fromMs * 48);
  const std::size_t to = std::min(samples.size(), static_cast<std::size_t>(toMs * 48));
  // An empty window, or one that starts past the last sample, gives 0 instead of a division by
  // zero.
  if (to <= from) return 0;
  double sum = 0;
  for (std::size_t i = from; i < to; ++i) sum += samples[i] * samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace synthesis_test
