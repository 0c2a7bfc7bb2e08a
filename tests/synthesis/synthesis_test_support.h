// Shared by the synthesis tests: the runnable tree, temporary folders, a
// document with one track of each kind, and a main window stand-in that
// records its busy mode.
#pragma once

#include <atomic>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "doc_recorder.h"
#include "player.h"
#include "zova_doc.h"

namespace synthesis_test {

// The runnable tree of the build (ZOVA_APP_DIR, else the build's path).
std::u16string AppDir();

// A folder removed with everything in it.
class TempDir {
public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return m_path; }
  std::u16string Path(const std::string& relative) const;
  // Writes the bytes, making the folders on the way.
  void Write(const std::string& relative, const std::string& bytes) const;

private:
  std::filesystem::path m_path;
};

// Points g_appFolder somewhere for one test and back after it.
class AppFolderScope {
public:
  explicit AppFolderScope(std::u16string folder);
  ~AppFolderScope();

private:
  std::u16string m_saved;
};

// The main window's side of a run, with the thread each call came on.
class BusyRecorder : public BusyModeTarget {
public:
  void SetBusyMode(int on) override {
    calls.push_back(on);
    threads.push_back(std::this_thread::get_id());
  }
  std::vector<int> calls;
  std::vector<std::thread::id> threads;
};

// A document at 120 BPM (one tick is 25/24 ms) with registered core
// windows, and engines made from the runnable tree's voices.
struct Project : DocWithWindows {
  Project();
  ~Project();
  SpeakTrackData* AddSpeechTrack();
  SingTrackData* AddSingTrack(int pos, int width);
  AudioTrackData* AddAudioTrack(const std::u16string& path, int pos, int width, int channels);
  SpeakSegment* AddSpeech(SpeakTrackData* track, int pos, const std::u16string& text);
  static Note* AddNote(SingSegment* segment, int start, int length, int midiKey, const char16_t* pinyin);

  std::vector<SpeechEngineHandle> speechEngines;
  std::vector<SingSegment*> singing;
  AppFolderScope app{AppDir()};
};

// Pumps the core's messages until the player is idle; false on time-out.
bool PumpUntilIdle(int timeoutMs = 20000);

// A PCM wave file of the given sample data.
std::string WaveFileBytes(int channels, int rate, int bits, const std::string& data);
// A 16-bit PCM wave file.
std::string WaveBytes(int channels, int rate, const std::vector<short>& samples);

// The samples of a 48 kHz 16-bit stereo WAV file, left channel, -1 to 1.
std::vector<float> ReadLeftChannel(const std::u16string& path);
double Rms(const std::vector<float>& samples, double fromMs, double toMs);

}  // namespace synthesis_test
