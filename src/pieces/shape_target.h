#pragma once
#include <vector>

#include "views/picture_config.h"

namespace pieces {

// The slots are the level data's own records, shared by address between the scene and every piece of
// the picture: `filled` is their one run-time mark.
using views::ScaleXY;
using views::ShapeTarget;

// The slots a piece may try, in the order it tries them; the records themselves live in the level data.
using TargetList = std::vector<ShapeTarget*>;

}  // namespace pieces
