#include <array>

#include "dsp.h"
#include "voices.h"

namespace assetgen::voices {

using namespace dsp;

namespace {

struct Formant {
  double centre, width, gain;
};

// A spectrum's shape by frequency: a floor plus peaks, rolled off above `top` Hz.
struct Spectrum {
  double floor;
  std::vector<Formant> peaks;
  double top;
  double at(double freq) const {
    double g = floor;
    for (const auto& p : peaks) g += p.gain * peak(freq, p.centre, p.width);
    return g / (1 + std::pow(freq / top, 4));
  }
};

// Harmonic weights: a tilt of 1/h^tilt shaped by a spectrum.
std::vector<double> shapedHarmonics(double f, double tilt, const Spectrum& s, std::size_t cap) {
  std::vector<double> w(harmonicCount(f, std::min(14000.0, s.top * 2), cap));
  for (std::size_t h = 1; h <= w.size(); ++h)
    w[h - 1] = s.at(f * static_cast<double>(h)) / std::pow(static_cast<double>(h), tilt);
  return w;
}

// A vibrato that comes in once the tone has settled, as a player's does: 0 before `from`, full
// depth `ramp` seconds later.
double delayedVibrato(double t, double from, double ramp, double rate, double depth) {
  return depth * std::clamp((t - from) / ramp, 0.0, 1.0) * std::sin(kTwoPi * rate * t);
}

struct BowedShape {
  Spectrum body;
  double attack, release, vibratoRate, vibratoDepth, scratchCentre;
};

// A bow on a string: a sawtooth-rich tone through the instrument's body, a slow attack with some
// scratch of the bow, then vibrato.
Voice bowed(const Note& n, const BowedShape& b) {
  Voice out = samples(n.dur + b.release);
  const auto w = shapedHarmonics(n.freq, 1.0, b.body, 60);
  Noise noise = noiseFor(n);
  LowPass wander(6);
  Resonator scratch(b.scratchCentre, b.scratchCentre * 0.8);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), white = noise.next();
    const double env = attackRelease(t, n.dur, b.attack, b.release);
    const double vib = delayedVibrato(t, 0.18, 0.3, b.vibratoRate, b.vibratoDepth) + 0.02 * wander(white);
    phase = advance(phase, glidePitch(n, t) * (1 + vib));
    const double bite = 0.03 + 0.5 * std::exp(-t / 0.06);
    out[i] = static_cast<float>(env * (0.22 * harmonics(phase, w) + bite * scratch(white)));
  }
  return out;
}

struct BrassShape {
  Spectrum bell;
  double tilt, attack, release, brightness, scoop, vibratoDepth;
  std::size_t harmonicCap;
};

// Lips buzzing into a horn: the harmonics open up as the note swells (soft notes are darker), the
// pitch scoops up into place at the start, with a puff of breath.
Voice brassy(const Note& n, const BrassShape& b) {
  Voice out = samples(n.dur + b.release);
  const auto w = shapedHarmonics(n.freq, b.tilt, b.bell, b.harmonicCap);
  Noise noise = noiseFor(n);
  Resonator breath(b.bell.peaks[0].centre, b.bell.peaks[0].width * 2);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    const double rise = std::min(1.0, t / b.attack);
    // A quick swell past the held level is the attack's bite.
    const double env = attackRelease(t, n.dur, b.attack, b.release) * (1 + 0.25 * rise * std::exp(-t / 0.06));
    const double bend = 1 - b.scoop * std::exp(-t / 0.025) + delayedVibrato(t, 0.25, 0.3, 5.2, b.vibratoDepth);
    phase = advance(phase, glidePitch(n, t) * bend);
    const double open = std::pow(std::min(1.0, env), b.brightness);
    const double puff = breath(noise.next()) * 0.4 * std::exp(-t / 0.03);
    out[i] = static_cast<float>(env * (0.3 * harmonics(phase, w, open) + puff));
  }
  return out;
}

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

struct StringShape {
  double decay;       // seconds for the fundamental to fall by 60 dB while the note is held
  double release;     // the same once it is let go
  double brightness;  // 0 dark .. 1 bright: how little the loop filter takes off each round
  double pick;        // where it is plucked, as a fraction of the string from the bridge
  double buzz;        // how loud the string buzzes against a curved bridge (0 for none)
};

// Karplus-Strong: a burst of noise circulating in a delay line one period long, losing its highs on
// each trip.
Voice plucked(const Note& n, const StringShape& s) {
  Voice out = samples(n.dur + s.release);
  const double lowest = std::min(n.freq, n.freq2 > 0 ? n.freq2 : n.freq);
  std::vector<double> line(static_cast<std::size_t>(kSampleRate / lowest) + 4, 0.0);
  const std::size_t size = line.size();
  Noise noise = noiseFor(n);
  // The excitation: one period of noise, darker for a softer pluck, with a notch where it is plucked.
  const auto period = static_cast<std::size_t>(kSampleRate / n.freq);
  std::vector<double> burst(period);
  LowPass soft(1500 + 9000 * s.brightness);
  for (double& b : burst) b = soft(noise.next());
  const auto pickAt = std::max<std::size_t>(1, static_cast<std::size_t>(s.pick * static_cast<double>(period)));
  for (std::size_t i = burst.size(); i-- > pickAt;) burst[i] -= burst[i - pickAt];
  double mean = 0;
  for (double b : burst) mean += b;
  mean /= static_cast<double>(period);
  const double avg = 0.5 * (1 - s.brightness);
  // Where the swing passes the bridge's curve the string grazes it: that clipped sliver, kept to its
  // highs, is the buzz. It follows the string's own swing, so it lasts as long as the note rings.
  double swing = 0;
  LowPass buzzCut(1200);
  double prev = 0;
  std::size_t write = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), f = glidePitch(n, t);
    const double t60 = t < n.dur ? s.decay : s.release;
    const double loss = std::pow(10.0, -3.0 / (f * t60));
    // Read one period back (less the loop filter's own half sample), between two taps.
    const double delay = std::clamp(kSampleRate / f - avg, 2.0, static_cast<double>(size - 2));
    const double back = static_cast<double>(write + size) - delay;
    const auto i0 = static_cast<std::size_t>(back);
    const double frac = back - std::floor(back);
    const double d = line[i0 % size] * (1 - frac) + line[(i0 + 1) % size] * frac;
    double v = loss * ((1 - avg) * d + avg * prev);
    prev = d;
    if (i < period) v += burst[i] - mean;
    line[write] = v;
    write = (write + 1) % size;
    double buzz = 0;
    if (s.buzz > 0) {
      swing = std::max(std::fabs(v), swing * 0.9995);
      const double graze = std::max(0.0, -v - 0.2 * swing);
      buzz = s.buzz * (graze - buzzCut(graze));
    }
    out[i] = static_cast<float>((v + buzz) * 0.5);
  }
  return out;
}

// Adds a body: resonances through which the string sounds, over the string itself.
void addBody(Voice& v, const std::vector<Formant>& body, double direct) {
  std::vector<Resonator> r;
  for (const auto& b : body) r.emplace_back(b.centre, b.width);
  for (float& x : v) {
    double s = direct * x;
    for (std::size_t k = 0; k < r.size(); ++k) s += body[k].gain * r[k](x);
    x = static_cast<float>(s);
  }
}

}  // namespace

Voice violin(const Note& n) {
  static const BowedShape shape{
      {0.25, {{290, 60, 1.2}, {480, 80, 1.0}, {2800, 900, 1.1}}, 5500}, 0.07, 0.16, 5.8, 0.006, 3200};
  return bowed(n, shape);
}

Voice cello(const Note& n) {
  static const BowedShape shape{
      {0.25, {{110, 30, 1.2}, {220, 60, 1.0}, {1300, 500, 0.8}}, 3500}, 0.12, 0.22, 5.0, 0.005, 1500};
  return bowed(n, shape);
}

// Breath across an edge: a nearly pure tone with breath noise around its pitch and a chiff at the
// start, and a soft swell in.
Voice flute(const Note& n) {
  Voice out = samples(n.dur + 0.1);
  Noise noise = noiseFor(n);
  Resonator breath(n.freq, n.freq * 0.12), chiff(n.freq * 2, n.freq * 1.5);
  LowPass hissCut(3000);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), white = noise.next();
    const double env = std::pow(attackRelease(t, n.dur, 0.07, 0.1), 1.5);
    const double vib = delayedVibrato(t, 0.25, 0.25, 5.0, 0.003);
    phase = advance(phase, glidePitch(n, t) * (1 + vib));
    const double tone =
        std::sin(phase) + 0.22 * std::sin(2 * phase) + 0.07 * std::sin(3 * phase) + 0.02 * std::sin(4 * phase);
    const double air = 1.5 * breath(white) + 0.04 * (white - hissCut(white)) + 1.2 * chiff(white) * std::exp(-t / 0.03);
    out[i] = static_cast<float>(env * (1 + 10 * vib) * 0.4 * tone + attackRelease(t, n.dur, 0.01, 0.1) * air * 0.4);
  }
  return out;
}

// A reed in a pipe, never resting: a narrow pulse with a nasal formant, steady in pitch and level.
// Drones are the same voice on low notes.
Voice bagpipes(const Note& n) {
  static const Spectrum nasal{0.3, {{1250, 450, 1.0}, {2900, 700, 0.6}}, 7000};
  Voice out = samples(n.dur + 0.04);
  const double duty = 0.14;
  auto w = shapedHarmonics(n.freq, 0.0, nasal, 80);
  for (std::size_t h = 1; h <= w.size(); ++h)
    w[h - 1] *= std::sin(kPi * static_cast<double>(h) * duty) / static_cast<double>(h);
  Noise noise = noiseFor(n);
  LowPass wander(3);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    phase = advance(phase, glidePitch(n, t) * (1 + 0.01 * wander(noise.next())));
    out[i] = static_cast<float>(attackRelease(t, n.dur, 0.012, 0.04) * 0.5 * harmonics(phase, w));
  }
  return out;
}

Voice trumpet(const Note& n) {
  static const BrassShape shape{{0.25, {{1300, 900, 1.0}}, 6000}, 0.5, 0.025, 0.09, 0.6, 0.03, 0.003, 18};
  return brassy(n, shape);
}

Voice frenchhorn(const Note& n) {
  static const BrassShape shape{{0.2, {{420, 250, 1.0}}, 2200}, 1.1, 0.06, 0.2, 1.4, 0.015, 0.0015, 10};
  return brassy(n, shape);
}

Voice bongo(const Note& n) {
  static const DrumShape shape{
      {{1, 1, 0.14}, {1.59, 0.35, 0.06}, {2.14, 0.25, 0.04}, {2.65, 0.15, 0.03}}, 0.15, 0.015, 0.8, 3500};
  return membrane(n, shape);
}

// The small drum (dayan) rings with near-harmonic overtones, the "na"; the low one (bayan, below
// 200 Hz) booms and is bent by the palm (a glide).
Voice tabla(const Note& n) {
  static const DrumShape dayan{
      {{1, 1, 0.33}, {2, 0.65, 0.25}, {3, 0.45, 0.18}, {4, 0.3, 0.13}, {5, 0.18, 0.09}}, 0.03, 0.01, 0.6, 2600};
  static const DrumShape bayan{{{1, 1, 0.35}, {2, 0.12, 0.12}, {3.1, 0.05, 0.06}}, 0.05, 0.02, 0.25, 700};
  return membrane(n, n.freq < 200 ? bayan : dayan);
}

Voice tom(const Note& n) {
  static const DrumShape shape{{{1, 1, 0.3}, {1.5, 0.35, 0.12}, {1.99, 0.2, 0.08}}, 0.35, 0.03, 0.5, 2000};
  return membrane(n, shape);
}

// Six clashing square waves, as metal's partials, with noise, kept to the highs.
Voice cymbal(const Note& n) {
  static const std::array<double, 6> freqs{205.3, 304.4, 369.6, 522.7, 540.0, 800.0};
  const double tau = std::max(0.3, n.dur * 0.8);
  Voice out = samples(tau * 6);
  Noise noise = noiseFor(n);
  LowPass low1(6000), low2(3000);
  std::array<double, 6> phase{};
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double metal = 0;
    for (std::size_t k = 0; k < freqs.size(); ++k) {
      phase[k] = advance(phase[k], freqs[k] * 1.7);
      metal += phase[k] < kPi ? 1 : -1;
    }
    const double x = metal / 6 + 0.8 * noise.next();
    const double high = x - low1(x);
    const double shimmer = high - low2(high) * 0.5;
    out[i] = static_cast<float>(shimmer * std::exp(-t / tau) * std::min(1.0, t / 0.001) * 0.5);
  }
  return out;
}

// The sitar's curved bridge makes its buzz; it rings long and bends (meend) with a glide.
Voice sitar(const Note& n) {
  Voice v = plucked(n, {3.0, 1.4, 0.85, 0.08, 5.0});
  addBody(v, {{500, 250, 0.4}, {1800, 900, 0.5}, {3500, 1500, 0.3}}, 0.7);
  return v;
}

// Plucked near the bridge over a drum head: bright, twangy and short.
Voice banjo(const Note& n) {
  Voice v = plucked(n, {0.9, 0.15, 0.75, 0.1, 0});
  addBody(v, {{380, 120, 0.4}, {1900, 900, 0.9}}, 0.6);
  return v;
}

Voice guitar(const Note& n) {
  Voice v = plucked(n, {2.5, 0.3, 0.35, 0.2, 0});
  addBody(v, {{100, 40, 0.6}, {210, 80, 0.5}, {2500, 1500, 0.2}}, 0.8);
  return v;
}

// Hammered strings: slightly stretched partials on two strings tuned a hair apart (the beating),
// a fast then slow decay with the highs dying first, a thump, and the damper at the note's end.
Voice piano(const Note& n) {
  const double f = n.freq;
  const double stiff = 0.0004 * std::clamp(f / 261.6, 0.5, 8.0);
  const double slow = std::clamp(3.0 * std::pow(261.6 / f, 0.7), 0.4, 6.0);
  const double bright = 3 + 5 * std::clamp(n.vel, 0.2, 1.5);
  struct Partial {
    std::complex<double> z1, z2, w1, w2;
    double amp, slow;
  };
  std::vector<Partial> parts;
  for (int k = 1; k <= 24; ++k) {
    const double fk = k * f * std::sqrt(1 + stiff * k * k);
    if (fk > 10000) break;
    const double beat = 0.0004 * (1 + 0.1 * k);
    parts.push_back({1, 1, std::polar(1.0, kTwoPi * fk * (1 + beat) / kSampleRate),
                     std::polar(1.0, kTwoPi * fk * (1 - beat) / kSampleRate), std::exp(-(k - 1) / bright) / k,
                     slow / (1 + 0.25 * (k - 1))});
  }
  Voice out = samples(n.dur + 0.45);
  Noise noise = noiseFor(n);
  LowPass thump(900);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double s = 0;
    for (auto& p : parts) {
      const double decay = 0.55 * std::exp(-t / (p.slow * 0.12)) + 0.45 * std::exp(-t / p.slow);
      s += p.amp * decay * (p.z1.imag() + p.z2.imag());
      p.z1 *= p.w1;
      p.z2 *= p.w2;
      if ((i & 1023) == 0) p.z1 /= std::abs(p.z1), p.z2 /= std::abs(p.z2);
    }
    const double damper = t < n.dur ? 1 : std::exp(-(t - n.dur) / 0.07);
    s = s * 0.25 + thump(noise.next()) * 2.5 * std::exp(-t / 0.008);
    out[i] = static_cast<float>(s * damper * std::min(1.0, t / 0.002));
  }
  return out;
}

// An electric organ: drawbars of octaves and fifths, a key click and the wobble of a rotating speaker.
Voice organ(const Note& n) {
  static const std::array<std::pair<double, double>, 6> bars{
      {{0.5, 0.45}, {1, 1.0}, {2, 0.7}, {3, 0.35}, {4, 0.4}, {6, 0.18}}};
  Voice out = samples(n.dur + 0.04);
  Noise noise = noiseFor(n);
  Resonator click(2500, 2000);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    const double spin = std::sin(kTwoPi * 6.2 * t);
    phase = std::fmod(phase + kTwoPi * glidePitch(n, t) * (1 + 0.0015 * spin) / kSampleRate, 2 * kTwoPi);
    double s = 0;
    for (const auto& [ratio, amp] : bars)
      if (ratio * n.freq < 12000) s += amp * std::sin(ratio * phase);
    s = s * (1 + 0.12 * spin) * 0.25 + click(noise.next()) * 0.8 * std::exp(-t / 0.003);
    out[i] = static_cast<float>(s * attackRelease(t, n.dur, 0.004, 0.04));
  }
  return out;
}

// A hard mallet on a rosewood bar tuned to its third harmonic: brighter and shorter than the marimba.
Voice xylophone(const Note& n) {
  const double tau = 0.18 * std::pow(1046.5 / n.freq, 0.4) + 0.2 * n.dur;
  const std::array<Mode, 3> modes{{{1, 1, tau}, {3, 0.4, tau * 0.3}, {6.27, 0.12, tau * 0.1}}};
  Voice out = samples(tau * 6);
  Noise noise = noiseFor(n);
  Resonator click(4000, 3000);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double s = 0;
    for (const auto& m : modes)
      if (m.ratio * n.freq < 16000) s += m.amp * std::exp(-t / m.decay) * std::sin(kTwoPi * n.freq * m.ratio * t);
    s += click(noise.next()) * 1.5 * std::exp(-t / 0.0015);
    out[i] = static_cast<float>(s * std::min(1.0, t / 0.001) * 0.5);
  }
  return out;
}

}  // namespace assetgen::voices
