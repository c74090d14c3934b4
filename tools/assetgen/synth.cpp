#include "synth.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace assetgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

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

// How long after its start a note still sounds, in seconds.
double soundingLength(const Note& n) {
  const std::string& k = n.instrument;
  if (k == "bell") return n.dur * 5;
  if (k == "marimba") return std::max(0.15, n.dur * 0.5) * 5;
  if (k == "pluck") return std::max(0.2, n.dur * 0.7) * 5;
  if (k == "brass") return n.dur + 0.12;
  if (k == "pad") return n.dur + 0.35;
  if (k == "bass") return n.dur + 0.06;
  if (k == "sweep") return n.dur + 0.06;
  if (k == "kick") return 0.4;
  if (k == "snare") return 0.3;
  if (k == "hat") return 0.12;
  if (k == "splash") return n.dur + 0.3;
  return n.dur;
}

double attackRelease(double t, double dur, double attack, double release) {
  double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
  double r = t <= dur ? 1.0 : std::max(0.0, 1.0 - (t - dur) / release);
  return a * r;
}

}  // namespace

static const std::set<std::string>& instruments() {
  static const std::set<std::string> names{"bell", "marimba", "pluck", "brass", "pad", "bass",
                                           "sweep", "kick", "snare", "hat", "splash"};
  return names;
}

bool knownInstrument(const std::string& name) { return instruments().count(name) > 0; }

double pitchToFreq(const std::string& pitch) {
  if (pitch == "x") return 0;
  static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (pitch.size() < 2 || !base.count(pitch[0])) throw SourceError("bad pitch \"" + pitch + "\"");
  int semis = base.at(pitch[0]);
  std::size_t i = 1;
  if (pitch[i] == '#') ++semis, ++i;
  else if (pitch[i] == 'b') --semis, ++i;
  int octave = 0;
  try {
    octave = std::stoi(pitch.substr(i));
  } catch (...) {
    throw SourceError("bad pitch \"" + pitch + "\"");
  }
  int midi = (octave + 1) * 12 + semis;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

std::vector<Note> parseNotes(const std::string& text, const std::string& defaultInstrument) {
  std::vector<Note> out;
  std::istringstream in(text);
  std::string tok;
  while (in >> tok) {
    Note n;
    n.instrument = defaultInstrument;
    std::size_t colon = tok.find(':');
    std::size_t at = tok.find('@');
    if (at == std::string::npos) throw SourceError("note \"" + tok + "\" needs @start:duration");
    if (colon != std::string::npos && colon < at) {
      n.instrument = tok.substr(0, colon);
      tok = tok.substr(colon + 1);
      at = tok.find('@');
    }
    if (!knownInstrument(n.instrument)) throw SourceError("unknown instrument \"" + n.instrument + "\"");
    std::string pitch = tok.substr(0, at), timing = tok.substr(at + 1);
    std::size_t glide = pitch.find('>');
    n.freq = pitchToFreq(pitch.substr(0, glide));
    if (glide != std::string::npos) n.freq2 = pitchToFreq(pitch.substr(glide + 1));
    std::size_t star = timing.find('*');
    if (star != std::string::npos) {
      n.vel = std::stod(timing.substr(star + 1));
      timing = timing.substr(0, star);
    }
    std::size_t sep = timing.find(':');
    if (sep == std::string::npos) throw SourceError("note \"" + tok + "\" needs @start:duration");
    try {
      n.start = std::stod(timing.substr(0, sep));
      n.dur = std::stod(timing.substr(sep + 1));
    } catch (...) {
      throw SourceError("bad timing in note \"" + tok + "\"");
    }
    if (n.dur <= 0) throw SourceError("note \"" + tok + "\" has no duration");
    out.push_back(n);
  }
  return out;
}

void renderNote(std::vector<float>& buf, const Note& n, bool wrap) {
  const long len = static_cast<long>(soundingLength(n) * kSampleRate);
  const long start = static_cast<long>(n.start * kSampleRate);
  const long size = static_cast<long>(buf.size());
  if (!wrap && start + len > size) buf.resize(static_cast<std::size_t>(start + len), 0.f);
  const std::string& k = n.instrument;
  const double f = n.freq, dur = n.dur, v = n.vel;
  Noise noise(static_cast<std::uint32_t>(n.start * 1000 + f * 7 + 1));
  double phase = 0, lp = 0, prev = 0;
  for (long i = 0; i < len; ++i) {
    const double t = static_cast<double>(i) / kSampleRate;
    double s = 0;
    if (k == "bell") {
      static const double ratio[] = {1, 2, 3, 4.16, 5.43};
      static const double amp[] = {1, 0.5, 0.25, 0.14, 0.06};
      static const double decay[] = {1, 0.55, 0.35, 0.2, 0.12};
      for (int p = 0; p < 5; ++p) s += amp[p] * std::exp(-t / (dur * decay[p])) * std::sin(kTwoPi * f * ratio[p] * t);
      s *= std::min(1.0, t / 0.003) * 0.5;
    } else if (k == "marimba") {
      double tau = std::max(0.15, dur * 0.5);
      s = std::exp(-t / tau) * std::sin(kTwoPi * f * t) + 0.25 * std::exp(-t / (tau * 0.15)) * std::sin(kTwoPi * f * 4 * t) +
          0.05 * std::exp(-t / 0.01) * std::sin(kTwoPi * f * 9.9 * t);
      s *= std::min(1.0, t / 0.002) * 0.6;
    } else if (k == "pluck") {
      double tau = std::max(0.2, dur * 0.7);
      for (int h = 1; h <= 6; ++h) s += std::exp(-t * std::pow(h, 0.8) / tau) * std::sin(kTwoPi * f * h * t) / h;
      s *= std::min(1.0, t / 0.002) * 0.45;
    } else if (k == "brass") {
      double env = attackRelease(t, dur, 0.035, 0.12);
      double vib = t > 0.15 ? 1 + 0.004 * std::sin(kTwoPi * 5.5 * t) : 1;
      phase += kTwoPi * f * vib / kSampleRate;
      for (int h = 1; h <= 9; ++h) s += std::pow(env, 0.4 + 0.25 * h) * std::sin(phase * h) / h;
      s *= env * 0.35;
    } else if (k == "pad") {
      double env = attackRelease(t, dur, 0.09, 0.35);
      for (int h = 1; h <= 7; h += 2)
        s += (std::sin(kTwoPi * f * 1.003 * h * t) + std::sin(kTwoPi * f * 0.997 * h * t)) / (h * h);
      s *= env * 0.22;
    } else if (k == "bass") {
      double env = attackRelease(t, dur, 0.006, 0.06) * std::exp(-t / std::max(0.2, dur * 0.9));
      s = env * (std::sin(kTwoPi * f * t) + 0.35 * std::sin(kTwoPi * 2 * f * t) + 0.1 * std::sin(kTwoPi * 3 * f * t)) * 0.55;
    } else if (k == "sweep") {
      double target = n.freq2 > 0 ? n.freq2 : f;
      double ff = f * std::pow(target / f, std::min(1.0, t / dur));
      phase += kTwoPi * ff / kSampleRate;
      double env = attackRelease(t, dur, 0.005, 0.06) * std::exp(-t / (dur * 0.8));
      s = env * (std::sin(phase) + 0.2 * std::sin(2 * phase)) * 0.6;
    } else if (k == "kick") {
      phase += kTwoPi * (48 + 90 * std::exp(-t / 0.03)) / kSampleRate;
      s = std::sin(phase) * std::exp(-t / 0.12) * 0.8;
    } else if (k == "snare") {
      double w = noise.next();
      s = ((w - prev) * 0.5 * std::exp(-t / 0.05) + 0.4 * std::sin(kTwoPi * 190 * t) * std::exp(-t / 0.04)) * 0.5;
      prev = w;
    } else if (k == "hat") {
      double w = noise.next();
      s = (w - prev) * 0.5 * std::exp(-t / 0.025) * 0.5;
      prev = w;
    } else if (k == "splash") {
      double cutoff = 0.05 + 0.4 * std::exp(-t / (dur * 0.4));
      lp += cutoff * (noise.next() - lp);
      double env = attackRelease(t, dur, 0.01, 0.3) * std::exp(-t / (dur * 0.6));
      double bubble = std::sin(kTwoPi * (f > 0 ? f : 600) * (1 + 2 * t) * t) * std::exp(-t / 0.08) * 0.3;
      s = (lp * 1.8 + bubble) * env;
    }
    long at = start + i;
    if (wrap) at = ((at % size) + size) % size;
    buf[static_cast<std::size_t>(at)] += static_cast<float>(s * v);
  }
}

void addReverb(std::vector<float>& buf, double amount, bool wrap) {
  if (amount <= 0 || buf.empty()) return;
  const std::size_t n = buf.size();
  if (!wrap) buf.resize(n + kSampleRate, 0.f);
  const std::size_t total = buf.size();
  const int combs[] = {1309, 1636, 1813, 1927};
  const int allpass[] = {221, 75};
  // In a loop the echoes of the end belong at the start: run the loop three times and keep the last.
  const int passes = wrap ? 3 : 1;
  std::vector<float> wet(total, 0.f);
  std::vector<std::vector<float>> combBuf;
  for (int d : combs) combBuf.emplace_back(static_cast<std::size_t>(d), 0.f);
  std::vector<std::vector<float>> apBuf;
  for (int d : allpass) apBuf.emplace_back(static_cast<std::size_t>(d), 0.f);
  std::vector<std::size_t> ci(4, 0), ai(2, 0);
  for (int pass = 0; pass < passes; ++pass) {
    for (std::size_t i = 0; i < total; ++i) {
      double x = buf[i], y = 0;
      for (int c = 0; c < 4; ++c) {
        float& slot = combBuf[c][ci[c]];
        double out = slot;
        slot = static_cast<float>(x + out * 0.77);
        ci[c] = (ci[c] + 1) % combBuf[c].size();
        y += out;
      }
      y *= 0.25;
      for (int a = 0; a < 2; ++a) {
        float& slot = apBuf[a][ai[a]];
        double out = slot - 0.7 * y;
        slot = static_cast<float>(y + 0.7 * out);
        ai[a] = (ai[a] + 1) % apBuf[a].size();
        y = out;
      }
      if (pass == passes - 1) wet[i] = static_cast<float>(y);
    }
  }
  for (std::size_t i = 0; i < total; ++i) buf[i] += static_cast<float>(wet[i] * amount);
  if (!wrap) {
    // Cut the tail where it has died away.
    std::size_t end = total;
    while (end > n && std::fabs(buf[end - 1]) < 1e-4f) --end;
    buf.resize(end);
  }
}

void normalise(std::vector<float>& buf, double peak) {
  float m = 0;
  for (float s : buf) m = std::max(m, std::fabs(s));
  if (m <= 0) return;
  const float g = static_cast<float>(peak / m);
  for (float& s : buf) s *= g;
}

void fadeEdges(std::vector<float>& buf, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(buf.size(), static_cast<std::size_t>(inSeconds * kSampleRate));
  const std::size_t out = std::min(buf.size(), static_cast<std::size_t>(outSeconds * kSampleRate));
  for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void writeWav(const fs::path& p, const std::vector<float>& buf) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(buf.size() * 2);
  out.write("RIFF", 4);
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(kSampleRate);
  u32(kSampleRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : buf) {
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    u16(static_cast<std::uint16_t>(v));
  }
}

std::vector<float> renderScore(const std::string& score, const std::string& label) {
  double tempo = 120;
  struct Track {
    std::string instrument;
    double volume;
    std::vector<std::vector<std::string>> bars;
  };
  std::vector<Track> tracks;
  double reverb = 0;
  std::istringstream lines(score);
  std::string line;
  int lineNo = 0;
  while (std::getline(lines, line)) {
    ++lineNo;
    line = trim(line);
    if (line.empty() || line[0] == '#') continue;
    std::istringstream in(line);
    std::string first;
    in >> first;
    std::string where = label + ":" + std::to_string(lineNo);
    if (first == "tempo") {
      in >> tempo;
      continue;
    }
    if (first == "file") continue;
    if (first == "reverb") {
      in >> reverb;
      continue;
    }
    Track t;
    std::string rest;
    in >> t.instrument >> t.volume;
    if (!knownInstrument(t.instrument)) throw SourceError(where + ": unknown instrument \"" + t.instrument + "\"");
    std::getline(in, rest);
    std::stringstream barText(rest);
    std::string bar;
    std::getline(barText, bar, '|');  // what stands before the first bar line
    while (std::getline(barText, bar, '|')) {
      std::istringstream steps(bar);
      std::vector<std::string> tok;
      std::string s;
      while (steps >> s) tok.push_back(s);
      if (!tok.empty()) t.bars.push_back(tok);
    }
    if (t.bars.empty()) throw SourceError(where + ": a track needs bars between | signs");
    tracks.push_back(std::move(t));
  }
  if (tracks.empty()) throw SourceError(label + ": the score has no track");
  const std::size_t bars = tracks[0].bars.size();
  for (const auto& t : tracks)
    if (t.bars.size() != bars && bars % t.bars.size() != 0)
      throw SourceError(label + ": every track has the same number of bars, or a divisor of it to repeat");
  const double barSeconds = 4 * 60.0 / tempo;
  std::vector<float> buf(static_cast<std::size_t>(std::llround(bars * barSeconds * kSampleRate)), 0.f);
  for (const auto& t : tracks) {
    for (std::size_t b = 0; b < bars; ++b) {
      const auto& steps = t.bars[b % t.bars.size()];
      const double step = barSeconds / static_cast<double>(steps.size());
      for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string tok = steps[i];
        if (tok == "." || tok == "-") continue;
        double vel = t.volume;
        if (tok.back() == '!') vel *= 1.3, tok.pop_back();
        else if (tok.back() == '?') vel *= 0.6, tok.pop_back();
        std::size_t held = 1;
        while (i + held < steps.size() && steps[i + held] == "-") ++held;
        std::stringstream chord(tok);
        std::string pitch;
        while (std::getline(chord, pitch, '+')) {
          Note n;
          n.instrument = t.instrument;
          n.freq = pitchToFreq(pitch);
          n.start = (static_cast<double>(b) * barSeconds) + static_cast<double>(i) * step;
          n.dur = step * static_cast<double>(held);
          n.vel = vel;
          renderNote(buf, n, true);
        }
      }
    }
  }
  addReverb(buf, reverb, true);
  return buf;
}

}  // namespace assetgen
