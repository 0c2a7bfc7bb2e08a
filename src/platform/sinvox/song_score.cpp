/*
 * Merges the engine's plan with the caller's timing and curves into one score. BuildSongScore
 * plans the notes, places them as syllables that do not overlap, draws the default curves and lays
 * the caller's values over them frame by frame. Pitch under leading consonants is filled last,
 * because it copies whatever pitch the vowel ended up with.
 */
#include "song_score.h"

#include <algorithm>
#include <cmath>

namespace sinvox {
namespace {

bool Leaves(float value, float neutral) { return std::fabs(value - neutral) > 1e-6f; }

// One past the last frame of a syllable: its note and the dashes after it.
int SyllableEnd(const std::vector<Phoneme>& phonemes, int index) {
  int k = index + 1;
  while (k < int(phonemes.size()) && phonemes[size_t(k)].IsDash()) ++k;
  const Phoneme& last = phonemes[size_t(k - 1)];
  return last.start + last.length;
}

std::vector<SungSyllable> PlaceSyllables(const std::vector<Phoneme>& phonemes, const SongPlan& plan,
                                         const CallerTiming& timing, int frameCount) {
  std::vector<SungSyllable> out;
  int floor = 0;  // the earliest frame the next syllable may take
  for (size_t j = 0; j < plan.notes.size(); ++j) {
    const PlannedNote& note = plan.notes[j];
    const Phoneme& p = phonemes[size_t(note.phoneme)];
    bool given = int(j) < timing.count;
    int end = std::min(SyllableEnd(phonemes, note.phoneme), frameCount);
    int vowel = p.start + (given ? timing.vowelShift[j] : 0);
    vowel = std::clamp(vowel, floor, std::max(floor, end - 1));
    int consonant = given && timing.consonantFrames[j] > 0 ? timing.consonantFrames[j] : note.lead;
    // With the previous vowel at frame 100, floor is 101: a vowel at 160 asking for 80 consonant
    // frames gets 59 and starts at 101, so the previous syllable keeps at least one vowel frame.
    consonant = std::clamp(consonant, 0, vowel - floor);
    // A skipped note leaves floor alone but still uses up its index j, so the caller's timing
    // stays in step with the plan.
    if (!note.sung || vowel >= end) continue;
    SungSyllable s{note.initial, note.final, vowel - consonant, consonant, end};
    if (!out.empty() && out.back().endFrame > s.startFrame) out.back().endFrame = s.startFrame;
    out.push_back(s);
    floor = vowel + 1;
  }
  return out;
}

// Consonants that reach into a silence are voiced at their vowel's pitch.
void VoiceLeads(const std::vector<SungSyllable>& syllables, std::vector<float>& pitch) {
  for (const SungSyllable& s : syllables) {
    int first = s.startFrame;
    while (first < s.endFrame && pitch[size_t(first)] <= 0) ++first;
    // With no voiced frame in the span there is no pitch to copy, and it stays at 0.
    if (first >= s.endFrame) continue;
    std::fill(pitch.begin() + s.startFrame, pitch.begin() + first, pitch[size_t(first)]);
  }
}

}  // namespace

SongScore BuildSongScore(const std::vector<Phoneme>& phonemes, const SongBank& bank, const CallerTiming& timing,
                         const CallerCurves& curves, int frameCount) {
  SongPlan plan = PlanSong(phonemes, bank);
  SongScore score;
  score.syllables = PlaceSyllables(phonemes, plan, timing, frameCount);
  for (auto* curve : {&score.pitchHz, &score.volume, &score.vibratoDepth, &score.vibratoRate})
    curve->resize(size_t(frameCount));
  DrawCurves(phonemes, {score.pitchHz.data(), score.volume.data(), score.vibratoDepth.data(), score.vibratoRate.data(),
                        frameCount});
  for (size_t f = 0; f < size_t(frameCount); ++f) {
    // The caller's pitch counts only where the engine's own is voiced; silences stay 0, which is
    // how VoiceLeads finds the frames to fill.
    if (score.pitchHz[f] > 0 && curves.pitchHz[f] > 0) score.pitchHz[f] = curves.pitchHz[f];
    // A caller's 1 counts as unset and keeps the engine's attack and decay.
    if (Leaves(curves.volume[f], 1.0f)) score.volume[f] = std::clamp(curves.volume[f], 0.0f, 2.0f);
    if (Leaves(curves.vibratoDepth[f], 0.0f)) score.vibratoDepth[f] = std::clamp(curves.vibratoDepth[f], 0.0f, 2.0f);
    if (Leaves(curves.vibratoRate[f], 0.0f)) score.vibratoRate[f] = std::clamp(curves.vibratoRate[f], 0.0f, 10.0f);
  }
  VoiceLeads(score.syllables, score.pitchHz);
  return score;
}

}  // namespace sinvox
