/*
 * Paints drawings described as JSON ops onto a cairo context. run walks a list and op dispatches
 * each entry: group, use, repeat and scatter set up a transform and variables and call run again,
 * while shape, text and blur touch the picture. Values read through num, str and setPaint are
 * looked up in the stack of scopes vars_, so "$name" can stand for a literal there. FontBook opens
 * font faces on first use, and loadRecipes gathers the named drawings that use refers to.
 * Malformed input is reported by throwing SourceError.
 */
#include "painter.h"

#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <vector>

namespace assetgen {

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Pt {
  double x, y;
};

// Small deterministic generator so that scattered decorations come out the same on every build.
struct Rng {
  std::uint64_t s;
  // The added constant keeps seed 0 from giving an all-zero state, from which the shifts below
  // could never leave zero.
  explicit Rng(std::uint64_t seed) : s(seed * 2654435761u + 0x9E3779B97F4A7C15ull) {}
  double next() {
    s ^= s << 13;
    s ^= s >> 7;
    s ^= s << 17;
    // The top 53 bits fit a double exactly, so the result lies in [0, 1) and never reaches 1.
    return static_cast<double>(s >> 11) / static_cast<double>(1ull << 53);
  }
  // Takes one draw even when a equals b, so setting a spread to zero does not shift the draws that
  // follow.
  double range(double a, double b) { return a + (b - a) * next(); }
};

[[noreturn]] void fail(const std::string& what, const json& o) {
  std::string dump = o.dump();
  if (dump.size() > 120) dump = dump.substr(0, 117) + "...";
  throw SourceError(what + " in op " + dump);
}

// Adds a polygon to the path, with its corners rounded when r is above 0. The closed flag matters
// only for sharp corners; the rounded branch closes the path in any case.
void roundedPolygon(cairo_t* cr, const std::vector<Pt>& p, double r, bool closed = true) {
  const std::size_t n = p.size();
  if (n < 2) return;
  if (r <= 0) {
    cairo_move_to(cr, p[0].x, p[0].y);
    for (std::size_t i = 1; i < n; ++i) cairo_line_to(cr, p[i].x, p[i].y);
    if (closed) cairo_close_path(cr);
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const Pt& a0 = p[(i + n - 1) % n];
    const Pt& v = p[i];
    const Pt& b0 = p[(i + 1) % n];
    double ax = a0.x - v.x, ay = a0.y - v.y, bx = b0.x - v.x, by = b0.y - v.y;
    double la = std::hypot(ax, ay), lb = std::hypot(bx, by);
    // A repeated point has no direction to divide by. If the first corner is skipped, cairo treats
    // the next line_to without a current point as a move_to.
    if (la < 1e-9 || lb < 1e-9) continue;
    ax /= la, ay /= la, bx /= lb, by /= lb;
    double cosang = std::clamp(ax * bx + ay * by, -1.0, 1.0);
    double ang = std::acos(cosang);
    // Distance from the corner to where a circle of radius r touches both sides: r itself at a
    // right angle, about 1.73 r at 60 degrees. Straight and folded-back corners get 0, since the
    // tangent gives nothing usable there.
    double d = (ang > 1e-6 && ang < kPi - 1e-6) ? r / std::tan(ang / 2) : 0;
    // Each corner may use at most half of a side, so two neighbouring curves cannot overlap: sides
    // of 10 with r = 8 and right angles are cut at 5.
    d = std::min({d, la / 2, lb / 2});
    Pt s{v.x + ax * d, v.y + ay * d}, e{v.x + bx * d, v.y + by * d};
    if (i == 0)
      cairo_move_to(cr, s.x, s.y);
    else
      cairo_line_to(cr, s.x, s.y);
    // The usual handle length for drawing a quarter circle as one cubic curve; at other angles the
    // corner is only roughly circular.
    const double k = 0.5523;
    cairo_curve_to(cr, s.x + (v.x - s.x) * k, s.y + (v.y - s.y) * k, e.x + (v.x - e.x) * k, e.y + (v.y - e.y) * k, e.x, e.y);
  }
  cairo_close_path(cr);
}

// A smooth closed curve through the points (Catmull-Rom turned into Bezier segments).
void smoothClosed(cairo_t* cr, const std::vector<Pt>& p) {
  // Needs at least one point, as p[0] is read at once.
  const std::size_t n = p.size();
  cairo_move_to(cr, p[0].x, p[0].y);
  for (std::size_t i = 0; i < n; ++i) {
    const Pt& p0 = p[(i + n - 1) % n];
    const Pt& p1 = p[i];
    const Pt& p2 = p[(i + 1) % n];
    const Pt& p3 = p[(i + 2) % n];
    // The handles at a point are a sixth of the vector between its two neighbours, on both the
    // curve that ends there and the one that starts there, so the joint has no kink.
    cairo_curve_to(cr, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                   p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
  }
  cairo_close_path(cr);
}

// The subset of SVG path data the sources use: M L H V C Q Z, absolute and relative.
void svgPath(cairo_t* cr, const std::string& d, const json& o) {
  std::size_t i = 0;
  auto skip = [&] {
    while (i < d.size() && (std::isspace(static_cast<unsigned char>(d[i])) || d[i] == ',')) ++i;
  };
  auto number = [&]() -> double {
    skip();
    std::size_t used = 0;
    double v = 0;
    try {
      // stod stops at the first character that cannot continue the number, so "10-5" reads as 10
      // and then -5 without a separator. used counts from i because the text was cut there.
      v = std::stod(d.substr(i), &used);
    } catch (...) {
      fail("bad number in path data", o);
    }
    i += used;
    return v;
  };
  char cmd = 0;
  double cx = 0, cy = 0, sx = 0, sy = 0;
  while (true) {
    skip();
    if (i >= d.size()) break;
    // Numbers without a new letter repeat the last command: "L 1 2 3 4" draws two lines.
    if (std::isalpha(static_cast<unsigned char>(d[i]))) cmd = d[i++];
    if (cmd == 0) fail("path data must start with a command", o);
    bool rel = std::islower(static_cast<unsigned char>(cmd));
    // The offset is taken once per command, so with a lowercase c both handles and the end point
    // are relative to the same starting point.
    double ox = rel ? cx : 0, oy = rel ? cy : 0;
    switch (std::toupper(static_cast<unsigned char>(cmd))) {
      case 'M':
        cx = ox + number(), cy = oy + number();
        cairo_move_to(cr, cx, cy);
        sx = cx, sy = cy;
        // Further pairs after a move are lines, so "M 0 0 10 0" moves and then draws.
        cmd = rel ? 'l' : 'L';
        break;
      case 'L':
        cx = ox + number(), cy = oy + number();
        cairo_line_to(cr, cx, cy);
        break;
      case 'H':
        cx = ox + number();
        cairo_line_to(cr, cx, cy);
        break;
      case 'V':
        cy = oy + number();
        cairo_line_to(cr, cx, cy);
        break;
      case 'C': {
        // Each number() call consumes text, and separate initializers run from left to right. As
        // arguments of one function call they could be read in any order.
        double x1 = ox + number(), y1 = oy + number(), x2 = ox + number(), y2 = oy + number();
        cx = ox + number(), cy = oy + number();
        cairo_curve_to(cr, x1, y1, x2, y2, cx, cy);
        break;
      }
      case 'Q': {
        double qx = ox + number(), qy = oy + number();
        double ex = ox + number(), ey = oy + number();
        // A quadratic curve equals a cubic one whose handles lie two thirds of the way from each
        // end to the control point. cx and cy must still hold the old position here, so they are
        // updated afterwards.
        cairo_curve_to(cr, cx + 2.0 / 3 * (qx - cx), cy + 2.0 / 3 * (qy - cy), ex + 2.0 / 3 * (qx - ex),
                       ey + 2.0 / 3 * (qy - ey), ex, ey);
        cx = ex, cy = ey;
        break;
      }
      case 'Z':
        cairo_close_path(cr);
        cx = sx, cy = sy;
        // Z reads no numbers. Were it kept as the command, a number after it would never be
        // consumed and the loop would not end; cleared, it leads to the error above.
        cmd = 0;
        break;
      default:
        fail(std::string("unsupported path command ") + cmd, o);
    }
  }
}

// Coordinates must be literal numbers, as no variable is looked up here. A missing "pts" arrives
// as null and fails the first test.
std::vector<Pt> points(const json& arr, const json& o) {
  if (!arr.is_array()) fail("\"pts\" must be a list of [x, y]", o);
  std::vector<Pt> out;
  for (const auto& p : arr) {
    if (!p.is_array() || p.size() != 2) fail("a point must be [x, y]", o);
    out.push_back({p[0].get<double>(), p[1].get<double>()});
  }
  return out;
}

}  // namespace

// Short forms double each digit, so "#f80" equals "#ff8800" and "#f808" has alpha 88 hex, about
// 0.53. Without alpha digits the colour is opaque.
Rgba parseColor(const std::string& s) {
  if (s.size() < 4 || s[0] != '#') throw SourceError("bad colour \"" + s + "\" (use #rgb, #rrggbb or #rrggbbaa)");
  std::string h = s.substr(1);
  if (h.size() == 3 || h.size() == 4) {
    std::string e;
    for (char c : h) e += std::string(2, c);
    h = e;
  }
  if (h.size() != 6 && h.size() != 8) throw SourceError("bad colour \"" + s + "\"");
  auto byte = [&](int k) {
    try {
      return std::stoi(h.substr(k * 2, 2), nullptr, 16) / 255.0;
    } catch (...) {
      throw SourceError("bad colour \"" + s + "\"");
    }
  };
  return {byte(0), byte(1), byte(2), h.size() == 8 ? byte(3) : 1.0};
}

struct FontBook::Impl {
  FT_Library lib = nullptr;
  std::map<std::string, fs::path> files;
  // Both handles are kept because the cairo face draws from the FreeType face but does not free
  // it.
  std::map<std::string, std::pair<FT_Face, cairo_font_face_t*>> faces;
};

FontBook::FontBook(const std::vector<FontEntry>& table) : impl_(std::make_unique<Impl>()) {
  if (FT_Init_FreeType(&impl_->lib) != 0) throw std::runtime_error("FreeType did not start");
  // Only the paths are noted here. A file is opened when its name is first asked for, so a font
  // that no drawing uses need not exist.
  for (const auto& f : table) impl_->files[f.name] = f.systemFile;
}

FontBook::~FontBook() {
  // Released in order of dependence: the cairo faces, the FreeType faces under them, then the
  // library.
  for (auto& [name, pair] : impl_->faces) cairo_font_face_destroy(pair.second);
  for (auto& [name, pair] : impl_->faces) FT_Done_Face(pair.first);
  FT_Done_FreeType(impl_->lib);
}

// The book keeps ownership of the face it returns; callers must not destroy it. Later calls for
// the same name return the same face.
cairo_font_face_t* FontBook::face(const std::string& name) {
  auto found = impl_->faces.find(name);
  if (found != impl_->faces.end()) return found->second.second;
  auto file = impl_->files.find(name);
  if (file == impl_->files.end()) throw SourceError("unknown font \"" + name + "\" (art/fonts.tsv lists the names)");
  FT_Face ft = nullptr;
  if (FT_New_Face(impl_->lib, file->second.c_str(), 0, &ft) != 0)
    throw SourceError("cannot open font file " + file->second.string());
  cairo_font_face_t* cf = cairo_ft_font_face_create_for_ft_face(ft, 0);
  impl_->faces[name] = {ft, cf};
  return cf;
}

Recipes loadRecipes(const std::vector<std::string>& files) {
  Recipes r;
  std::string all;
  for (const auto& f : files) {
    std::string text = readText(f);
    // The fingerprint covers the raw text in the order of the files, so even a change of layout or
    // of file order alters it.
    all += text;
    json j;
    try {
      j = json::parse(text);
    } catch (const std::exception& e) {
      throw SourceError(f + ": " + e.what());
    }
    for (auto& [name, body] : j.items()) {
      // All files share one set of names, so the same name in two files is an error rather than an
      // override.
      if (r.byName.count(name)) throw SourceError(f + ": recipe \"" + name + "\" is defined twice");
      if (!body.contains("ops") || !body.contains("box")) throw SourceError(f + ": recipe \"" + name + "\" needs \"box\" and \"ops\"");
      r.byName[name] = body;
    }
  }
  r.fingerprint = hex64(fnv1a(all));
  return r;
}

// Returns a pointer into o, or null when the key is absent, so o must outlive its use.
const json* Painter::get(const json& o, const char* key) const {
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// Searches from the innermost scope outwards and resolves what it finds again: with a = "$b" and b
// = 3, "$a" gives 3. Only a text that starts with "$" is a variable, and the whole rest of it is
// the name.
json Painter::resolve(const json& v) const {
  if (v.is_string()) {
    const std::string& s = v.get_ref<const std::string&>();
    if (!s.empty() && s[0] == '$') {
      std::string key = s.substr(1);
      for (auto it = vars_.rbegin(); it != vars_.rend(); ++it)
        if (it->contains(key)) return resolve((*it)[key]);
      fail("unknown variable " + s, v);
    }
  }
  return v;
}

std::string Painter::str(const json& v) const {
  json r = resolve(v);
  if (!r.is_string()) fail("expected a text", v);
  return r.get<std::string>();
}

double Painter::num(const json& v) const {
  json r = resolve(v);
  if (!r.is_number()) fail("expected a number", v);
  return r.get<double>();
}

// The fallback covers an absent key only; a value of the wrong type still fails.
double Painter::num(const json& o, const char* key, double fallback) const {
  const json* v = get(o, key);
  return v ? num(*v) : fallback;
}

void Painter::run(const json& ops) {
  if (!ops.is_array()) fail("\"ops\" must be a list", ops);
  for (const auto& o : ops) op(o);
}

void Painter::op(const json& o) {
  if (!o.is_object() || !o.contains("op")) fail("every op needs \"op\"", o);
  const std::string kind = o["op"].get<std::string>();
  // The save and restore keep the transform, clip and line settings of one op from reaching the
  // next. The current path is not part of that state, which is why the drawing methods begin with
  // a new path.
  cairo_save(cr_);
  if (kind == "group")
    group(o);
  else if (kind == "use")
    use(o);
  else if (kind == "repeat")
    repeat(o);
  else if (kind == "scatter")
    scatter(o);
  else if (kind == "text")
    text(o);
  else if (kind == "blur")
    blur(o);
  else
    shape(o);
  cairo_restore(cr_);
}

// Softens all drawn so far on the picture: three box passes each way, near a gaussian of the radius.
void Painter::blur(const json& o) {
  // The radius is converted to picture pixels, so a drawing made at twice the scale is blurred
  // twice as wide.
  double r = num(o, "radius", 0), ry = 0;
  cairo_user_to_device_distance(cr_, &r, &ry);
  // Half the width of the averaging window: a radius of 7 pixels gives k = 4, a mean over 9
  // pixels. Below about 0.87 pixels k is 0 and nothing changes.
  const int k = int(std::lround(std::abs(r) / std::sqrt(3.0)));
  cairo_surface_t* s = cairo_get_target(cr_);
  if (k < 1 || cairo_surface_get_type(s) != CAIRO_SURFACE_TYPE_IMAGE) return;
  // cairo must finish its pending drawing before the pixels are read directly, and be told of the
  // change at the end by mark_dirty.
  cairo_surface_flush(s);
  const int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s);
  // Rows may be longer than w pixels, so stepping down a column uses the stride, here counted in
  // 32-bit pixels.
  const int stride = cairo_image_surface_get_stride(s) / 4;
  auto* px = reinterpret_cast<std::uint32_t*>(cairo_image_surface_get_data(s));
  std::vector<std::uint32_t> line;
  // One box pass along a line of n pixels, `step` apart, each channel the mean of 2k + 1; alpha first,
  // as no colour of a premultiplied pixel may pass its alpha.
  auto pass = [&](std::uint32_t* at, int n, int step) {
    line.clear();
    // Results are written in place while the window still needs the old values, hence the copy.
    for (int i = 0; i < n; ++i) line.push_back(at[i * step]);
    for (int c : {24, 16, 8, 0}) {
      long sum = 0;
      // Pixels beyond the edge count as 0, so what touches the border fades towards transparent.
      auto ch = [&](int i) { return i < 0 || i >= n ? 0L : long(line[size_t(i)] >> c & 255); };
      for (int i = -k; i <= k; ++i) sum += ch(i);
      for (int i = 0; i < n; ++i) {
        std::uint32_t& p = at[i * step];
        // Adding k rounds the mean to the nearest value. For the colours, p >> 24 is the alpha
        // already blurred in this pass.
        const std::uint32_t v = std::min(std::uint32_t((sum + k) / (2 * k + 1)), c == 24 ? 255u : p >> 24);
        p = (p & ~(255u << c)) | v << c;
        // Slides the window one pixel on by adding the one that enters and dropping the one that
        // leaves, so the cost does not grow with k.
        sum += ch(i + k + 1) - ch(i - k);
      }
    }
  };
  for (int times = 0; times < 3; ++times) {
    for (int y = 0; y < h; ++y) pass(px + y * stride, w, 1);
    for (int x = 0; x < w; ++x) pass(px + x, h, stride);
  }
  cairo_surface_mark_dirty(s);
}

void Painter::applyTransform(const json& o) {
  if (const json* r = get(o, "rot")) {
    // The centre of rotation is the first of these present: the pivot, cx and cy, the middle of
    // the x, y, w, h box, the point x, y, and otherwise the origin. A box at 10, 20 of size 40 x
    // 20 turns about 30, 30.
    double px = 0, py = 0;
    if (const json* p = get(o, "pivot")) {
      px = num((*p)[0]), py = num((*p)[1]);
    } else if (o.contains("cx")) {
      px = num(o, "cx", 0), py = num(o, "cy", 0);
    } else if (o.contains("w")) {
      px = num(o, "x", 0) + num(o, "w", 0) / 2, py = num(o, "y", 0) + num(o, "h", 0) / 2;
    } else if (o.contains("x")) {
      px = num(o, "x", 0), py = num(o, "y", 0);
    }
    cairo_translate(cr_, px, py);
    cairo_rotate(cr_, num(*r) * kPi / 180);
    cairo_translate(cr_, -px, -py);
  }
}

// Leaves the outline of o as the current path and returns whether it encloses an area. shape gives
// shadow, fill and gloss only to those that do, so a line or an arc without "pie" shows just its
// stroke.
bool Painter::buildPath(const json& o) {
  const std::string kind = o["op"].get<std::string>();
  cairo_new_path(cr_);
  if (kind == "rect") {
    double x = num(o, "x", 0), y = num(o, "y", 0), w = num(o, "w", 0), h = num(o, "h", 0);
    // The radius is capped at half the shorter side: 40 x 10 with r = 20 gets 5, a bar with round
    // ends.
    double r = std::min({num(o, "r", 0), w / 2, h / 2});
    roundedPolygon(cr_, {{x, y}, {x + w, y}, {x + w, y + h}, {x, y + h}}, r);
  } else if (kind == "circle" || kind == "ellipse") {
    double rx = kind == "circle" ? num(o, "r", 0) : num(o, "rx", 0);
    double ry = kind == "circle" ? rx : num(o, "ry", 0);
    // A zero scale would put the cairo context into an error state that stops all further drawing.
    if (rx <= 0 || ry <= 0) fail("a circle needs a positive radius", o);
    cairo_save(cr_);
    cairo_translate(cr_, num(o, "cx", 0), num(o, "cy", 0));
    cairo_scale(cr_, rx, ry);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    // The path keeps its stretched form, while restoring the scale lets a later stroke have the
    // same width all round.
    cairo_restore(cr_);
  } else if (kind == "poly") {
    roundedPolygon(cr_, points(o.value("pts", json()), o), num(o, "r", 0));
  } else if (kind == "star") {
    int n = static_cast<int>(num(o, "n", 5));
    double cx = num(o, "cx", 0), cy = num(o, "cy", 0), ro = num(o, "ro", 10), ri = num(o, "ri", ro * 0.5);
    std::vector<Pt> p;
    for (int k = 0; k < 2 * n; ++k) {
      // Starts at the top and alternates outer and inner points: five tips make ten points, 36
      // degrees apart.
      double a = -kPi / 2 + k * kPi / n;
      double rad = k % 2 == 0 ? ro : ri;
      p.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
    roundedPolygon(cr_, p, num(o, "r", 0));
  } else if (kind == "blob") {
    int n = static_cast<int>(num(o, "n", 8));
    double cx = num(o, "cx", 0), cy = num(o, "cy", 0), r = num(o, "r", 10), var = num(o, "var", 0.25);
    double spike = num(o, "spike", 0);
    Rng rng(static_cast<std::uint64_t>(num(o, "seed", 1)));
    std::vector<Pt> p;
    for (int k = 0; k < n; ++k) {
      double a = 2 * kPi * k / n + rng.range(-0.15, 0.15);
      // A spike pushes even points out and odd ones in by half as much: r = 10 and spike = 0.4
      // without variation give 14 and 8. The order of the draws is part of the look, so another
      // draw in this loop would reshape every seeded blob.
      double rad = r * (1 + var * rng.range(-1, 1)) * (k % 2 == 0 ? 1 + spike : 1 - spike * 0.5);
      p.push_back({cx + rad * std::cos(a), cy + rad * std::sin(a)});
    }
    smoothClosed(cr_, p);
  } else if (kind == "path") {
    svgPath(cr_, str(o.value("d", json(""))), o);
  } else if (kind == "line") {
    auto p = points(o.value("pts", json()), o);
    if (o.value("smooth", false) && p.size() > 2) {
      cairo_move_to(cr_, p[0].x, p[0].y);
      for (std::size_t i = 0; i + 1 < p.size(); ++i) {
        // The open curve has no neighbour beyond its ends, so the end point stands in for it.
        const Pt& p0 = p[i == 0 ? 0 : i - 1];
        const Pt& p1 = p[i];
        const Pt& p2 = p[i + 1];
        const Pt& p3 = p[std::min(i + 2, p.size() - 1)];
        cairo_curve_to(cr_, p1.x + (p2.x - p0.x) / 6, p1.y + (p2.y - p0.y) / 6, p2.x - (p3.x - p1.x) / 6,
                       p2.y - (p3.y - p1.y) / 6, p2.x, p2.y);
      }
    } else {
      roundedPolygon(cr_, p, 0, false);
    }
    return false;
  } else if (kind == "arc") {
    double cx = num(o, "cx", 0), cy = num(o, "cy", 0), r = num(o, "r", 10);
    double a0 = num(o, "a0", 0) * kPi / 180, a1 = num(o, "a1", 360) * kPi / 180;
    // cairo raises an end angle that is below the start by whole turns, so 350 to 10 sweeps 20
    // degrees through 0.
    cairo_arc(cr_, cx, cy, r, a0, a1);
    if (o.value("pie", false)) {
      cairo_line_to(cr_, cx, cy);
      cairo_close_path(cr_);
      return true;
    }
    return false;
  } else {
    fail("unknown op \"" + kind + "\"", o);
  }
  return true;
}

// Accepts a colour, a list of stops running down the box, or an object: "h" runs across the box,
// "lin" and "rad" give their own coordinates, and "vrad" fits a radial gradient to the box. x0 to
// y1 are the bounds of the shape to be painted.
void Painter::setPaint(const json& paintArg, double x0, double y0, double x1, double y1) {
  // stops points into this copy, so it has to live until the end of the method.
  const json paint = resolve(paintArg);
  if (paint.is_string()) {
    Rgba c = parseColor(str(paint));
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    return;
  }
  cairo_pattern_t* pat = nullptr;
  const json* stops = nullptr;
  if (paint.is_array()) {
    pat = cairo_pattern_create_linear(0, y0, 0, y1);
    stops = &paint;
  } else if (paint.is_object() && paint.contains("h")) {
    pat = cairo_pattern_create_linear(x0, 0, x1, 0);
    stops = &paint["h"];
  } else if (paint.is_object() && paint.contains("lin")) {
    const json& l = paint["lin"];
    pat = cairo_pattern_create_linear(num(l[0]), num(l[1]), num(l[2]), num(l[3]));
    stops = &paint["stops"];
  } else if (paint.is_object() && paint.contains("rad")) {
    const json& r = paint["rad"];
    // Three numbers are centre and radius, growing from a point; otherwise six give the inner and
    // the outer circle.
    if (r.size() == 3)
      pat = cairo_pattern_create_radial(num(r[0]), num(r[1]), 0, num(r[0]), num(r[1]), num(r[2]));
    else
      pat = cairo_pattern_create_radial(num(r[0]), num(r[1]), num(r[2]), num(r[3]), num(r[4]), num(r[5]));
    stops = &paint["stops"];
  } else if (paint.is_object() && paint.contains("vrad")) {
    // Radial gradient spread over the shape's own box: highlight up and to the left.
    double cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::max(x1 - x0, y1 - y0) * 0.62;
    // For a box from 0, 0 to 100, 100 the highlight starts at 32, 28 and the outer circle has
    // radius 62 about 50, 50.
    pat = cairo_pattern_create_radial(cx - (x1 - x0) * 0.18, cy - (y1 - y0) * 0.22, 0, cx, cy, r);
    stops = &paint["vrad"];
  } else {
    fail("bad paint", paint);
  }
  if (!stops || !stops->is_array() || stops->size() < 2) fail("a gradient needs two stops or more", paint);
  const std::size_t n = stops->size();
  for (std::size_t i = 0; i < n; ++i) {
    const json& s = (*stops)[i];
    // Stops without an offset are spread evenly, three of them at 0, 0.5 and 1. The size test
    // above keeps n - 1 from being 0.
    double off = static_cast<double>(i) / static_cast<double>(n - 1);
    std::string col;
    if (s.is_array()) {
      off = num(s[0]);
      col = str(s[1]);
    } else {
      col = str(s);
    }
    Rgba c = parseColor(col);
    cairo_pattern_add_color_stop_rgba(pat, off, c.r, c.g, c.b, c.a);
  }
  cairo_set_source(cr_, pat);
  // The context holds its own reference to the pattern, so this drops only ours.
  cairo_pattern_destroy(pat);
}

void Painter::shape(const json& o) {
  applyTransform(o);
  bool closed = buildPath(o);
  // Filling and stroking use up the current path, so each layer below starts again from this copy.
  // They are painted from back to front: shadow, fill, gloss, stroke.
  cairo_path_t* path = cairo_copy_path(cr_);
  double x0, y0, x1, y1;
  // These bounds leave out the line width; the gradients and the gloss are laid out in them.
  cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  cairo_set_line_cap(cr_, o.value("cap", std::string("round")) == "butt" ? CAIRO_LINE_CAP_BUTT : CAIRO_LINE_CAP_ROUND);

  if (const json* sh = get(o, "shadow"); sh && closed) {
    Rgba c = parseColor(sh->size() > 2 ? str((*sh)[2]) : std::string("#00000040"));
    cairo_save(cr_);
    // The offset applies after the rotation of the shape, so the shadow's direction turns with it.
    cairo_translate(cr_, num((*sh)[0]), num((*sh)[1]));
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    cairo_fill_preserve(cr_);
    // An outlined shape is wider by its line, and the shadow is widened to match.
    if (o.contains("lw") && o.contains("stroke")) {
      cairo_set_line_width(cr_, num(o, "lw", 0));
      cairo_stroke(cr_);
    }
    cairo_restore(cr_);
  }
  if (const json* f = get(o, "fill"); f && closed) {
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    setPaint(*f, x0, y0, x1, y1);
    cairo_fill(cr_);
  }
  if (const json* g = get(o, "gloss"); g && closed) {
    double a = g->is_boolean() ? 0.45 : num(*g);
    cairo_save(cr_);
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    // The clip keeps the highlight inside the shape. The restore below must come before the
    // stroke, or the outer half of the line would be cut off.
    cairo_clip(cr_);
    double w = x1 - x0, h = y1 - y0;
    cairo_new_path(cr_);
    cairo_save(cr_);
    // The ellipse is centred 12% down with a half height of 36%, so it ends at 48%, just before
    // the white has faded out at 50%.
    cairo_translate(cr_, x0 + w * 0.5, y0 + h * 0.12);
    cairo_scale(cr_, w * 0.42, h * 0.36);
    cairo_arc(cr_, 0, 0, 1, 0, 2 * kPi);
    cairo_restore(cr_);
    cairo_pattern_t* pat = cairo_pattern_create_linear(0, y0, 0, y0 + h * 0.5);
    cairo_pattern_add_color_stop_rgba(pat, 0, 1, 1, 1, a);
    cairo_pattern_add_color_stop_rgba(pat, 1, 1, 1, 1, 0);
    cairo_set_source(cr_, pat);
    cairo_fill(cr_);
    cairo_pattern_destroy(pat);
    cairo_restore(cr_);
  }
  if (const json* s = get(o, "stroke")) {
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    setPaint(*s, x0, y0, x1, y1);
    cairo_set_line_width(cr_, num(o, "lw", 2));
    if (const json* d = get(o, "dash")) {
      std::vector<double> dashes;
      for (const auto& v : *d) dashes.push_back(num(v));
      cairo_set_dash(cr_, dashes.data(), static_cast<int>(dashes.size()), num(o, "dashoff", 0));
    }
    cairo_stroke(cr_);
  }
  cairo_path_destroy(path);
}

void Painter::text(const json& o) {
  applyTransform(o);
  std::string s = str(o.value("text", json("")));
  cairo_set_font_face(cr_, fonts_.face(str(o.value("font", json("Biko")))));
  double size = num(o, "size", 20);
  std::vector<std::string> lines;
  {
    std::stringstream ss(s);
    std::string line;
    while (std::getline(ss, line)) lines.push_back(line);
    if (lines.empty()) return;
  }
  auto widest = [&](double sz) {
    // Measuring changes the font size of the context, so the final size has to be set again
    // afterwards.
    cairo_set_font_size(cr_, sz);
    double w = 0;
    for (const auto& l : lines) {
      cairo_text_extents_t e;
      cairo_text_extents(cr_, l.c_str(), &e);
      w = std::max(w, e.width);
    }
    return w;
  };
  if (const json* mw = get(o, "maxw")) {
    double w = widest(size);
    // Text is shrunk to fit but never enlarged: 200 wide at size 20 with maxw 150 becomes size 15.
    if (w > num(*mw)) size *= num(*mw) / w;
  }
  cairo_set_font_size(cr_, size);
  const std::string align = o.value("align", std::string("center"));
  const double lh = num(o, "lh", 1.1) * size;
  const double x = num(o, "x", 0), y = num(o, "y", 0);
  cairo_new_path(cr_);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    cairo_text_extents_t e;
    cairo_text_extents(cr_, lines[i].c_str(), &e);
    // Taking off the bearing aligns the visible ink rather than the pen position, so a letter with
    // blank space on its left still starts exactly at x.
    double bx = align == "left" ? x - e.x_bearing : align == "right" ? x - e.x_bearing - e.width : x - e.x_bearing - e.width / 2;
    double by;
    // A single line is centred on y by its own ink. Several lines use the font's ascent and
    // descent instead, so their baselines stay evenly spaced whatever letters they hold; three
    // lines sit at -lh, 0 and +lh around y.
    if (lines.size() == 1) {
      by = y - e.y_bearing - e.height / 2;
    } else {
      cairo_font_extents_t fe;
      cairo_font_extents(cr_, &fe);
      by = y + (static_cast<double>(i) - (static_cast<double>(lines.size()) - 1) / 2) * lh + (fe.ascent - fe.descent) / 2;
    }
    cairo_move_to(cr_, bx, by);
    // All lines gather in one path, so a gradient runs across the whole text rather than starting
    // anew on each line.
    cairo_text_path(cr_, lines[i].c_str());
  }
  cairo_path_t* path = cairo_copy_path(cr_);
  double x0, y0, x1, y1;
  cairo_path_extents(cr_, &x0, &y0, &x1, &y1);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_ROUND);
  if (const json* sh = get(o, "shadow")) {
    Rgba c = parseColor(sh->size() > 2 ? str((*sh)[2]) : std::string("#00000040"));
    cairo_save(cr_);
    cairo_translate(cr_, num((*sh)[0]), num((*sh)[1]));
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    cairo_set_source_rgba(cr_, c.r, c.g, c.b, c.a);
    if (o.contains("stroke")) {
      cairo_set_line_width(cr_, num(o, "lw", 2));
      cairo_stroke_preserve(cr_);
    }
    cairo_fill(cr_);
    cairo_restore(cr_);
  }
  // Outline behind the letters, so a bold outline never eats into thin glyphs.
  if (const json* st = get(o, "stroke")) {
    cairo_new_path(cr_);
    cairo_append_path(cr_, path);
    setPaint(*st, x0, y0, x1, y1);
    cairo_set_line_width(cr_, num(o, "lw", 2));
    cairo_stroke(cr_);
  }
  cairo_new_path(cr_);
  cairo_append_path(cr_, path);
  setPaint(o.value("fill", json("#000000")), x0, y0, x1, y1);
  cairo_fill(cr_);
  cairo_path_destroy(path);
}

void Painter::group(const json& o) {
  // The move comes before the rotation and the scale, so tx and ty are in the units of the
  // surrounding drawing.
  cairo_translate(cr_, num(o, "tx", 0), num(o, "ty", 0));
  if (o.contains("rot")) cairo_rotate(cr_, num(o, "rot", 0) * kPi / 180);
  double s = num(o, "s", 1);
  cairo_scale(cr_, num(o, "sx", s), num(o, "sy", s));
  if (const json* c = get(o, "clip")) {
    // Only the outline of the clip op is used; its own "rot" and paints have no effect here.
    buildPath(*c);
    cairo_clip(cr_);
  }
  double alpha = num(o, "alpha", 1);
  // The contents are drawn aside and faded as one picture. Fading each op by itself would let
  // overlapping parts show through one another.
  if (alpha < 1) cairo_push_group(cr_);
  bool pushed = o.contains("vars");
  if (pushed) vars_.push_back(o["vars"]);
  run(o.value("ops", json::array()));
  if (pushed) vars_.pop_back();
  if (alpha < 1) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
}

void Painter::use(const json& o) {
  const std::string name = str(o.value("name", json("")));
  auto it = recipes_.byName.find(name);
  if (it == recipes_.byName.end()) fail("unknown recipe \"" + name + "\"", o);
  // The limit stops a recipe that uses itself, directly or through others, with an error instead
  // of endless recursion.
  if (++depth_ > 16) fail("recipes nest too deep", o);
  const json& rec = it->second;
  double bw = num(rec["box"][0]), bh = num(rec["box"][1]);
  if (o.contains("w")) {
    double x = num(o, "x", 0), y = num(o, "y", 0), w = num(o, "w", bw), h = num(o, "h", bh);
    // Fits the recipe into the given box, keeping its proportions and centring it: a 100 x 50
    // recipe in 80 x 80 is scaled by 0.8 to 80 x 40 and moved 20 down.
    double s = std::min(w / bw, h / bh);
    cairo_translate(cr_, x + (w - bw * s) / 2, y + (h - bh * s) / 2);
    if (o.contains("rot")) {
      cairo_translate(cr_, bw * s / 2, bh * s / 2);
      cairo_rotate(cr_, num(o, "rot", 0) * kPi / 180);
      cairo_translate(cr_, -bw * s / 2, -bh * s / 2);
    }
    cairo_scale(cr_, s, s);
  } else {
    double s = num(o, "s", 1);
    // Without "w" the recipe is placed by its centre. The defaults put that at half the box, so an
    // unscaled recipe keeps its own coordinates.
    cairo_translate(cr_, num(o, "cx", bw / 2), num(o, "cy", bh / 2));
    if (o.contains("rot")) cairo_rotate(cr_, num(o, "rot", 0) * kPi / 180);
    cairo_scale(cr_, s, s);
    cairo_translate(cr_, -bw / 2, -bh / 2);
  }
  // Mirrors within the box, x becoming bw - x. Coming last, it acts on the drawing first, so the
  // direction of "rot" is unaffected.
  if (o.value("flip", false)) {
    cairo_translate(cr_, bw, 0);
    cairo_scale(cr_, -1, 1);
  }
  // Arguments are resolved in the caller's scope before the recipe's defaults take over.
  json scope = rec.value("vars", json::object());
  if (const json* v = get(o, "vars"))
    for (auto& [k, val] : v->items()) scope[k] = resolve(val);
  double alpha = num(o, "alpha", 1);
  if (alpha < 1) cairo_push_group(cr_);
  // The new scope lies on top of the caller's, so a name the recipe does not define is still found
  // further out.
  vars_.push_back(scope);
  run(rec["ops"]);
  vars_.pop_back();
  if (alpha < 1) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  --depth_;
}

void Painter::repeat(const json& o) {
  int n = static_cast<int>(num(o, "n", 1));
  double dx = num(o, "dx", 0), dy = num(o, "dy", 0), drot = num(o, "drot", 0);
  double cx = num(o, "cx", 0), cy = num(o, "cy", 0);
  for (int i = 0; i < n; ++i) {
    cairo_save(cr_);
    // Each copy starts from the saved state, so offset and angle are counted from the first copy:
    // dx = 10 gives 0, 10, 20.
    cairo_translate(cr_, dx * i, dy * i);
    if (drot != 0) {
      cairo_translate(cr_, cx, cy);
      cairo_rotate(cr_, drot * i * kPi / 180);
      cairo_translate(cr_, -cx, -cy);
    }
    // The ops can read the number of the copy, from 0, as "$i".
    vars_.push_back(json{{"i", i}});
    run(o.value("ops", json::array()));
    vars_.pop_back();
    cairo_restore(cr_);
  }
}

void Painter::scatter(const json& o) {
  int n = static_cast<int>(num(o, "n", 10));
  Rng rng(static_cast<std::uint64_t>(num(o, "seed", 1)));
  const json& area = o.value("area", json::array({0, 0, 100, 100}));
  double ax = num(area[0]), ay = num(area[1]), aw = num(area[2]), ah = num(area[3]);
  double smin = num(o, "smin", 1), smax = num(o, "smax", 1);
  double rmax = num(o, "rotmax", 0);
  const json colors = o.value("colors", json::array({"#ffffff"}));
  // "grid": [columns, rows] puts one copy in each cell, so marks cover the area evenly instead of clumping.
  int cols = 0, rows = 0;
  if (const json* g = get(o, "grid")) {
    cols = static_cast<int>(num((*g)[0])), rows = static_cast<int>(num((*g)[1]));
    if (cols < 1 || rows < 1) fail("\"grid\" is [columns, rows], both 1 or more", o);
    n = cols * rows;
  }
  for (int i = 0; i < n; ++i) {
    // Each copy takes five draws in a fixed order: x, y, size, angle, colour. Changing the sizes,
    // the angle limit or the colours therefore leaves the positions where they were.
    double x = ax + rng.next() * aw, y = ay + rng.next() * ah, s = rng.range(smin, smax);
    if (cols > 0) {
      // Row by row, every other row shifted half a cell, like a pelt's pattern.
      const double cw = aw / cols, ch = ah / rows;
      const int row = i / cols, col = i % cols;
      // The random position is reduced to 0..1 and mapped to the middle 60% of the cell. With four
      // columns over a width of 100, column 1 spans 30 to 45, and 42.5 to 57.5 in a shifted row,
      // whose last copy may pass the right edge of the area.
      x = ax + (col + 0.5 * (row % 2) + 0.2 + 0.6 * (x - ax) / aw) * cw;
      y = ay + (row + 0.2 + 0.6 * (y - ay) / ah) * ch;
    }
    double r = rng.range(-rmax, rmax);
    std::size_t ci = static_cast<std::size_t>(rng.next() * static_cast<double>(colors.size())) % colors.size();
    cairo_save(cr_);
    cairo_translate(cr_, x, y);
    cairo_rotate(cr_, r * kPi / 180);
    cairo_scale(cr_, s, s);
    // Gives the ops the chosen colour as "$c" and the number of the copy as "$i"; the colours in
    // the list may themselves be variables.
    vars_.push_back(json{{"c", str(colors[ci])}, {"i", i}});
    run(o.value("ops", json::array()));
    vars_.pop_back();
    cairo_restore(cr_);
  }
}

}  // namespace assetgen
