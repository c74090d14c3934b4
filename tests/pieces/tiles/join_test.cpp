/*
 * Probes when a released tile half joins its partner and what the join then does. A drop is judged
 * by the offset from the left half to the right half, whichever of them moved, against a window
 * built from the scales both halves have at that moment. Inside it the released half glides for
 * 400 ms, and then come the burst, one beep and one callback; outside it the half flies home.
 */
#include <gtest/gtest.h>

#include "pieces/tiles/tile_fixture.h"

namespace tiletest {
namespace {

constexpr double kEps = 1e-6;

using JoinTest = TileTest;

// The partner rests at the content origin, so that a drop at (±dx, ±dy) stands exactly dx across and dy
// down from it and the window's bounds can be probed exactly.
TEST_F(JoinTest, JoinWindowIsStrictAtBothScalesWithEitherHalfReleased) {
  // Only the held half is grown. A left half at 0.34 grows to 0.374, so from is 50 x 0.374 = 18.7,
  // to is 18.7 + 140 x 0.34 = 66.3 and yLimit is 70 x 0.34 = 23.8. With the right half held, from
  // stays at 17 and the other two bounds widen.
  struct Window {
    double scale;
    bool releaseLeft;
    double from, to, yLimit;  // as published for the released half at 1.1 times the scale
  };
  const Window windows[] = {
      {0.34, true, 18.7, 66.3, 23.8},
      {0.34, false, 17, 69.36, 26.18},
      {0.85, true, 46.75, 165.75, 59.5},
      {0.85, false, 42.5, 173.4, 65.45},
  };
  enum Probe { AtFrom, InsideFrom, AtTo, InsideTo, AtYLimit, InsideYLimit, InsideYLimitAbove };
  struct Case {
    Probe probe;
    bool joins;
  };
  const Case probes[] = {{AtFrom, false},          {InsideFrom, true}, {AtTo, false},
                         {InsideTo, true},         {AtYLimit, false},  {InsideYLimit, true},
                         {InsideYLimitAbove, true}};
  for (const Window& w : windows) {
    for (const Case& c : probes) {
      SCOPED_TRACE(testing::Message() << "scale " << w.scale << (w.releaseLeft ? " left" : " right") << " probe "
                                      << c.probe);
      pf::Point origin{0, 0}, away{240, 160};
      auto tile = w.releaseLeft ? restingPuzzle(away, origin, w.scale) : restingPuzzle(origin, away, w.scale);
      auto moved = w.releaseLeft ? tile->leftHalf() : tile->rightHalf();
      joins = 0;
      audio().clearLog();

      down(1, moved->position());
      // The bounds below are read from the live scales, so they match the table only once the hold
      // has let the grow finish.
      host->advance(100);
      double from = 50 * tile->leftHalf()->xScale;
      double to = from + 140 * tile->rightHalf()->xScale;
      double yLimit = 70 * tile->rightHalf()->yScale;
      EXPECT_NEAR(from, w.from, 1e-9);
      EXPECT_NEAR(to, w.to, 1e-9);
      EXPECT_NEAR(yLimit, w.yLimit, 1e-9);
      // Each probe puts one coordinate at a bound and leaves the other well inside, so a miss can
      // only come from the bound under test.
      double mid = (from + to) / 2;
      double dx = mid, dy = 0;
      switch (c.probe) {
        case AtFrom:
          dx = from;
          break;
        case InsideFrom:
          dx = from + kEps;
          break;
        case AtTo:
          dx = to;
          break;
        case InsideTo:
          dx = to - kEps;
          break;
        case AtYLimit:
          dy = yLimit;
          break;
        case InsideYLimit:
          dy = yLimit - kEps;
          break;
        case InsideYLimitAbove:
          dy = -(yLimit - kEps);
          break;
      }
      // R - L = (dx, dy) whichever half moved.
      pf::Point at = w.releaseLeft ? pf::Point{-dx, -dy} : pf::Point{dx, dy};
      move(1, at);
      up(1, at);
      host->advance(400);
      EXPECT_EQ(tile->joined(), c.joins);
      EXPECT_EQ(joins, c.joins ? 1 : 0);
      EXPECT_EQ(beeps(), c.joins ? 1 : 0);
      // After 1000 ms in all the half is back at its coords and has shrunk to its resting scale.
      if (!c.joins) {
        host->advance(600);
        EXPECT_DOUBLE_EQ(moved->x, moved->coords.x);
        EXPECT_DOUBLE_EQ(moved->y, moved->coords.y);
        EXPECT_DOUBLE_EQ(moved->xScale, w.scale);
      }
      clearView();
    }
  }
}

TEST_F(JoinTest, RightHalfLeftOfItsPartnerNeverJoins) {
  // If the sign were dropped, -17.5, -40 and -69 would lie inside the window of 17 to 69.36, so
  // these show that the offset is signed.
  for (double across : {0.0, -0.5, -17.5, -40.0, -69.0}) {
    SCOPED_TRACE(across);
    auto tile = restingPuzzle({240, 160}, {400, 250}, 0.34);
    joins = 0;
    dropAt(tile->rightHalf(), {240 + across, 160});
    host->advance(1000);
    EXPECT_FALSE(tile->joining());
    EXPECT_EQ(joins, 0);
    EXPECT_DOUBLE_EQ(tile->rightHalf()->x, 400);
    clearView();
  }
  // Nor does a left half dropped to the right of its partner.
  auto tile = restingPuzzle({240, 160}, {400, 250}, 0.34);
  // Right minus left is -30 here, whose size alone would fit the left half's window of 18.7 to
  // 66.3.
  dropAt(tile->leftHalf(), {430, 250});
  host->advance(1000);
  EXPECT_FALSE(tile->joining());
  EXPECT_EQ(beeps(), 0);
}

TEST_F(JoinTest, ReleaseWithinTheGrowIsTestedAtTheScaleReached) {
  // 68 across lies inside the window of a right half grown to 1.1 x 0.34 (69.36), outside that of one
  // grown halfway (66.98).
  struct Case {
    // After 50 ms the scale is 1.05 x 0.34 = 0.357 and the window ends at 17 + 140 x 0.357 =
    // 66.98; after 100 ms it is 0.374.
    double holdMs;
    bool joins;
  };
  for (Case c : {Case{50, false}, Case{100, true}}) {
    SCOPED_TRACE(c.holdMs);
    auto tile = restingPuzzle({0, 0}, {240, 160}, 0.34);
    dropAt(tile->rightHalf(), {68, 0}, c.holdMs);
    host->advance(400);
    EXPECT_EQ(tile->joined(), c.joins);
    clearView();
  }
}

TEST_F(JoinTest, SnapGlidesBesideThePartnerThenBurstsBeepsAndCallsBackOnce) {
  auto tile = restingPuzzle({100, 100}, {300, 220}, 0.34);
  auto left = tile->leftHalf(), right = tile->rightHalf();
  dropAt(right, {140, 110});
  EXPECT_TRUE(tile->joining());
  // Both listeners go at the release, so neither half can be grabbed during the glide.
  EXPECT_FALSE(right->hasTouchListener());
  EXPECT_FALSE(left->hasTouchListener());

  host->frames(23);  // one frame short of 400 ms
  EXPECT_EQ(joins, 0);
  EXPECT_EQ(beeps(), 0);
  EXPECT_EQ(tile->particles->parent(), nullptr);

  host->frames(1);
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(tile->joined());
  // Joined halves stand 150 units apart at the resting scale, here 51, so the right half ends at x
  // 151.
  EXPECT_DOUBLE_EQ(right->x, 100 + 150 * 0.34);
  EXPECT_DOUBLE_EQ(right->y, 100);
  EXPECT_DOUBLE_EQ(right->xScale, 0.34);
  EXPECT_DOUBLE_EQ(left->xScale, 0.34);
  EXPECT_DOUBLE_EQ(right->shade->x, right->x + 9 * 0.34);
  EXPECT_DOUBLE_EQ(right->shade->y, right->y + 9 * 0.34);
  // The burst plays above everything in the tile's parent, 8 units right of the left half at 0.34.
  ASSERT_EQ(tile->particles->parent(), view.get());
  EXPECT_EQ(view->children().back(), tile->particles);
  EXPECT_NEAR(tile->particles->x, left->x + 8, 1e-9);
  EXPECT_DOUBLE_EQ(tile->particles->y, left->y);
  EXPECT_EQ(tile->particles->stars().size(), 50u);
  EXPECT_DOUBLE_EQ(tile->particles->stars()[0]->alpha, 1);

  // Joined for good: touches on it change nothing.
  host->advance(3000);
  dropAt(left, {400, 300});
  host->advance(1000);
  EXPECT_DOUBLE_EQ(left->x, 100);
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(beeps(), 1);
}

TEST_F(JoinTest, ReleasedLeftHalfGlidesToItsPartnerAndTheBurstFollowsTheLeftHalf) {
  auto tile = restingPuzzle({60, 160}, {300, 160}, 0.85);
  dropAt(tile->leftHalf(), {200, 170});
  host->advance(400);
  ASSERT_TRUE(tile->joined());
  // The partner stays put and the left half comes to 300 - 127.5 = 172.5; the burst then stands 20
  // to its right, against 8 at scale 0.34.
  EXPECT_DOUBLE_EQ(tile->leftHalf()->x, 300 - 150 * 0.85);
  EXPECT_DOUBLE_EQ(tile->leftHalf()->y, 160);
  EXPECT_DOUBLE_EQ(tile->rightHalf()->x, 300);
  EXPECT_NEAR(tile->particles->x, tile->leftHalf()->x + 20, 1e-9);
}

}  // namespace
}  // namespace tiletest
