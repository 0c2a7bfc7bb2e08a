// Measurements of rendered sound for the voice's tests: pitch, level and
// spectral envelope, as a listener's instruments would take them.
#pragma once

#include <cstddef>
#include <vector>

namespace voice_test {

constexpr double kRate = 48000.0;

double KeyHz(int key);                  // 440 * 2^((key - 57) / 12)
double Cents(double hz, double refHz);  // 1200 * log2(hz / ref)

// F0 over [from, to) by normalised autocorrelation with a parabolic peak;
// 0 when nothing periodic is found between lowHz and highHz.
double EstimateF0(const std::vector<float>& samples, size_t from, size_t to, double lowHz, double highHz);

struct TrackPoint {
  double seconds;  // the window's centre
  double hz;
};
// F0 every hopMs in windows of windowMs over [from, to).
std::vector<TrackPoint> TrackF0(const std::vector<float>& samples, size_t from, size_t to, double lowHz, double highHz,
                                double windowMs = 25, double hopMs = 10);

double Rms(const std::vector<float>& samples, size_t from, size_t to);
float Peak(const std::vector<float>& samples);

// The level of each harmonic of f0 over [from, to) in dB, harmonic h at
// index h - 1, up to topHz: the spectral envelope of a steady voiced sound.
std::vector<double> HarmonicLevels(const std::vector<float>& samples, size_t from, size_t to, double f0, double topHz);

// How bright a sound is: its power from 2 to 5 kHz against its power below
// 1.5 kHz over [from, to), in dB. Measured over a pitch that moves, so that
// no one harmonic lands on a formant by chance.
double Brightness(const std::vector<float>& samples, size_t from, size_t to);

// The frequency at which the power spectrum over [from, to) has half its
// energy below.
double MedianFrequency(const std::vector<float>& samples, size_t from, size_t to);

}  // namespace voice_test
