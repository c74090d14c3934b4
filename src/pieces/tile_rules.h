#pragma once
#include "platform/geometry.h"

namespace pieces {

// A half as the drop tests see it: its position and its scale at that moment.
struct HalfPose {
  pf::Point at;
  double xScale = 1, yScale = 1;
};

// Whether the left half L and the right half R join: R.x - L.x strictly between 50 L.xScale and
// 50 L.xScale + 140 R.xScale, and |R.y - L.y| strictly under 70 R.yScale. One-sided: a right half
// standing left of its partner never joins.
bool pairJoins(const HalfPose& left, const HalfPose& right);

// Whether a dropped half lies beside the place of another tile's opposite half: across, strictly between
// 60 and 180 times its scale on the side where that half would fit, and up or down strictly under 60
// times its scale.
bool besidePartnerPlace(bool droppedLeft, const HalfPose& dropped, pf::Point place);

}  // namespace pieces
