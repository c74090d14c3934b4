#pragma once

namespace pf {

enum class Easing { Linear, InQuad, OutQuad, InOutQuad, InSine, OutQuint, OutBounce };

// The eased share of the way at progress p in [0, 1].
double ease(Easing e, double p);

}  // namespace pf
