/*
 * Plays the numbers game through its fixture and checks where a visit begins, what each checkpoint
 * leads to, what leaving keeps and what the voice and sound switches change. The tests open the
 * game at a stored place, play or leave through the fixture's helpers, then compare the stored
 * record and the step on show. A fatal failure inside a helper ends only that helper, so the
 * longer tests look at HasFatalFailure before going on.
 */
#include <gtest/gtest.h>

#include <functional>

#include "shell/sound/sound_catalogue.h"
#include "views/numbers/numbers_game_fixture.h"

namespace numbersgame {
namespace {

using nlohmann::json;

// What the game shows first, or after a checkpoint: a presentation of a number, or a random review.
struct Shows {
  // Compared with the game's current place, so a random review has one too: 10, 11 or 12.
  int number;
  bool randomReview = false;
};

// Waits up to kWaitMs for the step to appear, then checks the place. Three numeral match tiles
// alone don't prove a random review, as the review that closes a block shows three as well; the
// place tells them apart.
void expectShows(NumbersGameTest& t, Shows s) {
  if (s.randomReview) {
    EXPECT_TRUE(t.waitFor([&] { return t.tilesReady("numeral match tile").size() == 3; }, t.kWaitMs))
        << "no random review";
    EXPECT_FALSE(t.presentation());
  } else {
    EXPECT_TRUE(t.waitFor([&] { return t.presentationWaits(s.number); }, t.kWaitMs))
        << "no presentation of " << s.number;
  }
  EXPECT_EQ(t.game().current(), s.number);
}

TEST_F(NumbersGameTest, AVisitBeginsAtTheStoredPlace) {
  struct Case {
    std::optional<json> lvl;
    Shows shows;
  };
  // Places 10 to 12 open on their review. A place outside 1 to 12, a fraction or a string begins
  // at 1, as if there were no record.
  const std::vector<Case> cases = {
      {std::nullopt, {1}}, {json(4), {4}},        {json(7), {7}},         {json(3), {3}},
      {json(10), {10, true}}, {json(11), {11, true}}, {json(12), {12, true}}, {json(0), {1}},
      {json(13), {1}},     {json("4"), {1}},      {json(2.5), {1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lvl ? c.lvl->dump() : "no record");
    openAt(c.lvl);
    expectShows(*this, c.shows);
  }
}

// Every checkpoint: where the game stands and what replay and next lead to.
TEST_F(NumbersGameTest, EveryCheckpointStoresTheNextPlaceAndOffersItsReplayAndNext) {
  struct Case {
    int at, stored;
    Shows replay;
    std::optional<Shows> next;
  };
  // The reviews at 10 and 11 replay themselves, but 12 replays 11. After 12 the stored place wraps
  // to 1 and there is no next.
  const std::vector<Case> cases = {
      {3, 4, {1}, Shows{4}},
      {6, 7, {4}, Shows{7}},
      {9, 10, {7}, Shows{10, true}},
      {10, 11, {10, true}, Shows{11, true}},
      {11, 12, {11, true}, Shows{12, true}},
      {12, 1, {11, true}, std::nullopt},
  };
  for (const auto& c : cases) {
    for (bool replay : {true, false}) {
      SCOPED_TRACE("checkpoint at " + std::to_string(c.at) + (replay ? ", replay" : ", next"));
      openAt(json(c.at));
      // Up to 9 the number has to be played before its review comes; from 10 the visit opens on
      // the review itself.
      if (c.at <= 9) playNumber(c.at);
      playReview();
      waitForOverlay();
      if (HasFatalFailure()) return;
      EXPECT_EQ(storedProgress("numbers")["lvl"], c.stored);
      // Going on to the next case here also keeps the empty next from being dereferenced below.
      if (!replay && !c.next) {
        EXPECT_FALSE(isShown(overlayButton("ButtonBuy:next.png"))) << "the end offers no next";
        continue;
      }
      press(replay ? "ButtonBuy:replay.png" : "ButtonBuy:next.png");
      if (HasFatalFailure()) return;
      expectShows(*this, replay ? c.replay : *c.next);
    }
  }
}

// Leaving at any moment stores the place the next visit begins at, and nothing of the game runs on.
TEST_F(NumbersGameTest, LeavingKeepsThePlaceAndStopsEverything) {
  struct Case {
    const char* what;
    std::function<void(NumbersGameTest&)> playThenLeave;
    // Stays 3 until the block's review has been finished, then 4, whether or not the overlay has
    // come up.
    int resumesAt;
  };
  auto home = [](NumbersGameTest& t) { t.goHome(); };
  auto backKey = [](NumbersGameTest& t) {
    t.back();
    ASSERT_TRUE(t.waitForScene("SceneMainMenu"));
  };
  auto toTree = [](NumbersGameTest& t) {
    t.watchPresentation(3);
    t.joinAll("numeral pair nb_3", 1);
    ASSERT_TRUE(t.waitFor([&] { return bool(t.treeReady()); }, t.kWaitMs));
  };
  const std::vector<Case> cases = {
      {"home during the tree", [&](NumbersGameTest& t) { toTree(t); home(t); }, 3},
      {"back during a tile step", [&](NumbersGameTest& t) {
         t.watchPresentation(3);
         ASSERT_TRUE(t.waitFor([&] { return !t.tilesReady("numeral pair").empty(); }, t.kWaitMs));
         backKey(t);
       }, 3},
      {"back during the review", [&](NumbersGameTest& t) {
         t.playNumber(3);
         ASSERT_TRUE(t.waitFor([&] { return t.tilesReady("numeral match tile").size() == 3; }, t.kWaitMs));
         backKey(t);
       }, 3},
      {"home before the overlay comes", [&](NumbersGameTest& t) { t.playNumber(3); t.playReview(); home(t); }, 4},
      {"home while the overlay is up", [&](NumbersGameTest& t) {
         t.playNumber(3);
         t.playReview();
         t.waitForOverlay();
         t.tap(t.centreOf(t.overlayButton("ButtonBuy:home.png")));
         ASSERT_TRUE(t.waitForScene("SceneMainMenu"));
       }, 4},
      {"back while the overlay is up", [&](NumbersGameTest& t) {
         t.playNumber(3);
         t.playReview();
         t.waitForOverlay();
         backKey(t);
       }, 4},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    openAt(json(3));
    c.playThenLeave(*this);
    if (HasFatalFailure()) return;
    EXPECT_EQ(storedProgress("numbers")["lvl"], c.resumesAt);
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
    EXPECT_EQ(overlay(), "") << "the checkpoint overlay came after leaving";
    // Opened again without writing a new record, so the game has to start from what leaving
    // stored.
    openGame("numbers");
    expectShows(*this, {c.resumesAt});
  }
}

// Number 1 alone is worth 1 / 12 * 100, about 8.3, so the stored 100 would drop if the share were
// simply overwritten. The place still moves on to 2.
TEST_F(NumbersGameTest, TheShareDoneIsNeverLowered) {
  writeUserData({{"dataVersion", "2.0"}, {"numbersProgress", 1}, {"numbersCompleted", 100}});
  start();
  openGame("numbers");
  playNumber(1);
  EXPECT_EQ(storedProgress("numbers")["lvl"], 2);
  EXPECT_EQ(storedProgress("numbers")["completed"], 100);
}

// Switches change what is heard, never when anything happens.
TEST_F(NumbersGameTest, VoiceAndSoundOffKeepEveryTimeAndSilenceTheirLines) {
  struct Case {
    bool voice, sound;
  };
  std::vector<double> overlayAfterMs;
  for (const Case& c : {Case{true, true}, Case{false, true}, Case{false, false}}) {
    SCOPED_TRACE(std::string("voice ") + (c.voice ? "on" : "off") + ", sound " + (c.sound ? "on" : "off"));
    writeUserData({{"dataVersion", "2.0"}, {"numbersProgress", 3}, {"isLector", c.voice}, {"isSound", c.sound}});
    start();
    openGame("numbers");
    audio().clearLog();
    playNumber(3);
    playReview();
    double joined = host().now();
    waitForOverlay();
    // Returning here also guards the comparisons after the loop, which read all three entries.
    if (HasFatalFailure()) return;
    overlayAfterMs.push_back(host().now() - joined);
    int voices = 0, fanfares = 0;
    for (const auto& e : audioLog()) {
      if (e.op != "play") continue;
      if (e.path.find("audio/numbers/") != std::string::npos) ++voices;
      if (e.path == *shell::soundPaths().single("fanfare")) ++fanfares;
    }
    EXPECT_EQ(voices > 0, c.voice);
    EXPECT_EQ(fanfares, c.sound ? 2 : 0);
  }
  // Compared exactly, with no tolerance, against the run with both switches on.
  EXPECT_EQ(overlayAfterMs[1], overlayAfterMs[0]);
  EXPECT_EQ(overlayAfterMs[2], overlayAfterMs[0]);
}

}  // namespace
}  // namespace numbersgame
