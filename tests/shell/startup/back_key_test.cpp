/*
 * Sends key events through the host to shell::onBackKey and checks when the action in
 * app().backButtonCallback runs. Each screen puts its action in that slot on entering and clears
 * it on leaving, and a release of the back key uses the action up. Because goHome fades for 200
 * ms, there is a stretch with no action, in which further releases must do nothing. The shared log
 * shows the order of entries and exits.
 */
#include <gtest/gtest.h>

#include "platform/engine.h"
#include "shell/app_state.h"
#include "shell/back_key.h"
#include "shell/go_home.h"
#include "shell_fixture.h"
#include "support/fault_watch.h"

namespace {

using shell::app;

// A screen that fills the back-key slot on entry and empties it on exit, as every screen does.
struct Screen : pf::Scene {
  Screen(std::vector<std::string>& log, std::string name, std::function<void()> action)
      : log(log), name(std::move(name)), action(std::move(action)) {}
  void onEnter() override {
    log.push_back(name + ".enter");
    app().backButtonCallback = action;
  }
  void onExit() override {
    log.push_back(name + ".exit");
    app().backButtonCallback = nullptr;
  }
  // Shared by reference among the screens of a test, so entries from different screens keep their
  // true order. It must outlive them.
  std::vector<std::string>& log;
  std::string name;
  std::function<void()> action;
};

class BackKeyTest : public shelltest::ShellHostTest {
 protected:
  void SetUp() override {
    ShellHostTest::SetUp();
    startHost();
    pf::input().addKeyListener(shell::onBackKey);
    auto menu = std::make_shared<Screen>(log, "menu", [this] { ++closes; });
    auto game = std::make_shared<Screen>(log, "game", shell::goHome);
    // Hands out the same object on each visit; the screen is not built anew.
    pf::scenes().registerScene("SceneMainMenu", [menu] { return menu; });
    pf::scenes().registerScene("Game", [game] { return game; });
    pf::scenes().purgePreviousOnChange = true;
  }
  std::vector<std::string> log;
  int closes = 0;
};

TEST_F(BackKeyTest, AReleaseRunsTheSlotOnceAndIsAlwaysConsumed) {
  int runs = 0;
  app().backButtonCallback = [&] { ++runs; };
  EXPECT_FALSE(host->key("back", "down")) << "the press is passed on";
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(runs, 1);
  // Running the action empties the slot, so a second release has nothing to run but is still
  // consumed and not passed on.
  EXPECT_FALSE(app().backButtonCallback);
  EXPECT_TRUE(host->key("back", "up")) << "consumed with the slot empty too";
  EXPECT_EQ(runs, 1);
  EXPECT_FALSE(host->key("back", "down"));
}

TEST_F(BackKeyTest, OtherKeysArePassedOnAndLeaveTheSlot) {
  int runs = 0;
  app().backButtonCallback = [&] { ++runs; };
  // Only "back" with "up" counts; a press or a repeat of the same key leaves the action waiting.
  for (auto [name, phase] : {std::pair{"menu", "up"}, {"volumeUp", "up"}, {"back", "down"}, {"back", "repeat"}})
    EXPECT_FALSE(host->key(name, phase)) << name << " " << phase;
  EXPECT_EQ(runs, 0);
  EXPECT_TRUE(app().backButtonCallback);
}

TEST_F(BackKeyTest, AnActionThatRefillsTheSlotLosesTheFilling) {
  int runs = 0;
  app().backButtonCallback = [&] {
    ++runs;
    // The slot is cleared after the action returns, so this filling is lost. If it survived, the
    // second release would bring runs to 101.
    app().backButtonCallback = [&] { runs += 100; };
  };
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(runs, 1);
}

TEST_F(BackKeyTest, AFailingActionStaysInsideTheListener) {
  testsupport::ExpectedFaults faults;
  app().backButtonCallback = [] { throw std::runtime_error("boom"); };
  // The exception must not escape from key(); it is counted as a fault and written to the console,
  // and the slot is emptied all the same.
  host->key("back", "up");
  EXPECT_EQ(faults.count(), 1u);
  EXPECT_FALSE(app().backButtonCallback);
  EXPECT_TRUE(host->consoleHas("boom"));
}

TEST_F(BackKeyTest, TwoReleasesDuringTheFadeHomeActOnce) {
  pf::scenes().changeScene("Game");
  host->frames(1);
  log.clear();

  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(pf::scenes().currentSceneName(), "Game") << "goHome asks; the change comes between frames";
  // Still inside the 200 ms fade. The next step reaches 150, before the menu enters, and the last
  // one 250, after it.
  host->advance(50);
  EXPECT_TRUE(pf::scenes().busy());
  EXPECT_TRUE(host->key("back", "up")) << "the second release finds the slot empty";
  host->advance(100);
  EXPECT_FALSE(app().backButtonCallback) << "the menu has not entered yet";
  host->advance(100);
  EXPECT_EQ(pf::scenes().currentSceneName(), "SceneMainMenu");
  // One exit and one entry: the second release did not start another change.
  EXPECT_EQ(log, (std::vector<std::string>{"game.exit", "menu.enter"}));

  // On the menu the back key asks to close the app.
  EXPECT_TRUE(host->key("back", "up"));
  EXPECT_EQ(closes, 1);
  host->advance(500);
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(BackKeyTest, GoHomeFadesToTheMenuIn200Ms) {
  pf::scenes().changeScene("Game");
  host->frames(1);
  log.clear();
  shell::goHome();
  host->frames(1);
  EXPECT_EQ(pf::scenes().currentSceneName(), "SceneMainMenu");
  // The scene name already says menu, but the menu enters only when the fade ends: not yet after
  // 180, and by 220.
  host->advance(180);
  EXPECT_EQ(log, std::vector<std::string>{"game.exit"});
  host->advance(40);
  EXPECT_EQ(log, (std::vector<std::string>{"game.exit", "menu.enter"}));
}

// The slot's action is the code of the screen that filled it: what it starts ends with that screen.
TEST_F(BackKeyTest, WhatTheActionStartsEndsWithTheScreen) {
  int ticks = 0;
  auto busy = std::make_shared<Screen>(log, "busy", [&ticks] {
    // The timer repeats, so only leaving the screen ends it. In 350 ms it ticks at 100, 200 and
    // 300; afterwards another 1000 ms must add nothing.
    pf::timers().performWithDelay(100, [&ticks] { ++ticks; }, 0);
  });
  pf::scenes().registerScene("Busy", [busy] { return busy; });
  pf::scenes().changeScene("Busy");
  host->frames(1);
  host->key("back", "up");
  host->advance(350);
  EXPECT_EQ(ticks, 3);
  pf::scenes().changeScene("SceneMainMenu");
  host->advance(1000);
  EXPECT_EQ(ticks, 3) << "ran on after its screen was left";
}

}  // namespace
