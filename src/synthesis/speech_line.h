// Speech lines: the engine's analysis as phoneme records, a new text on a
// segment, one line played alone, and the pinyin of a lyric.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "segment.h"
#include "sinvox.h"

class CZovaDoc;

// What addSpeech takes for a segment: one entry per record, then the
// prosody and the mood shares.
struct SyllableArrays {
  explicit SyllableArrays(const SpeakSegment& segment);
  int Count() const { return static_cast<int>(values.size()); }

  std::vector<int> values;
  std::vector<float> volumes;
  std::vector<int> lengths;
  std::vector<float> tones;
  int volume = 0, speed = 0, pitch = 0, quality = 0;
  int shares[3] = {};
};

inline SpeechEngineHandle SpeechEngineOf(const Segment& segment) {
  return static_cast<SpeechEngineHandle>(segment.engine);
}

// One syllable of the analysis as a record: the volume x 50, the length
// and the tone / 5 as bytes (low 8 bits), the defaults the same.
PhonemeRecord RecordFromSyllable(const char* syllable, int value, float volume, int length, float tone);

// The sum of the syllable lengths in frames; 0 without engine or when the
// analysis fails. Rebuilds the records, or refreshes their volume, length
// and tone in place.
int SynthesizeSpeakSegment(SpeechEngineHandle engine, SpeakSegment* segment, bool rebuild);
// 1 when the text was analysed and kept (width and notices follow), 0
// otherwise; without engine the new text stays, after a failed analysis the
// old one comes back.
int SetSpeakSegmentText(SpeakSegment* segment, std::u16string_view text, CZovaDoc* doc);
// Starts the line as a run of the player on the engine's thread, which ends
// it (and leaves the busy state) at its end or at a stop; the caller has
// entered the busy state. 0 when it started; -1 when nothing can play (no
// engine, no syllables, no mixer), with busy still the caller's to leave.
int PlaySpeakSegment(SpeechEngineHandle engine, const SpeakSegment* segment);
// The pinyin of the text into the output (capacity in units); 1.
int CharToPinyin(std::u16string_view text, char16_t* output, std::size_t capacity);
