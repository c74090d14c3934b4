/*
 * Runs the whole app through the fixture, opening games from the shelf and reading back its state
 * as JSON, to show that navigation and stored progress reach that state.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "shell/game_progress.h"
#include "shell/game_scene_names.h"
#include "support/app_fixture.h"

namespace {

class AppFixtureTest : public apptest::AppFixture {};

// Each shelf button opens its game from the menu, wherever it sits on the shelf, and home comes back.
TEST_F(AppFixtureTest, OpensEveryGameFromTheShelfAndGoesHome) {
  start({.device = "iphone4"});
  for (shell::GameKey key : shell::kShelfOrder) {
    std::string k(shell::keyName(key));
    SCOPED_TRACE(k);
    openGame(k);
    EXPECT_EQ(state()["scene"], shell::gameSceneName(k));
    goHome();
  }
  EXPECT_TRUE(leftoversAtHome().empty());
}

TEST_F(AppFixtureTest, StateAnswersTheFlagsAndTheStoredProgress) {
  // Written before start(), so that the app finds it when it starts.
  writeUserData({{"dataVersion", "2.0"}, {"isSound", true}, {"isLector", false}, {"isMusic", true}, {"isAds", true},
                 {"colorsProgress", "red"}, {"numbersCompleted", 25}});
  start({.edition = "ADS"});
  nlohmann::json s = state();
  EXPECT_EQ(s["isSound"], true);
  EXPECT_EQ(s["isLector"], false);
  EXPECT_EQ(s["adsActive"], true);
  EXPECT_EQ(s["progress"]["colors"]["lvl"], "red");
  EXPECT_EQ(s["progress"]["numbers"]["completed"], 25);
  // Nothing was stored for tracing, so its level is null and not a zero or an empty text.
  EXPECT_TRUE(s["progress"]["tracing"]["lvl"].is_null());
  EXPECT_EQ(s["scene"], "SceneMainMenu");
  EXPECT_EQ(s["overlay"], "");

  // Only the edition differs from the first start, so the edition alone turns the adverts off,
  // even with isAds stored as true.
  start({.edition = "FULL"});
  EXPECT_EQ(state()["adsActive"], false) << "the full edition shows no adverts";
}

}  // namespace
