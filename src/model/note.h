// A note of a singing segment with its five timing marks.
#pragma once

#include <cstdint>

class SingSegment;

struct TimingPoint {
  std::int32_t generated = 0;  // where the timing generation put the mark
  std::int32_t current = 0;    // where the mark is in use
  std::int32_t reserved = 0;
};

constexpr int NOTE_TEXT_UNITS = 9;  // 8 characters and the terminator
constexpr int TIMING_POINT_COUNT = 5;

struct Note {
  std::int32_t start = 0;   // ticks from the segment's start
  std::int32_t length = 0;  // ticks
  std::int32_t key = 0;     // 127 - MIDI key: the row from the top
  float glideOut = 0.3f;    // seconds
  float glideIn = 0.2f;     // seconds
  TimingPoint timing[TIMING_POINT_COUNT] = {};
  char16_t initialText[NOTE_TEXT_UNITS] = {};
  char16_t finalText[NOTE_TEXT_UNITS] = {};
  char16_t lyric[NOTE_TEXT_UNITS] = {u'啊'};
  char16_t pinyin[NOTE_TEXT_UNITS] = {u'a'};
  bool overlapped = false;
  SingSegment* owner = nullptr;

  int EndTick() const { return start + length - 1; }
  // Touching notes do not overlap.
  bool Overlaps(const Note& other) const { return start < other.start + other.length && other.start < start + length; }
};
