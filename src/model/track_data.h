// A track's data: its key and settings and the segments it holds.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "segment.h"
#include "win_types.h"

class CZovaDoc;

// The identity of a track: a random (version 4) GUID, drawn when the track
// data is made and never saved. The null key stands for no track.
struct TrackKey {
  std::uint32_t data[4] = {};

  static TrackKey Generate();
  bool IsNull() const { return data[0] == 0 && data[1] == 0 && data[2] == 0 && data[3] == 0; }
  bool operator==(const TrackKey&) const = default;
};

constexpr int TRACK_NAME_UNITS = 32;

class TrackData {
public:
  explicit TrackData(CZovaDoc* doc);
  virtual ~TrackData();
  TrackData(const TrackData&) = delete;
  TrackData& operator=(const TrackData&) = delete;

  virtual int GetType() const = 0;
  // Takes the segment (owner set, appended, announced with code 0); the
  // new index, -1 for null.
  virtual int AddSegment(Segment* segment);
  // The stored segment takes the values of the given one, announced with
  // code 2 to all but the sender; 0, -1 null segment, -2 bad index.
  virtual int ModifySegment(HWND sender, int index, const Segment* segment);
  // The index it had, or -1; the segment is not freed.
  virtual int DeleteSegment(Segment* segment);
  // Announced with code 1 before it leaves; 0 or -1. Not freed: the
  // caller parks it, keeps it in a record or deletes it.
  virtual int DeleteSegmentAt(int index);
  virtual int GetCount() const { return static_cast<int>(m_segments.size()); }
  virtual Segment* GetAt(int index) const;
  virtual int IndexOf(const Segment* segment) const;

  // Holds the segment as the only one, without a notice. Gives back what
  // the track no longer holds: the replaced segment, or the given one when
  // the track holds several; null otherwise.
  [[nodiscard]] std::unique_ptr<Segment> SetSingleSegment(Segment* segment);

  CZovaDoc* doc = nullptr;
  TrackKey key;
  std::int32_t mute = 0;
  std::int32_t solo = 0;
  std::int32_t volume = 50;  // 0-100
  std::int32_t pan = 50;     // 0-100
  char16_t name[TRACK_NAME_UNITS] = {};

protected:
  std::vector<std::unique_ptr<Segment>> m_segments;
};

class SpeakTrackData : public TrackData {
public:
  using TrackData::TrackData;
  int GetType() const override { return SEGMENT_SPEAK; }
};

// Holds exactly one singing segment, placed with SetSingleSegment.
class SingTrackData : public TrackData {
public:
  using TrackData::TrackData;
  int GetType() const override { return SEGMENT_SING; }
  // Refused: -1, nothing changes.
  int AddSegment(Segment* segment) override;
};

// Holds at most one recording, placed with SetSingleSegment.
class AudioTrackData : public TrackData {
public:
  using TrackData::TrackData;
  int GetType() const override { return SEGMENT_AUDIO; }
};

// The new start and length of one segment.
struct SegmentPlacement {
  Segment* segment = nullptr;
  int pos = 0;
  int width = 0;
};

// Writes each placement into its segment, without notice.
void RestoreSegmentPositions(const std::vector<SegmentPlacement>& placements);
