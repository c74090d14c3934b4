/*
 * Checks the "turns" recipe of a sheet, then writes out one frame for each fade step and angle,
 * skipping those outside the cone. The other keys of the source are copied to every sheet
 * produced. Fade steps form the outer loop, so a sheet is either opened once for all of them or
 * anew for each.
 */
#include "turned_frames.h"

#include <cmath>
#include <cstdlib>

namespace assetgen {

namespace {
double number(const json& o, const char* key, const std::string& label) {
  if (!o.contains(key) || !o[key].is_number()) throw SourceError(label + ": \"turns\" needs the number \"" + key + "\"");
  return o[key].get<double>();
}
}  // namespace

std::vector<json> expandTurnedFrames(const json& src, const std::string& label) {
  const json& t = src["turns"];
  if (!t.is_object()) throw SourceError(label + ": \"turns\" is an object");
  if (src.contains("frames")) throw SourceError(label + ": a sheet gives \"turns\" or \"frames\", not both");
  if (!t.contains("use") || !t["use"].is_string()) throw SourceError(label + ": \"turns\" names a recipe in \"use\"");
  // value() returns a temporary, which the const reference keeps alive to the end of the function.
  const json& size = t.value("size", json());
  if (!size.is_array() || size.size() != 2 || !size[0].is_number_integer() || !size[1].is_number_integer())
    throw SourceError(label + ": \"turns\" needs \"size\": [width, height] in whole pixels");
  const json& turn = t.value("turn", json());
  if (!turn.is_array() || turn.size() != 3 || !turn[0].is_number_integer() || !turn[1].is_number_integer() ||
      !turn[2].is_number_integer() || turn[2].get<int>() <= 0 || turn[0].get<int>() > turn[1].get<int>())
    throw SourceError(label + ": \"turns\" needs \"turn\": [from, to, step] in whole degrees, from <= to, step > 0");
  const int from = turn[0].get<int>(), to = turn[1].get<int>(), step = turn[2].get<int>();
  const double scale = number(t, "s", label);
  const double fadesValue = number(t, "fades", label);
  const int fades = static_cast<int>(fadesValue);
  // The cast truncates, so 2.5 becomes 2, differs from its source and is refused.
  if (fades < 1 || fades != fadesValue) throw SourceError(label + ": \"fades\" is a whole number from 1");
  const bool cone = t.contains("cone");
  const double coneDegrees = cone ? number(t, "cone", label) : 0;
  // Dividing by 2.0 keeps the half pixel: a width of 75 centres at 37.5.
  const double cx = size[0].get<int>() / 2.0, cy = size[1].get<int>() / 2.0;

  json base = src;
  base.erase("turns");
  const std::string sheet = src.value("sheet", std::string());
  const std::string token = "{fade}";
  const std::size_t at = sheet.find(token);
  std::vector<json> out;
  for (int k = 1; k <= fades; ++k) {
    // Without the token only the first step opens a sheet and later steps append to it.
    if (out.empty() || at != std::string::npos) {
      out.push_back(base);
      out.back()["frames"] = json::array();
      if (at != std::string::npos) out.back()["sheet"] = std::string(sheet).replace(at, token.size(), std::to_string(k));
    }
    // Taken after the push_back, which may move the vector's elements.
    json& frames = out.back()["frames"];
    // The end angle is reached only if the step divides the range: 0 to 100 by 30 stops at 90.
    for (int deg = from; deg <= to; deg += step) {
      // With cone 90, 3 fades and step 15, k = 1 gives 90 * 1.5 / 3 + 15 = 60, so 60 stays and 75
      // goes.
      if (cone && std::abs(deg) > coneDegrees * (k + 0.5) / fades + step) continue;
      json use = {{"op", "use"}, {"name", t["use"]}, {"cx", cx}, {"cy", cy}, {"s", scale}, {"rot", deg}};
      // The last step is at full strength and carries no alpha; with 4 fades the first gets 0.25.
      if (k < fades) use["alpha"] = double(k) / fades;
      frames.push_back({{"name", "fade " + std::to_string(k) + " turn " + std::to_string(deg)},
                        {"size", size},
                        {"ops", json::array({use})}});
    }
  }
  return out;
}

}  // namespace assetgen
