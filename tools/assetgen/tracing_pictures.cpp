/*
 * Builds two picture sources from one tracing level: its strokes become ink polylines, are spliced
 * into the source's own ops, and the resulting list is used twice. The finished picture wraps it
 * in a group that undoes the level's placement on the canvas; the faint one leaves it in canvas
 * units and clips it to the rectangle the picture covers. Both share one ops list, so they cannot
 * drift apart. Bad input ends in a SourceError that starts with the label.
 */
#include "tracing_pictures.h"

#include <cstdio>

#include "views/tracing_levels.h"

namespace assetgen {

namespace {

namespace tr = views::tracing;

// Seven characters and the terminator fill the buffer exactly, so each channel must lie in 0 to
// 255: 255, 128, 0 gives #ff8000.
std::string hex(tr::Rgb c) {
  char s[8];
  std::snprintf(s, sizeof s, "#%02x%02x%02x", c.r, c.g, c.b);
  return s;
}

// The curve the app traces, sampled finely: the same segments, the same neighbours at the ends.
json strokePoints(const tr::TracingStroke& s) {
  json pts = json::array();
  if (s.type == tr::TracingStroke::Type::Straight) {
    pts.push_back({s.beg_x, s.beg_y});
    pts.push_back({s.end_x, s.end_y});
    return pts;
  }
  constexpr int kSamples = 24;
  const auto& p = s.pts;
  const std::size_t n = p.size();
  auto at = [&](std::size_t i) { return tr::Vec{p[i].x, p[i].y}; };
  // The start is pushed once here and each segment begins at j = 1, so joints are not doubled:
  // three points give 1 + 2 * 24 = 49.
  pts.push_back({p[0].x, p[0].y});
  for (std::size_t k = 0; k + 1 < n; ++k) {
    // At either end the missing neighbour is the end point itself: with three points, the segments
    // use 0, 0, 1, 2 and then 0, 1, 2, 2.
    tr::Vec p0 = at(k == 0 ? 0 : k - 1), p1 = at(k), p2 = at(k + 1), p3 = at(k + 2 < n ? k + 2 : k + 1);
    for (int j = 1; j <= kSamples; ++j) {
      tr::Vec q = tr::drawCatmullSpline(p0, p1, p2, p3, static_cast<double>(j) / kSamples);
      pts.push_back({q.x, q.y});
    }
  }
  return pts;
}

// Only top-level ops are looked at, so a marker nested in a group does not count as placed. Each
// marker found is replaced by the whole set of strokes, in the level's order.
json withStrokes(const json& ops, const tr::TracingLevel& level) {
  json strokes = json::array();
  for (const auto& s : level.lines)
    strokes.push_back({{"op", "line"}, {"pts", strokePoints(s)}, {"stroke", hex(s.color)},
                       {"lw", 2 * tr::kStrokeRadius}, {"cap", "round"}});
  json out = json::array();
  bool placed = false;
  for (const auto& o : ops) {
    // The type test comes first because value() throws on anything but an object.
    if (o.is_object() && o.value("op", std::string()) == "strokes") {
      for (const auto& s : strokes) out.push_back(s);
      placed = true;
    } else {
      out.push_back(o);
    }
  }
  if (!placed)
    for (const auto& s : strokes) out.push_back(s);
  return out;
}

}  // namespace

std::vector<json> tracingPictures(const json& src, const fs::path& levelsFile, const std::string& label) {
  // The key must be present already, since operator[] on a const json may not be used for a
  // missing one.
  if (!src["tracing"].is_string()) throw SourceError(label + ": \"tracing\" names a level");
  const std::string name = src["tracing"].get<std::string>();
  json doc;
  try {
    doc = json::parse(readText(levelsFile));
  } catch (const std::exception& e) {
    throw SourceError(label + ": cannot read the levels file " + levelsFile.string() + ": " + e.what());
  }
  std::vector<std::string> errors;
  tr::LevelTable table = tr::parseTracingLevels(doc, &errors);
  // Faults in other levels do not stop this one. The colon keeps names apart: "cat:" matches an
  // error for cat but not one for cats.
  for (const auto& e : errors)
    if (e.rfind(name + ":", 0) == 0) throw SourceError(label + ": level " + e);
  auto it = table.find(name);
  if (it == table.end()) throw SourceError(label + ": no level \"" + name + "\" in " + levelsFile.string());
  const tr::TracingLevel& l = it->second;
  // The cast drops any fraction, so a size of 300.5 differs from 300 and is refused; the sizes go
  // out below as integers.
  if (l.fit_w != static_cast<int>(l.fit_w) || l.fit_h != static_cast<int>(l.fit_h))
    throw SourceError(label + ": level \"" + name + "\" needs a whole fit_w and fit_h");

  json ops = withStrokes(src.value("ops", json::array()), l);
  // Scaled and then shifted, a canvas x becomes (x - fit_x) / fit_scale: with fit_x 100 and
  // fit_scale 0.5, tx is -200 and s is 2, so x = 100 lands on 0.
  json fit = {{"picture", l.fit_bg},
              {"size", {static_cast<int>(l.fit_w), static_cast<int>(l.fit_h)}},
              {"ops", {{{"op", "group"}, {"tx", -l.fit_x / l.fit_scale}, {"ty", -l.fit_y / l.fit_scale},
                        {"s", 1 / l.fit_scale}, {"ops", ops}}}}};
  // The faint picture lies over the whole canvas while the child traces; stored trimmed to what it
  // shows (one frame "clip" of a sheet at the same path), it costs only the pixels it covers.
  if (l.clip_bg.rfind("gfx/", 0) != 0 || l.clip_bg.size() < 9 || l.clip_bg.substr(l.clip_bg.size() - 4) != ".png")
    throw SourceError(label + ": clip_bg of \"" + name + "\" must be a .png under gfx/");
  // The length of 9 checked above leaves at least one character between "gfx/" and ".png".
  // gfx/a/b.png becomes the sheet gfx.a.b.
  std::string sheet = l.clip_bg.substr(0, l.clip_bg.size() - 4);
  for (char& c : sheet)
    if (c == '/') c = '.';
  // The ops stay unscaled here; a picture 400 wide at fit_scale 0.5 shows through a clip 200 wide.
  json clip = {{"sheet", sheet},
               {"content", {static_cast<int>(tr::kCanvasWidth), static_cast<int>(tr::kCanvasHeight)}},
               {"padding", 0},
               {"frames",
                {{{"name", "clip"},
                  {"size", {static_cast<int>(tr::kCanvasWidth), static_cast<int>(tr::kCanvasHeight)}},
                  {"trim", true},
                  {"ops", {{{"op", "group"},
                            {"clip", {{"op", "rect"}, {"x", l.fit_x}, {"y", l.fit_y}, {"w", l.fit_w * l.fit_scale},
                                      {"h", l.fit_h * l.fit_scale}}},
                            {"ops", ops}}}}}}}};
  return {fit, clip};
}

}  // namespace assetgen
