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
  const views::ColorLevels& levels = apptest::play::colorLevels();
  ASSERT_EQ(levels.count(), 15);
  for (size_t i = 0; i < levels.names().size(); ++i) {
    const std::string& level = levels.names()[i];
    SCOPED_TRACE(level);
    double begin = host().now();
    const bool single = levels.kind(level) == views::ColorLevelKind::SingleColour;
    if (single) { ASSERT_TRUE(waitFor([&] { return isShown(find(level + "Splash.png")); }, 3000)); }
    finishLevel(single);
    if (HasFatalFailure()) return;
    const double joined = host().now();  // the last join ended 100 ms ago

    auto end = levels.after(level);
    EXPECT_EQ(storedProgress("colors")["lvl"], end.next);
    EXPECT_NEAR(storedCompleted(), (i + 1) * 100.0 / 15, 1e-6);
    advance(3200);
    // Three pairs earn a fanfare at 1 s and praise at 3 s; a single pair neither.
    auto fanfare = playsOf("audio/common/PuzzleDone.mp3", begin);
    std::vector<double> praise;
    for (const auto& e : audioLog())
      if (e.op == "play" && e.timeMs >= begin && e.path.rfind("audio/common/Praise", 0) == 0) praise.push_back(e.timeMs);
    ASSERT_EQ(fanfare.size(), single ? 0u : 1u);
    ASSERT_EQ(praise.size(), single ? 0u : 1u);
    if (!single) {
      EXPECT_NEAR(fanfare[0], joined + 900, 120);
      EXPECT_NEAR(praise[0], joined + 2900, 120);
    }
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
    auto home = findAllNamed("ButtonBuy:home.png");
    ASSERT_EQ(home.size(), 1u);
    EXPECT_TRUE(isShown(home[0]) && home[0]->isVisible) << "the home button is back with the overlay gone";
  }
  EXPECT_EQ(storedProgress("colors")["lvl"], "yellow");
  EXPECT_NEAR(storedCompleted(), 100, 1e-6);
}

}  // namespace
}  // namespace colorstest
