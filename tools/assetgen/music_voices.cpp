#include "dsp.h"
#include "voices.h"

// The tabla: no General MIDI instrument or drum gives its ringing "na" or the bent boom of the low drum;
// and a drawbar organ that sounds where its keys are.
namespace assetgen::voices {

using namespace dsp;

namespace {

struct Mode {
  double ratio, amp, decay;
};

struct DrumShape {
  std::vector<Mode> modes;
  double bend, bendTime;    // the pitch starts this much higher and falls within bendTime
  double slap, slapCentre;  // the hand's or stick's noise
};

// A struck membrane: a few modes that ring down, the pitch falling as the skin relaxes, a short slap.
// A glide bends the pitch, as a palm pressing the skin does.
Voice membrane(const Note& n, const DrumShape& d) {
  double longest = 0;
  for (const auto& m : d.modes) longest = std::max(longest, m.decay);
  Voice out = samples(longest * 6);
  Noise noise = noiseFor(n);
  Resonator slap(d.slapCentre, d.slapCentre);
  std::vector<double> phase(d.modes.size(), 0);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    const double base = glidePitch(n, t) * (1 + d.bend * std::exp(-t / d.bendTime));
    double s = 0;
    for (std::size_t m = 0; m < d.modes.size(); ++m) {
      phase[m] = advance(phase[m], base * d.modes[m].ratio);
      s += d.modes[m].amp * std::exp(-t / d.modes[m].decay) * std::sin(phase[m]);
    }
    s += d.slap * slap(noise.next()) * std::exp(-t / 0.005);
    out[i] = static_cast<float>(s * std::min(1.0, t / 0.0015) * 0.5);
  }
  return out;
}

}  // namespace

// The small drum (dayan) rings with near-harmonic overtones, the "na"; the low one (bayan, below
// 200 Hz) booms and is bent by the palm (a glide).
Voice tabla(const Note& n) {
  static const DrumShape dayan{
      {{1, 1, 0.33}, {2, 0.65, 0.25}, {3, 0.45, 0.18}, {4, 0.3, 0.13}, {5, 0.18, 0.09}}, 0.03, 0.01, 0.6, 2600};
  static const DrumShape bayan{{{1, 1, 0.35}, {2, 0.12, 0.12}, {3.1, 0.05, 0.06}}, 0.05, 0.02, 0.25, 700};
  return membrane(n, n.freq < 200 ? bayan : dayan);
}

// A drawbar organ: tone wheels at the note and its overtones (the 8', 4', 2 2/3', 2' and 1 3/5' bars
// out, a little 16' under them), the click of the key's contacts, and the slow swirl of a turning
// speaker.
Voice organ(const Note& n) {
  struct Bar {
    double ratio, level;
  };
  static const Bar bars[] = {{0.5, 0.3}, {1, 1}, {2, 0.7}, {3, 0.45}, {4, 0.45}, {5, 0.2}, {6, 0.15}, {8, 0.12}};
  Voice out = samples(n.dur + 0.06);
  Noise noise = noiseFor(n);
  Resonator click(3000, 2500);
  std::vector<double> phase(std::size(bars), 0);
  double swirl = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    swirl = advance(swirl, 6.2);
    const double f = glidePitch(n, t) * (1 + 0.0015 * std::sin(swirl));
    double s = 0;
    for (std::size_t b = 0; b < std::size(bars); ++b) {
      if (f * bars[b].ratio > 12000) continue;
      phase[b] = advance(phase[b], f * bars[b].ratio);
      s += bars[b].level * std::sin(phase[b]);
    }
    s *= 1 + 0.12 * std::sin(swirl + 1.3);
    s += click(noise.next()) * 1.5 * std::exp(-t / 0.004);
    out[i] = static_cast<float>(s * attackRelease(t, n.dur, 0.006, 0.05) * 0.25);
  }
  return out;
}

}  // namespace assetgen::voices
