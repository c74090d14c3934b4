#include "views/numbers_sequence.h"

#include <cmath>

#include "platform/random.h"

namespace views::numbers {

int startingNumber(const std::optional<nlohmann::json>& lvl) {
  if (!lvl || !lvl->is_number()) return kFirst;
  double v = lvl->get<double>();
  if (v != std::floor(v) || v < kFirst || v > kLast) return kFirst;
  return int(v);
}

Checkpoint checkpointAfter(int n) {
  switch (n) {
    case 3: return {4, {1, false}, Start{4, false}};
    case 6: return {7, {4, false}, Start{7, false}};
    case 9: return {10, {7, false}, Start{10, true}};
    case 10: return {11, {10, true}, Start{11, true}};
    case 11: return {12, {11, true}, Start{12, true}};
    // The last replay goes back to 11, not 12, so that it leads through its checkpoint to 12 again.
    default: return {1, {11, true}, std::nullopt};
  }
}

std::array<int, 3> drawNumbers() {
  auto& rnd = pf::random();
  int a = rnd.range(1, 9);
  int b = rnd.range(1, 9);
  while (b == a) b = rnd.range(1, 9);
  int c = rnd.range(1, 9);
  while (c == a || c == b) c = rnd.range(1, 9);
  return {a, b, c};
}

}  // namespace views::numbers
