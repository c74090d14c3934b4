/*
 * Checks sprite sheets against the entries that use them, from names and numbers up to the
 * composed picture. allPictures() flattens the configs and templates into one list, and
 * sheetBase() turns an item into the path its description and pictures share. The geometry and
 * pixel tests place things by one rule: a frame is centred at its x and y and drawn at 0.75 times
 * the picture's scale, with a slot's own scale on top. A change to that rule has to be made in
 * both of those tests, since each works it out for itself.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "assets/picture_tables.h"
#include "assets/resource_tree.h"
#include "assets/sheet_pixels.h"

namespace assets_test {
namespace {

using nlohmann::json;

struct Game {
  const char* config;
  const char* folder;
};
const std::vector<Game> kPictureGames = {{"SceneAnimalsConfig", "animals"}, {"SceneMusicConfig", "music"},
                                         {"SceneVehiclesConfig", "vehicles"}, {"SceneSportsConfig", "sports"},
                                         {"SceneShapes2Config", "shapes2"},   {"TemplateShapes", "shapes"}};

// Holds its own copy of the entry, so it outlives the config it was read from.
struct Picture {
  std::string game, folder, name;
  json entry;
  double scale;  // picture scale
};

// Reads the files anew on each call. An entry's "scale" is a plain number here and counts as 1
// when absent, unlike the x and y pair that scaleOf() reads.
std::vector<Picture> allPictures() {
  std::vector<Picture> out;
  for (const auto& g : kPictureGames) {
    json c = readJson(resources() / "data" / (std::string(g.config) + ".json"));
    for (auto& [name, e] : c.items()) out.push_back({g.config, g.folder, name, e, e.value("scale", 1.0)});
  }
  return out;
}

fs::path sheetBase(const Picture& p) { return resources() / "gfx" / p.folder / p.entry["sheet"].get<std::string>(); }

// The fallback is replaced, not multiplied: a target with its own scale ignores its kind's, and a
// kind without one gets 1 by 1. A scale that is present has to hold both x and y.
std::pair<double, double> scaleOf(const json& o, std::pair<double, double> otherwise) {
  if (!o.contains("scale")) return otherwise;
  return {o["scale"]["x"].get<double>(), o["scale"]["y"].get<double>()};
}

TEST(PictureSheets, ListedSheetsHaveTheirSizeNamesAndNumbersAndTwins) {
  REQUIRE_RESOURCES();
  for (const auto& s : json::parse(kFixedSheets)) {
    const std::string id = s["folder"].get<std::string>() + "/" + s["sheet"].get<std::string>();
    SCOPED_TRACE(id);
    const fs::path base = resources() / "gfx" / s["folder"].get<std::string>() / s["sheet"].get<std::string>();
    ASSERT_TRUE(fs::exists(base.string() + ".json"));
    json d = readJson(base.string() + ".json");
    EXPECT_EQ(d["sheet"]["sheetContentWidth"], s["content"][0]);
    EXPECT_EQ(d["sheet"]["sheetContentHeight"], s["content"][1]);
    json expected = json::object();
    // The table's order gives the numbers, counted from 1, so the third name listed must have
    // number 3. Comparing whole objects also catches names the table does not list.
    for (size_t i = 0; i < s["frames"].size(); ++i) expected[s["frames"][i].get<std::string>()] = i + 1;
    EXPECT_EQ(d["frameIndex"], expected);
    for (const char* twin : {"", "@2x"}) {
      SDL_Surface* pic = IMG_Load((base.string() + twin + ".png").c_str());
      ASSERT_NE(pic, nullptr) << twin;
      // The empty suffix starts with its terminating zero, so the base picture gets 1 and "@2x"
      // gets 2.
      const int k = *twin ? 2 : 1;
      EXPECT_EQ(pic->w, k * s["content"][0].get<int>()) << twin;
      EXPECT_EQ(pic->h, k * s["content"][1].get<int>()) << twin;
      SDL_FreeSurface(pic);
    }
  }
}

// Covers the names an entry uses to reach into its sheet: the outline, the piece of each kind and
// the image of each target. "full" is asked for separately because no entry field names it, yet
// the composition test compares against it.
TEST(PictureSheets, EveryFrameAnEntryOrTemplateNamesExistsWithFull) {
  REQUIRE_RESOURCES();
  for (const auto& p : allPictures()) {
    SCOPED_TRACE(p.game + " " + p.name);
    ASSERT_TRUE(fs::exists(sheetBase(p).string() + ".json"));
    json index = readJson(sheetBase(p).string() + ".json")["frameIndex"];
    EXPECT_TRUE(index.contains("full"));
    EXPECT_TRUE(index.contains(p.entry["main"]["image"].get<std::string>()));
    for (const auto& kind : p.entry["shapes"]) {
      EXPECT_TRUE(index.contains(kind["shape"].get<std::string>())) << kind["shape"];
      for (const auto& t : kind["targets"]) EXPECT_TRUE(index.contains(t["image"].get<std::string>())) << t["image"];
    }
  }
}

// Board rectangle of a frame shown centred at (x, y) at the given scale.
struct Box {
  double x0, y0, x1, y1;
  // Half a unit of slack on every side absorbs fractional centres and scales: a slot starting at
  // -0.4 still counts as inside a board starting at 0.
  bool inside(const Box& o) const { return x0 >= o.x0 - 0.5 && y0 >= o.y0 - 0.5 && x1 <= o.x1 + 0.5 && y1 <= o.y1 + 0.5; }
};

// The geometry a child meets: each landed piece sits on the board inside the outline, and a piece
// let go anywhere on its own slot either lands or, at worst, flies back, never hears "wrong".
TEST(PictureSheets, SlotsLieInsideTheOutlineAndACorrectDropNeverSaysWrong) {
  REQUIRE_RESOURCES();
  for (const auto& p : allPictures()) {
    SCOPED_TRACE(p.game + " " + p.name);
    Sheet sheet(sheetBase(p));
    ASSERT_TRUE(sheet.loaded());
    // Board units per sheet pixel: at picture scale 1 an outline 400 pixels wide covers 300 units.
    const double mx = p.entry["main"]["x"], my = p.entry["main"]["y"], s = 0.75 * p.scale;
    auto [ow, oh] = sheet.size(p.entry["main"]["image"]);
    const Box outline{mx - ow * s / 2, my - oh * s / 2, mx + ow * s / 2, my + oh * s / 2};
    const Box board{0, 0, 512, 384};
    const auto& kinds = p.entry["shapes"];
    for (size_t k = 0; k < kinds.size(); ++k) {
      auto kindScale = scaleOf(kinds[k], {1, 1});
      for (const auto& t : kinds[k]["targets"]) {
        const std::string image = t["image"];
        auto [lx, ly] = scaleOf(t, kindScale);
        auto [fw, fh] = sheet.size(image);
        const double tx = t["x"], ty = t["y"];
        const Box slot{tx - fw * s * lx / 2, ty - fh * s * ly / 2, tx + fw * s * lx / 2, ty + fh * s * ly / 2};
        EXPECT_TRUE(slot.inside(outline)) << image << " lies outside the outline's frame";
        EXPECT_TRUE(slot.inside(board)) << image << " lies off the board";
        int faults = 0;
        // Looking at every second pixel both ways reads a quarter of the image, which keeps the
        // nested search over the other targets affordable.
        for (int y = 0; y < fh; y += 2)
          for (int x = 0; x < fw; x += 2) {
            // Pixels less than half opaque are not taken as places where the piece is let go.
            if (sheet.at(image, x, y)[3] < 128) continue;
            // The board position of the pixel's centre. In a slot 100 pixels wide with s at 0.75
            // and no scale of its own, column 0 lies (0.5 - 50) * 0.75 = -37.125 units from the
            // centre, so it is past the landing distance of 30 and goes on to the search below.
            const double px = tx + (x + 0.5 - fw / 2.0) * s * lx, py = ty + (y + 0.5 - fh / 2.0) * s * ly;
            if (std::hypot(px - tx, py - ty) < 30) continue;  // lands
            // Targets of the same kind are left out, since being near one of those is not a mix-up
            // of kinds. A distance of exactly 30 counts as neither landing nor a fault.
            for (size_t o = 0; o < kinds.size(); ++o)
              if (o != k)
                for (const auto& other : kinds[o]["targets"])
                  if (std::hypot(px - other["x"].get<double>(), py - other["y"].get<double>()) < 30) ++faults;
          }
        EXPECT_EQ(faults, 0) << "a piece let go on " << image << " can be taken for another kind";
      }
    }
  }
}

// The outline with every landed piece on it must look like the finished picture: compose the slot
// images at their landing scales over the outline and compare with "full".
TEST(PictureSheets, OutlineWithEverySlotFilledLooksLikeTheFinishedPicture) {
  REQUIRE_RESOURCES();
  for (const auto& p : allPictures()) {
    SCOPED_TRACE(p.game + " " + p.name);
    Sheet sheet(sheetBase(p));
    ASSERT_TRUE(sheet.loaded());
    const std::string outline = p.entry["main"]["image"];
    auto [W, H] = sheet.size(outline);
    // Outline and finished picture must match in size because one pair of coordinates indexes both
    // from here on.
    ASSERT_EQ(sheet.size("full"), std::make_pair(W, H));
    std::vector<std::array<double, 4>> canvas(static_cast<size_t>(W) * H);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        auto c = sheet.at(outline, x, y);
        double a = c[3] / 255.0;
        // Colour is stored already multiplied by alpha, with alpha from 0 to 1, which is the form
        // the blending and the comparison below expect.
        canvas[y * W + x] = {c[0] * a, c[1] * a, c[2] * a, a};
      }
    // The inverse of the drawing scale, turning board units into sheet pixels. At picture scale 1
    // it is 1.333, so a target 30 units right of the outline's centre lies 40 pixels right of the
    // canvas centre.
    const double mx = p.entry["main"]["x"], my = p.entry["main"]["y"], k = 1 / (0.75 * p.scale);
    struct Footprint {
      std::string image;
      int x0, y0, x1, y1;
    };
    // The canvas area of each slot, clipped to the canvas and with exclusive upper ends, kept for
    // the check per slot once all the slots are drawn.
    std::vector<Footprint> footprints;
    for (const auto& kind : p.entry["shapes"]) {
      auto kindScale = scaleOf(kind, {1, 1});
      for (const auto& t : kind["targets"]) {
        const std::string image = t["image"];
        auto [lx, ly] = scaleOf(t, kindScale);
        auto [fw, fh] = sheet.size(image);
        const double cx = W / 2.0 + (t["x"].get<double>() - mx) * k, cy = H / 2.0 + (t["y"].get<double>() - my) * k;
        footprints.push_back({image, std::max(0, int(cx - fw * lx / 2)), std::max(0, int(cy - fh * ly / 2)),
                              std::min(W, int(cx + fw * lx / 2) + 1), std::min(H, int(cy + fh * ly / 2) + 1)});
        // Reaches one pixel further than the footprint because sampling between pixels spreads a
        // slot's edge outwards. Slots are drawn in the entry's order, so a later one covers an
        // earlier one where they overlap.
        for (int y = std::max(0, int(cy - fh * ly / 2) - 1); y < std::min(H, int(cy + fh * ly / 2) + 2); ++y)
          for (int x = std::max(0, int(cx - fw * lx / 2) - 1); x < std::min(W, int(cx + fw * lx / 2) + 2); ++x) {
            // Bilinear, as the screen samples a picture placed between pixels.
            const double fx = (x + 0.5 - cx) / lx + fw / 2.0 - 0.5, fy = (y + 0.5 - cy) / ly + fh / 2.0 - 0.5;
            // Rounding has to go down, not towards zero: at fx = -0.5 the left neighbour is column
            // -1, with half the weight on it and half on column 0. A plain cast would give 0 and a
            // weight outside 0 to 1.
            const int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
            // Drops samples with no neighbour inside the image. Those that remain may still ask
            // for a row or column one step outside it, so at() has to accept such coordinates.
            if (x0 < -1 || y0 < -1 || x0 >= fw || y0 >= fh) continue;
            std::array<double, 4> c{0, 0, 0, 0};
            for (int j = 0; j < 2; ++j)
              for (int i = 0; i < 2; ++i) {
                // The four weights add up to 1: with fx a quarter past x0, the left column gets
                // 0.75 and the right one 0.25, and each is shared between the two rows in the same
                // way.
                const double w = (i ? fx - x0 : 1 - (fx - x0)) * (j ? fy - y0 : 1 - (fy - y0));
                auto q = sheet.at(image, x0 + i, y0 + j);
                const double qa = q[3] / 255.0;
                // Weighted by alpha before summing, so the colour hidden in a transparent
                // neighbour does not tint the edge.
                for (int n = 0; n < 3; ++n) c[n] += w * q[n] * qa;
                c[3] += w * qa;
              }
            auto& d = canvas[y * W + x];
            // Lays the sample over what is there. As the colours already carry their alpha, only
            // the canvas below is dimmed, by the part the sample leaves uncovered.
            for (int i = 0; i < 3; ++i) d[i] = c[i] + d[i] * (1 - c[3]);
            d[3] = c[3] + d[3] * (1 - c[3]);
          }
      }
    }
    int drawn = 0, off = 0;
    // A slot image lands at a fractional place, so its edges may fall half a pixel off: a pixel
    // counts as wrong only when no pixel of "full" next to it matches.
    auto differs = [&](const std::array<double, 4>& c, int x, int y) {
      // Brings the finished picture's pixel to the canvas form, then takes the largest gap among
      // colours and alpha on a scale of 0 to 255. An opaque red of 200 against 150 differs by 50
      // and counts; 200 against 160 does not.
      auto f = sheet.at("full", x, y);
      const double fa = f[3] / 255.0;
      double diff = std::abs(fa - c[3]) * 255;
      for (int i = 0; i < 3; ++i) diff = std::max(diff, std::abs(f[i] * fa - c[i]));
      return diff > 48;
    };
    // One flag per canvas pixel in the same row order, filled for the whole picture and read again
    // for each slot.
    std::vector<char> wrong(static_cast<size_t>(W) * H, 0);
    for (int y = 0; y < H; ++y)
      for (int x = 0; x < W; ++x) {
        const auto& c = canvas[y * W + x];
        // Pixels nearly transparent in both pictures are left out, so that a large empty margin
        // cannot hide errors by raising the number drawn. Both limits mean about 5 percent alpha:
        // 0.05 of 255 is 12.75.
        if (c[3] < 0.05 && sheet.at("full", x, y)[3] < 13) continue;
        ++drawn;
        bool near = false;
        for (int dy = -1; dy <= 1 && !near; ++dy)
          for (int dx = -1; dx <= 1 && !near; ++dx) near = !differs(c, x + dx, y + dy);
        if (!near) ++off, wrong[y * W + x] = 1;
      }
    ASSERT_GT(drawn, 0);
    // Under 2.5 percent may differ: of 4000 drawn pixels the limit is 100, so 99 pass.
    EXPECT_LT(off, drawn / 40) << off << " of " << drawn << " pixels differ";
    // Each slot on its own, so that a small one placed a few pixels off shows too.
    for (const auto& f : footprints) {
      int area = 0, bad = 0;
      for (int y = f.y0; y < f.y1; ++y)
        for (int x = f.x0; x < f.x1; ++x) ++area, bad += wrong[y * W + x];
      // About 3 percent of the slot's rectangle, transparent corners included. The added 1 lets a
      // slot of fewer than 33 pixels pass when none is wrong, since the division alone would give
      // a limit of 0.
      EXPECT_LT(bad, area / 33 + 1) << f.image << ": " << bad << " of " << area << " pixels differ";
    }
  }
}

// The names are numerals sorted as text, so "1" and "10" to "19" take 1 to 11, "2" and "20" to
// "29" take 12 to 22, "3" and "30" to "33" take 23 to 27, and "4" to "9" end at 33.
TEST(PictureSheets, NotesAreNumberedInTheNamesSortedOrder) {
  REQUIRE_RESOURCES();
  json d = readJson(resources() / "gfx/music/notesSheet.json");
  const json& index = d["frameIndex"];
  ASSERT_EQ(index.size(), 33u);
  const std::vector<std::pair<const char*, int>> numbers = {{"1", 1}, {"10", 2}, {"19", 11}, {"2", 12},
                                                            {"29", 22}, {"3", 23}, {"33", 27}, {"9", 33}};
  for (auto [name, number] : numbers) EXPECT_EQ(index[name], number) << name;
  // Array position 25 holds frame number 26, which in this order is the note "32".
  EXPECT_EQ(d["sheet"]["frames"][25], (json{{"x", 2}, {"y", 2}, {"width", 38}, {"height", 102}}));
  for (const auto& f : d["sheet"]["frames"]) {
    // Untrimmed frames have no source size, so their stored size stands in for it.
    EXPECT_LE(f.value("sourceWidth", f["width"].get<int>()), 49);
    EXPECT_LE(f.value("sourceHeight", f["height"].get<int>()), 102);
  }
}

// Pins two frames field by field, one trimmed and one whole. The bear's stored part fits its
// source size: 4 + 264 is within 270 and 6 + 374 within 384. The wheel must carry no trim fields,
// because the objects are compared whole.
TEST(PictureSheets, TellingFramesStandWhereTheyAreGiven) {
  REQUIRE_RESOURCES();
  json bear = readJson(resources() / "gfx/animals/bearSheet.json");
  EXPECT_EQ(bear["sheet"]["frames"][0], (json{{"x", 268}, {"y", 2}, {"width", 264}, {"height", 374}, {"sourceX", 4},
                                              {"sourceY", 6}, {"sourceWidth", 270}, {"sourceHeight", 384}}));
  json bike = readJson(resources() / "gfx/shapes/bikeSheet.json");
  EXPECT_EQ(bike["frameIndex"]["bikeBackWheel"], 1);
  EXPECT_EQ(bike["sheet"]["frames"][0], (json{{"x", 148}, {"y", 508}, {"width", 144}, {"height", 144}}));
}

// Every other picture the games show, at the size they are drawn; "@2x" twins for the PNGs.
TEST(PictureSheets, BackgroundsIntroPicturesCardsAndTilePicturesExist) {
  REQUIRE_RESOURCES();
  std::vector<std::pair<std::string, std::pair<int, int>>> sized = {
      {"gfx/animals/grass_background.png", {683, 384}}, {"gfx/music/music_background.png", {683, 384}},
      {"gfx/vehicles/sky_background.jpg", {683, 384}},  {"gfx/sports/field_background.jpg", {683, 384}},
      {"gfx/shapes2/shapesBG.jpg", {683, 384}},         {"gfx/shapes/shapesBG.jpg", {1366, 768}},
      {"gfx/shapes/circle_glow.png", {539, 539}},       {"gfx/shapes/circle.png", {271, 271}},
      {"gfx/shapes/triangle_glow.png", {721, 551}},     {"gfx/shapes/triangle.png", {453, 283}},
      {"gfx/shapes/square_glow.png", {635, 635}},       {"gfx/shapes/square.png", {367, 367}}};
  for (const char* shape : {"Oval", "Rectangle", "Circle", "Square", "Triangle", "Diamond"})
    sized.push_back({std::string("gfx/shapes2/") + shape + "Intro.png", {400, 400}});
  // The backgrounds that entries name: the animals' are PNGs, the others' JPEGs.
  const std::map<std::string, std::pair<std::string, std::string>> defaults = {
      {"SceneAnimalsConfig", {"animal", "_background.png"}}, {"SceneMusicConfig", {"music", "_background.jpg"}},
      {"SceneVehiclesConfig", {"vehicle", "_background.jpg"}}, {"SceneSportsConfig", {"field", "_background.jpg"}},
      {"SceneShapes2Config", {"shapes", "_background.jpg"}}};
  for (const auto& p : allPictures())
    if (p.entry.contains("bg") && defaults.count(p.game) && p.entry["bg"] != defaults.at(p.game).first)
      sized.push_back({"gfx/" + p.folder + "/" + p.entry["bg"].get<std::string>() + defaults.at(p.game).second, {683, 384}});
  // Entries with their game's default "bg" were not added above, as that picture need not follow
  // the name pattern: "music" would give music_background.jpg, while the list names
  // music_background.png. The template game has no default and is passed over before at() could
  // throw.
  for (const auto& [path, size] : sized) {
    SDL_Surface* pic = IMG_Load((resources() / path).c_str());
    ASSERT_NE(pic, nullptr) << path;
    EXPECT_EQ(std::make_pair(pic->w, pic->h), size) << path;
    SDL_FreeSurface(pic);
  }
  for (const auto& f : json::parse(kTilePictures)) {
    fs::path p = resources() / f.get<std::string>();
    EXPECT_TRUE(fs::exists(p)) << p;
    EXPECT_TRUE(fs::exists(p.parent_path() / (p.stem().string() + "@2x.png"))) << p;
  }
}

}  // namespace
}  // namespace assets_test
