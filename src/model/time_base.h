// The records that give ticks their meaning, and the tick/second map used
// by callers that convert many ticks at once.
#pragma once

#include <cstdint>
#include <vector>

constexpr int TICKS_PER_QUARTER = 480;
constexpr int TICKS_PER_WHOLE = 1920;
// The timeline ends at bar 999; the last tempo lasts until its first tick.
constexpr int LAST_BAR = 999;
constexpr int TIMELINE_END_TICK = LAST_BAR * TICKS_PER_WHOLE;

struct Tempo {
  std::int32_t tick = 0;
  std::int32_t bpmX100 = 12000;
};

// A time signature, starting at a bar.
struct Beat {
  std::int32_t bar = 0;
  std::int32_t numerator = 4;
  std::int32_t denominator = 4;
};

struct Marker {
  std::int32_t tick = 0;
  std::int32_t enabled = 0;
  std::int32_t isStart = 0;  // 1 start marker, 0 end marker
};

// Truncation toward zero held inside the int range (NaN gives 0), so
// that a broken tempo cannot make a conversion undefined.
int TruncToInt(double value);
// A BPM as a tempo holds it: in hundredths, to the nearest.
int BpmToX100(double bpm);

// Ticks of one bar and of one beat of a signature (0 for a broken one).
int BarTicks(const Beat& beat);
int BeatTicks(const Beat& beat);

// Cumulative seconds per tempo entry, built once from a copy of the list.
class TempoTimeMap {
public:
  explicit TempoTimeMap(std::vector<Tempo> tempos);

  // 0 for an empty map; a tick before the first entry counts from it.
  float TickToSeconds(int tick) const;

  bool IsEmpty() const { return m_tempos.empty(); }
  int GetCount() const { return static_cast<int>(m_tempos.size()); }
  // The last entry whose start in seconds is not after the given time.
  int EntryAtSeconds(float seconds) const;
  int TickOf(int entry) const { return m_tempos[entry].tick; }
  float SecondsOf(int entry) const { return m_seconds[entry]; }
  float SecondsPerTick(int entry) const;

private:
  std::vector<Tempo> m_tempos;
  std::vector<float> m_seconds;
};
