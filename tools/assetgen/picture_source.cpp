/*
 * Expands one JSON description of a picture into drawing sources: a sheet of frames and, if the
 * description has an "item", a tile picture. Slot positions and scales come from a configuration
 * entry and the drawings from the description, so the two must agree on image names. The helpers
 * build op lists in board units around the origin, and expandPictureSource wraps them in groups
 * that move and scale them to pixels. Frames are first collected by name, then checked against the
 * listed names and emitted in that order. Nothing is painted here; the result is JSON.
 */
#include "picture_source.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace assetgen {

namespace {

using json = nlohmann::json;
constexpr double kPi = 3.14159265358979323846;

struct Scale2 {
  double x = 1, y = 1;
};

// An object without a "scale" counts as 1 on both axes, so dividing by the result leaves the pixel
// scale as it is.
Scale2 scaleOf(const json& o) {
  if (!o.is_object() || !o.contains("scale")) return {};
  return {o["scale"]["x"].get<double>(), o["scale"]["y"].get<double>()};
}

// The outline of a plain shape of w x h centred on the origin (before its turn).
json shapePath(const json& part, double w, double h) {
  const std::string shape = part.value("shape", std::string());
  // Explicit points win over "shape" and are used as given, in board units; w and h do not stretch
  // them.
  if (part.contains("pts")) return {{"op", "poly"}, {"pts", part["pts"]}, {"r", part.value("r", 0.0)}};
  if (shape == "circle" || shape == "oval") return {{"op", "ellipse"}, {"cx", 0}, {"cy", 0}, {"rx", w / 2}, {"ry", h / 2}};
  // The default corner radius follows the shorter side, so a 100 x 60 rectangle gets 7.2.
  if (shape == "rectangle" || shape == "square")
    return {{"op", "rect"}, {"x", -w / 2}, {"y", -h / 2}, {"w", w}, {"h", h}, {"r", part.value("r", std::min(w, h) * 0.12)}};
  if (shape == "triangle")
    return {{"op", "poly"}, {"pts", json::array({json::array({0, -h / 2}), json::array({w / 2, h / 2}), json::array({-w / 2, h / 2})})},
            {"r", part.value("r", std::min(w, h) * 0.06)}};
  if (shape == "diamond")
    return {{"op", "poly"},
            {"pts", json::array({json::array({0, -h / 2}), json::array({w / 2, 0}), json::array({0, h / 2}), json::array({-w / 2, 0})})},
            {"r", part.value("r", std::min(w, h) * 0.05)}};
  throw SourceError("unknown slot shape \"" + shape + "\" (circle, oval, rectangle, square, triangle, diamond or pts)");
}

// Half the extent of the turned shape along x and y, in board units.
std::pair<double, double> halfExtent(const json& part, double w, double h) {
  // The extent is measured from the origin, not between opposite edges, because frames are centred
  // there. A 100 x 60 rectangle turned by 90 degrees gives 30 and 50.
  const double a = part.value("rot", 0.0) * kPi / 180, c = std::cos(a), s = std::sin(a);
  std::vector<std::pair<double, double>> pts;
  const std::string shape = part.value("shape", std::string());
  if (part.contains("pts")) {
    for (const auto& p : part["pts"]) pts.push_back({p[0].get<double>(), p[1].get<double>()});
  } else if (shape == "circle" || shape == "oval") {
    // One point every 5 degrees; the extent found falls short of the true one by at most about 0.1
    // percent.
    for (int i = 0; i < 72; ++i) pts.push_back({w / 2 * std::cos(i * kPi / 36), h / 2 * std::sin(i * kPi / 36)});
  } else {
    // Triangles and diamonds are measured by their bounding box too, so when turned they may get
    // more room than they fill.
    pts = {{-w / 2, -h / 2}, {w / 2, -h / 2}, {w / 2, h / 2}, {-w / 2, h / 2}};
  }
  double hx = 0, hy = 0;
  for (auto [x, y] : pts) {
    hx = std::max(hx, std::abs(x * c - y * s));
    hy = std::max(hy, std::abs(x * s + y * c));
  }
  return {hx, hy};
}

const double kEdge = 2.4;  // board units: a slot image's rim, a little wider than the slot's dashes it covers
const double kDash = 2.0;
// A piece waiting for the child is outlined inside its shape in the app's dark ink, bold enough to
// stand out from any backdrop whatever its own colour.
const double kPieceEdge = 4.0;
const char* const kPieceInk = "#2d2a4a";

// A piece or slot image in board units around the origin: the shape in its paint, its details clipped
// to it (slot images only), a soft shine and its rim.
json partOps(const json& part, double w, double h, bool details) {
  json path = shapePath(part, w, h);
  json fill = path;
  fill["fill"] = part.value("paint", json("#cccccc"));
  json ops = json::array({fill});
  // The details go between the fill and the shine, so the shine and the rim lie over them.
  if (details && part.contains("ops")) ops.push_back({{"op", "group"}, {"clip", path}, {"ops", part["ops"]}});
  json shine = path;
  shine["gloss"] = part.value("gloss", 0.35);
  ops.push_back(shine);
  // With details the rim is stroked unclipped, so half of kEdge falls outside the shape; frameSize
  // leaves room for that.
  json rim = path;
  if (details) {
    rim["stroke"] = part.value("edge", json("#00000066"));
    rim["lw"] = kEdge;
    ops.push_back(rim);
  } else {
    rim["stroke"] = kPieceInk;
    // A stroke is centred on its path and the clip removes the outer half, so the width is doubled
    // to leave kPieceEdge visible inside.
    rim["lw"] = 2 * kPieceEdge;
    ops.push_back({{"op", "group"}, {"clip", path}, {"ops", json::array({rim})}});
  }
  return {{"op", "group"}, {"rot", part.value("rot", 0.0)}, {"ops", ops}};
}

// The empty slot of the outline: a pale hole with a dashed rim, both kept inside the shape, so that
// the piece's opaque face covers every pixel of it.
json holeOps(const json& part, double w, double h) {
  json path = shapePath(part, w, h);
  json hole = path;
  hole["fill"] = "#ffffffc0";
  hole["stroke"] = "#4a4a4a";
  // Doubled for the same reason as the piece's rim: the clip leaves kDash inside the shape. The
  // slot image's rim reaches kEdge / 2 inwards and its fill covers the rest of the dashes.
  hole["lw"] = 2 * kDash;
  hole["dash"] = json::array({6, 4});
  hole["cap"] = "butt";
  return {{"op", "group"}, {"rot", part.value("rot", 0.0)}, {"ops", json::array({{{"op", "group"}, {"clip", path}, {"ops", json::array({hole})}}})}};
}

double need(const json& o, const char* key, const std::string& where) {
  if (!o.contains(key) || !o[key].is_number()) throw SourceError(where + ": \"" + key + "\" must be a number");
  return o[key].get<double>();
}

// A frame just big enough for the turned shape and its rim at the given pixel scale.
std::pair<int, int> frameSize(const json& part, double w, double h, double kx, double ky) {
  // A "frame" in the part is taken as the final pixel size; neither the shape nor the scale
  // changes it.
  if (part.contains("frame")) return {part["frame"][0].get<int>(), part["frame"][1].get<int>()};
  auto [hx, hy] = halfExtent(part, w, h);
  // Half the rim lies outside the shape, plus one board unit to spare. An unturned 60 x 60 square
  // at 4/3 pixels per unit needs 2 * (30 + 2.2) * 4/3 = 85.9, rounded up to 86, and the 2 extra
  // pixels make 88.
  const double rim = kEdge / 2 + 1;
  return {static_cast<int>(std::ceil(2 * (hx + rim) * kx)) + 2, static_cast<int>(std::ceil(2 * (hy + rim) * ky)) + 2};
}

}  // namespace

// Returns the sheet first, then the tile picture if there is one. The label starts the messages
// thrown here, so that an error can be traced to its source.
std::vector<json> expandPictureSource(const json& src, const fs::path& res, const std::string& label) {
  const std::string configName = src.value("config", std::string());
  const std::string entryName = src.value("entry", std::string());
  if (configName.empty() || entryName.empty()) throw SourceError(label + ": a picture sheet names its \"config\" and \"entry\"");
  const fs::path configFile = res / "data" / (configName + ".json");
  if (!fs::exists(configFile)) throw SourceError(label + ": no configuration " + configFile.string());
  json config;
  try {
    // Parse errors are rethrown as SourceError with the label and the file's path.
    config = json::parse(readText(configFile));
  } catch (const json::exception& e) {
    throw SourceError(label + ": " + configFile.string() + ": " + e.what());
  }
  if (!config.contains(entryName)) throw SourceError(label + ": " + configName + " has no entry \"" + entryName + "\"");
  const json& entry = config[entryName];
  const double pictureScale = entry.value("scale", 1.0);
  // Pixels per board unit in the outline: a picture scale of 1 gives 4/3, and 0.5 gives 8/3.
  const double k = 1 / (0.75 * pictureScale);
  if (!src.contains("size") || !src["size"].is_array() || src["size"].size() != 2)
    throw SourceError(label + ": \"size\" is the outline's [width, height] in pixels");
  const int W = src["size"][0].get<int>(), H = src["size"][1].get<int>();
  const double mx = entry["main"]["x"].get<double>(), my = entry["main"]["y"].get<double>();
  // Maps a board position to outline pixels, with the entry's main position at the centre. With W
  // = 800, mx = 400 and k = 4/3, a target at x = 430 lands at 440.
  auto px = [&](double bx, double by) { return std::make_pair(W / 2.0 + (bx - mx) * k, H / 2.0 + (by - my) * k); };

  const json slots = src.value("slots", json::object());
  // Returns a reference into the local copy "slots", which must therefore outlive every part taken
  // from it. The explicit return type prevents a copy.
  auto slotPart = [&](const std::string& image) -> const json& {
    if (!slots.contains(image)) throw SourceError(label + ": no drawing for the slot image \"" + image + "\" in \"slots\"");
    return slots[image];
  };

  // The same mapping as px, written as a group: board (0, 0) goes to W / 2 - mx * k. The body's
  // ops can thus use board coordinates directly.
  json body = {{"op", "group"}, {"tx", W / 2.0 - mx * k}, {"ty", H / 2.0 - my * k}, {"s", k}, {"ops", src.value("body", json::array())}};
  // Both pictures start with the same body; each target then adds its finished slot to one and its
  // hole to the other, at the same place.
  json fullOps = json::array({body}), outlineOps = json::array({body});
  std::map<std::string, json> frames;  // by name
  std::set<std::string> derived;

  for (const auto& kind : entry["shapes"]) {
    const Scale2 kindScale = scaleOf(kind);
    bool first = true;
    for (const auto& t : kind["targets"]) {
      const std::string image = t["image"].get<std::string>();
      const json& part = slotPart(image);
      const std::string where = label + ": slot \"" + image + "\"";
      const double w = need(part, "w", where), h = need(part, "h", where);
      auto [x, y] = px(t["x"].get<double>(), t["y"].get<double>());
      fullOps.push_back({{"op", "group"}, {"tx", x}, {"ty", y}, {"s", k}, {"ops", json::array({partOps(part, w, h, true)})}});
      outlineOps.push_back({{"op", "group"}, {"tx", x}, {"ty", y}, {"s", k}, {"ops", json::array({holeOps(part, w, h)})}});
      // A target's own scale replaces that of its kind; the two are not multiplied.
      Scale2 landing = t.contains("scale") ? scaleOf(t) : kindScale;
      // The first target to name an image fixes the size of its frame; later targets with that
      // image reuse it, whatever their scale.
      if (!frames.count(image)) {
        // Dividing by the landing scale cancels it out: at 0.5 the frame is drawn at 2 * k, so
        // showing it at half size gives k again, matching the outline.
        auto [fw, fh] = frameSize(part, w, h, k / landing.x, k / landing.y);
        frames[image] = {{"size", {fw, fh}},
                         {"ops", json::array({{{"op", "group"}, {"tx", fw / 2.0}, {"ty", fh / 2.0}, {"sx", k / landing.x},
                                               {"sy", k / landing.y}, {"ops", json::array({partOps(part, w, h, true)})}}})}};
        derived.insert(image);
      }
      // One piece frame per kind, named after its shape and sized from the kind's first target.
      if (first) {
        const std::string shape = kind["shape"].get<std::string>();
        const json pieces = src.value("pieces", json::object());
        // A drawing under "pieces" replaces the look only; w and h still come from the slot.
        // Without one, the slot's own part is drawn, minus its details.
        const json piecePart = pieces.value(shape, part);
        auto [fw, fh] = frameSize(piecePart, w, h, k / kindScale.x, k / kindScale.y);
        frames[shape] = {{"size", {fw, fh}},
                         {"ops", json::array({{{"op", "group"}, {"tx", fw / 2.0}, {"ty", fh / 2.0}, {"sx", k / kindScale.x},
                                               {"sy", k / kindScale.y}, {"ops", json::array({partOps(piecePart, w, h, false)})}}})}};
        derived.insert(shape);
        first = false;
      }
    }
  }
  const std::string outlineName = entry["main"]["image"].get<std::string>();
  // The outline and "full" share size and origin, so the holes in one line up with the slots in
  // the other.
  frames[outlineName] = {{"size", {W, H}}, {"trim", true}, {"ops", outlineOps}};
  frames["full"] = {{"size", {W, H}}, {"trim", true}, {"ops", fullOps}};
  derived.insert(outlineName);
  derived.insert("full");

  // Frames that no entry names but the sheet holds.
  const json extras = src.value("extras", json::object());
  for (auto& [name, e] : extras.items()) {
    // Extras come after the derived frames so that a name clash is caught here instead of
    // overwriting a frame.
    if (frames.count(name)) throw SourceError(label + ": the extra frame \"" + name + "\" is already a frame of the entry");
    // An extra takes one of three forms: a copy of "full", a part drawn like a slot image at plain
    // scale k, or raw ops with their own pixel size.
    if (e.value("as", std::string()) == "full") {
      frames[name] = frames["full"];
    } else if (e.contains("part")) {
      const json& part = e["part"];
      const double w = need(part, "w", label), h = need(part, "h", label);
      auto [fw, fh] = frameSize(part, w, h, k, k);
      frames[name] = {{"size", {fw, fh}},
                      {"ops", json::array({{{"op", "group"}, {"tx", fw / 2.0}, {"ty", fh / 2.0}, {"s", k},
                                            {"ops", json::array({partOps(part, w, h, true)})}}})}};
    } else {
      frames[name] = {{"size", e["size"]}, {"trim", e.value("trim", false)}, {"ops", e["ops"]}};
    }
  }

  if (!src.contains("frames") || !src["frames"].is_array()) throw SourceError(label + ": \"frames\" lists the frame names in number order");
  std::set<std::string> listed;
  json sheetFrames = json::array();
  const json fixed = src.value("fixed", json::object());
  for (const auto& n : src["frames"]) {
    const std::string name = n.get<std::string>();
    if (!frames.count(name)) throw SourceError(label + ": the listed frame \"" + name + "\" is neither in the entry nor an extra");
    listed.insert(name);
    // A copy, so the fixed values below change this sheet entry and not the collected frame.
    json f = frames[name];
    f["name"] = name;
    // Fixed values are applied last, key by key, and so override whatever was derived, the size
    // and ops included.
    if (fixed.contains(name))
      for (auto& [key, v] : fixed[name].items()) f[key] = v;
    sheetFrames.push_back(f);
  }
  // The check in the other direction: the list must cover every frame, so a new slot or shape in
  // the entry stops the run until it is given a place.
  for (const auto& [name, f] : frames)
    if (!listed.count(name)) throw SourceError(label + ": the frame \"" + name + "\" is missing from \"frames\"");

  std::vector<json> out;
  out.push_back({{"sheet", src["pictureSheet"]},
                 {"content", src["content"]},
                 {"padding", src.value("padding", 2)},
                 {"order", "listed"},
                 {"frames", sheetFrames}});
  if (src.contains("item")) {
    // The tile picture: the finished picture, cut to the part that holds the drawing.
    const json& item = src["item"];
    // Size and ops share one factor, so the picture keeps its proportions. The size is rounded to
    // whole pixels: 801 at 0.5 becomes 401.
    const double f = item.value("scale", 1.0);
    out.push_back({{"picture", item["picture"]},
                   {"size", {static_cast<int>(std::lround(W * f)), static_cast<int>(std::lround(H * f))}},
                   {"trim", true},
                   {"ops", json::array({{{"op", "group"}, {"s", f}, {"ops", fullOps}}})}});
  }
  return out;
}

}  // namespace assetgen
