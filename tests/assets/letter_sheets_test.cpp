/*
 * Checks the 26 letter sheets against the sizes, frame names and numbers expected of them, and
 * then against their own pictures. sheetOf reads a sheet's JSON and frameOf turns one named frame
 * into a Frame, in base pixels; the pixel tests double those numbers to reach the twin (@2x)
 * picture. The first three tests need only the JSON. The last two decode pictures: one puts a
 * letter together from its pieces and compares it with the glyph, the other follows the contour of
 * glyph and outline looking for a darker rim.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "assets/resource_tree.h"
#include "assets/sheet_pixels.h"
#include "shell/sheet_description.h"

namespace assets_test {
namespace {

using nlohmann::json;

const std::string kLetters = "abcdefghijklmnopqrstuvwxyz";

json sheetOf(char letter) { return readJson(resources() / ("gfx/letters/" + std::string(1, letter) + "Sheet.json")); }

// All numbers are base pixels. For an untrimmed frame the offset is 0 and both sizes agree. The b
// sheet's glow is trimmed: 258x308 pixels are stored, and they sit at (7, 8) inside a full size of
// 273x324.
struct Frame {
  int x, y, w, h;     // in the atlas
  int sx, sy, fw, fh;  // where it sits in its untrimmed size
  bool trimmed;
};

Frame frameOf(const json& d, const std::string& name) {
  // Frame numbers count from 1 and the array from 0, hence the - 1. The name must exist:
  // operator[] on a const json object does not handle a missing key.
  const json& f = d["sheet"]["frames"][d["frameIndex"][name].get<int>() - 1];
  Frame r{f["x"], f["y"], f["width"], f["height"], 0, 0, f["width"], f["height"], f.contains("sourceX")};
  // The presence of "sourceX" alone marks a frame as trimmed; the other three source fields are
  // then expected with it.
  if (r.trimmed) r.sx = f["sourceX"], r.sy = f["sourceY"], r.fw = f["sourceWidth"], r.fh = f["sourceHeight"];
  return r;
}

TEST(LetterSheets, SizesNamesAndNumbers) {
  REQUIRE_RESOURCES();
  // W and H are the sheet's size, gw and gh the glyph's, all in base pixels; pieces does not count
  // the shadows.
  struct Row {
    char letter;
    int W, H, pieces, gw, gh;
  };
  // The a sheet's numbers are ours; the rest are fixed.
  const std::vector<Row> rows = {
      {'a', 512, 512, 3, 139, 140}, {'b', 512, 512, 3, 139, 190}, {'c', 512, 512, 2, 130, 138},
      {'d', 512, 512, 3, 139, 190}, {'e', 512, 512, 3, 131, 140}, {'f', 512, 512, 3, 88, 184},
      {'g', 512, 512, 3, 120, 183}, {'h', 512, 512, 3, 111, 183}, {'i', 256, 512, 2, 45, 193},
      {'j', 512, 512, 3, 62, 231},  {'k', 512, 512, 3, 122, 184}, {'l', 256, 512, 2, 35, 187},
      {'m', 512, 512, 2, 191, 117}, {'n', 256, 512, 3, 111, 117}, {'o', 256, 512, 3, 120, 120},
      {'p', 512, 512, 3, 139, 190}, {'q', 512, 512, 3, 139, 190}, {'r', 256, 512, 2, 82, 136},
      {'s', 512, 512, 3, 107, 136}, {'t', 256, 512, 3, 79, 159},  {'u', 512, 512, 2, 125, 136},
      {'v', 512, 512, 2, 140, 133}, {'w', 512, 512, 3, 187, 133}, {'x', 512, 512, 2, 164, 133},
      {'y', 512, 512, 2, 145, 181}, {'z', 512, 512, 3, 106, 133},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(std::string("letter ") + r.letter);
    const std::string l(1, r.letter);
    json d = sheetOf(r.letter);
    EXPECT_EQ(d["sheet"]["sheetContentWidth"], r.W);
    EXPECT_EQ(d["sheet"]["sheetContentHeight"], r.H);

    std::vector<std::string> names = {l, l + "0"};
    // The second push_back runs after the first, so back() is the piece just added and its shadow
    // gets the same name plus "s".
    for (int k = 1; k <= r.pieces; ++k) names.push_back(l + "_" + std::to_string(k)), names.push_back(names.back() + "s");
    names.push_back(l + "_glow");
    // A sheet has 3 + 2 * pieces frames: 9 for b, 7 for c. With the count equal and every expected
    // name found below, there is no room for an unexpected one.
    ASSERT_EQ(d["frameIndex"].size(), names.size());
    std::sort(names.begin(), names.end());  // byte order: digits before "_", "_1" before "_1s", "_glow" last
    // Numbers follow the sorted order of the names, starting at 1. A missing name yields 0, which
    // never matches.
    for (std::size_t n = 0; n < names.size(); ++n) EXPECT_EQ(d["frameIndex"].value(names[n], 0), static_cast<int>(n) + 1) << names[n];
    EXPECT_EQ(names.back(), l + "_glow");

    const Frame glyph = frameOf(d, l), outline = frameOf(d, l + "0"), glow = frameOf(d, l + "_glow");
    EXPECT_EQ(std::make_pair(glyph.fw, glyph.fh), std::make_pair(r.gw, r.gh));
    // The l is the one letter whose outline differs in size from its glyph: 33x183 against 35x187.
    const std::pair<int, int> outlineSize = r.letter == 'l' ? std::make_pair(33, 183) : std::make_pair(r.gw, r.gh);
    EXPECT_EQ(std::make_pair(outline.fw, outline.fh), outlineSize);
    // The glow's full size is the outline's plus 134 each way, so b gets 139 + 134 = 273 by 190 +
    // 134 = 324. The stored part is smaller, which is why fw and fh are compared and not w and h.
    EXPECT_EQ(std::make_pair(glow.fw, glow.fh), std::make_pair(outlineSize.first + 134, outlineSize.second + 134));
    EXPECT_TRUE(glow.trimmed);
    EXPECT_FALSE(glyph.trimmed);
    EXPECT_FALSE(outline.trimmed);
    for (int k = 1; k <= r.pieces; ++k) {
      const std::string piece = l + "_" + std::to_string(k);
      const Frame p = frameOf(d, piece), s = frameOf(d, piece + "s");
      EXPECT_EQ(std::make_pair(p.fw, p.fh), std::make_pair(s.fw, s.fh)) << "the shadow has its piece's size";
      // Only the second piece of r, with its shadow, is stored trimmed.
      const bool trims = r.letter == 'r' && k == 2;
      EXPECT_EQ(p.trimmed, trims) << piece;
      EXPECT_EQ(s.trimmed, trims) << piece << "s";
    }
  }
}

TEST(LetterSheets, TheBSheetIsExactlyAsDrawnUp) {
  REQUIRE_RESOURCES();
  json d = sheetOf('b');
  // Each row holds the frame number, then x, y, width and height in the atlas.
  const std::map<std::string, std::vector<int>> rows = {
      {"b", {1, 143, 312, 139, 190}},    {"b0", {2, 2, 312, 139, 190}},     {"b_1", {3, 299, 2, 35, 187}},
      {"b_1s", {4, 262, 2, 35, 187}},    {"b_2", {5, 368, 144, 104, 69}},   {"b_2s", {6, 368, 73, 104, 69}},
      {"b_3", {7, 368, 2, 104, 69}},     {"b_3s", {8, 262, 191, 104, 69}},  {"b_glow", {9, 2, 2, 258, 308}},
  };
  for (const auto& [name, v] : rows) {
    ASSERT_EQ(d["frameIndex"][name], v[0]) << name;
    const json& f = d["sheet"]["frames"][v[0] - 1];
    EXPECT_EQ((std::vector<int>{f["x"], f["y"], f["width"], f["height"]}), (std::vector<int>{v[1], v[2], v[3], v[4]})) << name;
    EXPECT_EQ(f.contains("sourceX"), name == "b_glow") << name;
  }
  // Index 8 is frame number 9, the glow, the one frame of this sheet with source fields.
  const json& glow = d["sheet"]["frames"][8];
  EXPECT_EQ((std::vector<int>{glow["sourceX"], glow["sourceY"], glow["sourceWidth"], glow["sourceHeight"]}),
            (std::vector<int>{7, 8, 273, 324}));
}

TEST(LetterSheets, ATwoPieceLetterHasNoThirdPiece) {
  REQUIRE_RESOURCES();
  // These are the nine letters with 2 pieces in the table of the first test; the two lists must
  // change together.
  for (char l : std::string("cilmruvxy")) {
    // Goes through the shell's own sheet reader instead of the raw JSON, so that its lookup is
    // what reports the third piece as absent.
    auto info = shell::SheetDescription::fromJson("gfx.letters." + std::string(1, l) + "Sheet", sheetOf(l));
    ASSERT_TRUE(info) << l;
    EXPECT_TRUE(info->getFrameIndex(std::string(1, l) + "_2")) << l;
    EXPECT_FALSE(info->getFrameIndex(std::string(1, l) + "_3")) << l;
    EXPECT_FALSE(info->getFrameIndex(std::string(1, l) + "_3s")) << l;
  }
}

struct AlphaPlane {
  int w = 0, h = 0;
  std::vector<std::uint8_t> a;  // alpha only: coverage is what the check compares
  // Outside the picture counts as fully transparent, so callers need no bounds checks.
  std::uint8_t at(int x, int y) const { return (x < 0 || y < 0 || x >= w || y >= h) ? 0 : a[y * w + x]; }
};

// A picture that fails to load gives an empty plane of width 0, which the caller's width check
// then catches.
AlphaPlane alphaOf(const fs::path& p) {
  AlphaPlane out;
  SDL_Surface* raw = IMG_Load(p.c_str());
  if (!raw) return out;
  // RGBA32 means the bytes R, G, B, A in memory on either byte order, so alpha is the fourth byte
  // of each pixel.
  SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(raw);
  out.w = s->w, out.h = s->h;
  out.a.resize(static_cast<std::size_t>(s->w) * s->h);
  // Source rows are stepped by pitch, which may be larger than w * 4; the plane itself is packed,
  // w bytes to a row.
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) out.a[y * s->w + x] = static_cast<const std::uint8_t*>(s->pixels)[y * s->pitch + x * 4 + 3];
  SDL_FreeSurface(s);
  return out;
}

// Every piece drawn at its home place (about the glyph's centre, from the letter table the app reads)
// on the twin picture, where every number is whole: together they must cover the glyph's pixels, and
// nothing outside it, with no two pieces on one pixel. Only pixels within one pixel of a piece's frame
// edge may differ, where a home place falls between base pixels.
TEST(LetterSheets, PiecesAtHomeMakeTheGlyph) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG);
  json table = readJson(resources() / "data/letters.json")["letters"];
  for (char letter : kLetters) {
    const std::string l(1, letter);
    SCOPED_TRACE("letter " + l);
    json d = sheetOf(letter);
    AlphaPlane atlas = alphaOf(resources() / ("gfx/letters/" + l + "Sheet@2x.png"));
    // The twin is twice the sheet's base width. This also stops the test when the picture could
    // not be loaded.
    ASSERT_EQ(atlas.w, d["sheet"]["sheetContentWidth"].get<int>() * 2);
    const Frame g = frameOf(d, l);
    const int W = g.w * 2, H = g.h * 2;
    // sum adds up the alpha the pieces bring to each glyph pixel; layers counts the pieces that
    // bring more than 0.
    std::vector<int> sum(static_cast<std::size_t>(W) * H, 0), layers(sum.size(), 0);
    std::vector<bool> nearEdge(sum.size(), false);
    for (const auto& piece : table[l]["pieces"]) {
      const Frame p = frameOf(d, piece["name"]);
      // The untrimmed frame's corner in the glyph's twin pixels.
      const double cx = W / 2.0 + 2 * piece["dest"][0].get<double>(), cy = H / 2.0 + 2 * piece["dest"][1].get<double>();
      // Half of a twin frame 2 * fw wide is fw, so subtracting it leads from centre to corner. In
      // b, W is 278: a piece 104 wide with a dest of 0 starts at 139 - 104 = 35. A dest of 0.25
      // gives 35.5, which rounds to 36, and such rounding is why pixels at a piece's edge are left
      // out of the comparison.
      const int ox = static_cast<int>(std::lround(cx - p.fw)), oy = static_cast<int>(std::lround(cy - p.fh));
      // Runs one pixel past the frame on every side, so that the pixels just outside a piece's
      // edge are marked as near it too.
      for (int y = -1; y <= 2 * p.fh; ++y)
        for (int x = -1; x <= 2 * p.fw; ++x) {
          const int gx = ox + x, gy = oy + y;
          const bool inFrame = x >= 0 && y >= 0 && x < 2 * p.fw && y < 2 * p.fh;
          const int ax = x - 2 * p.sx, ay = y - 2 * p.sy;  // into the stored part
          const bool stored = inFrame && ax >= 0 && ay >= 0 && ax < 2 * p.w && ay < 2 * p.h;
          // Pixels of the full size that were trimmed away, and the ring around the frame, count
          // as transparent.
          const int v = stored ? atlas.at(2 * p.x + ax, 2 * p.y + ay) : 0;
          // Ink outside the glyph is reported here, with a tolerance of 2 in 255. The continue is
          // needed as well: sum, layers and nearEdge have no entry for such a place.
          if (gx < 0 || gy < 0 || gx >= W || gy >= H) {
            EXPECT_LE(v, 2) << piece["name"] << " draws outside the glyph at (" << gx << ", " << gy << ")";
            continue;
          }
          const std::size_t k = static_cast<std::size_t>(gy) * W + gx;
          // For a piece 104 wide the marked columns are -1, 0, 207 and 208.
          if (x <= 0 || y <= 0 || x >= 2 * p.fw - 1 || y >= 2 * p.fh - 1) nearEdge[k] = true;
          sum[k] += v;
          layers[k] += v > 0;
        }
    }
    // Stops after five wrong pixels per letter, so one misplaced piece does not flood the output.
    int wrong = 0;
    for (int y = 0; y < H && wrong < 5; ++y)
      for (int x = 0; x < W && wrong < 5; ++x) {
        const std::size_t k = static_cast<std::size_t>(y) * W + x;
        const int glyph = atlas.at(2 * g.x + x, 2 * g.y + y);
        if (nearEdge[k]) continue;
        // The layer count catches overlaps the sum would hide: alphas of 100 and 155 on one pixel
        // add up to a solid 255.
        if (std::abs(sum[k] - glyph) > 2 || layers[k] > 1) {
          ADD_FAILURE() << "at (" << x << ", " << y << ") of the twin glyph: glyph " << glyph << ", pieces " << sum[k]
                        << " in " << layers[k] << " layers";
          ++wrong;
        }
      }
  }
}

// The outline shows where the whole letter goes, and the glyph the whole letter: at both scales a
// darker rim runs along every part of its contour, the straight sides of its strokes as much as their
// round ends. The contour is where the letter's pixels meet what lies outside it, past the frame's edge
// included, so a letter that runs into its frame there shows no rim.
TEST(LetterSheets, OutlinesAndGlyphsShowARimAlongTheirWholeContour) {
  REQUIRE_RESOURCES();
  IMG_Init(IMG_INIT_PNG);
  // The weights add up to 1, so the result runs from 0 for black to 1 for white.
  auto luma = [](const std::array<int, 4>& c) { return (0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2]) / 255; };
  for (char letter : kLetters) {
    const std::string l(1, letter);
    for (int scale : {1, 2}) {
      const Sheet sheet(resources() / ("gfx/letters/" + l + "Sheet"), scale);
      ASSERT_TRUE(sheet.loaded()) << l;
      for (const std::string& frame : {l + "0", l}) {
        SCOPED_TRACE("\"" + frame + "\" @" + std::to_string(scale) + "x");
        auto [w, h] = sheet.size(frame);
        auto in = [&](int x, int y) { return sheet.at(frame, x, y)[3] >= 64; };
        // The rim is the darker band: darker than most of the letter's face.
        std::vector<double> faces;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x)
            if (sheet.at(frame, x, y)[3] >= 64) faces.push_back(luma(sheet.at(frame, x, y)));
        ASSERT_FALSE(faces.empty());
        // Puts the median brightness at the middle index without sorting the rest. The assertion
        // before it keeps that index valid.
        std::nth_element(faces.begin(), faces.begin() + faces.size() / 2, faces.end());
        // The limit is relative to each frame's own colours: with a median of 0.5, a pixel counts
        // as rim below 0.4.
        const double rim = 0.8 * faces[faces.size() / 2];
        int contour = 0, bare = 0;
        for (int y = 0; y < h; ++y)
          for (int x = 0; x < w; ++x) {
            // Skips pixels outside the letter and those with all four direct neighbours inside it.
            // A letter pixel on the frame's border is contour whatever its neighbours are.
            if (!in(x, y) || (in(x - 1, y) && in(x + 1, y) && in(x, y - 1) && in(x, y + 1) && x > 0 && y > 0 && x < w - 1 &&
                              y < h - 1))
              continue;
            ++contour;
            bool dark = false;
            // The rim may lie on the contour pixel itself or on any of the eight around it, since
            // the outermost pixel is often a soft one.
            for (int dy = -1; dy <= 1 && !dark; ++dy)
              for (int dx = -1; dx <= 1 && !dark; ++dx) {
                auto c = sheet.at(frame, x + dx, y + dy);
                // Asks for more alpha than the 64 that makes a pixel part of the letter, so a dark
                // but faint edge pixel does not pass for a rim.
                dark = c[3] >= 150 && luma(c) < rim;
              }
            // Every bare pixel is counted, but only the first three of a frame are reported one by
            // one; the total follows below.
            if (!dark && ++bare <= 3) ADD_FAILURE() << "no rim at (" << x << ", " << y << ")";
          }
        // Without a minimum, a frame with hardly any contour would pass for want of pixels to
        // check.
        EXPECT_GT(contour, 100);
        EXPECT_EQ(bare, 0) << bare << " of " << contour << " contour pixels";
      }
    }
  }
}

}  // namespace
}  // namespace assets_test
