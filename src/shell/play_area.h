#pragma once
#include <vector>

#include "platform/display_object.h"
#include "platform/geometry.h"

namespace shell {

// The box of the given size centred at a point.
pf::Bounds boxAround(pf::Point centre, double width, double height);
// Whether two boxes share more than an edge.
bool boxesOverlap(const pf::Bounds& a, const pf::Bounds& b);

// The whole screen in content units, margins included.
pf::Bounds screenBox();
// Where a game's pieces may lie: the screen, below the banner strip while adverts are on.
pf::Bounds playBox();

// Where a game's pieces rest: the play area, and what stands in it that they must leave free.
struct PlayArea {
  pf::Bounds box;
  std::vector<pf::Bounds> taken;
  // The nearest centre to `want` at which a piece of that size rests wholly in the area.
  pf::Point place(pf::Point want, double width, double height) const;
};
// The play area with the game's home button in it (none when null).
PlayArea playAreaBeside(const pf::DisplayObject* homeButton);

// The least scale from `scale` up at which a picture of the given size, centred on the content area,
// covers the whole screen (a game's background on screens wider or taller than the area).
double scaleToCover(double width, double height, double scale = 1);

// The centre nearest to `want` at which a box of the given size lies wholly inside `area` and over none
// of `taken`: `want` itself when it already does. When no such place exists, the nearest one inside
// the area.
pf::Point nearestFreePlace(pf::Point want, double width, double height, const pf::Bounds& area,
                           const std::vector<pf::Bounds>& taken = {});

}  // namespace shell
