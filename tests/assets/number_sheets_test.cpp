#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <utility>

#include "assets/resource_tree.h"
#include "assets/sheet_pixels.h"

namespace assets_test {
namespace {

using nlohmann::json;

// The numerals' sizes; every glow is its numeral plus 84 both ways.
constexpr std::array<std::array<int, 2>, 9> kNumeralSizes{
    {{113, 275}, {189, 284}, {189, 294}, {193, 275}, {188, 284}, {189, 293}, {194, 275}, {192, 294}, {189, 293}}};
constexpr int kGlowMargin = 84;
// The most a glow's alpha steps between neighbouring pixels of its "@2x" twin (twice that at its own size).
constexpr int kSoftestStep = 4;

// Decodes the file, so a size also proves the picture is readable.
std::array<int, 2> pictureSize(const fs::path& p) {
  SDL_Surface* s = IMG_Load(p.c_str());
  if (!s) return {0, 0};
  std::array<int, 2> size{s->w, s->h};
  SDL_FreeSurface(s);
  return size;
}

// The sheets' pictures and their twins are checked with every other sheet's.
TEST(AssetNumberSheets, NumeralsAndGlowsHaveTheirNamesNumbersSizesAndTwins) {
  REQUIRE_RESOURCES();
  struct Sheet {
    const char* path;
    const char* suffix;
    int margin;
    bool trimmed;
  };
  for (const Sheet& sheet : {Sheet{"gfx/numbers/numberSheet", "", 0, false},
                             Sheet{"gfx/numbers/numberSheetGlow", "_glow", kGlowMargin, true}}) {
    SCOPED_TRACE(sheet.path);
    json d = readJson(resources() / (std::string(sheet.path) + ".json"));
    EXPECT_EQ(d["sheet"]["sheetContentWidth"], 1024);
    EXPECT_EQ(d["sheet"]["sheetContentHeight"], 1024);
    ASSERT_EQ(d["frameIndex"].size(), 9u);
    ASSERT_EQ(d["sheet"]["frames"].size(), 9u);
    for (int n = 1; n <= 9; ++n) {
      std::string name = "nb_" + std::to_string(n) + sheet.suffix;
      SCOPED_TRACE(name);
      ASSERT_TRUE(d["frameIndex"].contains(name));
      EXPECT_EQ(d["frameIndex"][name], n);
      const json& f = d["sheet"]["frames"][size_t(n - 1)];
      EXPECT_EQ(f.contains("sourceWidth"), sheet.trimmed);
      int w = sheet.trimmed ? f["sourceWidth"].get<int>() : f["width"].get<int>();
      int h = sheet.trimmed ? f["sourceHeight"].get<int>() : f["height"].get<int>();
      EXPECT_EQ(w, kNumeralSizes[size_t(n - 1)][0] + sheet.margin);
      EXPECT_EQ(h, kNumeralSizes[size_t(n - 1)][1] + sheet.margin);
      if (sheet.trimmed) {
        // Trimming kept a border's worth of picture on every side: the glow does reach around its numeral.
        EXPECT_LT(f["width"].get<int>(), w);
        EXPECT_GT(f["width"].get<int>(), kNumeralSizes[size_t(n - 1)][0]);
        EXPECT_GT(f["height"].get<int>(), kNumeralSizes[size_t(n - 1)][1]);
      }
    }
  }
}

// A glow fades out smoothly, without the steps of the strokes it is drawn with: laid over the screen
// while it pulses, its soft pixels are scaled by their nearest neighbours, which only a soft glow allows.
TEST(AssetNumberSheets, GlowsFadeOutWithoutSteps) {
  REQUIRE_RESOURCES();
  json d = readJson(resources() / "gfx/numbers/numberSheetGlow.json");
  for (const char* twin : {"gfx/numbers/numberSheetGlow.png", "gfx/numbers/numberSheetGlow@2x.png"}) {
    SCOPED_TRACE(twin);
    const Pixels sheet(resources() / twin);
    ASSERT_TRUE(sheet.loaded());
    const int k = sheet.w() / 1024;
    for (const json& f : d["sheet"]["frames"]) {
      const int x0 = f["x"].get<int>() * k, y0 = f["y"].get<int>() * k;
      const int w = f["width"].get<int>() * k, h = f["height"].get<int>() * k;
      int steepest = 0;
      for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x)
          for (auto [nx, ny] : {std::pair{x + 1, y}, std::pair{x, y + 1}})
            if (nx < x0 + w && ny < y0 + h) steepest = std::max(steepest, std::abs(sheet.at(x, y)[3] - sheet.at(nx, ny)[3]));
      EXPECT_LE(steepest, kSoftestStep * (3 - k)) << "at " << x0 << ", " << y0;
    }
  }
}

TEST(AssetNumberSheets, PicturesOfTheNumbersGameHaveTheirSizes) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  struct Case {
    const char* path;
    std::array<int, 2> size;
  };
  for (const Case& c : {Case{"gfx/numbers/appletree.png", {313, 338}},
                        Case{"gfx/numbers/appletreeBackground.jpg", {1400, 768}},
                        Case{"gfx/numbers/countingBG.jpg", {1400, 768}}})
    EXPECT_EQ(pictureSize(resources() / c.path), c.size) << c.path;
}

}  // namespace
}  // namespace assets_test
