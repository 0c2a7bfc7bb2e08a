/*
 * Converts between ticks, milliseconds, seconds and bar/beat places by walking the document's
 * tempo and time-signature lists. An entry holds from its own key to the next entry's, and the
 * last one to a fixed end, so the walks rely on both lists being in key order. With 480 ticks to a
 * quarter and BPM in hundredths, milliseconds are ticks / bpmX100 * 12500: 480 ticks at 12000 give
 * 500. TempoTimeMap works on its own copy and does not follow later edits of the document.
 */
#include <climits>
#include <cmath>
#include <utility>

#include "zova_doc.h"

int TruncToInt(double value) {
  if (std::isnan(value)) return 0;
  // The limits are tested before the cast, since casting a double outside the int range is
  // undefined; an infinity from a zero tempo ends here too.
  if (value >= static_cast<double>(INT_MAX)) return INT_MAX;
  if (value <= static_cast<double>(INT_MIN)) return INT_MIN;
  return static_cast<int>(value);
}

int BpmToX100(double bpm) { return TruncToInt(std::floor(bpm * 100.0 + 0.5)); }

namespace {

int ClampToInt(long long value) {
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

}  // namespace

int BarTicks(const Beat& beat) {
  if (beat.denominator <= 0) return 0;
  // Multiplied before the division: 6/8 gives 6 * 1920 / 8 = 1440.
  return beat.numerator * TICKS_PER_WHOLE / beat.denominator;
}

int BeatTicks(const Beat& beat) {
  if (beat.denominator <= 0) return 0;
  return TICKS_PER_WHOLE / beat.denominator;
}

TempoTimeMap::TempoTimeMap(std::vector<Tempo> tempos) : m_tempos(std::move(tempos)) {
  m_seconds.reserve(m_tempos.size());
  for (std::size_t i = 0; i < m_tempos.size(); ++i) {
    // The first entry starts at second 0 whatever its tick. With 12000 at tick 0 and 6000 at tick
    // 960, the second entry starts at 1.0.
    if (i == 0) {
      m_seconds.push_back(0.0f);
      continue;
    }
    const float stretch = static_cast<float>(m_tempos[i].tick - m_tempos[i - 1].tick);
    m_seconds.push_back(m_seconds[i - 1] + SecondsPerTick(static_cast<int>(i - 1)) * stretch);
  }
}

float TempoTimeMap::SecondsPerTick(int entry) const {
  return 60.0f / (static_cast<float>(m_tempos[entry].bpmX100) * 0.01f) / 480.0f;
}

float TempoTimeMap::TickToSeconds(int tick) const {
  if (m_tempos.empty()) return 0.0f;
  int k = 0;
  for (int i = 1; i < GetCount() && m_tempos[i].tick <= tick; ++i) k = i;
  return m_seconds[k] + SecondsPerTick(k) * static_cast<float>(tick - m_tempos[k].tick);
}

int TempoTimeMap::EntryAtSeconds(float seconds) const {
  int k = 0;
  for (int i = 1; i < GetCount() && m_seconds[i] <= seconds; ++i) k = i;
  return k;
}

TempoTimeMap CZovaDoc::BuildTempoTimeMap() const {
  std::vector<Tempo> copy;
  copy.reserve(m_tempos.size());
  for (const auto& t : m_tempos) copy.push_back(*t);
  return TempoTimeMap(std::move(copy));
}

int CZovaDoc::TickToMs(int tick) const {
  if (m_tempos.empty()) return -1;
  if (tick == INT_MAX) return INT_MAX;
  if (tick <= 0) return 0;
  long long sum = 0;
  for (std::size_t i = 0; i < m_tempos.size(); ++i) {
    const Tempo& e = *m_tempos[i];
    const long long next = i + 1 < m_tempos.size() ? m_tempos[i + 1]->tick : INT_MAX;
    const float bpm = static_cast<float>(e.bpmX100);
    // A tick on a border is taken by the earlier entry. With 12000 at 0 and 6000 at 960, tick 1440
    // gives 1000 for the first stretch and 480 / 6000 * 12500 = 1000 for the rest.
    if (e.tick <= tick && tick <= next) {
      return ClampToInt(sum + TruncToInt(static_cast<float>(tick - static_cast<long long>(e.tick)) / bpm * 12500.0f));
    }
    sum += TruncToInt(static_cast<float>(next - e.tick) / bpm * 12500.0f);
  }
  return ClampToInt(sum);
}

int CZovaDoc::MsToTick(int ms) const {
  if (m_tempos.empty()) return -1;
  if (ms == INT_MAX) return INT_MAX;
  if (ms <= 0) return 0;
  long long ticks = 0;
  long long m0 = 0;
  for (std::size_t i = 0; i < m_tempos.size(); ++i) {
    const Tempo& e = *m_tempos[i];
    const long long next = i + 1 < m_tempos.size() ? m_tempos[i + 1]->tick : INT_MAX;
    const double bpm = static_cast<float>(e.bpmX100);
    // m0 and m1 are the entry's start and end in whole milliseconds. With the same two tempos,
    // 1500 ms falls in the second entry: 960 + 0.48 * 500 = 1200 ticks.
    const long long m1 = next == INT_MAX
                             ? INT_MAX
                             : TruncToInt(12500.0 / bpm * static_cast<float>(next - e.tick) + static_cast<float>(m0));
    if (m0 <= ms && ms <= m1) {
      return ClampToInt(ticks + TruncToInt(bpm / 12500.0 * static_cast<float>(ms - m0)));
    }
    ticks += next - e.tick;
    m0 = m1;
  }
  return ClampToInt(ticks);
}

float CZovaDoc::AdvancePlayTick(float tick) const {
  for (std::size_t i = 0; i < m_tempos.size(); ++i) {
    const Tempo& e = *m_tempos[i];
    const int next = i + 1 < m_tempos.size() ? m_tempos[i + 1]->tick : INT_MAX;
    if (static_cast<float>(e.tick) <= tick && tick <= static_cast<float>(next)) {
      // The step is 200 ms worth of ticks: 12000 * 2 / 125 = 192. All of it uses the tempo found
      // at its start, even when it crosses the next mark.
      return tick + static_cast<float>(e.bpmX100 * 2 / 125.0);
    }
  }
  return tick;
}

int CZovaDoc::GetPreRollTicks() const {
  int sum = 0;
  for (std::size_t i = 0; i < m_beats.size(); ++i) {
    const Beat& e = *m_beats[i];
    const int next = i + 1 < m_beats.size() ? m_beats[i + 1]->bar : LAST_BAR;
    // Adds up the ticks from the first signature's bar to bar 1; a lone 4/4 at bar 0 gives 1920.
    if (next <= 0) {
      sum += (next - e.bar) * BarTicks(e);
    } else if (e.bar <= 1) {
      return sum + (1 - e.bar) * BarTicks(e);
    }
  }
  return sum;
}

int CZovaDoc::BarBeatToTick(int bar, int beat) const {
  int sum = 0;
  for (std::size_t i = 0; i < m_beats.size(); ++i) {
    const Beat& e = *m_beats[i];
    const int next = i + 1 < m_beats.size() ? m_beats[i + 1]->bar : LAST_BAR;
    // Tick 0 is the start of the first entry's bar, and beats count from 1. With 4/4 at bar 0 and
    // 3/4 at bar 2, bar 3 beat 2 is 3840 + 1440 + 480 = 5760.
    if (bar >= next) {
      sum += (next - e.bar) * BarTicks(e);
    } else if (bar >= e.bar) {
      const int beatPart = e.denominator > 0 ? (beat * TICKS_PER_WHOLE - TICKS_PER_WHOLE) / e.denominator : 0;
      return sum + (bar - e.bar) * BarTicks(e) + beatPart;
    }
  }
  return sum;
}

int CZovaDoc::TickToBarBeat(int tick, int* bar, int* beat, int* offset) const {
  if (tick < 0) return -1;
  long long barStart = 0;
  for (std::size_t i = 0; i < m_beats.size(); ++i) {
    const Beat& e = *m_beats[i];
    const int next = i + 1 < m_beats.size() ? m_beats[i + 1]->bar : LAST_BAR;
    const int length = BarTicks(e);
    const int beatLength = BeatTicks(e);
    for (int j = e.bar; j < next; ++j) {
      // Bars of a broken signature have no length and are passed over. In the same example tick
      // 5770 lies 490 into bar 3: beat 2, offset 10.
      if (beatLength > 0 && barStart <= tick && tick < barStart + length) {
        const int into = static_cast<int>(tick - barStart);
        if (bar) *bar = j;
        if (beat) *beat = into / beatLength + 1;
        if (offset) *offset = into % beatLength;
        return 0;
      }
      barStart += length;
    }
  }
  return -1;
}

int CZovaDoc::GetTimeSignatureAtBar(int bar, int* numerator, int* denominator) const {
  if (m_beats.empty()) return -1;
  for (std::size_t i = 0; i < m_beats.size(); ++i) {
    const Beat& e = *m_beats[i];
    const int next = i + 1 < m_beats.size() ? m_beats[i + 1]->bar : LAST_BAR;
    if (e.bar <= bar && bar < next) {
      if (numerator) *numerator = e.numerator;
      if (denominator) *denominator = e.denominator;
      return 0;
    }
  }
  // The bar lies before the first signature, or at LAST_BAR or later.
  return -2;
}

Tempo* CZovaDoc::GetTempoAtTick(int tick) const {
  std::size_t i = 0;
  while (i < m_tempos.size() && m_tempos[i]->tick <= tick) ++i;
  return i == 0 ? nullptr : m_tempos[i - 1].get();
}

// Returns 0 even when nothing matches and leaves that output untouched, so the caller must set
// both beforehand.
int CZovaDoc::GetTempoAndBeatAtTick(int tick, Tempo** tempo, Beat** beat) const {
  if (tempo) {
    for (std::size_t i = 0; i < m_tempos.size(); ++i) {
      const int next = i + 1 < m_tempos.size() ? m_tempos[i + 1]->tick : TIMELINE_END_TICK;
      if (m_tempos[i]->tick <= tick && tick < next) {
        *tempo = m_tempos[i].get();
        break;
      }
    }
  }
  if (beat && tick >= 0) {
    long long barStart = 0;
    for (std::size_t i = 0; i < m_beats.size(); ++i) {
      const int next = i + 1 < m_beats.size() ? m_beats[i + 1]->bar : LAST_BAR;
      const long long end = barStart + static_cast<long long>(next - m_beats[i]->bar) * BarTicks(*m_beats[i]);
      if (tick < end) {
        *beat = m_beats[i].get();
        break;
      }
      barStart = end;
    }
  }
  return 0;
}
