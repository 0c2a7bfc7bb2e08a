// The synthesiser proper: a control track of source and vocal-tract
// parameters, one point every kControlStep samples, rendered with every
// parameter interpolated sample by sample.
#pragma once

#include <vector>

namespace sinvox {

constexpr int kControlStep = 120;  // 2.5 ms

struct ControlPoint {
  float f0Hz = 100;        // pitch of the glottal source, kept above 0
  float voice = 0;         // glottal source level
  float aspiration = 0;    // noise sent through the vocal tract
  float frication = 0;     // noise sent through the frication filter only
  float fricationHz = 4000;
  float fricationBw = 2000;
  float brightness = 0.5f;  // 0 dark to 1 bright
  float formantHz[4] = {500, 1500, 2500, 3500};
  float bandwidthHz[4] = {80, 100, 150, 250};
};

// Renders samples.size() samples from points covering them (point i sits at
// sample i * kControlStep; the last point may end the track). tractScale is
// the voice's formant scale, for the fixed formants above F4. The noise
// starts from the same seed every call.
void RenderTrack(const std::vector<ControlPoint>& points, float tractScale, std::vector<float>& samples);

}  // namespace sinvox
