/*
 * Drives the halves of a picture tile with simulated fingers and checks where they and their
 * shadows stand at exact moments of the virtual clock. The cases follow a half through its life:
 * gliding in, held, released, flying home or snapping to its partner. Most tests begin with a tile
 * at rest, left half at (120, 160) and right half at (360, 160), at scale 0.85, so positions can
 * be worked out by hand.
 */
#include <gtest/gtest.h>

#include "pieces/tiles/tile_fixture.h"
#include "platform/easing.h"

namespace tiletest {
namespace {

using TileTouchTest = TileTest;

// The finger lands at (130, 150), 10 right of and 10 above the centre, and that offset lasts for
// the drag: the finger at (200, 100) puts the half at (190, 110). Holding it for 100 ms lets it
// grow to 1.1 times its scale.
TEST_F(TileTouchTest, HalfFollowsItsGrabOffsetAndItsShadowKeepsItsRestingOffset) {
  auto tile = restingPuzzle({120, 160}, {360, 160}, 0.85);
  auto left = tile->leftHalf();
  down(1, {130, 150});
  host->advance(100);
  move(1, {200, 100});
  EXPECT_DOUBLE_EQ(left->x, 190);
  EXPECT_DOUBLE_EQ(left->y, 110);
  EXPECT_DOUBLE_EQ(left->xScale, 1.1 * 0.85);
  EXPECT_DOUBLE_EQ(left->shade->xScale, 1.1 * 0.85);
  // 10 x scale right and 9 x scale below, at the resting scale although the half is held.
  EXPECT_DOUBLE_EQ(left->shade->x, 190 + 10 * 0.85);
  EXPECT_DOUBLE_EQ(left->shade->y, 110 + 9 * 0.85);
  // The grabbed tile comes to the front of the view, the grabbed half to the front of the tile.
  EXPECT_EQ(view->children().back(), tile);
  EXPECT_EQ(tile->children().back(), left);
}

TEST_F(TileTouchTest, HalfCaughtInFlightStartsItsNewDragFromWhereItWasCaught) {
  auto tile = restingPuzzle({120, 160}, {360, 160}, 0.85);
  auto left = tile->leftHalf();
  // The right half is 60 across but 120 up from this drop, so the halves do not join and the left
  // one flies home in 1000 ms.
  dropAt(left, {300, 280});
  host->advance(500);
  // Halfway home on the quadratic in-out flight.
  EXPECT_NEAR(left->x, 210, 1e-9);
  EXPECT_NEAR(left->y, 220, 1e-9);
  pf::Point caught = left->position();
  down(2, caught);
  host->advance(300);
  // Holding for 300 ms without moving shows that the grab ended the flight; otherwise the half
  // would have gone on towards home.
  EXPECT_DOUBLE_EQ(left->x, caught.x);
  EXPECT_DOUBLE_EQ(left->y, caught.y);
  move(2, {caught.x - 10, caught.y + 5});
  host->advance(500);
  EXPECT_DOUBLE_EQ(left->x, caught.x - 10);
  EXPECT_DOUBLE_EQ(left->y, caught.y + 5);
  up(2, {caught.x - 10, caught.y + 5});
  host->advance(1000);
  EXPECT_DOUBLE_EQ(left->x, 120);
  EXPECT_DOUBLE_EQ(left->y, 160);
}

// The halves start crossed: the left one at 360, the right one at 120, and glide 240 units in 1000 ms.
TEST_F(TileTouchTest, GrabDuringTheIntroKeepsGlidingAndJoinsWhileTheHalvesPassThroughTheWindow) {
  struct Case {
    double releaseMs;
    bool joins;
  };
  // At 500 ms the halves stand 120 apart (inside 46.75 .. 165.75); at 300 ms only 4.8.
  for (Case c : {Case{500, true}, Case{300, false}}) {
    SCOPED_TRACE(c.releaseMs);
    auto tile = puzzle({120, 160}, {360, 160}, 0.85);
    auto left = tile->leftHalf();
    start(tile, false);
    host->advance(100);
    down(1, left->position());
    // The finger goes far from the half, which ignores it during the glide: after 200 ms the half
    // has covered 0.36 of its way and stands at 273.6, still at height 160.
    move(1, {40, 40});
    host->advance(100);
    double along = pf::ease(pf::Easing::OutQuad, 0.2);
    EXPECT_NEAR(left->x, 360 - 240 * along, 1e-9);
    EXPECT_DOUBLE_EQ(left->y, 160);
    EXPECT_NEAR(left->shade->x, left->x + 10 * 0.85, 1e-9);
    host->advance(c.releaseMs - 200);
    pf::Point partner = tile->rightHalf()->position();
    up(1, {40, 40});
    host->advance(400);
    EXPECT_EQ(tile->joined(), c.joins);
    if (c.joins) {
      // The join ends the intro: the partner stays where it was, the left half settles beside it.
      host->advance(500);
      EXPECT_DOUBLE_EQ(tile->rightHalf()->x, partner.x);
      // A joined pair stands 150 x scale apart, here 127.5, so the left half settles at 172.5
      // beside the partner at 300.
      EXPECT_DOUBLE_EQ(left->x, partner.x - 150 * 0.85);
      EXPECT_DOUBLE_EQ(left->shade->x, left->x + 10 * 0.85);
    }
    // The next case puts its tile in the same place, so the old one must not remain there to take
    // its touches.
    clearView();
  }
}

TEST_F(TileTouchTest, SecondTouchTakesAHeldHalfOver) {
  auto tile = restingPuzzle({120, 160}, {360, 160}, 0.85);
  auto left = tile->leftHalf();
  down(1, {120, 160});
  // The second finger brings its own offset of (10, 5), so its move to (150, 185) puts the half at
  // (140, 180).
  down(2, {130, 165});
  EXPECT_EQ(left->touchId, 2);
  move(1, {20, 20});
  EXPECT_DOUBLE_EQ(left->x, 120);
  move(2, {150, 185});
  EXPECT_DOUBLE_EQ(left->x, 140);
  EXPECT_DOUBLE_EQ(left->y, 180);
  // The first finger's release is ignored: the half is still held.
  up(1, {20, 20});
  host->advance(1000);
  EXPECT_TRUE(left->isFocus);
  EXPECT_DOUBLE_EQ(left->x, 140);
  up(2, {150, 185});
  host->advance(1000);
  EXPECT_DOUBLE_EQ(left->x, 120);
}

TEST_F(TileTouchTest, TwoFingersOnOneTileAndAJoinStopsThePartnerFollowingItsFinger) {
  auto tile = restingPuzzle({120, 160}, {360, 160}, 0.85);
  auto left = tile->leftHalf(), right = tile->rightHalf();
  down(1, {120, 160});
  down(2, {360, 160});
  host->advance(100);
  move(1, {200, 140});
  move(2, {330, 150});
  EXPECT_DOUBLE_EQ(left->x, 200);
  EXPECT_DOUBLE_EQ(right->x, 330);
  up(2, {330, 150});  // 130 across, 10 down: inside the window
  EXPECT_TRUE(tile->joining());
  // The join takes the partner from its finger at the release, before the snap has run, so the
  // move below leaves it at (200, 140).
  EXPECT_FALSE(left->isFocus);
  move(1, {100, 60});
  host->advance(400);
  EXPECT_TRUE(tile->joined());
  EXPECT_DOUBLE_EQ(left->x, 200);
  EXPECT_DOUBLE_EQ(left->y, 140);
  EXPECT_DOUBLE_EQ(left->xScale, 0.85);
  EXPECT_DOUBLE_EQ(right->x, 200 + 150 * 0.85);
  EXPECT_DOUBLE_EQ(right->y, 140);
  up(1, {100, 60});
  EXPECT_EQ(joins, 1);
}

TEST_F(TileTouchTest, PartnerFlyingHomeKeepsFlyingAndTheSnapGoesWhereItStoodAtTheRelease) {
  auto tile = restingPuzzle({120, 160}, {360, 160}, 0.85);
  auto left = tile->leftHalf(), right = tile->rightHalf();
  // 120 down from its partner is too far to join, so the left half starts its flight home.
  dropAt(left, {200, 280});
  host->advance(500);
  down(2, right->position());
  host->advance(100);
  // Read just before the release, 600 ms into the flight. The snap aims at this fixed point
  // although the left half flies on, so the tile counts as joined with its halves apart.
  pf::Point partner = left->position();
  move(2, {partner.x + 100, partner.y});
  up(2, {partner.x + 100, partner.y});
  ASSERT_TRUE(tile->joining());
  host->advance(400);
  EXPECT_TRUE(tile->joined());
  EXPECT_DOUBLE_EQ(right->x, partner.x + 150 * 0.85);
  EXPECT_DOUBLE_EQ(right->y, partner.y);
  EXPECT_NE(left->x, partner.x);
  host->advance(1000);
  EXPECT_DOUBLE_EQ(left->x, 120);
  EXPECT_DOUBLE_EQ(left->y, 160);
}

TEST_F(TileTouchTest, GrabDuringTheScenesShadowFadeStopsThatFade) {
  auto tile = restingPuzzle({120, 160}, {360, 160}, 0.85);
  for (auto& half : {tile->leftHalf(), tile->rightHalf()}) {
    half->shade->alpha = 0;
    pf::TweenOptions fade;
    fade.time = 200;
    half->shade->transition = pf::transitions().to(half->shade, pf::Props().alpha(1), fade);
  }
  host->advance(100);
  down(1, tile->leftHalf()->position());
  host->advance(300);
  // The grab came 100 ms into the 200 ms fade and froze this shadow halfway; the half that was not
  // grabbed finishes its fade.
  EXPECT_NEAR(tile->leftHalf()->shade->alpha, 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(tile->rightHalf()->shade->alpha, 1);
}

TEST_F(TileTouchTest, InertUntilActivatedAndDeafAfterDeactivate) {
  auto tile = puzzle({120, 160}, {360, 160}, 0.85);
  // The intro runs without activate, so the halves reach their homes but do not listen yet.
  tile->activateTrans();
  host->advance(1000);
  dropAt(tile->leftHalf(), {200, 200});
  // The clock has not moved since the release, so a half that had followed the finger could not be
  // back at 120 yet.
  EXPECT_DOUBLE_EQ(tile->leftHalf()->x, 120);
  tile->activate();
  tile->deactivate();
  dropAt(tile->leftHalf(), {200, 200});
  EXPECT_DOUBLE_EQ(tile->leftHalf()->x, 120);
  tile->activate();
  down(1, {120, 160});
  move(1, {200, 200});
  EXPECT_DOUBLE_EQ(tile->leftHalf()->x, 200);
}

}  // namespace
}  // namespace tiletest
