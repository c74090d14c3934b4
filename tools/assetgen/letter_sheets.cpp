/*
 * Draws one atlas per letter, at base and double size, together with its JSON description. A
 * letter's strokes and cell shapes come from the glyph file and its pieces' home places from the
 * letter table; parsing joins the two by piece name. The strokes become a coverage mask, distances
 * to its edge give the shading, and the cells cut the coloured glyph into pieces and shadows.
 * Frames are then trimmed, set at fixed places or packed, and copied into both sheets. Letters are
 * independent tasks that share just the cache and two counters, and those whose inputs are
 * unchanged are skipped.
 */
#include "letter_sheets.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>

#include "image_io.h"
#include "packer.h"
#include "sheet_format.h"

namespace assetgen {

namespace {

constexpr int kGlowMargin = 67;     // the glow is the outline plus 134 both ways
constexpr double kRim = 3;          // the glyph's darker edge, in base pixels

// The numbers in v depend on the kind: a Seg holds two end points, an Arc its centre, two radii
// and start and end in degrees, a Dot its centre and radius. Positions are measured from the
// glyph's centre. A Dot is filled, so w does not matter for it.
struct Stroke {
  enum Kind { Seg, Arc, Dot } kind = Seg;
  std::vector<double> v;
  double w = 0;
};

// A region that claims ink for a piece, in glyph units about the centre. In v a Box holds left,
// top, right, bottom; a Capsule two end points and a radius; a Sector its centre and two angles in
// degrees. A Poly uses pts instead.
struct CellShape {
  enum Kind { Box, Poly, Capsule, Sector } kind = Box;
  std::vector<double> v;
  std::vector<std::pair<double, double>> pts;
  bool contains(double u, double w) const;
};

struct FixedPlace {
  int x = 0, y = 0;
  std::optional<Rect> source;  // trimmed: the stored size and where it sits (x, y) in the untrimmed frame
  int w = 0, h = 0;
};

struct Piece {
  std::string name;
  double dx = 0, dy = 0;  // home place about the glyph's centre
  std::vector<CellShape> cell;
  // Zero until the glyph file's "pieceSizes" or sizePieces sets it.
  int w = 0, h = 0;       // the frame, centred on the home place
  double left = 0, top = 0;  // the frame's corner in glyph pixels
};

struct LetterArt {
  std::string key, label;
  // In turn the glyph's frame, the outline's frame and the atlas, all in base pixels.
  int gw = 0, gh = 0, ow = 0, oh = 0, W = 0, H = 0;
  double glowReach = 56;  // how far the glow spreads from the ink, in base pixels
  Rgba color;
  std::vector<Stroke> strokes;
  std::vector<Piece> pieces;  // cells first, the rest piece last
  std::map<std::string, FixedPlace> fixed;
  std::set<std::string> trim;
};

// Straight-alpha colour planes, 0..1.
struct Img {
  int w = 0, h = 0;
  std::vector<float> r, g, b, a;
  // The planes start at zero, so a pixel that is never set stays transparent.
  Img(int w_, int h_) : w(w_), h(h_), r(w_ * h_), g(w_ * h_), b(w_ * h_), a(w_ * h_) {}
  void set(int i, const Rgba& c, double alpha) {
    r[i] = static_cast<float>(c.r), g[i] = static_cast<float>(c.g), b[i] = static_cast<float>(c.b);
    a[i] = static_cast<float>(std::clamp(alpha, 0.0, 1.0));
  }
};

struct SurfaceDeleter {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

bool CellShape::contains(double u, double w) const {
  switch (kind) {
    case Box:
      // Right and bottom edges are excluded, so two boxes sharing an edge never both hold a point
      // on it.
      return u >= v[0] && w >= v[1] && u < v[2] && w < v[3];
    case Poly: {
      bool in = false;
      for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
        auto [xi, yi] = pts[i];
        auto [xj, yj] = pts[j];
        // Even-odd rule: each edge crossed to the right of the point flips the answer. An edge
        // counts only if its ends lie on different sides of w, which also keeps the divisor from
        // being zero.
        if ((yi > w) != (yj > w) && u < (xj - xi) * (w - yi) / (yj - yi) + xi) in = !in;
      }
      return in;
    }
    case Capsule: {
      double ax = v[0], ay = v[1], bx = v[2], by = v[3];
      double dx = bx - ax, dy = by - ay;
      // Position of the nearest point on the axis, 0 at one end and 1 at the other; the clamp
      // gives the round ends. The two ends must differ, since their squared distance is the
      // divisor.
      double t = std::clamp(((u - ax) * dx + (w - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
      return std::hypot(u - ax - t * dx, w - ay - t * dy) < v[4];
    }
    case Sector: {
      double deg = std::atan2(w - v[1], u - v[0]) * 180 / M_PI;
      if (deg < 0) deg += 360;
      // The second test serves sectors that run past 360: for 300 to 420, a point at 30 degrees
      // matches as 390. With y pointing down, angles grow clockwise on the picture.
      return (deg >= v[2] && deg < v[3]) || (deg + 360 >= v[2] && deg + 360 < v[3]);
    }
  }
  return false;
}

std::vector<double> numbers(const json& j, std::size_t n, const std::string& label, const char* what) {
  // A key missing from the file arrives as null, which is no array, so it is reported here like a
  // wrong count.
  if (!j.is_array() || j.size() != n) throw SourceError(label + ": \"" + what + "\" takes " + std::to_string(n) + " numbers");
  std::vector<double> out;
  for (const auto& e : j) {
    if (!e.is_number()) throw SourceError(label + ": \"" + what + "\" takes numbers");
    out.push_back(e.get<double>());
  }
  return out;
}

std::vector<CellShape> parseCell(const json& list, const std::string& label) {
  std::vector<CellShape> out;
  for (const auto& c : list) {
    CellShape s;
    if (c.contains("rect")) {
      s.kind = CellShape::Box, s.v = numbers(c["rect"], 4, label, "rect");
    } else if (c.contains("capsule")) {
      s.kind = CellShape::Capsule, s.v = numbers(c["capsule"], 5, label, "capsule");
    } else if (c.contains("sector")) {
      s.kind = CellShape::Sector, s.v = numbers(c["sector"], 4, label, "sector");
    } else if (c.contains("poly")) {
      s.kind = CellShape::Poly;
      for (const auto& p : c["poly"]) {
        auto xy = numbers(p, 2, label, "poly");
        s.pts.emplace_back(xy[0], xy[1]);
      }
      if (s.pts.size() < 3) throw SourceError(label + ": a \"poly\" cell needs three points");
    } else {
      throw SourceError(label + ": a cell shape is a rect, poly, capsule or sector");
    }
    out.push_back(std::move(s));
  }
  return out;
}

LetterArt parseLetter(const std::string& key, const json& g, const json& entry) {
  LetterArt a;
  a.key = key;
  a.label = "letters/" + key;
  const std::string& label = a.label;
  auto size = numbers(g.value("glyph", json()), 2, label, "glyph");
  a.gw = static_cast<int>(size[0]), a.gh = static_cast<int>(size[1]);
  // Without its own size the outline is as large as the glyph.
  auto outline = g.contains("outline") ? numbers(g["outline"], 2, label, "outline") : size;
  a.ow = static_cast<int>(outline[0]), a.oh = static_cast<int>(outline[1]);
  auto content = numbers(g.value("content", json()), 2, label, "content");
  a.W = static_cast<int>(content[0]), a.H = static_cast<int>(content[1]);
  a.color = parseColor(g.value("color", std::string("#3a86ff")));
  a.glowReach = g.value("glowReach", a.glowReach);
  for (const auto& s : g.value("strokes", json::array())) {
    Stroke st;
    if (s.contains("seg")) {
      st.kind = Stroke::Seg, st.v = numbers(s["seg"], 4, label, "seg");
    } else if (s.contains("arc")) {
      st.kind = Stroke::Arc, st.v = numbers(s["arc"], 6, label, "arc");
    } else if (s.contains("dot")) {
      st.kind = Stroke::Dot, st.v = numbers(s["dot"], 3, label, "dot");
    } else {
      throw SourceError(label + ": a stroke is a seg, arc or dot");
    }
    st.w = s.value("w", 0.0);
    a.strokes.push_back(std::move(st));
  }
  if (a.strokes.empty()) throw SourceError(label + ": a glyph needs strokes");

  // The table's pieces that no cell has claimed yet. Names are the keys, so a repeated name counts
  // once in the check below.
  std::map<std::string, std::pair<double, double>> homes;
  for (const auto& p : entry.value("pieces", json::array())) {
    auto d = numbers(p.value("dest", json()), 2, label, "dest");
    homes[p.value("name", std::string())] = {d[0], d[1]};
  }
  if (homes.size() < 2 || homes.size() > 3) throw SourceError(label + ": a letter breaks into two or three pieces");
  auto addPiece = [&](const std::string& name, std::vector<CellShape> cell) {
    auto it = homes.find(name);
    if (it == homes.end()) throw SourceError(label + ": piece \"" + name + "\" is not in the letter table");
    a.pieces.push_back({name, it->second.first, it->second.second, std::move(cell)});
    // Claiming a piece removes it, so using a name twice fails in the same way as using an unknown
    // one, and whatever is left at the end has no cell.
    homes.erase(it);
  };
  for (const auto& c : g.value("cells", json::array())) addPiece(c.at(0).get<std::string>(), parseCell(c.at(1), label));
  // The rest piece has no shapes and must come last: pieceOf gives it all the ink that no earlier
  // cell holds.
  addPiece(g.value("rest", std::string()), {});
  if (!homes.empty()) throw SourceError(label + ": piece \"" + homes.begin()->first + "\" has no cell");

  if (g.contains("pieceSizes"))
    for (auto& p : a.pieces) {
      // Once sizes are given they must name every piece, as at() throws for a missing one.
      auto sz = numbers(g["pieceSizes"].at(p.name), 2, label, "pieceSizes");
      p.w = static_cast<int>(sz[0]), p.h = static_cast<int>(sz[1]);
    }
  if (g.contains("fixed"))
    for (auto& [name, v] : g["fixed"].items()) {
      FixedPlace f;
      if (v.size() == 2) {
        auto xy = numbers(v, 2, label, "fixed");
        f.x = static_cast<int>(xy[0]), f.y = static_cast<int>(xy[1]);
      } else {
        // The order is atlas x, y, stored width, height, then the corner inside the untrimmed
        // frame. So 10, 20, 30, 40, 5, 6 places at (10, 20) the 30 x 40 part that starts at (5,
        // 6).
        auto r = numbers(v, 6, label, "fixed");
        f.x = static_cast<int>(r[0]), f.y = static_cast<int>(r[1]);
        f.source = Rect{static_cast<int>(r[4]), static_cast<int>(r[5]), static_cast<int>(r[2]), static_cast<int>(r[3])};
      }
      a.fixed[name] = f;
    }
  for (const auto& t : g.value("trim", json::array())) a.trim.insert(t.get<std::string>());
  return a;
}

// Coverage of the glyph's strokes in a w x h raster; `place` maps glyph units (about the centre) to
// raster pixels.
template <typename Place>
std::vector<float> renderMask(const LetterArt& art, int w, int h, Place place) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_A8, w, h));
  cairo_t* cr = cairo_create(s.get());
  place(cr);
  cairo_set_source_rgba(cr, 0, 0, 0, 1);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
  for (const auto& st : art.strokes) {
    cairo_new_path(cr);
    const auto& v = st.v;
    if (st.kind == Stroke::Dot) {
      cairo_arc(cr, v[0], v[1], v[2], 0, 2 * M_PI);
      cairo_fill(cr);
      continue;
    }
    if (st.kind == Stroke::Seg) {
      cairo_move_to(cr, v[0], v[1]);
      cairo_line_to(cr, v[2], v[3]);
    } else {
      cairo_save(cr);
      cairo_translate(cr, v[0], v[1]);
      cairo_scale(cr, v[2], v[3]);
      cairo_arc(cr, 0, 0, 1, v[4] * M_PI / 180, v[5] * M_PI / 180);
      // The scale is undone before stroking: the path keeps its elliptical shape, while the pen
      // stays round and equally wide all along.
      cairo_restore(cr);
    }
    cairo_set_line_width(cr, st.w);
    cairo_stroke(cr);
  }
  cairo_destroy(cr);
  cairo_surface_flush(s.get());
  std::vector<float> m(static_cast<std::size_t>(w) * h);
  // Cairo may pad its rows, so the stride rather than w steps from one to the next.
  const int stride = cairo_image_surface_get_stride(s.get());
  const unsigned char* d = cairo_image_surface_get_data(s.get());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) m[static_cast<std::size_t>(y) * w + x] = d[y * stride + x] / 255.0f;
  return m;
}

// Exact Euclidean distance from every pixel to the nearest pixel where `feature` holds.
constexpr double kFar = 1e20;

// Works on squared distances, first down each column and then along each row; the second pass adds
// the horizontal part to the vertical result, which makes the distance exact.
std::vector<float> distanceTo(const std::vector<bool>& feature, int w, int h) {
  const double inf = kFar;
  std::vector<double> f(static_cast<std::size_t>(w) * h);
  for (std::size_t i = 0; i < f.size(); ++i) f[i] = feature[i] ? 0 : inf;
  // One-dimensional pass. Each pixel q is the foot of a parabola raised by its value, and the
  // result is the lowest parabola at each place. v lists the feet of those that are lowest
  // somewhere, and z[k] to z[k + 1] is the stretch where v[k] wins.
  auto pass = [](std::vector<double>& line) {
    const double inf = kFar;
    const int n = static_cast<int>(line.size());
    std::vector<double> d(n), z(n + 1);
    std::vector<int> v(n);
    int k = 0;
    v[0] = 0, z[0] = -inf, z[1] = inf;
    for (int q = 1; q < n; ++q) {
      double s;
      while (true) {
        s = ((line[q] + q * q) - (line[v[k]] + v[k] * v[k])) / (2.0 * (q - v[k]));
        if (s > z[k] || k == 0) break;
        --k;
      }
      // Reached only with k at 0: the new parabola is lower throughout, so it replaces the first.
      if (s <= z[k]) {
        v[k] = q, z[k] = -inf, z[k + 1] = inf;
        continue;
      }
      ++k;
      v[k] = q, z[k] = s, z[k + 1] = inf;
    }
    k = 0;
    for (int q = 0; q < n; ++q) {
      while (z[k + 1] < q) ++k;
      d[q] = (q - v[k]) * (q - v[k]) + line[v[k]];
    }
    line = d;
  };
  std::vector<double> line;
  for (int x = 0; x < w; ++x) {
    line.resize(h);
    for (int y = 0; y < h; ++y) line[y] = f[static_cast<std::size_t>(y) * w + x];
    pass(line);
    for (int y = 0; y < h; ++y) f[static_cast<std::size_t>(y) * w + x] = line[y];
  }
  for (int y = 0; y < h; ++y) {
    line.assign(f.begin() + static_cast<std::ptrdiff_t>(y) * w, f.begin() + static_cast<std::ptrdiff_t>(y + 1) * w);
    pass(line);
    std::copy(line.begin(), line.end(), f.begin() + static_cast<std::ptrdiff_t>(y) * w);
  }
  std::vector<float> out(f.size());
  // With no feature in the raster every pixel keeps the far value, and the result is 1e10 rather
  // than infinity.
  for (std::size_t i = 0; i < f.size(); ++i) out[i] = static_cast<float>(std::sqrt(std::min(f[i], inf)));
  return out;
}

// How deep each pixel lies inside the ink.
std::vector<float> depthOf(const std::vector<float>& mask, int w, int h) {
  std::vector<bool> outside(mask.size());
  // Half coverage marks the edge. Pixels outside get depth 0, and an ink pixel right beside one
  // gets 1.
  for (std::size_t i = 0; i < mask.size(); ++i) outside[i] = mask[i] < 0.5f;
  return distanceTo(outside, w, h);
}

Rgba mix(const Rgba& a, const Rgba& b, double t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1};
}

// The coloured glyph in a raster whose pixel (i, j) covers scaled glyph pixels (i + fx, j + fy).
Img glyphRaster(const LetterArt& art, int s, double fx, double fy) {
  const int w = art.gw * s + 2, h = art.gh * s + 2;
  auto mask = renderMask(art, w, h, [&](cairo_t* cr) {
    cairo_translate(cr, -fx, -fy);
    cairo_scale(cr, s, s);
    cairo_translate(cr, art.gw / 2.0, art.gh / 2.0);
  });
  auto depth = depthOf(mask, w, h);
  const Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};
  const Rgba top = mix(art.color, white, 0.3), bottom = mix(art.color, black, 0.08), rim = mix(art.color, black, 0.35);
  Img img(w, h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) {
      const std::size_t k = static_cast<std::size_t>(j) * w + i;
      if (mask[k] <= 0) continue;
      // Height within the glyph, 0 at the top and 1 at the bottom. Undoing shift and scale gives
      // both sizes, and every shifted copy, the same gradient.
      const double t = std::clamp((j + fy + 0.5) / (art.gh * s), 0.0, 1.0);
      // Back in base pixels, so the rim and the shine are equally wide in both sizes.
      const double d = depth[k] / s;
      Rgba c = mix(top, bottom, t);
      // A thin highlight line centred 7 base pixels deep and fading out 1.5 either side. It has
      // full strength in the top 30% of the glyph and is gone at 45%.
      const double shine = 0.35 * std::clamp(1 - std::abs(d - (kRim + 4)) / 1.5, 0.0, 1.0) * std::clamp((0.45 - t) / 0.15, 0.0, 1.0);
      c = mix(c, white, shine);
      // Pure rim up to a depth of 2.5 and pure body from 3.5, with a blend between: depth 3 is
      // half of each.
      c = mix(rim, c, std::clamp(d - kRim + 0.5, 0.0, 1.0));
      img.set(static_cast<int>(k), c, mask[k]);
    }
  return img;
}

// Outside the glyph's frame (-1): ink there is not part of the letter.
int pieceOf(const LetterArt& art, double u, double w) {
  if (std::abs(u) > art.gw / 2.0 || std::abs(w) > art.gh / 2.0) return -1;
  // The first cell holding the point wins, so where cells overlap the order in the glyph file
  // decides.
  for (std::size_t p = 0; p + 1 < art.pieces.size(); ++p)
    for (const auto& c : art.pieces[p].cell)
      if (c.contains(u, w)) return static_cast<int>(p);
  return static_cast<int>(art.pieces.size()) - 1;
}

// Each piece's frame: the smallest box centred on its home place that holds its ink and a clear pixel
// around it, in whole pixels where the home place allows.
void sizePieces(LetterArt& art) {
  struct Box {
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
  };
  std::vector<Box> boxes(art.pieces.size());
  // Both sizes are measured, in base pixels, because the finer raster can show ink in half pixels
  // that the coarse one places differently.
  for (int s : {1, 2}) {
    Img g = glyphRaster(art, s, 0, 0);
    for (int j = 0; j < g.h; ++j)
      for (int i = 0; i < g.w; ++i) {
        if (g.a[static_cast<std::size_t>(j) * g.w + i] < 1.0f / 255) continue;
        const double u = (i + 0.5) / s - art.gw / 2.0, v = (j + 0.5) / s - art.gh / 2.0;
        const int p = pieceOf(art, u, v);
        if (p < 0) continue;
        Box& b = boxes[p];
        b.x0 = std::min(b.x0, static_cast<double>(i) / s), b.x1 = std::max(b.x1, static_cast<double>(i + 1) / s);
        b.y0 = std::min(b.y0, static_cast<double>(j) / s), b.y1 = std::max(b.y1, static_cast<double>(j + 1) / s);
      }
  }
  for (std::size_t p = 0; p < art.pieces.size(); ++p) {
    Piece& pc = art.pieces[p];
    const double cx = art.gw / 2.0 + pc.dx, cy = art.gh / 2.0 + pc.dy;
    // The smallest whole length, centred on c, that reaches both ends. Parity is that of 2c, so
    // that the corner c - n / 2 falls on a whole pixel: c = 50 with ink reaching 60.5 needs 21,
    // which becomes 22, and the frame starts at 39. The tiny subtraction keeps rounding noise from
    // adding a pixel.
    auto span = [](double c, double lo, double hi, long parity) {
      int n = static_cast<int>(std::ceil(2 * std::max(c - lo, hi - c) - 1e-9));
      if (((n - parity) % 2 + 2) % 2) ++n;
      return n;
    };
    // An untouched box still has its right edge left of its left one; measuring it would give a
    // meaningless size.
    if (boxes[p].x1 < boxes[p].x0) throw SourceError(art.label + ": piece \"" + pc.name + "\" has no ink");
    // A size from the glyph file is kept as given; only the corner is worked out for it.
    if (pc.w == 0) {
      pc.w = span(cx, boxes[p].x0 - 1, boxes[p].x1 + 1, std::lround(2 * cx) % 2);
      pc.h = span(cy, boxes[p].y0 - 1, boxes[p].y1 + 1, std::lround(2 * cy) % 2);
    }
    pc.left = cx - pc.w / 2.0, pc.top = cy - pc.h / 2.0;
  }
}

// A piece, or its shadow, cut from the glyph.
Img pieceRaster(const LetterArt& art, std::size_t p, int s, bool shadow, std::map<std::pair<double, double>, Img>& shifted) {
  const Piece& pc = art.pieces[p];
  const double lx = pc.left * s, ly = pc.top * s;
  const double bx = std::floor(lx), by = std::floor(ly);
  // A frame's corner may fall between pixels, so the glyph is drawn again with that fraction as
  // its shift instead of being resampled. Pieces and shadows with the same fraction share one
  // drawing. The key leaves out the scale, so each scale needs a map of its own.
  const auto key = std::make_pair(lx - bx, ly - by);
  auto it = shifted.find(key);
  if (it == shifted.end()) it = shifted.emplace(key, glyphRaster(art, s, key.first, key.second)).first;
  const Img& g = it->second;
  const Rgba shade{0.12, 0.14, 0.25, 1};
  Img img(pc.w * s, pc.h * s);
  for (int j = 0; j < img.h; ++j)
    for (int i = 0; i < img.w; ++i) {
      const int gi = static_cast<int>(bx) + i, gj = static_cast<int>(by) + j;
      // A frame centred on its home place can reach past the glyph's raster; that part stays
      // clear.
      if (gi < 0 || gj < 0 || gi >= g.w || gj >= g.h) continue;
      const std::size_t k = static_cast<std::size_t>(gj) * g.w + gi;
      if (g.a[k] <= 0) continue;
      // The pixel's centre in units about the glyph's centre, as the cells expect. The shift is
      // included through lx and ly.
      const double u = (lx + i + 0.5) / s - art.gw / 2.0, v = (ly + j + 0.5) / s - art.gh / 2.0;
      if (pieceOf(art, u, v) != static_cast<int>(p)) continue;
      const int o = j * img.w + i;
      // The shadow uses the same cut as its piece, in one flat colour at 40% of the coverage.
      if (shadow)
        img.set(o, shade, g.a[k] * 0.4);
      else
        img.r[o] = g.r[k], img.g[o] = g.g[k], img.b[o] = g.b[k], img.a[o] = g.a[k];
    }
  return img;
}

// Where the pieces go: a pale letter with a soft edge, at the outline's own size.
Img outlineRaster(const LetterArt& art, int s) {
  const int w = art.ow * s, h = art.oh * s;
  auto mask = renderMask(art, w, h, [&](cairo_t* cr) {
    cairo_scale(cr, s, s);
    cairo_translate(cr, art.ow / 2.0, art.oh / 2.0);
    // Stretches the strokes, widths included, from the glyph's frame to the outline's.
    cairo_scale(cr, static_cast<double>(art.ow) / art.gw, static_cast<double>(art.oh) / art.gh);
  });
  auto depth = depthOf(mask, w, h);
  const Rgba edge{0.36, 0.41, 0.55, 1}, fill{1, 1, 1, 1};
  Img img(w, h);
  for (std::size_t k = 0; k < mask.size(); ++k) {
    if (mask[k] <= 0) continue;
    // Up to 3 base pixels deep it is all edge at 0.85 opacity, from 4 on all white at 0.45; at 3.5
    // the opacity is 0.65.
    const double t = std::clamp(depth[k] / s - 3.5 + 0.5, 0.0, 1.0);
    img.set(static_cast<int>(k), mix(edge, fill, t), mask[k] * (0.85 + (0.45 - 0.85) * t));
  }
  return img;
}

Img glowRaster(const LetterArt& art, int s) {
  // Sized on the outline (the l's is smaller than its glyph), centred on the glyph.
  const int w = (art.ow + 2 * kGlowMargin) * s, h = (art.oh + 2 * kGlowMargin) * s;
  auto mask = renderMask(art, w, h, [&](cairo_t* cr) {
    cairo_scale(cr, s, s);
    cairo_translate(cr, kGlowMargin + art.ow / 2.0, kGlowMargin + art.oh / 2.0);
  });
  std::vector<bool> ink(mask.size());
  for (std::size_t k = 0; k < mask.size(); ++k) ink[k] = mask[k] >= 0.5f;
  auto dist = distanceTo(ink, w, h);
  const Rgba warm{1.0, 0.93, 0.55, 1};
  Img img(w, h);
  for (std::size_t k = 0; k < mask.size(); ++k) {
    const double d = dist[k] / s;
    if (d >= art.glowReach) continue;
    // Ink has distance 0 and gets the full 0.95. Halfway to glowReach about 0.31 is left, and the
    // glow meets zero exactly at its reach, so no hard border shows.
    img.set(static_cast<int>(k), warm, 0.95 * std::pow(1 - d / art.glowReach, 1.6));
  }
  return img;
}

Surface toSurface(const Img& img) {
  Surface s(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, img.w, img.h));
  cairo_surface_flush(s.get());
  unsigned char* d = cairo_image_surface_get_data(s.get());
  const int stride = cairo_image_surface_get_stride(s.get());
  for (int y = 0; y < img.h; ++y) {
    auto* row = reinterpret_cast<std::uint32_t*>(d + y * stride);
    for (int x = 0; x < img.w; ++x) {
      const std::size_t k = static_cast<std::size_t>(y) * img.w + x;
      const double a = img.a[k];
      // Cairo's ARGB32 wants colour multiplied by alpha: full red at alpha 0.5 is stored as 128 in
      // both channels.
      auto ch = [&](float v) { return static_cast<std::uint32_t>(std::lround(std::clamp(v * a, 0.0, 1.0) * 255)); };
      const std::uint32_t A = static_cast<std::uint32_t>(std::lround(a * 255));
      row[x] = A ? (A << 24) | (ch(img.r[k]) << 16) | (ch(img.g[k]) << 8) | ch(img.b[k]) : 0;
    }
  }
  cairo_surface_mark_dirty(s.get());
  return s;
}

// The stored part of a trimmed frame: every pixel that shows at all.
Rect visibleBox(const Img& img) {
  int x0 = img.w, y0 = img.h, x1 = -1, y1 = -1;
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (std::lround(img.a[static_cast<std::size_t>(y) * img.w + x] * 255) > 0)
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
  // Nothing visible gives a zero width, which buildLetter turns into an error.
  if (x1 < 0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0 + 1, y1 - y0 + 1};
}

void clipTo(Img& img, const Rect& r) {
  // Clearing alpha is enough, because toSurface writes a plain 0 for such pixels whatever their
  // colour.
  for (int y = 0; y < img.h; ++y)
    for (int x = 0; x < img.w; ++x)
      if (x < r.x || y < r.y || x >= r.x + r.w || y >= r.y + r.h) img.a[static_cast<std::size_t>(y) * img.w + x] = 0;
}

void blit(cairo_t* cr, cairo_surface_t* from, const Rect& src, int dx, int dy) {
  cairo_save(cr);
  cairo_rectangle(cr, dx, dy, src.w, src.h);
  cairo_clip(cr);
  cairo_set_source_surface(cr, from, dx - src.x, dy - src.y);
  // SOURCE copies the pixels, alpha included, instead of blending them. The clip above confines
  // it; without that it would wipe the rest of the sheet.
  cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
  cairo_paint(cr);
  cairo_restore(cr);
}

struct Frame {
  std::string name;
  // The same frame at base and at double size.
  Img one, two;
  bool trimmed = false;
  Rect keep;  // base pixels of the untrimmed frame
};

struct BuiltSheet {
  Surface one, two;
  nlohmann::ordered_json description;
};

BuiltSheet buildLetter(LetterArt art) {
  sizePieces(art);
  std::vector<Frame> frames;
  auto add = [&](std::string name, Img one, Img two) {
    Frame f{std::move(name), std::move(one), std::move(two), false, {0, 0, 0, 0}};
    f.keep = {0, 0, f.one.w, f.one.h};
    frames.push_back(std::move(f));
  };
  add(art.key, glyphRaster(art, 1, 0, 0), glyphRaster(art, 2, 0, 0));
  // The raster carries a spare pixel on the right and below.
  for (auto* img : {&frames.back().one, &frames.back().two}) {
    const int s = img == &frames.back().one ? 1 : 2;
    Img cut(art.gw * s, art.gh * s);
    for (int y = 0; y < cut.h; ++y)
      for (int x = 0; x < cut.w; ++x) {
        const std::size_t from = static_cast<std::size_t>(y) * img->w + x, to = static_cast<std::size_t>(y) * cut.w + x;
        cut.r[to] = img->r[from], cut.g[to] = img->g[from], cut.b[to] = img->b[from], cut.a[to] = img->a[from];
      }
    *img = std::move(cut);
  }
  // add() took the size before the spare pixels were cut off, so it is set again.
  frames.back().keep = {0, 0, art.gw, art.gh};
  add(art.key + "0", outlineRaster(art, 1), outlineRaster(art, 2));
  std::map<std::pair<double, double>, Img> shifted1, shifted2;
  for (std::size_t p = 0; p < art.pieces.size(); ++p) {
    add(art.pieces[p].name, pieceRaster(art, p, 1, false, shifted1), pieceRaster(art, p, 2, false, shifted2));
    add(art.pieces[p].name + "s", pieceRaster(art, p, 1, true, shifted1), pieceRaster(art, p, 2, true, shifted2));
  }
  add(art.key + "_glow", glowRaster(art, 1), glowRaster(art, 2));
  frames.back().trimmed = true;

  for (auto& f : frames) {
    // The glow is always trimmed, other frames only when the glyph file lists them.
    if (f.name != art.key + "_glow" && !art.trim.count(f.name)) continue;
    f.trimmed = true;
    auto fixed = art.fixed.find(f.name);
    if (fixed != art.fixed.end() && fixed->second.source) {
      const Rect& r = *fixed->second.source;
      clipTo(f.one, r);
      clipTo(f.two, {r.x * 2, r.y * 2, r.w * 2, r.h * 2});
      // Having been clipped to r, the frame must still touch all four of its sides; a smaller
      // visible box means the drawing no longer matches the hand-set numbers.
      f.keep = visibleBox(f.one);
      if (f.keep.x != r.x || f.keep.y != r.y || f.keep.w != r.w || f.keep.h != r.h)
        throw SourceError(art.label + ": frame \"" + f.name + "\" does not fill its fixed trim");
    } else {
      f.keep = storedPart(visibleBox(f.one), visibleBox(f.two));
    }
    if (f.keep.w == 0) throw SourceError(art.label + ": frame \"" + f.name + "\" is trimmed but draws nothing");
  }

  // Sorting comes before any placing, since place is matched to frames by index. It also makes the
  // layout depend on names rather than on the order of drawing.
  std::sort(frames.begin(), frames.end(), [](const Frame& a, const Frame& b) { return a.name < b.name; });
  Packer packer(art.W, art.H, 2);
  std::vector<std::optional<Rect>> place(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    auto it = art.fixed.find(frames[i].name);
    if (it == art.fixed.end()) continue;
    place[i] = Rect{it->second.x, it->second.y, frames[i].keep.w, frames[i].keep.h};
    if (!place[i]->inside(art.W, art.H)) throw SourceError(art.label + ": frame \"" + frames[i].name + "\" lies outside the atlas");
    for (std::size_t j = 0; j < i; ++j)
      if (place[j] && place[j]->overlaps(*place[i]))
        throw SourceError(art.label + ": frames \"" + frames[i].name + "\" and \"" + frames[j].name + "\" overlap");
    // Fixed frames are reserved before anything is packed, so loose ones go around them.
    packer.reserve(*place[i]);
  }
  std::vector<std::size_t> loose;
  std::vector<std::pair<int, int>> sizes;
  for (std::size_t i = 0; i < frames.size(); ++i)
    if (!place[i]) loose.push_back(i), sizes.push_back({frames[i].keep.w, frames[i].keep.h});
  auto packed = packer.pack(sizes);
  for (std::size_t k = 0; k < loose.size(); ++k) {
    if (!packed[k])
      throw SourceError(art.label + ": frame \"" + frames[loose[k]].name + "\" does not fit in the " + std::to_string(art.W) + " x " +
                        std::to_string(art.H) + " atlas");
    // Results come in the order of sizes; loose leads back to the frame's own index.
    place[loose[k]] = packed[k];
  }

  BuiltSheet b;
  b.one.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, art.W, art.H));
  b.two.reset(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, art.W * 2, art.H * 2));
  cairo_t* c1 = cairo_create(b.one.get());
  cairo_t* c2 = cairo_create(b.two.get());
  std::vector<PlacedFrame> placed;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const Frame& f = frames[i];
    const Rect& at = *place[i];
    Surface s1 = toSurface(f.one), s2 = toSurface(f.two);
    blit(c1, s1.get(), f.keep, at.x, at.y);
    // Everything is exactly doubled here, so a single description in base pixels serves both
    // sheets.
    blit(c2, s2.get(), {f.keep.x * 2, f.keep.y * 2, f.keep.w * 2, f.keep.h * 2}, at.x * 2, at.y * 2);
    PlacedFrame pf{f.name, at, std::nullopt};
    // Mixed on purpose of the format: x and y are where the stored part begins, w and h the size
    // of the whole untrimmed frame.
    if (f.trimmed) pf.source = Rect{f.keep.x, f.keep.y, f.one.w, f.one.h};
    placed.push_back(pf);
  }
  cairo_destroy(c1);
  cairo_destroy(c2);
  cairo_surface_flush(b.one.get());
  cairo_surface_flush(b.two.get());
  b.description = describeSheet(placed, art.W, art.H);
  // Checks the text form read back, which is what gets written, and does so before any output file
  // is touched.
  checkDescription(json::parse(b.description.dump()), art.label);
  return b;
}

json readJson(const fs::path& p) {
  try {
    return json::parse(readText(p));
  } catch (const json::exception& e) {
    throw SourceError(p.string() + ": " + e.what());
  }
}

}  // namespace

GfxSummary buildLetterSheets(const GfxContext& ctx, const Cache& cache, const fs::path& glyphs, const fs::path& letters) {
  const json art = readJson(glyphs);
  const json table = readJson(letters);
  if (!table.contains("letters") || !table["letters"].is_object()) throw SourceError(letters.string() + ": no \"letters\"");
  // Tasks count from several threads, hence atomics. They hold these by reference, so runParallel
  // must not return before the last task has ended.
  std::atomic<int> drawn{0}, unchanged{0};
  std::vector<std::function<void()>> tasks;
  for (const auto& [key, entry] : table["letters"].items()) {
    if (!art.contains(key)) throw SourceError(glyphs.string() + ": letter \"" + key + "\" has no glyph");
    const json glyph = art[key];
    const json row = entry;
    const std::string letter = key;
    tasks.push_back([&ctx, &cache, &drawn, &unchanged, glyph, row, letter] {
      const std::string base = "gfx/letters/" + letter + "Sheet";
      std::vector<fs::path> outputs{ctx.out / (base + ".png"), ctx.out / (base + "@2x.png"), ctx.out / (base + ".json")};
      // Covers the letter's own glyph and table row, so editing one letter redraws that one alone,
      // while a changed fingerprint redraws them all.
      const std::string hash = hex64(fnv1a(glyph.dump() + row.dump() + ctx.toolFingerprint));
      if (cache.fresh("letters/" + letter, hash, outputs)) {
        ++unchanged;
        return;
      }
      BuiltSheet b = buildLetter(parseLetter(letter, glyph, row));
      savePicture(b.one.get(), outputs[0]);
      savePicture(b.two.get(), outputs[1]);
      writeText(outputs[2], b.description.dump() + "\n");
      // Recorded only after all three files are written: if a step throws, the letter is not
      // marked as done and is drawn again next time.
      cache.store("letters/" + letter, hash);
      ++drawn;
    });
  }
  runParallel(std::move(tasks));
  return {drawn.load(), unchanged.load()};
}

}  // namespace assetgen
