#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "assets/resource_tree.h"

namespace assets_test {
namespace {

using nlohmann::json;

// The numerals' sizes; every glow is its numeral plus 84 both ways.
constexpr std::array<std::array<int, 2>, 9> kNumeralSizes{
    {{113, 275}, {189, 284}, {189, 294}, {193, 275}, {188, 284}, {189, 293}, {194, 275}, {192, 294}, {189, 293}}};
constexpr int kGlowMargin = 84;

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
