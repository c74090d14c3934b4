#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "assets/resource_tree.h"
#include "assets/sheet_pixels.h"
#include "views/colors_levels.h"
#include "views/picture_game_scene.h"

namespace assets_test {
namespace {

using nlohmann::json;

// Relative luminance of an sRGB colour, and the contrast of two luminances (1 to 21), as for text on
// a page: what a child tells apart at a glance however the colours differ in hue.
double luminance(const std::array<int, 4>& c) {
  auto lin = [](int v) {
    const double s = v / 255.0;
    return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * lin(c[0]) + 0.7152 * lin(c[1]) + 0.0722 * lin(c[2]);
}

double contrast(double a, double b) { return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05); }

// Content units along a piece's or picture's outline that make its edge, and the least contrast of its
// face or its edge with what lies behind it: what a control's edge needs on a screen.
constexpr double kEdgeBand = 2;
constexpr double kFloor = 3;

// How a picture looks from afar: the mean luminance of its face, and of the band along its outline
// where it meets what lies behind it (its solid pixels that a square of the band's reach, in pixels,
// does not hold whole).
struct Look {
  double face = 0, edge = 0;
  // It shows when its face or its edge stands out.
  double against(double behind) const { return std::max(contrast(face, behind), contrast(edge, behind)); }
};

Look lookOf(const std::vector<std::array<int, 4>>& px, int w, int h, double band) {
  const int reach = static_cast<int>(std::ceil(band));
  const int W = w + 2 * reach, H = h + 2 * reach;
  std::vector<int> holes((W + 1) * static_cast<size_t>(H + 1), 0);  // summed area of the pixels not solid
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const int fx = x - reach, fy = y - reach;
      const bool solid = fx >= 0 && fy >= 0 && fx < w && fy < h && px[fy * w + fx][3] >= 200;
      holes[(y + 1) * (W + 1) + x + 1] = !solid + holes[y * (W + 1) + x + 1] + holes[(y + 1) * (W + 1) + x] -
                                         holes[y * (W + 1) + x];
    }
  Look look;
  int n = 0, ne = 0;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const auto& c = px[y * w + x];
      if (c[3] < 200) continue;
      // The square from (x - reach, y - reach) to (x + reach, y + reach), in padded coordinates.
      const int x1 = x + 2 * reach + 1, y1 = y + 2 * reach + 1;
      const bool near = holes[y1 * (W + 1) + x1] - holes[y * (W + 1) + x1] - holes[y1 * (W + 1) + x] + holes[y * (W + 1) + x] > 0;
      (near ? look.edge : look.face) += luminance(c);
      ++(near ? ne : n);
    }
  if (ne) look.edge /= ne;
  look.face = n ? look.face / n : look.edge;
  return look;
}

// What lies behind the board: pictures drawn centred on it, the last on top.
class Backdrop {
 public:
  void add(const fs::path& file, double drawnW, double drawnH) { layers_.push_back({Pixels(file), drawnW, drawnH}); }
  bool loaded() const {
    return !layers_.empty() && std::all_of(layers_.begin(), layers_.end(), [](const Layer& l) { return l.pixels.loaded(); });
  }
  // The colour at a board point.
  std::array<int, 4> at(double bx, double by) const {
    double c[3] = {255, 255, 255};
    for (const auto& l : layers_) {
      const double sx = l.pixels.w() / l.w, sy = l.pixels.h() / l.h;
      auto p = l.pixels.at(static_cast<int>(std::floor((bx - 256) * sx + l.pixels.w() / 2.0)),
                           static_cast<int>(std::floor((by - 192) * sy + l.pixels.h() / 2.0)));
      for (int i = 0; i < 3; ++i) c[i] += (p[i] - c[i]) * p[3] / 255.0;
    }
    return {static_cast<int>(c[0]), static_cast<int>(c[1]), static_cast<int>(c[2]), 255};
  }

 private:
  struct Layer {
    Pixels pixels;
    double w, h;
  };
  std::vector<Layer> layers_;
};

struct Game {
  std::string config, folder;
  fs::path background;
  double bgW, bgH;
  std::string defaultBg, bgSuffix;
  bool kindScale;
};

std::vector<Game> games() {
  std::vector<Game> out;
  for (const auto& m : {views::animalsMember(), views::musicMember(), views::vehiclesMember(), views::sportsMember(),
                        views::shapes2Member()})
    out.push_back({m.configName, m.folder, m.baseBackground, 683, 384, m.defaultBg, m.bgSuffix, m.kindScale});
  out.push_back({"TemplateShapes", "shapes", "gfx/shapes/shapesBG.jpg", 1366, 768, "", "", false});
  return out;
}

// Every piece, where it waits for the child, stands out from what lies around it: its face and the
// background in a band around it differ enough in luminance.
TEST(Contrast, EveryWaitingPieceStandsOutFromTheBackgroundAroundIt) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
  int pieces = 0;
  for (const Game& g : games()) {
    const json config = readJson(resources() / "data" / (g.config + ".json"));
    for (const auto& [name, e] : config.items()) {
      Backdrop back;
      back.add(resources() / g.background, g.bgW, g.bgH);
      if (e.contains("bg") && e["bg"] != g.defaultBg)
        back.add(resources() / "gfx" / g.folder / (e["bg"].get<std::string>() + g.bgSuffix), 683, 384);
      ASSERT_TRUE(back.loaded()) << name;
      const Sheet sheet(resources() / "gfx" / g.folder / e["sheet"].get<std::string>());
      ASSERT_TRUE(sheet.loaded()) << name;
      const double ps = e.value("scale", 1.0);
      for (const auto& kind : e["shapes"]) {
        const std::string shape = kind["shape"];
        double sx = 0.75 * ps, sy = 0.75 * ps;
        if (g.kindScale && kind.contains("scale")) sx *= kind["scale"]["x"].get<double>(), sy *= kind["scale"]["y"].get<double>();
        auto [fw, fh] = sheet.size(shape);
        std::vector<std::array<int, 4>> px(static_cast<size_t>(fw) * fh);
        for (int y = 0; y < fh; ++y)
          for (int x = 0; x < fw; ++x) px[y * fw + x] = sheet.at(shape, x, y);
        const Look look = lookOf(px, fw, fh, kEdgeBand / sx);
        for (const auto& at : kind["coords"]) {
          ++pieces;
          const double cx = at["x"], cy = at["y"], hw = fw * sx / 2, hh = fh * sy / 2, band = 12;
          double around = 0;
          int m = 0;
          for (double by = cy - hh - band; by <= cy + hh + band; by += 1)
            for (double bx = cx - hw - band; bx <= cx + hw + band; bx += 1)
              if (std::abs(bx - cx) > hw || std::abs(by - cy) > hh) around += luminance(back.at(bx, by)), ++m;
          around /= m;
          EXPECT_GE(look.against(around), kFloor) << g.config << " " << name << " \"" << shape << "\" at (" << cx << ", "
                                                  << cy << "): luminance of its face " << look.face << ", its edge "
                                                  << look.edge << ", around it " << around;
        }
      }
    }
  }
  EXPECT_GT(pieces, 150);
}

// The colours game's pictures, on either half of a tile (a random level puts any of them on either),
// stand out from the tile's face around them.
TEST(Contrast, EveryColourPictureStandsOutFromTheTileFace) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG);
  const json table = readJson(resources() / "data/colorPictures.json");
  const Sheet tiles(resources() / "gfx/puzzleSheet");
  ASSERT_TRUE(tiles.loaded());
  constexpr double kTileScale = 0.85;  // a single colour's pair, its largest showing
  const auto levels = views::ColorLevels::fromJson(readJson(resources() / "data/levelSequences.json"), table);
  ASSERT_EQ(levels.colours().size(), 9u);
  for (const auto& colour : levels.colours())
    for (int picture = views::kSplash; picture < views::kGlow; ++picture) {
      const json& r = table[std::string(colour)][picture - 1];
      const Pixels pic(resources() / r["path"].get<std::string>());
      ASSERT_TRUE(pic.loaded()) << r["path"];
      std::vector<std::array<int, 4>> px(static_cast<size_t>(pic.w()) * pic.h());
      for (int y = 0; y < pic.h(); ++y)
        for (int x = 0; x < pic.w(); ++x) px[y * pic.w() + x] = pic.at(x, y);
      const double drawn = views::drawnScale(colour, picture, views::ColorShowing::SinglePair);
      const Look look = lookOf(px, pic.w(), pic.h(), kEdgeBand / (drawn * kTileScale));
      for (const char* half : {"puzzle_left", "puzzle_right"}) {
        // The face around the picture, at the half's middle: its light pixels, not its inked rim.
        auto [tw, th] = tiles.size(half);
        const double hw = pic.w() * drawn / 2 + kEdgeBand, hh = pic.h() * drawn / 2 + kEdgeBand;
        double face = 0;
        int n = 0;
        for (int y = std::max(0, int(th / 2 - hh)); y < std::min(th, int(th / 2 + hh)); ++y)
          for (int x = std::max(0, int(tw / 2 - hw)); x < std::min(tw, int(tw / 2 + hw)); ++x)
            if (auto c = tiles.at(half, x, y); c[3] == 255 && luminance(c) > 0.2) face += luminance(c), ++n;
        ASSERT_GT(n, 0) << half;
        face /= n;
        EXPECT_GE(look.against(face), kFloor) << r["path"] << " on \"" << half << "\": luminance of its face " << look.face
                                              << ", its edge " << look.edge << ", the tile's " << face;
      }
    }
}

}  // namespace
}  // namespace assets_test
