#include <gtest/gtest.h>

#include "colors_fixture.h"

namespace colorstest {
namespace {

class ColorsScriptedChild : public ColorsTest {};

// A child from a first start plays all fifteen levels: each single colour by touching the screen and
// joining its pair, each triple and random level by joining its three pairs, going on from every
// overlay. After every level the stored place is the next level and the share is the level's.
TEST_F(ColorsScriptedChild, PlaysAllFifteenLevelsFromAFreshStart) {
  start({.device = "iphone5"});
  openGame("colors");
  for (size_t i = 0; i < views::kColorLevels.size(); ++i) {
    const auto& level = views::kColorLevels[i];
    SCOPED_TRACE(std::string(level.name));
    double begin = host().now();
    if (level.kind == views::ColorLevelKind::SingleColour) {
      ASSERT_TRUE(waitFor([&] { return isShown(find(std::string(level.name) + "Splash.png")); }, 3000));
      advance(1000);
      tap(emptySpot());
      ASSERT_TRUE(waitFor([&] { return tiles().size() == 1 && isShown(tiles()[0]); }, 10000));
    } else {
      ASSERT_TRUE(waitFor([&] { return tiles().size() == 3 && isShown(tiles()[0]); }, 4000));
    }
    advance(1100);  // the halves' glide home
    auto pairs = tiles();
    for (auto& t : pairs) join(t);
    for (auto& t : pairs) ASSERT_TRUE(t->joined()) << t->name << " did not join";

    auto end = views::afterColorLevel(level.name);
    EXPECT_EQ(storedProgress("colors")["lvl"], end.next);
    EXPECT_NEAR(storedCompleted(), (i + 1) * 100.0 / 15, 1e-6);
    advance(3200);
    // Three pairs earn a fanfare and praise; a single pair neither.
    EXPECT_EQ(playsOf("audio/common/PuzzleDone.mp3", begin).size(), level.kind == views::ColorLevelKind::SingleColour ? 0u : 1u);
    if (!end.checkpoint) continue;
    ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }, 3000));
    auto next = find("ButtonBuy:next.png");
    ASSERT_TRUE(next);
    if (!end.hasNext) {
      EXPECT_FALSE(isShown(next)) << "the last level's overlay offers no next";
      break;
    }
    tapOn("ButtonBuy:next.png");
    ASSERT_TRUE(waitFor([&] { return overlay().empty(); }, 1000));
  }
  EXPECT_EQ(storedProgress("colors")["lvl"], "yellow");
  EXPECT_NEAR(storedCompleted(), 100, 1e-6);
}

}  // namespace
}  // namespace colorstest
