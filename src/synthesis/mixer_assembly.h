// One engine mixer for a tick range of the project, or all of it: which
// tracks and segments take part, and the arrays each part needs.
#pragma once

#include <memory>
#include <vector>

#include "segment.h"
#include "sinvox.h"
#include "track_data.h"
#include "zova_doc.h"

// Passed to every setQuality; never changed.
extern int g_quality;

// What one mixer over [start, end] holds: the taking-part segments in
// document order, each with its index among its kind.
struct MixerPart {
  const TrackData* track = nullptr;
  const Segment* segment = nullptr;
  int index = 0;
  int waveOffset = 0;  // accompaniment only: frames of the recording skipped
  int waveLength = 0;  // accompaniment only
};
struct MixerPlan {
  bool build = false;  // false: nothing is built
  int singing = 0, speech = 0, audio = 0;
  int endTick = 0;  // the end in use
  int frames = 0;
  std::vector<MixerPart> parts;
};
MixerPlan PlanMixer(const CZovaDoc& doc, int startTick, int endTick);

// 1 when a mixer was built into g_mixer, 0 otherwise. An end of INT_MAX is
// open: the mix runs to the latest end of the taking-part segments.
int BuildMixer(const CZovaDoc* doc, int startTick, int endTick, MixerCallback callback);
// The same mixer, left to the caller; null when none was built. Reads only
// the document it is given, so it may run on any thread that owns that
// document for the time.
MixerHandle AssembleMixer(const CZovaDoc& doc, int startTick, int endTick, MixerCallback callback);

// What a mixer over [start, end] reads of the project, copied: the tempo
// list and the taking-part tracks with their taking-part segments (engines
// shared, recordings by path only). The copy is made cheaply on the
// user-interface thread, so that the mixer can be assembled from it on
// another while the project stays where it lives.
struct MixerSource {
  std::unique_ptr<CZovaDoc> doc;  // null: nothing is built
  int startTick = 0;
  int endTick = 0;  // the end in use
};
MixerSource CopyMixerSource(const CZovaDoc& doc, int startTick, int endTick);
// 0; -1 when the segment starts before the range.
int AddSpeakSegment(SpeechEngineHandle engine, const SpeakSegment* segment, const CZovaDoc* doc, MixerHandle mixer,
                    int startTick, int endTick, int index, float volume, float pan);
// 0.
int AddSingSegment(const SingSegment* segment, const CZovaDoc* doc, MixerHandle mixer, int startTick, int endTick,
                   int index, float volume, float pan);
// A track's 0-100 level as the engine's -1 to 1.
float TrackLevelToFloat(int value);

// The user curves of a singing segment over [start, start + frames × 5 ms],
// as the engine takes them.
struct SongCurves {
  std::vector<float> pitch, volume, amplitude, frequency;
};
SongCurves SampleUserCurves(const SingSegment& segment, const CZovaDoc& doc, int startTick, int frames);

// The per-note timing sent with a song, one entry per note with timing.
struct SongTiming {
  std::vector<int> t1, t2, t3;
  std::vector<float> r1, r2;
};
SongTiming BuildSongTiming(const SingSegment& segment, const CZovaDoc& doc, const std::vector<Note*>& taken);
