// The multi-track view's row for one document track: its key, its header
// and the windowless controls that show the track's segments. Speech rows
// hold any number of controls, singing and accompaniment rows one.
#pragma once

#include <vector>

#include "segment_controls.h"
#include "track_data.h"
#include "track_tag.h"

class CMultiTrackWnd;
class CDC;

// The class texts the view creates segment controls with.
inline constexpr const char16_t* SPEAK_SEGMENT_CLASS = u"IUIWL_SpeakSegment";
inline constexpr const char16_t* SING_SEGMENT_CLASS = u"IUIWL_SingSegment";
inline constexpr const char16_t* AUDIO_SEGMENT_CLASS = u"IUIWL_AudioSegment";

// The drag mode of a row at rest, and the three zones (hit code - 20).
constexpr int DRAG_NONE = 1;
constexpr int DRAG_BODY = 2;
constexpr int DRAG_LEFT = 10;
constexpr int DRAG_RIGHT = 11;

// A row's part in a drag of its segments: the zone pressed, and whether the
// button has moved since (the preview is drawn).
struct SegmentDrag {
  int dragging = 0;
  int mode = DRAG_NONE;
};

// The segment a segment control shows, or null.
Segment* SegmentOfControl(const LibUIDK::CWLWnd* control);

// Where a drag in `mode` by `delta` ticks takes a segment.
SegmentPlacement DraggedPlacement(Segment* segment, int mode, int delta);

class CTrack {
public:
  CTrack(CMultiTrackWnd* view, TrackData* track);
  virtual ~CTrack();
  CTrack(const CTrack&) = delete;
  CTrack& operator=(const CTrack&) = delete;

  virtual int DrawSegments(CDC* pDC, int scrollX, int scrollY, int ppw) = 0;
  virtual int GetType() const = 0;
  virtual int LayoutSegments() = 0;
  virtual int OffsetSegments(int dx, int dy) = 0;
  virtual CSegmentWLCtrl* FindSegmentCtrl(const Segment* segment) const = 0;
  // The controls, in the row's order.
  virtual std::vector<CSegmentWLCtrl*> GetSegmentCtrls() const = 0;
  // Takes a newly created control whose class text matches the row's kind;
  // false when it does not match.
  virtual bool BindControl(CSegmentWLCtrl* control) = 0;
  // Destroys and deletes the control showing the segment; its former
  // index, or -1.
  virtual int RemoveSegment(const Segment* segment) = 0;

  TrackData* GetTrackData() const;
  CTrackTag& GetHeader() { return header; }
  bool HasHeaderWindow() const { return header.GetSafeHwnd() != nullptr; }

  TrackKey key;
  CMultiTrackWnd* view = nullptr;
  CTrackTag header;
  SegmentDrag drag;  // at rest between drags

protected:
  int Place(CSegmentWLCtrl* control);
  int Offset(CSegmentWLCtrl* control, int dx, int dy);
  void Forget(CSegmentWLCtrl* control);
};

class CSpeakTrack : public CTrack {
public:
  using CTrack::CTrack;
  ~CSpeakTrack() override;

  int DrawSegments(CDC* pDC, int scrollX, int scrollY, int ppw) override;
  int GetType() const override { return SEGMENT_SPEAK; }
  int LayoutSegments() override;
  int OffsetSegments(int dx, int dy) override;
  CSegmentWLCtrl* FindSegmentCtrl(const Segment* segment) const override;
  std::vector<CSegmentWLCtrl*> GetSegmentCtrls() const override;
  bool BindControl(CSegmentWLCtrl* control) override;
  int RemoveSegment(const Segment* segment) override;

  int SelectSegment(BOOL ctrlDown, BOOL shiftDown, int index, BOOL onPress, int x, int y);
  // 0 done, -1 refused before the lead-in end, -2 refused for an
  // intersection.
  int DragSegments(CSegmentWLCtrl* control, int delta, POINT point);
  // Moves segments of this row to new places as one undo step, refusing a
  // start before the lead-in end (-1) or an intersection (-2); places equal
  // to the old ones record nothing.
  int MoveSegments(const std::vector<SegmentPlacement>& placements);
  int DeleteSelectedSegments();
  int HitTest(POINT client) const;
  int DeselectAll();
  // The earliest start and the latest end of the row's segments in time,
  // whatever order they were made in; -1 without segments.
  int GetStartTick() const;
  int GetEndTick() const;

  int anchor = -1;
  std::vector<CSpeakSegmentWLCtrl*> controls;  // owned, in binding order

private:
  void Notify(UINT code, CSpeakSegmentWLCtrl* control, int x, int y);
  void SelectOne(int index);
};

// The singing and accompaniment rows: one control at most.
class CSingleSegmentTrack : public CTrack {
public:
  using CTrack::CTrack;
  ~CSingleSegmentTrack() override;

  int DrawSegments(CDC* pDC, int scrollX, int scrollY, int ppw) override;
  int LayoutSegments() override;
  int OffsetSegments(int dx, int dy) override;
  CSegmentWLCtrl* FindSegmentCtrl(const Segment* segment) const override;
  std::vector<CSegmentWLCtrl*> GetSegmentCtrls() const override;
  int RemoveSegment(const Segment* segment) override;

  CSegmentWLCtrl* GetControl() const { return control; }

protected:
  // The control taken before is destroyed: the kit must not dispatch to a
  // control no row shows.
  void Replace(CSegmentWLCtrl* next);

  CSegmentWLCtrl* control = nullptr;  // owned
};

class CSingTrack : public CSingleSegmentTrack {
public:
  using CSingleSegmentTrack::CSingleSegmentTrack;
  int GetType() const override { return SEGMENT_SING; }
  bool BindControl(CSegmentWLCtrl* control) override;
  SingSegment* GetSegment() const;
};

class CAudioTrack : public CSingleSegmentTrack {
public:
  using CSingleSegmentTrack::CSingleSegmentTrack;
  int GetType() const override { return SEGMENT_AUDIO; }
  bool BindControl(CSegmentWLCtrl* control) override;
  // 0 done or nothing to do, -1 refused.
  int OnSegmentMoved(CSegmentWLCtrl* control, int delta);
};
