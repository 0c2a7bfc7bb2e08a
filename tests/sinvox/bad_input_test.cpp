/*
 * Feeds the engine library broken files, null pointers, made-up handles and out-of-range numbers,
 * and checks the refusal: a null handle or a negative code. Each test lays out a table of cases
 * and runs it in one loop, naming the case in the failure message. The files come from a temporary
 * folder owned by the fixture, and a case mostly spoils one input and keeps the others good. For
 * waves two failures are told apart: -1 when the path gives no file to read, -2 when the file's
 * content is not supported.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

class BadInputTest : public ::testing::Test {
protected:
  // Working engines and a bank, so that an argument case can spoil something else; the table of
  // refused arguments is the one test here that uses them.
  Voices voices_;
  TempDir dir_;
};

// A voice file is checked in whatever place it stands: the missing one comes first in one case and
// last in another, the broken one in the middle. One bad file out of three is enough to get no
// engine at all.
TEST_F(BadInputTest, AMissingOrBrokenVoiceFileCreatesNoEngine) {
  std::string good = WriteTimbre(dir_, "good.voice");
  std::string broken = dir_.Path("broken.voice");
  // The key is given a word where a number belongs, so this file can be opened but not understood,
  // unlike the missing one.
  WriteText(broken, "formantScale=banana\n");
  // This path is never written to.
  std::string missing = dir_.Path("missing.voice");
  std::string dict = kAppDir + "/dict/";
  struct Case {
    const char* name;
    std::vector<std::string> files;
    std::string dict;
  } cases[] = {{"missing normal", {missing, good, good}, dict},
               {"missing sad", {good, good, missing}, dict},
               {"broken", {good, broken, good}, dict},
               {"no dictionary", {good, good, good}, dir_.Path("nodict/")}};
  for (const Case& c : cases) {
    std::vector<const char*> paths;
    // The reference matters: the pointers point into the strings of the case, which outlive the
    // call. A copy made for each turn of the loop would leave them dangling.
    for (const std::string& f : c.files) paths.push_back(f.c_str());
    EXPECT_EQ(createSpeechEngine(3, paths.data(), c.dict.c_str()), nullptr) << c.name;
  }
  // The null stands in the third place, so a count of 3 reaches it.
  const char* paths[3] = {good.c_str(), good.c_str(), nullptr};
  EXPECT_EQ(createSpeechEngine(3, paths, dict.c_str()), nullptr);
  EXPECT_EQ(createSpeechEngine(3, nullptr, dict.c_str()), nullptr);
  // A count of 2 covers just the two good files, which leaves the null dictionary as the reason
  // for the refusal.
  EXPECT_EQ(createSpeechEngine(2, paths, nullptr), nullptr);
  EXPECT_EQ(createSpeechEngine(0, paths, dict.c_str()), nullptr);
}

TEST_F(BadInputTest, ASongBankNeedsItsVoiceDescriptionAndSyllables) {
  std::string good = WriteTimbre(dir_, "good.voice");
  std::string bank = kAppDir + "/voice/song/linxi/linxi";
  std::string notOurs = dir_.Path("other.inf");
  // An .inf file that can be read but names another format must fail just like a missing one.
  WriteText(notOurs, "format=something-else\n");
  struct Case {
    const char* name;
    std::string voice, inf, bnk, nsp;
    int result;
  } cases[] = {{"complete", good, bank + ".inf", bank + ".bnk", bank + ".nsp", 0},
               {"no .nsp", good, bank + ".inf", bank + ".bnk", dir_.Path("none.nsp"), 0},
               {"no .voice", dir_.Path("none.voice"), bank + ".inf", bank + ".bnk", bank + ".nsp", -1},
               {"no .inf", good, dir_.Path("none.inf"), bank + ".bnk", bank + ".nsp", -1},
               {"foreign .inf", good, notOurs, bank + ".bnk", bank + ".nsp", -1},
               {"no .bnk", good, bank + ".inf", dir_.Path("none.bnk"), bank + ".nsp", -1}};
  for (const Case& c : cases) {
    const char* files[1] = {c.voice.c_str()};
    // A made-up handle that is not null, put into the output before the call. Were it null from
    // the start, the check below could not tell whether a failing call clears the handle or leaves
    // it alone.
    auto stale = reinterpret_cast<SongEngineHandle>(uintptr_t(12345));
    SongEngineHandle engine = stale;
    SongBankHandle songBank = nullptr;
    EXPECT_EQ(createSongEngineBank(&engine, 1, files, &songBank, c.inf.c_str(), c.bnk.c_str(), c.nsp.c_str()), c.result)
        << c.name;
    // Both sides are truth values: success must give a handle, failure must overwrite the made-up
    // one with null.
    EXPECT_EQ(engine != nullptr, c.result == 0) << c.name << ": the engine is 0 after a failure";
    EXPECT_EQ(songBank != nullptr, c.result == 0) << c.name;
    // Runs after the failures too, where both handles are expected to be null by now.
    freeSongEngine(engine, songBank);
  }
}

TEST_F(BadInputTest, WaveFilesThatCannotBeReadOrAreNotSupported) {
  // One second of mono sound at 48000 Hz. A frame is 240 samples, or 5 ms, so this makes 48000 /
  // 240 = 200 frames, the length expected of ok8.wav.
  std::vector<float> second(48000, 0.1f);
  WriteWave(dir_.Path("ok8.wav"), 1, 8, 48000, second);
  WriteWave(dir_.Path("44k.wav"), 1, 16, 44100, second);
  WriteWave(dir_.Path("24bit.wav"), 1, 24, 48000, second);
  WriteWave(dir_.Path("3ch.wav"), 3, 16, 48000, second);
  WriteText(dir_.Path("text.wav"), "just some text, not a wave file at all");
  WriteText(dir_.Path("empty.wav"), "");
  // Thirty bytes end inside the 44-byte header, so the format cannot be read in full.
  std::string cut = ReadBytes(dir_.Path("ok8.wav")).substr(0, 30);
  WriteText(dir_.Path("cut-header.wav"), cut);
  // The whole header stays, and with it a data size larger than what follows. At one byte a
  // sample, 4800 bytes are 4800 / 240 = 20 frames: the length comes from the data that is there,
  // not from the size the header claims.
  std::string cutData = ReadBytes(dir_.Path("ok8.wav")).substr(0, 44 + 4800);
  WriteText(dir_.Path("cut-data.wav"), cutData);
  struct Case {
    std::string file;
    // Length in frames, or the negative code expected of both calls.
    int length;
  } cases[] = {{"ok8.wav", 200}, {"missing.wav", -1}, {"44k.wav", -2},        {"24bit.wav", -2},   {"3ch.wav", -2},
               {"text.wav", -2}, {"empty.wav", -2},   {"cut-header.wav", -2}, {"cut-data.wav", 20}};
  for (const Case& c : cases) {
    std::string path = dir_.Path(c.file);
    EXPECT_EQ(getWaveFileLen(path.c_str()), c.length) << c.file;
    MixerHandle m = initMixer(1, 0, 0, 1, 0, 10, nullptr);
    // addWave must fail with the very code getWaveFileLen gave. For a readable file it returns 0,
    // not the length, hence the choice.
    EXPECT_EQ(addWave(m, 0, 0.0f, 0.0f, path.c_str(), 0, 10), c.length < 0 ? c.length : 0) << c.file;
    clearMixer(m);
  }
  // Null and a folder count as paths that cannot be read, so they give -1 and not the -2 of
  // unsupported content.
  EXPECT_EQ(getWaveFileLen(nullptr), -1);
  EXPECT_EQ(getWaveFileLen(dir_.Path("").c_str()), -1) << "a folder";
}

// Each case is a function that is true when the call was refused. They capture by reference and
// share one mixer, so a case that damaged it would show in those after it or in the final
// clearMixer.
TEST_F(BadInputTest, NullStaleAndOutOfRangeArgumentsAreRefused) {
  const SinvoxText* texts;
  const int *codes, *lengths;
  const float *volumes, *tones;
  int count = 0, one = 1;
  float level = 1.0f;
  char pinyin[8];
  // A number that no call here has handed out, used as a handle; the library has to recognise it
  // as unknown without following it as a pointer.
  auto stale = reinterpret_cast<MixerHandle>(uintptr_t(987654));
  MixerHandle m = initMixer(1, 0, 1, 0, 0, 10, nullptr);
  PhonemeList song({{"sil", 0, 5}, {"a", 57, 20}, {"sil", 0, 10}});
  // One curve of zeros, one value a frame, is passed for all four curve arguments.
  std::vector<float> curve(size_t(song.frames), 0.0f);

  struct Case {
    const char* name;
    std::function<bool()> refused;
  } cases[] = {
      {"analysis of a null text",
       [&] {
         return synthesizeSpeechParameter(voices_.speech, nullptr, 4, nullptr, nullptr, &texts, &codes, &volumes,
                                          &lengths, &tones, &count) < 0;
       }},
      {"analysis without outputs",
       [&] {
         return synthesizeSpeechParameter(voices_.speech, "a", 1, nullptr, nullptr, nullptr, &codes, &volumes, &lengths,
                                          &tones, &count) < 0;
       }},
      {"analysis on no engine",
       [&] {
         return synthesizeSpeechParameter(nullptr, "a", 1, nullptr, nullptr, &texts, &codes, &volumes, &lengths, &tones,
                                          &count) < 0;
       }},
      {"analysis of a negative length",
       [&] {
         return synthesizeSpeechParameter(voices_.speech, "a", -1, nullptr, nullptr, &texts, &codes, &volumes, &lengths,
                                          &tones, &count) < 0;
       }},
      {"pinyin of null", [&] { return charactor2pinyin(nullptr, pinyin) < 0; }},
      {"pinyin into null", [&] { return charactor2pinyin("a", nullptr) < 0; }},
      {"mixer with negative frames", [&] { return initMixer(0, 0, 0, 0, 0, -1, nullptr) == nullptr; }},
      {"mixer with negative slots", [&] { return initMixer(0, -1, 0, 0, 0, 10, nullptr) == nullptr; }},
      {"mixer longer than an hour", [&] { return initMixer(0, 0, 0, 0, 0, 720001, nullptr) == nullptr; }},
      {"chunk of 0", [&] { return setChunkSize(m, 0) < 0; }},
      {"stale mixer",
       [&] {
         // Joined by "and", so a single call that accepts the handle fails the case.
         return setIsLoop(stale, 1) < 0 && pauseMixer(stale) < 0 && playMixer(stale) < 0 && clearMixer(stale) < 0;
       }},
      {"null mixer",
       [&] { return setQuality(nullptr, 0) < 0 && playMixer(nullptr) < 0 && exportMixer(nullptr, "x.wav") < 0; }},
      {"export to null", [&] { return exportMixer(m, nullptr) < 0; }},
      {"speech of no syllables",
       [&] {
         return addSpeech(m, 0, 0, 0, voices_.speech, 0, &one, &level, &one, &level, 0, 50, 50, 50, 50, &one, 1) < 0;
       }},
      {"speech into a slot out of range",
       [&] {
         return addSpeech(m, 1, 0, 0, voices_.speech, 0, &one, &level, &one, &level, 1, 50, 50, 50, 50, &one, 1) < 0;
       }},
      {"speech longer than an hour",
       [&] {
         // An hour is 3600 s / 5 ms = 720000 frames; this is one more, given as the length of a
         // single syllable.
         int hours = 720001;
         return addSpeech(m, 0, 0, 0, voices_.speech, 0, &one, &level, &hours, &level, 1, 50, 50, 50, 50, &one, 1) < 0;
       }},
      {"speech with null arrays",
       [&] {
         return addSpeech(m, 0, 0, 0, voices_.speech, 0, nullptr, &level, &one, &level, 1, 50, 50, 50, 50, &one, 1) < 0;
       }},
      {"speech of no engine",
       [&] { return addSpeech(m, 0, 0, 0, nullptr, 0, &one, &level, &one, &level, 1, 50, 50, 50, 50, &one, 1) < 0; }},
      {"song into a mixer without singing slots",
       [&] {
         return addSong(m, 0, 0, 0, voices_.song, voices_.bank, song.Texts(), song.starts.data(), song.lengths.data(),
                        song.keys.data(), song.count(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, curve.data(),
                        curve.data(), curve.data(), curve.data(), song.frames) < 0;
       }},
      {"song with null curves",
       [&] {
         return addSong(m, 0, 0, 0, voices_.song, voices_.bank, song.Texts(), song.starts.data(), song.lengths.data(),
                        song.keys.data(), song.count(), nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr,
                        nullptr, nullptr, nullptr, song.frames) < 0;
       }},
      {"song with timing counted but missing",
       [&] {
         return addSong(m, 0, 0, 0, voices_.song, voices_.bank, song.Texts(), song.starts.data(), song.lengths.data(),
                        song.keys.data(), song.count(), nullptr, nullptr, nullptr, nullptr, nullptr, 1, curve.data(),
                        curve.data(), curve.data(), curve.data(), song.frames) < 0;
       }},
      {"wave of a null path", [&] { return addWave(m, 0, 0, 0, nullptr, 0, 10) < 0; }},
      {"free a stale engine", [&] { return freeSpeechEngine(reinterpret_cast<SpeechEngineHandle>(stale)) < 0; }},
      {"a mixer handle is no engine", [&] { return freeSpeechEngine(reinterpret_cast<SpeechEngineHandle>(m)) < 0; }},
  };
  for (const Case& c : cases) EXPECT_TRUE(c.refused()) << c.name;
  // The last case passed this live mixer to freeSpeechEngine. A result of 0 shows that it was not
  // freed there under the wrong type.
  EXPECT_EQ(clearMixer(m), 0) << "the mixer survived every refusal";
}

}  // namespace
}  // namespace sinvox_test
