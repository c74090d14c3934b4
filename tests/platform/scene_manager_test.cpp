/*
 * Checks the order in which scene and overlay handlers run as scenes change, fade, open and close.
 * Recorder scenes append each handler call to a shared log, and the tests compare that log,
 * emptied between steps, with an expected sequence. Requests such as changeScene only queue work,
 * so a test must run frames or advance time before their effects show. The fixture registers A, B
 * and O afresh for each test.
 */
#include <gtest/gtest.h>

#include "platform/shapes.h"
#include "support/host_fixture.h"

using namespace pf;

namespace {
struct Recorder : Scene {
  Recorder(std::vector<std::string>& log, std::string tag) : log(log), tag(std::move(tag)) {}
  void onCreate() override {
    ++creates;
    view()->insert(RectObject::create(10, 10));
    log.push_back(tag + ".create");
  }
  void onWillEnter() override { log.push_back(tag + ".willEnter"); }
  void onEnter() override {
    log.push_back(tag + ".enter");
    // An empty std::function throws when called, so the hook is tested first; it runs after the
    // entry is logged.
    if (onEnterHook) onEnterHook();
  }
  void onExit() override { log.push_back(tag + ".exit"); }
  void onDidExit() override { log.push_back(tag + ".didExit"); }
  void onDestroy() override { log.push_back(tag + ".destroy"); }
  void onOverlayOpened() override { log.push_back(tag + ".overlayOpened"); }
  void onOverlayClosed() override { log.push_back(tag + ".overlayClosed"); }
  // Held by reference so that every recorder given the same vector writes into one sequence, which
  // is what lets order across scenes be compared.
  std::vector<std::string>& log;
  std::string tag;
  int creates = 0;
  std::function<void()> onEnterHook;
};
}  // namespace

class SceneTest : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    for (const char* n : {"A", "B", "O"}) {
      auto s = std::make_shared<Recorder>(log, n);
      recorders[n] = s;
      // The factory hands out the same recorder each time, so its counters survive a destroy and a
      // test can inspect it through the map.
      scenes().registerScene(n, [s] { return s; });
    }
    scenes().purgePreviousOnChange = true;
  }
  // Returns the log and leaves it empty, so each expectation covers only the calls since the
  // previous take.
  std::vector<std::string> take() { return std::exchange(log, {}); }
  std::vector<std::string> log;
  std::map<std::string, std::shared_ptr<Recorder>> recorders;
};

TEST_F(SceneTest, ChangeWithFadeRunsHandlersInOrderAndEntersAfterTheFade) {
  scenes().changeScene("A");
  host->frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.create", "A.willEnter", "A.enter"}));

  scenes().changeScene("B", Effect::Fade, 200);
  EXPECT_TRUE(take().empty());  // applied between frames, not inside the call
  host->frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.exit", "B.create", "B.willEnter"}));
  // The 200 spans the whole fade: 100 in, B is still at alpha 0; at 183 nothing more has been
  // logged; by 217 A is gone and B has entered.
  host->advance(100);
  EXPECT_DOUBLE_EQ(recorders["B"]->view()->alpha, 0);
  host->advance(83);
  EXPECT_TRUE(take().empty());
  host->advance(34);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.didExit", "A.destroy", "B.enter"}));
  EXPECT_EQ(recorders["A"]->view(), nullptr);
  EXPECT_EQ(scenes().currentSceneName(), "B");
  EXPECT_EQ(scenes().previousSceneName(), "A");
}

TEST_F(SceneTest, ChangeWhileOverlayIsUpTakesTheOverlayAway) {
  scenes().changeScene("A");
  host->frames(1);
  scenes().openOverlay("O", Effect::Fade, 200, false);
  host->advance(250);
  EXPECT_EQ(take(), (std::vector<std::string>{"A.create", "A.willEnter", "A.enter", "O.create", "O.willEnter",
                                              "A.overlayOpened", "O.enter"}));
  scenes().changeScene("B");
  host->frames(1);
  // With no effect, one frame does it all. The overlay is torn down before A exits, and A gets no
  // overlayClosed because it is leaving too.
  EXPECT_EQ(take(), (std::vector<std::string>{"O.exit", "O.didExit", "O.destroy", "A.exit", "B.create",
                                              "B.willEnter", "A.didExit", "A.destroy", "B.enter"}));
  EXPECT_EQ(scenes().overlayName(), "");
}

TEST_F(SceneTest, CloseOverlayDestroysItsViewThenTellsTheScene) {
  scenes().changeScene("A");
  scenes().openOverlay("O", Effect::None, 0, true);
  host->frames(1);
  take();
  scenes().closeOverlay(Effect::Fade, 150);
  host->frames(1);
  EXPECT_EQ(take(), (std::vector<std::string>{"O.exit"}));
  host->advance(150);
  EXPECT_EQ(take(), (std::vector<std::string>{"O.didExit", "O.destroy", "A.overlayClosed"}));
  // Built anew at the next opening.
  scenes().openOverlay("O", Effect::None, 0, false);
  host->frames(1);
  // One creation for each opening: the close destroyed the first view, so the second opening runs
  // onCreate on the same recorder again.
  EXPECT_EQ(recorders["O"]->creates, 2);
}

TEST_F(SceneTest, ModalOverlayBlocksTheSceneBelow) {
  scenes().changeScene("A");
  host->frames(1);
  int below = 0;
  auto r = RectObject::create(480, 320);
  r->setPosition(240, 160);
  recorders["A"]->view()->insert(r);
  r->setTouchListener([&](const TouchEvent&) {
    ++below;
    return true;
  });
  scenes().openOverlay("O", Effect::None, 0, true);
  host->frames(1);
  host->tap(240, 160);
  EXPECT_EQ(below, 0);
  scenes().closeOverlay();
  host->frames(1);
  host->tap(240, 160);
  // The listener counts events, not taps: the blocked tap added 0, and this one adds 2.
  EXPECT_EQ(below, 2);
}

TEST_F(SceneTest, ChangeToTheCurrentSceneEntersItAnew) {
  scenes().changeScene("A");
  host->frames(1);
  take();
  scenes().changeScene("A", Effect::Fade, 100);
  host->advance(200);
  // Unlike a change from A to B, where B is created before A is destroyed, the old view goes first
  // here, since both ends are the same scene.
  EXPECT_EQ(take(), (std::vector<std::string>{"A.exit", "A.didExit", "A.destroy", "A.create", "A.willEnter",
                                              "A.enter"}));
}

TEST_F(SceneTest, ChangeAskedDuringAFadeWaitsForIt) {
  scenes().changeScene("A");
  host->frames(1);
  scenes().changeScene("B", Effect::Fade, 200);
  host->advance(50);
  scenes().changeScene("A");
  // 150 of B's fade remains, so 300 leaves room for B to enter and then for the queued change to
  // A.
  host->advance(300);
  auto l = take();
  auto enterB = std::find(l.begin(), l.end(), "B.enter");
  auto exitB = std::find(l.begin(), l.end(), "B.exit");
  ASSERT_NE(enterB, l.end());
  EXPECT_LT(enterB, exitB);
  EXPECT_EQ(scenes().currentSceneName(), "A");
}

TEST_F(SceneTest, UnknownSceneIsLoggedAndIgnored) {
  scenes().changeScene("A");
  // Asked before any frame has run, so the pending change to A must survive the bad name.
  scenes().changeScene("Nowhere");
  host->frames(1);
  EXPECT_EQ(scenes().currentSceneName(), "A");
  EXPECT_TRUE(host->consoleHas("Nowhere"));
}

// A scene entered while the child has already asked to go elsewhere goes nowhere of its own: the
// change it asks for on entry is dropped, and the earlier request wins.
TEST_F(SceneTest, AChangeAskedForByASceneThatWasLeftIsDropped) {
  // Hides the fixture's log, so take() sees nothing of these three recorders.
  std::vector<std::string> log;
  auto menu = std::make_shared<Recorder>(log, "menu");
  auto game = std::make_shared<Recorder>(log, "game");
  auto tiles = std::make_shared<Recorder>(log, "tiles");
  game->onEnterHook = [] { scenes().changeScene("tiles"); };
  scenes().registerScene("menu", [&] { return menu; });
  scenes().registerScene("game", [&] { return game; });
  scenes().registerScene("tiles", [&] { return tiles; });
  scenes().changeScene("menu");
  host->frames(1);
  scenes().changeScene("game", Effect::Fade, 200);
  host->advance(100);
  scenes().changeScene("menu", Effect::Fade, 200);  // home, during the game's entry fade
  // Covers the last 100 of game's fade, at whose end its hook asks for tiles, and then the 200 of
  // the fade to menu.
  host->advance(1000);
  EXPECT_EQ(scenes().currentSceneName(), "menu");
  EXPECT_EQ(tiles->creates, 0);
  EXPECT_TRUE(host->consoleHas("scenes: dropped tiles"));

  // Asked for while its scene is still current, the same change goes through.
  scenes().changeScene("game");
  // No other request is waiting when game enters this time, so the hook's request is applied on a
  // later frame within this span.
  host->advance(100);
  EXPECT_EQ(scenes().currentSceneName(), "tiles");
}
