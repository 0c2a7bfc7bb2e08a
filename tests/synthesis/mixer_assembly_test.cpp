/*
 * Checks how a tick range of a document becomes a mixing plan, a copied mixer source, and
 * per-frame curve and timing arrays. The plan tests build a small document through one helper and
 * compare segment pointers, order, indexes and frame numbers. The copy test then plans the same
 * range twice, on the document and on its copy, and compares the two as text. The curve and timing
 * tests use segments on the stack and take just the tempo from the document. The expected numbers
 * rest on 120 BPM as the default tempo and on frames of 5 ms.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "mixer_assembly.h"
#include "song_parameter.h"
#include "zova_doc.h"

namespace {

// Plans never call the engine, so any non-null handle stands for one.
EngineHandle const kEngine = reinterpret_cast<EngineHandle>(0x10);

// Tracks are numbered in the order the helper calls add them, from 0, because the default content
// brings none; the tests rely on this when they call GetTrack. The returned pointers serve to set
// fields and compare identities while the Doc lives, and the tests do not delete them.
struct Doc {
  Doc() { doc.CreateDefaultContent(); }
  CZovaDoc doc;

  template <typename T>
  T* Track() {
    auto* t = new T(&doc);
    doc.AddTrack(t, TrackKey{});
    return t;
  }
  // Takes an existing track, so several lines can share one, while Sing and Audio add a new track
  // on each call.
  SpeakSegment* Speech(SpeakTrackData* t, int pos, int width, const char16_t* text = u"你好",
                       EngineHandle engine = kEngine) {
    auto* s = new SpeakSegment(pos, width);
    s->text = text;
    s->engine = engine;
    t->AddSegment(s);
    return s;
  }
  // No engine is set here, and the plans still take these segments; for speech a null engine keeps
  // the segment out.
  SingSegment* Sing(int pos, int width) {
    auto* s = new SingSegment(pos, width);
    (void)Track<SingTrackData>()->SetSingleSegment(s);
    return s;
  }
  AudioSegment* Audio(int pos, int width, int channels = 2) {
    auto* s = new AudioSegment(pos, width, u"/none.wav");
    s->channels = channels;
    (void)Track<AudioTrackData>()->SetSingleSegment(s);
    return s;
  }
};

// Keeps the plan's order, so comparing the result checks which segments take part, by address, and
// their sequence.
std::vector<const Segment*> Taken(const MixerPlan& plan) {
  std::vector<const Segment*> out;
  for (const MixerPart& p : plan.parts) out.push_back(p.segment);
  return out;
}

}  // namespace

TEST(MixerPlan, ARangeOf480TicksOrLessBuildsNothing) {
  Doc d;
  // 1480 - 1000 is exactly 480 ticks, still too short; one tick more builds a plan even though the
  // document has no segments.
  EXPECT_FALSE(PlanMixer(d.doc, 1000, 1480).build);
  const MixerPlan plan = PlanMixer(d.doc, 1000, 1481);
  EXPECT_TRUE(plan.build);
  EXPECT_TRUE(plan.parts.empty());
  EXPECT_EQ(plan.frames, (d.doc.TickToMs(1481) - d.doc.TickToMs(1000)) / 5);
  EXPECT_FALSE(PlanMixer(d.doc, INT_MAX - 100, INT_MAX).build);
}

// The speech ends at 960 and the song at 2400, so the song decides. The end is its last tick,
// 2399, not the tick after it; that is about 2499 ms, or 499 whole frames.
TEST(MixerPlan, AnOpenEndRunsToTheLatestSegmentEnd) {
  Doc d;
  SpeakTrackData* speech = d.Track<SpeakTrackData>();
  d.Speech(speech, 0, 960);
  d.Sing(480, 1920);
  const MixerPlan plan = PlanMixer(d.doc, 0, INT_MAX);
  ASSERT_TRUE(plan.build);
  EXPECT_EQ(plan.endTick, 480 + 1920 - 1);
  EXPECT_EQ(plan.frames, d.doc.TickToMs(2399) / 5);
}

// An open end is looked for on tracks that can be heard, so with the one track muted there is no
// range to build. A given end of 1920 needs no segment, and the mix is built with no parts.
TEST(MixerPlan, MutedTracksGiveNothingWithAnOpenEndAndAnEmptyMixWithAnEnd) {
  Doc d;
  d.Sing(0, 1920);
  d.doc.GetTrack(0)->mute = 1;
  EXPECT_FALSE(PlanMixer(d.doc, 0, INT_MAX).build);
  const MixerPlan plan = PlanMixer(d.doc, 0, 1920);
  EXPECT_TRUE(plan.build);
  EXPECT_EQ(plan.singing + plan.speech + plan.audio, 0);
}

TEST(MixerPlan, SegmentsTakePartByKind) {
  Doc d;
  SpeakTrackData* speech = d.Track<SpeakTrackData>();
  // Speech must lie wholly inside the range, and starting exactly on tick 1000 counts as inside.
  const SpeakSegment* inside = d.Speech(speech, 1000, 500);
  d.Speech(speech, 900, 500);                   // crosses the start
  d.Speech(speech, 2800, 500);                  // crosses the end
  d.Speech(speech, 1100, 100, u"");             // no text
  d.Speech(speech, 1200, 100, u"好", nullptr);  // no engine
  // Songs and audio need only overlap the range: 0 to 1500 and 2500 to 4000 both reach into 1000
  // to 3000.
  const SingSegment* crossingStart = d.Sing(0, 1500);
  const SingSegment* crossingEnd = d.Sing(2500, 1500);
  // Starting exactly on the end tick is already outside.
  d.Sing(3000, 100);  // after the end
  const AudioSegment* wave = d.Audio(0, 1500);
  d.Audio(0, 1500, 0);  // not read
  d.Audio(0, 1000);     // ends at the start
  const MixerPlan plan = PlanMixer(d.doc, 1000, 3000);
  EXPECT_EQ(Taken(plan), (std::vector<const Segment*>{inside, crossingStart, crossingEnd, wave}));
  EXPECT_EQ((std::vector<int>{plan.speech, plan.singing, plan.audio}), (std::vector<int>{1, 2, 1}));
}

TEST(MixerPlan, SoloVolumeAndMuteDecideWhichTracksTakePart) {
  struct Case {
    const char* label;
    int solo, mute, volume;  // of the first of two singing tracks; the second is plain
    bool firstTakes, secondTakes;
  };
  // Solo on one track shuts out the other even when the soloed track is itself muted, so that case
  // leaves nothing. Volume 0 removes a track from the plan, while 1 is enough to keep it.
  const Case cases[] = {
      {"plain", 0, 0, 50, true, true},
      {"soloed", 1, 0, 50, true, false},
      {"soloed but muted", 1, 1, 50, false, false},
      {"volume 0", 0, 0, 0, false, true},
      {"volume 1", 0, 0, 1, true, true},
  };
  for (const Case& c : cases) {
    Doc d;
    const SingSegment* first = d.Sing(0, 1920);
    const SingSegment* second = d.Sing(0, 1920);
    TrackData* t = d.doc.GetTrack(0);
    t->solo = c.solo;
    t->mute = c.mute;
    t->volume = c.volume;
    d.doc.GetTrack(1)->volume = 100;
    std::vector<const Segment*> expected;
    if (c.firstTakes) expected.push_back(first);
    if (c.secondTakes) expected.push_back(second);
    EXPECT_EQ(Taken(PlanMixer(d.doc, 0, 1920)), expected) << c.label;
  }
}

// Indexes run on across tracks of the same kind and ignore position: the line on the second speech
// track gets 2, though it starts at 0 and a song track lies between.
TEST(MixerPlan, EachKindCountsItsOwnIndexInDocumentOrder) {
  Doc d;
  SpeakTrackData* s1 = d.Track<SpeakTrackData>();
  d.Speech(s1, 0, 100);
  d.Speech(s1, 200, 100);
  d.Sing(0, 500);
  SpeakTrackData* s2 = d.Track<SpeakTrackData>();
  d.Speech(s2, 0, 100);
  d.Audio(0, 500);
  d.Sing(0, 500);
  std::vector<std::pair<int, int>> kinds;
  // The loop binds directly to a data member of the temporary plan, which keeps the whole plan
  // alive until the loop ends.
  for (const MixerPart& p : PlanMixer(d.doc, 0, INT_MAX).parts) kinds.emplace_back(p.track->GetType(), p.index);
  EXPECT_EQ(kinds, (std::vector<std::pair<int, int>>{{SEGMENT_SPEAK, 0},
                                                     {SEGMENT_SPEAK, 1},
                                                     {SEGMENT_SING, 0},
                                                     {SEGMENT_SPEAK, 2},
                                                     {SEGMENT_AUDIO, 0},
                                                     {SEGMENT_SING, 1}}));
}

// At 120 BPM 960 ticks last 1000 ms, 200 frames.
TEST(MixerPlan, AccompanimentOffsetsCountFromTheRangeStart) {
  // The offset is in frames and positive when the wave began before the range: from 0 to 960 is
  // 1000 ms, so 200 frames are already past. A start at 1920 gives -200, a wait of 200 frames.
  struct Case {
    int pos, offset;
  };
  for (const Case& c : {Case{0, 200}, Case{1920, -200}, Case{960, 0}}) {
    Doc d;
    d.Audio(c.pos, 1920);
    const MixerPlan plan = PlanMixer(d.doc, 960, 4800);
    ASSERT_EQ(plan.parts.size(), 1u) << c.pos;
    EXPECT_EQ(plan.parts[0].waveOffset, c.offset) << c.pos;
    // The length is that of the whole segment, 1920 ticks or 400 frames, even when half of it lies
    // before the range.
    EXPECT_EQ(plan.parts[0].waveLength, 400) << c.pos;
  }
}

// What the assembly reads of one part, in a form two plans can be compared in.
std::vector<std::string> Describe(const MixerPlan& plan) {
  std::vector<std::string> out{"end " + std::to_string(plan.endTick) + " frames " + std::to_string(plan.frames)};
  for (const MixerPart& p : plan.parts) {
    const Segment& s = *p.segment;
    // The engine is compared by address, so the copy has to carry the same handle as the source
    // segment.
    std::string d = std::to_string(s.GetType()) + "#" + std::to_string(p.index) + " " + std::to_string(s.pos) + "+" +
                    std::to_string(s.width) + " engine " + std::to_string(reinterpret_cast<std::uintptr_t>(s.engine)) +
                    " level " + std::to_string(p.track->volume) + "/" + std::to_string(p.track->pan) + " wave " +
                    std::to_string(p.waveOffset) + "/" + std::to_string(p.waveLength);
    if (const auto* speech = dynamic_cast<const SpeakSegment*>(&s)) {
      d += " speed " + std::to_string(speech->speed) + " happy " + std::to_string(speech->happyShare);
      for (const PhonemeRecord* r : speech->phonemes)
        d += " " + std::to_string(r->value) + ":" + std::to_string(r->length);
    } else if (const auto* song = dynamic_cast<const SingSegment*>(&s)) {
      for (const Note* n : *song->notes)
        d += " " + std::to_string(n->start) + ":" + std::to_string(n->timing[1].current);
      for (const LinePoint& point : *song->volUser) d += " v" + std::to_string(point.x) + ":" + std::to_string(point.y);
    } else if (const auto* audio = dynamic_cast<const AudioSegment*>(&s)) {
      d += " channels " + std::to_string(audio->channels) + " " + std::string(audio->path.begin(), audio->path.end());
    }
    out.push_back(d);
  }
  return out;
}

// The export's mixer is assembled from a copy: over any range the copy
// holds the same parts, with all that the assembly reads of them.
TEST(MixerSource, ACopyHoldsWhatTheMixReads) {
  Doc d;
  // A change to 90 BPM at tick 2400 makes frame counts and wave offsets depend on the tempo list
  // being copied too.
  d.doc.AddTempo(new Tempo{2400, 9000});
  SpeakTrackData* speech = d.Track<SpeakTrackData>();
  speech->volume = 80;
  SpeakSegment* line = d.Speech(speech, 1000, 500);
  line->speed = 70;
  line->happyShare = 30;
  line->phonemes.push_back(new PhonemeRecord{u"ni3", 50, 20, 3, 50, 20, 3, 1201});
  d.Speech(speech, 900, 500);
  d.Speech(speech, 4000, 500, u"");
  SingSegment* song = d.Sing(0, 3000);
  auto* note = new Note;
  note->start = 1200;
  note->length = 480;
  note->timing[1].current = 40;
  song->AddNote(note);
  // std::next needs the default line to hold a point already; the new one goes in second.
  song->volUser->insert(std::next(song->volUser->begin()), LinePoint{600, -120});
  // The last track is the song's only until the next Sing call adds another.
  d.doc.GetTrack(d.doc.GetTrackCount() - 1)->pan = 20;
  d.Sing(2500, 1500);
  d.Audio(0, 1500);
  d.Audio(0, 1500, 0);

  struct Case {
    int start, end;
  };
  for (const Case& c : {Case{0, INT_MAX}, Case{1000, 3000}, Case{960, 4800}, Case{2000, INT_MAX}, Case{0, 400}}) {
    SCOPED_TRACE(std::to_string(c.start) + "-" + std::to_string(c.end));
    const MixerPlan plan = PlanMixer(d.doc, c.start, c.end);
    const MixerSource source = CopyMixerSource(d.doc, c.start, c.end);
    // A null document is how the copy reports that there is nothing to build, as for 0 to 400,
    // which is under the limit.
    ASSERT_EQ(source.doc != nullptr, plan.build);
    if (!plan.build) continue;
    EXPECT_EQ(source.startTick, c.start);
    // An open end is already resolved in the source, so planning the copy does not have to search
    // for it again.
    EXPECT_EQ(source.endTick, plan.endTick);
    EXPECT_EQ(Describe(PlanMixer(*source.doc, source.startTick, source.endTick)), Describe(plan));
  }

  // A soloed track leaves the others out of the copy as well.
  d.doc.GetTrack(1)->solo = 1;
  const MixerSource soloed = CopyMixerSource(d.doc, 0, INT_MAX);
  ASSERT_NE(soloed.doc, nullptr);
  EXPECT_EQ(Describe(PlanMixer(*soloed.doc, 0, soloed.endTick)), Describe(PlanMixer(d.doc, 0, INT_MAX)));
}

// The levels lie on a straight line, (level - 50) / 50, so 75 gives 25 / 50 = 0.5.
TEST(MixerLevels, TrackLevelsMapToTheEngineRange) {
  EXPECT_FLOAT_EQ(TrackLevelToFloat(0), -1.0f);
  EXPECT_FLOAT_EQ(TrackLevelToFloat(50), 0.0f);
  EXPECT_FLOAT_EQ(TrackLevelToFloat(100), 1.0f);
  EXPECT_FLOAT_EQ(TrackLevelToFloat(75), 0.5f);
}

TEST(UserCurves, DefaultLinesGiveNeutralValuesEverywhere) {
  Doc d;
  const CZovaDoc& doc = d.doc;
  // The segment covers 1000 to 3000 ms, frames 200 to 599, so the 1000 frames also test the
  // stretches before and after it.
  SingSegment s(960, 1920);
  const SongCurves c = SampleUserCurves(s, doc, 0, 1000);
  ASSERT_EQ(c.pitch.size(), 1000u);
  for (std::size_t i = 0; i < c.pitch.size(); ++i) {
    ASSERT_EQ(std::vector<float>({c.pitch[i], c.volume[i], c.amplitude[i], c.frequency[i]}),
              std::vector<float>({0, 1, 0, 0}))
        << i;
  }
}

// Point positions count from the segment start at tick 960, so x 0 is frame 200 and x 480 is frame
// 300. Frame 250 is x 240, halfway: volume 50 becomes 1 - 50 / 100 = 0.5. Pitch is interpolated in
// cents and then converted, which differs from averaging the two frequencies.
TEST(UserCurves, DrawnPointsAreInterpolatedAndHeldBeyondTheirEnds) {
  Doc d;
  const CZovaDoc& doc = d.doc;
  SingSegment s(960, 1920);
  *s.volUser = ParamLine{{0, 0}, {480, 100}};
  *s.pitUser = ParamLine{{0, 6000}, {480, 7200}};
  *s.viaUser = ParamLine{{240, -100}};
  // An empty line yields 0 for all frames, while the single point of the line before it is held
  // across the whole range.
  s.vifUser->clear();
  const SongCurves c = SampleUserCurves(s, doc, 0, 400);
  struct Case {
    int frame;
    float volume, pitch;
  };
  // Frame i lies at 5 i ms, tick 0.96 × 5 i from the range start.
  for (const Case& k :
       {Case{0, 1.0f, CentsToHz(6000)}, Case{200, 1.0f, CentsToHz(6000)}, Case{250, 0.5f, CentsToHz(6600)},
        Case{300, 0.0f, CentsToHz(7200)}, Case{399, 0.0f, CentsToHz(7200)}}) {
    EXPECT_NEAR(c.volume[static_cast<std::size_t>(k.frame)], k.volume, 1e-5) << k.frame;
    EXPECT_NEAR(c.pitch[static_cast<std::size_t>(k.frame)], k.pitch, 1e-2) << k.frame;
    EXPECT_FLOAT_EQ(c.amplitude[static_cast<std::size_t>(k.frame)], 2.0f) << k.frame;
    EXPECT_FLOAT_EQ(c.frequency[static_cast<std::size_t>(k.frame)], 0.0f) << k.frame;
  }
}

TEST(SongTimingArrays, MarksBecomeFramesAtTheTempoInForce) {
  Doc d;
  CZovaDoc& doc = d.doc;
  // 60 BPM from tick 960, so a tick lasts twice as many frames for the case that starts there.
  doc.AddTempo(new Tempo{960, 6000});
  SingSegment s(0, 3840);
  struct Case {
    int start;
    // The second number of each pair is the current position, and it is the one the results
    // follow.
    TimingPoint marks[5];
    // t1 spans the first mark to the second, and t2 the note start to the second. With the second
    // at 24 they are 72 × 25 / 120 = 15 and 24 × 25 / 120 = 5. At tick 960 the 48 ticks of lead
    // give 20, not 10: the tempo at the note start counts, although the lead lies before the
    // change.
    int t1, t2;
    // Both stay 0 while the marks are unmoved. Moving the third mark to 50 sets both, 50 / 100 and
    // 80 / 100, though the fourth has not moved.
    float r1, r2;
  };
  // One tick lasts 25 / BPM frames.
  const Case cases[] = {
      {0, {{-48, -48}, {0, 0}, {40, 40}, {80, 80}, {100, 100}}, 10, 0, 0, 0},
      {0, {{-48, -48}, {0, 24}, {40, 40}, {80, 80}, {100, 100}}, 15, 5, 0, 0},
      {0, {{-48, -48}, {0, 0}, {40, 50}, {80, 80}, {100, 100}}, 10, 0, 0.5f, 0.8f},
      {0, {{-48, -48}, {0, 0}, {40, 40}, {80, 80}, {100, 0}}, 10, 0, 0, 0},
      {960, {{-48, -48}, {0, 0}, {40, 50}, {80, 80}, {100, 100}}, 20, 0, 0.5f, 0.8f},
  };
  for (const Case& c : cases) {
    Note n;
    n.start = c.start;
    n.length = 480;
    std::copy(std::begin(c.marks), std::end(c.marks), n.timing);
    Note dash = n;
    // A note whose pinyin starts with a dash adds no entry of its own, so two notes give arrays of
    // size 1.
    dash.pinyin[0] = u'-';
    const SongTiming t = BuildSongTiming(s, doc, {&n, &dash});
    ASSERT_EQ(t.t1.size(), 1u);
    EXPECT_EQ(t.t1[0], c.t1) << c.start;
    EXPECT_EQ(t.t2[0], c.t2) << c.start;
    EXPECT_EQ(t.t3[0], 0);
    EXPECT_FLOAT_EQ(t.r1[0], c.r1) << c.start;
    EXPECT_FLOAT_EQ(t.r2[0], c.r2) << c.start;
  }
}
