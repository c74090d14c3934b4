#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "util.h"

namespace assetgen {

// A "pictureSheet" source draws one picture of a picture game from its level-configuration entry
// (res/data/<config>.json): the slots' places and landing scales come from the entry, so the artwork
// cannot drift from the data. It gives the plain sources that draw it: the sheet (outline, "full",
// one piece frame per kind, one image per slot, any extra frames) and, when asked, the tile picture.
//
// Geometry: the game shows the outline and "full" at 0.75 x the picture scale, so one board unit is
// k = 1 / (0.75 x scale) pixels of those frames, and board point b lies at size/2 + (b - main) x k.
// A slot image is drawn at k / landing scale, a piece at k / kind scale: on the board both come out
// at the slot's size, and a landed piece covers its dashed slot exactly.
std::vector<nlohmann::json> expandPictureSource(const nlohmann::json& src, const fs::path& res, const std::string& label);

}  // namespace assetgen
