#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pieces {

// A scale per axis.
struct ScaleXY {
  double x = 1, y = 1;
};

// One dashed slot of a picture's outline. The records live in the level data and are shared, by
// address, between the scene and every piece of the picture: `filled` is the one run-time mark.
struct ShapeTarget {
  std::string image;  // the frame a piece shows once it has filled this slot
  double x = 0, y = 0;
  std::optional<ScaleXY> scale;  // landing scale; the kind's scale when absent
  bool filled = false;
};

// The targets a piece may try, in the order it tries them; the records themselves live elsewhere.
using TargetList = std::vector<ShapeTarget*>;

}  // namespace pieces
