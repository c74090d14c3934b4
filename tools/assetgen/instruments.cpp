#include "instruments.h"

#include <map>
#include <string>

#include "dsp.h"
#include "voices.h"

namespace assetgen {

namespace {

struct Instrument {
  bool pitched;
  voices::Voice (*play)(const Note&);
};

const std::map<std::string, Instrument>& instruments() {
  using namespace voices;
  static const std::map<std::string, Instrument> table{
      {"bell", {true, bell}},
      {"marimba", {true, marimba}},
      {"pluck", {true, pluck}},
      {"brass", {true, brass}},
      {"pad", {true, pad}},
      {"bass", {true, bass}},
      {"sweep", {true, sweep}},
      {"kick", {false, kick}},
      {"snare", {false, snare}},
      {"hat", {false, hat}},
      {"splash", {false, splash}},
      {"violin", {true, violin}},
      {"cello", {true, cello}},
      {"flute", {true, flute}},
      {"bagpipes", {true, bagpipes}},
      {"trumpet", {true, trumpet}},
      {"frenchhorn", {true, frenchhorn}},
      {"bongo", {true, bongo}},
      {"tabla", {true, tabla}},
      {"tom", {true, tom}},
      {"cymbal", {false, cymbal}},
      {"sitar", {true, sitar}},
      {"banjo", {true, banjo}},
      {"guitar", {true, guitar}},
      {"piano", {true, piano}},
      {"organ", {true, organ}},
      {"xylophone", {true, xylophone}},
      {"engine", {true, engine}},
      {"horn", {true, horn}},
      {"rotor", {false, rotor}},
      {"roar", {false, roar}},
      {"jet", {true, jet}},
      {"bikebell", {true, bikebell}},
      {"shipbell", {true, shipbell}},
      {"sonar", {true, sonar}},
  };
  return table;
}

}  // namespace

bool knownInstrument(const std::string& name) { return instruments().count(name) > 0; }

bool pitchedInstrument(const std::string& name) {
  auto it = instruments().find(name);
  return it != instruments().end() && it->second.pitched;
}

std::vector<float> voice(const Note& n) {
  auto v = instruments().at(n.instrument).play(n);
  dsp::taperEnd(v, 0.01);
  return v;
}

namespace voices {

using namespace dsp;

Voice bell(const Note& n) {
  static const double ratio[] = {1, 2, 3, 4.16, 5.43};
  static const double amp[] = {1, 0.5, 0.25, 0.14, 0.06};
  static const double decay[] = {1, 0.55, 0.35, 0.2, 0.12};
  Voice out = samples(n.dur * 5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double s = 0;
    for (int p = 0; p < 5; ++p)
      s += amp[p] * std::exp(-t / (n.dur * decay[p])) * std::sin(kTwoPi * n.freq * ratio[p] * t);
    out[i] = static_cast<float>(s * std::min(1.0, t / 0.003) * 0.5);
  }
  return out;
}

Voice marimba(const Note& n) {
  const double tau = std::max(0.15, n.dur * 0.5), f = n.freq;
  Voice out = samples(tau * 5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double s = std::exp(-t / tau) * std::sin(kTwoPi * f * t) +
               0.25 * std::exp(-t / (tau * 0.15)) * std::sin(kTwoPi * f * 4 * t) +
               0.05 * std::exp(-t / 0.01) * std::sin(kTwoPi * f * 9.9 * t);
    out[i] = static_cast<float>(s * std::min(1.0, t / 0.002) * 0.6);
  }
  return out;
}

Voice pluck(const Note& n) {
  const double tau = std::max(0.2, n.dur * 0.7);
  Voice out = samples(tau * 5);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double s = 0;
    for (int h = 1; h <= 6; ++h) s += std::exp(-t * std::pow(h, 0.8) / tau) * std::sin(kTwoPi * n.freq * h * t) / h;
    out[i] = static_cast<float>(s * std::min(1.0, t / 0.002) * 0.45);
  }
  return out;
}

Voice brass(const Note& n) {
  Voice out = samples(n.dur + 0.12);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double env = attackRelease(t, n.dur, 0.035, 0.12);
    double vib = t > 0.15 ? 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) : 1;
    phase += kTwoPi * n.freq * vib / kSampleRate;
    double s = 0;
    for (int h = 1; h <= 9; ++h) s += std::pow(env, 0.4 + 0.25 * h) * std::sin(phase * h) / h;
    out[i] = static_cast<float>(s * env * 0.35);
  }
  return out;
}

Voice pad(const Note& n) {
  const double f = n.freq;
  Voice out = samples(n.dur + 0.35);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double env = attackRelease(t, n.dur, 0.09, 0.35), s = 0;
    for (int h = 1; h <= 7; h += 2)
      s += (std::sin(kTwoPi * f * 1.003 * h * t) + std::sin(kTwoPi * f * 0.997 * h * t)) / (h * h);
    out[i] = static_cast<float>(s * env * 0.22);
  }
  return out;
}

Voice bass(const Note& n) {
  const double f = n.freq;
  Voice out = samples(n.dur + 0.06);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double env = attackRelease(t, n.dur, 0.006, 0.06) * std::exp(-t / std::max(0.2, n.dur * 0.9));
    out[i] = static_cast<float>(
        env * (std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2 * f * t) + 0.1 * std::sin(kTwoPi * 3 * f * t)) *
        0.55);
  }
  return out;
}

Voice sweep(const Note& n) {
  Voice out = samples(n.dur + 0.06);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    phase += kTwoPi * glidePitch(n, t) / kSampleRate;
    double env = attackRelease(t, n.dur, 0.005, 0.06) * std::exp(-t / (n.dur * 0.8));
    out[i] = static_cast<float>(env * (std::sin(phase) + 0.2 * std::sin(2 * phase)) * 0.6);
  }
  return out;
}

Voice kick(const Note&) {
  Voice out = samples(0.4);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    phase += kTwoPi * (48 + 90 * std::exp(-t / 0.03)) / kSampleRate;
    out[i] = static_cast<float>(std::sin(phase) * std::exp(-t / 0.12) * 0.8);
  }
  return out;
}

Voice snare(const Note& n) {
  Noise noise = noiseFor(n);
  Voice out = samples(0.3);
  double prev = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), w = noise.next();
    out[i] = static_cast<float>(
        ((w - prev) * 0.5 * std::exp(-t / 0.05) + 0.4 * std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.04)) * 0.5);
    prev = w;
  }
  return out;
}

Voice hat(const Note& n) {
  Noise noise = noiseFor(n);
  Voice out = samples(0.12);
  double prev = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i), w = noise.next();
    out[i] = static_cast<float>((w - prev) * 0.5 * std::exp(-t / 0.025) * 0.5);
    prev = w;
  }
  return out;
}

Voice splash(const Note& n) {
  Noise noise = noiseFor(n);
  Voice out = samples(n.dur + 0.3);
  double lp = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    double cutoff = 0.05 + 0.4 * std::exp(-t / (n.dur * 0.4));
    lp += cutoff * (noise.next() - lp);
    double env = attackRelease(t, n.dur, 0.01, 0.3) * std::exp(-t / (n.dur * 0.6));
    double bubble = std::sin(kTwoPi * (n.freq > 0 ? n.freq : 600) * (1 + 2 * t) * t) * std::exp(-t / 0.08) * 0.3;
    out[i] = static_cast<float>((lp * 1.8 + bubble) * env);
  }
  return out;
}

}  // namespace voices

}  // namespace assetgen
