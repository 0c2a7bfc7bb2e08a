// The engine's own plan of a sung phrase: consonant leads and note marks,
// the split of each syllable, and the default pitch, volume and vibrato
// curves over the whole phoneme list.
#pragma once

#include <cmath>
#include <string>
#include <vector>

#include "voice_bank.h"

namespace sinvox {

struct Phoneme {
  std::string text;  // "sil", "sp", "-" or a toneless pinyin
  int start = 0;     // frames
  int length = 0;
  int key = 0;  // MIDI key number, A4 = 57 at 440 Hz

  bool IsSilence() const { return text == "sil" || text == "sp"; }
  bool IsDash() const { return text == "-"; }
  bool IsSyllable() const { return !IsSilence() && !IsDash(); }
};

struct PlannedNote {
  int phoneme = 0;    // index in the list
  int lead = 0;       // consonant frames before the note
  int extension = 0;  // frames added to the note's end
  float ratio2 = 0;   // marks 2 and 3 between the note's start and end
  float ratio3 = 0;
  std::string initial;  // "" for none
  std::string final;    // the whole text when it does not split
  bool sung = true;     // false when it does not split or the bank lacks it
};

// The four default curves, one float per frame each, written in place.
struct CurveSpans {
  float* pitchHz;       // 0 in silences
  float* volume;        // gain, 1 normal
  float* vibratoDepth;  // semitones
  float* vibratoRate;   // Hz
  int frames;
};

struct SongPlan {
  std::vector<PlannedNote> notes;  // one per syllable, in order
  // 0; -1 when the list does not begin and end with "sil", -2 when a
  // syllable does not split, -3 when the bank does not sing it.
  int result = 0;
};

inline float KeyToHz(float key) { return 440.0f * std::exp2((key - 57.0f) / 12.0f); }

SongPlan PlanSong(const std::vector<Phoneme>& phonemes, const SongBank& bank);
void DrawCurves(const std::vector<Phoneme>& phonemes, const CurveSpans& out);

}  // namespace sinvox
