// Turns a line of GBK text into the syllables a speech line is made of:
// one per Chinese character, read by words and with the tones that are
// spoken, and a pause per run of punctuation.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "pinyin.h"
#include "word_table.h"

namespace sinvox {

struct SpeechSyllable {
  std::string text;  // pinyin with its spoken tone's digit, or the punctuation mark
  int code = 0;      // syllable code, 0 for a pause
  float volume = 1.0f;
  int frames = 0;    // 1 to 100
  float toneHz = 0;  // the syllable's reference pitch
};

// Empty when the text holds nothing to speak. Without a word table every
// character is read on its own.
std::vector<SpeechSyllable> AnalyseSpeech(std::string_view text, const PinyinTable& table, const WordTable* words,
                                          float basePitchHz);

}  // namespace sinvox
