#pragma once
// What a child can touch on the screen, as the hit test sees it, and the rules it must keep: on the
// screen, below the banner where one shows, and over nothing else that takes touches.
#include <optional>
#include <string>
#include <vector>

#include "platform/display_object.h"
#include "support/quads.h"

namespace layouttest {

using testsupport::Quad;

struct Touchable {
  std::string name;
  // The shown parts that take its touches (a group is hit where its children are), as they lie on the
  // screen: turned, scaled and mirrored.
  std::vector<Quad> quads;
  pf::Bounds box;
  // Inside the menu's shelf, which scrolls it past the screen's edges: where it must stand instead, the
  // shelf's whole scrolling width, on the screen.
  std::optional<pf::Bounds> shelf;
};

// Every shown object that listens to touches, but those that lie under everything on purpose (a layer
// that takes the touches nothing else takes). A modal overlay hides what lies below it.
std::vector<Touchable> touchablesOnScreen();

// The faults of what is touchable on the current screen: off the screen (or, with a banner, under it),
// or over another touchable. One line each; empty when the screen is laid out right.
std::vector<std::string> layoutFaults(bool bannerShown);

}  // namespace layouttest
