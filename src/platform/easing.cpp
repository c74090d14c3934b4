/*
 * Maps linear progress to eased progress, one closed formula per curve, after clamping the input
 * so that late or early calls land on the end values.
 */
#include "platform/easing.h"

#include <algorithm>
#include <cmath>

namespace pf {

double ease(Easing e, double p) {
  p = std::clamp(p, 0.0, 1.0);
  switch (e) {
    case Easing::Linear: return p;
    case Easing::InQuad: return p * p;
    case Easing::OutQuad: return p * (2 - p);
    case Easing::InOutQuad: return p < 0.5 ? 2 * p * p : -1 + (4 - 2 * p) * p;
    case Easing::InSine: return 1 - std::cos(p * M_PI / 2);
    case Easing::OutQuint: {
      double q = p - 1;
      return q * q * q * q * q + 1;
    }
    case Easing::OutBounce: {
      if (p < 1 / 2.75) return 7.5625 * p * p;
      if (p < 2 / 2.75) {
        // Each bounce is the same parabola shifted to its own centre: p = 0.5 becomes about -0.045
        // and yields 0.766.
        p -= 1.5 / 2.75;
        return 7.5625 * p * p + 0.75;
      }
      if (p < 2.5 / 2.75) {
        p -= 2.25 / 2.75;
        return 7.5625 * p * p + 0.9375;
      }
      p -= 2.625 / 2.75;
      return 7.5625 * p * p + 0.984375;
    }
  }
  return p;
}

}  // namespace pf
