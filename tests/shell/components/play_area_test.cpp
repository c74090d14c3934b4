/*
 * Runs shell::nearestFreePlace over a table of wanted centres and checks that the centre it
 * returns keeps the box on the area, off the taken boxes and as near as it can be.
 */
#include "shell/play_area.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
  std::string label;
  pf::Point want;
  std::vector<pf::Bounds> taken;
  pf::Point expected;
};

// A 20 x 10 box on a 0..100 x 0..50 area.
const pf::Bounds kArea{0, 0, 100, 50, false};
constexpr double kW = 20, kH = 10;

TEST(NearestFreePlace, MovesABoxTheLeastDistanceOntoTheAreaAndOffWhatIsTaken) {
  // Half the box is 10 x 5, so centres may lie in 10..90 x 5..45. Wanted at 50 over a box spanning
  // 44..80, the free sides are 44 - 10 = 34 and 80 + 10 = 90; 34 is nearer. For the box spanning
  // 5..40, the left side would be -5, off the area, which leaves 50.
  const std::vector<Case> cases = {
      {"fits: stays", {50, 25}, {}, {50, 25}},
      {"past the right edge: in by the overlap", {95, 25}, {}, {90, 25}},
      {"past a corner: in on both axes", {-3, 52}, {}, {10, 45}},
      {"over a box: to its nearest side", {50, 25}, {{44, 0, 80, 50, false}}, {34, 25}},
      {"that side off the area: to the far one", {8, 25}, {{5, 0, 40, 50, false}}, {50, 25}},
      {"boxed in across: above or below", {50, 25}, {{0, 18, 100, 40, false}}, {50, 13}},
      {"touching a box's edge counts as free", {30, 25}, {{40, 0, 60, 50, false}}, {30, 25}},
      {"nowhere free: the nearest place on the area", {50, 25}, {{0, 0, 100, 50, false}}, {50, 25}},
  };
  for (const Case& c : cases) {
    pf::Point p = shell::nearestFreePlace(c.want, kW, kH, kArea, c.taken);
    EXPECT_NEAR(p.x, c.expected.x, 1e-9) << c.label;
    EXPECT_NEAR(p.y, c.expected.y, 1e-9) << c.label;
  }
}

}  // namespace
