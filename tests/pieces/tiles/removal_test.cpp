/*
 * Ends tiles at different stages of their life and checks that nothing of them runs on or calls
 * back. A tile can go by remove(), by losing its last reference without remove(), or by remove()
 * from inside its own onJoined. The shadows belong to the scene, so they and the scene's
 * animations on them have to outlive the tile.
 */
#include <gtest/gtest.h>

#include "pieces/tiles/tile_fixture.h"

namespace tiletest {
namespace {

class TileRemovalTest : public TileTest {
 protected:
  // Counts what runs on the halves and their shadows; the tile itself and its burst are not
  // included.
  size_t animationsOn(const pieces::MatchingTilePtr& tile) {
    auto& tr = host->engine().transitions();
    size_t n = 0;
    for (auto& h : {tile->leftHalf(), tile->rightHalf()}) n += tr.countFor(h.get()) + tr.countFor(h->shade.get());
    return n;
  }
};

TEST_F(TileRemovalTest, RemovalInAnyStateLeavesNothingRunningAndNoCallbackFollows) {
  res.putTone(*shell::soundPaths().variant("red", 2), 300);
  enum State { Built, Introducing, Held, Flying, Snapping, Joined };
  for (State state : {Built, Introducing, Held, Flying, Snapping, Joined}) {
    SCOPED_TRACE(state);
    auto tile = puzzle({120, 160}, {360, 160}, 0.85, nullptr, pieces::TileVoice::ofColor("red", {2, 3}));
    joins = 0;
    if (state != Built) start(tile, state != Introducing);
    if (state == Introducing) host->advance(300);
    auto left = tile->leftHalf();
    if (state == Held) down(1, left->position());
    // At (200, 300) the half is 140 below its partner, past the limit of 59.5, so it flies back.
    // At (250, 170) it is 110 across and 10 down from it, so it snaps.
    if (state == Flying) {
      dropAt(left, {200, 300});
      host->advance(200);
    }
    if (state == Snapping || state == Joined) {
      dropAt(left, {250, 170});
      host->advance(state == Snapping ? 200 : 400);
    }
    if (state == Held || state == Introducing || state == Flying || state == Snapping) {
      EXPECT_GT(animationsOn(tile), 0u);
    }
    audio().clearLog();
    // In the Joined state the callback has already come once, so the later check compares with
    // this count instead of zero.
    int joinsBefore = joins;

    tile->remove();
    EXPECT_TRUE(tile->removed());
    EXPECT_TRUE(left->removed());
    EXPECT_TRUE(tile->particles->removed());
    EXPECT_EQ(animationsOn(tile), 0u);
    EXPECT_EQ(host->engine().input().focusOf(1), nullptr);
    // The shadows are the scene's: still in its view.
    EXPECT_FALSE(left->shade->removed());
    EXPECT_EQ(left->shade->parent(), view.get());

    host->advance(2000);
    EXPECT_EQ(joins, joinsBefore);
    EXPECT_EQ(beeps(), 0);
    EXPECT_EQ(plays(*shell::soundPaths().variant("red", 2)), 0);
    tile->remove();  // a second removal changes nothing
    // In the Held state touch 1 is still down, and ending it here frees the id for the next state.
    up(1, {0, 0});
    clearView();
  }
}

TEST_F(TileRemovalTest, RemovalLeavesTheScenesShadowFadeRunning) {
  auto tile = puzzle({120, 160}, {360, 160}, 0.85);
  start(tile);
  auto shade = tile->leftHalf()->shade;
  shade->alpha = 0;
  pf::TweenOptions fade;
  fade.time = 200;
  // Removal may stop only the tile's own animations of the shadow; stopping all that run on it
  // would leave alpha at 0.
  shade->transition = pf::transitions().to(shade, pf::Props().alpha(1), fade);
  tile->remove();
  host->advance(200);
  EXPECT_DOUBLE_EQ(shade->alpha, 1);
}

TEST_F(TileRemovalTest, TileDroppedWithoutRemovalCallsNothingBack) {
  auto tile = puzzle({120, 160}, {360, 160}, 0.85);
  start(tile);
  dropAt(tile->leftHalf(), {250, 170});
  // The scene lets go of everything it had, without asking the tile to end.
  std::weak_ptr<pieces::MatchingTile> gone = tile;
  // Once the parent, the fixture's list and this variable have let go, the weak pointer shows that
  // the running snap does not keep the tile alive.
  tile->removeSelf();
  tiles.clear();
  tile.reset();
  EXPECT_TRUE(gone.expired());
  host->advance(1000);
  EXPECT_EQ(joins, 0);
  EXPECT_EQ(beeps(), 0);
}

TEST_F(TileRemovalTest, SceneMayRemoveTheTileAndItsViewFromOnJoined) {
  // Declared ahead of the callback that captures it by reference, and assigned before any join can
  // happen.
  std::shared_ptr<pieces::Puzzle> tile;
  pieces::TileOptions options = tileAt({120, 160}, {360, 160}, 0.85);
  options.onJoined = [&] {
    ++joins;
    tile->remove();
    view->removeSelf();
  };
  tile = place(pieces::Puzzle::create({.tile = options,
                                       .leftPicture = pieces::TilePicture{"gfx/a.png", 50, 50},
                                       .rightPicture = {"gfx/b.png", 50, 50}}));
  start(tile);
  dropAt(tile->leftHalf(), {250, 170});
  host->advance(1000);
  EXPECT_EQ(joins, 1);
  EXPECT_EQ(beeps(), 1);
  EXPECT_TRUE(tile->particles->removed());
  EXPECT_EQ(host->engine().transitions().count(), 0u);
}

}  // namespace
}  // namespace tiletest
