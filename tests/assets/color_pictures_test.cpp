/*
 * Checks the colour picture table against the image files on disk, decoding each listed picture
 * and its double-size twin and comparing their pixel sizes with the record.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include "assets/resource_tree.h"
#include "views/colors_levels.h"

namespace assets_test {
namespace {

// The colours game reads its pictures' sizes from this table; each picture, and its twin, must be
// drawn at exactly that size.
TEST(AssetColorPictures, EveryPictureOfTheTableHasItsSize) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG);
  auto table = readJson(resources() / "data/colorPictures.json");
  const auto levels = views::ColorLevels::fromJson(readJson(resources() / "data/levelSequences.json"), table);
  // The exact counts here and below keep an empty or shortened table from passing merely because
  // the loops had less to check.
  ASSERT_EQ(levels.colours().size(), 9u);
  for (const auto& colour : levels.colours()) {
    SCOPED_TRACE(std::string(colour));
    const auto& records = table[std::string(colour)];
    ASSERT_EQ(records.size(), 5u);
    for (const auto& r : records) {
      std::string path = r["path"];
      EXPECT_EQ(path.rfind("gfx/colors/", 0), 0u) << path;
      int w = r["width"], h = r["height"];
      // A record of 100 x 80 needs a 100 x 80 file and a 200 x 160 twin, found beside it with
      // "@2x" after the stem.
      for (int twice : {1, 2}) {
        fs::path file = resources() / path;
        if (twice == 2) file = file.parent_path() / (file.stem().string() + "@2x.png");
        SDL_Surface* s = IMG_Load(file.c_str());
        // Must be fatal, since the next lines dereference s.
        ASSERT_NE(s, nullptr) << file;
        EXPECT_EQ(s->w, w * twice) << file;
        EXPECT_EQ(s->h, h * twice) << file;
        SDL_FreeSurface(s);
      }
    }
  }
  SDL_Surface* bg = IMG_Load((resources() / "gfx/colors/colorsBG.jpg").c_str());
  ASSERT_NE(bg, nullptr);
  EXPECT_EQ(bg->w, 1366);
  EXPECT_EQ(bg->h, 768);
  SDL_FreeSurface(bg);
}

}  // namespace
}  // namespace assets_test
