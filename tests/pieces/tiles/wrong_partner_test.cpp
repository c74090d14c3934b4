#include <gtest/gtest.h>

#include "pieces/tiles/tile_fixture.h"

namespace tiletest {
namespace {

constexpr double kEps = 1e-6;

using WrongPartnerTest = TileTest;

// Tile 1's dropped half is probed against tile 2's opposite half resting at the content origin, so that
// the drop stands exactly dx across and dy down from it; tile 1's own partner is far away.
TEST_F(WrongPartnerTest, WrongPartnerWindowIsStrictOnTheSideWhereTheHalfWouldFit) {
  enum Probe { AtNear, InsideNear, AtFar, InsideFar, AtY, InsideY, WrongSide };
  struct Case {
    Probe probe;
    bool speaks;
  };
  const Case probes[] = {{AtNear, false}, {InsideNear, true}, {AtFar, false},    {InsideFar, true},
                         {AtY, false},    {InsideY, true},    {WrongSide, false}};
  for (bool dropLeft : {true, false}) {
    for (const Case& c : probes) {
      SCOPED_TRACE(testing::Message() << (dropLeft ? "left" : "right") << " probe " << c.probe);
      // Left dropped: beside tile 2's right half; right dropped: beside tile 2's left half.
      auto pairs = dropLeft ? makePairs({{{200, 100}, {440, 200}}, {{300, 300}, {0, 0}}})
                            : makePairs({{{440, 200}, {200, 100}}, {{0, 0}, {300, 300}}});
      auto one = restingPuzzle((*pairs)[0].l, (*pairs)[0].r, 0.34, pairs);
      restingPuzzle((*pairs)[1].l, (*pairs)[1].r, 0.34, pairs);
      audio().clearLog();
      auto dropped = dropLeft ? one->leftHalf() : one->rightHalf();

      down(1, dropped->position());
      host->advance(100);
      double s = dropped->xScale;
      EXPECT_NEAR(60 * s, 22.44, 1e-9);
      EXPECT_NEAR(180 * s, 67.32, 1e-9);
      double dx = 120 * s, dy = 0;
      switch (c.probe) {
        case AtNear:
          dx = 60 * s;
          break;
        case InsideNear:
          dx = 60 * s + kEps;
          break;
        case AtFar:
          dx = 180 * s;
          break;
        case InsideFar:
          dx = 180 * s - kEps;
          break;
        case AtY:
          dy = 60 * dropped->yScale;
          break;
        case InsideY:
          dy = 60 * dropped->yScale - kEps;
          break;
        case WrongSide:
          dx = -120 * s;
          break;
      }
      // A left half fits left of a right half, a right half right of a left one.
      pf::Point at = dropLeft ? pf::Point{-dx, dy} : pf::Point{dx, dy};
      move(1, at);
      up(1, at);
      host->advance(1000);
      EXPECT_EQ(wrongAnswers(), c.speaks ? 1 : 0);
      EXPECT_FALSE(one->joining());
      // Whatever was said, the half is home again.
      EXPECT_DOUBLE_EQ(dropped->x, dropped->coords.x);
      clearView();
      host->advance(1000);  // past the wrong-answer voice's own guard
    }
  }
}

TEST_F(WrongPartnerTest, DropThatJoinsBesideAnotherPairJoinsWithoutAWrongAnswer) {
  // Tile 1's right half is dropped at (140, 110): 40 across and 20 up from tile 2's left half, inside the
  // wrong-partner window. Whether it also joins depends on where tile 1's own left half stands.
  struct Case {
    pf::Point ownLeft;
    bool joins;
  };
  for (Case c : {Case{{100, 100}, true}, Case{{60, 280}, false}}) {
    SCOPED_TRACE(c.joins);
    auto pairs = makePairs({{c.ownLeft, {400, 250}}, {{100, 130}, {420, 60}}});
    auto one = restingPuzzle((*pairs)[0].l, (*pairs)[0].r, 0.34, pairs);
    restingPuzzle((*pairs)[1].l, (*pairs)[1].r, 0.34, pairs);
    audio().clearLog();
    joins = 0;
    dropAt(one->rightHalf(), {140, 110});
    host->advance(1000);
    EXPECT_EQ(one->joined(), c.joins);
    EXPECT_EQ(beeps(), c.joins ? 1 : 0);
    EXPECT_EQ(wrongAnswers(), c.joins ? 0 : 1);
    clearView();
    host->advance(1000);
  }
}

TEST_F(WrongPartnerTest, SilentBesideAJoinedPairAndWithoutTilePairs) {
  // With tile pairs: tile 2 joins first, then tile 1's left half is dropped beside tile 2's right half.
  auto pairs = makePairs({{{200, 60}, {440, 280}}, {{100, 200}, {300, 200}}});
  auto one = restingPuzzle((*pairs)[0].l, (*pairs)[0].r, 0.34, pairs);
  auto two = restingPuzzle((*pairs)[1].l, (*pairs)[1].r, 0.34, pairs);
  dropAt(two->rightHalf(), {140, 200});
  host->advance(400);
  ASSERT_TRUE(two->joined());
  EXPECT_FALSE((*pairs)[1].active);
  EXPECT_TRUE((*pairs)[0].active);
  pf::Point besideTwo{two->rightHalf()->x - 40, two->rightHalf()->y};
  dropAt(one->leftHalf(), besideTwo);
  host->advance(1000);
  EXPECT_EQ(wrongAnswers(), 0);
  clearView();

  // Without tile pairs: the same drop beside an active pair says nothing either.
  auto a = restingPuzzle({200, 60}, {440, 280}, 0.34);
  auto b = restingPuzzle({100, 200}, {300, 200}, 0.34);
  dropAt(a->leftHalf(), {260, 200});
  host->advance(1000);
  EXPECT_EQ(wrongAnswers(), 0);
  EXPECT_FALSE(a->joining());
}

TEST_F(WrongPartnerTest, OwnEntryFollowsEveryMoveAndEveryLandingAndIsFoundByItsLeftPlace) {
  // The tile's own entry is the second one: found by its left place, not by its rank.
  auto pairs = makePairs({{{60, 60}, {420, 60}}, {{100, 200}, {380, 250}}});
  auto other = restingPuzzle((*pairs)[0].l, (*pairs)[0].r, 0.34, pairs);
  auto tile = restingPuzzle((*pairs)[1].l, (*pairs)[1].r, 0.34, pairs);
  auto entry = [&] { return (*pairs)[1]; };

  down(1, {102, 203});
  move(1, {152, 183});
  EXPECT_DOUBLE_EQ(entry().l.x, 150);
  EXPECT_DOUBLE_EQ(entry().l.y, 180);
  EXPECT_DOUBLE_EQ(entry().r.x, 380);
  EXPECT_DOUBLE_EQ(entry().r.y, 250);
  EXPECT_DOUBLE_EQ((*pairs)[0].l.x, 60);  // the other entry is the other tile's

  up(1, {152, 183});
  host->advance(500);  // in flight: the entry still holds the drop
  EXPECT_DOUBLE_EQ(entry().l.x, 150);
  host->advance(500);
  EXPECT_DOUBLE_EQ(entry().l.x, 100);
  EXPECT_DOUBLE_EQ(entry().l.y, 200);

  // The other tile reads this tile's halves through the list: its right half dropped beside where this
  // tile's left half is being dragged hears the wrong-answer voice.
  down(2, tile->leftHalf()->position());
  move(2, {300, 120});
  audio().clearLog();
  dropAt(other->rightHalf(), {340, 120}, 100, 3);
  host->advance(1000);
  EXPECT_EQ(wrongAnswers(), 1);
}

}  // namespace
}  // namespace tiletest
