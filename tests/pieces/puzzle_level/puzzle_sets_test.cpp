/*
 * Checks the puzzle sets read from the resource tree: the fixed sets, the pools that random sets
 * are drawn from, and the drawing itself. SetUp parses the real data file afresh for each test, so
 * a pool reordered by one test does not reach the next. A key such as "sports1" names a fixed set,
 * while a category followed by F, as in "animalF", draws from that category's pool. The random
 * tests seed the shared generator themselves, which makes their results repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "assets/resource_tree.h"
#include "pieces/puzzle_sets.h"
#include "pieces/tile_rows.h"
#include "platform/random.h"
#include "shell/app_state.h"

namespace {

using pieces::PuzzleItem;
using pieces::PuzzlePool;
using pieces::PuzzleSets;

class PuzzleSetsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The pools point into the app's progress records, and the tests compare those addresses, so
    // the state is put in order before the sets are loaded.
    shell::app().reset();
    REQUIRE_RESOURCES();
    std::string why;
    // Both steps write their reason for failing into why, and the asserts stop before an empty
    // result is used.
    auto data = pf::decodeJson(assets_test::readFile(assets_test::resources() / PuzzleSets::kFile), &why);
    ASSERT_TRUE(data) << why;
    auto loaded = PuzzleSets::fromJson(*data, &why);
    ASSERT_TRUE(loaded) << why;
    sets = std::move(*loaded);
  }
  PuzzleSets sets;
};

// The category is not always the game's key: "animal" belongs to animals, "vehicle" to vehicles
// and "shapes" to shapes2. A new category needs a row here and a new total below.
TEST_F(PuzzleSetsTest, EveryCategoryHasItsSetsItsPoolItsGameAndItsWayBack) {
  struct Case {
    const char* category;
    int fixedSets;
    size_t poolSize;
    shell::GameKey matter;
    const char* returnScene;
  };
  const Case cases[] = {{"sports", 5, 15, shell::GameKey::sports, "views.SceneSports"},
                        {"music", 5, 15, shell::GameKey::music, "views.SceneMusic"},
                        {"animal", 5, 15, shell::GameKey::animals, "views.SceneAnimals"},
                        {"vehicle", 5, 15, shell::GameKey::vehicles, "views.SceneVehicles"},
                        {"shapes", 2, 22, shell::GameKey::shapes2, "views.SceneShapes2"}};
  size_t fixedTotal = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.category);
    PuzzlePool* pool = sets.pool(c.category);
    ASSERT_NE(pool, nullptr);
    EXPECT_EQ(pool->items.size(), c.poolSize);
    EXPECT_EQ(pool->matter, &shell::app().progress(c.matter));
    EXPECT_EQ(pool->returnScene, c.returnScene);
    // A set keeps one of each name, so it comes out smaller than the pool if two items share a
    // name.
    std::set<std::string> names;
    for (const auto& item : pool->items) names.insert(item.name);
    EXPECT_EQ(names.size(), c.poolSize) << "an item twice in the pool";
    for (int i = 1; i <= c.fixedSets; ++i) {
      const pieces::PuzzleSet* set = sets.fixedSet(c.category + std::to_string(i));
      ASSERT_NE(set, nullptr) << i;
      EXPECT_EQ(set->matter, pool->matter);
      EXPECT_EQ(set->category, c.category);
      ++fixedTotal;
    }
  }
  // Equal totals mean that no fixed set exists beyond those looked up above. The 22 is four
  // categories of 5 plus 2 for shapes, and it also catches a row lost from the table.
  EXPECT_EQ(sets.fixedSets().size(), fixedTotal);
  EXPECT_EQ(fixedTotal, 22u);
}

// Name and picture are compared separately because neither can be worked out from the other:
// "icehockey" is shown by "ice hockey.png", and "badminton" by "Baminton.png". The spelling must
// match the data exactly.
TEST_F(PuzzleSetsTest, ItemsSpeakByTheirVoiceKeysAndShowTheirOddlyNamedPictures) {
  struct Case {
    const char* set;
    int slot;  // 0 a, 1 b, 2 c
    PuzzleItem item;
  };
  const Case cases[] = {
      {"sports1", 2, {"gfx/sports/ice hockey.png", "icehockey"}},
      {"sports2", 2, {"gfx/sports/beach_volleyball.png", "volleyball"}},
      {"sports5", 0, {"gfx/sports/Baminton.png", "badminton"}},
      {"music4", 1, {"gfx/music/French horn.png", "frenchhorn"}},
      {"vehicle2", 0, {"gfx/vehicles/rocket_with astronaut.png", "rocket"}},
      {"shapes2", 2, {"gfx/shapes2/TriangleIntro.png", "TriangleIntro"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    const pieces::PuzzleSet* set = sets.fixedSet(c.set);
    ASSERT_NE(set, nullptr);
    const PuzzleItem& got = c.slot == 0 ? set->a : c.slot == 1 ? set->b : set->c;
    EXPECT_EQ(got.name, c.item.name);
    EXPECT_EQ(got.img, c.item.img);
  }
  // The shapes pool holds nothing of a fixed set; its crown and house speak as the old pictures.
  PuzzlePool* shapes = sets.pool("shapes");
  ASSERT_NE(shapes, nullptr);
  // Both must match in the same item; the name and the picture found in two different items do not
  // count.
  auto has = [&](const std::string& name, const std::string& img) {
    return std::any_of(shapes->items.begin(), shapes->items.end(),
                       [&](const PuzzleItem& i) { return i.name == name && i.img == img; });
  };
  EXPECT_TRUE(has("crown_old", "gfx/shapes2/crown.png"));
  EXPECT_TRUE(has("house_old", "gfx/shapes2/house.png"));
  EXPECT_TRUE(has("mountain", "gfx/shapes2/Tmountain.png"));
}

// Repeats the draw by hand on a copy and expects the same order. With 15 items, the first number
// is from 1 to 15 and swaps with the last place, the second from 1 to 14 with the place before it,
// the third from 1 to 13. The last three places then become a, b and c.
TEST_F(PuzzleSetsTest, DrawSwapsFromTheEndAndTheNextDrawStartsFromTheOrderLeft) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    SCOPED_TRACE(seed);
    PuzzlePool* pool = sets.pool("animal");
    ASSERT_NE(pool, nullptr);
    for (int visit = 0; visit < 3; ++visit) {
      // Copied before choose() reorders the pool. Later visits start from the order left by the
      // one before, not from the file's order.
      std::vector<PuzzleItem> expected = pool->items;
      int n = int(expected.size());
      pf::random().seed(seed + uint32_t(visit));
      for (int i = 0; i < 3; ++i) {
        int r = pf::random().range(1, n - i);
        std::swap(expected[size_t(r - 1)], expected[size_t(n - i - 1)]);
      }
      // The same seed again, so choose() meets the numbers just used above. An extra random call
      // inside it would break the match.
      pf::random().seed(seed + uint32_t(visit));
      const pieces::PuzzleSet* set = sets.choose("animalF");
      // The drawn set is the pool object itself, so the next draw from this category overwrites a,
      // b and c.
      ASSERT_EQ(set, pool);
      for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(pool->items[i].name, expected[i].name) << i;
      EXPECT_EQ(set->a.name, expected[size_t(n - 1)].name);
      EXPECT_EQ(set->b.name, expected[size_t(n - 2)].name);
      EXPECT_EQ(set->c.name, expected[size_t(n - 3)].name);
      EXPECT_NE(set->a.name, set->b.name);
      EXPECT_NE(set->b.name, set->c.name);
      EXPECT_NE(set->a.name, set->c.name);
    }
  }
  // A number with no fixed set and a category with no pool both give null.
  EXPECT_EQ(sets.choose("animal9"), nullptr);
  EXPECT_EQ(sets.choose("planetsF"), nullptr);
}

// Three rows have 3 * 2 * 1 = 6 orders, and 200 seeds must bring up each of them, so a draw that
// favours a fixed order fails too. Sorting works on a copy to keep the drawn order for seen.
TEST_F(PuzzleSetsTest, RowsAreAlwaysAnOrderOfOneTwoThree) {
  std::set<std::vector<int>> seen;
  for (uint32_t seed = 0; seed < 200; ++seed) {
    pf::random().seed(seed);
    auto rows = pieces::drawRowOrder(3);
    auto sorted = rows;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3}));
    seen.insert(rows);
  }
  EXPECT_EQ(seen.size(), 6u);
}

}  // namespace
