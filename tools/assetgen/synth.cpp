/*
 * Turns note text and scores into mono sample buffers, shapes them, and writes and reads WAV
 * files. Notes come from parseNotes or from the bars of a score, both by way of pitchToFreq; voice
 * gives their samples and mix adds them at their start times. Reverb, fades, trimming and
 * levelling then change the buffer in place. A loop keeps its length and wraps what runs past its
 * end round to its start, while other clips grow to hold it.
 */
#include "synth.h"

#include <cmath>
#include <cstdint>
#include <deque>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "levels.h"
#include "soundfont.h"

namespace assetgen {

// Works through MIDI numbers, with A4 as 69 and 440 Hz: A is 9, so A4 is (4 + 1) * 12 + 9 = 69. An
// "x" gives 0, meaning no pitch, and the callers decide whether the instrument allows that.
double pitchToFreq(const std::string& pitch) {
  if (pitch == "x") return 0;
  static const std::map<char, int> base{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  if (pitch.size() < 2 || !base.count(pitch[0])) throw SourceError("bad pitch \"" + pitch + "\"");
  int semis = base.at(pitch[0]);
  std::size_t i = 1;
  // The size test above guarantees this character. The shift may cross an octave: Cb4 becomes 59,
  // the same key as B3.
  if (pitch[i] == '#') ++semis, ++i;
  else if (pitch[i] == 'b') --semis, ++i;
  int octave = 0;
  // Tells how much std::stoi read, so trailing characters are refused: in "C4x" it reads one
  // character, and 1 + 1 is not the length 3.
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
    // Only a colon ahead of the @ names an instrument; one after it parts start from duration.
    // Cutting the prefix shifts the text, so the @ is looked up again.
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
    // Besides being inaudible, a zero duration would be a divisor when soundfont::play works out a
    // glide.
    if (n.dur <= 0 || n.start < 0) throw SourceError("note \"" + tok + "\" needs a start from 0 and a duration");
    out.push_back(n);
  }
  return out;
}

namespace {

// Without wrap the buffer grows to hold the sound. With wrap its size is fixed and must not be 0:
// in a buffer of 1000 samples, 200 samples from 900 on put their last 100 at 0 to 99.
void mix(std::vector<float>& buf, const Note& n, const std::vector<float>& sound, bool wrap) {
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

}  // namespace

void renderNote(std::vector<float>& buf, const Note& n, bool wrap) { mix(buf, n, voice(n), wrap); }

// Four comb filters run side by side and are averaged, then two allpass filters in a row blur
// their echoes. The result is added to the dry sound, scaled by `amount`.
void addReverb(std::vector<float>& buf, double amount, bool wrap) {
  if (amount <= 0 || buf.empty()) return;
  const std::size_t n = buf.size();
  // Gives the echoes one second to ring on after the clip; the unused part is cut again at the
  // end.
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
        // Feedback below 1 makes the echoes die away: a click comes back from the first comb after
        // 1309 samples at full strength and after 2618 at 0.77 of it.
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
      // The wet signal is kept apart, because later passes must read the dry buffer unchanged.
      if (pass == passes - 1) wet[i] = static_cast<float>(y);
    }
  }
  for (std::size_t i = 0; i < total; ++i) buf[i] += static_cast<float>(wet[i] * amount);
  if (!wrap) {
    // Cut the tail where it has died away.
    std::size_t end = total;
    while (end > n && std::fabs(buf[end - 1]) < 1e-4f) --end;
    // `end` stops at `n`, so only the added tail is shortened, never the clip's own length.
    buf.resize(end);
  }
}

// The factor is 0 at the outermost sample on either side. Fades are cut to the buffer's length,
// and in a short clip they overlap and multiply. Lengths are counted at kSampleRate, so the buffer
// must have that rate.
void fadeEdges(std::vector<float>& buf, double inSeconds, double outSeconds) {
  const std::size_t in = std::min(buf.size(), static_cast<std::size_t>(inSeconds * kSampleRate));
  const std::size_t out = std::min(buf.size(), static_cast<std::size_t>(outSeconds * kSampleRate));
  for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

void writeWav(const fs::path& p, const std::vector<float>& buf, int rate) {
  fs::create_directories(p.parent_path());
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  if (!out) throw std::runtime_error("cannot write " + p.string());
  // Values go out in the machine's byte order, which is the one WAV wants on a little-endian
  // machine.
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const std::uint32_t bytes = static_cast<std::uint32_t>(buf.size() * 2);
  out.write("RIFF", 4);
  // The size counts what follows this field: 4 bytes of "WAVE", 24 of the format chunk and 8 of
  // the data header make 36, plus the samples.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(rate));
  u32(static_cast<std::uint32_t>(rate) * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(bytes);
  for (float s : buf) {
    // Clamping comes first, so a sample of 1.5 is stored as 32767 and does not wrap round to a
    // negative value.
    auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.f, 1.f) * 32767.f));
    u16(static_cast<std::uint16_t>(v));
  }
}

std::vector<float> readWav(const fs::path& p, int& rate) {
  const std::string data = readText(p);
  auto u32 = [&](std::size_t at) {
    std::uint32_t v = 0;
    // Putting the bytes together from the highest down reads little-endian data the same way on
    // any machine.
    for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]);
    return v;
  };
  auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(u32(at) & 0xffff); };
  if (data.size() < 12 || data.compare(0, 4, "RIFF") != 0 || data.compare(8, 4, "WAVE") != 0)
    throw std::runtime_error(p.string() + " is not a WAV file");
  // Stays 0 until a "fmt " chunk has been read, so a "data" chunk ahead of it is passed over.
  int channels = 0;
  for (std::size_t at = 12; at + 8 <= data.size();) {
    const std::string id = data.substr(at, 4);
    const std::size_t size = u32(at + 4), body = at + 8;
    if (body + std::min<std::size_t>(size, data.size() - body) > data.size()) break;
    if (id == "fmt " && size >= 16) {
      if (u16(body) != 1 || u16(body + 14) != 16) throw std::runtime_error(p.string() + ": not 16-bit PCM");
      channels = u16(body + 2);
      rate = static_cast<int>(u32(body + 4));
    } else if (id == "data" && channels > 0) {
      // Some writers leave the size unset when they stream: read what is there.
      const std::size_t bytes = std::min<std::size_t>(size, data.size() - body);
      // A frame holds one 16-bit sample per channel, 4 bytes in stereo; an incomplete frame at the
      // end is dropped.
      const std::size_t frames = bytes / (2 * static_cast<std::size_t>(channels));
      std::vector<float> out(frames, 0.f);
      for (std::size_t f = 0; f < frames; ++f) {
        double sum = 0;
        for (int c = 0; c < channels; ++c)
          sum += static_cast<std::int16_t>(u16(body + (f * static_cast<std::size_t>(channels) + static_cast<std::size_t>(c)) * 2));
        // Channels are averaged into one, and dividing by 32768 maps the lowest sample value to
        // exactly -1.
        out[f] = static_cast<float>(sum / channels / 32768.0);
      }
      return out;
    }
    // Chunks are padded to an even length: one of 5 bytes takes up 6.
    at = body + size + (size & 1);
  }
  throw std::runtime_error(p.string() + ": no PCM data");
}

namespace {

// Holds every peak under `ceiling`: the gain falls at once before a peak (3 ms ahead, so the
// dip is heard as loudness, not as a click) and recovers over some 50 ms. In a loop the end runs on
// into the start, so the gain joins at the seam.
void limit(std::vector<float>& buf, int rate, double ceiling, bool loop) {
  const long n = static_cast<long>(buf.size()), ahead = static_cast<long>(0.003 * rate);
  if (n == 0) return;
  // The gain that brings one sample down to the ceiling: 0.8 under a ceiling of 0.5 needs 0.625.
  // Positions outside the buffer wrap round in a loop and need no reduction otherwise.
  auto need = [&](long i) {
    if (loop) i = ((i % n) + n) % n;
    else if (i < 0 || i >= n) return 1.f;
    const float a = std::fabs(buf[static_cast<std::size_t>(i)]);
    return a > ceiling ? static_cast<float>(ceiling / a) : 1.f;
  };
  // The lowest need within ±ahead of each sample, by a sliding minimum.
  std::vector<float> gain(static_cast<std::size_t>(n), 1.f);
  // Holds positions in rising order with rising gains, so the front is the window's minimum. An
  // entry at the back that is no lower than a new one can go, since the new one stays in the
  // window longer.
  std::deque<std::pair<long, float>> q;
  // The gain for a sample is set `ahead` steps late, once its whole window has been seen, so the
  // walk starts before the buffer and ends after it.
  for (long i = -ahead; i < n + ahead; ++i) {
    const float v = need(i);
    while (!q.empty() && q.back().second >= v) q.pop_back();
    q.push_back({i, v});
    const long at = i - ahead;
    if (at < 0) continue;
    while (q.front().first < at - ahead) q.pop_front();
    gain[static_cast<std::size_t>(at)] = q.front().second;
  }
  // Per-sample share of the way back to full gain; the remaining gap shrinks by a factor of e
  // every 50 ms.
  const double release = 1 - std::exp(-1.0 / (0.05 * rate));
  double g = 1;
  // A loop is walked twice: the first walk only brings `g` to its value at the seam, and the
  // second applies it.
  for (int pass = loop ? 2 : 1; pass > 0; --pass)
    for (long i = 0; i < n; ++i) {
      // Taking the minimum lets the gain drop at once but rise only at the release rate, and keeps
      // it at or below what the sample needs.
      g = std::min<double>(gain[static_cast<std::size_t>(i)], g + (1 - g) * release);
      if (pass == 1) buf[static_cast<std::size_t>(i)] = static_cast<float>(buf[static_cast<std::size_t>(i)] * g);
    }
}

}  // namespace

void trimSilence(std::vector<float>& buf, int rate) {
  float peak = 0;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  if (peak <= 0) return;
  // The threshold follows the clip's own peak, so quiet and loud clips are trimmed alike. A
  // setting of -40 dB would put it at a hundredth of the peak.
  const float floor = peak * static_cast<float>(std::pow(10.0, levels::kTrimBelowPeakDb / 20));
  std::size_t first = 0, last = buf.size();
  while (first < buf.size() && std::fabs(buf[first]) < floor) ++first;
  while (last > first && std::fabs(buf[last - 1]) < floor) --last;
  const std::size_t margin = static_cast<std::size_t>(levels::kMarginSeconds * rate);
  // Clamped to the buffer, so a clip that starts or ends loud gets a shorter margin, or none.
  const std::size_t from = first > margin ? first - margin : 0, to = std::min(buf.size(), last + margin);
  std::vector<float> kept(buf.begin() + static_cast<long>(from), buf.begin() + static_cast<long>(to));
  // What stands in the margins fades, so the cut never clicks.
  const std::size_t in = std::min(first - from, kept.size()), out = std::min(to - last, kept.size());
  for (std::size_t i = 0; i < in; ++i) kept[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i) kept[kept.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
  buf = std::move(kept);
}

void level(std::vector<float>& buf, int rate, double targetLufs, bool loop, double ceilingDb) {
  const std::vector<float> source = buf;
  const double start = levels::measure(buf.data(), buf.size(), rate).lufs;
  // No gain can bring silence up to a target, so the search below would have nothing to work with.
  if (start <= -199) throw std::runtime_error("the clip is silent");
  // Limiting takes loudness away, the more the louder: find the gain whose limited clip is at the
  // target, by secant steps from the unlimited guess. A limited waveform can still peak higher
  // between its samples than on them: then the limit comes down by as much.
  double limitDb = ceilingDb, gainDb = targetLufs - start, lastGain = 0, lastLufs = start;
  // Each pass starts again from `source`, so gain and limiting do not pile up. After ten passes
  // the last result stands, even outside the tolerance.
  for (int pass = 0; pass < 10; ++pass) {
    const float g = static_cast<float>(std::pow(10.0, gainDb / 20));
    for (std::size_t i = 0; i < buf.size(); ++i) buf[i] = source[i] * g;
    limit(buf, rate, std::pow(10.0, limitDb / 20), loop);
    const auto now = levels::measure(buf.data(), buf.size(), rate);
    const double miss = targetLufs - now.lufs, over = now.truePeakDb - ceilingDb;
    if (std::fabs(miss) < 0.1 && over < 0.05) break;
    if (over >= 0.05) limitDb -= over;
    // How much loudness a decibel of gain brought. From -26 with a target of -16, a gain of 10
    // that reaches only -17 has slope 0.9, so the next step is 1 / 0.9, about 1.1 dB. The clamp
    // keeps a step within five times the miss, and equal gains count as 1 to avoid dividing by
    // zero.
    const double slope = gainDb != lastGain ? (now.lufs - lastLufs) / (gainDb - lastGain) : 1;
    lastGain = gainDb;
    lastLufs = now.lufs;
    gainDb += miss / std::clamp(slope, 0.2, 1.0);
  }
}

// A line sets tempo, file or reverb, or else is a track: instrument, volume, then bars between |
// signs. Notes are collected first, rendered one task per track, then mixed into a buffer whose
// length the bars fix in advance.
std::vector<float> renderScore(const std::string& score, const std::string& label, std::set<std::string>* used) {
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
    // Skipped here because buildTheme reads it; otherwise it would be taken for a track.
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
      // Empty bars are dropped, which lets a line end in |. A silent bar therefore has to be
      // written with a "." in it.
      if (!tok.empty()) t.bars.push_back(tok);
    }
    if (t.bars.empty()) throw SourceError(where + ": a track needs bars between | signs");
    tracks.push_back(std::move(t));
  }
  if (tracks.empty()) throw SourceError(label + ": the score has no track");
  // The first track sets the loop's length. With 8 bars there, a track of 2 plays four times,
  // while one of 3 or 16 is refused.
  const std::size_t bars = tracks[0].bars.size();
  for (const auto& t : tracks)
    if (t.bars.size() != bars && bars % t.bars.size() != 0)
      throw SourceError(label + ": every track has the same number of bars, or a divisor of it to repeat");
  // A bar is four beats, so a tempo of 120 gives 2 seconds.
  const double barSeconds = 4 * 60.0 / tempo;
  std::vector<float> buf(static_cast<std::size_t>(std::llround(bars * barSeconds * kSampleRate)), 0.f);
  std::vector<std::vector<Note>> notes;
  for (const auto& t : tracks) {
    notes.emplace_back();
    for (std::size_t b = 0; b < bars; ++b) {
      const auto& steps = t.bars[b % t.bars.size()];
      // The steps of a bar share it equally, so bars may be divided differently: at 2 seconds, 8
      // steps last 0.25 s each.
      const double step = barSeconds / static_cast<double>(steps.size());
      for (std::size_t i = 0; i < steps.size(); ++i) {
        std::string tok = steps[i];
        // A "." is a rest. A "-" was already counted by the note before it, and after a rest or at
        // the start of a bar it adds nothing.
        if (tok == "." || tok == "-") continue;
        double vel = t.volume;
        // The mark is taken off so that pitchToFreq sees the bare pitch. It stands after the whole
        // chord and applies to each of its notes.
        if (tok.back() == '!') vel *= 1.3, tok.pop_back();
        else if (tok.back() == '?') vel *= 0.6, tok.pop_back();
        // In a 2-second bar "C4 - - ." holds the note for 3 steps, 1.5 s. Holding stops at the bar
        // line.
        std::size_t held = 1;
        while (i + held < steps.size() && steps[i + held] == "-") ++held;
        std::stringstream chord(tok);
        std::string pitch;
        // "C4+E4+G4" becomes three notes with the same start, duration and velocity.
        while (std::getline(chord, pitch, '+')) {
          Note n;
          n.instrument = t.instrument;
          n.freq = pitchToFreq(pitch);
          if (n.freq <= 0 && pitchedInstrument(n.instrument))
            throw SourceError(label + ": " + n.instrument + " needs a pitch, not x");
          n.start = (static_cast<double>(b) * barSeconds) + static_cast<double>(i) * step;
          n.dur = step * static_cast<double>(held);
          n.vel = vel;
          notes.back().push_back(n);
        }
      }
    }
    if (used) used->insert(t.instrument);
  }
  // Each track on its own thread, its notes in order on one synth; then mixed in the score's order:
  // the same loop on every run.
  std::vector<std::vector<std::vector<float>>> sounds(notes.size());
  std::vector<std::function<void()>> tasks;
  for (std::size_t t = 0; t < notes.size(); ++t)
    tasks.push_back([&, t] {
      // Each task fills only its own entry of `sounds`, which has its full size beforehand, so no
      // lock is needed.
      soundfont::Session session;
      for (const auto& n : notes[t]) sounds[t].push_back(voice(n));
    });
  runParallel(std::move(tasks));
  for (std::size_t t = 0; t < notes.size(); ++t)
    for (std::size_t i = 0; i < notes[t].size(); ++i) mix(buf, notes[t][i], sounds[t][i], true);
  // Added once over the finished mix, and wrapped, so the buffer keeps the exact length of its
  // bars.
  addReverb(buf, reverb, true);
  return buf;
}

}  // namespace assetgen
