/*
 * Drops Shape2 pieces on a headless board through simulated touches and checks where each one ends
 * up. The slots are records owned by the test, and a piece only gets pointers to them, so they
 * have to outlive it and must not move in memory; the tests read a claim back from their filled
 * flags. The first test runs a table of single drops, the second lets two pieces compete for one
 * slot. Pieces have to be entered and at rest before they are dropped.
 */
#include <gtest/gtest.h>

#include "pieces/shapes/shape_fixture.h"

namespace shapetest {
namespace {

using pieces::ShapeTarget;
using ShapeReleaseTest = ShapeTest;

ShapeTarget slot(const char* image, double x, double y, bool filled = false) {
  ShapeTarget t;
  t.image = image;
  t.x = x;
  t.y = y;
  t.filled = filled;
  return t;
}

TEST_F(ShapeReleaseTest, ReleaseSnapsToTheFirstFreeSlotStrictlyWithinThirtyElseSpeaksForAFreeOtherKindAndFliesBack) {
  struct Case {
    const char* what;
    std::vector<ShapeTarget> own, other;
    // False hands the piece no list at all, while true hands it one even when other is empty.
    bool giveOther;
    pf::Point drop;
    int snapsTo;  // index into own, -1 for none
    int voices;
    bool voiceOn = true;
  };
  const pf::Point start{60, 250};
  // A drop (18, 24) off the slot is exactly 30 away and misses; (18, 23.9) is about 29.92 away and
  // snaps. List order beats nearness: at x 212 the first slot is 12 away and the second only 2,
  // yet the first is taken.
  std::vector<Case> cases = {
      {"exactly 30 units away", {slot("circle_left", 200, 100)}, {}, true, {218, 124}, -1, 0},
      {"just inside 30 units", {slot("circle_left", 200, 100)}, {}, true, {218, 123.9}, 0, 0},
      {"two free slots in range: the first listed", {slot("circle_left", 200, 100), slot("circle_right", 210, 100)},
       {}, true, {212, 100}, 0, 0},
      {"the first is filled: the second",
       {slot("circle_left", 200, 100, true), slot("circle_right", 210, 100)}, {}, true, {212, 100}, 1, 0},
      {"own and other kind in range: snaps in silence", {slot("circle_left", 200, 100)},
       {slot("oval", 205, 100)}, true, {204, 100}, 0, 0},
      {"a filled slot of another kind: flies back in silence", {slot("circle_left", 200, 100)},
       {slot("oval", 300, 200, true)}, true, {300, 200}, -1, 0},
      {"a free slot of another kind: the wrong-answer voice once", {slot("circle_left", 200, 100)},
       {slot("oval", 300, 200), slot("oval", 302, 200)}, true, {301, 200}, -1, 1},
      {"no other kinds given: no test", {slot("circle_left", 200, 100)}, {slot("oval", 300, 200)}, false,
       {300, 200}, -1, 0},
      {"voice off: flies back in silence", {slot("circle_left", 200, 100)}, {slot("oval", 300, 200)}, true,
       {300, 200}, -1, 0, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    shell::app().isLector = c.voiceOn;
    audio().clearLog();
    std::optional<pieces::TargetList> other;
    if (c.giveOther) other = listOf(c.other);
    size_t risesFrom = c.own.size() - 1;  // a free slot in every case
    auto piece = makePiece(c.own, start, other, 1, {}, risesFrom);
    piece->enterBoard();
    host->advance(1000);
    std::vector<bool> before;
    for (auto& t : c.own) before.push_back(t.filled);
    std::vector<bool> otherBefore;
    for (auto& t : c.other) otherBefore.push_back(t.filled);
    // The counter runs on across the cases, so only the difference shows whether this drop filled
    // a slot.
    int filledBefore = fills;

    dropAt(piece, c.drop);
    host->advance(1000);
    EXPECT_EQ(wrongAnswers(), c.voices);
    for (size_t i = 0; i < c.own.size(); ++i)
      EXPECT_EQ(c.own[i].filled, before[i] || int(i) == c.snapsTo) << "slot " << i;
    if (c.snapsTo >= 0) {
      EXPECT_TRUE(piece->done());
      EXPECT_EQ(fills, filledBefore + 1);
      EXPECT_DOUBLE_EQ(piece->x, c.own[size_t(c.snapsTo)].x);
      EXPECT_DOUBLE_EQ(piece->y, c.own[size_t(c.snapsTo)].y);
      EXPECT_EQ(piece->picture()->name, c.own[size_t(c.snapsTo)].image);
    } else {
      EXPECT_FALSE(piece->done());
      EXPECT_EQ(fills, filledBefore);
      EXPECT_DOUBLE_EQ(piece->x, start.x);
      EXPECT_DOUBLE_EQ(piece->y, start.y);
      EXPECT_TRUE(piece->hasTouchListener());
    }
    for (size_t i = 0; i < c.other.size(); ++i) EXPECT_EQ(c.other[i].filled, otherBefore[i]) << "other " << i;
    // The fixture keeps its pieces until TearDown, so without this the piece would stay on the
    // board during the next case.
    piece->remove();
  }
}

// Two pieces of one kind dropped on one free slot within the 500 ms of the first one's glide: the slot
// is claimed at the snap, so the second piece goes to the kind's other slot when that is in reach and
// flies back otherwise; either way the picture can still be completed, each piece at its slot's scale.
TEST_F(ShapeReleaseTest, SecondPieceDroppedOnASlotBeingFilledDoesNotTakeIt) {
  struct Case {
    const char* what;
    pf::Point secondDrop;
    bool secondSnapsAtOnce;
  };
  // From x 200 the other slot is exactly 30 away, just out of reach; from x 215 both slots are 15
  // away and only the claim decides.
  for (Case c : {Case{"only the claimed slot in reach", {200, 100}, false},
                 Case{"the other slot in reach too", {215, 100}, true}}) {
    SCOPED_TRACE(c.what);
    std::vector<ShapeTarget> own = {slot("circle_left", 200, 100), slot("circle_right", 230, 100)};
    own[0].scale = pieces::ScaleXY{1, 1};
    own[1].scale = pieces::ScaleXY{2, 1.5};
    fills = 0;
    auto first = makePiece(own, {60, 100});
    auto second = makePiece(own, {60, 250}, std::nullopt, 1, {}, 1);
    first->enterBoard();
    second->enterBoard();
    host->advance(1000);

    dropAt(first, {201, 100}, 1);
    // With the 100 ms hold inside dropAt, the second piece is let go 200 ms after the first, while
    // that one still glides.
    host->advance(100);
    dropAt(second, c.secondDrop, 2);
    EXPECT_EQ(second->state(), c.secondSnapsAtOnce ? pieces::ShapePiece::State::Snapping
                                                   : pieces::ShapePiece::State::Returning);
    host->advance(1000);
    EXPECT_TRUE(own[0].filled);
    EXPECT_EQ(own[1].filled, c.secondSnapsAtOnce);
    // The piece that flew back can be grabbed again and dropped on the slot still free; 600 ms
    // outlasts the glide.
    if (!c.secondSnapsAtOnce) {
      dropAt(second, {230, 100}, 3);
      host->advance(600);
    }
    EXPECT_TRUE(own[1].filled);
    EXPECT_EQ(fills, 2);
    EXPECT_DOUBLE_EQ(first->xScale, 0.75);
    EXPECT_DOUBLE_EQ(second->xScale, 0.75 * 2);
    EXPECT_DOUBLE_EQ(second->yScale, 0.75 * 1.5);
    first->remove();
    second->remove();
  }
}

}  // namespace
}  // namespace shapetest
