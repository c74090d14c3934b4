#pragma once
#include <string>
#include <vector>

namespace assetgen {

constexpr int kSampleRate = 44100;

struct Note {
  std::string instrument;
  double freq = 0, freq2 = 0;  // freq2: glide target, 0 for none
  double start = 0, dur = 0;   // seconds
  double vel = 1;
};

bool knownInstrument(const std::string& name);
// Whether the instrument needs a pitch: "x" is refused for it.
bool pitchedInstrument(const std::string& name);

// Whether the soundfont plays the instrument, and, for the cache's record, what plays it
// ("trumpet=gm:56", "kick=gm-drums", "engine=synth").
bool fromSoundfont(const std::string& name);
std::string madeWith(const std::string& name);

// One note as the instrument plays it, from its start to where it has died away, before velocity.
std::vector<float> voice(const Note& n);

}  // namespace assetgen
