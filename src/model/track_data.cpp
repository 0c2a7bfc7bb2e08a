/*
 * Manages which segments a track holds and who owns them. Segments come in as raw pointers that
 * the track then owns, and they leave released or as a returned unique_ptr. Adding, changing and
 * deleting are announced through the document while the segment is in the list; SetSingleSegment
 * and RestoreSegmentPositions stay silent.
 */
#include "track_data.h"

#include <random>

#include "window_messages.h"
#include "zova_doc.h"

TrackKey TrackKey::Generate() {
  // One engine per thread, seeded on first use, so calls from several threads share no state.
  thread_local std::mt19937_64 engine{std::random_device{}()};
  const std::uint64_t high = engine();
  const std::uint64_t low = engine();
  TrackKey key;
  key.data[0] = static_cast<std::uint32_t>(high >> 32);
  // Version 4 in the high nibble of the third group, variant 10 in the
  // first byte of the fourth: never all zero.
  key.data[1] = (static_cast<std::uint32_t>(high) & 0x0FFFFFFFu) | 0x40000000u;
  key.data[2] = (static_cast<std::uint32_t>(low >> 32) & 0xFFFFFF3Fu) | 0x00000080u;
  key.data[3] = static_cast<std::uint32_t>(low);
  return key;
}

TrackData::TrackData(CZovaDoc* doc) : doc(doc), key(TrackKey::Generate()) {}

TrackData::~TrackData() = default;

int TrackData::AddSegment(Segment* segment) {
  if (!segment) return -1;
  segment->owner = this;
  m_segments.emplace_back(segment);
  if (doc) doc->NotifySegment(nullptr, key, segment, DOC_OP_ADDED);
  return GetCount() - 1;
}

int TrackData::ModifySegment(HWND sender, int index, const Segment* segment) {
  if (!segment) return -1;
  Segment* stored = GetAt(index);
  if (!stored) return -2;
  // The values are copied into the stored object, so its pointer and index stay valid.
  stored->CopyFrom(*segment);
  if (doc) doc->NotifySegment(sender, key, stored, DOC_OP_CHANGED);
  return 0;
}

int TrackData::DeleteSegment(Segment* segment) {
  const int index = IndexOf(segment);
  if (index >= 0) DeleteSegmentAt(index);
  return index;
}

int TrackData::DeleteSegmentAt(int index) {
  Segment* segment = GetAt(index);
  if (!segment) return -1;
  // Receivers still find the segment in the track.
  if (doc) doc->NotifySegment(nullptr, key, segment, DOC_OP_REMOVED);
  // Ownership is given up before the erase, which would otherwise destroy a segment that the
  // caller still uses.
  m_segments[index].release();
  m_segments.erase(m_segments.begin() + index);
  return 0;
}

Segment* TrackData::GetAt(int index) const {
  if (index < 0 || index >= static_cast<int>(m_segments.size())) return nullptr;
  return m_segments[index].get();
}

int TrackData::IndexOf(const Segment* segment) const {
  for (std::size_t i = 0; i < m_segments.size(); ++i) {
    if (m_segments[i].get() == segment) return static_cast<int>(i);
  }
  return -1;
}

std::unique_ptr<Segment> TrackData::SetSingleSegment(Segment* segment) {
  if (!segment) return nullptr;
  // The refused segment goes back with its owner field unchanged.
  if (m_segments.size() > 1) return std::unique_ptr<Segment>(segment);
  segment->owner = this;
  if (m_segments.empty()) {
    m_segments.emplace_back(segment);
    return nullptr;
  }
  // Without this test the same object would be owned by both the track and the returned pointer,
  // and be freed twice.
  if (m_segments[0].get() == segment) return nullptr;
  std::unique_ptr<Segment> replaced = std::move(m_segments[0]);
  m_segments[0].reset(segment);
  return replaced;
}

int SingTrackData::AddSegment(Segment*) { return -1; }

void RestoreSegmentPositions(const std::vector<SegmentPlacement>& placements) {
  for (const SegmentPlacement& p : placements) {
    p.segment->pos = p.pos;
    p.segment->width = p.width;
  }
}
