/*
 * Cuts the text into runs of characters the pinyin table knows and turns each run into syllables
 * when another character or the end of the text closes it. SpeakRun picks word or character
 * readings, has SpokenTones adjust their tones and appends to the shared output list. Pauses join
 * that list with code 0. A last pass sets syllable frames and volume, since both depend on the
 * entry that follows.
 */
#include "speech_analysis.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "tone_sandhi.h"

namespace sinvox {
namespace {

enum class Pause { kNone, kShort, kLong };

Pause PauseOf(char32_t c) {
  switch (c) {
    case U',':
    case U';':
    case U':':
    case U'\u3001':
    case U'\uFF0C':
    case U'\uFF1B':
    case U'\uFF1A':
    case U'\u2014':
      return Pause::kShort;
    case U'.':
    case U'!':
    case U'?':
    case U'\u3002':
    case U'\uFF01':
    case U'\uFF1F':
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
  // Integer division rounds down: a final third tone gets 44 * 4 / 3 = 58 frames.
  if (phraseFinal) frames = frames * 4 / 3;
  return std::clamp(frames, 1, 100);
}

// Factor on the base pitch, so 200 Hz gives 170 for a third tone. The tone is used as an index
// unchecked and must be 0 to 5.
float ToneHeight(int tone) {
  static constexpr float kHeight[6] = {1.0f, 1.2f, 1.05f, 0.85f, 1.25f, 0.95f};
  return kHeight[tone];
}

// The syllables of a run of characters spoken without a pause: read by
// words where the word table holds them, by characters elsewhere, then
// given the tones that are spoken.
void SpeakRun(std::u32string_view run, const PinyinTable& table, const WordTable* words, float basePitchHz,
              std::vector<SpeechSyllable>& out) {
  std::vector<Reading> readings;
  std::vector<ToneWord> toneWords;
  size_t at = 0;
  for (size_t n : words ? words->Cut(run) : std::vector<size_t>(run.size(), 1)) {
    std::u32string_view word = run.substr(at, n);
    at += n;
    // Without a word table each length is 1, so words is not dereferenced when null.
    std::optional<std::vector<Reading>> reading = n > 1 ? words->ReadingOf(word) : std::nullopt;
    if (!reading) {
      for (char32_t c : word) {
        // Find succeeds here because AnalyseSpeech adds only characters the table holds to a run.
        readings.push_back(*table.Find(c));
        toneWords.push_back({});
      }
      continue;
    }
    readings.insert(readings.end(), reading->begin(), reading->end());
    toneWords.push_back({n, n >= 3 ? words->Cut(word, false) : std::vector<size_t>()});
  }
  std::vector<ToneSyllable> syllables;
  for (size_t i = 0; i < run.size(); ++i) syllables.push_back({run[i], readings[i].tone, table.Find(run[i])->tone});
  const std::vector<int> tones = SpokenTones(syllables, toneWords);
  for (size_t i = 0; i < run.size(); ++i) {
    int code = EncodeSyllable(readings[i].pinyin, tones[i]);
    // Dropped only after SpokenTones has run, so the syllable still counts when its neighbours'
    // tones are chosen.
    if (code < 0) continue;
    out.push_back(
        {readings[i].pinyin + char('0' + tones[i]), code, 1.0f, 0, std::round(basePitchHz * ToneHeight(tones[i]))});
  }
}

}  // namespace

std::vector<SpeechSyllable> AnalyseSpeech(std::string_view text, const PinyinTable& table, const WordTable* words,
                                          float basePitchHz) {
  std::vector<SpeechSyllable> out;
  std::u32string run;
  auto endRun = [&] {
    SpeakRun(run, table, words, basePitchHz, out);
    run.clear();
  };
  for (const GbkChar& c : SplitGbk(text)) {
    if (table.Find(c.code)) {
      run += c.code;
      continue;
    }
    // A character outside the table ends the run even if it makes no pause, so words and tone
    // changes do not reach across it.
    endRun();
    Pause pause = PauseOf(c.code);
    if (pause == Pause::kNone || out.empty()) continue;  // nothing to pause after
    int frames = pause == Pause::kLong ? 70 : 36;
    if (out.back().code == 0) {
      // Marks in a row merge into the longest pause: a comma then a full stop gives 70 frames
      // under the comma's text.
      out.back().frames = std::max(out.back().frames, frames);
      continue;
    }
    out.push_back({std::string(c.bytes), 0, 1.0f, frames, basePitchHz});
  }
  endRun();
  bool spoken = std::any_of(out.begin(), out.end(), [](const SpeechSyllable& s) { return s.code != 0; });
  if (!spoken) return {};
  for (size_t i = 0; i < out.size(); ++i) {
    if (out[i].code == 0) continue;
    bool phraseFinal = i + 1 == out.size() || out[i + 1].code == 0;
    out[i].frames = SyllableFrames(out[i].code % 8, phraseFinal);
    if (phraseFinal) out[i].volume = 0.9f;
  }
  return out;
}

}  // namespace sinvox
