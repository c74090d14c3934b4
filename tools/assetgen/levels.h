#pragma once
// How loud a clip is, measured one way for the generator that sets it and the tests that check it:
// EBU R128 loudness and true peak, by libebur128.
#include <ebur128.h>

#include <cmath>
#include <cstddef>
#include <string>

namespace assetgen::levels {

// Targets in LUFS, each group's clips within kWindowLu of theirs.
constexpr double kVoiceLufs = -17;    // spoken lines
constexpr double kEffectLufs = -20;   // clicks, chimes and fanfares: a little under the voices
constexpr double kPictureLufs = -18;  // a picture's own sound (a call, an instrument, a vehicle): near the voices
// The app plays the theme at half volume, under speech: it sits a few LU under the voices as heard.
constexpr double kThemeVolume = 0.5;
constexpr double kThemeHeardLufs = -22;
constexpr double kThemeLufs = kThemeHeardLufs + 6.02;  // 20 log10(1 / kThemeVolume)
constexpr double kWindowLu = 1;
// No clip's true peak rises above this once encoded; the generator limits lower for the encoder.
constexpr double kPeakCeilingDb = -1;
constexpr double kLimitDb = -2.5;

// Silence left before the first and after the last sound of a clip (not the theme, a loop).
constexpr double kMarginSeconds = 0.03;
// What counts as sound when trimming: within 40 dB of the clip's peak.
constexpr double kTrimBelowPeakDb = -40;

enum class Group { Voice, Effect, Picture };

// A picture's own sound is named after its picture with "P" appended, in a picture game's folder.
inline bool isPicturesOwnSound(const std::string& path) {
  for (const char* folder : {"audio/animals/", "audio/music/", "audio/vehicles/", "audio/shapes2/"})
    if (path.rfind(folder, 0) == 0) return path.size() > 5 && path.compare(path.size() - 5, 5, "P.mp3") == 0;
  return false;
}

// A row of voices.tsv is spoken, a row of effects.tsv played; either may be a picture's own sound.
inline Group groupOf(const std::string& path, bool spoken) {
  if (isPicturesOwnSound(path)) return Group::Picture;
  return spoken ? Group::Voice : Group::Effect;
}

inline double targetLufs(Group g) {
  switch (g) {
    case Group::Voice: return kVoiceLufs;
    case Group::Effect: return kEffectLufs;
    case Group::Picture: return kPictureLufs;
  }
  return kVoiceLufs;
}

inline double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude) : -200; }

struct Measure {
  double lufs = -200, truePeakDb = -200;
};

// One channel of `n` samples at `rate`. A clip shorter than R128's 400 ms block (a word, a click)
// is measured over its whole length without the gate, which is what the block would give it alone.
inline Measure measure(const float* s, std::size_t n, int rate) {
  Measure m;
  if (n == 0) return m;
  const unsigned long ms = static_cast<unsigned long>(std::ceil(1000.0 * static_cast<double>(n) / rate));
  ebur128_state* st = ebur128_init(1, static_cast<unsigned long>(rate), EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
  if (!st) return m;
  const bool shortClip = ms < 400;
  if (shortClip) ebur128_set_max_window(st, ms);
  ebur128_add_frames_float(st, s, n);
  double lufs = -HUGE_VAL, peak = 0;
  if (shortClip) ebur128_loudness_window(st, ms, &lufs);
  else ebur128_loudness_global(st, &lufs);
  ebur128_true_peak(st, 0, &peak);
  ebur128_destroy(&st);
  m.lufs = std::isfinite(lufs) ? lufs : -200;
  m.truePeakDb = toDb(peak);
  return m;
}

}  // namespace assetgen::levels
