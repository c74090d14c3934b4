#pragma once
#include <vector>

#include "painter.h"
#include "util.h"

namespace assetgen {

// A tracing level's source ({"tracing": name, "ops": [...]}, drawn in design units of the level's
// canvas) becomes two picture sources: the finished picture at its own size and the faint picture, the
// finished one seen through the canvas at the level's zoom. Both carry the level's strokes as ink lines
// taken from the levels file the app reads, so the lines lie exactly under the strokes. An op
// {"op": "strokes"} places them among the ops; without one they go on top.
std::vector<json> tracingPictures(const json& src, const fs::path& levelsFile, const std::string& label);

}  // namespace assetgen
