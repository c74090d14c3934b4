/*
 * Scatters the halves of several tiles over rows, drawing the order of the left and the right
 * halves separately, so partners seldom need to face each other.
 */
#include "pieces/tile_rows.h"

#include <algorithm>

namespace pieces {

std::vector<int> drawRowOrder(int n, pf::Random& random) {
  std::vector<int> order;
  // The sum of 1..n minus the rows drawn leaves the last row: for n = 4, drawing 3, 1 and 4 leaves
  // 10 - 8 = 2.
  int left = n * (n + 1) / 2;
  for (int k = 1; k < n; ++k) {
    int row = random.range(1, n);
    while (std::find(order.begin(), order.end(), row) != order.end()) row = random.range(1, n);
    order.push_back(row);
    left -= row;
  }
  if (n > 0) order.push_back(left);
  return order;
}

TilePairs layTileRows(const TileRows& rows, pf::Random& random) {
  const std::vector<int> leftRows = drawRowOrder(rows.count, random), rightRows = drawRowOrder(rows.count, random);
  const double rowHeight = rows.height / (2 * rows.count) * 2;
  auto pairs = std::make_shared<std::vector<TilePair>>();
  for (size_t k = 0; k < size_t(std::max(rows.count, 0)); ++k) {
    const double lx = rows.inset + random.range(1, 50);
    const double rx = rows.width - rows.inset - random.range(1, 50);
    pairs->push_back({{lx, rowHeight * leftRows[k] - rows.lift}, {rx, rowHeight * rightRows[k] - rows.lift}, true});
  }
  return pairs;
}

}  // namespace pieces
