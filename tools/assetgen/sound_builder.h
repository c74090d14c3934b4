#pragma once
#include <string>

#include "util.h"

namespace assetgen {

struct SoundSummary {
  int made = 0, unchanged = 0;
};

// art/audio/effects.tsv: path, instrument, notes, options ("reverb=0.2").
SoundSummary buildEffects(const fs::path& table, const fs::path& out, const Cache& cache, const fs::path& scratch);
// art/audio/voices.tsv: path, text, voice ("slt": Festival; else espeak-ng), speed, pitch.
SoundSummary buildVoices(const fs::path& table, const fs::path& out, const Cache& cache, const fs::path& scratch);
// A score (art/audio/*.score, naming its "file") into a seamless loop.
SoundSummary buildTheme(const fs::path& score, const fs::path& out, const Cache& cache, const fs::path& scratch);

}  // namespace assetgen
