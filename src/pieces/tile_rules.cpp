/*
 * Plain arithmetic on positions and scales, with strict comparisons, so a half standing exactly on
 * a limit is outside.
 */
#include "pieces/tile_rules.h"

#include <cmath>

namespace pieces {

bool pairJoins(const HalfPose& left, const HalfPose& right) {
  double across = right.at.x - left.at.x;
  // With both halves at scale 0.5, across must lie between 25 and 95.
  double from = 50 * left.xScale;
  double to = from + 140 * right.xScale;
  return std::abs(right.at.y - left.at.y) < 70 * right.yScale && across > from && across < to;
}

bool besidePartnerPlace(bool droppedLeft, const HalfPose& dropped, pf::Point place) {
  double across = droppedLeft ? place.x - dropped.at.x : dropped.at.x - place.x;
  return across > 60 * dropped.xScale && across < 180 * dropped.xScale &&
         std::abs(dropped.at.y - place.y) < 60 * dropped.yScale;
}

}  // namespace pieces
