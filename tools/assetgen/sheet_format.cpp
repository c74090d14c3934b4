/*
 * Writes and checks the JSON that describes a sheet. describeSheet turns placed frames into a
 * "sheet" object with their rectangles and a "frameIndex" from names to numbers that start at 1.
 * checkDescription takes parsed JSON and throws SourceError at the first broken rule. Neither
 * calls the other and they share no state, but the check refuses unknown keys, so a key added to
 * the writer has to be added there too.
 */
#include "sheet_format.h"

#include <set>

#include "util.h"

namespace assetgen {

// A frame's number is its place in `frames`, counted from 1, so reordering the vector renumbers
// the sheet. If two frames share a name the later number replaces the earlier one, and
// checkDescription then reports the earlier frame as having no name.
nlohmann::ordered_json describeSheet(const std::vector<PlacedFrame>& frames, int contentWidth, int contentHeight) {
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  nlohmann::ordered_json index = nlohmann::ordered_json::object();
  int number = 0;
  for (const auto& f : frames) {
    nlohmann::ordered_json fr;
    fr["x"] = f.rect.x;
    fr["y"] = f.rect.y;
    fr["width"] = f.rect.w;
    fr["height"] = f.rect.h;
    // The four source keys go in together or not at all: the check recognises a trimmed frame by
    // "sourceX" and then insists on the other three.
    if (f.source) {
      fr["sourceX"] = f.source->x;
      fr["sourceY"] = f.source->y;
      fr["sourceWidth"] = f.source->w;
      fr["sourceHeight"] = f.source->h;
    }
    list.push_back(fr);
    index[f.name] = ++number;
  }
  nlohmann::ordered_json sheet;
  sheet["frames"] = list;
  sheet["sheetContentWidth"] = contentWidth;
  sheet["sheetContentHeight"] = contentHeight;
  nlohmann::ordered_json d;
  d["sheet"] = sheet;
  d["frameIndex"] = index;
  return d;
}

namespace {

void require(bool ok, const std::string& label, const std::string& what) {
  if (!ok) throw SourceError(label + ": " + what);
}

// Keys of an object are unique, so equal counts with every key in the set rule out both missing
// and extra keys.
bool keysAre(const nlohmann::json& o, const std::set<std::string>& keys) {
  if (!o.is_object() || o.size() != keys.size()) return false;
  for (auto& [k, v] : o.items())
    if (!keys.count(k)) return false;
  return true;
}

// A number written as 3.0 is a float in JSON and is refused. The contains test has to come first,
// because a const object must not be indexed by a key it lacks.
int whole(const nlohmann::json& o, const char* key, const std::string& label, const std::string& where) {
  require(o.contains(key) && o[key].is_number_integer(), label, where + ": \"" + key + "\" must be a whole number");
  return o[key].get<int>();
}

}  // namespace

void checkDescription(const nlohmann::json& d, const std::string& label) {
  require(keysAre(d, {"sheet", "frameIndex"}), label, "the description holds exactly \"sheet\" and \"frameIndex\"");
  const auto& sheet = d["sheet"];
  require(keysAre(sheet, {"frames", "sheetContentWidth", "sheetContentHeight"}), label,
          "\"sheet\" holds exactly \"frames\", \"sheetContentWidth\" and \"sheetContentHeight\"");
  int W = whole(sheet, "sheetContentWidth", label, "sheet");
  int H = whole(sheet, "sheetContentHeight", label, "sheet");
  require(W > 0 && H > 0, label, "the content size must be positive");
  const auto& frames = sheet["frames"];
  require(frames.is_array() && !frames.empty(), label, "\"frames\" must be a list of at least one frame");

  std::vector<Rect> rects;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const auto& f = frames[i];
    std::string where = "frame " + std::to_string(i + 1);
    bool trimmed = f.is_object() && f.contains("sourceX");
    require(keysAre(f, trimmed ? std::set<std::string>{"x", "y", "width", "height", "sourceX", "sourceY", "sourceWidth",
                                                      "sourceHeight"}
                               : std::set<std::string>{"x", "y", "width", "height"}),
            label, where + " holds x, y, width, height and, when trimmed, all four of sourceX, sourceY, sourceWidth, sourceHeight");
    Rect r{whole(f, "x", label, where), whole(f, "y", label, where), whole(f, "width", label, where),
           whole(f, "height", label, where)};
    require(r.w > 0 && r.h > 0, label, where + " has no area");
    require(r.inside(W, H), label, where + " lies outside the " + std::to_string(W) + " x " + std::to_string(H) + " atlas");
    if (trimmed) {
      int sx = whole(f, "sourceX", label, where), sy = whole(f, "sourceY", label, where);
      int sw = whole(f, "sourceWidth", label, where), sh = whole(f, "sourceHeight", label, where);
      // The trimmed rectangle must lie within the untrimmed size: 30 wide at sourceX 10 needs a
      // sourceWidth of at least 40.
      require(sx >= 0 && sy >= 0 && sx + r.w <= sw && sy + r.h <= sh, label,
              where + ": the stored rectangle does not fit inside its untrimmed size");
    }
    for (std::size_t j = 0; j < rects.size(); ++j)
      require(!rects[j].overlaps(r), label, where + " overlaps frame " + std::to_string(j + 1));
    rects.push_back(r);
  }

  const auto& index = d["frameIndex"];
  require(index.is_object(), label, "\"frameIndex\" must map names to numbers");
  // One entry more than there are frames, so a frame number is its own index and entry 0 stays
  // unused. The range test below must come before `seen` is indexed.
  std::vector<int> seen(frames.size() + 1, 0);
  for (auto& [name, v] : index.items()) {
    require(!name.empty(), label, "a frame name is empty");
    require(v.is_number_integer(), label, "the number of \"" + name + "\" must be a whole number");
    int n = v.get<int>();
    require(n >= 1 && n <= static_cast<int>(frames.size()), label,
            "frame number " + std::to_string(n) + " of \"" + name + "\" is out of range 1.." + std::to_string(frames.size()));
    require(seen[n]++ == 0, label, "frame " + std::to_string(n) + " has two names");
  }
  // Catches gaps the loop above cannot see: of three frames, names for 1 and 3 alone pass it and
  // fail here at 2.
  for (std::size_t n = 1; n <= frames.size(); ++n)
    require(seen[n] == 1, label, "frame " + std::to_string(n) + " has no name");
}

}  // namespace assetgen
