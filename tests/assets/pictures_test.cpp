#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "assets/resource_tree.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Decodes the file, so a size also proves the picture is readable.
std::pair<int, int> pictureSize(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.c_str());
  if (!s) return {0, 0};
  std::pair<int, int> size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

fs::path twinOf(const std::string& rel) {
  fs::path p = rel;
  return p.parent_path() / (p.stem().string() + "@2x" + p.extension().string());
}

class AssetPictures : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};

TEST_F(AssetPictures, ShellPicturesHaveTheirSizes) {
  REQUIRE_RESOURCES();
  struct Case {
    std::string path;
    int w, h;
  };
  std::vector<Case> cases = {
      {"gfx/buy/wallpaper.png", 640, 384},          {"gfx/main_menu/logo.png", 512, 256},
      {"gfx/main_menu/home.png", 107, 135},         {"gfx/main_menu/next.png", 132, 138},
      {"gfx/main_menu/replay.png", 109, 136},       {"gfx/parental_gate/bg.png", 352, 98},
      {"gfx/parental_gate/close_btn.png", 80, 88},  {"gfx/parent_zone/parentZoneBoard.jpg", 1330, 720},
      {"gfx/more_apps/MirvaleXMarketing.png", 683, 384}, {"gfx/star.png", 219, 287},
      {"gfx/puzzleBG.jpg", 1366, 768},
  };
  // Each language with texts has its own buttons, with the word drawn in that language.
  auto langs = languages();
  ASSERT_FALSE(langs.empty());
  for (const auto& lang : langs) {
    cases.push_back({"gfx/buy/" + lang + "_remove_ads_btn.png", 164, 164});
    cases.push_back({"gfx/parental_gate/" + lang + "_enter_btn.png", 180, 60});
  }
  // A sheet's picture is exactly its content size.
  for (const auto& rel : filesUnder("gfx", ".json")) {
    json d = readJson(resources() / rel);
    cases.push_back({fs::path(rel).replace_extension(".png").string(), d["sheet"]["sheetContentWidth"].get<int>(),
                     d["sheet"]["sheetContentHeight"].get<int>()});
  }
  for (const auto& c : cases) {
    auto [w, h] = pictureSize(resources() / c.path);
    EXPECT_EQ(w, c.w) << c.path;
    EXPECT_EQ(h, c.h) << c.path;
  }
}

TEST_F(AssetPictures, EveryPngHasATwinOfTwiceItsPixels) {
  REQUIRE_RESOURCES();
  auto pngs = filesUnder("gfx", ".png");
  int bases = 0;
  for (const auto& rel : pngs) {
    if (rel.find("@2x") != std::string::npos) continue;
    ++bases;
    auto [w, h] = pictureSize(resources() / rel);
    auto [w2, h2] = pictureSize(resources() / twinOf(rel));
    ASSERT_GT(w, 0) << rel;
    EXPECT_EQ(w2, 2 * w) << rel;
    EXPECT_EQ(h2, 2 * h) << rel;
  }
  EXPECT_GE(bases, 20);
  EXPECT_EQ(static_cast<int>(pngs.size()), 2 * bases) << "a twin without its base picture";
}

// Drawn at 2x rather than enlarged. Summed over neighbouring pixels, the squared steps of colour
// grow about 2.8 times from a base to a twin drawn at twice the size (twice the edge length, and
// every edge stays one pixel sharp); pixel doubling gives exactly 2 and smooth enlarging below 1.
TEST_F(AssetPictures, TwinsAreDrawnAtTheirSizeNotEnlarged) {
  REQUIRE_RESOURCES();
  auto steps = [](const fs::path& p, int x0, int y0, int w, int h) {
    SDL_Surface* raw = IMG_Load(p.c_str());
    if (!raw) return -1.0;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    auto at = [&](int x, int y, int k) {
      const Uint8* px = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
      return k == 3 ? px[3] : px[k] * px[3] / 255.0;  // premultiplied, so hidden colours count for nothing
    };
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        for (int k = 0; k < 4; ++k) {
          if (x + 1 < x0 + w) sum += std::pow(at(x, y, k) - at(x + 1, y, k), 2);
          if (y + 1 < y0 + h) sum += std::pow(at(x, y, k) - at(x, y + 1, k), 2);
        }
    SDL_FreeSurface(s);
    return sum;
  };
  // The left tile half of the tile sheet: a bold outline with curves in every direction.
  double base = steps(resources() / "gfx/puzzleSheet.png", 239, 2, 235, 205);
  double twin = steps(resources() / "gfx/puzzleSheet@2x.png", 478, 4, 470, 410);
  ASSERT_GT(base, 0);
  EXPECT_GT(twin / base, 2.3);
}

TEST_F(AssetPictures, EveryPathTheShellNamesExists) {
  REQUIRE_RESOURCES();
  std::vector<std::string> paths = {
      "gfx/main_menu/mainMenuSheet.png",  "gfx/main_menu/mainMenuSheet.json", "gfx/parent_zone/parentZoneSheet.png",
      "gfx/parent_zone/parentZoneSheet.json", "gfx/parent_zone/parentZoneSheet2.png",
      "gfx/parent_zone/parentZoneSheet2.json", "gfx/parent_zone/arrow.png", "gfx/parent_zone/arrow.json",
      "gfx/more_apps/moreAppsSheet.png",  "gfx/more_apps/moreAppsSheet.json", "gfx/puzzleSheet.png",
      "gfx/puzzleSheet.json",             "audio/common/Music.mp3",           "audio/common/PuzzlePositive.mp3",
      "audio/common/matchingnotthisone.mp3", "audio/common/matchingtryagain.mp3", "audio/common/PuzzleDone.mp3",
      "audio/common/TracingPositive.mp3", "audio/common/Puzzle_Match.mp3",    "data/userData.json",
      "data/lang_en.json",                "data/Tips.json",
  };
  for (int i = 1; i <= 9; ++i) paths.push_back("audio/common/Praise" + std::to_string(i) + ".mp3");
  for (const auto& p : paths) EXPECT_TRUE(fs::exists(resources() / p)) << p;
}

}  // namespace
}  // namespace assets_test
