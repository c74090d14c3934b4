#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "assets/resource_tree.h"
#include "shell/sound/sound_catalogue.h"

namespace assets_test {
namespace {

const std::string kTheme = "audio/common/Music.mp3";

class AssetSounds : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    opened_ = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0 && Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0;
    Mix_QuerySpec(&freq_, &format_, &channels_);
  }
  static void TearDownTestSuite() {
    if (opened_) Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  static double seconds(const Mix_Chunk* c) {
    const int bytesPerFrame = channels_ * static_cast<int>(SDL_AUDIO_BITSIZE(format_) / 8);
    return static_cast<double>(c->alen) / bytesPerFrame / freq_;
  }
  static bool opened_;
  static int freq_, channels_;
  static Uint16 format_;
};
bool AssetSounds::opened_ = false;
int AssetSounds::freq_ = 0, AssetSounds::channels_ = 0;
Uint16 AssetSounds::format_ = 0;

TEST_F(AssetSounds, EveryClipDecodesAndLastsASensibleTime) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  auto clips = filesUnder("audio", ".mp3");
  ASSERT_GE(clips.size(), 16u);
  for (const auto& rel : clips) {
    Mix_Chunk* c = Mix_LoadWAV((resources() / rel).c_str());
    ASSERT_NE(c, nullptr) << rel << ": " << Mix_GetError();
    double s = seconds(c);
    if (rel == kTheme) {
      EXPECT_GE(s, 30.0) << rel;
    } else {
      EXPECT_GE(s, 0.2) << rel;
      EXPECT_LE(s, 5.0) << rel;
    }
    Mix_FreeChunk(c);
  }
}

// A picture's own sound plays when a child touches the finished picture: it has to start at once,
// be clearly heard without clipping, and carry no offset (which clicks where it starts and stops).
TEST_F(AssetSounds, PicturesOwnSoundsStartAtOnceAndAreCleanlyLoud) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  ASSERT_EQ(format_, AUDIO_S16SYS);
  for (const char* group : {"music", "vehicle", "animal"}) {
    int checked = 0;
    for (const auto& [name, rel] : shell::soundPaths().tables.at(group)) {
      if (name.back() != 'P') continue;
      ++checked;
      Mix_Chunk* c = Mix_LoadWAV((resources() / rel).c_str());
      if (c == nullptr) {
        ADD_FAILURE() << rel << ": " << Mix_GetError();
        continue;
      }
      const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
      const std::size_t n = c->alen / 2;
      double sum = 0, squares = 0;
      std::size_t clipped = 0, onset = n;
      for (std::size_t i = 0; i < n; ++i) {
        sum += s[i];
        squares += static_cast<double>(s[i]) * s[i];
        if (s[i] >= 32767 || s[i] <= -32767) ++clipped;
        if (onset == n && std::abs(s[i]) > 328) onset = i;  // -40 dB
      }
      const double secondsIn = static_cast<double>(onset / channels_) / freq_;
      EXPECT_GE(seconds(c), 0.3) << rel;
      EXPECT_LE(seconds(c), 5.0) << rel;
      EXPECT_LT(secondsIn, 0.1) << rel << " starts late";
      EXPECT_GT(std::sqrt(squares / n) / 32768, 0.03) << rel << " is too quiet";
      EXPECT_LT(static_cast<double>(clipped) / n, 0.001) << rel << " clips";
      EXPECT_LT(std::fabs(sum / n) / 32768, 0.01) << rel << " has an offset";
      Mix_FreeChunk(c);
    }
    EXPECT_GT(checked, 0) << group << " lists no picture sound";
  }
}

// The theme loops forever: where its end meets its start there must be neither a jump larger than
// the music's own steps (a click) nor a gap of silence (a break).
TEST_F(AssetSounds, ThemeEndJoinsItsStartWithoutAJump) {
  REQUIRE_RESOURCES();
  ASSERT_TRUE(opened_) << Mix_GetError();
  Mix_Chunk* c = Mix_LoadWAV((resources() / kTheme).c_str());
  ASSERT_NE(c, nullptr) << Mix_GetError();
  ASSERT_EQ(format_, AUDIO_S16SYS);
  const auto* s = reinterpret_cast<const Sint16*>(c->abuf);
  const std::size_t n = c->alen / 2;
  // The typical step between neighbouring samples, against the step across the seam.
  double typical = 0;
  for (std::size_t i = channels_; i < n; i += channels_) typical += std::abs(s[i] - s[i - channels_]);
  typical /= static_cast<double>(n / channels_);
  const double seam = std::abs(s[0] - s[n - channels_]);
  EXPECT_LT(seam, typical * 4 + 64) << "first " << s[0] << ", last " << s[n - channels_];
  // Nor silent on either side of it: a decoder or encoder gap is heard as a break in the music.
  auto loudness = [&](std::size_t from) {
    double sum = 0;
    for (std::size_t i = from; i < from + 1024 * static_cast<std::size_t>(channels_); ++i) sum += std::abs(s[i]);
    return sum / (1024.0 * channels_);
  };
  EXPECT_GT(loudness(0), 300.0);
  EXPECT_GT(loudness(n - 1024 * static_cast<std::size_t>(channels_)), 300.0);
  Mix_FreeChunk(c);
}

}  // namespace
}  // namespace assets_test
