// What the pictures' own sounds are made of, against what their pictures show: an animal's call is no
// voice reading words, an instrument plays at the pitch of its score, an engine is no muffled hum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "assets/decoded_clip.h"
#include "shell/sound/sound_catalogue.h"

namespace assets_test {
namespace {

constexpr std::size_t kFrame = 2048;

// Spectral flatness (geometric over arithmetic mean of the power) where a frame sounds: from 100 Hz up
// to where 95% of its power lies below 6 kHz, at least to 1.1 kHz; averaged over the frames within
// 30 dB of the loudest. Near 0 for a voice's clean harmonics under its formants, far higher where
// rough pulses and breath fill the spectrum between them.
double flatness(const DecodedClip& c) {
  std::vector<double> energy;
  for (std::size_t at = 0; at + kFrame <= c.s.size(); at += kFrame / 2) {
    double e = 0;
    for (std::size_t k = 0; k < kFrame; ++k) e += static_cast<double>(c.s[at + k]) * c.s[at + k];
    energy.push_back(e);
  }
  if (energy.empty()) return 0;
  const double loudest = *std::max_element(energy.begin(), energy.end());
  auto bin = [&](double hz) { return static_cast<std::size_t>(hz * kFrame / c.rate); };
  double sum = 0;
  int frames = 0;
  for (std::size_t f = 0; f < energy.size(); ++f) {
    if (energy[f] < loudest * 1e-3) continue;
    const auto p = powerSpectrum(c.s, f * kFrame / 2, kFrame);
    const std::size_t lo = bin(100), top = bin(6000);
    double total = 0;
    for (std::size_t k = lo; k < top; ++k) total += p[k];
    std::size_t hi = lo;
    for (double below = 0; hi < top && below < 0.95 * total;) below += p[hi++];
    hi = std::max(hi, bin(1100));
    double logs = 0, power = 0;
    for (std::size_t k = lo; k < hi; ++k) {
      logs += std::log(p[k] + 1e-12);
      power += p[k];
    }
    const double bins = static_cast<double>(hi - lo);
    sum += std::exp(logs / bins) / (power / bins);
    ++frames;
  }
  return frames ? sum / frames : 0;
}

// The longest run of 10 ms blocks more than 40 dB under the loudest block, between the first and the
// last sound: the pause between two spoken words, where a call keeps breathing.
double longestGapSeconds(const DecodedClip& c) {
  const std::size_t block = static_cast<std::size_t>(c.rate / 100);
  std::vector<double> power;
  for (std::size_t at = 0; at + block <= c.s.size(); at += block) {
    double e = 0;
    for (std::size_t k = 0; k < block; ++k) e += static_cast<double>(c.s[at + k]) * c.s[at + k];
    power.push_back(e);
  }
  if (power.empty()) return 0;
  const double floor = *std::max_element(power.begin(), power.end()) * 1e-4;
  const auto first = std::find_if(power.begin(), power.end(), [&](double e) { return e >= floor; });
  const auto last = std::find_if(power.rbegin(), power.rend(), [&](double e) { return e >= floor; }).base();
  std::size_t run = 0, longest = 0;
  for (auto it = first; it < last; ++it) longest = std::max(longest, run = *it < floor ? run + 1 : 0);
  return static_cast<double>(longest) / 100;
}

std::map<std::string, std::string> animalClips(bool calls) {
  std::map<std::string, std::string> out;
  for (const auto& [name, rel] : shell::soundPaths().tables.at("animal"))
    if ((name.back() == 'P') == calls) out[name] = rel;
  return out;
}

class SoundSpectra : public DecodingTest {};

TEST_F(SoundSpectra, AnimalsCallsAreNoSpeechAndKeepSoundingToTheirEnd) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  // The animals game's spoken lines (the names, the prompts): the speech a call must not be.
  std::vector<double> speech;
  for (const auto& [name, rel] : animalClips(false)) {
    DecodedClip c;
    ASSERT_TRUE(decode(rel, c)) << rel << ": " << Mix_GetError();
    speech.push_back(flatness(c));
  }
  ASSERT_GT(speech.size(), 10u);
  std::nth_element(speech.begin(), speech.begin() + static_cast<long>(speech.size() / 2), speech.end());
  const double typical = speech[speech.size() / 2];
  ASSERT_GT(typical, 0);
  const auto calls = animalClips(true);
  ASSERT_EQ(calls.size(), 15u);
  for (const auto& [name, rel] : calls) {
    DecodedClip c;
    if (!decodeOrFail(rel, c)) continue;
    EXPECT_GT(flatness(c), 2.5 * typical)
        << rel << " has the tonal spectrum of a voice (a spoken line's: " << typical << ")";
    EXPECT_LE(longestGapSeconds(c), 0.1) << rel << " falls silent inside the call, as between spoken words";
  }
}

// A pitch of the sources ("C4", "F#3", "Bb5") in Hz.
double noteHz(const std::string& pitch) {
  static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
  int semis = steps.at(pitch.at(0));
  std::size_t i = 1;
  if (pitch.at(i) == '#')
    ++semis, ++i;
  else if (pitch.at(i) == 'b')
    --semis, ++i;
  const int midi = (std::stoi(pitch.substr(i)) + 1) * 12 + semis;
  return 440 * std::pow(2.0, (midi - 69) / 12.0);
}

constexpr std::size_t kLong = 16384;

// The power spectrum averaged over the whole clip, in bins of rate / kLong Hz.
std::vector<double> averagedSpectrum(const DecodedClip& c) {
  std::vector<double> sum(kLong / 2, 0);
  for (std::size_t at = 0; at < c.s.size(); at += kLong / 2) {
    const auto p = powerSpectrum(c.s, at, kLong);
    for (std::size_t k = 0; k < p.size(); ++k) sum[k] += p[k];
  }
  return sum;
}

double strongestPartialHz(const DecodedClip& c) {
  const auto sum = averagedSpectrum(c);
  const std::size_t lo = 60 * kLong / static_cast<std::size_t>(c.rate),
                    hi = 6000 * kLong / static_cast<std::size_t>(c.rate);
  const std::size_t top = static_cast<std::size_t>(
      std::max_element(sum.begin() + static_cast<long>(lo), sum.begin() + static_cast<long>(hi)) - sum.begin());
  // Between the bins, where a parabola through the peak and its neighbours has its top.
  const double a = std::log(sum[top - 1] + 1e-30), b = std::log(sum[top] + 1e-30), d = std::log(sum[top + 1] + 1e-30);
  const double shift = 0.5 * (a - d) / (a - 2 * b + d);
  return (static_cast<double>(top) + shift) * c.rate / kLong;
}

// The rows of effects.tsv, as columns.
std::vector<std::vector<std::string>> effectRows() {
  std::vector<std::vector<std::string>> rows;
  std::istringstream table(readFile(fs::path(LL_SOURCE_DIR) / "art" / "audio" / "effects.tsv"));
  for (std::string line; std::getline(table, line);) {
    if (line.empty() || line[0] == '#') continue;
    rows.emplace_back();
    std::stringstream split(line);
    for (std::string c; std::getline(split, c, '\t');) rows.back().push_back(c);
  }
  return rows;
}

// Drums keyed from the percussion channel sound at their own pitch, not their note's.
const std::set<std::string> kDrumKit{"kick", "snare", "hat", "cymbal", "tom", "bongo"};

TEST_F(SoundSpectra, InstrumentsSoundAtThePitchOfTheirScore) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  int checked = 0;
  for (const auto& cols : effectRows()) {
    if (cols.size() < 3 || cols[0].rfind("audio/music/", 0) != 0) continue;
    // Each pitched note's range (a glide spans from its first pitch to its second).
    std::vector<std::pair<double, double>> notes;
    std::istringstream in(cols[2]);
    for (std::string tok; in >> tok;) {
      const std::size_t colon = tok.find(':'), at = tok.find('@');
      const std::string instrument = colon < at ? tok.substr(0, colon) : cols[1];
      const std::string pitch = tok.substr(colon < at ? colon + 1 : 0, at - (colon < at ? colon + 1 : 0));
      if (kDrumKit.count(instrument) || pitch == "x") continue;
      const std::size_t glide = pitch.find('>');
      const double from = noteHz(pitch.substr(0, glide)),
                   to = glide == std::string::npos ? from : noteHz(pitch.substr(glide + 1));
      notes.push_back({std::min(from, to), std::max(from, to)});
    }
    if (notes.empty()) continue;
    DecodedClip c;
    if (!decodeOrFail(cols[0], c)) continue;
    ++checked;
    // A note's first or second partial: a piano's low strings and a sitar's buzzing bridge carry
    // the octave more strongly than the note itself; nothing sounds below its notes.
    const double f = strongestPartialHz(c);
    double nearest = 1e9;
    for (const auto& [low, high] : notes)
      for (double partial : {1.0, 2.0}) {
        const double from = low * partial, to = high * partial;
        nearest = std::min(nearest, f >= from && f <= to ? 0.0
                                                         : std::min(std::fabs(12 * std::log2(f / from)),
                                                                    std::fabs(12 * std::log2(f / to))));
      }
    EXPECT_LE(nearest, 1.0) << cols[0] << ": its strongest partial, " << f << " Hz, is " << nearest
                            << " semitones from a note of its score or its octave";
  }
  EXPECT_GE(checked, 12);
}

// A vehicle heard by its engine: a real exhaust's bark, rasp and knock carry much of its sound above
// 500 Hz, where a muffled hum carries almost nothing.
TEST_F(SoundSpectra, EnginesAreNoMuffledHum) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  int checked = 0;
  for (const auto& cols : effectRows()) {
    if (cols.size() < 3 || (cols[1] != "engine" && cols[1] != "diesel")) continue;
    DecodedClip c;
    if (!decodeOrFail(cols[0], c)) continue;
    ++checked;
    const auto p = averagedSpectrum(c);
    const std::size_t split = 500 * kLong / static_cast<std::size_t>(c.rate);
    double low = 0, high = 0;
    for (std::size_t k = 1; k < p.size(); ++k) (k < split ? low : high) += p[k];
    EXPECT_GE(high / (low + high), 0.25) << cols[0] << " is a muffled hum";
  }
  EXPECT_GE(checked, 2);
}

}  // namespace
}  // namespace assets_test
