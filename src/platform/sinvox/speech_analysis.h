// Turns a line of GBK text into the syllables a speech line is made of:
// one per Chinese character, a pause per run of punctuation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pinyin.h"

namespace sinvox {

struct SpeechSyllable {
  std::string text;    // pinyin with its tone digit, or the punctuation mark
  int code = 0;        // syllable code, 0 for a pause
  float volume = 1.0f;
  int frames = 0;      // 1 to 100
  float toneHz = 0;    // the syllable's reference pitch
};

// Empty when the text holds nothing to speak.
std::vector<SpeechSyllable> AnalyseSpeech(std::string_view text, const PinyinTable& table,
                                          float basePitchHz);

}  // namespace sinvox
