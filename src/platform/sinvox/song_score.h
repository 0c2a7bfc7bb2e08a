// What addSong hands to the voice: the syllables placed by the caller's
// timing where it gives one and by the engine's plan elsewhere, and the
// caller's curves where they leave their neutral values.
#pragma once

#include <vector>

#include "song_plan.h"
#include "voice_render.h"

namespace sinvox {

struct CallerTiming {
  const int* consonantFrames = nullptr;  // t1, 0 for the engine's own
  const int* vowelShift = nullptr;       // t2
  int count = 0;
};

struct CallerCurves {
  const float* pitchHz = nullptr;       // 0: the engine's own
  const float* volume = nullptr;        // 1
  const float* vibratoDepth = nullptr;  // 0
  const float* vibratoRate = nullptr;   // 0
};

SongScore BuildSongScore(const std::vector<Phoneme>& phonemes, const SongBank& bank, const CallerTiming& timing,
                         const CallerCurves& curves, int frameCount);

}  // namespace sinvox
