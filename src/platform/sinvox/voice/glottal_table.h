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
// The tables as the build computed them and keeps them in the engine.
const GlottalTables& Glottal();

// Computes the tables: some milliseconds of work that a process that
// speaks only a little would feel, so the build does it once.
GlottalTables ComputeGlottalTables();

// What the build keeps: value and slope of every point of every table.
extern const float kGlottalData[kGlottalLevels][kGlottalTableSize + 1][2];

}  // namespace sinvox
