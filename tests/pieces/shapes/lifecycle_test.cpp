/*
 * Follows a shape piece through its life: gliding in, waiting, held, returning or snapping, and
 * filled with a burst of stars. Tests build a piece over one slot, bring it to a state with
 * touches and exact waits, then check its place, scale, state and callbacks. Entry and return take
 * 1000 ms and the snap 500 ms, so the waits choose the moment within a glide. The piece marks the
 * slot in the test's own vector, and its burst lives on the stage, apart from the piece.
 */
#include <gtest/gtest.h>

#include "pieces/shapes/shape_fixture.h"
#include "platform/easing.h"

namespace shapetest {
namespace {

using pieces::ShapePiece;
using pieces::ShapeTarget;
using State = pieces::ShapePiece::State;
using ShapeLifecycleTest = ShapeTest;

// The caller keeps the returned vector in a local, since the piece works on that slot and the test
// reads filled from it afterwards. Without a scale, the slot leaves the landing scale to the
// piece.
std::vector<ShapeTarget> oneSlot(std::optional<pieces::ScaleXY> scale = std::nullopt) {
  ShapeTarget t;
  t.image = "circle_left";
  t.x = 200;
  t.y = 100;
  t.scale = scale;
  return {t};
}

TEST_F(ShapeLifecycleTest, ScalesAtRestHeldAndLandedFollowThePictureKindAndSlot) {
  struct Case {
    const char* what;
    bool shape2;
    double pictureScale;
    pieces::ScaleXY kindScale;
    std::optional<pieces::ScaleXY> slotScale;
    pieces::ScaleXY rest, held, landed;
  };
  const Case cases[] = {
      {"a kind scale and a slot scale", true, 1, {3.1, 2.8}, pieces::ScaleXY{1.01, 1.01}, {0.75 * 3.1, 0.75 * 2.8},
       {0.8 * 3.1, 0.8 * 2.8}, {0.75 * 1.01, 0.75 * 1.01}},
      {"a picture scale, no kind scale, no slot scale", true, 0.7, {1, 1}, std::nullopt, {0.75 * 0.7, 0.75 * 0.7},
       {0.8 * 0.7, 0.8 * 0.7}, {0.75 * 0.7, 0.75 * 0.7}},
      {"a slot without scale lands at the kind's", true, 0.7, {0.52, 0.74}, std::nullopt,
       {0.75 * 0.7 * 0.52, 0.75 * 0.7 * 0.74}, {0.8 * 0.7 * 0.52, 0.8 * 0.7 * 0.74},
       {0.75 * 0.7 * 0.52, 0.75 * 0.7 * 0.74}},
      {"the shapes game's piece has no scales", false, 1, {1, 1}, pieces::ScaleXY{2, 2}, {0.75, 0.75}, {0.8, 0.8},
       {0.75, 0.75}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto own = oneSlot(c.slotScale);
    pieces::ShapePiecePtr piece;
    if (c.shape2) {
      const pieces::PieceOptions made{
          .sheet = sheet, .frame = "circle_shape", .targets = listOf(own), .start = {60, 100}};
      piece = pieces::Shape2::create({.piece = made, .pictureScale = c.pictureScale, .kindScale = c.kindScale});
    } else {
      // This kind takes no scales of its own and also ignores the slot's: with a slot scale of 2
      // it still lands at 0.75, not 1.5.
      piece = pieces::Shape::create(
          {.sheet = sheet, .frame = "circle_shape", .targets = listOf(own), .start = {60, 100}});
    }
    board->insert(piece);
    pieces.push_back(piece);
    EXPECT_NEAR(piece->xScale, c.rest.x, 1e-12);
    EXPECT_NEAR(piece->yScale, c.rest.y, 1e-12);
    // The glide starts from where the piece stands, so it is placed first. After 1000 ms it rests
    // at its start place, 60, 100, where the touch below expects it.
    piece->setPosition(200, 100);
    piece->enterBoard();
    host->advance(1000);
    EXPECT_NEAR(piece->xScale, c.rest.x, 1e-12);
    down(1, {60, 100});
    host->advance(200);
    EXPECT_NEAR(piece->xScale, c.held.x, 1e-12);
    EXPECT_NEAR(piece->yScale, c.held.y, 1e-12);
    // Let go one unit off the slot in both directions, near enough to snap.
    move(1, {199, 101});
    up(1, {199, 101});
    host->advance(500);
    ASSERT_TRUE(piece->done());
    EXPECT_NEAR(piece->xScale, c.landed.x, 1e-12);
    EXPECT_NEAR(piece->yScale, c.landed.y, 1e-12);
    piece->remove();
  }
}

TEST_F(ShapeLifecycleTest, EntryGlideIsInertAndEndsTouchableAtTheStartPlace) {
  auto own = oneSlot();
  auto piece = makePiece(own, {60, 250});
  EXPECT_DOUBLE_EQ(piece->alpha, 0);
  EXPECT_FALSE(piece->particles()->isVisible);
  // Being a child of the stage, the burst does not go away with the piece's own children; the
  // piece has to remove it itself.
  EXPECT_EQ(piece->particles()->parent(), host->engine().stage().get());
  piece->enterBoard();
  host->advance(500);
  // Halfway in time is halfway along this curve, so x is about 200 - 140 * 0.5 = 130. The
  // tolerance of 2 allows for frames that do not fall exactly on 500 ms.
  double along = pf::ease(pf::Easing::InOutQuad, 0.5);
  EXPECT_NEAR(piece->x, 200 + (60 - 200) * along, 2);
  EXPECT_GT(piece->alpha, 0.3);
  // A touch on the gliding piece neither takes it nor stops the glide.
  down(1, {piece->x, piece->y});
  EXPECT_EQ(piece->state(), State::Entering);
  up(1, {piece->x, piece->y});
  host->advance(500);
  EXPECT_DOUBLE_EQ(piece->x, 60);
  EXPECT_DOUBLE_EQ(piece->y, 250);
  EXPECT_DOUBLE_EQ(piece->alpha, 1);
  EXPECT_EQ(piece->state(), State::Waiting);
  // A new touch id shows that the touch refused during the glide left nothing behind.
  down(2, {60, 250});
  EXPECT_EQ(piece->state(), State::Held);
  EXPECT_EQ(piece->eventId(), 2);
}

TEST_F(ShapeLifecycleTest, FillSwapsTheFrameShowsTheBurstOnTheContentSpotThenCallsBackThenJumpsToTheLandingScale) {
  auto own = oneSlot(pieces::ScaleXY{2, 2});
  // Declared before the callback, which captures it by reference: it is still null when seen is
  // made and is set by the time the fill calls it.
  pieces::ShapePiecePtr piece;
  bool called = false;
  // What the callback sees: fill steps 1 to 6 done, the landing scale not yet taken.
  auto seen = [&] {
    called = true;
    EXPECT_TRUE(own[0].filled);
    EXPECT_EQ(piece->picture()->name, "circle_left");
    // The new picture has replaced the old one instead of being added to it.
    EXPECT_EQ(piece->numChildren(), 1u);
    EXPECT_TRUE(piece->done());
    EXPECT_TRUE(piece->particles()->isVisible);
    // The slot is at 200, 100 on the board, but the burst is placed on the stage, so it needs the
    // content spot, 210, 120.
    EXPECT_DOUBLE_EQ(piece->particles()->x, 210);
    EXPECT_DOUBLE_EQ(piece->particles()->y, 120);
    // The last child is drawn on top, so the burst covers the board.
    EXPECT_EQ(host->engine().stage()->children().back(), piece->particles());
    EXPECT_GT(host->engine().transitions().countFor(piece->particles()->stars().front().get()), 0u);
    // Still the kind's scale, 0.75 * 1.5 = 1.125. The jump to the slot's 0.75 * 2 = 1.5 follows
    // once the callback has returned.
    EXPECT_DOUBLE_EQ(piece->xScale, 0.75 * 1.5);
  };
  piece = pieces::Shape2::create(
      {.piece = {.sheet = sheet, .frame = "circle_shape", .targets = listOf(own), .onFilled = seen, .start = {60, 250}},
       .kindScale = {1.5, 1.5}});
  board->insert(piece);
  pieces.push_back(piece);
  piece->setPosition(200, 100);
  piece->enterBoard();
  host->advance(1000);
  dropAt(piece, {205, 95});
  // Half of the 500 ms snap: the piece is near its slot, but the fill has not happened.
  host->advance(250);
  EXPECT_FALSE(called);
  // Touches during the snap glide do nothing.
  down(2, {piece->x, piece->y});
  EXPECT_EQ(piece->state(), State::Snapping);
  up(2, {piece->x, piece->y});
  host->advance(250);
  EXPECT_TRUE(called);
  EXPECT_DOUBLE_EQ(piece->xScale, 0.75 * 2);
  // Filled for good: no more touches, and enterBoard changes nothing.
  EXPECT_FALSE(piece->hasTouchListener());
  // On an unfilled piece this would start a glide back to 60, 250.
  piece->enterBoard();
  host->advance(1000);
  EXPECT_DOUBLE_EQ(piece->x, 200);
  EXPECT_DOUBLE_EQ(piece->y, 100);
  EXPECT_DOUBLE_EQ(piece->xScale, 0.75 * 2);
  // Hides the picture but leaves the burst on the stage, so the stars can play to their end.
  piece->hide();
  EXPECT_FALSE(piece->picture()->isVisible);
  EXPECT_EQ(host->engine().stage()->children().back(), piece->particles());
}

// Going home from x 360 to 60, the piece is at about 210 after half of the 1000 ms. The finger
// lands 4 right and 3 above its centre, and this offset is kept: moving the finger by 10, 10 moves
// the piece by 10, 10, with no jump to the fingertip.
TEST_F(ShapeLifecycleTest, TouchOnTheReturningPieceStopsItWhereItIsAndDragsItFromThere) {
  auto own = oneSlot();
  auto piece = restingPiece(own, {60, 250});
  dropAt(piece, {360, 250});
  host->advance(500);
  EXPECT_EQ(piece->state(), State::Returning);
  pf::Point caught{piece->x, piece->y};
  EXPECT_NEAR(caught.x, 210, 3);
  down(2, {caught.x + 4, caught.y - 3});
  // Long enough to show that the return glide has really stopped and that the scale has reached
  // 0.8.
  host->advance(300);
  EXPECT_DOUBLE_EQ(piece->x, caught.x);
  EXPECT_DOUBLE_EQ(piece->y, caught.y);
  EXPECT_DOUBLE_EQ(piece->xScale, 0.8);
  move(2, {caught.x + 14, caught.y + 7});
  EXPECT_DOUBLE_EQ(piece->x, caught.x + 10);
  EXPECT_DOUBLE_EQ(piece->y, caught.y + 10);
  up(2, {caught.x + 14, caught.y + 7});
  host->advance(1000);
  EXPECT_DOUBLE_EQ(piece->x, 60);
  EXPECT_DOUBLE_EQ(piece->xScale, 0.75);
}

// The piece follows the id in eventId(). Once the second finger has it, moving the first leaves x
// at 100 and lifting it does not let the piece go, so the drop at 200, 100 by the second finger is
// the one that fills the slot.
TEST_F(ShapeLifecycleTest, SecondTouchTakesThePieceOverAndTheFirstIsIgnoredFromThenOn) {
  auto own = oneSlot();
  auto piece = restingPiece(own, {60, 250});
  down(1, {60, 250});
  move(1, {100, 250});
  down(2, {100, 250});
  EXPECT_EQ(piece->eventId(), 2);
  move(1, {300, 300});
  EXPECT_DOUBLE_EQ(piece->x, 100);
  up(1, {300, 300});
  EXPECT_EQ(piece->state(), State::Held);
  move(2, {200, 100});
  up(2, {200, 100});
  host->advance(500);
  EXPECT_TRUE(own[0].filled);
}

// Each case stops partway through a state: 300 of 1000 ms into the entry, 200 ms into the return
// or the snap, or 200 ms after the fill while the stars fly. A new state of the piece needs a row
// here.
TEST_F(ShapeLifecycleTest, RemoveInAnyStateLeavesNothingRunningAndNoCallback) {
  struct Case {
    const char* what;
    std::function<void(const pieces::ShapePiecePtr&)> reach;
  };
  const Case cases[] = {
      {"created", [](const pieces::ShapePiecePtr&) {}},
      {"entering", [this](const pieces::ShapePiecePtr& p) { p->enterBoard(); host->advance(300); }},
      {"held",
       [this](const pieces::ShapePiecePtr& p) {
         p->enterBoard();
         host->advance(1000);
         down(1, {60, 250});
         host->advance(50);
       }},
      {"returning",
       [this](const pieces::ShapePiecePtr& p) {
         p->enterBoard();
         host->advance(1000);
         dropAt(p, {300, 300});
         host->advance(200);
       }},
      {"snapping",
       [this](const pieces::ShapePiecePtr& p) {
         p->enterBoard();
         host->advance(1000);
         dropAt(p, {200, 100});
         host->advance(200);
       }},
      {"bursting",
       [this](const pieces::ShapePiecePtr& p) {
         p->enterBoard();
         host->advance(1000);
         dropAt(p, {200, 100});
         host->advance(700);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto own = oneSlot();
    // The counter outlives a case, so it starts again for each piece.
    fills = 0;
    auto piece = makePiece(own, {60, 250});
    c.reach(piece);
    // True in the bursting case alone. Removal must neither undo a fill nor complete one, so a
    // snap cut short leaves the slot empty.
    bool filledBefore = own[0].filled;
    // Kept so that the burst can still be asked after the piece has gone.
    auto burst = piece->particles();
    piece->remove();
    EXPECT_TRUE(piece->removed());
    EXPECT_TRUE(burst->removed());
    EXPECT_EQ(host->engine().transitions().count(), 0u);
    EXPECT_EQ(host->engine().input().focusOf(1), nullptr);
    // A snapping piece must give its slot back when removed, or no other piece could take it.
    EXPECT_FALSE(pieces::isClaimed(own[0]));
    // Longer than any glide here, so a leftover callback would have fired by now.
    host->advance(2000);
    EXPECT_EQ(own[0].filled, filledBefore);
    EXPECT_EQ(fills, filledBefore ? 1 : 0);
    // The finger from the held case is still down; its late lift must find no piece to act on.
    host->touch(1, pf::TouchPhase::Ended, 0, 0);
    pieces.clear();
  }
}

}  // namespace
}  // namespace shapetest
