#pragma once
#include <cstddef>
#include <string>
#include <vector>

namespace pf {
class HeadlessHost;
}

namespace harness {

// What runs in the app at one moment, beyond the display tree's own shape.
struct Running {
  size_t timers = 0;
  size_t transitions = 0;
  // Transitions whose object is not on the stage: kept alive by something that left.
  size_t transitionsOffStage = 0;
  size_t frameListeners = 0;
  size_t screenListeners = 0;
  size_t keyListeners = 0;
  size_t touches = 0;
  size_t stageObjects = 0;
  // What plays on every channel but the theme's.
  std::vector<std::string> clips;
};

Running runningNow(pf::HeadlessHost& host);
// One line for each way `now` has more running than `baseline`, or holds something else.
std::vector<std::string> leftoversOver(const Running& now, const Running& baseline);

}  // namespace harness
