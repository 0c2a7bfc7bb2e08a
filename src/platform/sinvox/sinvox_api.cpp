// The C interface: checks every argument at the edge, then hands over to
// the engine's parts. Handles are numbers kept in registries.
#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <optional>
#include <string>
#include <vector>

#include "ansi_path.h"
#include "handle_registry.h"
#include "mixer.h"
#include "pinyin.h"
#include "sinvox.h"
#include "song_plan.h"
#include "song_score.h"
#include "speech_analysis.h"
#include "voice_bank.h"
#include "voice_render.h"
#include "wav_file.h"

namespace sinvox {
namespace {

// The five vectors run in step, one entry per syllable, except that texts holds SINVOX_TEXT_BYTES
// chars for each. The two tables are not owned here: the dictionary loader keeps them, and engines
// of the same folder may share them.
struct SpeechEngine {
  SpeechTimbres timbres;
  // Set in each engine that gets a handle, since createSpeechEngine gives up without it;
  // synthesizeSpeechParameter relies on that when it dereferences it.
  const PinyinTable* table = nullptr;
  const WordTable* words = nullptr;  // none: read character by character
  // The outputs of the last analysis, readable until the next one.
  std::vector<char> texts;
  std::vector<int> codes;
  std::vector<float> volumes;
  std::vector<int> lengths;
  std::vector<float> tones;
};

// addSong sings with this timbre, while synthesizeSongParameter merely checks that the handle
// names an engine.
struct SongEngine {
  Timbre timbre;
};

// The registries are built on first use. Their Find hands out a shared_ptr, so an object stays
// alive for the length of a call even when another thread frees its handle meanwhile.
HandleRegistry<SpeechEngine>& SpeechEngines() {
  static HandleRegistry<SpeechEngine> registry;
  return registry;
}
HandleRegistry<SongEngine>& SongEngines() {
  static HandleRegistry<SongEngine> registry;
  return registry;
}
HandleRegistry<SongBank>& SongBanks() {
  static HandleRegistry<SongBank> registry;
  return registry;
}
HandleRegistry<Mixer>& Mixers() {
  static HandleRegistry<Mixer> registry;
  return registry;
}

constexpr int kMaxSlots = 4096;
constexpr int kMaxFrames = 720000;  // an hour
// synthesizeSongParameter needs -1 to -3 for what is wrong with the song itself, so its bad
// arguments get a number of their own.
constexpr int kBadSongArgument = -4;

// A 10-byte text that may lack its terminator.
std::string TextOf(const SinvoxText& text) { return std::string(text, strnlen(text, SINVOX_TEXT_BYTES)); }

// Cuts the text to 9 bytes and always terminates it; the target must have room for
// SINVOX_TEXT_BYTES.
void CopyText(const std::string& from, char* to) {
  size_t n = std::min(from.size(), size_t(SINVOX_TEXT_BYTES - 1));
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// Has to come before any std::clamp, because a NaN fails both of its comparisons and would pass
// through unchanged.
float Finite(float value, float fallback) { return std::isfinite(value) ? value : fallback; }

// Runs a call's body; running out of memory for an outsized input gives the
// call's failure result instead of taking the program down.
template <class Result, class Body>
Result Guarded(Result failure, Body body) {
  // Catching here also keeps C++ exceptions from passing through the C interface into a caller
  // that may not be C++. The message is printed because the failure value alone does not tell a
  // bad argument from a lack of memory.
  try {
    return body();
  } catch (const std::exception& e) {
    std::printf(">> sinvox: %s\n", e.what());
    return failure;
  }
}

// Copies the caller's four parallel arrays into one list, with negative lengths taken as 0. The
// count must not be negative, as the cast to size_t would make it huge; both callers refuse
// anything below 1 first.
std::vector<Phoneme> ReadPhonemes(const SinvoxText* texts, const int* starts, const int* lengths, const int* keys,
                                  int count) {
  std::vector<Phoneme> phonemes(static_cast<size_t>(count));
  for (size_t i = 0; i < phonemes.size(); ++i)
    phonemes[i] = {TextOf(texts[i]), starts[i], std::max(lengths[i], 0), keys[i]};
  return phonemes;
}

bool ReadTimbreFile(const char* path, Timbre& out) {
  std::optional<std::string> name = Utf8Path(path);
  if (name && ReadTimbre(*name, out)) return true;
  std::printf(">> sinvox: cannot read the voice file %s\n", PrintablePath(path).c_str());
  return false;
}

// Lower-case pinyin letters of a text typed as pinyin, tone digits and the
// blanks around it dropped; empty when it is not one syllable's spelling.
std::string TypedPinyin(std::string_view text) {
  size_t first = text.find_first_not_of(" \t");
  size_t last = text.find_last_not_of(" \t");
  // If there is a first non-blank there is also a last one, so one check covers both.
  if (first == std::string_view::npos) return {};
  std::string out;
  for (char ch : text.substr(first, last - first + 1)) {
    unsigned char c = static_cast<unsigned char>(ch);
    // Digits 1 to 5 are dropped wherever they stand, while any other non-letter, an inner blank
    // included, rejects the text: " Ni3 " gives ni, "ni hao" gives nothing. The cast to unsigned
    // char is needed because isalpha is undefined for negative values.
    if (std::isalpha(c)) out += char(std::tolower(c));
    else if (c < '1' || c > '5') return {};
  }
  return out;
}

// A bad entry does not fail the call. It keeps its place and length as a pause, so the syllables
// after it still fall at their proper time.
std::vector<SpokenSyllable> SpokenSyllables(const int* codes, const float* volumes, const int* lengths,
                                            const float* toneRatios, int count) {
  std::vector<SpokenSyllable> out(static_cast<size_t>(count));
  for (size_t i = 0; i < out.size(); ++i) {
    SpokenSyllable& s = out[i];
    std::string pinyin;
    int tone = 0;
    // A pause decodes to an empty pinyin and skips the split, which leaves initial and final empty
    // without a message.
    if (!DecodeSyllable(codes[i], pinyin, tone) || (!pinyin.empty() && !SplitPinyin(pinyin, s.initial, s.final))) {
      std::printf(">> sinvox: syllable code %d is not a syllable, kept as a pause\n", codes[i]);
      s.initial.clear();
      s.final.clear();
    }
    // A pause has tone 0, which is outside 1 to 5, so it is given the neutral tone.
    s.tone = tone == 0 ? 5 : tone;
    s.frames = std::max(lengths[i], 0);
    s.gain = std::clamp(Finite(volumes[i], 1.0f), 0.0f, 4.0f);
    s.toneRatio = std::clamp(Finite(toneRatios[i], 1.0f), 0.0f, 10.0f);
  }
  return out;
}

// Brings the four settings into 0 to 100 and reads three mood shares. Shares past shareCount count
// as 0, so a null array with count 0 is never touched, and those beyond the third are ignored.
Prosody ProsodyOf(int volume, int speed, int pitch, int quality, const int* shares, int shareCount) {
  Prosody p;
  p.volume = std::clamp(volume, 0, 100);
  p.speed = std::clamp(speed, 0, 100);
  p.pitch = std::clamp(pitch, 0, 100);
  p.quality = std::clamp(quality, 0, 100);
  float sum = 0;
  for (int i = 0; i < 3; ++i) {
    p.moods[i] = i < shareCount ? float(std::max(shares[i], 0)) : 0.0f;
    sum += p.moods[i];
  }
  // With no positive share the first mood takes the whole weight, so the sum is never 0. Otherwise
  // the shares are passed on unscaled: 50 and -20 become 50, 0, 0.
  if (sum <= 0) p.moods[0] = 1.0f;
  return p;
}

// Wraps a finished voice as a mixer part. The start function holds a share of the voice, so the
// voice lives as long as the part does, and each call of it asks the voice for a new start. A
// volume or pan that is not finite becomes 0, which is unity gain or the centre.
template <class Voice>
Part VoicePart(float volume, float pan, std::shared_ptr<const Voice> voice) {
  Part part;
  part.volume = Finite(volume, 0.0f);
  part.pan = Finite(pan, 0.0f);
  part.sampleFrames = voice->samples();
  part.start = [voice] { return voice->Start(); };
  return part;
}

}  // namespace

// Counting starts at 1 because 0 means no handle. Numbers go up and are not reused when a handle
// is freed, so a stale one does not come to name a newer object. The counter is atomic, so several
// threads may ask at once.
uintptr_t NextHandleNumber() {
  static std::atomic<uintptr_t> next{1};
  return next++;
}

}  // namespace sinvox

using namespace sinvox;

extern "C" {

// The engine is registered as the very last step; until then the shared_ptr is its sole owner, and
// each early return frees what was loaded.
SpeechEngineHandle createSpeechEngine(int fileCount, const char* const* voiceFiles, const char* dictFolder) {
  return Guarded<SpeechEngineHandle>(nullptr, [&]() -> SpeechEngineHandle {
    if (fileCount < 1 || !voiceFiles || !dictFolder) return nullptr;
    auto engine = std::make_shared<SpeechEngine>();
    // The order of the slots is the order in which the caller lists the files. With two files the
    // normal and happy slots are read and the sad one becomes a copy of normal; files past the
    // third are ignored.
    Timbre* slots[3] = {&engine->timbres.normal, &engine->timbres.happy, &engine->timbres.sad};
    for (int i = 0; i < std::min(fileCount, 3); ++i)
      if (!ReadTimbreFile(voiceFiles[i], *slots[i])) return nullptr;
    // A voice given without its mood variants speaks every mood alike.
    for (int i = fileCount; i < 3; ++i) *slots[i] = engine->timbres.normal;
    std::optional<std::string> folder = Utf8Path(dictFolder);
    engine->table = folder ? LoadPinyinTable(*folder) : nullptr;
    if (!engine->table) {
      std::printf(">> sinvox: no pinyin table in %s\n", PrintablePath(dictFolder).c_str());
      return nullptr;
    }
    std::string error;
    // The folder can be dereferenced here because a table was found, which takes a converted
    // folder name. A missing word table, unlike a missing pinyin table, does not fail the call.
    engine->words = LoadWordTable(*folder, error);
    if (!engine->words) std::printf(">> sinvox: %s; lines are read character by character\n", error.c_str());
    return SpeechEngines().Add<SpeechEngineHandle>(engine);
  });
}

int createSongEngineBank(SongEngineHandle* engine, int fileCount, const char* const* voiceFiles, SongBankHandle* bank,
                         const char* infPath, const char* bnkPath, const char* nspPath) {
  return Guarded<int>(-1, [&]() -> int {
    // Both outputs are cleared before anything is checked, so a failure leaves no old handle in
    // either, even when the other pointer is null.
    if (engine) *engine = nullptr;
    if (bank) *bank = nullptr;
    if (!engine || !bank || fileCount < 1 || !voiceFiles) return -1;
    std::optional<std::string> inf = Utf8Path(infPath), bnk = Utf8Path(bnkPath);
    if (!inf || !bnk) return -1;
    auto song = std::make_shared<SongEngine>();
    if (!ReadTimbreFile(voiceFiles[0], song->timbre)) return -1;
    auto songBank = std::make_shared<SongBank>();
    // An .nsp path that does not convert is no failure, in keeping with that file being optional.
    // Handles are given out after both the timbre and the bank have been read, so a failure leaves
    // neither registered.
    if (!ReadSongBank(*inf, *bnk, Utf8Path(nspPath).value_or(""), *songBank)) {
      std::printf(">> sinvox: cannot read the voice bank %s with %s\n", inf->c_str(), bnk->c_str());
      return -1;
    }
    *engine = SongEngines().Add<SongEngineHandle>(song);
    *bank = SongBanks().Add<SongBankHandle>(songBank);
    return 0;
  });
}

// This drops the registry's share; a call that has already found the engine keeps it until it
// returns.
int freeSpeechEngine(SpeechEngineHandle engine) { return SpeechEngines().Remove(engine) ? 0 : -1; }

int freeSongEngine(SongEngineHandle engine, SongBankHandle bank) {
  bool freed = false;
  if (engine) freed = SongEngines().Remove(engine) != nullptr;
  // Remove stands left of the || so that it runs even when the engine was already freed. One
  // success is enough: a good engine with a stale bank gives 0, while two null handles give -1.
  if (bank) freed = SongBanks().Remove(bank) != nullptr || freed;
  return freed ? 0 : -1;
}

int synthesizeSpeechParameter(SpeechEngineHandle handle, const char* text, int byteLength, int* totalFrames,
                              int* sampleRate, const SinvoxText** syllables, const int** syllableCodes,
                              const float** volumes, const int** lengths, const float** tones, int* count) {
  return Guarded<int>(-1, [&]() -> int {
    std::shared_ptr<SpeechEngine> engine = SpeechEngines().Find(handle);
    if (!engine || !text || byteLength < 0 || !syllables || !syllableCodes || !volumes || !lengths || !tones || !count)
      return -1;
    // The text ends at byteLength or at its first zero byte, whichever comes first, so it need not
    // be terminated.
    std::string_view line(text, strnlen(text, size_t(byteLength)));
    std::vector<SpeechSyllable> found =
        AnalyseSpeech(line, *engine->table, engine->words, engine->timbres.normal.basePitchHz);

    // The old outputs are touched only once the analysis has returned, so one that throws leaves
    // them readable. The texts form one zeroed block in which syllable i starts at byte i * 10.
    engine->texts.assign(found.size() * SINVOX_TEXT_BYTES, '\0');
    engine->codes.clear();
    engine->volumes.clear();
    engine->lengths.clear();
    engine->tones.clear();
    int frames = 0;
    // The caller's pointers are taken after this loop, since push_back may move the arrays while
    // they grow.
    for (size_t i = 0; i < found.size(); ++i) {
      CopyText(found[i].text, &engine->texts[i * SINVOX_TEXT_BYTES]);
      engine->codes.push_back(found[i].code);
      engine->volumes.push_back(found[i].volume);
      engine->lengths.push_back(found[i].frames);
      engine->tones.push_back(found[i].toneHz);
      frames += found[i].frames;
    }
    *syllables = reinterpret_cast<const SinvoxText*>(engine->texts.data());
    *syllableCodes = engine->codes.data();
    *volumes = engine->volumes.data();
    *lengths = engine->lengths.data();
    *tones = engine->tones.data();
    *count = int(found.size());
    if (totalFrames) *totalFrames = frames;
    if (sampleRate) *sampleRate = kSampleRate;
    return int(found.size());
  });
}

int charactor2pinyin(const char* text, char* pinyin) {
  if (!pinyin) return -1;
  // Emptied ahead of the other checks, so each later failure leaves an empty string behind.
  pinyin[0] = '\0';
  if (!text) return -1;
  std::string result;
  if (std::strcmp(text, "-") == 0) {
    result = "-";
  } else if (static_cast<unsigned char>(text[0]) >= 0x80) {
    // Just the first character is looked up; whatever follows it is ignored.
    std::vector<GbkChar> chars = SplitGbk(text);
    // There is no engine argument to take a table from, so the one beside the library serves.
    const PinyinTable* table = DefaultPinyinTable();
    if (table && !chars.empty()) {
      if (const Reading* reading = table->Find(chars[0].code)) result = reading->pinyin;
    }
  } else {
    result = TypedPinyin(text);
  }
  // Seven letters and the terminator fill the caller's 8 bytes. An empty result covers a missing
  // table, a character without a reading and a text that is not pinyin.
  if (result.empty() || result.size() > 7) return -1;
  std::memcpy(pinyin, result.c_str(), result.size() + 1);
  return 0;
}

int checkInputPinyinListA(SongBankHandle handle, const SinvoxText* phonemes, int count) {
  std::shared_ptr<SongBank> bank = SongBanks().Find(handle);
  if (!bank || !phonemes || count < 0) return -1;
  int result = 0;
  // The loop goes on after a miss, so one call prints all the pinyin that the bank lacks.
  for (int i = 0; i < count; ++i) {
    Phoneme p{TextOf(phonemes[i])};
    if (p.IsSyllable() && !bank->Sings(p.text)) {
      std::printf(">> sinvox: the voice bank has no pinyin '%s'\n", p.text.c_str());
      result = -3;
    }
  }
  return result;
}

int synthesizeSongParameter(SongEngineHandle engine, SongBankHandle bankHandle, const SinvoxText* phonemes,
                            const int* starts, const int* lengths, const int* keys, int phonemeCount, int* leads,
                            int* phonemeIndices, int* extensions, float* ratio2, float* ratio3, int noteCount,
                            float* pitchHz, float* volume, float* vibratoAmplitude, float* vibratoFrequency,
                            int frameCount, SinvoxText* splitTexts, int* splitCount, int kind) {
  return Guarded<int>(kBadSongArgument, [&]() -> int {
    std::shared_ptr<SongBank> bank = SongBanks().Find(bankHandle);
    // Arrays may be null when their count is 0, here and for the curves below.
    bool notesOk = noteCount == 0 || (leads && phonemeIndices && extensions && ratio2 && ratio3);
    bool curvesOk = frameCount == 0 || (pitchHz && volume && vibratoAmplitude && vibratoFrequency);
    if (!SongEngines().Find(engine) || !bank || !phonemes || !starts || !lengths || !keys || phonemeCount < 1 ||
        noteCount < 0 || !notesOk || frameCount < 0 || frameCount > kMaxFrames || !curvesOk || !splitCount ||
        (*splitCount > 0 && !splitTexts) || kind < 0 || kind > 4)
      return kBadSongArgument;

    std::vector<Phoneme> list = ReadPhonemes(phonemes, starts, lengths, keys, phonemeCount);
    SongPlan plan = PlanSong(list, *bank);
    // The count is read as the room before it is overwritten with the number written; a negative
    // room counts as none.
    int room = std::max(*splitCount, 0);
    int written = 0;
    for (size_t j = 0; j < plan.notes.size(); ++j) {
      const PlannedNote& note = plan.notes[j];
      // A song may have more notes than the caller made room for. The extra ones are left out of
      // these arrays but may still fill splitTexts, whose room is counted separately.
      if (int(j) < noteCount) {
        leads[j] = note.lead;
        phonemeIndices[j] = note.phoneme;
        extensions[j] = note.extension;
        ratio2[j] = note.ratio2;
        ratio3[j] = note.ratio3;
      }
      // Initial and final are written as a pair or not at all: a room of 5 takes two notes and
      // leaves the last entry untouched.
      if (written + 2 <= room) {
        // The caller drops a leading "g" from every initial.
        CopyText(note.initial == "g" ? "gg" : note.initial, splitTexts[written++]);
        CopyText(note.final, splitTexts[written++]);
      }
    }
    *splitCount = written;
    // The curves are drawn even when the plan reports an error, and that result is returned
    // afterwards. The kind is checked for its range and has no other effect.
    DrawCurves(list, {pitchHz, volume, vibratoAmplitude, vibratoFrequency, frameCount});
    return plan.result;
  });
}

int getWaveFileLen(const char* path) {
  std::optional<std::string> name = Utf8Path(path);
  if (!name) return kWaveUnreadable;
  WaveReader reader;
  int result = reader.Open(*name);
  // A negative result is the reader's own error code and goes to the caller unchanged.
  return result < 0 ? result : reader.frames();
}

MixerHandle initMixer(int, int singingCount, int speechCount, int accompanimentCount, int, int frames,
                      MixerCallback callback) {
  // The upper limits bound the slots and the length that one call can ask for; a frames value of 0
  // is allowed. The unnamed total and reserved arguments are not looked at.
  if (singingCount < 0 || speechCount < 0 || accompanimentCount < 0 || frames < 0 || frames > kMaxFrames ||
      singingCount > kMaxSlots || speechCount > kMaxSlots || accompanimentCount > kMaxSlots)
    return nullptr;
  return Mixers().Add<MixerHandle>(
      std::make_shared<Mixer>(singingCount, speechCount, accompanimentCount, frames, callback));
}

// The quality value is ignored; the result just tells whether the handle is good.
int setQuality(MixerHandle mixer, int) { return Mixers().Find(mixer) ? 0 : -1; }

int setChunkSize(MixerHandle handle, int frames) {
  std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
  return mixer && mixer->SetChunkSize(frames) ? 0 : -1;
}

int setIsLoop(MixerHandle handle, int loop) {
  std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
  return mixer && mixer->SetLoop(loop != 0) ? 0 : -1;
}

int addSpeech(MixerHandle handle, int index, float volume, float pan, SpeechEngineHandle engineHandle, int offset,
              const int* syllableCodes, const float* volumes, const int* lengths, const float* toneRatios, int count,
              int prosodyVolume, int speed, int pitch, int quality, const int* moodShares, int moodCount) {
  return Guarded<int>(-1, [&]() -> int {
    std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
    std::shared_ptr<SpeechEngine> engine = SpeechEngines().Find(engineHandle);
    if (!mixer || !engine || !syllableCodes || !volumes || !lengths || !toneRatios || count < 1 || moodCount < 0 ||
        (moodCount > 0 && !moodShares) || offset < -kMaxFrames || offset > kMaxFrames)
      return -1;
    // The sum is kept in a long because two large lengths can already overflow an int. Negative
    // lengths count as 0, just as SpokenSyllables takes them, and the limit is checked before a
    // voice is built.
    long frames = 0;
    for (int i = 0; i < count; ++i) frames += std::max(lengths[i], 0);
    if (frames > kMaxFrames) return -1;
    auto voice = std::make_shared<const SpokenVoice>(
        SpokenSyllables(syllableCodes, volumes, lengths, toneRatios, count),
        ProsodyOf(prosodyVolume, speed, pitch, quality, moodShares, moodCount), engine->timbres);
    Part part = VoicePart(volume, pan, voice);
    // Turns frames into samples: at 5 ms and 48000 Hz a frame is 240, so offset 10 starts at 2400.
    // A negative offset gives a negative start here, whereas addWave turns it into a delay.
    part.startSample = long(offset) * kFrameSamples;
    // SetPart is where the index is checked, so a bad index or a running mixer is noticed after
    // the voice has been made, and the voice is then dropped.
    return mixer->SetPart(PartKind::kSpeech, index, std::move(part)) ? 0 : -1;
  });
}

int addSong(MixerHandle handle, int index, float volume, float pan, SongEngineHandle engineHandle,
            SongBankHandle bankHandle, const SinvoxText* phonemes, const int* starts, const int* lengths,
            const int* keys, int phonemeCount, const int* t1, const int* t2, const int*, const float*, const float*,
            int timingCount, const float* pitchHz, const float* volumeCurve, const float* vibratoAmplitude,
            const float* vibratoFrequency, int frameCount) {
  return Guarded<int>(-1, [&]() -> int {
    std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
    std::shared_ptr<SongEngine> engine = SongEngines().Find(engineHandle);
    std::shared_ptr<SongBank> bank = SongBanks().Find(bankHandle);
    bool timingOk = timingCount == 0 || (t1 && t2);
    bool curvesOk = frameCount == 0 || (pitchHz && volumeCurve && vibratoAmplitude && vibratoFrequency);
    if (!mixer || !engine || !bank || !phonemes || !starts || !lengths || !keys || phonemeCount < 1 ||
        timingCount < 0 || !timingOk || frameCount < 0 || frameCount > kMaxFrames || !curvesOk)
      return -1;
    // The user's timing and curves are merged into the score here, so the voice needs just the
    // score and the timbre.
    const SongScore score =
        BuildSongScore(ReadPhonemes(phonemes, starts, lengths, keys, phonemeCount), *bank, {t1, t2, timingCount},
                       {pitchHz, volumeCurve, vibratoAmplitude, vibratoFrequency}, frameCount);
    Part part = VoicePart(volume, pan, std::make_shared<const SungVoice>(score, engine->timbre));
    return mixer->SetPart(PartKind::kSinging, index, std::move(part)) ? 0 : -1;
  });
}

int addWave(MixerHandle handle, int index, float volume, float pan, const char* path, int offset, int length) {
  return Guarded<int>(-1, [&]() -> int {
    std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
    std::optional<std::string> name = Utf8Path(path);
    if (!mixer || !name || length < 0 || length > kMaxFrames || offset < -kMaxFrames || offset > kMaxFrames) return -1;
    // Opened now to check the format and learn the length. The samples are read through a stream
    // opened later, so the file must still be there when the mix runs.
    WaveReader header;
    int result = header.Open(*name);
    if (result < 0) return result;
    // Frames [offset, length) of the recording, read while the mix is made.
    const long first = long(std::max(offset, 0)) * kFrameSamples;
    // For a recording of 1000 frames, offset 200 and length 600 give frames 200 to 600, 400 in
    // all, from the start of the mix. Offset -100 with the same length gives frames 0 to 600,
    // starting at mix frame 100.
    const long end = std::min(header.sampleFrames(), long(length) * kFrameSamples);
    Part part;
    part.volume = Finite(volume, 0.0f);
    part.pan = Finite(pan, 0.0f);
    part.channels = header.channels();
    part.startSample = long(std::max(0, -offset)) * kFrameSamples;
    // An offset at or past the end gives an empty part instead of a negative count, and the part
    // still takes its slot.
    part.sampleFrames = std::max(0L, end - first);
    // Everything is captured by value, because the function outlives this call and its arguments.
    part.start = [file = *name, channels = part.channels, first, count = part.sampleFrames] {
      return OpenWaveStream(file, channels, first, count);
    };
    return mixer->SetPart(PartKind::kAccompaniment, index, std::move(part)) ? 0 : -1;
  });
}

int playMixer(MixerHandle handle) {
  // This share keeps the mixer alive for the whole run. When clearMixer is called meanwhile, even
  // from the callback, the mixer is destroyed no earlier than this call's return.
  std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
  return mixer ? mixer->Play() : -1;
}

int exportMixer(MixerHandle handle, const char* wavPath) {
  std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
  std::optional<std::string> name = Utf8Path(wavPath);
  if (!mixer || !name) return -1;
  // Export's own codes, kExportNotWritten and kExportCutShort among them, are returned unchanged.
  return mixer->Export(*name);
}

int pauseMixer(MixerHandle handle) {
  std::shared_ptr<Mixer> mixer = Mixers().Find(handle);
  if (!mixer) return -1;
  mixer->Pause();
  return 0;
}

int clearMixer(MixerHandle handle) {
  // The handle is removed first, so no later call can find the mixer, and then the run is told to
  // end. The local share keeps the mixer alive through Clear; if a run is in progress, its caller
  // holds another. A second clearMixer on the same handle gives -1.
  std::shared_ptr<Mixer> mixer = Mixers().Remove(handle);
  if (!mixer) return -1;
  mixer->Clear();
  return 0;
}

}  // extern "C"
