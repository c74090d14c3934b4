#pragma once
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "platform/geometry.h"

namespace pf {
class HeadlessHost;
}

namespace harness {

// A gesture aimed at what the screen shows: put down at path.front(), moved along the path over
// durationMs, held at its end for holdMs and lifted there. One point is a tap.
struct Aim {
  std::vector<pf::Point> path;
  double durationMs = 0, holdMs = 0;
  std::string what;  // "piece", "tile", "stroke", ... for the report
};

// What a child would try next on the screen, from the names and places of the display tree: on the
// menu a game's button; in a game its pieces dragged near a slot of their kind, a tile's half toward
// its partner, a letter broken and its pieces carried home, apples picked, the current stroke traced
// from its pointer, the buttons that lead on. Near rather than exactly on, and now and then toward the
// wrong place. Nothing on screens without a game; an empty path while the screen changes: wait.
std::optional<Aim> aimAtScreen(pf::HeadlessHost& host, std::mt19937_64& rng);

}  // namespace harness
