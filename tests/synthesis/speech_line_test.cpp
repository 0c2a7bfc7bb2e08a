/*
 * Follows a spoken line from text to sound: the engine's syllables become byte-sized records on
 * the segment, the records become arrays for the engine again, and the line plays as a run of the
 * player. Setting a text replaces the records, sizes the segment and announces the change, while a
 * refresh only renews values in records that exist. Playing needs busy mode entered first and a
 * pumped message queue, because the end comes back as a message to this thread.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "fixed_text.h"
#include "speech_line.h"
#include "synthesis_test_support.h"
#include "voices.h"

using namespace synthesis_test;

TEST(SpeechRecords, EngineValuesBecomeBytes) {
  struct Case {
    float volume;
    int length;
    float tone;
    int volumeByte, lengthByte, toneByte;
  };
  // Volume is stored times 50 and tone divided by 5, both cut to whole numbers: 0.51 gives 25.5
  // and so 25, 99 gives 19.8 and so 19. A length keeps its low byte, so 300 becomes 300 - 256 =
  // 44.
  const Case cases[] = {
      {1.0f, 20, 250.0f, 50, 20, 50},
      {0.51f, 300, 99.0f, 25, 44, 19},
      {2.0f, 255, 4.9f, 100, 255, 0},
  };
  for (const Case& c : cases) {
    // The syllable ends at the first zero character, so whatever follows it in the engine's buffer
    // must not get into the record.
    const PhonemeRecord r = RecordFromSyllable("ni3\0garbage", 77, c.volume, c.length, c.tone);
    EXPECT_EQ(r.syllable, u"ni3");
    EXPECT_EQ(r.volume, c.volumeByte);
    EXPECT_EQ(r.length, c.lengthByte);
    EXPECT_EQ(r.tone, c.toneByte);
    EXPECT_EQ(r.defaultVolume, r.volume);
    EXPECT_EQ(r.defaultLength, r.length);
    EXPECT_EQ(r.defaultTone, r.tone);
    EXPECT_EQ(r.value, 77);
  }
}

TEST(SpeechRecords, SyllableArraysCarryEditsMoodsAndToneRatios) {
  SpeakSegment s(0, 480);
  auto add = [&](int volume, int length, int tone, int defaultTone, int value) {
    auto* r = new PhonemeRecord;
    r->volume = static_cast<std::uint8_t>(volume);
    r->length = static_cast<std::uint8_t>(length);
    r->tone = static_cast<std::uint8_t>(tone);
    r->defaultTone = static_cast<std::uint8_t>(defaultTone);
    r->value = value;
    s.phonemes.push_back(r);
  };
  add(25, 30, 30, 20, 5);
  add(50, 7, 9, 0, 6);
  s.volume = 10;
  s.speed = 20;
  s.pitch = 30;
  s.quality = 40;
  struct Moods {
    int stored[3];
    int sent[3];
  };
  // Three zero shares would name no mood at all, so they are sent as 100 normal. Other mixes go
  // out as stored, even when they add up to less than 100, as 20, 0, 0 does.
  for (const Moods& m :
       {Moods{{0, 0, 0}, {100, 0, 0}}, Moods{{0, 50, 50}, {0, 50, 50}}, Moods{{20, 0, 0}, {20, 0, 0}}}) {
    s.normalShare = static_cast<std::uint8_t>(m.stored[0]);
    s.happyShare = static_cast<std::uint8_t>(m.stored[1]);
    s.sadShare = static_cast<std::uint8_t>(m.stored[2]);
    const SyllableArrays a(s);
    EXPECT_EQ(std::vector<int>(a.shares, a.shares + 3), std::vector<int>(m.sent, m.sent + 3));
  }
  const SyllableArrays a(s);
  EXPECT_EQ(a.values, (std::vector<int>{5, 6}));
  EXPECT_EQ(a.volumes, (std::vector<float>{0.5f, 1.0f}));
  EXPECT_EQ(a.lengths, (std::vector<int>{30, 7}));
  // A tone is sent as the ratio of the edited to the default value, 30 / 20 = 1.5. With a default
  // of 0 there is no ratio, and 1.0 leaves the tone unchanged.
  EXPECT_EQ(a.tones, (std::vector<float>{1.5f, 1.0f}));
  EXPECT_EQ((std::vector<int>{a.volume, a.speed, a.pitch, a.quality}), (std::vector<int>{10, 20, 30, 40}));
}

class SpeechLine : public ::testing::Test {
protected:
  Project p;
  SpeakTrackData* track = p.AddSpeechTrack();
};

TEST_F(SpeechLine, ANewTextIsAnalysedSizedAndAnnounced) {
  SpeakSegment* s = p.AddSpeech(track, 960, u"你好");
  // AddSpeech has already set a text and announced it, so those messages are dropped before the
  // call under test.
  p.log.clear();
  ASSERT_EQ(SetSpeakSegmentText(s, u"你好世界", &p.doc), 1);
  ASSERT_EQ(s->phonemes.size(), 4u);
  int frames = 0;
  for (const PhonemeRecord* r : s->phonemes) {
    EXPECT_FALSE(r->syllable.empty());
    EXPECT_GT(r->length, 0);
    EXPECT_EQ(r->volume, r->defaultVolume);
    frames += r->length;
  }
  // 你 alone has the third tone. Before another third tone, as in 你好, it is spoken with the second,
  // so the engine has analysed the text in context.
  EXPECT_EQ(s->phonemes[0]->syllable, u"ni2");
  // A frame lasts 5 ms, so the sum of the syllable lengths decides the width, while the position
  // stays where it was.
  EXPECT_EQ(s->width, p.doc.MsToTick(frames * 5));
  EXPECT_EQ(s->pos, 960);
  EXPECT_EQ(p.Messages(),
            (std::vector<UINT>{WM_DOC_SEGMENT_CHANGED, WM_DOC_SEGMENT_CHANGED, WM_DOC_SEGMENT_CHANGED,
                               WM_DOC_SEGMENT_CHANGED, WM_DOC_SPEAK_SEGMENT_CHANGED, WM_DOC_SPEAK_SEGMENT_CHANGED,
                               WM_DOC_SPEAK_SEGMENT_CHANGED, WM_DOC_SPEAK_SEGMENT_CHANGED}));
  EXPECT_EQ(p.log[0].segment.segment, s);
  EXPECT_EQ(p.log[0].lParam, DOC_OP_CHANGED);
}

TEST_F(SpeechLine, AFailedAnalysisKeepsTheOldTextAndRecords) {
  SpeakSegment* s = p.AddSpeech(track, 0, u"你好");
  const int width = s->width;
  p.log.clear();
  // An empty text gives the engine nothing to analyse. The call then returns 0 and leaves text,
  // records and width as they were, without a message.
  EXPECT_EQ(SetSpeakSegmentText(s, u"", &p.doc), 0);
  EXPECT_EQ(s->text, u"你好");
  EXPECT_EQ(s->phonemes.size(), 2u);
  EXPECT_EQ(s->width, width);
  EXPECT_TRUE(p.log.empty());
}

TEST_F(SpeechLine, WithoutEngineTheTextStaysSilently) {
  SpeakSegment s(0, 480);
  p.log.clear();
  EXPECT_EQ(SetSpeakSegmentText(&s, u"你好", &p.doc), 0);
  // Unlike after a failed analysis, the new text is kept here, though the result is 0 in both
  // cases.
  EXPECT_EQ(s.text, u"你好");
  EXPECT_TRUE(s.phonemes.empty());
  EXPECT_TRUE(p.log.empty());
  EXPECT_EQ(SynthesizeSpeakSegment(nullptr, &s, true), 0);
}

TEST_F(SpeechLine, RefreshOnOpenReplacesOnlyTheValuesOfMatchingRecords) {
  SpeakSegment* fresh = p.AddSpeech(track, 0, u"你好吗");
  SpeakSegment stored(0, 480);
  stored.text = u"你好吗";
  // Two records more than the text has syllables, each field with a value of its own, so that
  // every field that changes, or wrongly stays, can be told apart.
  for (int i = 0; i < 5; ++i) {
    stored.phonemes.push_back(new PhonemeRecord{u"old", 1, 2, 3, 4, 5, 6, 100 + i});
  }
  const int frames = SynthesizeSpeakSegment(SpeechEngineOf(*fresh), &stored, false);
  EXPECT_GT(frames, 0);
  ASSERT_EQ(stored.phonemes.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    const PhonemeRecord& r = *stored.phonemes[static_cast<std::size_t>(i)];
    EXPECT_EQ(r.syllable, u"old");
    EXPECT_EQ((std::vector<int>{r.defaultVolume, r.defaultLength, r.defaultTone, r.value}),
              (std::vector<int>{4, 5, 6, 100 + i}));
    // The first three records take volume, length and tone from the engine. The last two have no
    // syllable to match and keep 1, 2 and 3.
    const PhonemeRecord& expected = i < 3 ? *fresh->phonemes[static_cast<std::size_t>(i)] : PhonemeRecord{u"", 1, 2, 3};
    EXPECT_EQ((std::vector<int>{r.volume, r.length, r.tone}),
              (std::vector<int>{expected.volume, expected.length, expected.tone}))
        << i;
  }
}

// A line plays as a run of the player: the caller stays free, and the end
// comes back on this thread, ending busy mode.
TEST_F(SpeechLine, OneLinePlaysOnTheEnginesThreadToItsEndOrAStop) {
  SpeakSegment* shortLine = p.AddSpeech(track, 0, u"好");
  SpeakSegment* longLine = p.AddSpeech(track, 1920, u"今天天气很好我们一起去公园散步吧");
  struct Case {
    SpeakSegment* line;
    bool stop;
  };
  for (const Case& c : {Case{shortLine, false}, Case{longLine, true}}) {
    // A new recorder for each line, so its single call can only come from this run.
    BusyRecorder frame;
    ASSERT_TRUE(EnterBusy(&frame));
    const auto started = std::chrono::steady_clock::now();
    // Returns as soon as the run has started. The checks below see it still busy, because nothing
    // has been pumped yet.
    ASSERT_EQ(PlaySpeakSegment(SpeechEngineOf(*c.line), c.line), 0);
    EXPECT_TRUE(IsBusy());
    EXPECT_TRUE(HasLiveMixer());
    if (c.stop) {
      EXPECT_EQ(PauseLiveMixer(), 0);
    }
    ASSERT_TRUE(PumpUntilIdle(10000));
    EXPECT_EQ(frame.calls, std::vector<int>{0});
    EXPECT_EQ(frame.threads, std::vector<std::thread::id>{std::this_thread::get_id()});
    EXPECT_FALSE(HasLiveMixer());
    // The long line lasts seconds; stopped, it ends at once.
    if (c.stop) {
      EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(2));
    }
  }
}

TEST_F(SpeechLine, ALineWithoutEngineOrSyllablesStartsNothing) {
  SpeakSegment* s = p.AddSpeech(track, 0, u"好");
  SpeakSegment empty(0, 480);
  // This line has an engine but no syllables, the next one syllables but no engine. Either lack is
  // enough for -1.
  EXPECT_EQ(PlaySpeakSegment(SpeechEngineOf(*s), &empty), -1);
  EXPECT_EQ(PlaySpeakSegment(nullptr, s), -1);
  EXPECT_FALSE(HasLiveMixer());
  EXPECT_FALSE(IsBusy());
}

TEST(CharToPinyin, LyricsBecomePinyin) {
  struct Case {
    const char16_t* text;
    const char16_t* pinyin;
  };
  for (const Case& c : {Case{u"好", u"hao"}, Case{u"-", u"-"}, Case{u"LA", u"la"}}) {
    char16_t out[NOTE_TEXT_UNITS];
    // Filling the whole buffer first makes a missing end of text visible, because the '#'
    // characters after it would then be compared too.
    std::fill(std::begin(out), std::end(out), u'#');
    EXPECT_EQ(CharToPinyin(c.text, out, NOTE_TEXT_UNITS), 1);
    EXPECT_EQ(FixedText(out), std::u16string_view(c.pinyin));
  }
}
