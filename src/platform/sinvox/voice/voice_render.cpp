/*
 * Gives the voice functions a silent form: the two parsers return false with their outputs
 * untouched, and the renderers return zeros as long as the input's frames.
 */
#include "voice_render.h"

namespace sinvox {

bool ReadTimbre(const std::string&, Timbre&) { return false; }

bool SplitPinyin(std::string_view, std::string&, std::string&) { return false; }

std::vector<float> RenderSong(const SongScore& score, const Timbre&) {
  return std::vector<float>(score.pitchHz.size() * kFrameSamples, 0.0f);
}

std::vector<float> RenderSpeech(const std::vector<SpokenSyllable>& syllables, const Prosody&,
                                const SpeechTimbres&) {
  size_t frames = 0;
  // A negative length counts as no frames.
  for (const SpokenSyllable& s : syllables) frames += s.frames > 0 ? size_t(s.frames) : 0;
  return std::vector<float>(frames * kFrameSamples, 0.0f);
}

}  // namespace sinvox
