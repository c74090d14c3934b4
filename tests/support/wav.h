#pragma once
#include <cmath>
#include <cstdint>
#include <string>

namespace testsupport {

// A 16-bit PCM sine of the given length as WAV bytes; at 44100 Hz stereo the mixer keeps every sample.
inline std::string toneWav(double ms, int rate = 44100, int channels = 2) {
  uint32_t frames = static_cast<uint32_t>(std::lround(ms * rate / 1000.0));
  uint32_t dataBytes = frames * channels * 2;
  std::string w;
  auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(char(v >> (8 * i))); };
  auto u16 = [&](uint16_t v) { for (int i = 0; i < 2; ++i) w.push_back(char(v >> (8 * i))); };
  w += "RIFF";
  u32(36 + dataBytes);
  w += "WAVEfmt ";
  u32(16);
  u16(1);
  u16(uint16_t(channels));
  u32(uint32_t(rate));
  u32(uint32_t(rate * channels * 2));
  u16(uint16_t(channels * 2));
  u16(16);
  w += "data";
  u32(dataBytes);
  for (uint32_t i = 0; i < frames; ++i) {
    auto s = static_cast<int16_t>(8000 * std::sin(2 * M_PI * 440.0 * i / rate));
    for (int c = 0; c < channels; ++c) u16(uint16_t(s));
  }
  return w;
}

}  // namespace testsupport
