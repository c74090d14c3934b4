#pragma once
// Objects as the rectangles they cover on the screen, turned, scaled and mirrored as they are drawn.
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/display_object.h"

namespace testsupport {

using Quad = std::array<pf::Point, 4>;

// The object's own rectangle as it lies on the screen.
inline Quad quadOf(const pf::DisplayObject& o) {
  pf::Bounds b = o.localBounds();
  return {o.localToContent({b.xMin, b.yMin}), o.localToContent({b.xMax, b.yMin}),
          o.localToContent({b.xMax, b.yMax}), o.localToContent({b.xMin, b.yMax})};
}

// Whether two convex quads share more than a sliver of the given width (separating axes).
inline bool quadsMeet(const Quad& a, const Quad& b, double sliver) {
  for (const Quad* q : {&a, &b}) {
    for (size_t i = 0; i < 4; ++i) {
      pf::Point p = (*q)[i], n = (*q)[(i + 1) % 4];
      double ax = -(n.y - p.y), ay = n.x - p.x, len = std::hypot(ax, ay);
      if (len == 0) continue;
      ax /= len, ay /= len;
      double aMin = 1e18, aMax = -1e18, bMin = 1e18, bMax = -1e18;
      for (pf::Point v : a) aMin = std::min(aMin, v.x * ax + v.y * ay), aMax = std::max(aMax, v.x * ax + v.y * ay);
      for (pf::Point v : b) bMin = std::min(bMin, v.x * ax + v.y * ay), bMax = std::max(bMax, v.x * ax + v.y * ay);
      if (aMax <= bMin + sliver || bMax <= aMin + sliver) return false;
    }
  }
  return true;
}

}  // namespace testsupport
