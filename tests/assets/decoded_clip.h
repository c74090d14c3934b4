#pragma once
// A generated clip as the app hears it: decoded by SDL_mixer, one channel as floats.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <cstdlib>
#include <string>
#include <vector>

#include "assets/resource_tree.h"

namespace assets_test {

struct DecodedClip {
  std::vector<float> s;  // the left channel (every clip is mono)
  int rate = 0;
  double seconds() const { return static_cast<double>(s.size()) / rate; }
};

// Opens the audio device once for a suite (the dummy driver: nothing is heard).
class DecodingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    opened_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static bool decode(const std::string& rel, DecodedClip& clip) {
    Mix_Chunk* c = Mix_LoadWAV((resources() / rel).c_str());
    if (!c) return false;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&clip.rate, &format, &channels);
    const auto* p = reinterpret_cast<const Sint16*>(c->abuf);
    const std::size_t frames = c->alen / 2 / static_cast<std::size_t>(channels);
    clip.s.resize(frames);
    for (std::size_t i = 0; i < frames; ++i)
      clip.s[i] = static_cast<float>(p[i * static_cast<std::size_t>(channels)] / 32768.0);
    Mix_FreeChunk(c);
    return format == AUDIO_S16SYS;
  }
  // Or records the failure, so that a loop over clips goes on to the next.
  static bool decodeOrFail(const std::string& rel, DecodedClip& clip) {
    if (decode(rel, clip)) return true;
    ADD_FAILURE() << rel << ": " << Mix_GetError();
    return false;
  }
  static bool opened_;
};
inline bool DecodingTest::opened_ = false;

// The power spectrum of `n` samples from `at` under a Hann window (n a power of two).
inline std::vector<double> powerSpectrum(const std::vector<float>& s, std::size_t at, std::size_t n) {
  std::vector<std::complex<double>> a(n);
  for (std::size_t k = 0; k < n; ++k) {
    const double v = at + k < s.size() ? s[at + k] : 0.0;
    a[k] = v * (0.5 - 0.5 * std::cos(2 * M_PI * static_cast<double>(k) / static_cast<double>(n)));
  }
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const auto w = std::polar(1.0, -2 * M_PI / static_cast<double>(len));
    for (std::size_t i = 0; i < n; i += len) {
      std::complex<double> x = 1;
      for (std::size_t k = 0; k < len / 2; ++k, x *= w) {
        const auto u = a[i + k], v = a[i + k + len / 2] * x;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  std::vector<double> p(n / 2);
  for (std::size_t k = 0; k < n / 2; ++k) p[k] = std::norm(a[k]);
  return p;
}

}  // namespace assets_test
