#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_native_services.h"
#include "shell/ads_controller.h"
#include "shell/app_state.h"
#include "shell/scene_mid_game.h"
#include "shell/settings.h"
#include "../startup/shell_fixture.h"

namespace {

using shell::app;

// A game that fills the screen with one touchable area and opens the overlay on demand.
struct Game : pf::Scene {
  // The area is 480 x 320 around its centre (240, 160). It counts presses alone, so a whole tap
  // adds one, and it takes each touch that reaches it.
  void onCreate() override {
    auto area = pf::RectObject::create(480, 320, pf::Color{40, 120, 40, 255});
    area->setPosition(240, 160);
    area->setTouchListener([this](const pf::TouchEvent& e) {
      if (e.phase == pf::TouchPhase::Began) ++touches;
      return true;
    });
    view()->insert(area);
  }
  int touches = 0;
};

struct Menu : pf::Scene {};

class MidGameTest : public shelltest::ShellHostTest {
 protected:
  // isAds is true for both editions, so the tests tell them apart by AppType alone.
  void start(const std::string& edition) {
    startHost();
    shell::settings() = shell::Settings{};
    shell::settings().AppType = edition;
    app().isAds = true;
    app().AdsController = std::make_unique<shell::AdsController>();
    shell::registerMidGameScene();
    pf::scenes().registerScene("views.SceneGame", [this] { return game; });
    pf::scenes().registerScene("SceneMainMenu", [] { return std::make_shared<Menu>(); });
    pf::scenes().purgePreviousOnChange = true;
    pf::scenes().changeScene("views.SceneGame");
    host->frames(1);
  }
  // Without a next action nextFunc stays empty. The wait covers the 200 ms fade.
  void open(bool withNext) {
    shell::OverlayParams p;
    p.resetFunc = [this] { ++resets; };
    if (withNext) p.nextFunc = [this] { ++nexts; };
    pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false, p);
    host->advance(250);
  }
  // Lists the adverts shown since the last call as type@milliseconds and then clears the log, so
  // calling it twice in a row gives an empty second list.
  std::vector<std::string> adverts() {
    std::vector<std::string> out;
    auto& rec = dynamic_cast<pf::RecordingAdvertService&>(*host->services().adverts);
    for (auto& e : rec.log())
      if (e.op == "show") out.push_back(e.type + "@" + std::to_string(int(e.timeMs)));
    rec.clearLog();
    return out;
  }
  // Finds the picture inside a button. The button itself, with its scale, visibility and listener,
  // is the picture's parent.
  pf::Point centre(const std::string& picture) {
    auto obj = host->find(picture);
    if (!obj) return {};
    auto b = obj->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tapOn(const std::string& picture) {
    pf::Point p = centre(picture);
    host->tap(p.x, p.y);
  }
  void TearDown() override {
    // Settings are shared by the whole process, so the edition must not carry over into another
    // test.
    shell::settings() = shell::Settings{};
    ShellHostTest::TearDown();
  }
  // Kept here so that a test can read the touch count of the very object the scene manager runs.
  std::shared_ptr<Game> game = std::make_shared<Game>();
  int resets = 0, nexts = 0;
};

TEST_F(MidGameTest, AtACheckpointInTheAdEditionAdvertsComeOnOpenOnNextAndTwelveSecondsLater) {
  start("ADS");
  open(true);
  // The stamp of 16 ms lies well before the end of the 200 ms fade: the advert comes with the
  // opening, not after it.
  EXPECT_EQ(adverts(), (std::vector<std::string>{"interstitial@16"}));
  // Where the other edition has it: raised, it ran into the logo and under the remove-ads button.
  EXPECT_NEAR(centre("next.png").y, 160 + 80, 1e-6);
  ASSERT_NE(host->find("en_remove_ads_btn.png"), nullptr);
  // The banner's twelve seconds are counted from the tap on next.
  double t0 = host->now();
  tapOn("next.png");
  EXPECT_EQ(nexts, 1);
  EXPECT_EQ(resets, 0);
  host->frames(1);
  EXPECT_EQ(pf::scenes().overlayName(), "");
  auto shown = adverts();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].substr(0, 12), "interstitial");
  // Home in the meantime does not stop the banner.
  pf::scenes().changeScene("SceneMainMenu");
  // Takes off the time already spent and stops 100 ms short of the twelve seconds; the 200 ms
  // after that cross the mark.
  host->advance(12000 - (host->now() - t0) - 100);
  EXPECT_TRUE(adverts().empty());
  host->advance(200);
  auto later = adverts();
  ASSERT_EQ(later.size(), 1u);
  EXPECT_EQ(later[0].substr(0, 6), "banner");
}

TEST_F(MidGameTest, AtTheEndOfAGameThereIsNoNextAndNoInterstitial) {
  start("ADS");
  open(false);
  EXPECT_TRUE(adverts().empty());
  auto next = host->find("next.png");
  ASSERT_NE(next, nullptr);
  // The button still exists at the end of a game, but it is hidden and takes no touches.
  EXPECT_FALSE(next->parent()->isVisible);
  EXPECT_FALSE(next->parent()->hasTouchListener());
  tapOn("replay.png");
  EXPECT_EQ(resets, 1);
  host->frames(1);
  EXPECT_EQ(pf::scenes().overlayName(), "");
}

TEST_F(MidGameTest, OutsideTheAdEditionNoRemoveAdsAndNextLower) {
  start("FULL");
  open(true);
  EXPECT_EQ(host->find("en_remove_ads_btn.png"), nullptr);
  EXPECT_NEAR(centre("next.png").y, 160 + 80, 1e-6);
  tapOn("next.png");
  // Past the twelve-second mark, so a delayed banner would have been logged by now.
  host->advance(13000);
  EXPECT_TRUE(adverts().empty());
  EXPECT_EQ(nexts, 1);
}

TEST_F(MidGameTest, HomeCallsNeitherActionAndTakesTheOverlayAway) {
  start("ADS");
  open(true);
  tapOn("home.png");
  host->advance(300);
  // Going home is neither a replay nor a next, so the game's actions must both stay uncalled.
  EXPECT_EQ(resets + nexts, 0);
  EXPECT_EQ(pf::scenes().currentSceneName(), "SceneMainMenu");
  EXPECT_EQ(pf::scenes().overlayName(), "");
}

TEST_F(MidGameTest, TouchesThatMissTheButtonsReachTheGame) {
  start("ADS");
  open(true);
  // This point is clear of the buttons. The overlay has to let such a touch through, while a touch
  // on one of its buttons must stop there.
  host->tap(20, 20);
  EXPECT_EQ(game->touches, 1);
  tapOn("replay.png");
  EXPECT_EQ(game->touches, 1);
}

TEST_F(MidGameTest, NextPulsesBetweenItsScalesAndStillActsWhileHeld) {
  start("FULL");
  open(true);
  auto button = host->find("next.png")->parent();
  host->advance(500);  // the first rise starts from the base scale
  // Both start outside the pulse's range, so the first frame replaces them.
  double lo = 1, hi = 0;
  for (int i = 0; i < 120; ++i) {
    host->frames(1);
    lo = std::min(lo, button->xScale);
    hi = std::max(hi, button->xScale);
  }
  EXPECT_NEAR(lo, 0.65, 0.01);
  EXPECT_NEAR(hi, 0.75, 0.01);
  pf::Point p = centre("next.png");
  host->touch(1, pf::TouchPhase::Began, p.x, p.y);
  host->frames(5);
  EXPECT_GT(button->xScale, 0.6);  // the pulse, not the press, sets the scale
  host->touch(1, pf::TouchPhase::Ended, p.x, p.y);
  // The action runs on release, even though the pulse kept changing the button's size under the
  // finger.
  EXPECT_EQ(nexts, 1);
}

// Next and replay are the game's own actions: what they start is the game's, and runs on once the
// overlay has gone.
TEST_F(MidGameTest, WhatNextAndReplayStartRunsOnAfterTheOverlay) {
  start("FULL");
  int ticks = 0;
  for (const char* button : {"next.png", "replay.png"}) {
    SCOPED_TRACE(button);
    shell::OverlayParams p;
    // Ten ticks 100 ms apart take 1000 ms, so a timer stopped along with the overlay would fall
    // short of ten in the 1100 ms allowed.
    p.resetFunc = p.nextFunc = [&ticks] { pf::timers().performWithDelay(100, [&ticks] { ++ticks; }, 10); };
    pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false, p);
    host->advance(250);
    ticks = 0;
    tapOn(button);
    host->advance(1100);
    EXPECT_EQ(pf::scenes().overlayName(), "");
    EXPECT_EQ(ticks, 10);
  }
}

TEST_F(MidGameTest, RemoveAdsOpensThePaidEdition) {
  start("ADS");
  open(true);
  tapOn("en_remove_ads_btn.png");
  auto& rec = dynamic_cast<pf::RecordingNativeServices&>(*host->services().native);
  EXPECT_EQ(rec.openedUrls(), (std::vector<std::string>{shell::settings().FullAppUrl}));
}

}  // namespace
