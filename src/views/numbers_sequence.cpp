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

std::array<int, 3> drawRows() {
  auto& rnd = pf::random();
  int first = rnd.range(1, 3);
  int second = rnd.range(1, 3);
  while (second == first) second = rnd.range(1, 3);
  return {first, second, 6 - first - second};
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

pieces::TilePairs drawTilePairs(double w, double h) {
  std::array<int, 3> left = drawRows(), right = drawRows();
  auto rowY = [h](int row) { return h / 6 * 2 * row - 50; };
  auto pairs = std::make_shared<std::vector<pieces::TilePair>>();
  for (size_t k = 0; k < 3; ++k) {
    pieces::TilePair p;
    p.l = {90.0 + pf::random().range(1, 50), rowY(left[k])};
    p.r = {w - 90.0 - pf::random().range(1, 50), rowY(right[k])};
    pairs->push_back(p);
  }
  return pairs;
}

}  // namespace views::numbers
