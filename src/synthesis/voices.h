// The voice folders below the program's folder, their display names, and
// the engines that segments hold.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "sinvox.h"

class Segment;
class SingSegment;

// The executable's folder, without a trailing separator.
extern std::u16string g_appFolder;
// Parallel lists: entry i of both belongs to voice i, whose index is its
// identity wherever a segment stores it.
extern std::vector<std::u16string> g_songVoiceNames;
extern std::vector<std::u16string> g_songVoiceFolders;
extern std::vector<std::u16string> g_speechVoiceNames;
extern std::vector<std::u16string> g_speechVoiceFolders;
extern int g_songVoice;
extern int g_speechVoice;

// Append one entry per usable voice folder; the names list's size.
int ScanSongVoices(std::vector<std::u16string>& names, std::vector<std::u16string>& folders);
int ScanSpeechVoices(std::vector<std::u16string>& names, std::vector<std::u16string>& folders);

// 1 when the file opened, 0 otherwise; the name (ANSI) is written only when
// the first line begins with "name=".
int ReadVoiceName(std::u16string_view chrPath, std::string& name);

// The result of createSongEngineBank; 0 with both outputs untouched when
// the index names no song voice. Success is a non-zero engine.
int LoadSongVoice(SongEngineHandle* engine, SongBankHandle* bank, int index);
// Always the built-in voice, whatever the index; 0 on failure.
SpeechEngineHandle LoadSpeechVoice(int index);
// Frees the segment's engine, and a singing segment's bank with it, and
// clears both handles; a recording holds none.
void FreeSegmentEngine(Segment& segment);
// The segment sings with song voice `voice`: its index, and a new engine
// and bank in place of the old pair, which go first. False when the voice
// cannot be loaded.
bool ReloadSongVoice(SingSegment& segment, int voice);
