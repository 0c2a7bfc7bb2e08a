/*
 * Runs the speech engine's analysis on a segment's text, keeps the answer as phoneme records, and
 * turns those records back into engine units when a line is played. SetSpeakSegmentText stores the
 * text, has SynthesizeSpeakSegment analyse it, then updates the width and sends the notices.
 * PlaySpeakSegment builds a mixer from the stored records, makes it the player's live mixer and
 * starts the worker, in that order.
 */
#include "speech_line.h"

#include <cstdio>
#include <cstring>

#include "ansi_text.h"
#include "player.h"
#include "window_messages.h"
#include "zova_doc.h"

namespace {

// Keeps the value modulo 256: a volume of 6.0 times 50 is 300 and is stored as 44.
std::uint8_t LowByte(double value) { return static_cast<std::uint8_t>(TruncToInt(value)); }

// The engine's analysis of one text; a count of 0 when it failed.
struct Analysis {
  // The engine fills these pointers and nothing here frees them; the records copy what they need
  // while the analysis is at hand.
  int count = 0;
  const SinvoxText* syllables = nullptr;
  const int* values = nullptr;
  const float* volumes = nullptr;
  const int* lengths = nullptr;
  const float* tones = nullptr;
};

Analysis Analyse(SpeechEngineHandle engine, const std::string& text) {
  Analysis a;
  int totalFrames = 0, sampleRate = 0;
  const int result =
      synthesizeSpeechParameter(engine, text.c_str(), static_cast<int>(text.size()), &totalFrames, &sampleRate,
                                &a.syllables, &a.values, &a.volumes, &a.lengths, &a.tones, &a.count);
  const bool readable = a.syllables && a.values && a.volumes && a.lengths && a.tones;
  // A missing array counts as a failure too, so a count above 0 is all that later code has to test
  // before indexing.
  if (result <= 0 || !readable) a.count = 0;
  return a;
}

PhonemeRecord RecordOf(const Analysis& a, int i) {
  return RecordFromSyllable(a.syllables[i], a.values[i], a.volumes[i], a.lengths[i], a.tones[i]);
}

// Rebuilt, or refreshed in place: stored texts, defaults and values stay.
// The sum of the syllable lengths.
int KeepRecords(SpeakSegment& segment, const Analysis& a, bool rebuild) {
  if (rebuild) segment.ClearPhonemes();
  int frames = 0;
  for (int i = 0; i < a.count; ++i) {
    // Adds the engine's own ints, not the bytes kept in the records, and counts syllables that
    // have no record to refresh.
    frames += a.lengths[i];
    const PhonemeRecord fresh = RecordOf(a, i);
    if (rebuild) {
      segment.phonemes.push_back(new PhonemeRecord(fresh));
    } else if (i < static_cast<int>(segment.phonemes.size())) {
      PhonemeRecord& kept = *segment.phonemes[static_cast<std::size_t>(i)];
      kept.volume = fresh.volume;
      kept.length = fresh.length;
      kept.tone = fresh.tone;
    }
  }
  return frames;
}

}  // namespace

PhonemeRecord RecordFromSyllable(const char* syllable, int value, float volume, int length, float tone) {
  PhonemeRecord r;
  // The length is bounded first, because a syllable that fills its whole field would have no
  // terminator.
  AssignAnsi(std::string(syllable, strnlen(syllable, SINVOX_TEXT_BYTES)).c_str(), r.syllable);
  r.volume = r.defaultVolume = LowByte(volume * 50.0);
  r.length = r.defaultLength = static_cast<std::uint8_t>(length);
  r.tone = r.defaultTone = LowByte(tone / 5.0);
  r.value = value;
  return r;
}

SyllableArrays::SyllableArrays(const SpeakSegment& segment)
    : volume(segment.volume), speed(segment.speed), pitch(segment.pitch), quality(segment.quality) {
  for (const PhonemeRecord* r : segment.phonemes) {
    values.push_back(r->value);
    // Undoes the factor 50 of RecordFromSyllable, so a stored 50 is volume 1.0.
    volumes.push_back(r->volume / 50.0f);
    lengths.push_back(r->length);
    // The tone goes out as a ratio to its default: 60 over 40 is 1.5, and an untouched record
    // gives 1. A default of 0 cannot divide, so it gives 1 as well.
    tones.push_back(r->defaultTone == 0 ? 1.0f : static_cast<float>(r->tone) / r->defaultTone);
  }
  const bool noShares = segment.normalShare == 0 && segment.happyShare == 0 && segment.sadShare == 0;
  // With no mood set, the full 100 goes to the first share instead of sending three zeros.
  shares[0] = noShares ? 100 : segment.normalShare;
  shares[1] = segment.happyShare;
  shares[2] = segment.sadShare;
}

int SynthesizeSpeakSegment(SpeechEngineHandle engine, SpeakSegment* segment, bool rebuild) {
  if (!segment) return 0;
  const std::string text = ToAnsi(segment->text);
  int frames = 0;
  if (engine) {
    // The engine takes GBK; the terminal reads UTF-8.
    std::printf(">> ***********  start calling synthesizeSpeechParameter(%s) *********** \n",
                ToUtf8(segment->text).c_str());
    const Analysis a = Analyse(engine, text);
    if (a.count > 0) frames = KeepRecords(*segment, a, rebuild);
  }
  std::printf("\n ======= done ======== \n");
  return frames;
}

int SetSpeakSegmentText(SpeakSegment* segment, std::u16string_view text, CZovaDoc* doc) {
  if (!segment || !doc) return 0;
  std::u16string old = segment->text;
  // The text is set before the analysis, which reads it from the segment; the saved copy is what a
  // failure puts back.
  segment->text = text;
  if (!segment->engine) return 0;
  const int frames = SynthesizeSpeakSegment(SpeechEngineOf(*segment), segment, true);
  if (frames <= 0) {
    segment->text = std::move(old);
    return 0;
  }
  // A frame is 5 ms, so 200 frames make a width of 1000 ms in ticks.
  segment->width = doc->MsToTick(frames * 5);
  if (segment->owner) doc->NotifySegment(nullptr, segment->owner->key, segment, DOC_OP_CHANGED);
  doc->NotifySpeakSegment(nullptr, segment);
  return 1;
}

int PlaySpeakSegment(SpeechEngineHandle engine, const SpeakSegment* segment) {
  if (!engine || !segment || segment->phonemes.empty()) return -1;
  const SyllableArrays a(*segment);
  MixerHandle mixer = initMixer(1, 0, 1, 0, 0, 0, SpeakLineMixerCallback);
  if (!mixer) return -1;
  addSpeech(mixer, 0, 0.0f, 0.0f, engine, 0, a.values.data(), a.volumes.data(), a.lengths.data(), a.tones.data(),
            a.Count(), a.volume, a.speed, a.pitch, a.quality, a.shares, 3);
  // The worker runs whatever mixer is live, so this has to come before the start.
  SetLiveMixer(mixer);
  // The result is not needed: if the thread cannot start, the player ends the run itself, so 0 is
  // still right and the caller must not leave the busy state.
  StartSpeakLineThread();
  return 0;
}

int CharToPinyin(std::u16string_view text, char16_t* output, std::size_t capacity) {
  // One byte more than the engine writes, so a full answer stays terminated.
  char pinyin[9] = {};
  charactor2pinyin(ToAnsi(text).c_str(), pinyin);
  AnsiToWide(pinyin, output, capacity);
  return 1;
}
