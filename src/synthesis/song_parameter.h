// Song parameters: the phoneme list of a singing segment, the engine's
// generation of timing and curves with their write-back, and the number
// and line-value helpers shared with the mixers, imports and composer.
#pragma once

#include <array>
#include <vector>

#include "segment.h"
#include "sinvox.h"

class CZovaDoc;

constexpr int GENERATE_TMG = 0;
constexpr int GENERATE_PIT = 1;
constexpr int GENERATE_VOL = 2;
constexpr int GENERATE_VIA = 3;
constexpr int GENERATE_VIF = 4;

// One phoneme text as the engine takes it.
using PhonemeText = std::array<char, SINVOX_TEXT_BYTES>;

inline const SinvoxText* EngineTexts(const std::vector<PhonemeText>& texts) {
  return reinterpret_cast<const SinvoxText*>(texts.data());
}
inline SongEngineHandle SongEngineOf(const Segment& s) { return static_cast<SongEngineHandle>(s.engine); }
inline SongBankHandle SongBankOf(const Segment& s) { return static_cast<SongBankHandle>(s.bank); }

// 1; the number of notes with timing and of phonemes over [start, end].
int CountSongPhonemes(const SingSegment* segment, const CZovaDoc* doc, int* timingCount, int* phonemeCount,
                      int startTick, int endTick);
// 0; fills arrays of the phoneme count and the frame total.
int BuildSongPhonemes(const SingSegment* segment, const CZovaDoc* doc, PhonemeText* texts, int* starts, int* lengths,
                      int* keys, int* frameTotal, int startTick, int endTick);
// The notes that the list over [start, end] holds, in list order.
std::vector<Note*> TakenNotes(const SingSegment* segment, const CZovaDoc* doc, int startTick, int endTick);

// Runs the engine for one kind and writes back the notes' timing marks and
// texts (kind 0) or the kind's generated line (1 to 4); 0.
int GenerateSongParameter(SingSegment* segment, const CZovaDoc* doc, int kind);

bool IsDashPinyin(const char16_t* pinyin);
float CentsToHz(float cents);
float HzToCents(float hz);
float VIALineToEngine(float value);
float VIFLineToEngine(float value);
void DropLeadingG(char* text);
void TrimIbIf(char* text);
int FlipKey(int value);
int NnUnitsToTicks(int value);
int ScaleAndSnap(int value, float scale, float step);
