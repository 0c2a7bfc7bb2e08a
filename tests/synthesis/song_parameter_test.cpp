/*
 * Checks the way from notes to engine input and back: a segment's notes become a phoneme list in
 * frames, and the engine's answer becomes timing marks, syllable parts and curve lines on the
 * segment. The list tests need no engine, while the generation tests use the song voice that
 * Project loads. The helpers in between convert between line values, cents, Hz, ticks and keys.
 * Generated values and current values are stored side by side, and many checks are about when the
 * two may differ.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <tuple>

#include "fixed_text.h"
#include "song_parameter.h"
#include "synthesis_test_support.h"

using namespace synthesis_test;

namespace {

using Entry = std::tuple<std::string, int, int, int>;  // text, start, length, key

struct NoteSpec {
  int start, length, midiKey;
  const char16_t* pinyin;
};

// Works in two passes over the same range: the first counts the phonemes and the timed ones among
// them, the second fills arrays of exactly that size and sets the total. Both passes must get the
// same start and end, or the arrays would not fit.
std::vector<Entry> PhonemeList(const SingSegment& s, const CZovaDoc& doc, int start, int end, int* timing, int* total) {
  int count = 0;
  EXPECT_EQ(CountSongPhonemes(&s, &doc, timing, &count, start, end), 1);
  std::vector<PhonemeText> texts(static_cast<std::size_t>(count));
  std::vector<int> starts(texts.size()), lengths(texts.size()), keys(texts.size());
  EXPECT_EQ(BuildSongPhonemes(&s, &doc, texts.data(), starts.data(), lengths.data(), keys.data(), total, start, end),
            0);
  std::vector<Entry> out;
  for (std::size_t i = 0; i < texts.size(); ++i) out.emplace_back(texts[i].data(), starts[i], lengths[i], keys[i]);
  return out;
}

}  // namespace

// At 120 BPM 480 ticks last 500 ms, 100 frames.
TEST(PhonemeList, EdgeCases) {
  // Note starts count from the segment's pos, while start and end are ticks of the project. The
  // entries and the total are in frames, and timing counts the entries that are neither silence,
  // pause nor dash.
  struct Case {
    const char* label;
    int pos;
    std::vector<NoteSpec> notes;
    int start, end;
    std::vector<Entry> list;
    int timing, total;
  };
  // Take the gap case: the first note fills frames 0 to 100, the empty ticks 480 to 960 become
  // "sp" for frames 100 to 200, the second note takes 200 to 300, and the closing "sil" adds 10,
  // so the total is 310. The leading "sil" is present even when it lasts 0 frames.
  const Case cases[] = {
      {"no notes", 0, {}, 0, INT_MAX, {{"sil", 0, 10, 0}}, 0, 10},
      {"first note at the range start",
       0,
       {{0, 480, 60, u"la"}},
       0,
       INT_MAX,
       {{"sil", 0, 0, 0}, {"la", 0, 100, 60}, {"sil", 100, 10, 0}},
       1,
       110},
      {"first note later",
       0,
       {{480, 480, 62, u"la"}},
       0,
       INT_MAX,
       {{"sil", 0, 100, 0}, {"la", 100, 100, 62}, {"sil", 200, 10, 0}},
       1,
       210},
      {"touching notes",
       0,
       {{0, 480, 60, u"la"}, {480, 480, 62, u"li"}},
       0,
       INT_MAX,
       {{"sil", 0, 0, 0}, {"la", 0, 100, 60}, {"li", 100, 100, 62}, {"sil", 200, 10, 0}},
       2,
       210},
      {"a gap is a pause",
       0,
       {{0, 480, 60, u"la"}, {960, 480, 62, u"li"}},
       0,
       INT_MAX,
       {{"sil", 0, 0, 0}, {"la", 0, 100, 60}, {"sp", 100, 100, 0}, {"li", 200, 100, 62}, {"sil", 300, 10, 0}},
       2,
       310},
      {"an overlapping note is left out",
       0,
       {{0, 960, 60, u"la"}, {480, 480, 62, u"li"}},
       0,
       INT_MAX,
       {{"sil", 0, 0, 0}, {"la", 0, 200, 60}, {"sil", 200, 10, 0}},
       1,
       210},
      {"a note ending at the range end is left out",
       0,
       {{0, 480, 60, u"la"}, {480, 480, 62, u"li"}},
       0,
       960,
       {{"sil", 0, 0, 0}, {"la", 0, 100, 60}, {"sil", 100, 10, 0}},
       1,
       110},
      {"a dash has no timing",
       0,
       {{0, 480, 60, u"la"}, {480, 480, 62, u"-"}},
       0,
       INT_MAX,
       {{"sil", 0, 0, 0}, {"la", 0, 100, 60}, {"-", 100, 100, 62}, {"sil", 200, 10, 0}},
       1,
       210},
      {"counted from the range start",
       960,
       {{0, 480, 60, u"la"}, {-960, 480, 62, u"li"}},
       480,
       INT_MAX,
       {{"sil", 0, 100, 0}, {"la", 100, 100, 60}, {"sil", 200, 10, 0}},
       1,
       210},
  };
  CZovaDoc doc;
  doc.CreateDefaultContent();
  for (const Case& c : cases) {
    SingSegment s(c.pos, 3840);
    for (const NoteSpec& n : c.notes) Project::AddNote(&s, n.start, n.length, n.midiKey, n.pinyin);
    // Starting from -1 shows that both results are written, even where the expected value is 0.
    int timing = -1, total = -1;
    EXPECT_EQ(PhonemeList(s, doc, c.start, c.end, &timing, &total), c.list) << c.label;
    EXPECT_EQ(timing, c.timing) << c.label;
    EXPECT_EQ(total, c.total) << c.label;
  }
}

TEST(SongHelpers, LineValuesAndNumbers) {
  // Values above 0 but below 100 are raised to 100, so 50 and 100 give the same pitch.
  EXPECT_FLOAT_EQ(CentsToHz(50), CentsToHz(100));
  EXPECT_FLOAT_EQ(CentsToHz(5700), 440.0f);
  // 1200 cents make an octave, so 5700 + 1200 doubles 440 Hz to 880 Hz.
  EXPECT_NEAR(CentsToHz(6900), 880.0f, 0.01);
  // Zero, negative values and values beyond 12800 mean no pitch and give 0 Hz.
  for (float none : {0.0f, -5.0f, 12900.0f, 12801.0f}) EXPECT_EQ(CentsToHz(none), 0.0f) << none;
  EXPECT_NEAR(HzToCents(440), 5700, 0.01);
  EXPECT_NEAR(HzToCents(CentsToHz(6000)), 6000, 0.05);
  EXPECT_EQ(HzToCents(0), 0);
  EXPECT_EQ(HzToCents(-1), 0);
  struct Vib {
    float line, amplitude, frequency;
  };
  // Both lines run downwards: 100 means no vibrato, 50 gives amplitude 0.5 and frequency 2.5, and
  // from -200 down the results stay at their limits of 2 and 10.
  for (const Vib& v : {Vib{100, 0, 0}, Vib{-200, 2, 10}, Vib{50, 0.5f, 2.5f}, Vib{-1000, 2, 10}}) {
    EXPECT_FLOAT_EQ(VIALineToEngine(v.line), v.amplitude) << v.line;
    EXPECT_FLOAT_EQ(VIFLineToEngine(v.line), v.frequency) << v.line;
  }
  EXPECT_EQ(ScaleAndSnap(100, 1.0f, 30), 90);
  // 105 / 30 is 3.5 and rounds up to 4 steps, 120, while 100 / 30 is 3.33 and goes down to 3
  // steps, 90.
  EXPECT_EQ(ScaleAndSnap(105, 1.0f, 30), 120);
  EXPECT_EQ(ScaleAndSnap(480, 0.5f, 120), 240);
  // Ticks of a long MIDI file at a fine time base: far past any segment,
  // never wrapped round to a small or negative value.
  EXPECT_GT(ScaleAndSnap(INT_MAX, 480.0f, 30), 576000);
  EXPECT_LT(ScaleAndSnap(INT_MIN, 480.0f, 30), 0);
  EXPECT_EQ(NnUnitsToTicks(3), 90);
  // The flip is 127 minus the key, the same turn Project::AddNote makes, so applying it twice
  // gives the key back.
  EXPECT_EQ(FlipKey(60), 67);
  EXPECT_EQ(FlipKey(FlipKey(5)), 5);
  EXPECT_TRUE(IsDashPinyin(u"-"));
  EXPECT_FALSE(IsDashPinyin(u"-a"));
  EXPECT_FALSE(IsDashPinyin(u""));
}

TEST(SongHelpers, SplitTextTrims) {
  struct Case {
    const char* in;
    const char* dropG;
    const char* trim;
  };
  const Case cases[] = {
      {"gang", "ang", "gang"}, {"g", "", "g"},     {"", "", ""},      {"ib", "ib", "i"},
      {"ifx", "ifx", "i"},     {"ia", "ia", "ia"}, {"gg", "g", "gg"}, {"i", "i", "i"},
  };
  // Both functions edit their text in place, hence two copies. Only one leading g goes ("gg"
  // leaves "g"), and only a b or f right after the i cuts the text, so "ia" stays whole.
  for (const Case& c : cases) {
    char a[SINVOX_TEXT_BYTES] = {}, b[SINVOX_TEXT_BYTES] = {};
    std::strcpy(a, c.in);
    std::strcpy(b, c.in);
    DropLeadingG(a);
    TrimIbIf(b);
    EXPECT_STREQ(a, c.dropG) << c.in;
    EXPECT_STREQ(b, c.trim) << c.in;
  }
}

class Generation : public ::testing::Test {
protected:
  Project p;
  // The initializer calls p, so this member has to stay declared after it.
  SingSegment* s = static_cast<SingSegment*>(p.AddSingTrack(1920, 3840)->GetAt(0));

  static void ExpectOrdered(const Note& n) {
    for (int m = 1; m < TIMING_POINT_COUNT; ++m) EXPECT_LE(n.timing[m - 1].current, n.timing[m].current) << m;
  }
};

TEST_F(Generation, TimingMarksAndSyllablePartsAreWrittenIntoTheNotes) {
  Note* a = Project::AddNote(s, 480, 480, 60, u"la");
  Note* b = Project::AddNote(s, 1440, 480, 64, u"shan");
  ASSERT_EQ(GenerateSongParameter(s, &p.doc, GENERATE_TMG), 0);
  for (Note* n : {a, b}) {
    // Marks count from the note's own start. Mark 1 is that start, so it is 0 for both notes
    // wherever they lie, and mark 0 is the lead before it.
    EXPECT_EQ(n->timing[1].generated, 0);
    EXPECT_LT(n->timing[0].generated, 0);
    EXPECT_GT(n->timing[4].generated, n->timing[1].generated);
    EXPECT_LE(n->timing[2].generated, n->timing[3].generated);
    for (const TimingPoint& t : n->timing) EXPECT_EQ(t.current, t.generated);
    ExpectOrdered(*n);
  }
  EXPECT_EQ(FixedText(a->initialText), u"l");
  EXPECT_EQ(FixedText(a->finalText), u"a");
  EXPECT_EQ(FixedText(b->initialText), u"sh");
  EXPECT_EQ(FixedText(b->finalText), u"an");
}

TEST_F(Generation, NoLeadReachesBeforeTheSegmentStart) {
  Note* a = Project::AddNote(s, 0, 480, 60, u"la");
  GenerateSongParameter(s, &p.doc, GENERATE_TMG);
  // The generated lead keeps what the engine asked for. Only the current mark is held at the
  // segment start, so the two differ here.
  EXPECT_LT(a->timing[0].generated, 0);
  EXPECT_EQ(a->timing[0].current, 0);
  ExpectOrdered(*a);
}

// Its phoneme lasts 0 frames, which gives no ticks per frame: the marks
// fall back to the note's own length.
TEST_F(Generation, ANoteShorterThanAFrameStillGetsMarks) {
  // A frame is 4.8 ticks at 120 BPM, so 4 ticks are less than one frame.
  Note* a = Project::AddNote(s, 0, 4, 60, u"la");
  GenerateSongParameter(s, &p.doc, GENERATE_TMG);
  EXPECT_EQ(a->timing[0].generated, 0);
  EXPECT_EQ(a->timing[4].generated, 4);
  ExpectOrdered(*a);
}

TEST_F(Generation, AMovedMarkKeepsItsPlaceThroughANewRun) {
  Note* a = Project::AddNote(s, 0, 960, 60, u"la");
  GenerateSongParameter(s, &p.doc, GENERATE_TMG);
  const TimingPoint before = a->timing[2];
  a->timing[2].current = before.generated + 40;
  // Mark 3 is raised along with mark 2 where needed, since the marks must stay in ascending order.
  a->timing[3].current = std::max(a->timing[3].current, a->timing[2].current);
  GenerateSongParameter(s, &p.doc, GENERATE_TMG);
  EXPECT_EQ(a->timing[2].current, before.generated + 40);
  EXPECT_EQ(a->timing[2].generated, before.generated);
  ExpectOrdered(*a);
}

TEST_F(Generation, DashNotesExtendTheSyllableBeforeThem) {
  Note* a = Project::AddNote(s, 0, 480, 60, u"la");
  Note* dash = Project::AddNote(s, 480, 480, 62, u"-");
  // Values other than 0 show that the run really clears the marks of a dash note.
  for (TimingPoint& t : dash->timing) t = {5, 5, 0};
  GenerateSongParameter(s, &p.doc, GENERATE_TMG);
  EXPECT_EQ(FixedText(dash->initialText), u"-");
  EXPECT_EQ(FixedText(dash->finalText), u"-");
  for (const TimingPoint& t : dash->timing) EXPECT_EQ(std::make_pair(t.generated, t.current), std::make_pair(0, 0));
  // The dash note covers ticks 480 to 960 after the start of "la", so an end mark of 720 or more
  // lies in its second half: the syllable is held across the dash.
  EXPECT_GE(a->timing[4].generated, 240 + 480);
  EXPECT_EQ(a->timing[4].current, a->timing[4].generated);
  ExpectOrdered(*a);
}

TEST_F(Generation, AnOverlappedNoteKeepsItsMarksAndTheNextNoteGetsItsOwn) {
  Note* a = Project::AddNote(s, 0, 960, 60, u"la");
  Note* hidden = Project::AddNote(s, 480, 480, 62, u"shan");
  Note* c = Project::AddNote(s, 1440, 480, 64, u"shan");
  // The hidden note starts inside the first one and never reaches the engine. If results were
  // handed out by plain note index, it would receive the marks of c, so it carries values that
  // would show any write.
  for (TimingPoint& t : hidden->timing) t = {7, 7, 0};
  SetFixedText(hidden->initialText, u"k");
  GenerateSongParameter(s, &p.doc, GENERATE_TMG);
  for (const TimingPoint& t : hidden->timing) EXPECT_EQ(t.current, 7);
  EXPECT_EQ(FixedText(hidden->initialText), u"k");
  EXPECT_EQ(FixedText(a->finalText), u"a");
  EXPECT_EQ(FixedText(c->initialText), u"sh");
}

TEST_F(Generation, EachCurveKindFillsItsGeneratedLine) {
  Project::AddNote(s, 0, 960, 60, u"la");
  struct Case {
    int kind;
    ParamLine* SingSegment::*line;
    // The value at both ends of the line: 0 for pitch and volume, 100 for the vibrato lines, where
    // 100 means none.
    int base;
  };
  for (const Case& c :
       {Case{GENERATE_PIT, &SingSegment::pitGenerated, 0}, Case{GENERATE_VOL, &SingSegment::volGenerated, 0},
        Case{GENERATE_VIA, &SingSegment::viaGenerated, 100}, Case{GENERATE_VIF, &SingSegment::vifGenerated, 100}}) {
    for (int run = 0; run < 2; ++run) {  // the second run replaces the first
      ASSERT_EQ(GenerateSongParameter(s, &p.doc, c.kind), 0);
      const ParamLine* line = s->*c.line;
      ASSERT_NE(line, nullptr);
      // Two points are the ends just outside the segment, at -1 and width + 1, so a third proves
      // that the engine's curve is in between.
      ASSERT_GE(line->size(), 3u) << c.kind;
      EXPECT_EQ(line->front(), (LinePoint{-1, c.base}));
      EXPECT_EQ(line->back(), (LinePoint{s->width + 1, c.base}));
      for (auto it = std::next(line->begin()); it != line->end(); ++it) {
        EXPECT_FALSE(*it == *std::prev(it)) << c.kind;
        // Equal x values are allowed, since a step in the curve needs two points at one place.
        // Only two identical neighbours are not.
        EXPECT_LE(std::prev(it)->x, it->x) << c.kind;
      }
    }
  }
  // Halfway through the note the pitch sits on its key.
  int mid = 0;
  for (const LinePoint& pt : *s->pitGenerated) {
    if (pt.x <= 480) mid = pt.y;
  }
  // The line is in cents, 100 to a key, so key 60 is 6000.
  EXPECT_NEAR(mid, 6000, 60);
}

TEST_F(Generation, WithoutEngineNothingChanges) {
  Note* a = Project::AddNote(s, 0, 480, 60, u"la");
  SingSegment bare(0, 1920);
  Note* b = Project::AddNote(&bare, 0, 480, 60, u"la");
  // The loop relies on the kinds having consecutive values from GENERATE_TMG to GENERATE_VIF. The
  // result is 0 here too, so it does not tell whether anything was generated.
  for (int kind = GENERATE_TMG; kind <= GENERATE_VIF; ++kind) EXPECT_EQ(GenerateSongParameter(&bare, &p.doc, kind), 0);
  EXPECT_EQ(bare.pitGenerated, nullptr);
  EXPECT_EQ(bare.vifGenerated, nullptr);
  for (const TimingPoint& t : b->timing) EXPECT_EQ(t.generated, 0);
  EXPECT_EQ(a->timing[4].generated, 0);
}
