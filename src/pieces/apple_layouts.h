#pragma once
#include <map>
#include <vector>

#include "platform/geometry.h"

namespace pieces {

// Apple places for a group of c apples (c = 1..9), in counting order, in apple units: {x, y} puts an
// apple's centre at (x * 80, y * 71.8) from the group's centre, y growing downwards.
using AppleLayouts = std::map<int, std::vector<pf::Point>>;

// The table the numbers game, its tiles, presentation and tree share.
const AppleLayouts& appleLayouts();

inline constexpr double kAppleWidth = 80, kAppleHeight = 71.8;

}  // namespace pieces
