// The synthesiser proper: a control track of source and vocal-tract
// parameters, one point every kControlStep samples, rendered with every
// parameter interpolated sample by sample.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace sinvox {

constexpr int kControlStep = 120;  // 2.5 ms

struct ControlPoint {
  float f0Hz = 100;      // pitch of the glottal source, kept above 0
  float voice = 0;       // glottal source level
  float aspiration = 0;  // noise sent through the vocal tract
  float frication = 0;   // noise sent through the frication filter only
  float fricationHz = 4000;
  float fricationBw = 2000;
  float brightness = 0.5f;  // 0 dark to 1 bright
  float formantHz[4] = {500, 1500, 2500, 3500};
  float bandwidthHz[4] = {80, 100, 150, 250};
};

// Makes a track of `samples` samples stretch by stretch from control points
// asked for in order (point i sits at sample i * kControlStep; the last one
// may end the track). tractScale is the voice's formant scale, for the fixed
// formants above F4. Every track starts from the same noise seed, and any
// stretches joined give the samples of the whole track made at once.
class TrackStream {
public:
  using NextPoint = std::function<ControlPoint()>;
  TrackStream(long samples, float tractScale, NextPoint next);
  ~TrackStream();
  TrackStream(const TrackStream&) = delete;
  TrackStream& operator=(const TrackStream&) = delete;

  void Render(float* out, long count);  // silence past the end
  void Skip(long count);

private:
  struct Voice;
  void Step(float* out, int count);

  const long samples_;
  long start_ = 0;  // of the next step
  NextPoint next_;
  std::unique_ptr<Voice> voice_;
  float held_[kControlStep];  // a step begun and not yet handed out
  int heldFrom_ = 0, heldEnd_ = 0;
};

}  // namespace sinvox
