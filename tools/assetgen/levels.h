#pragma once
// How loud a clip is, measured one way for the generator that sets it and the tests that check it.
#include <algorithm>
#include <cmath>
#include <cstddef>

namespace assetgen::levels {

// Loudness: the RMS of 50 ms blocks, leaving out the blocks quieter than -50 dBFS (pauses, the
// last of a tail), so a short word and a long sentence said alike measure alike.
constexpr double kBlockSeconds = 0.05;
constexpr double kGateDb = -50;

// Targets (dBFS) and how far a clip may sit from its target.
constexpr double kVoiceDb = -18;    // spoken lines
constexpr double kEffectDb = -21;   // effects and the pictures' own sounds: a little below the voices
constexpr double kThemeDb = -22;    // the theme, under everything
constexpr double kWindowDb = 1.5;
// No clip peaks above this after encoding; the generator limits a little lower for the encoder.
constexpr double kPeakCeilingDb = -1;
constexpr double kLimitDb = -2;

// Silence left before the first and after the last sound of a clip (not the theme, a loop).
constexpr double kMarginSeconds = 0.03;
// What counts as sound when trimming: within 40 dB of the clip's peak.
constexpr double kTrimBelowPeakDb = -40;

inline double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

// `stride` steps over interleaved channels (every sample of every channel is measured alike).
template <typename Sample>
double loudnessDb(const Sample* s, std::size_t n, int rate, double fullScale = 1) {
  const std::size_t block = std::max<std::size_t>(1, static_cast<std::size_t>(kBlockSeconds * rate));
  const double gate = std::pow(10.0, kGateDb / 10);
  double sum = 0;
  std::size_t blocks = 0;
  for (std::size_t at = 0; at < n; at += block) {
    const std::size_t end = std::min(n, at + block);
    double sq = 0;
    for (std::size_t i = at; i < end; ++i) {
      const double v = static_cast<double>(s[i]) / fullScale;
      sq += v * v;
    }
    sq /= static_cast<double>(end - at);
    if (sq < gate) continue;
    sum += sq;
    ++blocks;
  }
  return blocks ? 10 * std::log10(sum / static_cast<double>(blocks)) : -200;
}

template <typename Sample>
double peakDb(const Sample* s, std::size_t n, double fullScale = 1) {
  double m = 0;
  for (std::size_t i = 0; i < n; ++i) m = std::max(m, std::fabs(static_cast<double>(s[i])) / fullScale);
  return toDb(m);
}

}  // namespace assetgen::levels
