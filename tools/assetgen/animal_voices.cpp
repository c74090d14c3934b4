#include "dsp.h"
#include "voices.h"

// The animals' calls, each from a source and a filter as a throat makes them: a train of glottal
// pulses (the note's pitch; rough with jitter, shimmer, alternate pulses for a subharmonic and a
// slow pulsing for a growl) and breath noise, through the formants of the animal's vocal tract,
// which move over the note as the mouth opens or closes.
namespace assetgen::voices {

using namespace dsp;

namespace {

struct Formant {
  double from, to, width, gain;  // Hz at the note's start and end, bandwidth, level
};

struct Call {
  std::vector<Formant> formants;
  double arch = 0;                     // semitones the pitch rises above its glide at mid-note
  double wobble = 0;                   // semitones of irregular pitch drift
  double peakAt = 0.3, endLevel = 0.5; // where the note is loudest, as a share of it, and how loud it ends
  double attack = 0.02, release = 0.08;
  double voice = 1;                    // the pulses
  double open = 0.5;                   // the open share of each cycle: shorter pulses sound brighter
  double drive = 0;                    // a brassy steepening of the pulses (a trunk's blare)
  double breath = 0;                   // noise through the same formants
  double direct = 0.15;                // the source heard past the formants: a broad, rough spectrum
  double bright = 3000;                // where the breath and that broad spectrum fall away (Hz)
  double jitter = 0, shimmer = 0, sub = 0;
  double pulseRate = 0, pulseDepth = 0;  // the rattle of a growl
  double band = 0, bandCentre = 3000, bandWidth = 3000;  // noise beside the formants (a hiss)
  double flutter = 0, flutterRate = 30;  // the noise flapping (nostrils, lips)
};

// The glottal flow over one cycle: opening, closing, then shut.
double flow(double phase, double open) {
  const double rise = 0.7 * open;
  if (phase < rise) return 0.5 - 0.5 * std::cos(kPi * phase / rise);
  if (phase < open) return std::cos(0.5 * kPi * (phase - rise) / (open - rise));
  return 0;
}

double shape(const Call& c, double x) {
  if (x < c.peakAt) return 0.35 + 0.65 * x / c.peakAt;
  return 1 - (1 - c.endLevel) * std::min(1.0, (x - c.peakAt) / (1 - c.peakAt));
}

Voice call(const Note& n, const Call& c) {
  Voice out = samples(n.dur + c.release + 0.02);
  Noise noise = noiseFor(n);
  std::vector<Resonator> tract;
  for (const auto& f : c.formants) tract.emplace_back(f.from, f.width);
  Resonator band(c.bandCentre, c.bandWidth);
  LowPass drift(4), flap(c.flutterRate), dc(25), dull1(c.bright), dull2(c.bright);
  double phase = 0, prevFlow = 0, rate = 1, amp = 1, pulse = 0, wander = 0;
  long cycle = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), x = std::min(1.0, t / n.dur);
    if (i % 32 == 0)
      for (std::size_t k = 0; k < tract.size(); ++k) {
        const auto& f = c.formants[k];
        tract[k].tune(f.from + (f.to - f.from) * x, f.width);
      }
    wander = drift(noise.next() * 6);
    const double f0 = glidePitch(n, t) * std::pow(2.0, (c.arch * std::sin(kPi * x) + c.wobble * wander) / 12);
    double source = 0;
    if (f0 > 0) {
      phase += f0 * rate / kSampleRate;
      if (phase >= 1) {
        phase -= 1;
        ++cycle;
        const bool odd = cycle % 2 != 0;
        rate = (1 + c.jitter * noise.next()) * (odd ? 1 + 0.3 * c.sub : 1 - 0.3 * c.sub);
        amp = (1 + c.shimmer * noise.next()) * (odd ? 1 - c.sub : 1);
      }
      const double g = flow(phase, c.open);
      // The flow's slope excites the tract, normalised so every pitch drives it alike.
      double d = (g - prevFlow) * kSampleRate / (f0 * 12);
      prevFlow = g;
      if (c.drive > 0) d = std::tanh(c.drive * d) / std::tanh(c.drive);
      source = c.voice * amp * d + c.breath * dull1(noise.next()) * 2 * (0.35 + g);
    } else {
      source = c.breath * dull1(noise.next()) * 2;
    }
    if (c.pulseRate > 0) {
      pulse = std::fmod(pulse + c.pulseRate * (1 + 0.3 * wander) / kSampleRate, 1.0);
      source *= 1 - c.pulseDepth * (0.5 + 0.5 * std::cos(kTwoPi * pulse));
    }
    double s = c.direct * dull2(source);
    for (std::size_t k = 0; k < tract.size(); ++k) s += c.formants[k].gain * tract[k](source);
    if (c.band > 0) {
      const double flapping = c.flutter > 0 ? 1 - c.flutter + c.flutter * std::fabs(flap(noise.next()) * 8) : 1;
      s += c.band * band(noise.next()) * flapping;
    }
    const double env = attackRelease(t, n.dur, c.attack, c.release) * shape(c, x);
    out[i] = static_cast<float>((s - dc(s)) * env * 0.5);
  }
  return out;
}

// A big cat's tract, some 30 cm: formants about 580 Hz apart, the mouth open wide ("a") at first.
const std::vector<Formant> kOpenCat{
    {650, 330, 220, 1}, {1150, 780, 260, 0.7}, {2100, 1500, 350, 0.35}, {3000, 2400, 500, 0.2}};

}  // namespace

// A lion's or tiger's full roar: a rough, breathy voice swelling up in pitch and down again, the mouth
// closing over it (a-o-u).
Voice catroar(const Note& n) {
  static const Call c{.formants = kOpenCat, .arch = 7, .wobble = 1, .peakAt = 0.35, .endLevel = 0.3,
                      .attack = 0.08, .release = 0.2, .open = 0.4, .breath = 2, .direct = 0.3, .jitter = 0.1,
                      .shimmer = 0.35, .sub = 0.4, .pulseRate = 28, .pulseDepth = 0.35, .band = 0.4,
                      .bandCentre = 2000, .bandWidth = 3000};
  return call(n, c);
}

// A short exhaled grunt from deep in the chest: a lion's closing grunts, a hippo's honk, a jaguar's
// saw strokes.
Voice grunt(const Note& n) {
  static const Call c{.formants = {{550, 400, 250, 1}, {1100, 900, 300, 0.7},
                                   {2000, 1800, 450, 0.45}, {3000, 2800, 600, 0.25}},
                      .arch = 2, .wobble = 0.6, .peakAt = 0.2, .endLevel = 0.2, .attack = 0.015, .release = 0.06,
                      .open = 0.35, .breath = 1, .direct = 0.25, .jitter = 0.12, .shimmer = 0.4, .sub = 0.45};
  return call(n, c);
}

// A growl: a low voice that rattles (pulses some twenty times a second), with subharmonics and noise.
Voice growl(const Note& n) {
  static const Call c{.formants = {{450, 420, 200, 1}, {950, 900, 260, 0.6},
                                   {1800, 1700, 350, 0.3}, {2700, 2600, 500, 0.15}},
                      .wobble = 0.5, .peakAt = 0.6, .endLevel = 0.6, .attack = 0.1, .release = 0.15, .open = 0.5,
                      .breath = 1.6, .direct = 0.3, .jitter = 0.1, .shimmer = 0.4, .sub = 0.5, .pulseRate = 18,
                      .pulseDepth = 0.8, .band = 0.3, .bandCentre = 1500, .bandWidth = 2500};
  return call(n, c);
}

// A hoarse breath drawn in through the throat: the second half of a leopard's or jaguar's saw stroke.
Voice rasp(const Note& n) {
  static const Call c{.formants = {{700, 600, 300, 1}, {1400, 1200, 400, 0.7}, {2600, 2400, 600, 0.4}},
                      .peakAt = 0.5, .endLevel = 0.4, .attack = 0.02, .release = 0.04, .voice = 0.35, .open = 0.3,
                      .breath = 2.2, .jitter = 0.2, .shimmer = 0.5, .sub = 0.5};
  return call(n, c);
}

// Breathing in or out: noise through an open throat. Between the parts of a call, as real calls have.
Voice breath(const Note& n) {
  static const Call c{.formants = {{500, 450, 300, 1}, {1100, 1000, 400, 0.45}, {2200, 2000, 600, 0.2}},
                      .peakAt = 0.5, .endLevel = 0.4, .attack = 0.05, .release = 0.05, .voice = 0, .breath = 0.5,
                      .direct = 0.02};
  return call(n, c);
}

// A snort: a burst of air through the nose, the nostrils flapping.
Voice snort(const Note& n) {
  static const Call c{.formants = {{300, 250, 150, 0.8}, {1100, 900, 400, 0.5}, {2600, 2300, 800, 0.3}},
                      .peakAt = 0.08, .endLevel = 0.1, .attack = 0.004, .release = 0.05, .voice = 0, .breath = 1.6,
                      .band = 1.2, .bandCentre = 1800, .bandWidth = 2500, .flutter = 0.8, .flutterRate = 40};
  return call(n, c);
}

// A reptile's hiss: a long breath forced through the open jaws, rough in the throat.
Voice hiss(const Note& n) {
  static const Call c{.formants = {{700, 500, 400, 0.8}, {1800, 1500, 600, 0.7}, {3200, 3000, 900, 0.4}},
                      .peakAt = 0.2, .endLevel = 0.35, .attack = 0.04, .release = 0.15, .voice = 0, .breath = 1.5,
                      .bright = 6000, .band = 1.6, .bandCentre = 3000, .bandWidth = 3000, .flutter = 0.5,
                      .flutterRate = 20};
  return call(n, c);
}

// A cheetah's chirp: a bird-like yelp whose pitch leaps up and falls.
Voice chirp(const Note& n) {
  static const Call c{.formants = {{2200, 1800, 900, 1}, {4200, 3800, 1200, 0.4}},
                      .arch = 5, .wobble = 0.3, .peakAt = 0.3, .endLevel = 0.3, .attack = 0.01, .release = 0.03,
                      .open = 0.55, .breath = 0.15, .jitter = 0.01, .shimmer = 0.05};
  return call(n, c);
}

// A purr: the larynx clicking some 25 times a second (the note's pitch), in the breath out and in.
Voice purr(const Note& n) {
  static const Call c{.formants = {{350, 320, 250, 1}, {900, 850, 400, 0.7},
                                   {1800, 1700, 600, 0.5}, {2800, 2700, 800, 0.3}},
                      .wobble = 0.5, .peakAt = 0.5, .endLevel = 0.6, .attack = 0.1, .release = 0.1, .open = 0.12,
                      .breath = 2, .direct = 0.4, .jitter = 0.08, .shimmer = 0.25};
  return call(n, c);
}

// An elephant's trumpet: air blared through the trunk, the pulses steepened into a brassy buzz,
// wavering and rough.
Voice trunk(const Note& n) {
  static const Call c{.formants = {{700, 650, 500, 0.5}, {1400, 1300, 700, 1},
                                   {2600, 2500, 900, 1.2}, {4200, 4000, 1500, 1}},
                      .arch = 2, .wobble = 2, .peakAt = 0.15, .endLevel = 0.45, .attack = 0.03, .release = 0.12,
                      .open = 0.25, .drive = 10, .breath = 0.35, .direct = 0.6, .jitter = 0.05, .shimmer = 0.25,
                      .sub = 0.3};
  return call(n, c);
}

// A giraffe's soft hum: a low voice behind a closed mouth, mostly the nose's one low resonance.
Voice hum(const Note& n) {
  static const Call c{.formants = {{260, 250, 120, 1}, {1000, 1000, 300, 0.3}, {2200, 2200, 500, 0.2}},
                      .wobble = 0.4, .peakAt = 0.4, .endLevel = 0.6, .attack = 0.12, .release = 0.2, .open = 0.45,
                      .breath = 0.9, .direct = 0.05, .jitter = 0.02, .shimmer = 0.1};
  return call(n, c);
}

// A wheeze: a squeal of breath drawn in hard (a hippo's, a zebra's): a thin whistle over noise.
Voice wheeze(const Note& n) {
  static const Call c{.formants = {{1200, 1500, 300, 0.8}, {2800, 3200, 700, 0.5}},
                      .arch = 3, .wobble = 0.8, .peakAt = 0.6, .endLevel = 0.4, .attack = 0.03, .release = 0.04,
                      .voice = 0.3, .open = 0.7, .breath = 1.4, .jitter = 0.03};
  return call(n, c);
}

// A bark: a short harsh yelp, high and falling, the mouth wide (a zebra's "kwa").
Voice bark(const Note& n) {
  static const Call c{.formants = {{900, 700, 250, 1}, {1700, 1400, 300, 0.6}, {2900, 2600, 500, 0.3}},
                      .arch = 2, .wobble = 0.5, .peakAt = 0.2, .endLevel = 0.25, .attack = 0.01, .release = 0.04,
                      .open = 0.35, .breath = 0.7, .jitter = 0.07, .shimmer = 0.3, .sub = 0.4};
  return call(n, c);
}

// An ape's or monkey's hoot: a round "hoo" through pursed lips, breathy.
Voice hoot(const Note& n) {
  static const Call c{.formants = {{400, 330, 150, 1}, {850, 750, 250, 0.35}, {2500, 2400, 600, 0.08}},
                      .arch = 1.5, .wobble = 0.4, .peakAt = 0.45, .endLevel = 0.5, .attack = 0.02, .release = 0.05,
                      .open = 0.6, .breath = 1.3, .jitter = 0.03, .shimmer = 0.15, .sub = 0.1};
  return call(n, c);
}

// A scream: high, wide open and harsh, the voice breaking into chaos.
Voice scream(const Note& n) {
  static const Call c{.formants = {{1300, 1100, 500, 1}, {2300, 2000, 600, 0.8}, {3600, 3300, 900, 0.5}},
                      .arch = 3, .wobble = 1.2, .peakAt = 0.3, .endLevel = 0.5, .attack = 0.015, .release = 0.05,
                      .open = 0.35, .breath = 1.2, .direct = 0.3, .jitter = 0.15, .shimmer = 0.45, .sub = 0.5};
  return call(n, c);
}

// Jaws snapping shut: a hard click and the thud of the head.
Voice snap(const Note& n) {
  Voice out = samples(0.12);
  Noise noise = noiseFor(n);
  Resonator click(2000, 1500), thud(140, 60);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), hit = i < 10 ? 40.0 : 0.0;
    const double s = click(noise.next()) * 2.5 * std::exp(-t / 0.008) + thud(hit) * std::exp(-t / 0.03) * 3;
    out[i] = static_cast<float>(s * 0.5);
  }
  return out;
}

}  // namespace assetgen::voices
