#include "song_plan.h"

#include <algorithm>
#include <cmath>

#include "voice_render.h"

namespace sinvox {
namespace {

constexpr int kGlideFrames = 8;         // half the width of a glide between notes
constexpr int kVibratoMinFrames = 60;   // notes from 300 ms on get vibrato
constexpr float kVibratoDepth = 0.25f;  // semitones
constexpr float kVibratoRate = 5.5f;    // Hz
constexpr int kAttackFrames = 4;

bool IsVowel(char c) { return c == 'a' || c == 'e' || c == 'i' || c == 'o' || c == 'u' || c == 'v'; }

// Marks 2 and 3: the end of the onset (longer for a gliding final such as
// "ia" or "uo") and the start of the release (earlier before a nasal coda).
void PlaceMarks(const std::string& final, PlannedNote& note) {
  bool glide = final.size() >= 2 && (final[0] == 'i' || final[0] == 'u' || final[0] == 'v') && IsVowel(final[1]);
  bool nasal = !final.empty() && (final.back() == 'n' || final.back() == 'g');
  note.ratio2 = glide ? 0.2f : 0.1f;
  note.ratio3 = nasal ? 0.7f : 0.85f;
}

float Smoothstep(float x) { return x * x * (3.0f - 2.0f * x); }

void FillRange(float* v, int size, int from, int to, float value) {
  std::fill(v + std::clamp(from, 0, size), v + std::clamp(to, 0, size), value);
}

// Smooth glides (in semitones) where voiced notes touch.
void AddGlides(const std::vector<Phoneme>& phonemes, const CurveSpans& out) {
  for (size_t i = 1; i < phonemes.size(); ++i) {
    const Phoneme& a = phonemes[i - 1];
    const Phoneme& b = phonemes[i];
    if (a.IsSilence() || b.IsSilence() || a.key == b.key) continue;
    int w = std::min({kGlideFrames, a.length / 3, b.length / 3});
    if (w < 1) continue;
    int from = b.start - w;
    for (int f = std::max(from, 0); f < std::min(b.start + w, out.frames); ++f) {
      float x = Smoothstep((float(f - from) + 0.5f) / float(2 * w));
      out.pitchHz[f] = KeyToHz(float(a.key) + float(b.key - a.key) * x);
    }
  }
}

// A short attack after a silence and a slight fall over a note's last quarter.
void AddVolume(const Phoneme& p, bool afterSilence, const CurveSpans& out) {
  int end = std::min(p.start + p.length, out.frames);
  int decayFrom = p.start + p.length * 3 / 4;
  for (int f = std::max(p.start, 0); f < end; ++f) {
    float v = 1.0f;
    if (afterSilence && f - p.start < kAttackFrames) v = 0.85f + 0.15f * float(f - p.start) / kAttackFrames;
    if (f >= decayFrom) v *= 1.0f - 0.08f * float(f - decayFrom) / float(std::max(1, end - decayFrom));
    out.volume[f] = v;
  }
}

// Vibrato that sets in after a while on long notes and fades at their end.
void AddVibrato(const Phoneme& p, const CurveSpans& out) {
  FillRange(out.vibratoRate, out.frames, p.start, p.start + p.length, kVibratoRate);
  if (p.length < kVibratoMinFrames) return;
  int delay = std::min(40, p.length / 3);
  int ramp = std::min(30, p.length / 4);
  int fade = 8;
  for (int k = delay; k < p.length; ++k) {
    int f = p.start + k;
    if (f < 0 || f >= out.frames) continue;
    float shape = std::min({1.0f, float(k - delay) / float(ramp), float(p.length - k) / float(fade)});
    out.vibratoDepth[f] = kVibratoDepth * shape;
  }
}

}  // namespace

SongPlan PlanSong(const std::vector<Phoneme>& phonemes, const SongBank& bank) {
  SongPlan plan;
  if (phonemes.empty() || phonemes.front().text != "sil" || phonemes.back().text != "sil") plan.result = -1;

  for (size_t i = 0; i < phonemes.size(); ++i) {
    const Phoneme& p = phonemes[i];
    if (!p.IsSyllable()) continue;
    PlannedNote note;
    note.phoneme = int(i);
    if (!SplitPinyin(p.text, note.initial, note.final)) {
      note.initial.clear();
      note.final = p.text;
      note.sung = false;
      if (plan.result == 0) plan.result = -2;
    } else if (!bank.Sings(p.text)) {
      note.sung = false;
      if (plan.result == 0) plan.result = -3;
    }
    // The consonant goes into the silence before the note, or into the
    // second half of a touching note.
    int room = 0;
    if (i > 0) room = phonemes[i - 1].IsSilence() ? phonemes[i - 1].length : phonemes[i - 1].length / 2;
    note.lead = std::clamp(bank.ConsonantFrames(note.initial), 0, std::max(room, 0));
    PlaceMarks(note.final, note);
    plan.notes.push_back(std::move(note));
  }
  // A note that a syllable follows at once ends where that consonant starts.
  for (size_t j = 0; j + 1 < plan.notes.size(); ++j)
    if (plan.notes[j + 1].phoneme == plan.notes[j].phoneme + 1) plan.notes[j].extension = -plan.notes[j + 1].lead;

  return plan;
}

void DrawCurves(const std::vector<Phoneme>& phonemes, const CurveSpans& out) {
  FillRange(out.pitchHz, out.frames, 0, out.frames, 0.0f);
  FillRange(out.volume, out.frames, 0, out.frames, 1.0f);
  FillRange(out.vibratoDepth, out.frames, 0, out.frames, 0.0f);
  FillRange(out.vibratoRate, out.frames, 0, out.frames, 0.0f);
  for (size_t i = 0; i < phonemes.size(); ++i) {
    const Phoneme& p = phonemes[i];
    if (p.IsSilence()) continue;
    FillRange(out.pitchHz, out.frames, p.start, p.start + p.length, KeyToHz(float(p.key)));
    AddVolume(p, i == 0 || phonemes[i - 1].IsSilence(), out);
    AddVibrato(p, out);
  }
  AddGlides(phonemes, out);
}

}  // namespace sinvox
