#pragma once
#include <optional>
#include <string>
#include <vector>

namespace pieces {

// A per-axis scale; {1, 1} where the data gives none.
struct ScaleXY {
  double x = 1, y = 1;
  bool operator==(const ScaleXY&) const = default;
};

// One dashed slot of an outline. The level data holds the records; the scene and every piece of the
// picture share them by address, so `filled` is seen by all.
struct ShapeTarget {
  std::string image;  // frame a piece shows once it has filled the slot
  double x = 0, y = 0;  // board coordinates of the slot's centre
  std::optional<ScaleXY> scale;  // landing scale; absent: the kind's scale
  bool filled = false;  // run time only: set by the piece that lands here, never read from the data
};

// The slots a piece may try, in the order it tries them.
using TargetList = std::vector<ShapeTarget*>;

}  // namespace pieces
