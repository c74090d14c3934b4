#include <array>

#include "dsp.h"
#include "voices.h"

namespace assetgen::voices {

using namespace dsp;

namespace {

// An engine's firings at the note's pitch (a glide revs it), each a little early or late and of its
// own strength, as a real engine's are; every other one weaker by `alternate`.
class Firings {
 public:
  Firings(double jitter, double spread, double alternate) : jitter_(jitter), spread_(spread), alternate_(alternate) {}
  // Advances one sample. A firing in it gives an impulse that, divided by a resonance's width, rings
  // the resonance at about the firing's strength; else 0.
  double step(const Note& n, double t, Noise& noise) {
    cycle_ += glidePitch(n, t) * rate_ / kSampleRate;
    since_ += 1.0 / kSampleRate;
    if (cycle_ < 1) return 0;
    cycle_ -= 1;
    since_ = 0;
    rate_ = 1 + jitter_ * noise.next();
    strength_ = (++count_ % 2 ? 1.0 : alternate_) * (1 - spread_ + spread_ * std::fabs(noise.next()));
    return strength_ * kSampleRate / kTwoPi;
  }
  double since() const { return since_; }
  double strength() const { return strength_; }

 private:
  double jitter_, spread_, alternate_;
  double cycle_ = 0, since_ = 1, rate_ = 1, strength_ = 1;
  long count_ = 0;
};

}  // namespace

// An engine: each firing a sharp blast of gas that rings the exhaust pipe and its overtones and rasps
// through it as turbulent noise, the sound of a real exhaust reaching well above its firing rate.
Voice engine(const Note& n) {
  Voice out = samples(n.dur + 0.1);
  Noise noise = noiseFor(n);
  constexpr double kPipe = 130, kPipeWidth = 70, kOvertone = 420, kOvertoneWidth = 150;
  constexpr double kShell = 1300, kShellWidth = 600, kMuffler = 2600, kMufflerWidth = 1000;
  Resonator pipe(kPipe, kPipeWidth), overtone(kOvertone, kOvertoneWidth), shell(kShell, kShellWidth),
      muffler(kMuffler, kMufflerWidth), rasp(2400, 2200);
  LowPass dc(15);
  Firings fire(0.04, 0.2, 1);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), white = noise.next(), firing = fire.step(n, t, noise);
    const double ring = 0.6 * pipe(firing / kPipeWidth) + overtone(firing / kOvertoneWidth) +
                        1.6 * shell(firing / kShellWidth) + muffler(firing / kMufflerWidth);
    const double gas = rasp(white) * fire.strength() * (0.05 + 2.5 * std::exp(-fire.since() / 0.003));
    const double s = std::tanh(1.5 * (ring + gas));
    out[i] = static_cast<float>((s - dc(s)) * attackRelease(t, n.dur, 0.04, 0.1) * 0.6);
  }
  return out;
}

// A diesel at work: slow, heavy firings, each a hard knock (the fuel lighting under pressure) and a
// bark up the short upright exhaust, every other one a little weaker.
Voice diesel(const Note& n) {
  Voice out = samples(n.dur + 0.1);
  Noise noise = noiseFor(n);
  constexpr double kStack = 95, kStackWidth = 50, kBlock = 420, kBlockWidth = 200;
  Resonator stack(kStack, kStackWidth), block(kBlock, kBlockWidth), knock(3200, 2400), bark(1100, 900);
  LowPass dc(15);
  Firings fire(0.05, 0.15, 0.7);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), white = noise.next(), firing = fire.step(n, t, noise);
    const double thump = stack(firing / kStackWidth) + 1.2 * block(firing / kBlockWidth);
    const double clatter = knock(white) * 4 * std::exp(-fire.since() / 0.003) * fire.strength();
    const double exhaust = bark(white) * fire.strength() * (0.2 + 2.5 * std::exp(-fire.since() / 0.012));
    const double s = std::tanh(1.3 * (thump + clatter + exhaust));
    out[i] = static_cast<float>((s - dc(s)) * attackRelease(t, n.dur, 0.05, 0.1) * 0.6);
  }
  return out;
}

// A car's horn: a square-ish buzz through a horn's bright formant, sounding at once; a bigger
// (lower) horn has a lower formant and takes a little longer to speak. Two notes make the two tones.
Voice horn(const Note& n) {
  Voice out = samples(n.dur + 0.03);
  const double formant = std::clamp(6 * n.freq, 400.0, 2600.0);
  std::vector<double> w(harmonicCount(n.freq, 9000, 60));
  for (std::size_t h = 1; h <= w.size(); ++h) {
    const double hf = n.freq * static_cast<double>(h);
    w[h - 1] = (h % 2 ? 1.0 : 0.2) / static_cast<double>(h) * (0.3 + peak(hf, formant, formant * 0.5)) /
               (1 + std::pow(hf / 6000, 4));
  }
  const double attack = 0.006 + 2 / n.freq;
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    phase = advance(phase, glidePitch(n, t) * (1 - 0.02 * std::exp(-t / 0.012)));
    const double s = std::tanh(2 * harmonics(phase, w)) * 0.5;
    out[i] = static_cast<float>(s * attackRelease(t, n.dur, attack, 0.03));
  }
  return out;
}

// One blade passing: a low thump (the note's pitch, or a default) and the swish of cut air. The
// thump is three whole cycles under a smooth window, so a row of them adds up to no offset.
Voice rotor(const Note& n) {
  Voice out = samples(n.dur + 0.05);
  Noise noise = noiseFor(n);
  Resonator swish(550, 450);
  const double thumpFreq = n.freq > 0 ? n.freq : 70, thumpLength = 3 / thumpFreq;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    const double window = t < thumpLength ? 0.5 - 0.5 * std::cos(kTwoPi * t / thumpLength) : 0;
    const double thump = std::sin(kTwoPi * thumpFreq * t) * window;
    const double air = t < n.dur ? std::pow(std::sin(kPi * t / n.dur), 2) : 0;
    out[i] = static_cast<float>((thump * 0.7 + swish(noise.next()) * 2.5 * air) * 0.6);
  }
  return out;
}

// Burning gas: a band of noise around the note's pitch (a glide moves it, as a rocket lifting off),
// flickering, with crackle.
Voice roar(const Note& n) {
  Voice out = samples(n.dur + 0.3);
  Noise noise = noiseFor(n);
  Resonator band(300, 300), pop(2500, 2000);
  LowPass body(300), flicker(10), drift(20);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), white = noise.next();
    const double centre = n.freq > 0 ? glidePitch(n, t) : 300;
    if (i % 64 == 0) band.tune(centre, centre * 1.2);
    const double crackle = pop(std::fabs(white) > 0.9985 ? white * 4 : 0);
    const double s = (band(white) * 2 + body(white) * 1.5 + crackle) * (1 + 0.6 * flicker(noise.next()));
    // Noise this low wanders: keep what is below hearing out, or the clip sits off centre.
    out[i] = static_cast<float>((s - drift(s)) * attackRelease(t, n.dur, 0.15, 0.3) * 0.6);
  }
  return out;
}

// An airliner flying past: the turbines' whine (the note, gliding down as it passes) over the
// jets' broad roar, swelling and fading.
Voice jet(const Note& n) {
  Voice out = samples(n.dur + 0.2);
  Noise noise = noiseFor(n);
  LowPass roar1(1200), roar2(1200), drift(20);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    const double pass = std::pow(std::sin(kPi * std::min(1.0, t / (n.dur + 0.2))), 1.2);
    phase = advance(phase, glidePitch(n, t));
    const double whine = std::sin(phase) + 0.3 * std::sin(2 * phase);
    const double air = roar2(roar1(noise.next()));
    out[i] = static_cast<float>(pass * (0.2 * whine + 3 * (air - drift(air))));
  }
  return out;
}

namespace {

struct Partial {
  double ratio, amp, decay;
};

// A struck piece of metal: inharmonic partials ringing down, and the clang of the strike.
Voice struckMetal(const Note& n, const std::vector<Partial>& partials, double clangCentre) {
  double longest = 0;
  for (const auto& p : partials) longest = std::max(longest, p.decay);
  Voice out = samples(longest * 6);
  Noise noise = noiseFor(n);
  Resonator clang(clangCentre, clangCentre * 0.6);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double s = 0;
    for (const auto& p : partials)
      if (p.ratio * n.freq < 16000) s += p.amp * std::exp(-t / p.decay) * std::sin(kTwoPi * n.freq * p.ratio * t);
    s += clang(noise.next()) * 1.2 * std::exp(-t / 0.002);
    out[i] = static_cast<float>(s * std::min(1.0, t / 0.001) * 0.4);
  }
  return out;
}

}  // namespace

// A bicycle's dome bell: two near partials beat against each other into its shimmer.
Voice bikebell(const Note& n) {
  static const std::vector<Partial> partials{{1, 1, 0.3}, {1.012, 0.8, 0.3}, {2.76, 0.5, 0.14}, {5.4, 0.25, 0.06}};
  return struckMetal(n, partials, 6000);
}

// A ship's bronze bell: the hum an octave below, the minor third, the fifth and the nominal above.
Voice shipbell(const Note& n) {
  static const std::vector<Partial> partials{{0.5, 0.55, 0.32}, {1, 1, 0.28},      {1.19, 0.6, 0.22}, {1.5, 0.3, 0.16},
                                             {2, 0.7, 0.14},    {2.51, 0.3, 0.09}, {3.01, 0.2, 0.07}, {4.1, 0.1, 0.04}};
  return struckMetal(n, partials, 3000);
}

// A sonar ping: a pure tone that chirps down a hair and rings (the room's reverb gives the echo).
Voice sonar(const Note& n) {
  const double tau = n.dur;
  Voice out = samples(tau * 6);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    phase = advance(phase, n.freq * (1 + 0.015 * std::exp(-t / 0.04)));
    out[i] = static_cast<float>((std::sin(phase) + 0.04 * std::sin(2 * phase)) * std::exp(-t / tau) *
                                std::min(1.0, t / 0.004) * 0.5);
  }
  return out;
}

}  // namespace assetgen::voices
