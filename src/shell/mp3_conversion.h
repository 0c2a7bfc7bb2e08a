// An accompaniment chosen as MP3 becomes a WAV beside it, made by the
// system's FFmpeg.
#pragma once

#include <string>

// Whether the path ends in ".mp3", in any case.
bool IsMp3Path(const std::u16string& path);
// The name the converted file takes: the MP3's name with ".wav", or, when
// that is taken, "<name> (n).wav" with the first free n; an existing file
// is never overwritten.
std::u16string ConvertedWavPath(const std::u16string& mp3);
// Runs FFmpeg from PATH, with no shell, on an MP3 that is an existing local
// regular file named by an absolute path; 0 with the WAV's path, -1 when
// the input is refused, -2 when FFmpeg is missing or failed.
int ConvertMp3ToWav(const std::u16string& mp3, std::u16string* wav);
