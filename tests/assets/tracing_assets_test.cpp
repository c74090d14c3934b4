/*
 * Checks the data of the tracing game against fixed values and against the pixels of its pictures.
 * The level table comes from levels(), which turns each parse error into a test failure and still
 * hands back what was parsed. The first tests compare that table with the scene's sequence and
 * with literals; the picture test then walks the same table, loads both pictures of each level
 * through load() and probes them with inkAt(). Those probes depend on load() having converted the
 * surface to one byte layout. The last test stands apart and reads only the pointer's sheet.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "assets/resource_tree.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"
#include "views/tracing_levels.h"

namespace assets_test {
namespace {

namespace tr = views::tracing;
using nlohmann::json;

// Surfaces come from SDL's own allocator, so plain delete would be wrong. unique_ptr skips the
// deleter when it holds null.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using Picture = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Gives null both when the picture cannot be read and when the conversion fails, so a caller must
// test the result before using it.
Picture load(const std::string& rel) {
  SDL_Surface* s = IMG_Load((resources() / rel).c_str());
  if (!s) return nullptr;
  // The conversion makes a second surface, hence the separate free of the first. RGBA32 puts the
  // bytes in the order R, G, B, A on any byte order of the machine, which pixel() counts on.
  Picture p(SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0));
  SDL_FreeSurface(s);
  return p;
}

// A point outside the picture reads as fully transparent, so inkAt() fails there instead of
// reading foreign memory. Rounding goes down before the range check: -0.5 becomes -1 and is
// rejected, where a bare cast would give 0 and pass.
SDL_Color pixel(const Picture& p, double x, double y) {
  int px = static_cast<int>(std::floor(x)), py = static_cast<int>(std::floor(y));
  if (px < 0 || py < 0 || px >= p->w || py >= p->h) return {0, 0, 0, 0};
  // The pitch is the length of a row in bytes and may include padding, so width times 4 cannot
  // stand in for it.
  const auto* row = static_cast<const Uint8*>(p->pixels) + py * p->pitch;
  return {row[px * 4], row[px * 4 + 1], row[px * 4 + 2], row[px * 4 + 3]};
}

// Full opacity is demanded, so a half-covered edge pixel does not count as ink. Each channel may
// be off by 4: a wanted 63 accepts 59 to 67.
bool inkAt(const Picture& p, double x, double y, tr::Rgb c) {
  SDL_Color s = pixel(p, x, y);
  return s.a == 255 && std::abs(s.r - c.r) <= 4 && std::abs(s.g - c.g) <= 4 && std::abs(s.b - c.b) <= 4;
}

tr::LevelTable levels() {
  std::vector<std::string> errors;
  tr::LevelTable t = tr::parseTracingLevels(readJson(resources() / "data/tracingLevels.json"), &errors);
  for (const auto& e : errors) ADD_FAILURE() << e;
  return t;
}

class TracingAssets : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); }
};

TEST_F(TracingAssets, EveryLevelOfTheSequenceHasAWholeRecord) {
  REQUIRE_RESOURCES();
  tr::LevelTable table = levels();
  auto sequences = views::parseLevelSequences(readJson(resources() / "data/levelSequences.json"));
  ASSERT_TRUE(sequences && sequences->count("SceneTracing"));
  const std::vector<std::string> names = views::placeNames(sequences->at("SceneTracing"));
  // Given distinct names, equal sizes together with every name being found mean the table has no
  // record beyond the sequence.
  EXPECT_EQ(names.size(), 15u);
  EXPECT_EQ(table.size(), names.size());
  for (const auto& name : names) EXPECT_TRUE(table.count(name)) << name;
}

TEST_F(TracingAssets, TheFirstFourLevelsAreAsFixed) {
  REQUIRE_RESOURCES();
  tr::LevelTable table = levels();
  struct Stroke {
    double bx, by, ex, ey;
    tr::Rgb color, bg;
  };
  struct Case {
    const char* name;
    const char *clip, *fit;
    double w, h, scale, x, y;
    std::vector<Stroke> strokes;
  };
  // Strokes are listed in drawing order and with their direction. In "horizontal" the first runs
  // right from (151, 89) to (555, 89) and the second runs back left at y 334, so swapped ends or
  // swapped strokes fail.
  const Case cases[] = {
      {"horizontal", "gfx/tracing/horizontalClipped.png", "gfx/tracing/horizontalFit.png", 473, 127, 2.17, -420, 74,
       {{151, 89, 555, 89, {63, 72, 204}, {105, 133, 230}}, {555, 334, 151, 334, {114, 69, 169}, {164, 130, 204}}}},
      {"vertical", "gfx/tracing/vertClipped.png", "gfx/tracing/vertFit.png", 481, 279, 3.38, -459, -283,
       {{245, 65, 245, 310, {243, 136, 39}, {247, 173, 106}}, {415, 310, 415, 65, {242, 130, 28}, {247, 173, 106}}}},
      {"diagonal", "gfx/tracing/diagonalClipped.png", "gfx/tracing/diagonalFit.png", 683, 384, 2.325, -451, -254,
       {{115, 166, 395, 337, {46, 48, 146}, {121, 123, 213}}, {429, 239, 141, 73, {46, 48, 146}, {121, 123, 213}}}},
      {"anchor", "gfx/tracing/anchorClipped.png", "gfx/tracing/anchorFit.png", 248, 324, 2.24, 69, -32,
       {{147, 186, 546, 186, {46, 41, 52}, {158, 158, 158}}, {349, 124, 349, 306, {46, 41, 52}, {158, 158, 158}}}},
  };
  auto same = [](tr::Rgb a, tr::Rgb b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto it = table.find(c.name);
    ASSERT_NE(it, table.end());
    const tr::TracingLevel& l = it->second;
    EXPECT_EQ(l.clip_bg, c.clip);
    EXPECT_EQ(l.fit_bg, c.fit);
    EXPECT_EQ(l.fit_w, c.w);
    EXPECT_EQ(l.fit_h, c.h);
    // The comparison of doubles is exact. It holds because the same decimal text, such as 2.17,
    // parses to the same double on both sides.
    EXPECT_EQ(l.fit_scale, c.scale);
    EXPECT_EQ(l.fit_x, c.x);
    EXPECT_EQ(l.fit_y, c.y);
    EXPECT_FALSE(l.alpha);
    // Must stop the test on a mismatch, since the loop indexes l.lines by the expected count.
    ASSERT_EQ(l.lines.size(), c.strokes.size());
    for (std::size_t i = 0; i < c.strokes.size(); ++i) {
      const tr::TracingStroke& s = l.lines[i];
      const Stroke& e = c.strokes[i];
      EXPECT_EQ(s.type, tr::TracingStroke::Type::Straight);
      EXPECT_EQ(s.beg_x, e.bx);
      EXPECT_EQ(s.beg_y, e.by);
      EXPECT_EQ(s.end_x, e.ex);
      EXPECT_EQ(s.end_y, e.ey);
      EXPECT_TRUE(same(s.color, e.color)) << i;
      EXPECT_TRUE(same(s.bg_color, e.bg)) << i;
    }
  }
}

// Each stroke's ink lies on both pictures where the app traces it: on the faint picture at the stroke's
// design position, on the finished one mapped back through the level's zoom; at both picture sizes.
// The faint picture is stored trimmed, as the frame "clip" of a sheet at its path.
TEST_F(TracingAssets, PicturesCarryEveryStrokeUnderItsCourse) {
  REQUIRE_RESOURCES();
  for (auto& [name, level] : levels()) {
    SCOPED_TRACE(name);
    // Swaps the four characters of ".png" for ".json": the sheet's description lies beside its
    // picture under the same name.
    json d = readJson(resources() / (level.clip_bg.substr(0, level.clip_bg.size() - 4) + ".json"));
    ASSERT_EQ(d["frameIndex"]["clip"], 1);
    const json& f = d["sheet"]["frames"][0];
    EXPECT_EQ(f.value("sourceWidth", 0), 683);
    EXPECT_EQ(f.value("sourceHeight", 0), 384);
    // Distance from sheet to design coordinates. With a frame stored at x 2 and a sourceX of 100,
    // sx is 98, and design x 151 is found at sheet x 53, or 106 in the double-size picture.
    const int sx = f.value("sourceX", 0) - f["x"].get<int>(), sy = f.value("sourceY", 0) - f["y"].get<int>();
    for (int twin : {1, 2}) {
      auto path = [twin](const std::string& rel) {
        if (twin == 1) return rel;
        return rel.substr(0, rel.size() - 4) + "@2x.png";
      };
      Picture clip = load(path(level.clip_bg)), fit = load(path(level.fit_bg));
      ASSERT_TRUE(clip && fit) << path(level.clip_bg) << " " << path(level.fit_bg);
      EXPECT_EQ(clip->w, 683 * twin);
      EXPECT_EQ(clip->h, 384 * twin);
      EXPECT_EQ(fit->w, level.fit_w * twin);
      EXPECT_EQ(fit->h, level.fit_h * twin);
      for (std::size_t i = 0; i < level.lines.size(); ++i) {
        // A copy, so that completing the curve leaves the level's own stroke as parsed for the
        // next picture size.
        tr::TracingStroke s = level.lines[i];
        // Design units as content units: the canvas drawn at its own size.
        tr::completeSpline(s, tr::kCanvasWidth, tr::kCanvasHeight, 1);
        for (double t : {0.5, 0.5001}) {
          tr::Vec p = s.type == tr::TracingStroke::Type::Straight ? tr::linePoint(s.beg_x, s.beg_y, s.end_x, s.end_y, t)
                                                                  : tr::splinePoint(s.pts, t);
          EXPECT_TRUE(inkAt(clip, (p.x - sx) * twin, (p.y - sy) * twin, s.color)) << "faint picture, stroke " << i + 1;
          // Undoes the placement of the finished picture, which is shifted by fit_x, fit_y and
          // enlarged by fit_scale. In "horizontal" the design point (353, 89) becomes (773 / 2.17,
          // 15 / 2.17), about (356.2, 6.9) of a 473 by 127 picture.
          double fx = (p.x - level.fit_x) / level.fit_scale, fy = (p.y - level.fit_y) / level.fit_scale;
          EXPECT_TRUE(inkAt(fit, fx * twin, fy * twin, s.color)) << "finished picture, stroke " << i + 1;
        }
      }
    }
  }
}

TEST_F(TracingAssets, PointerSheetIsAsFixed) {
  REQUIRE_RESOURCES();
  json d = readJson(resources() / "gfx/tracing/pointerSheet.json");
  EXPECT_EQ(d["sheet"]["sheetContentWidth"], 128);
  EXPECT_EQ(d["sheet"]["sheetContentHeight"], 128);
  struct Frame {
    const char* name;
    int number, x, y, w, h;
  };
  // The number is the frame's place counted from 1, so "pointer_bg" is found at index 0 of the
  // frames.
  const Frame frames[] = {{"pointer_bg", 1, 2, 60, 56, 56}, {"pointer_shadow", 2, 2, 2, 56, 56}, {"pointer_tip", 3, 60, 2, 30, 32}};
  ASSERT_EQ(d["sheet"]["frames"].size(), std::size(frames));
  for (const Frame& f : frames) {
    ASSERT_EQ(d["frameIndex"][f.name], f.number) << f.name;
    const json& r = d["sheet"]["frames"][f.number - 1];
    // Compares the whole object, so an extra key in the frame fails as well as a wrong number; the
    // order of the keys does not matter.
    EXPECT_EQ(r, (json{{"x", f.x}, {"y", f.y}, {"width", f.w}, {"height", f.h}})) << f.name;
  }
}

}  // namespace
}  // namespace assets_test
