/*
 * Checks the rules of the numbers sequence and its random draws without opening a scene. Starting
 * places, checkpoints and shares are tested on the level data that dataSequence reads, refusals on
 * short lists given straight to the constructor. The last test lays tiles and draws numbers under
 * 200 seeds, checking limits on each pass and variety over the whole run.
 */
#include <gtest/gtest.h>

#include <set>

#include "assets/resource_tree.h"
#include "pieces/tile_rows.h"
#include "platform/random.h"
#include "views/numbers_sequence.h"
#include "views/picture_config.h"

namespace views::numbers {
namespace {

using nlohmann::json;

// Falls back to a default Sequence when the data does not parse or has no entry of this name, so
// no empty optional is read.
Sequence dataSequence() {
  auto all = parseLevelSequences(assets_test::readJson(assets_test::resources() / "data/levelSequences.json"));
  return all && all->count(Sequence::kName) ? Sequence(all->at(Sequence::kName)) : Sequence();
}

TEST(NumbersSequence, AVisitStartsAtTheStoredPlaceOrElseAtOne) {
  REQUIRE_RESOURCES();
  const Sequence sequence = dataSequence();
  ASSERT_EQ(sequence.count(), 12);
  struct Case {
    std::optional<json> lvl;
    int start;
  };
  // 4.0 counts as the whole number 4, while 4.5 does not and starts at 1.
  const std::vector<Case> cases = {
      {std::nullopt, 1}, {json(1), 1},    {json(4), 4},     {json(9), 9},      {json(10), 10}, {json(12), 12},
      {json(0), 1},      {json(13), 1},   {json(-3), 1},    {json(4.0), 4},    {json(4.5), 1}, {json("4"), 1},
      {json(nullptr), 1}, {json::array(), 1},
  };
  for (const auto& c : cases) EXPECT_EQ(sequence.startingPlace(c.lvl), c.start) << (c.lvl ? c.lvl->dump() : "none");
}

// The reviews after 3, 6 and 9 and the random reviews each end at a checkpoint: its replay starts the
// block again, the last one the review before it, so that it leads through its checkpoint to the last.
TEST(NumbersSequence, EachCheckpointReplaysItsBlockAndGoesOn) {
  REQUIRE_RESOURCES();
  const Sequence sequence = dataSequence();
  struct Case {
    int place, becomes;
    Start replay;
    std::optional<Start> next;
  };
  const Case cases[] = {{3, 4, {1, false}, Start{4, false}},     {6, 7, {4, false}, Start{7, false}},
                        {9, 10, {7, false}, Start{10, true}},    {10, 11, {10, true}, Start{11, true}},
                        {11, 12, {11, true}, Start{12, true}},   {12, 1, {11, true}, std::nullopt}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.place);
    const Checkpoint cp = sequence.checkpointAfter(c.place);
    EXPECT_EQ(cp.becomes, c.becomes);
    EXPECT_EQ(cp.replay, c.replay);
    EXPECT_EQ(cp.next, c.next);
  }
  // 10 to 12 end at checkpoints too, yet they close no block and count as random instead.
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(sequence.closesBlock(n), n == 3 || n == 6 || n == 9) << n;
  for (int n = 1; n <= 12; ++n) EXPECT_EQ(sequence.isRandom(n), n > 9) << n;
  EXPECT_DOUBLE_EQ(sequence.shareAfter(4), 4 / 12.0 * 100);
}

TEST(NumbersSequence, ANumberOutOfItsPlaceRefusesTheSequence) {
  // Two numbers and one random review make 3, so pauses are not counted. In the next list 3 stands
  // in second place, and that refuses everything, the valid 1 included.
  EXPECT_EQ(Sequence({"1", "2", "pause", "random", "pause"}).count(), 3);
  EXPECT_EQ(Sequence({"1", "3", "pause"}).count(), 0);
  EXPECT_EQ(Sequence({"2", "pause"}).count(), 0);
}

TEST(NumbersSequence, MatchesDrawThreeRowsOnEachSideAndThreeDifferentNumbers) {
  const double w = 568, h = 320;
  // For h = 320 the rows are at about 56.7, 163.3 and 270. Three pairs whose heights equal this
  // set use each row once a side.
  const std::set<double> rows{h / 3 - 50, 2 * h / 3 - 50, h - 50};
  // Gathered over all seeds, since a single layout may put both sides in the same order by chance.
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
  // With the range check above, nine different values mean that each of 1 to 9 came first at least
  // once.
  EXPECT_EQ(firstNumbers.size(), 9u);
}

}  // namespace
}  // namespace views::numbers
