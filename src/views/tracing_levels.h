#pragma once
// The tracing game's levels and the geometry of their strokes. Header-only and free of the engine, so
// that the asset generator draws each level's pictures from the very records and curves the app traces.
#include <algorithm>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace views::tracing {

// Levels are written on this canvas (design units, origin top-left, y down).
inline constexpr double kCanvasWidth = 683, kCanvasHeight = 384;
// Half an ink line's width and the radius of every cap, in design units.
inline constexpr double kStrokeRadius = 16;
inline constexpr double kDefaultAlpha = 0.4;

struct Vec {
  double x = 0, y = 0;
};

struct Rgb {
  int r = 0, g = 0, b = 0;
};

// One point of a spline; dis is its share of the polygon's length from the first point, once completed.
struct SplinePoint {
  double x = 0, y = 0;
  std::optional<double> dis;
};

struct TracingStroke {
  enum class Type { Straight, Bezier };
  Type type = Type::Straight;
  double beg_x = 0, beg_y = 0, end_x = 0, end_y = 0;
  std::vector<SplinePoint> pts;
  double len = 0;  // spline: the polygon's length in content units, once completed
  Rgb color, bg_color;
};

struct TracingLevel {
  std::string clip_bg, fit_bg;
  double fit_w = 0, fit_h = 0, fit_scale = 1, fit_x = 0, fit_y = 0;
  std::vector<TracingStroke> lines;
  std::optional<double> alpha;
};

inline double canvasScale(double contentWidth, double contentHeight) {
  return std::min(contentWidth / kCanvasWidth, contentHeight / kCanvasHeight);
}

// The canvas scaled by `scale` and centred on a content area of w x h.
inline Vec designToContent(Vec p, double w, double h, double scale) {
  return {(p.x - kCanvasWidth * 0.5) * scale + w / 2, (p.y - kCanvasHeight * 0.5) * scale + h / 2};
}

// The uniform Catmull-Rom segment from p1 (u = 0) to p2 (u = 1).
inline Vec drawCatmullSpline(Vec p0, Vec p1, Vec p2, Vec p3, double u) {
  auto c = [u](double c0, double c1, double c2, double c3) {
    return 0.5 * (2 * c1 + (c2 - c0) * u + (2 * c0 - 5 * c1 + 4 * c2 - c3) * u * u +
                  (3 * c1 - c0 - 3 * c2 + c3) * u * u * u);
  };
  return {c(p0.x, p1.x, p2.x, p3.x), c(p0.y, p1.y, p2.y, p3.y)};
}

// Not clamped: past 1 the point runs on beyond the end.
inline Vec linePoint(double begX, double begY, double endX, double endY, double t) {
  return {(endX - begX) * t + begX, (endY - begY) * t + begY};
}

// The point at normalised distance d along completed points; d of 1 or more runs the last segment's
// cubic on. Searched from the first point: strokes are short and this allocates nothing.
inline Vec splinePoint(const std::vector<SplinePoint>& pts, double d) {
  const std::size_t n = pts.size();
  std::size_t i = 1;  // counted from 1: the last point whose dis is not above d, never the last point
  while (i < n && pts[i - 1].dis.value_or(0) <= d) ++i;
  --i;
  const std::size_t k = i == 0 ? 0 : i - 1;  // from 0; only a negative d leaves i at 0
  const SplinePoint& a = pts[k];
  const SplinePoint& b = pts[k + 1];
  const SplinePoint& before = k == 0 ? a : pts[k - 1];
  const SplinePoint& after = k + 2 < n ? pts[k + 2] : b;
  const double u = (d - a.dis.value_or(0)) / (b.dis.value_or(1) - a.dis.value_or(0));
  return drawCatmullSpline({before.x, before.y}, {a.x, a.y}, {b.x, b.y}, {after.x, after.y}, u);
}

// Once per stroke for the life of its record: points into content units, each with its dis, and the
// stroke's len. A stroke already completed is left alone, so a replay does not convert it again.
inline void completeSpline(TracingStroke& s, double w, double h, double scale) {
  if (s.pts.empty() || s.pts.front().dis) return;
  for (SplinePoint& p : s.pts) {
    Vec c = designToContent({p.x, p.y}, w, h, scale);
    p.x = c.x;
    p.y = c.y;
  }
  s.pts.front().dis = 0;
  double len = 0;
  for (std::size_t i = 1; i < s.pts.size(); ++i) {
    double seg = std::hypot(s.pts[i].x - s.pts[i - 1].x, s.pts[i].y - s.pts[i - 1].y);
    s.pts[i].dis = seg;
    len += seg;
  }
  s.len = len;
  for (std::size_t i = 1; i < s.pts.size(); ++i) s.pts[i].dis = *s.pts[i].dis / len + *s.pts[i - 1].dis;
}

// The guide grows in n steps, n being the stroke's length in content units over 2.5.
inline int guideSteps(double step) { return static_cast<int>(std::floor((1 / step) / 0.05)); }
inline double guidePeriodMs(int n) { return std::floor(1400.0 / n); }

// Reading the levels file: {"name": {record}, ...}. A level that breaks the form is left out and its
// reason given; the others stand.
namespace detail {

inline double number(const nlohmann::json& o, const char* key) {
  if (!o.contains(key) || !o[key].is_number()) throw std::string("\"") + key + "\" must be a number";
  return o[key].get<double>();
}

inline std::string text(const nlohmann::json& o, const char* key) {
  if (!o.contains(key) || !o[key].is_string()) throw std::string("\"") + key + "\" must be a text";
  return o[key].get<std::string>();
}

inline Rgb colour(const nlohmann::json& o, const char* key) {
  if (!o.contains(key) || !o[key].is_object()) throw std::string("\"") + key + "\" must be {r, g, b}";
  const nlohmann::json& c = o[key];
  Rgb rgb{static_cast<int>(number(c, "r")), static_cast<int>(number(c, "g")), static_cast<int>(number(c, "b"))};
  for (int v : {rgb.r, rgb.g, rgb.b})
    if (v < 0 || v > 255) throw std::string("\"") + key + "\" channels lie in 0..255";
  return rgb;
}

inline TracingStroke stroke(const nlohmann::json& o) {
  if (!o.is_object()) throw std::string("a stroke is an object");
  TracingStroke s;
  std::string type = text(o, "type");
  if (type == "straight") {
    s.type = TracingStroke::Type::Straight;
    s.beg_x = number(o, "beg_x"), s.beg_y = number(o, "beg_y");
    s.end_x = number(o, "end_x"), s.end_y = number(o, "end_y");
    if (s.beg_x == s.end_x && s.beg_y == s.end_y) throw std::string("a straight stroke needs two different ends");
  } else if (type == "bezier") {
    s.type = TracingStroke::Type::Bezier;
    if (!o.contains("pts") || !o["pts"].is_array() || o["pts"].size() < 2)
      throw std::string("a spline needs \"pts\", at least two");
    for (const nlohmann::json& p : o["pts"]) {
      if (!p.is_object()) throw std::string("a point is {x, y}");
      SplinePoint sp{number(p, "x"), number(p, "y"), std::nullopt};
      if (!s.pts.empty() && s.pts.back().x == sp.x && s.pts.back().y == sp.y)
        throw std::string("two consecutive points of a spline are equal");
      s.pts.push_back(sp);
    }
  } else {
    throw std::string("\"type\" is \"straight\" or \"bezier\"");
  }
  s.color = colour(o, "color");
  s.bg_color = colour(o, "bg_color");
  return s;
}

inline TracingLevel level(const nlohmann::json& o) {
  if (!o.is_object()) throw std::string("a level is an object");
  TracingLevel l;
  l.clip_bg = text(o, "clip_bg");
  l.fit_bg = text(o, "fit_bg");
  l.fit_w = number(o, "fit_w"), l.fit_h = number(o, "fit_h");
  l.fit_scale = number(o, "fit_scale");
  l.fit_x = number(o, "fit_x"), l.fit_y = number(o, "fit_y");
  if (l.fit_w <= 0 || l.fit_h <= 0 || l.fit_scale <= 0) throw std::string("fit sizes and zoom must be above 0");
  if (o.contains("alpha")) l.alpha = number(o, "alpha");
  if (!o.contains("lines") || !o["lines"].is_array() || o["lines"].empty())
    throw std::string("a level needs \"lines\", at least one");
  for (const nlohmann::json& s : o["lines"]) l.lines.push_back(stroke(s));
  return l;
}

}  // namespace detail

using LevelTable = std::map<std::string, TracingLevel, std::less<>>;

// Reasons go to *errors as "name: why".
inline LevelTable parseTracingLevels(const nlohmann::json& doc, std::vector<std::string>* errors = nullptr) {
  LevelTable table;
  if (!doc.is_object()) {
    if (errors) errors->push_back("the levels file is an object of levels by name");
    return table;
  }
  for (const auto& [name, record] : doc.items()) {
    try {
      table.emplace(name, detail::level(record));
    } catch (const std::string& why) {
      if (errors) errors->push_back(name + ": " + why);
    } catch (const nlohmann::json::exception& e) {
      if (errors) errors->push_back(name + ": " + e.what());
    }
  }
  return table;
}

}  // namespace views::tracing
