#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>
#include <string>

#include "assets/picture_tables.h"
#include "assets/resource_tree.h"
#include "assets/sheet_pixels.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Alpha from which a pixel shows on screen: a drawing that runs into its frame's outermost row or
// column with more than this is cut flat there.
constexpr int kShows = 16;

// Frames meant to run to an edge, by sheet (under gfx/, a trailing "*" matching any end), frame and
// the sides that may be filled: T, B, L, R.
struct Touching {
  const char* sheet;
  const char* frame;
  const char* sides;
};
const Touching kMeantToTouch[] = {
    {"main_menu/mainMenuSheet", "bg", "TBLR"},  // the menu's backdrop fills the screen
    {"puzzleSheet", "puzzle_right", "L"},        // the right tile half's tabs meet the left half
    {"parent_zone/parentZoneSheet*", "progressbarBackground", "TBLR"},  // a bar stretched over its track
    {"tracing/*", "clip", "TBLR"},  // a tracing scene seen through the screen: its edges are the screen's
};

// Sheets whose drawings are being redrawn on another branch and are cut today (each its "full" and
// its outline): this list goes empty when that work lands.
const std::set<std::string> kSheetsCutUntilRedrawn = {
    "animals/cheetahSheet",   "animals/chimpSheet",    "animals/giraffeSheet",     "animals/hippoSheet",
    "animals/jaguarSheet",    "animals/leopardSheet",  "animals/monkeySheet",      "animals/orangutanSheet",
    "animals/tigerSheet",     "animals/zebraSheet",    "music/guitarSheet",        "music/keyboardSheet",
    "music/pianoSheet",       "music/xylophoneSheet",  "sports/basketballSheet",
    "sports/cricketSheet",    "sports/footballSheet",  "sports/gymnasticsSheet",   "sports/icehockeySheet",
    "sports/pingpongSheet",   "sports/skiingSheet",    "sports/soccerSheet",       "sports/surfingSheet",
    "sports/swimmingSheet",
};

bool matches(const std::string& pattern, const std::string& s) {
  if (!pattern.empty() && pattern.back() == '*') return s.rfind(pattern.substr(0, pattern.size() - 1), 0) == 0;
  return pattern == s;
}

std::string touchingSides(const std::string& sheet, const std::string& frame) {
  for (const auto& t : kMeantToTouch)
    if (matches(t.sheet, sheet) && frame == t.frame) return t.sides;
  return "";
}

// Where each piece of a letter sits in its glyph (twin pixels), so that ink running to a piece's
// edge can be told from a cut: it goes on into the next piece there.
struct LetterPieces {
  std::map<std::string, std::pair<int, int>> corner;  // by piece or shadow name
  std::string glyph;
};

LetterPieces letterPieces(const std::string& sheet, const Sheet& twin) {
  LetterPieces out;
  if (sheet.rfind("letters/", 0) != 0) return out;
  const std::string l = sheet.substr(8, 1);
  const json entry = readJson(resources() / "data/letters.json")["letters"][l];
  out.glyph = l;
  auto [W, H] = twin.size(l);
  for (const auto& p : entry["pieces"]) {
    const std::string name = p["name"];
    auto [fw, fh] = twin.size(name);
    const int ox = static_cast<int>(std::lround(W / 2.0 + 2 * p["dest"][0].get<double>() - fw / 2.0));
    const int oy = static_cast<int>(std::lround(H / 2.0 + 2 * p["dest"][1].get<double>() - fh / 2.0));
    out.corner[name] = out.corner[name + "s"] = {ox, oy};
  }
  return out;
}

// Every frame of every sheet holds its whole drawing: at both scales no pixel of a frame's outermost
// rows and columns shows, but where the frame is meant to meet its neighbour.
TEST(FrameEdges, NoDrawingRunsIntoItsFramesEdge) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG);
  std::set<std::string> cut;
  int frames = 0;
  for (const auto& rel : filesUnder("gfx", ".json")) {
    const std::string sheet = fs::path(rel).replace_extension("").string().substr(4);
    const fs::path base = resources() / "gfx" / sheet;
    const Sheet one(base, 1), two(base, 2);
    if (!one.description().contains("frameIndex")) continue;
    ASSERT_TRUE(one.loaded() && two.loaded()) << sheet;
    const LetterPieces letter = letterPieces(sheet, two);
    for (const auto& [name, number] : one.description()["frameIndex"].items()) {
      ++frames;
      const std::string sides = touchingSides(sheet, name);
      auto corner = letter.corner.find(name);
      for (const Sheet* s : {&one, &two}) {
        const int k = s->scale();
        auto [w, h] = s->size(name);
        std::string shown;
        auto check = [&](char side, int x, int y, int dx, int dy) {
          if (s->at(name, x, y)[3] < kShows || sides.find(side) != std::string::npos) return;
          if (corner != letter.corner.end()) {
            // The twin pixels just past this one, in the glyph (and their neighbours along the edge,
            // where the letter's rim crosses the cut).
            const int gx = corner->second.first + (x * 2 / k) + (dx > 0 ? 2 / k : dx);
            const int gy = corner->second.second + (y * 2 / k) + (dy > 0 ? 2 / k : dy);
            for (int t = -3; t <= 4; ++t)
              if (two.at(letter.glyph, gx + t * dy * dy, gy + t * dx * dx)[3] >= kShows) return;
          }
          if (shown.find(side) == std::string::npos) shown += side;
        };
        for (int x = 0; x < w; ++x) check('T', x, 0, 0, -1), check('B', x, h - 1, 0, 1);
        for (int y = 0; y < h; ++y) check('L', 0, y, -1, 0), check('R', w - 1, y, 1, 0);
        if (shown.empty()) continue;
        cut.insert(sheet);
        if (!kSheetsCutUntilRedrawn.count(sheet))
          ADD_FAILURE() << sheet << " \"" << name << "\" @" << k << "x runs into its frame's edge: " << shown;
      }
    }
  }
  EXPECT_GT(frames, 1000);
  for (const auto& sheet : kSheetsCutUntilRedrawn)
    EXPECT_TRUE(cut.count(sheet)) << sheet << " is whole now: take it off the list of sheets cut until redrawn";
}

// A picture of its own is cut to its drawing when it is a tile's item, and otherwise holds its whole
// drawing inside its size, at both scales, as a sheet's frame does; but the backdrops that fill the
// screen.
TEST(FrameEdges, NoPictureOfAGivenSizeRunsIntoItsEdge) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG);
  std::set<std::string> items;
  for (const auto& f : json::parse(kTilePictures)) items.insert(f.get<std::string>());
  const std::set<std::string> backdrops = {
      "gfx/animals/grass_background.png", "gfx/animals/jungle_background.png", "gfx/buy/wallpaper.png",
      "gfx/more_apps/MirvaleXMarketing.png", "gfx/music/music_background.png"};
  int pictures = 0;
  for (const auto& rel : filesUnder("gfx", ".png")) {
    const fs::path p = rel;
    const std::string stem = p.stem().string();
    if (stem.size() > 3 && stem.substr(stem.size() - 3) == "@2x") continue;
    if (fs::exists(resources() / p.parent_path() / (stem + ".json")) || items.count(rel) || backdrops.count(rel)) continue;
    // A tracing level's finished picture is the scene it is traced on, seen whole.
    if (rel.rfind("gfx/tracing/", 0) == 0 && stem.size() > 3 && stem.substr(stem.size() - 3) == "Fit") continue;
    ++pictures;
    for (const std::string& file : {rel, (p.parent_path() / (stem + "@2x.png")).string()}) {
      const Pixels pic(resources() / file);
      ASSERT_TRUE(pic.loaded()) << file;
      std::string shown;
      auto check = [&](char side, int x, int y) {
        if (pic.at(x, y)[3] >= kShows && shown.find(side) == std::string::npos) shown += side;
      };
      for (int x = 0; x < pic.w(); ++x) check('T', x, 0), check('B', x, pic.h() - 1);
      for (int y = 0; y < pic.h(); ++y) check('L', 0, y), check('R', pic.w() - 1, y);
      EXPECT_TRUE(shown.empty()) << file << " runs into its edge: " << shown;
    }
  }
  EXPECT_GT(pictures, 100);
}

}  // namespace
}  // namespace assets_test
