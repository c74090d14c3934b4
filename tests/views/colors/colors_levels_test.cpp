/*
 * Checks the rules of the colours game without running the app: which level follows which, what a
 * level name counts as, how large pictures are drawn and how random levels are composed. Tests of
 * the level order, names and colours read the game's own data files, while those of sizes and rows
 * need only constants. The random tests seed their generators themselves, so a failing run can be
 * repeated.
 */
#include "views/colors_levels.h"

#include <gtest/gtest.h>

#include <set>

#include "pieces/tile_rows.h"
#include "assets/resource_tree.h"

namespace views {
namespace {

// The game's levels as the data gives them.
ColorLevels dataLevels() {
  return ColorLevels::fromJson(assets_test::readJson(assets_test::resources() / "data/levelSequences.json"),
                               assets_test::readJson(assets_test::resources() / "data/colorPictures.json"));
}

TEST(ColorLevels, EachFinishedLevelLeadsToItsFollower) {
  REQUIRE_RESOURCES();
  const ColorLevels levels = dataLevels();
  ASSERT_EQ(levels.count(), 15);
  struct Case {
    const char* finished;
    const char* next;
    bool checkpoint, hasNext;
    const char* replay;
  };
  // A checkpoint's replay goes back to the start of its block: ybr closes yellow, blue and red, so
  // it replays from yellow, while a random level replays itself. After rand3 the next level wraps
  // to yellow, yet hasNext is false.
  const Case cases[] = {
      {"yellow", "blue", false, true, ""},     {"blue", "red", false, true, ""},
      {"red", "ybr", false, true, ""},         {"ybr", "orange", true, true, "yellow"},
      {"orange", "green", false, true, ""},    {"green", "purple", false, true, ""},
      {"purple", "ogp", false, true, ""},      {"ogp", "brown", true, true, "orange"},
      {"brown", "black", false, true, ""},     {"black", "white", false, true, ""},
      {"white", "bbw", false, true, ""},       {"bbw", "rand1", true, true, "brown"},
      {"rand1", "rand2", true, true, "rand1"}, {"rand2", "rand3", true, true, "rand2"},
      {"rand3", "yellow", true, false, "rand3"},
      // A stored name outside the table played as a random level, and ends as the first of them.
      {"purpel", "rand2", true, true, "rand1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.finished);
    auto end = levels.after(c.finished);
    EXPECT_EQ(end.next, c.next);
    EXPECT_EQ(end.checkpoint, c.checkpoint);
    EXPECT_EQ(end.hasNext, c.hasNext);
    if (c.checkpoint) {
      EXPECT_EQ(end.replay, c.replay);
    }
  }
}

TEST(ColorLevels, NamesOutsideTheTablePlayAsARandomLevel) {
  REQUIRE_RESOURCES();
  const ColorLevels levels = dataLevels();
  struct Case {
    const char* name;
    ColorLevelKind kind;
    int position;
  };
  // Positions count from 1 in playing order, and twelve levels come before rand1, which makes it
  // 13. Unknown names share that position, and the match is case-sensitive, so Yellow is unknown
  // too.
  const Case cases[] = {{"yellow", ColorLevelKind::SingleColour, 1}, {"ogp", ColorLevelKind::Triple, 8},
                        {"white", ColorLevelKind::SingleColour, 11}, {"rand3", ColorLevelKind::Random, 15},
                        {"random", ColorLevelKind::Random, 13},      {"", ColorLevelKind::Random, 13},
                        {"Yellow", ColorLevelKind::Random, 13}};
  for (const auto& c : cases) {
    EXPECT_EQ(levels.kind(c.name), c.kind) << c.name;
    EXPECT_EQ(levels.position(c.name), c.position) << c.name;
  }
}

TEST(ColorLevels, DrawnSizesDependOnColourPictureAndPlace) {
  struct Case {
    const char* colour;
    int picture;
    ColorShowing where;
    double scale;
  };
  // All three inputs matter: blue's picture 4 is drawn at 0.35 in a single pair but at 1/3 in its
  // introduction, and the red splash is introduced at 2/9 where the yellow one gets 1/3.
  const Case cases[] = {
      {"yellow", kSplash, ColorShowing::Introduction, 1.0 / 3}, {"yellow", kGlow, ColorShowing::Introduction, 1.0 / 3},
      {"yellow", kSplash, ColorShowing::SinglePair, 1.0 / 3},   {"red", kSplash, ColorShowing::Introduction, 2.0 / 9},
      {"white", kGlow, ColorShowing::Introduction, 2.0 / 9},    {"blue", kSplash, ColorShowing::SinglePair, 2.0 / 9},
      {"blue", 4, ColorShowing::SinglePair, 0.35},              {"blue", 4, ColorShowing::Introduction, 1.0 / 3},
      {"blue", 4, ColorShowing::Random, 1.0 / 3},               {"yellow", kSplash, ColorShowing::Random, 1.0 / 6},
      {"black", kSplash, ColorShowing::Random, 1.0 / 6},        {"green", 3, ColorShowing::Triple, 1.0 / 3},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(drawnScale(c.colour, c.picture, c.where), c.scale) << c.colour << " " << c.picture;
}

TEST(ColorLevels, RandomPairsNeverRepeatAColourOrAPictureWithinAPair) {
  REQUIRE_RESOURCES();
  const ColorLevels levels = dataLevels();
  ASSERT_EQ(levels.colours().size(), 9u);
  std::set<std::string> coloursSeen;
  std::set<int> picturesSeen;
  // The rules within a level are checked for each seed, while the two outer sets gather over all
  // seeds to show that every colour and picture can come up.
  for (uint32_t seed = 1; seed <= 400; ++seed) {
    pf::Random random;
    random.seed(seed);
    auto pairs = drawRandomPairs(random, levels.colours());
    std::set<std::string> colours;
    for (const auto& p : pairs) {
      EXPECT_TRUE(levels.isColour(p.colour)) << p.colour;
      colours.insert(p.colour);
      coloursSeen.insert(p.colour);
      EXPECT_NE(p.left, p.right) << "seed " << seed;
      for (int n : {p.left, p.right}) {
        EXPECT_TRUE(n >= 1 && n <= 4) << n;
        picturesSeen.insert(n);
      }
    }
    EXPECT_EQ(colours.size(), 3u) << "seed " << seed;
  }
  EXPECT_EQ(coloursSeen.size(), 9u);
  EXPECT_EQ(picturesSeen, (std::set<int>{1, 2, 3, 4}));
}

TEST(ColorLevels, TriplePlacesAreShuffledRowsWithSmallInsets) {
  const double w = 568, h = 320;
  for (uint32_t seed = 1; seed <= 200; ++seed) {
    pf::Random random;
    random.seed(seed);
    auto places = *pieces::layTileRows({.width = w, .height = h}, random);
    ASSERT_EQ(places.size(), 3u);
    std::set<double> leftYs, rightYs;
    for (const auto& p : places) {
      // An inset is 90 plus a draw from 1 to 50. At width 568 the right tiles therefore lie
      // between 428 and 477.
      EXPECT_TRUE(p.l.x >= 91 && p.l.x <= 140) << p.l.x;
      EXPECT_TRUE(p.r.x >= w - 140 && p.r.x <= w - 91) << p.r.x;
      leftYs.insert(p.l.y);
      rightYs.insert(p.r.y);
      EXPECT_TRUE(p.active);
    }
    // The rows lie at about 56.67, 163.33 and 270. Sets compare doubles exactly, so rearranging
    // this arithmetic could change a last bit and fail the test.
    const std::set<double> rows{h / 6 * 2 * 1 - 50, h / 6 * 2 * 2 - 50, h / 6 * 2 * 3 - 50};
    EXPECT_EQ(leftYs, rows) << "seed " << seed;
    EXPECT_EQ(rightYs, rows) << "seed " << seed;
  }
}

// The draws come in one order: colours, then each pair's pictures, then the rows, then the insets pair
// by pair, so a seeded run always lays out the same level.
TEST(ColorLevels, ARandomLevelDrawsInItsOrder) {
  REQUIRE_RESOURCES();
  const std::vector<std::string> colours = dataLevels().colours();
  EXPECT_EQ(colours, (std::vector<std::string>{"yellow", "blue", "red", "orange", "green", "purple", "brown", "black",
                                               "white"}))
      << "the colours in the order they are played";
  // Equal seeds give equal streams: a runs through the real code while b is stepped by hand in the
  // expected order. One draw more or less on either side shifts everything after it.
  pf::Random a, b;
  a.seed(77);
  b.seed(77);
  auto pairs = drawRandomPairs(a, colours);
  auto places = *pieces::layTileRows({.width = 568, .height = 320}, a);

  // A rejected draw uses up the stream as well, so choosing among the free values instead would
  // put b out of step.
  auto other = [&b](int n, std::initializer_list<int> taken) {
    int v = b.range(1, n);
    while (std::find(taken.begin(), taken.end(), v) != taken.end()) v = b.range(1, n);
    return v;
  };
  int c1 = b.range(1, 9), c2 = other(9, {c1}), c3 = other(9, {c1, c2});
  EXPECT_EQ(pairs[0].colour, colours[size_t(c1 - 1)]);
  EXPECT_EQ(pairs[1].colour, colours[size_t(c2 - 1)]);
  EXPECT_EQ(pairs[2].colour, colours[size_t(c3 - 1)]);
  for (const auto& p : pairs) {
    int l = b.range(1, 4);
    EXPECT_EQ(p.left, l);
    EXPECT_EQ(p.right, other(4, {l}));
  }
  // Only two rows a side are drawn. The third is 6 minus both, as 1 + 2 + 3 = 6: after 3 and 1 it
  // is row 2.
  int l1 = b.range(1, 3), l2 = other(3, {l1});
  int r1 = b.range(1, 3), r2 = other(3, {r1});
  EXPECT_DOUBLE_EQ(places[0].l.y, 320.0 / 3 * l1 - 50);
  EXPECT_DOUBLE_EQ(places[1].l.y, 320.0 / 3 * l2 - 50);
  EXPECT_DOUBLE_EQ(places[2].l.y, 320.0 / 3 * (6 - l1 - l2) - 50);
  EXPECT_DOUBLE_EQ(places[0].r.y, 320.0 / 3 * r1 - 50);
  EXPECT_DOUBLE_EQ(places[1].r.y, 320.0 / 3 * r2 - 50);
  for (const auto& p : places) {
    // These checks advance b, so the left inset must be compared before the right one.
    EXPECT_DOUBLE_EQ(p.l.x, 90 + b.range(1, 50));
    EXPECT_DOUBLE_EQ(p.r.x, 568 - 90 - b.range(1, 50));
  }
}

}  // namespace
}  // namespace views
