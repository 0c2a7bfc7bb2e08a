/*
 * Measures pitch, level and spectrum of mono samples taken at kRate. Pitch comes from comparing
 * the signal with delayed copies of itself, and TrackF0 repeats that estimate along a sliding
 * window. The spectral measures share PowerSpectrum, which also returns the transform size, since
 * callers need it to turn bins into Hz. They take their range as given, so it must lie inside the
 * samples, while Rms cuts its range at the end of the buffer. No state is kept between calls.
 */
#include "sound_measure.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace voice_test {
namespace {

using std::numbers::pi;

double Hann(size_t i, size_t n) { return 0.5 - 0.5 * std::cos(2 * pi * double(i) / double(n)); }

// In place, size a power of two.
void Fft(std::vector<std::complex<double>>& a) {
  const size_t n = a.size();
  // Puts the entries in bit-reversed order, which the merging below relies on. j counts with its
  // bits mirrored: for size 8 it goes 4, 2, 6, 1, 5, 3, 7. Swapping when i < j moves each pair
  // once; without that test the second visit would undo the first.
  for (size_t i = 1, j = 0; i < n; ++i) {
    size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  // Merges transforms of half the length into ones of length len, doubling until the whole array
  // is one transform.
  for (size_t len = 2; len <= n; len <<= 1) {
    const std::complex<double> step = std::polar(1.0, -2 * pi / double(len));
    for (size_t i = 0; i < n; i += len) {
      std::complex<double> w = 1;
      for (size_t k = 0; k < len / 2; ++k) {
        const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
        w *= step;
      }
    }
  }
}

// The power spectrum of [from, to) windowed and zero-padded to a power of two.
std::vector<double> PowerSpectrum(const std::vector<float>& samples, size_t from, size_t to, size_t& size) {
  const size_t n = to - from;
  // At least twice the input length gives finer bins: 24000 samples become 65536, with a bin each
  // 0.73 Hz. An empty range leaves the size at 1 and the spectrum empty.
  size = 1;
  while (size < 2 * n) size <<= 1;
  std::vector<std::complex<double>> a(size, 0.0);
  for (size_t i = 0; i < n; ++i) a[i] = samples[from + i] * Hann(i, n);
  Fft(a);
  // The input is real, so the upper half would mirror the lower one.
  std::vector<double> power(size / 2);
  for (size_t i = 0; i < power.size(); ++i) power[i] = std::norm(a[i]);
  return power;
}

}  // namespace

double KeyHz(int key) { return 440.0 * std::exp2((key - 57) / 12.0); }

double Cents(double hz, double refHz) { return 1200.0 * std::log2(hz / refHz); }

double EstimateF0(const std::vector<float>& samples, size_t from, size_t to, double lowHz, double highHz) {
  to = std::min(to, samples.size());
  // A high pitch is a short lag: 100 to 300 Hz means lags from 160 to 481 samples.
  const size_t shortest = size_t(kRate / highHz), longest = size_t(kRate / lowHz) + 1;
  if (to <= from || to - from <= 2 * longest) return 0;
  const size_t n = to - from - longest;
  std::vector<double> r(longest + 2, 0.0);
  for (size_t lag = shortest - 1; lag <= longest + 1; ++lag) {
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < n; ++i) {
      const double x = samples[from + i], y = samples[from + i + lag];
      xy += x * y, xx += x * x, yy += y * y;
    }
    // Dividing by the energy of both stretches keeps the score between -1 and 1 whatever the
    // level, so the fixed limit of 0.5 below suits loud and quiet sounds alike. Silence scores 0.
    r[lag] = xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
  }
  double best = 0;
  for (size_t lag = shortest; lag <= longest; ++lag) best = std::max(best, r[lag]);
  if (best < 0.5) return 0;
  // The shortest lag near the best one: the period, not a multiple of it.
  for (size_t lag = shortest; lag <= longest; ++lag) {
    // A 200 Hz tone matches itself at lag 240 and nearly as well at 480. Going up from the
    // shortest lag finds 240 first, while the local maximum test skips the slope leading up to it.
    if (r[lag] < 0.95 * best || r[lag] < r[lag - 1] || r[lag] < r[lag + 1]) continue;
    const double a = r[lag - 1], b = r[lag], c = r[lag + 1];
    // The top of a parabola through three points gives a fraction of a sample. Scores of 0.90,
    // 0.98 and 0.94 shift the lag by +0.17, so 240 becomes 240.17 and the pitch 199.9 Hz.
    const double shift = (a - 2 * b + c) != 0 ? 0.5 * (a - c) / (a - 2 * b + c) : 0;
    return kRate / (double(lag) + shift);
  }
  return 0;
}

std::vector<TrackPoint> TrackF0(const std::vector<float>& samples, size_t from, size_t to, double lowHz, double highHz,
                                double windowMs, double hopMs) {
  std::vector<TrackPoint> track;
  const size_t window = size_t(windowMs * kRate / 1000), hop = size_t(hopMs * kRate / 1000);
  // Windows that would run past the end are left out. A window without a pitch stays in the track
  // with 0 Hz, which callers see as minus infinity in cents.
  for (size_t at = from; at + window <= to; at += hop) {
    track.push_back({(double(at) + window / 2.0) / kRate, EstimateF0(samples, at, at + window, lowHz, highHz)});
  }
  return track;
}

double Rms(const std::vector<float>& samples, size_t from, size_t to) {
  to = std::min(to, samples.size());
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += double(samples[i]) * samples[i];
  return std::sqrt(sum / double(to - from));
}

float Peak(const std::vector<float>& samples) {
  float peak = 0;
  // std::max keeps its first argument when the second is NaN, so NaN samples don't show in the
  // result.
  for (float v : samples) peak = std::max(peak, std::fabs(v));
  return peak;
}

std::vector<double> HarmonicLevels(const std::vector<float>& samples, size_t from, size_t to, double f0, double topHz) {
  size_t size = 0;
  const std::vector<double> power = PowerSpectrum(samples, from, to, size);
  const double binHz = kRate / double(size);
  std::vector<double> levels;
  for (int h = 1; h * f0 <= topHz; ++h) {
    // Looks 30% of f0 to each side, so neighbouring harmonics don't share bins: for the third
    // harmonic of 100 Hz, 270 to 330 Hz. This forgives a small error in f0.
    const size_t low = size_t((h - 0.3) * f0 / binHz), high = size_t((h + 0.3) * f0 / binHz);
    // The floor keeps the logarithm finite; a harmonic with no power reads -300 dB.
    double most = 1e-30;
    for (size_t b = low; b <= high && b < power.size(); ++b) most = std::max(most, power[b]);
    levels.push_back(10 * std::log10(most));
  }
  return levels;
}

double Brightness(const std::vector<float>& samples, size_t from, size_t to) {
  size_t size = 0;
  const std::vector<double> power = PowerSpectrum(samples, from, to, size);
  const double binHz = kRate / double(size);
  double low = 0, high = 0;
  for (size_t b = 0; b < power.size(); ++b) {
    const double hz = double(b) * binHz;
    if (hz < 1500) low += power[b];
    if (hz >= 2000 && hz < 5000) high += power[b];
  }
  // 0 also stands for a band without any power, not just for two equal bands.
  return low > 0 && high > 0 ? 10 * std::log10(high / low) : 0;
}

double MedianFrequency(const std::vector<float>& samples, size_t from, size_t to) {
  size_t size = 0;
  const std::vector<double> power = PowerSpectrum(samples, from, to, size);
  double total = 0;
  for (double p : power) total += p;
  double below = 0;
  for (size_t b = 0; b < power.size(); ++b) {
    // Adds up power from the lowest bin until half the total is reached. Silence has a total of 0
    // and so returns 0 Hz at the first bin.
    below += power[b];
    if (below >= total / 2) return double(b) * kRate / double(size);
  }
  return 0;
}

}  // namespace voice_test
