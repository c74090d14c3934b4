#pragma once
#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <vector>

#include "instruments.h"

// Small building blocks the instruments share.
namespace assetgen::dsp {

constexpr double kTwoPi = 6.283185307179586;
constexpr double kPi = kTwoPi / 2;

// xorshift: the same noise on every run, so a row always sounds the same.
struct Noise {
  std::uint32_t s;
  explicit Noise(std::uint32_t seed) : s(seed ? seed : 0x1234567u) {}
  double next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return static_cast<double>(s) / 2147483648.0 - 1.0;
  }
};

inline Noise noiseFor(const Note& n) { return Noise(static_cast<std::uint32_t>(n.start * 1000 + n.freq * 7 + 1)); }

inline std::vector<float> samples(double seconds) {
  return std::vector<float>(static_cast<std::size_t>(std::max(0.0, seconds) * kSampleRate), 0.f);
}

inline double timeAt(std::size_t i) { return static_cast<double>(i) / kSampleRate; }

inline double attackRelease(double t, double dur, double attack, double release) {
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  double r = t <= dur ? 1.0 : std::max(0.0, 1.0 - (t - dur) / release);
  return a * r;
}

// The pitch at time t: a glide runs from freq to freq2 over the note, evenly in semitones.
inline double glidePitch(const Note& n, double t) {
  if (n.freq2 <= 0 || n.freq <= 0) return n.freq;
  return n.freq * std::pow(n.freq2 / n.freq, std::min(1.0, t / n.dur));
}

// Weight of a spectral peak, for shaping harmonics by hand: 1 at the centre, 1/2 at centre ± width.
inline double peak(double freq, double centre, double width) {
  double d = (freq - centre) / width;
  return 1 / (1 + d * d);
}

// How many harmonics of f stay below `top` Hz (at least the fundamental, at most `cap`).
inline std::size_t harmonicCount(double f, double top, std::size_t cap) {
  if (f <= 0) return 1;
  return std::clamp<std::size_t>(static_cast<std::size_t>(top / f), 1, cap);
}

// Sum of w[h-1] * tilt^(h-1) * sin(h * phase): one complex rotation per harmonic instead of a sine.
inline double harmonics(double phase, const std::vector<double>& w, double tilt = 1) {
  const std::complex<double> step = std::polar(1.0, phase);
  std::complex<double> z = step;
  double s = 0, g = 1;
  for (double a : w) {
    s += a * g * z.imag();
    z *= step;
    g *= tilt;
  }
  return s;
}

// Advances a phase by one sample of `freq`, kept small so long notes keep their precision.
inline double advance(double phase, double freq) { return std::fmod(phase + kTwoPi * freq / kSampleRate, kTwoPi); }

// A short fade over the last samples, so a sound cut where it has nearly died away never clicks.
inline void taperEnd(std::vector<float>& v, double seconds) {
  const std::size_t n = std::min(v.size(), static_cast<std::size_t>(seconds * kSampleRate));
  for (std::size_t i = 0; i < n; ++i) v[v.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(n);
}

struct LowPass {
  double a, y = 0;
  explicit LowPass(double cutoff) : a(1 - std::exp(-kTwoPi * cutoff / kSampleRate)) {}
  double operator()(double x) { return y += a * (x - y); }
};

// Two-pole band-pass, gain 1 at its centre.
class Resonator {
 public:
  Resonator(double centre, double bandwidth) { tune(centre, bandwidth); }
  void tune(double centre, double bandwidth) {
    centre = std::clamp(centre, 10.0, 0.45 * kSampleRate);
    const double r = std::exp(-kPi * bandwidth / kSampleRate), th = kTwoPi * centre / kSampleRate;
    a1_ = 2 * r * std::cos(th);
    a2_ = -r * r;
    const std::complex<double> z = std::polar(1.0, -th);
    g_ = std::abs(1.0 - a1_ * z - a2_ * z * z);
  }
  double operator()(double x) {
    const double y = g_ * x + a1_ * y1_ + a2_ * y2_;
    y2_ = y1_;
    y1_ = y;
    return y;
  }

 private:
  double a1_ = 0, a2_ = 0, g_ = 0, y1_ = 0, y2_ = 0;
};

}  // namespace assetgen::dsp
