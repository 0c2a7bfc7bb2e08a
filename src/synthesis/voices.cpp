/*
 * Finds the installed voices below the application folder and loads or frees the engines that
 * segments use. The scans list subfolders, check their files and append a display name and a
 * folder name for each voice; LoadSongVoice later turns an index into the global folder list back
 * into file paths. The application folder has to be set before any scan or load, since every path
 * is built from it.
 */
#include "voices.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "ansi_text.h"
#include "segment.h"
#include "song_parameter.h"
#include "speech_line.h"

// Paths are appended with a leading slash, so it needs no trailing one.
std::u16string g_appFolder;
// The scans append to names and folders in pairs, so one index fits both; reordering or erasing in
// only one list would break that.
std::vector<std::u16string> g_songVoiceNames;
std::vector<std::u16string> g_songVoiceFolders;
std::vector<std::u16string> g_speechVoiceNames;
std::vector<std::u16string> g_speechVoiceFolders;
int g_songVoice = 0;
int g_speechVoice = 0;

namespace {

namespace fs = std::filesystem;

bool HasVoiceFile(const std::u16string& folder) {
  // The error code replaces exceptions: a folder that is missing or unreadable simply gives false.
  std::error_code error;
  for (fs::directory_iterator it(ToUtf8(folder), error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".voice") return true;
  }
  return false;
}

// The folder names below the voice folder that are real folders and not
// hidden, in the order the file system gives.
std::vector<std::u16string> ListVoiceFolders(const std::u16string& root) {
  std::vector<std::u16string> out;
  std::error_code error;
  for (fs::directory_iterator it(ToUtf8(root), error), end; !error && it != end; it.increment(error)) {
    std::u16string name = FromUtf8(it->path().filename().string());
    if (name.empty() || name[0] == u'.') continue;
    // A failed check may set the loop's error code, but the increment runs before the loop test
    // and resets it, so one bad entry is skipped without ending the scan.
    if (!fs::is_directory(ToUtf8(root + u"/" + name + u"/"), error)) continue;
    out.push_back(name);
  }
  return out;
}

// A voice whose description has no "name=" line is shown by its folder name.
void AppendVoice(const std::u16string& chrPath, const std::u16string& folder, std::vector<std::u16string>& names,
                 std::vector<std::u16string>& folders) {
  // The folder name goes in as the default; ReadVoiceName replaces it only when it finds a name,
  // and returns 0 only when the file cannot be opened, which drops the voice.
  std::string name = ToAnsi(folder);
  if (ReadVoiceName(chrPath, name) <= 0) return;
  names.push_back(FromAnsi(name));
  folders.push_back(folder);
}

std::string ToEngine(const std::u16string& path) { return ToAnsi(path); }

}  // namespace

int ScanSongVoices(std::vector<std::u16string>& names, std::vector<std::u16string>& folders) {
  const std::u16string root = g_appFolder + u"/voice/song";
  for (const std::u16string& f : ListVoiceFolders(root)) {
    const std::u16string base = root + u"/" + f + u"/" + f;
    bool complete = true;
    // Each file carries the folder's own name, and one missing file rules the voice out. The .nsp
    // file that LoadSongVoice also passes is not checked here.
    for (const char16_t* ext : {u".inf", u".voice", u".bnk", u".chr"}) {
      if (!CanOpenFile(base + ext)) {
        complete = false;
        break;
      }
    }
    if (complete) AppendVoice(base + u".chr", f, names, folders);
  }
  // The lists are not cleared first, so the result includes entries the caller already had in
  // them.
  return static_cast<int>(names.size());
}

int ScanSpeechVoices(std::vector<std::u16string>& names, std::vector<std::u16string>& folders) {
  const std::u16string root = g_appFolder + u"/voice/speech";
  for (const std::u16string& f : ListVoiceFolders(root)) {
    const std::u16string folder = root + u"/" + f;
    if (HasVoiceFile(folder)) AppendVoice(folder + u"/" + f + u".chr", f, names, folders);
  }
  return static_cast<int>(names.size());
}

int ReadVoiceName(std::u16string_view chrPath, std::string& name) {
  std::FILE* file = OpenFile(chrPath, "rb");
  if (!file) return 0;
  constexpr std::size_t kLineBytes = 999;
  std::string line;
  // Reads the first line only, up to a line break, a byte of 255, the end of the file or 999
  // bytes.
  for (int c = std::fgetc(file); c != EOF && c != 10 && c != 13 && c != 255 && line.size() < kLineBytes;
       c = std::fgetc(file)) {
    line.push_back(static_cast<char>(c));
  }
  std::fclose(file);
  // "name=Alto" gives "Alto"; any other first line leaves the caller's text as it was, and the
  // result is still 1.
  if (line.starts_with("name=")) name = line.substr(5);
  return 1;
}

int LoadSongVoice(SongEngineHandle* engine, SongBankHandle* bank, int index) {
  // An index outside the list returns before either handle is written.
  if (index < 0 || index >= static_cast<int>(g_songVoiceFolders.size())) return 0;
  const std::u16string& f = g_songVoiceFolders[static_cast<std::size_t>(index)];
  const std::u16string p = g_appFolder + u"/voice/song/" + f + u"/" + f;
  // Held in a named string because the pointer array refers to its bytes until the call returns;
  // the other paths are temporaries that last just as long.
  const std::string voice = ToEngine(p + u".voice");
  const char* voiceFiles[1] = {voice.c_str()};
  return createSongEngineBank(engine, 1, voiceFiles, bank, ToEngine(p + u".inf").c_str(), ToEngine(p + u".bnk").c_str(),
                              ToEngine(p + u".nsp").c_str());
}

// The index is ignored: the same three voice files are loaded for every value.
SpeechEngineHandle LoadSpeechVoice(int /*index*/) {
  const std::u16string folder = g_appFolder + u"/voice/speech/vemio/";
  const std::string files[3] = {ToEngine(folder + u"vemio_nor.voice"), ToEngine(folder + u"vemio_hap.voice"),
                                ToEngine(folder + u"vemio_sad.voice")};
  const char* voiceFiles[3] = {files[0].c_str(), files[1].c_str(), files[2].c_str()};
  return createSpeechEngine(3, voiceFiles, ToEngine(g_appFolder + u"/dict/").c_str());
}

void FreeSegmentEngine(Segment& segment) {
  if (segment.GetType() == SEGMENT_SPEAK) {
    freeSpeechEngine(SpeechEngineOf(segment));
  } else if (segment.GetType() == SEGMENT_SING) {
    freeSongEngine(SongEngineOf(segment), SongBankOf(segment));
  }
  // Cleared for every segment type, so the segment never keeps a handle that was just freed.
  segment.engine = nullptr;
  segment.bank = nullptr;
}

bool ReloadSongVoice(SingSegment& segment, int voice) {
  segment.songVoiceIndex = voice;
  // The old engine goes before the new one is loaded, so nothing may still be using it, and a
  // failed load leaves the segment without an engine but with the new index. GenerateSongParameter
  // skips such a segment.
  FreeSegmentEngine(segment);
  SongEngineHandle engine = nullptr;
  SongBankHandle bank = nullptr;
  LoadSongVoice(&engine, &bank, voice);
  segment.engine = engine;
  segment.bank = bank;
  return segment.engine != nullptr;
}
