#include <gtest/gtest.h>

#include "platform/engine.h"
#include "platform/shapes.h"
#include "shell/app_state.h"
#include "shell/game_scene.h"
#include "shell/scene_mid_game.h"
#include "support/app_fixture.h"

namespace {

// A game that keeps a repeating timer and a fading star running at every moment, and removes what it
// faded out its own way.
struct BusyGame : shell::GameScene {
  BusyGame() : GameScene(shell::GameKey::shapes) {}
  using GameScene::appear;
  using GameScene::onEachFrame;
  void removeFaded(const pf::ObjectPtr& obj) override {
    removedByGame.push_back(obj);
    obj->removeSelf();
  }
  void onCreate() override {
    makeHomeButton(pf::display().contentWidth() - 30, pf::display().contentHeight() - 30, kHomeAtQuarter);
  }
  void onEnter() override {
    GameScene::onEnter();
    later(100, [this] { ++ticks; }, 0);
    star = pf::RectObject::create(20, 20);
    view()->insert(star);
    disappear(star, 1000);
  }
  int ticks = 0;
  pf::ObjectPtr star;
  std::vector<pf::ObjectPtr> removedByGame;
};

class GameSceneTest : public apptest::AppFixture {
 protected:
  void enterGame() {
    pf::scenes().registerScene("BusyGame", [this] { return game; });
    pf::scenes().changeScene("BusyGame", pf::Effect::Fade, 200);
    ASSERT_TRUE(waitForScene("BusyGame"));
  }
  std::shared_ptr<BusyGame> game = std::make_shared<BusyGame>();
};

// However the child leaves (home button, back key, the overlay's home), nothing the game started
// keeps running and the game's duties are handed back.
TEST_F(GameSceneTest, LeavingAtAnyMomentStopsEverythingTheGameStarted) {
  struct Way {
    const char* name;
    std::function<void(GameSceneTest&)> leave;
  };
  const Way ways[] = {
      {"home button", [](GameSceneTest& t) { t.tapOn("ButtonBuy:home.png"); }},
      {"back key", [](GameSceneTest& t) { t.back(); }},
      {"back key while the overlay is up", [](GameSceneTest& t) {
         pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false,
                                  shell::OverlayParams{[] {}, [] {}});
         t.advance(300);
         t.back();
       }},
  };
  start();
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    enterGame();
    EXPECT_TRUE(pf::input().multitouch());
    EXPECT_TRUE(shell::app().backButtonCallback);
    advance(350);
    int ticks = game->ticks;
    EXPECT_GT(ticks, 0);
    EXPECT_EQ(game->fadingCount(), 1u);
    w.leave(*this);
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    EXPECT_EQ(game->pendingTimerCount(), 0u);
    EXPECT_EQ(game->fadingCount(), 0u);
    EXPECT_TRUE(game->star->removed());
    EXPECT_EQ(game->removedByGame, std::vector<pf::ObjectPtr>{game->star});
    game->removedByGame.clear();
    EXPECT_FALSE(pf::input().multitouch());
    int after = game->ticks;
    advance(2000);
    EXPECT_EQ(game->ticks, after);
  }
  EXPECT_TRUE(leftoversAtHome().empty());
}

TEST_F(GameSceneTest, TheOverlayTakesTheHomeButtonAndSeveralFingersUntilItCloses) {
  start({.edition = "ADS"});
  enterGame();
  auto home = std::dynamic_pointer_cast<shell::PushButton>(find("ButtonBuy:home.png"));
  ASSERT_TRUE(home);
  EXPECT_TRUE(home->listening());
  pf::scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false,
                           shell::OverlayParams{[] {}, [] {}});
  advance(300);
  EXPECT_FALSE(home->listening());
  EXPECT_FALSE(home->isVisible);
  EXPECT_FALSE(pf::input().multitouch());
  pf::scenes().closeOverlay(pf::Effect::Fade, 200);
  advance(300);
  EXPECT_TRUE(home->listening());
  EXPECT_TRUE(pf::input().multitouch());
}

// The star fades from its delay on and is gone 500 ms later.
TEST_F(GameSceneTest, DisappearFadesAfterItsDelayThenRemoves) {
  start();
  enterGame();
  // Entered at the end of the 200 ms fade; the fade starts 1000 ms after that.
  advance(900);
  EXPECT_DOUBLE_EQ(game->star->alpha, 1);
  advance(350);
  EXPECT_GT(game->star->alpha, 0);
  EXPECT_LT(game->star->alpha, 1);
  advance(400);
  EXPECT_TRUE(game->star->removed());
  EXPECT_EQ(game->removedByGame, std::vector<pf::ObjectPtr>{game->star});
  EXPECT_EQ(game->fadingCount(), 0u);
}

// A frame listener started outside the scene's own handlers (a sound's end, say) ends with it all the
// same.
TEST_F(GameSceneTest, AFrameListenerTheSceneKeepsEndsWhenItIsLeft) {
  start();
  enterGame();
  int frames = 0;
  game->onEachFrame([&frames](double) { ++frames; });
  advance(100);
  EXPECT_GT(frames, 0);
  back();
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  int after = frames;
  advance(500);
  EXPECT_EQ(frames, after);
}

// Shown at once, faded in to its alpha over appearMs from the end of its delay.
TEST_F(GameSceneTest, AppearShowsAndFadesInAfterItsDelay) {
  start();
  enterGame();
  auto obj = pf::RectObject::create(20, 20);
  obj->alpha = 0;
  obj->isVisible = false;
  game->view()->insert(obj);
  game->appear(obj, 300, 0.5);
  EXPECT_TRUE(obj->isVisible);
  for (auto [ms, alpha] : {std::pair{300.0, 0.0}, {100.0, 0.25}, {100.0, 0.5}, {500.0, 0.5}}) {
    advance(ms);
    EXPECT_NEAR(obj->alpha, alpha, 1e-9);
  }
}

}  // namespace
