/*
 * Finds resting places for a game's pieces, in content units. playBox trims the screen by the
 * advert strip, playAreaBeside adds the home button as a taken box, and PlayArea::place passes
 * both to nearestFreePlace, which tests a finite set of centres. scaleToCover stands apart and
 * sizes backgrounds.
 */
#include "shell/play_area.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine.h"
#include "shell/ads_controller.h"
#include "shell/app_state.h"

namespace shell {

pf::Bounds boxAround(pf::Point c, double width, double height) {
  pf::Bounds b;
  b.add(pf::Point{c.x - width / 2, c.y - height / 2});
  b.add(pf::Point{c.x + width / 2, c.y + height / 2});
  return b;
}

bool boxesOverlap(const pf::Bounds& a, const pf::Bounds& b) {
  // Boxes computed through transforms may touch by a rounding error.
  constexpr double kEdge = 1e-6;
  // Boxes that merely touch do not overlap, which nearestFreePlace relies on: its candidates lie
  // flush against taken boxes. An empty box overlaps nothing.
  return !a.empty && !b.empty && a.xMin < b.xMax - kEdge && b.xMin < a.xMax - kEdge && a.yMin < b.yMax - kEdge &&
         b.yMin < a.yMax - kEdge;
}

pf::Bounds screenBox() {
  const pf::Display& d = pf::display();
  pf::Bounds b;
  b.add(pf::Point{d.screenOriginX(), d.screenOriginY()});
  b.add(pf::Point{d.screenOriginX() + d.visibleWidth(), d.screenOriginY() + d.visibleHeight()});
  return b;
}

pf::Bounds playBox() {
  pf::Bounds area = screenBox();
  const auto& ads = app().AdsController;
  // The strip is measured from content y 0, so a higher top edge comes down to its height and one
  // already lower stays put.
  if (ads && ads->isActivated) area.yMin = std::max(area.yMin, AdsController::kBannerHeight);
  return area;
}

pf::Point PlayArea::place(pf::Point want, double width, double height) const {
  return nearestFreePlace(want, width, height, box, taken);
}

PlayArea playAreaBeside(const pf::DisplayObject* homeButton) {
  PlayArea area{playBox(), {}};
  // Also while an overlay hides it: it comes back where it was.
  if (homeButton && !homeButton->removed()) area.taken.push_back(homeButton->contentBounds());
  return area;
}

double scaleToCover(double width, double height, double scale) {
  const pf::Display& d = pf::display();
  // A picture without a size would mean dividing by zero, so the given scale comes back unchanged.
  // Otherwise the larger ratio wins: 480 x 320 on a 570 x 320 screen needs 1.1875.
  if (width <= 0 || height <= 0) return scale;
  return std::max({scale, d.visibleWidth() / width, d.visibleHeight() / height});
}

pf::Point nearestFreePlace(pf::Point want, double width, double height, const pf::Bounds& area,
                           const std::vector<pf::Bounds>& taken) {
  // The nearest free centre lies on the wanted one, on an edge of the area or against an edge of a
  // taken box, on each axis: trying every such pair finds it.
  double xLo = area.xMin + width / 2, xHi = area.xMax - width / 2;
  double yLo = area.yMin + height / 2, yHi = area.yMax - height / 2;
  // For a piece larger than the area lo exceeds hi, where std::clamp is undefined; the middle of
  // the area is taken instead.
  auto inside = [](double v, double lo, double hi) { return lo <= hi ? std::clamp(v, lo, hi) : (lo + hi) / 2; };
  pf::Point fallback{inside(want.x, xLo, xHi), inside(want.y, yLo, yHi)};
  std::vector<double> xs{fallback.x, xLo, xHi}, ys{fallback.y, yLo, yHi};
  for (const pf::Bounds& t : taken) {
    // Centres at which the piece just touches the box on either side: for a box from 100 to 140
    // and a width of 20 they are 90 and 150.
    xs.insert(xs.end(), {t.xMin - width / 2, t.xMax + width / 2});
    ys.insert(ys.end(), {t.yMin - height / 2, t.yMax + height / 2});
  }
  constexpr double kEdge = 1e-9;
  pf::Point best = fallback;
  double bestDistance = std::numeric_limits<double>::infinity();
  for (double x : xs) {
    // Drops centres that would push the piece out of the area. When the piece is too large to fit,
    // this drops all of them and the fallback stands.
    if (x < xLo - kEdge || x > xHi + kEdge) continue;
    for (double y : ys) {
      if (y < yLo - kEdge || y > yHi + kEdge) continue;
      double distance = std::hypot(x - want.x, y - want.y);
      // Tested before the overlaps because it is cheaper. On a tie the earlier candidate stays.
      if (distance >= bestDistance) continue;
      pf::Bounds box = boxAround({x, y}, width, height);
      if (std::none_of(taken.begin(), taken.end(), [&](const pf::Bounds& t) { return boxesOverlap(box, t); })) {
        best = {x, y};
        bestDistance = distance;
      }
    }
  }
  // Still the fallback if no candidate was free, so the result may then lie over a taken box.
  return best;
}

}  // namespace shell
