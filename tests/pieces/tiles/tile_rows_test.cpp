#include "pieces/tile_rows.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using pieces::TileRows;

// Each layout the games use: every half in one of its side's rows, each side's rows taken once, each half
// 1..50 further in than the inset, and over many seeds every order of the rows on each side.
TEST(TileRows, EveryHalfStandsInItsOwnRowInsideItsInsets) {
  struct Case {
    const char* what;
    TileRows rows;
    std::vector<double> rowYs;
    size_t orders;
  };
  const double w = 568, h = 320;
  const Case cases[] = {
      {"three tiles", {.width = w, .height = h}, {h / 3 - 50, 2 * h / 3 - 50, h - 50}, 6},
      {"two tiles", {.count = 2, .width = w, .height = h}, {h / 2 - 50, h - 50}, 2},
      {"the tiles level", {.width = w, .height = h, .inset = 100, .lift = 54}, {h / 3 - 54, 2 * h / 3 - 54, h - 54}, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::set<double> rowYs(c.rowYs.begin(), c.rowYs.end());
    std::set<std::vector<double>> leftOrders, rightOrders;
    for (uint32_t seed = 1; seed <= 200; ++seed) {
      pf::Random random;
      random.seed(seed);
      pieces::TilePairs pairs = pieces::layTileRows(c.rows, random);
      ASSERT_EQ(pairs->size(), c.rowYs.size());
      std::vector<double> left, right;
      for (const auto& p : *pairs) {
        left.push_back(p.l.y);
        right.push_back(p.r.y);
        EXPECT_TRUE(p.active);
        EXPECT_TRUE(p.l.x >= c.rows.inset + 1 && p.l.x <= c.rows.inset + 50) << p.l.x;
        EXPECT_TRUE(p.r.x >= w - c.rows.inset - 50 && p.r.x <= w - c.rows.inset - 1) << p.r.x;
      }
      EXPECT_EQ(std::set<double>(left.begin(), left.end()), rowYs) << "seed " << seed;
      EXPECT_EQ(std::set<double>(right.begin(), right.end()), rowYs) << "seed " << seed;
      leftOrders.insert(left);
      rightOrders.insert(right);
    }
    EXPECT_EQ(leftOrders.size(), c.orders);
    EXPECT_EQ(rightOrders.size(), c.orders);
  }
}

// Two rows take one draw a side, the first row drawn from 1..2; the insets follow tile by tile.
TEST(TileRows, TwoRowsDrawInTheirOrder) {
  pf::Random a, b;
  a.seed(41);
  b.seed(41);
  pieces::TilePairs pairs = pieces::layTileRows({.count = 2, .width = 568, .height = 320}, a);
  const int l1 = b.range(1, 2), r1 = b.range(1, 2);
  EXPECT_DOUBLE_EQ((*pairs)[0].l.y, 160.0 * l1 - 50);
  EXPECT_DOUBLE_EQ((*pairs)[1].l.y, 160.0 * (3 - l1) - 50);
  EXPECT_DOUBLE_EQ((*pairs)[0].r.y, 160.0 * r1 - 50);
  EXPECT_DOUBLE_EQ((*pairs)[1].r.y, 160.0 * (3 - r1) - 50);
  for (const auto& p : *pairs) {
    EXPECT_DOUBLE_EQ(p.l.x, 90 + b.range(1, 50));
    EXPECT_DOUBLE_EQ(p.r.x, 568 - 90 - b.range(1, 50));
  }
}

}  // namespace
