/*
 * Turns a note into samples by looking its instrument's name up in one table, which says whether
 * the soundfont or a synthesis function plays it. The same table answers the questions about
 * names: whether one is known, needs a pitch, or comes from the soundfont. Whichever way the sound
 * is made, it passes through the same taper at its end. Two of the synthesised voices, a gliding
 * tone and a splash of filtered noise, are written out at the bottom.
 */
#include "instruments.h"

#include <map>
#include <string>

#include "dsp.h"
#include "soundfont.h"
#include "voices.h"

namespace assetgen {

namespace {

int toms(double f) {
  // From the low floor tom up to the high tom, by the note's pitch.
  static const std::pair<double, int> keys[] = {{100, 41}, {130, 43}, {165, 45}, {200, 47}, {250, 48}};
  // The bounds rise, so the first one above f decides: 120 Hz is not below 100 but is below 130,
  // giving key 43. From 250 Hz up no bound matches and the highest key is used.
  for (const auto& [below, key] : keys)
    if (f < below) return key;
  return 50;
}
int bongos(double f) { return f >= 400 ? 60 : 61; }
// These drums have one key each, so the pitch is ignored; the parameter is there to fit the key
// function's type.
int kickKey(double) { return 36; }
int snareKey(double) { return 38; }
int hatKey(double) { return 42; }
int crashKey(double) { return 49; }

// Each instrument from the soundfont (a General MIDI program, or a drum on the percussion channel),
// or, for what the soundfont has no sound for, from our own synthesis.
struct Instrument {
  bool pitched;
  // This pointer alone decides who plays: when it is set, the sound field is ignored.
  voices::Voice (*play)(const Note&);  // our own; null for the soundfont's
  soundfont::Sound sound;
};

// Programs count from 0, so the piano is 0 rather than 1.
Instrument gm(int program) { return {true, nullptr, {program, false, nullptr}}; }
Instrument drum(bool pitched, int (*key)(double)) { return {pitched, nullptr, {0, true, key}}; }
Instrument own(bool pitched, voices::Voice (*play)(const Note&)) { return {pitched, play, {}}; }

const std::map<std::string, Instrument>& instruments() {
  using namespace voices;
  // Built once, on the first call; later calls share it read-only.
  static const std::map<std::string, Instrument> table{
      {"bell", gm(9)},  // glockenspiel
      {"marimba", gm(12)},
      {"brass", gm(61)},  // brass section
      {"pad", gm(89)},    // warm pad
      {"bass", gm(32)},   // acoustic bass
      {"sweep", own(true, sweep)},
      {"kick", drum(false, kickKey)},
      {"snare", drum(false, snareKey)},
      {"hat", drum(false, hatKey)},
      {"splash", own(false, splash)},
      {"violin", gm(40)},
      {"cello", gm(42)},
      {"flute", gm(73)},
      {"bagpipes", gm(109)},
      {"trumpet", gm(56)},
      {"frenchhorn", gm(60)},
      {"bongo", drum(true, bongos)},
      {"tabla", own(true, tabla)},
      {"tom", drum(true, toms)},
      {"cymbal", drum(false, crashKey)},
      {"sitar", gm(104)},
      {"banjo", gm(105)},
      {"guitar", gm(25)},  // steel-string acoustic
      {"piano", gm(0)},
      // The soundfont's drawbar organ sounds one and two octaves under its keys.
      {"organ", own(true, organ)},
      {"xylophone", gm(13)},
      {"engine", own(true, engine)},
      {"diesel", own(true, diesel)},
      {"horn", own(true, horn)},
      {"rotor", own(false, rotor)},
      {"roar", own(false, roar)},
      {"jet", own(true, jet)},
      {"bikebell", own(true, bikebell)},
      {"shipbell", own(true, shipbell)},
      {"sonar", own(true, sonar)},
      {"catroar", own(true, catroar)},
      {"grunt", own(true, grunt)},
      {"growl", own(true, growl)},
      {"rasp", own(true, rasp)},
      {"chirp", own(true, chirp)},
      {"purr", own(true, purr)},
      {"trunk", own(true, trunk)},
      {"hum", own(true, hum)},
      {"wheeze", own(true, wheeze)},
      {"bark", own(true, bark)},
      {"hoot", own(true, hoot)},
      {"scream", own(true, scream)},
      {"breath", own(false, breath)},
      {"snort", own(false, snort)},
      {"hiss", own(false, hiss)},
      {"snap", own(false, snap)},
  };
  return table;
}

}  // namespace

bool knownInstrument(const std::string& name) { return instruments().count(name) > 0; }

bool pitchedInstrument(const std::string& name) {
  auto it = instruments().find(name);
  // An unknown name gives false, not an error.
  return it != instruments().end() && it->second.pitched;
}

bool fromSoundfont(const std::string& name) {
  auto it = instruments().find(name);
  return it != instruments().end() && it->second.play == nullptr;
}

std::string madeWith(const std::string& name) {
  // Unlike the lookups above, at() throws for an unknown name, so names have to be checked
  // beforehand.
  const Instrument& i = instruments().at(name);
  if (i.play) return name + "=synth";
  if (i.sound.drums) return name + "=gm-drums";
  return name + "=gm:" + std::to_string(i.sound.program);
}

std::vector<float> voice(const Note& n) {
  const Instrument& i = instruments().at(n.instrument);
  auto v = i.play ? i.play(n) : soundfont::play(n, i.sound);
  dsp::taperEnd(v, 0.01);
  return v;
}

namespace voices {

using namespace dsp;

Voice sweep(const Note& n) {
  Voice out = samples(n.dur + 0.06);
  double phase = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const double t = timeAt(i);
    // The phase is summed step by step because the pitch moves; computing it from the current
    // pitch times t would bend the glide.
    phase += kTwoPi * glidePitch(n, t) / kSampleRate;
    // The decay is tied to the note's length, which must be above zero: by t = dur it has fallen
    // to exp(-1.25), about 0.29.
    double env = attackRelease(t, n.dur, 0.005, 0.06) * std::exp(-t / (n.dur * 0.8));
    out[i] = static_cast<float>(env * (std::sin(phase) + 0.2 * std::sin(2 * phase)) * 0.6);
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
    // One-pole low-pass over the noise; its coefficient falls from 0.45 towards 0.05, so the
    // splash starts bright and grows dull.
    lp += cutoff * (noise.next() - lp);
    double env = attackRelease(t, n.dur, 0.01, 0.3) * std::exp(-t / (n.dur * 0.6));
    // A splash may come without a pitch, hence the 600 Hz fallback. The factor (1 + 2t) makes the
    // bubble rise: its momentary frequency is f(1 + 4t), so 600 Hz has become 840 Hz after 0.1 s.
    double bubble = std::sin(kTwoPi * (n.freq > 0 ? n.freq : 600) * (1 + 2 * t) * t) * std::exp(-t / 0.08) * 0.3;
    out[i] = static_cast<float>((lp * 1.8 + bubble) * env);
  }
  return out;
}

}  // namespace voices

}  // namespace assetgen
