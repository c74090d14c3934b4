/*
 * Checks what sets Puzzle, Puzzle2 and PuzzleNumbers apart: the content of their halves, where the
 * halves stand when built and when the intro begins, the shadow offsets and the place of the
 * burst. A numerals sheet is written and loaded for each test, and small helpers build a tile and
 * place it without starting it. A placed tile stands still until its intro runs, so tests that
 * drop a half start the tile first. Tests that build a tile per case clear the view before the
 * next one.
 */
#include <gtest/gtest.h>

#include <string>

#include "pieces/apple_layouts.h"
#include "pieces/tile_content.h"
#include "pieces/tiles/tile_fixture.h"

namespace tiletest {
namespace {

class TileMembersTest : public TileTest {
 protected:
  void SetUp() override {
    TileTest::SetUp();
    // A numerals sheet with frames "nb_1" .. "nb_9", 100 x 140 each.
    std::string frames, index;
    // Frame n begins at x (n - 1) * 100 and the index counts from 1, so nb_3 is frame 3 at x 200.
    // A comma goes before each entry but the first, which keeps the JSON valid.
    for (int n = 1; n <= 9; ++n) {
      frames += std::string(n > 1 ? "," : "") + R"({"x":)" + std::to_string((n - 1) * 100) +
                R"(,"y":0,"width":100,"height":140})";
      index += std::string(n > 1 ? "," : "") + "\"nb_" + std::to_string(n) + "\":" + std::to_string(n);
    }
    res.put("gfx/numbers/numberSheet.json",
            R"({"sheet":{"frames":[)" + frames +
                R"(],"sheetContentWidth":900,"sheetContentHeight":140},"frameIndex":{)" + index + "}}");
    // The dotted name stands for the path written above, so the file has to be there before the
    // load.
    numerals = shell::SheetPair::load("gfx.numbers.numberSheet");
    ASSERT_TRUE(numerals);
  }
  pieces::MatchingTilePtr numbersTile(bool showNumeral, int count) {
    return place(pieces::PuzzleNumbers::create({.tile = tileAt({120, 160}, {360, 160}, 0.85),
                                                .showNumeral = showNumeral,
                                                .count = count,
                                                .numerals = numerals}));
  }
  pieces::MatchingTilePtr puzzle2(const pieces::PuzzleItem& item, double scale = 0.85) {
    return place(
        pieces::Puzzle2::create({.tile = tileAt({120, 160}, {360, 160}, scale), .leftItem = item, .rightItem = item}));
  }
  // Gives null when the content is missing or is not a group, so the result has to be tested
  // before use.
  static pf::GroupPtr contentGroup(const pieces::TileHalfPtr& half) {
    return std::dynamic_pointer_cast<pf::Group>(half->content);
  }
  // An ASSERT that fails in here leaves only this helper, and the calling test goes on. Layout
  // places are multiples of the apple's size, and the group's scale of 0.5 then shows each 80 x
  // 71.8 apple at 40 x 35.9.
  void expectApples(const pieces::TileHalfPtr& half, int n) {
    auto apples = contentGroup(half);
    ASSERT_TRUE(apples);
    ASSERT_EQ(apples->numChildren(), size_t(n));
    EXPECT_DOUBLE_EQ(apples->xScale, 0.5);
    const auto& places = pieces::appleLayouts().at(n);
    for (int i = 0; i < n; ++i) {
      auto apple = std::dynamic_pointer_cast<pf::ImageObject>(apples->child(size_t(i)));
      ASSERT_TRUE(apple);
      EXPECT_EQ(apple->path(), "gfx/numbers/apple.png");
      EXPECT_DOUBLE_EQ(apple->width, 80);
      EXPECT_DOUBLE_EQ(apple->height, 71.8);
      EXPECT_DOUBLE_EQ(apple->x, places[size_t(i)].x * 80);
      EXPECT_DOUBLE_EQ(apple->y, places[size_t(i)].y * 71.8);
    }
  }
  // Holds the nb_ frames; the fixture's own sheet is used where a missing numeral is wanted.
  shell::SheetPair numerals;
};

TEST_F(TileMembersTest, PuzzleNumbersShowsExactlyNApplesPlacedByTheirLayout) {
  for (int n = 1; n <= 9; ++n) {
    SCOPED_TRACE(n);
    // With the numeral off both halves hold apples; with it on, the left half shows the numeral's
    // frame and only the right one has apples.
    auto apples = numbersTile(false, n);
    expectApples(apples->leftHalf(), n);
    expectApples(apples->rightHalf(), n);
    auto numeral = numbersTile(true, n);
    expectApples(numeral->rightHalf(), n);
    auto frame = std::dynamic_pointer_cast<pf::ImageObject>(numeral->leftHalf()->content);
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->name, "nb_" + std::to_string(n));
    EXPECT_DOUBLE_EQ(frame->xScale, 0.5);
    clearView();
  }
}

TEST_F(TileMembersTest, HalvesHoldTheirFrameThenTheirContentBesideTheCentre) {
  auto tile = puzzle({120, 160}, {360, 160}, 0.34);
  for (auto& half : {tile->leftHalf(), tile->rightHalf()}) {
    ASSERT_EQ(half->numChildren(), 2u);
    // The frame has to be the first child, so that the content is drawn over it.
    EXPECT_EQ(half->child(0)->name, half->isLeft ? "puzzle_left" : "puzzle_right");
    EXPECT_EQ(half->child(1), half->content);
    EXPECT_DOUBLE_EQ(half->content->x, half->isLeft ? -30 : 30);
    EXPECT_DOUBLE_EQ(half->xScale, 0.34);
    // The half's position is the centre of its frame.
    pf::Bounds b = half->child(0)->contentBounds();
    EXPECT_NEAR((b.xMin + b.xMax) / 2, half->x, 1e-9);
    EXPECT_NEAR((b.yMin + b.yMax) / 2, half->y, 1e-9);
  }
  EXPECT_EQ(tile->child(0), tile->leftHalf());
  EXPECT_EQ(tile->child(1), tile->rightHalf());
  // The burst spans twice the right half's own width by its height, at the tile's scale: 50 stars within it.
  pf::Bounds own = tile->rightHalf()->localBounds();
  ASSERT_EQ(tile->particles->homes().size(), 50u);
  for (const auto& home : tile->particles->homes()) {
    // The homes are offsets from the burst's centre: a span of two widths allows one whole width
    // to either side, a span of one height only half of it up or down.
    EXPECT_LE(std::abs(home.x), own.width() * 0.34);
    EXPECT_LE(std::abs(home.y), own.height() * 0.34 / 2);
  }
  EXPECT_EQ(tile->particles->parent(), nullptr);
}

TEST_F(TileMembersTest, EachMemberStartsWhereItShouldAndGlidesHome) {
  pf::Point l{120, 160}, r{360, 200};
  struct Case {
    const char* member;
    // Crossed means that each half stands at the other's home. Puzzle is built that way,
    // PuzzleNumbers is built at home and swapped as the intro begins, and Puzzle2 does not cross
    // at all.
    bool crossedBuilt, crossedAtIntro;
    pf::Point leftDelta, rightDelta;
  };
  const Case cases[] = {
      {"Puzzle", true, true, {-10, -9}, {-9, -9}},
      {"Puzzle2", false, false, {-10, -10}, {-10, -10}},
      {"PuzzleNumbers", false, true, {-10, -9}, {-9, -9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    pieces::MatchingTilePtr tile;
    std::string m = c.member;
    if (m == "Puzzle")
      tile = place(pieces::Puzzle::create({.tile = tileAt(l, r, 0.34),
                                           .leftPicture = pieces::TilePicture{"gfx/a.png", 50, 50},
                                           .rightPicture = {"gfx/b.png", 50, 50}}));
    else if (m == "Puzzle2")
      tile = place(pieces::Puzzle2::create(
          {.tile = tileAt(l, r, 0.34), .leftItem = {"gfx/a.png", "a"}, .rightItem = {"gfx/b.png", "b"}}));
    else
      tile = place(pieces::PuzzleNumbers::create({.tile = tileAt(l, r, 0.34), .count = 3, .numerals = numerals}));
    auto left = tile->leftHalf(), right = tile->rightHalf();
    // Checks the shadows along with the halves, since they have to keep their offset during the
    // glide too. A delta is half minus shadow before scaling: -10 at scale 0.34 puts the shadow
    // 3.4 to the right.
    auto expectAt = [&](pf::Point lp, pf::Point rp) {
      EXPECT_NEAR(left->x, lp.x, 1e-9);
      EXPECT_NEAR(left->y, lp.y, 1e-9);
      EXPECT_NEAR(right->x, rp.x, 1e-9);
      EXPECT_NEAR(right->y, rp.y, 1e-9);
      EXPECT_NEAR(left->shade->x, left->x - c.leftDelta.x * 0.34, 1e-9);
      EXPECT_NEAR(left->shade->y, left->y - c.leftDelta.y * 0.34, 1e-9);
      EXPECT_NEAR(right->shade->x, right->x - c.rightDelta.x * 0.34, 1e-9);
      EXPECT_NEAR(right->shade->y, right->y - c.rightDelta.y * 0.34, 1e-9);
      EXPECT_DOUBLE_EQ(left->shade->xScale, 0.34);
    };
    EXPECT_FALSE(left->hasTouchListener());
    expectAt(c.crossedBuilt ? r : l, c.crossedBuilt ? l : r);
    // The coords name the home places even while the halves stand crossed.
    EXPECT_DOUBLE_EQ(left->coords.x, l.x);
    EXPECT_DOUBLE_EQ(right->coords.x, r.x);
    host->advance(500);
    expectAt(c.crossedBuilt ? r : l, c.crossedBuilt ? l : r);  // nothing runs before the intro
    tile->activateTrans();
    expectAt(c.crossedAtIntro ? r : l, c.crossedAtIntro ? l : r);
    host->advance(500);
    // Halfway through the 1000 ms the easing gives 1 - 0.5 x 0.5 = 0.75, so the left half is at x
    // 360 - 240 x 0.75 = 180 and the right one at 300.
    if (c.crossedAtIntro) {
      // Three quarters of the way home on the quadratic ease-out.
      expectAt({r.x + (l.x - r.x) * 0.75, r.y + (l.y - r.y) * 0.75},
               {l.x + (r.x - l.x) * 0.75, l.y + (r.y - l.y) * 0.75});
    }
    host->advance(500);
    expectAt(l, r);
    clearView();
  }
}

TEST_F(TileMembersTest, Puzzle2FitsItsPictureInto130By185) {
  res.putPicture("gfx/items/wide.png", 260, 200, {});
  res.putPicture("gfx/items/tall.png", 100, 370, {});
  res.putPicture("gfx/items/small.png", 65, 37, {});
  struct Case {
    const char* img;
    double w, h;
  };
  // The scale is the smaller of 130 / width and 185 / height, even when that enlarges the picture:
  // 260 x 200 gives 0.5 by its width, 100 x 370 gives 0.5 by its height, and 65 x 37 gives 2.
  for (Case c : {Case{"gfx/items/wide.png", 130, 100}, Case{"gfx/items/tall.png", 50, 185},
                 Case{"gfx/items/small.png", 130, 74}}) {
    SCOPED_TRACE(c.img);
    auto tile = puzzle2({c.img, "item"});
    for (auto& half : {tile->leftHalf(), tile->rightHalf()}) {
      auto picture = std::dynamic_pointer_cast<pf::ImageObject>(half->content);
      ASSERT_TRUE(picture);
      EXPECT_EQ(picture->path(), c.img);
      EXPECT_DOUBLE_EQ(picture->width * picture->xScale, c.w);
      EXPECT_DOUBLE_EQ(picture->height * picture->yScale, c.h);
    }
    clearView();
  }
}

TEST_F(TileMembersTest, MissingPicturesAndFramesFallBackWithOneConsoleLineEach) {
  auto tile = puzzle2({"gfx/items/none.png", "none"});
  ASSERT_TRUE(tile->leftHalf()->content);
  // Both halves ask for the same missing file, yet it may be reported only once.
  int lines = 0;
  for (const auto& l : host->console())
    if (l.find("gfx/items/none.png") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
  // The fixture's sheet has no nb_4, so the left half stays without content, and the tile still
  // has to be playable.
  auto noFrame = place(
      pieces::PuzzleNumbers::create({.tile = tileAt({120, 160}, {360, 160}, 0.85), .count = 4, .numerals = sheet}));
  EXPECT_EQ(noFrame->leftHalf()->content, nullptr);
  EXPECT_TRUE(host->consoleHas("nb_4"));
  start(noFrame);
  // The offset of 130 across and 10 down lies inside the window of 42.5 to 173.4 at scale 0.85.
  dropAt(noFrame->rightHalf(), {250, 170});
  host->advance(400);
  EXPECT_TRUE(noFrame->joined());
}

TEST_F(TileMembersTest, Puzzle2BurstsTwelveUnitsRightOfItsLeftHalfAtThreeTenths) {
  auto tile = puzzle2({"gfx/items/none.png", "none"}, 0.34);
  start(tile);
  // The offset of 40 across and 5 down is inside the window of 17 to 69.36. The burst then stands
  // at x 132, where a Puzzle of this scale would have it at 128.
  dropAt(tile->rightHalf(), {160, 165});
  host->advance(400);
  ASSERT_TRUE(tile->joined());
  EXPECT_NEAR(tile->particles->x, tile->leftHalf()->x + 12, 1e-9);
  EXPECT_DOUBLE_EQ(tile->particles->y, tile->leftHalf()->y);
  EXPECT_DOUBLE_EQ(tile->rightHalf()->shade->x, tile->rightHalf()->x + 10 * 0.34);
}

}  // namespace
}  // namespace tiletest
