// The vocal tract's movements for each syllable, as keys of a piecewise
// linear path in time, and their turning into the synthesiser's control
// points for a given voice.
#pragma once

#include <functional>
#include <vector>

#include "phone_table.h"
#include "voice_render.h"
#include "voice_track.h"

namespace sinvox {

struct Articulation {
  float formantHz[4] = {500, 1400, 2550, 3450};
  float bandwidthHz[4] = {80, 100, 150, 250};
  float voice = 0;
  float aspiration = 0;
  float frication = 0;
  float fricationHz = 4000;
  float fricationBw = 2000;
};

struct ArticulationKey {
  double at = 0;  // in samples
  Articulation shape;
};

struct SyllableTiming {
  double start = 0;       // the initial starts here
  double vowelStart = 0;  // the final starts here
  double end = 0;
  bool joinsNext = false;  // the next syllable starts at end
  bool sung = false;       // sung syllables hold their nucleus; spoken ones glide through it
};

// Appends the keys of one syllable; keys stay in time order.
void AppendSyllable(const Phones& phones, const SyllableTiming& timing, std::vector<ArticulationKey>& keys);

// The initial's own length in samples, when the caller gives none.
double DefaultInitialSamples(const Phones& phones);

// Reads keys at rising times; between syllables the tract glides silently.
// The keys are asked for a syllable at a time as the reading reaches them,
// and those passed are dropped, so that a long part keeps a few at once.
class KeyPath {
public:
  // Appends the next syllable's keys (maybe none); false when none is left.
  using Feed = std::function<bool(std::vector<ArticulationKey>& keys)>;
  explicit KeyPath(Feed feed) : feed_(std::move(feed)) {}
  Articulation At(double sample);

private:
  Feed feed_;
  std::vector<ArticulationKey> keys_;
  size_t next_ = 0;
  bool fed_ = false;  // every syllable given
};

// One control point: the articulation in this voice at pitch f0Hz (above 0)
// and gain; unvoiced points keep only the noise.
ControlPoint MakePoint(const Articulation& shape, const Timbre& timbre, float f0Hz, bool voiced, float gain);

}  // namespace sinvox
