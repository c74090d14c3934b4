#include "synth.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace assetgen {

double pitchToFreq(const std::string& pitch) {
  if (pitch == "x") return 0;
  static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (pitch.size() < 2 || !base.count(pitch[0])) throw SourceError("bad pitch \"" + pitch + "\"");
  int semis = base.at(pitch[0]);
  std::size_t i = 1;
  if (pitch[i] == '#') ++semis, ++i;
  else if (pitch[i] == 'b') --semis, ++i;
  int octave = 0;
  std::size_t used = 0;
  try {
    octave = std::stoi(pitch.substr(i), &used);
  } catch (...) {
    throw SourceError("bad pitch \"" + pitch + "\"");
  }
  // Octaves 0..8: what an instrument can play, and what keeps a string's delay line small.
  if (i + used != pitch.size() || octave < 0 || octave > 8) throw SourceError("bad pitch \"" + pitch + "\"");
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
    if (pitchedInstrument(n.instrument) && (n.freq <= 0 || (glide != std::string::npos && n.freq2 <= 0)))
      throw SourceError("note \"" + tok + "\": " + n.instrument + " needs a pitch, not x");
    std::size_t star = timing.find('*');
    std::string vel = star == std::string::npos ? "" : timing.substr(star + 1);
    timing = timing.substr(0, star);
    std::size_t sep = timing.find(':');
    if (sep == std::string::npos) throw SourceError("note \"" + tok + "\" needs @start:duration");
    try {
      if (!vel.empty()) n.vel = std::stod(vel);
      n.start = std::stod(timing.substr(0, sep));
      n.dur = std::stod(timing.substr(sep + 1));
    } catch (...) {
      throw SourceError("bad timing in note \"" + tok + "\"");
    }
    if (n.dur <= 0 || n.start < 0) throw SourceError("note \"" + tok + "\" needs a start from 0 and a duration");
    out.push_back(n);
  }
  return out;
}

void renderNote(std::vector<float>& buf, const Note& n, bool wrap) {
  const std::vector<float> sound = voice(n);
  const long len = static_cast<long>(sound.size());
  const long start = static_cast<long>(n.start * kSampleRate);
  const long size = static_cast<long>(buf.size());
  if (!wrap && start + len > size) buf.resize(static_cast<std::size_t>(start + len), 0.f);
  for (long i = 0; i < len; ++i) {
    long at = start + i;
    if (wrap) at = ((at % size) + size) % size;
    buf[static_cast<std::size_t>(at)] += static_cast<float>(sound[static_cast<std::size_t>(i)] * n.vel);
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
          if (n.freq <= 0 && pitchedInstrument(n.instrument))
            throw SourceError(label + ": " + n.instrument + " needs a pitch, not x");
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
