// What the pictures' own sounds are made of, against what their pictures show: an animal's call is no
// voice reading words, an instrument plays at the pitch of its score, an engine is no muffled hum.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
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
    if (!decode(rel, c)) {
      ADD_FAILURE() << rel << ": " << Mix_GetError();
      continue;
    }
    EXPECT_GT(flatness(c), 2.5 * typical) << rel << " has the tonal spectrum of a voice (a spoken line's: " << typical << ")";
    EXPECT_LE(longestGapSeconds(c), 0.1) << rel << " falls silent inside the call, as between spoken words";
  }
}

}  // namespace
}  // namespace assets_test
