// One period of the glottal pulse as band-limited wave tables, one per
// octave of pitch, so that no harmonic of the source passes 20 kHz.
#pragma once

#include <array>
#include <vector>

namespace sinvox {

constexpr int kGlottalTableSize = 2048;
constexpr int kGlottalLevels = 8;
constexpr float kGlottalLowestHz = 50.0f;  // level k holds pitches up to 50 * 2^k Hz
constexpr float kGlottalHighestHz = kGlottalLowestHz * (1 << (kGlottalLevels - 1));

// A sample of a table and the step to the next one, read together where
// the render loop interpolates.
struct GlottalPoint {
  float value;
  float slope;
};
// Each table has one guard sample at the end for interpolation.
using GlottalTables = std::array<std::vector<GlottalPoint>, kGlottalLevels>;
const GlottalTables& Glottal();

}  // namespace sinvox
