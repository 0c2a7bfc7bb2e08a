/*
 * Runs synthesizeSongParameter and checkInputPinyinListA on short phoneme lists and compares
 * timing, split texts, curves and result codes with worked-out values. Generate sizes the output
 * arrays from the list, makes the call and returns everything in one Generated. Tests on the
 * shared phrase read the curves at fixed frames, so those numbers depend on the lengths in
 * phrase_. The tests for limited room and bad arguments call the function directly, because they
 * need array sizes or arguments that Generate does not offer.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "sinvox.h"
#include "sinvox_test_support.h"

namespace sinvox_test {
namespace {

// The caller's clean-up of the split texts.
std::string DropLeadingG(std::string s) { return !s.empty() && s[0] == 'g' ? s.substr(1) : s; }
// Looks at the first two letters alone: "ib" and "if" become "i", while "ian" stays whole.
std::string TrimIbIf(std::string s) { return s.size() >= 2 && s[0] == 'i' && (s[1] == 'b' || s[1] == 'f') ? "i" : s; }

struct Generated {
  int result = 0;
  std::vector<int> leads, indices, extensions;
  std::vector<float> ratio2, ratio3, pitch, volume, depth, rate;
  std::vector<std::string> split;
};

Generated Generate(const Voices& v, const PhonemeList& list, int kind = 0, SongBankHandle bank = nullptr) {
  int notes = 0;
  // Whatever is not a silence, pause or dash counts as a note; the fixture's phrase gives four.
  // The per-note arrays and the room passed to the engine both rest on this count.
  for (const auto& t : list.texts) {
    std::string text = t.data();
    notes += text != "sil" && text != "sp" && text != "-";
  }
  Generated g;
  g.leads.resize(size_t(notes));
  g.indices.resize(size_t(notes));
  g.extensions.resize(size_t(notes));
  g.ratio2.resize(size_t(notes));
  g.ratio3.resize(size_t(notes));
  for (auto* curve : {&g.pitch, &g.volume, &g.depth, &g.rate}) curve->resize(size_t(list.frames));
  // Room for an initial and a final per phoneme. splitCount goes in as that room and comes out as
  // the number written; entries start zeroed, so an untouched one reads as empty.
  std::vector<std::array<char, SINVOX_TEXT_BYTES>> split(size_t(2 * list.count()));
  int splitCount = 2 * list.count();
  g.result = synthesizeSongParameter(v.song, bank ? bank : v.bank, list.Texts(), list.starts.data(),
                                     list.lengths.data(), list.keys.data(), list.count(), g.leads.data(),
                                     g.indices.data(), g.extensions.data(), g.ratio2.data(), g.ratio3.data(), notes,
                                     g.pitch.data(), g.volume.data(), g.depth.data(), g.rate.data(), list.frames,
                                     reinterpret_cast<SinvoxText*>(split.data()), &splitCount, kind);
  for (int i = 0; i < splitCount; ++i) g.split.emplace_back(split[size_t(i)].data());
  return g;
}

// Key 57 is 440 Hz and 12 keys double it, so 59 is about 493.9, 60 about 523.3 and 62 about 587.3.
double Hz(int key) { return 440.0 * std::pow(2.0, (key - 57) / 12.0); }

class SongParameterTest : public ::testing::Test {
protected:
  // A fatal failure here keeps the test body from running with null handles.
  void SetUp() override {
    ASSERT_NE(voices_.song, nullptr);
    ASSERT_NE(voices_.bank, nullptr);
  }
  Voices voices_;
  // sil | ma 57 (100) | - 59 (40) | la 60 (60) | ge 62 (30) | sp | an 57 (80) | sil
  PhonemeList phrase_{{{"sil", 0, 20},
                       {"ma", 57, 100},
                       {"-", 59, 40},
                       {"la", 60, 60},
                       {"ge", 62, 30},
                       {"sp", 0, 20},
                       {"an", 57, 80},
                       {"sil", 0, 10}}};
};

TEST_F(SongParameterTest, PerNoteTimingAndSplitTexts) {
  for (int kind = 0; kind <= 4; ++kind) {
    Generated g = Generate(voices_, phrase_, kind);
    ASSERT_EQ(g.result, 0) << kind;
    // Indices are positions in the list, skipping the dash at 2 and the pause at 5. Leads and
    // extensions use the same note order, so the -4 belongs to "la" and equals the lead of "ge"
    // after it.
    EXPECT_EQ(g.indices, (std::vector<int>{1, 3, 4, 6}));
    // linxi.nsp: m 6, l 6, g 4; a zero initial has no lead.
    EXPECT_EQ(g.leads, (std::vector<int>{6, 6, 4, 0}));
    // A note that a syllable follows at once ends where its consonant starts.
    EXPECT_EQ(g.extensions, (std::vector<int>{0, -4, 0, 0}));
    for (size_t j = 0; j < g.ratio2.size(); ++j) {
      EXPECT_GT(g.ratio2[j], 0.0f);
      EXPECT_LE(g.ratio2[j], g.ratio3[j]);
      EXPECT_LT(g.ratio3[j], 1.0f);
    }
    std::vector<std::string> shown;
    // Even entries are initials, odd ones finals. One leading g is dropped from an initial, so
    // "ge" shows "g" here if the engine gave "gg"; a bare "g" would show as empty.
    for (size_t i = 0; i < g.split.size(); ++i)
      shown.push_back(i % 2 ? TrimIbIf(g.split[i]) : DropLeadingG(g.split[i]));
    EXPECT_EQ(shown, (std::vector<std::string>{"m", "a", "l", "a", "g", "e", "", "an"}));
  }
}

TEST_F(SongParameterTest, OutputsStayWithinTheRoomGiven) {
  // Room for one note and three split entries: only whole pairs are written.
  std::vector<int> lead(1), index(1), extension(1);
  std::vector<float> r2(1), r3(1), curve(size_t(phrase_.frames));
  std::vector<std::array<char, SINVOX_TEXT_BYTES>> split(3);
  int splitCount = 3;
  EXPECT_EQ(synthesizeSongParameter(voices_.song, voices_.bank, phrase_.Texts(), phrase_.starts.data(),
                                    phrase_.lengths.data(), phrase_.keys.data(), phrase_.count(), lead.data(),
                                    index.data(), extension.data(), r2.data(), r3.data(), 1, curve.data(), curve.data(),
                                    curve.data(), curve.data(), phrase_.frames,
                                    reinterpret_cast<SinvoxText*>(split.data()), &splitCount, 0),
            0);
  // The room of 3 comes back as 2, the pair "m" and "a"; a second pair would need 4. Running out
  // of room still gives result 0.
  EXPECT_EQ(splitCount, 2);
  EXPECT_EQ(lead[0], 6);
  EXPECT_EQ(std::string(split[1].data()), "a");
}

TEST_F(SongParameterTest, PitchFollowsTheKeysWithGlidesAndSilences) {
  Generated g = Generate(voices_, phrase_, 1);
  ASSERT_EQ(g.result, 0);
  // The sung frames are taken well inside their notes, away from the glides, so the pitch must
  // have settled on the key.
  EXPECT_EQ(g.pitch[5], 0.0f) << "leading silence";
  EXPECT_NEAR(g.pitch[50], Hz(57), 0.01);
  EXPECT_NEAR(g.pitch[140], Hz(59), 0.01);
  EXPECT_NEAR(g.pitch[190], Hz(60), 0.01);
  EXPECT_NEAR(g.pitch[235], Hz(62), 0.01);
  EXPECT_EQ(g.pitch[260], 0.0f) << "pause";
  EXPECT_NEAR(g.pitch[300], Hz(57), 0.01);
  EXPECT_EQ(g.pitch[355], 0.0f) << "closing silence";
  // Between "ma" and the dash the pitch rises smoothly: no step larger than
  // a fifth of the interval.
  double largest = 0;
  // Covers 20 frames on each side of the boundary at 120. The interval is about 53.9 Hz, so no
  // single step may reach about 10.8 Hz.
  for (int f = 100; f < 140; ++f) {
    EXPECT_GE(g.pitch[size_t(f) + 1], g.pitch[size_t(f)]);
    largest = std::max(largest, double(g.pitch[size_t(f) + 1] - g.pitch[size_t(f)]));
  }
  EXPECT_LT(largest, (Hz(59) - Hz(57)) / 5);
  EXPECT_GT(g.pitch[119], Hz(57) + 0.1) << "the glide starts before the boundary";
}

TEST_F(SongParameterTest, VolumeStaysNearOneAndLongNotesGetVibrato) {
  Generated g = Generate(voices_, phrase_, 3);
  for (size_t f = 0; f < g.volume.size(); ++f) {
    EXPECT_GE(g.volume[f], 0.8f);
    EXPECT_LE(g.volume[f], 1.0f);
  }
  auto peak = [&](int from, int to) {
    float p = 0;
    for (int f = from; f < to; ++f) p = std::max(p, g.depth[size_t(f)]);
    return p;
  };
  EXPECT_GT(peak(20, 120), 0.1f) << "100 frames of \"ma\"";
  // These are the first 25 frames of "ma": depth must still be zero here, though it passes 0.1
  // later in the same note.
  EXPECT_EQ(peak(20, 45), 0.0f) << "vibrato waits";
  EXPECT_EQ(peak(120, 160), 0.0f) << "a short note";
  EXPECT_EQ(peak(220, 270), 0.0f) << "a short note and a pause";
  EXPECT_NEAR(g.rate[60], 5.5f, 0.5f);
  EXPECT_EQ(g.rate[5], 0.0f);
  EXPECT_LE(peak(0, int(g.depth.size())), 2.0f);
}

TEST_F(SongParameterTest, FailuresGiveTheirCodes) {
  TempDir dir;
  WriteText(dir.Path("small.inf"), "format=sinvox-bank-1\n");
  WriteText(dir.Path("small.bnk"), "a ma ba\n");
  std::string timbre = WriteTimbre(dir, "t.voice");
  const char* files[1] = {timbre.c_str()};
  SongEngineHandle engine = nullptr;
  SongBankHandle small = nullptr;
  // No none.nsp is written, yet creation has to succeed. The engine made here just accompanies the
  // small bank; Generate sings with the fixture's engine.
  ASSERT_EQ(createSongEngineBank(&engine, 1, files, &small, dir.Path("small.inf").c_str(),
                                 dir.Path("small.bnk").c_str(), dir.Path("none.nsp").c_str()),
            0);
  struct Case {
    const char* name;
    std::vector<PhonemeList::Entry> list;
    bool smallBank;
    int result;
  } cases[] = {
      {"fine", {{"sil", 0, 5}, {"ma", 60, 20}, {"sil", 0, 10}}, true, 0},
      {"no leading sil", {{"sp", 0, 5}, {"ma", 60, 20}, {"sil", 0, 10}}, false, -1},
      {"no closing sil", {{"sil", 0, 5}, {"ma", 60, 20}}, false, -1},
      {"not pinyin", {{"sil", 0, 5}, {"xyz", 60, 20}, {"sil", 0, 10}}, false, -2},
      {"not in the bank", {{"sil", 0, 5}, {"la", 60, 20}, {"sil", 0, 10}}, true, -3},
  };
  // "la" succeeds with the full bank in the shared phrase, so its -3 here comes from the small
  // bank, which lists just "a", "ma" and "ba".
  for (const Case& c : cases) {
    Generated g = Generate(voices_, PhonemeList(c.list), 0, c.smallBank ? small : nullptr);
    EXPECT_EQ(g.result, c.result) << c.name;
    EXPECT_EQ(g.pitch.size(), g.volume.size());
  }
  freeSongEngine(engine, small);
}

TEST_F(SongParameterTest, BadArgumentsAreRefused) {
  int lead[1], index[1], extension[1], count = 2;
  // The 45 frames are 5 + 30 + 10 from the list below, and split holds the one pair of "ma"; these
  // sizes have to follow the list.
  float r2[1], r3[1], curve[45];
  SinvoxText split[2];
  PhonemeList one({{"sil", 0, 5}, {"ma", 60, 30}, {"sil", 0, 10}});
  auto call = [&](SongEngineHandle e, SongBankHandle b, const SinvoxText* texts, int phonemes, int* splitCount,
                  int kind) {
    // The call may write to count, so the room is set again each time.
    count = 2;
    return synthesizeSongParameter(e, b, texts, one.starts.data(), one.lengths.data(), one.keys.data(), phonemes, lead,
                                   index, extension, r2, r3, 1, curve, curve, curve, curve, one.frames, split,
                                   splitCount, kind);
  };
  // The valid call comes first, so each -4 below can be put down to the one argument that differs.
  EXPECT_EQ(call(voices_.song, voices_.bank, one.Texts(), 3, &count, 0), 0);
  EXPECT_EQ(call(nullptr, voices_.bank, one.Texts(), 3, &count, 0), -4);
  EXPECT_EQ(call(voices_.song, nullptr, one.Texts(), 3, &count, 0), -4);
  EXPECT_EQ(call(voices_.song, voices_.bank, nullptr, 3, &count, 0), -4);
  EXPECT_EQ(call(voices_.song, voices_.bank, one.Texts(), 0, &count, 0), -4);
  EXPECT_EQ(call(voices_.song, voices_.bank, one.Texts(), 3, nullptr, 0), -4);
  EXPECT_EQ(call(voices_.song, voices_.bank, one.Texts(), 3, &count, 5), -4);
  EXPECT_EQ(call(voices_.song, voices_.bank, one.Texts(), 3, &count, -1), -4);
}

TEST_F(SongParameterTest, CheckInputPinyinList) {
  PhonemeList known({{"sil", 0, 5}, {"zhuang", 60, 20}, {"-", 62, 20}, {"sp", 0, 5}, {"a", 60, 20}, {"sil", 0, 10}});
  PhonemeList unknown({{"sil", 0, 5}, {"xyz", 60, 20}, {"sil", 0, 10}});
  EXPECT_EQ(checkInputPinyinListA(voices_.bank, known.Texts(), known.count()), 0);
  // The same "xyz" gives -2 from synthesizeSongParameter, and a null argument gives -4 there but
  // -1 here: the two functions do not share their codes.
  EXPECT_EQ(checkInputPinyinListA(voices_.bank, unknown.Texts(), unknown.count()), -3);
  EXPECT_EQ(checkInputPinyinListA(nullptr, known.Texts(), known.count()), -1);
  EXPECT_EQ(checkInputPinyinListA(voices_.bank, nullptr, 3), -1);
}

}  // namespace
}  // namespace sinvox_test
