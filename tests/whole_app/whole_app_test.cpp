// The whole app as a family meets it: a child plays every game from the menu, the app is closed and
// started again, and a save is cut short by the power.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>

#include "harness/faulty_disk.h"
#include "platform/engine.h"
#include "platform/services.h"
#include "shell/ads_controller.h"
#include "shell/app_state.h"
#include "support/game_play.h"

namespace {

using apptest::AppFixture;
using nlohmann::json;
namespace play = apptest::play;

const std::set<std::string> kGames = {"tracing", "letters",  "numbers", "colors", "shapes",
                                      "sports",  "vehicles", "shapes2", "music",  "animals"};

class WholeApp : public AppFixture {
 protected:
  // The record the app holds once started on the documents folder as it is now, and whether it found
  // the stored file unreadable.
  json recordAtStart(bool* unreadable) {
    restart();
    *unreadable = host().consoleHas("holds no JSON object") || host().consoleHas("kept the unreadable file");
    return shell::app().userData;
  }

  // The documents folder holding only the record.
  void lay(const json& record) {
    for (const std::string& name : documents().names()) std::filesystem::remove(documents() / name);
    writeUserData(record);
  }

  // A child's action that saves: the first level of the colours game, to its last join.
  void playASave(const std::shared_ptr<pf::FileOps>& disk) {
    host().services().files->setFileOps(disk);
    ASSERT_NO_FATAL_FAILURE(openGame("colors"));
    ASSERT_NO_FATAL_FAILURE(play::finishColourLevel(*this, true));
  }
};

// From a fresh documents folder the child plays each game from the menu to its end overlay, in the
// shelf's order, going home between games, and closes the app. The next start finds every game where
// it was left. Then the power fails at each step of a save: the start after it finds the record from
// before the save or the one after it, never one it cannot read.
TEST_F(WholeApp, ChildPlaysEveryGameFromAFreshStart) {
  start();
  const std::vector<std::string> shelf = apptest::shelfOrder(*this);
  ASSERT_EQ(std::set<std::string>(shelf.begin(), shelf.end()), kGames);
  ASSERT_EQ(shelf.size(), kGames.size());
  for (const std::string& game : shelf) {
    SCOPED_TRACE(game);
    const int actions = this->actions();
    const double t0 = host().now();
    ASSERT_NO_FATAL_FAILURE(apptest::playToEnd(*this, game));
    const apptest::GameEnd end = apptest::endOf(game);
    EXPECT_EQ(storedProgress(game), json({{"lvl", end.savedLvl}, {"completed", end.completed}})) << "stored at the end";
    EXPECT_EQ(state()["progress"][game]["lvl"], end.liveLvl) << "held at the end";
    ASSERT_NO_FATAL_FAILURE(play::overlayHome(*this));
    std::printf("whole app: %s %d steps, %.0f ms\n", game.c_str(), this->actions() - actions, host().now() - t0);
    std::fflush(stdout);
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{}) << "after " << game;
  }
  // The back key on the menu closes the app.
  back();
  advance(100);
  ASSERT_TRUE(host().services().native->quitRequested());

  // Every save stores all ten records: what a game held after its end went to disk with the next game's
  // saves; the last game's record stays as its own last save stored it.
  restart();
  for (const std::string& game : shelf) {
    const apptest::GameEnd end = apptest::endOf(game);
    const json lvl = game == shelf.back() ? end.savedLvl : end.liveLvl;
    EXPECT_EQ(state()["progress"][game], json({{"lvl", lvl}, {"completed", end.completed}})) << game << " at the second start";
  }

  // The save of the colours game's first level, without faults: the record before it and after it.
  const json stored = storedUserData();
  ASSERT_TRUE(stored.is_object());
  bool unreadable = false;
  const json before = recordAtStart(&unreadable);
  auto clean = std::make_shared<harness::FaultyDisk>(documents().path());
  ASSERT_NO_FATAL_FAILURE(playASave(clean));
  const int steps = clean->steps();
  ASSERT_GT(steps, 0) << "the level saved nothing";
  const json after = recordAtStart(&unreadable);
  stop();
  ASSERT_NE(before, after);

  for (int step = 1; step <= steps; ++step) {
    for (harness::PowerLoss loss :
         {harness::PowerLoss::UnsyncedData, harness::PowerLoss::UnsyncedEntries, harness::PowerLoss::Both}) {
      const std::string where = "power cut at step " + std::to_string(step) + " (" + clean->stepLog()[size_t(step - 1)] +
                                "), " + harness::powerLossName(loss);
      SCOPED_TRACE(where);
      lay(stored);
      restart();
      auto disk = std::make_shared<harness::FaultyDisk>(documents().path());
      disk->cutAt(step);
      ASSERT_NO_FATAL_FAILURE(playASave(disk));
      ASSERT_TRUE(disk->powerLost()) << "the save did not reach the step";
      stop();
      disk->restore(loss);
      const json found = recordAtStart(&unreadable);
      EXPECT_FALSE(unreadable) << "the third start found an unreadable file";
      EXPECT_TRUE(found == before || found == after) << "found neither record but " << found.dump();
    }
  }
}

// The short path on every device class in both editions: the first block of each game, its tiles step
// and its first checkpoint, then home. In the edition with adverts the banner comes with every game and
// an interstitial with the checkpoint and with its next; the menu takes the banner away.
struct ShortRun {
  std::string device, edition;
};
void PrintTo(const ShortRun& r, std::ostream* os) { *os << r.device << " " << r.edition; }

class WholeAppShort : public AppFixture, public ::testing::WithParamInterface<ShortRun> {
 protected:
  // The adverts shown since the entry at `from` of the log, as "type provider".
  std::vector<std::string> shownSince(size_t from) const {
    std::vector<std::string> out;
    const auto& log = adverts().log();
    for (size_t i = from; i < log.size(); ++i)
      if (log[i].op == "show") out.push_back(log[i].type + " " + log[i].provider);
    return out;
  }
  bool bannerMarked() const { return shell::app().AdsController && shell::app().AdsController->isBannerVisible; }
};

TEST_P(WholeAppShort, ChildPlaysEachGameToItsFirstCheckpoint) {
  const ShortRun& run = GetParam();
  const bool ads = run.edition == "ADS";
  start({.device = run.device, .edition = run.edition});
  const std::string bannerBy = host().services().device->isApple() ? "banner iads" : "banner admob";
  const std::vector<std::string> shelf = apptest::shelfOrder(*this);
  ASSERT_EQ(std::set<std::string>(shelf.begin(), shelf.end()), kGames);
  for (const std::string& game : shelf) {
    SCOPED_TRACE(game);
    size_t mark = adverts().log().size();
    ASSERT_NO_FATAL_FAILURE(apptest::playShort(*this, game));
    if (ads) {
      const auto shown = shownSince(mark);
      ASSERT_FALSE(shown.empty()) << "no adverts in the game";
      EXPECT_EQ(shown.front(), bannerBy) << "no banner with the game";
      EXPECT_EQ(shown.back(), "interstitial admob") << "no interstitial with the checkpoint";
      EXPECT_FALSE(bannerMarked()) << "the interstitial hides the banner";
    }
    mark = adverts().log().size();
    ASSERT_NO_FATAL_FAILURE(play::pressNext(*this));
    // The banner comes back at the latest 12 s after next.
    advance(12100);
    if (ads) {
      const auto shown = shownSince(mark);
      EXPECT_EQ(shown, (std::vector<std::string>{"interstitial admob", bannerBy})) << "after next";
      EXPECT_TRUE(bannerMarked());
    }
    ASSERT_NO_FATAL_FAILURE(goHome());
    EXPECT_FALSE(bannerMarked()) << "the menu hides the banner";
  }
  EXPECT_EQ(adverts().log().empty(), !ads) << "adverts only in their edition";
  EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
}

std::vector<ShortRun> runs() {
  std::vector<ShortRun> out;
  for (const char* device : {"iphone4", "iphone5", "ipad", "android", "android-wide"})
    for (const char* edition : {"ADS", "FULL"}) out.push_back({device, edition});
  return out;
}

INSTANTIATE_TEST_SUITE_P(Devices, WholeAppShort, ::testing::ValuesIn(runs()), [](const auto& info) {
  std::string name = info.param.device + "_" + info.param.edition;
  for (char& c : name)
    if (c == '-') c = '_';
  return name;
});

}  // namespace
