#include <gtest/gtest.h>

#include <set>

#include "pieces/tile_rows.h"
#include "platform/random.h"
#include "views/numbers_sequence.h"

namespace views::numbers {
namespace {

using nlohmann::json;

TEST(NumbersSequence, AVisitStartsAtTheStoredPlaceOrElseAtOne) {
  struct Case {
    std::optional<json> lvl;
    int start;
  };
  const std::vector<Case> cases = {
      {std::nullopt, 1}, {json(1), 1},    {json(4), 4},     {json(9), 9},      {json(10), 10}, {json(12), 12},
      {json(0), 1},      {json(13), 1},   {json(-3), 1},    {json(4.0), 4},    {json(4.5), 1}, {json("4"), 1},
      {json(nullptr), 1}, {json::array(), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(startingNumber(c.lvl), c.start) << (c.lvl ? c.lvl->dump() : "none");
}

TEST(NumbersSequence, MatchesDrawThreeRowsOnEachSideAndThreeDifferentNumbers) {
  const double w = 568, h = 320;
  const std::set<double> rows{h / 3 - 50, 2 * h / 3 - 50, h - 50};
  bool ordersDiffered = false;
  std::set<int> firstNumbers;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    pf::random().seed(seed);
    auto pairs = pieces::layTileRows({.width = w, .height = h});
    ASSERT_EQ(pairs->size(), 3u);
    std::set<double> left, right;
    for (const auto& p : *pairs) {
      left.insert(p.l.y);
      right.insert(p.r.y);
      EXPECT_TRUE(p.active);
      EXPECT_GE(p.l.x, 91);
      EXPECT_LE(p.l.x, 140);
      EXPECT_GE(p.r.x, w - 140);
      EXPECT_LE(p.r.x, w - 91);
    }
    EXPECT_EQ(left, rows);
    EXPECT_EQ(right, rows);
    for (size_t k = 0; k < 3; ++k) ordersDiffered = ordersDiffered || (*pairs)[k].l.y != (*pairs)[k].r.y;

    auto numbers = drawNumbers();
    EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), 3u);
    for (int n : numbers) {
      EXPECT_GE(n, 1);
      EXPECT_LE(n, 9);
    }
    firstNumbers.insert(numbers[0]);
  }
  EXPECT_TRUE(ordersDiffered);
  EXPECT_EQ(firstNumbers.size(), 9u);
}

}  // namespace
}  // namespace views::numbers
