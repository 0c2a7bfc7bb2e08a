/*
 * Turns a tick range of a project into one engine mixer. PlanMixer chooses the segments through
 * Selection, numbers them by kind and measures the range in 5 ms frames; AssembleMixer then opens
 * a mixer of those counts and hands each part to the engine with its arrays. BuildMixer makes the
 * result the live mixer, while the export first takes a reduced project from CopyMixerSource and
 * assembles from that on its own thread. A plan holds bare pointers into its document, which must
 * therefore stay unchanged until the parts have been added or copied.
 */
#include "mixer_assembly.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <memory>
#include <vector>

#include "ansi_text.h"
#include "player.h"
#include "song_parameter.h"
#include "speech_line.h"
#include "zova_doc.h"

int g_quality = 0;

namespace {

// Last tick the segment covers, inclusive: pos 960 and width 480 give 1439. The sum is made in
// long long and capped, so a segment near INT_MAX cannot wrap to a negative end.
int LastTick(const Segment& s) { return static_cast<int>(std::min<long long>(INT_MAX, 0LL + s.pos + s.width - 1)); }

// Mute wins over solo, and volume 0 leaves the track out altogether. Once a track is soloed, those
// without solo drop out.
bool TakesPart(const TrackData& t, bool anySolo) { return t.volume >= 1 && !t.mute && (t.solo || !anySolo); }

// Which segments of the document take part in a mix of [start, end].
struct Selection {
  const CZovaDoc& doc;
  int start, end;

  // Speech must lie wholly inside the range; a line cut by either edge is left out. The cast
  // relies on Takes having checked the track's type first.
  bool Speech(const Segment& s) const {
    const auto& speak = static_cast<const SpeakSegment&>(s);
    return s.pos >= start && LastTick(s) <= end && s.engine && !speak.text.empty();
  }
  // Overlap is enough for a song, since its phonemes and curves are later built for the range
  // alone.
  bool Singing(const Segment& s) const { return LastTick(s) > start && s.pos < end; }
  // A recording may begin before the range, as waveOffset makes up for it. Its position is not
  // compared with the end.
  bool Audio(const Segment& s) const { return static_cast<const AudioSegment&>(s).channels > 0 && LastTick(s) > start; }
  // Singing and accompaniment tracks hold one segment.
  bool Takes(const TrackData& t, int index, const Segment& s) const {
    switch (t.GetType()) {
      case SEGMENT_SPEAK:
        return Speech(s);
      case SEGMENT_SING:
        return index == 0 && Singing(s);
      case SEGMENT_AUDIO:
        return index == 0 && Audio(s);
      default:
        return false;
    }
  }

  // Calls visit(track, segment) for each taking-part segment in document
  // order.
  template <typename Visit>
  void ForEach(Visit visit) const {
    // Solo is gathered over the whole document before the first visit, because a soloed track may
    // come after ones it silences. A muted track's solo counts too.
    bool anySolo = false;
    for (int i = 0; i < doc.GetTrackCount(); ++i) anySolo = anySolo || doc.GetTrack(i)->solo;
    for (int i = 0; i < doc.GetTrackCount(); ++i) {
      const TrackData& t = *doc.GetTrack(i);
      if (!TakesPart(t, anySolo)) continue;
      for (int k = 0; k < t.GetCount(); ++k) {
        const Segment& s = *t.GetAt(k);
        if (Takes(t, k, s)) visit(t, s);
      }
    }
  }
};

// Length of a tick span in 5 ms frames. Both ends are converted as absolute positions, so tempo
// changes between them count: 1000 ms to 1500 ms gives 100. Negative when toTick lies before
// fromTick.
int Frames(const CZovaDoc& doc, int fromTick, int toTick) {
  return (doc.TickToMs(toTick) - doc.TickToMs(fromTick)) / 5;
}

// Walks one user line forward through ascending ticks.
class LineCursor {
public:
  LineCursor(const ParamLine* line, int shift, float fallback) : m_shift(shift), m_fallback(fallback) {
    if (line) m_points.assign(line->begin(), line->end());
  }

  // Outside the drawn points the line holds its end values.
  float At(int t) {
    // Calls must come with ascending t, because m_next never moves back. The two returns for short
    // lines also keep m_next - 1 and m_next valid indices below.
    if (m_points.empty()) return m_fallback;
    if (m_points.size() == 1) return static_cast<float>(m_points[0].y);
    while (m_next + 1 < m_points.size() && (t > X(m_next) || X(m_next - 1) == X(m_next))) ++m_next;
    const LinePoint& prev = m_points[m_next - 1];
    const LinePoint& next = m_points[m_next];
    // Two last points at the same x can still meet here; one of the two returns then applies, so
    // the division below never sees nx == px. Between points (0, 0) and (100, 50), t = 25 gives
    // 12.5.
    const double px = X(m_next - 1), nx = X(m_next);
    if (t <= px) return static_cast<float>(prev.y);
    if (t >= nx) return static_cast<float>(next.y);
    return static_cast<float>(prev.y + (next.y - prev.y) * ((t - px) / (nx - px)));
  }

private:
  // The shift moves a point from the segment's own ticks to ticks counted from the range start.
  double X(std::size_t i) const { return static_cast<double>(m_points[i].x) + m_shift; }

  std::vector<LinePoint> m_points;
  std::size_t m_next = 1;
  int m_shift;
  float m_fallback;
};

// The settings a mix reads of a track, in a new track of the copy.
TrackData* CopyTrackSettings(const TrackData& from, CZovaDoc& copy) {
  std::unique_ptr<TrackData> to;
  switch (from.GetType()) {
    case SEGMENT_SPEAK:
      to = std::make_unique<SpeakTrackData>(&copy);
      break;
    case SEGMENT_SING:
      to = std::make_unique<SingTrackData>(&copy);
      break;
    default:
      to = std::make_unique<AudioTrackData>(&copy);
      break;
  }
  // Mute, solo and volume go along because AssembleMixer plans again on the copy, and TakesPart
  // must decide there as it did here.
  to->mute = from.mute;
  to->solo = from.solo;
  to->volume = from.volume;
  to->pan = from.pan;
  TrackData* added = to.release();
  copy.AddTrack(added, TrackKey{});
  return added;
}

void CopySpeechValues(const SpeakSegment& from, SpeakSegment& to) {
  to.volume = from.volume;
  to.speed = from.speed;
  to.pitch = from.pitch;
  to.quality = from.quality;
  to.normalShare = from.normalShare;
  to.happyShare = from.happyShare;
  to.sadShare = from.sadShare;
  to.text = from.text;
  // Fresh records, not shared pointers: the copy is read on another thread while the project may
  // be edited.
  for (const PhonemeRecord* record : from.phonemes) to.phonemes.push_back(new PhonemeRecord(*record));
}

void CopySongValues(const SingSegment& from, SingSegment& to) {
  for (const Note* note : *from.notes) to.AddNote(new Note(*note));
  for (ParamLine* SingSegment::*line :
       {&SingSegment::pitUser, &SingSegment::volUser, &SingSegment::viaUser, &SingSegment::vifUser}) {
    if (from.*line && to.*line) *(to.*line) = *(from.*line);
  }
}

// What a mix reads of a segment: its place, engine and what it sounds; a
// recording by its path and channel count, without its samples.
std::unique_ptr<Segment> CopySegment(const Segment& from) {
  std::unique_ptr<Segment> to;
  switch (from.GetType()) {
    case SEGMENT_SPEAK: {
      auto speech = std::make_unique<SpeakSegment>(from.pos, from.width);
      CopySpeechValues(static_cast<const SpeakSegment&>(from), *speech);
      to = std::move(speech);
      break;
    }
    case SEGMENT_SING: {
      auto song = std::make_unique<SingSegment>(from.pos, from.width);
      CopySongValues(static_cast<const SingSegment&>(from), *song);
      to = std::move(song);
      break;
    }
    default: {
      const auto& recording = static_cast<const AudioSegment&>(from);
      auto audio = std::make_unique<AudioSegment>(from.pos, from.width, recording.path);
      // Selection::Audio asks for channels above 0, so without this the recording would drop out
      // when the copy is planned.
      audio->channels = recording.channels;
      to = std::move(audio);
      break;
    }
  }
  to->CopyFrom(from);
  return to;
}

}  // namespace

// 0 gives -1, 50 gives 0 and 75 gives 0.5.
float TrackLevelToFloat(int value) { return static_cast<float>(value) / 50.0f - 1.0f; }

MixerPlan PlanMixer(const CZovaDoc& doc, int startTick, int endTick) {
  MixerPlan plan;
  // The range must be longer than 480 ticks: from 0, an end of 480 builds nothing and 481 does.
  // The sum is widened so that a late start cannot overflow.
  if (static_cast<long long>(endTick) <= static_cast<long long>(startTick) + 480) return plan;
  const bool open = endTick == INT_MAX;
  int latest = 0;
  Selection{doc, startTick, endTick}.ForEach(
      [&](const TrackData&, const Segment& s) { latest = std::max(latest, LastTick(s)); });
  // Only an open range gives up when nothing takes part; a closed one is still built, with its
  // full length and no parts.
  if (open && latest == 0) return plan;
  plan.build = true;
  plan.endTick = open ? latest : endTick;
  plan.frames = Frames(doc, startTick, plan.endTick);
  // The second pass uses the settled end. Indices run separately for each kind: speech, song,
  // speech become 0, 0, 1.
  Selection{doc, startTick, plan.endTick}.ForEach([&](const TrackData& t, const Segment& s) {
    MixerPart part{&t, &s, 0, 0, 0};
    if (t.GetType() == SEGMENT_SPEAK) {
      part.index = plan.speech++;
    } else if (t.GetType() == SEGMENT_SING) {
      part.index = plan.singing++;
    } else {
      part.index = plan.audio++;
      // Positive when the recording began before the range, negative when it begins later: a start
      // of 3000 ms gives 200 for a recording at 2000 ms and -200 for one at 4000 ms.
      part.waveOffset = Frames(doc, s.pos, startTick);
      part.waveLength = Frames(doc, s.pos, s.pos + s.width);
    }
    plan.parts.push_back(part);
  });
  return plan;
}

int BuildMixer(const CZovaDoc* doc, int startTick, int endTick, MixerCallback callback) {
  MixerHandle mixer = doc ? AssembleMixer(*doc, startTick, endTick, callback) : nullptr;
  if (!mixer) return 0;
  // SetLiveMixer just overwrites the handle, so an earlier live mixer has to be cleared before
  // this call.
  SetLiveMixer(mixer);
  return 1;
}

MixerHandle AssembleMixer(const CZovaDoc& doc, int startTick, int endTick, MixerCallback callback) {
  const MixerPlan plan = PlanMixer(doc, startTick, endTick);
  if (!plan.build) return nullptr;
  // The counts come from the same plan as the part indices, so each index stays below the count of
  // its kind.
  MixerHandle mixer = initMixer(plan.singing + plan.speech + plan.audio, plan.singing, plan.speech, plan.audio, 0,
                                plan.frames, callback);
  if (!mixer) return nullptr;
  setQuality(mixer, g_quality);
  setChunkSize(mixer, 10);
  // Follows the loop setting of the moment; the export switches looping off again on the mixer it
  // gets back.
  if (g_loopPlay) setIsLoop(mixer, 1);
  for (const MixerPart& part : plan.parts) {
    const float volume = TrackLevelToFloat(part.track->volume), pan = TrackLevelToFloat(part.track->pan);
    const Segment& s = *part.segment;
    if (part.track->GetType() == SEGMENT_SPEAK) {
      AddSpeakSegment(SpeechEngineOf(s), static_cast<const SpeakSegment*>(&s), &doc, mixer, startTick, plan.endTick,
                      part.index, volume, pan);
    } else if (part.track->GetType() == SEGMENT_SING) {
      AddSingSegment(static_cast<const SingSegment*>(&s), &doc, mixer, startTick, plan.endTick, part.index, volume,
                     pan);
    } else {
      // The converted path is a temporary that lives only until addWave returns.
      addWave(mixer, part.index, volume, pan, ToAnsi(static_cast<const AudioSegment&>(s).path).c_str(), part.waveOffset,
              part.waveLength);
    }
  }
  return mixer;
}

MixerSource CopyMixerSource(const CZovaDoc& doc, int startTick, int endTick) {
  const MixerPlan plan = PlanMixer(doc, startTick, endTick);
  if (!plan.build) return {};
  auto copy = std::make_unique<CZovaDoc>();
  // Without the same tempos TickToMs would give other frame counts and offsets on the copy.
  for (int i = 0; i < doc.GetTempoCount(); ++i) copy->InsertTempo(new Tempo(*doc.GetTempo(i)));
  const TrackData* from = nullptr;
  TrackData* to = nullptr;
  for (const MixerPart& part : plan.parts) {
    // Parts come in document order, so those of one track are adjacent and a change of pointer
    // means a new track. Tracks with no part are not copied.
    if (part.track != from) {
      from = part.track;
      to = CopyTrackSettings(*from, *copy);
    }
    if (to->GetType() == SEGMENT_SPEAK) {
      to->AddSegment(CopySegment(*part.segment).release());
    } else {
      (void)to->SetSingleSegment(CopySegment(*part.segment).release());
    }
  }
  // With the end in use the copy takes the same parts: nothing there lies
  // beyond it.
  return {std::move(copy), startTick, plan.endTick};
}

int AddSpeakSegment(SpeechEngineHandle engine, const SpeakSegment* segment, const CZovaDoc* doc, MixerHandle mixer,
                    int startTick, int /*endTick*/, int index, float volume, float pan) {
  if (!segment || !doc || segment->pos < startTick) return -1;
  const int offset = Frames(*doc, startTick, segment->pos);
  const SyllableArrays a(*segment);
  // Without an engine or a mixer nothing is added, yet the result is still 0. The arrays belong to
  // the local object and end with this function.
  if (engine && mixer) {
    addSpeech(mixer, index, volume, pan, engine, offset, a.values.data(), a.volumes.data(), a.lengths.data(),
              a.tones.data(), a.Count(), a.volume, a.speed, a.pitch, a.quality, a.shares, 3);
  }
  return 0;
}

SongTiming BuildSongTiming(const SingSegment& segment, const CZovaDoc& doc, const std::vector<Note*>& taken) {
  SongTiming t;
  for (const Note* note : taken) {
    // A skipped note adds to none of the five arrays, which keeps them equally long.
    // AddSingSegment sends them with the count from CountSongPhonemes, so both must pass over the
    // same notes.
    if (IsDashPinyin(note->pinyin)) continue;
    const Tempo* tempo = doc.GetTempoAtTick(segment.pos + note->start);
    // Whole beats per minute at the note's start: 12050 becomes 120. The formula below turns ticks
    // into 5 ms frames at 480 ticks a quarter note: 480 * 25 / 120 = 100. Without a usable tempo
    // the values are 0.
    const long long b = tempo ? tempo->bpmX100 / 100 : 0;
    const TimingPoint* m = note->timing;
    t.t1.push_back(b > 0 ? static_cast<int>((0LL + m[1].current - m[0].current) * 25 / b) : 0);
    t.t2.push_back(b > 0 ? static_cast<int>((0LL + m[1].current - m[1].generated) * 25 / b) : 0);
    t.t3.push_back(0);
    const int span = m[4].current - m[1].current;
    const bool moved =
        m[2].current != m[2].generated || m[3].current != m[3].generated || m[4].current != m[4].generated;
    // Ratios are sent only if one of points 2 to 4 was moved from its generated place, and a
    // positive span guards the division. Points 1 to 4 at 0, 120, 360 and 480 give 0.25 and 0.75.
    const bool ratios = span > 0 && moved;
    t.r1.push_back(ratios ? static_cast<float>(m[2].current - m[1].current) / span : 0.0f);
    t.r2.push_back(ratios ? static_cast<float>(m[3].current - m[1].current) / span : 0.0f);
  }
  return t;
}

SongCurves SampleUserCurves(const SingSegment& segment, const CZovaDoc& doc, int startTick, int frames) {
  SongCurves c;
  const int shift = segment.pos - startTick;
  LineCursor pit(segment.pitUser, shift, PIT_USER_DEFAULT), vol(segment.volUser, shift, VOL_USER_DEFAULT),
      via(segment.viaUser, shift, VIA_USER_DEFAULT), vif(segment.vifUser, shift, VIF_USER_DEFAULT);
  const int startMs = doc.TickToMs(startTick);
  for (int i = 0; i < frames; ++i) {
    // Each frame's time is taken from the range start, not from the previous tick, so rounding
    // does not add up. The ticks ascend, as LineCursor needs.
    const int t = doc.MsToTick(startMs + 5 * i) - startTick;
    c.pitch.push_back(CentsToHz(pit.At(t)));
    // The line counts downwards for the engine: 0 becomes 1.0, 25 becomes 0.75 and 100 becomes 0.
    c.volume.push_back(1.0f - vol.At(t) / 100.0f);
    c.amplitude.push_back(VIALineToEngine(via.At(t)));
    c.frequency.push_back(VIFLineToEngine(vif.At(t)));
  }
  return c;
}

int AddSingSegment(const SingSegment* segment, const CZovaDoc* doc, MixerHandle mixer, int startTick, int endTick,
                   int index, float volume, float pan) {
  if (!segment || !doc) return 0;
  int timingCount = 0, count = 0, frames = 0;
  // Counting comes first because BuildSongPhonemes fills arrays sized by it; both calls need the
  // same range.
  CountSongPhonemes(segment, doc, &timingCount, &count, startTick, endTick);
  std::vector<PhonemeText> texts(static_cast<std::size_t>(count));
  std::vector<int> starts(texts.size()), lengths(texts.size()), keys(texts.size());
  BuildSongPhonemes(segment, doc, texts.data(), starts.data(), lengths.data(), keys.data(), &frames, startTick,
                    endTick);
  if (!segment->engine) return 0;
  std::printf(">> ***********  add song(s) len_frame=%d *********** \n", frames);
  const SongTiming t = BuildSongTiming(*segment, *doc, TakenNotes(segment, doc, startTick, endTick));
  // The curves get exactly the frame count reported by BuildSongPhonemes, since addSong takes a
  // single length for all four.
  const SongCurves c = SampleUserCurves(*segment, *doc, startTick, frames);
  checkInputPinyinListA(SongBankOf(*segment), EngineTexts(texts), count);
  addSong(mixer, index, volume, pan, SongEngineOf(*segment), SongBankOf(*segment), EngineTexts(texts), starts.data(),
          lengths.data(), keys.data(), count, t.t1.data(), t.t2.data(), t.t3.data(), t.r1.data(), t.r2.data(),
          timingCount, c.pitch.data(), c.volume.data(), c.amplitude.data(), c.frequency.data(), frames);
  return 0;
}
