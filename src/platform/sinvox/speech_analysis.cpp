/*
 * Reads GBK text in two passes. The first turns characters into syllables with a pitch, or into
 * pauses, and skips whatever has no reading or no code. The second sets syllable lengths and
 * volumes, which depend on whether a pause or the end follows. A code of 0 marks a pause in both
 * passes.
 */
#include "speech_analysis.h"

#include <algorithm>
#include <cmath>

namespace sinvox {
namespace {

enum class Pause { kNone, kShort, kLong };

Pause PauseOf(char32_t c) {
  switch (c) {
    case U',': case U';': case U':': case U'\u3001': case U'\uFF0C': case U'\uFF1B':
    case U'\uFF1A': case U'\u2014':
      return Pause::kShort;
    case U'.': case U'!': case U'?': case U'\u3002': case U'\uFF01': case U'\uFF1F':
    case U'\u2026':
      return Pause::kLong;
    default:
      return Pause::kNone;
  }
}

// Lengths in frames: the third tone is drawn out, the neutral tone short;
// a syllable before a pause or at the end is lengthened.
int SyllableFrames(int tone, bool phraseFinal) {
  int frames = tone == 3 ? 44 : tone == 5 ? 26 : 38;
  // Integer division rounds down: 38 becomes 50, 44 becomes 58 and 26 becomes 34.
  if (phraseFinal) frames = frames * 4 / 3;
  return std::clamp(frames, 1, 100);
}

// Factor on the base pitch, indexed directly by tone, which must be 0 to 5. At 200 Hz the third
// tone gives 170 Hz.
float ToneHeight(int tone) {
  static constexpr float kHeight[6] = {1.0f, 1.2f, 1.05f, 0.85f, 1.25f, 0.95f};
  return kHeight[tone];
}

}  // namespace

std::vector<SpeechSyllable> AnalyseSpeech(std::string_view text, const PinyinTable& table,
                                          float basePitchHz) {
  std::vector<SpeechSyllable> out;
  bool spoken = false;
  for (const GbkChar& c : SplitGbk(text)) {
    if (Pause pause = PauseOf(c.code); pause != Pause::kNone) {
      if (!spoken) continue;  // nothing to pause after
      int frames = pause == Pause::kLong ? 70 : 36;
      // Marks in a row share one entry with the longer length: a comma then a full stop keeps the
      // comma's text but lasts 70 frames. Skipped characters between them do not split the run.
      if (out.back().code == 0) {
        out.back().frames = std::max(out.back().frames, frames);
        continue;
      }
      out.push_back({std::string(c.bytes), 0, 1.0f, frames, basePitchHz});
      continue;
    }
    auto reading = table.find(c.code);
    if (reading == table.end()) continue;
    int code = EncodeSyllable(reading->second.pinyin, reading->second.tone);
    if (code < 0) continue;
    int tone = reading->second.tone;
    out.push_back({reading->second.pinyin + char('0' + tone), code, 1.0f, 0,
                   std::round(basePitchHz * ToneHeight(tone))});
    spoken = true;
  }
  if (!spoken) return {};
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].code == 0) continue;
    bool phraseFinal = i + 1 == out.size() || out[i + 1].code == 0;
    // The remainder by 8 is used as the tone here, so the first pass need not store it separately.
    out[i].frames = SyllableFrames(out[i].code % 8, phraseFinal);
    if (phraseFinal) out[i].volume = 0.9f;
  }
  return out;
}

}  // namespace sinvox
