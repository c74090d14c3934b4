#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pieces/matching_tile.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"

namespace picturetest {

struct Game {
  std::string key;    // "animals"
  std::string scene;  // "SceneAnimals"
  bool touchToHear;
};

inline void PrintTo(const Game& g, std::ostream* os) { *os << g.key; }

inline const std::vector<Game>& games() {
  static const std::vector<Game> g = {{"animals", "SceneAnimals", true},
                                      {"music", "SceneMusic", true},
                                      {"vehicles", "SceneVehicles", true},
                                      {"sports", "SceneSports", false},
                                      {"shapes2", "SceneShapes2", false}};
  return g;
}

// A child playing the picture games through the real app, by the names of the display tree.
class PictureGameTest : public apptest::AppFixture {
 protected:
  static std::vector<std::string> sequenceOf(const std::string& scene) { return apptest::play::pictureSequence(scene); }

  // The record the app keeps in memory (not the stored one).
  nlohmann::json liveProgress(const std::string& key) { return state()["progress"][key]; }

  static pf::Point contentOf(const pf::ObjectPtr& o) { return apptest::play::contentOf(o); }

  // The shown object of the name that is drawn last (an overlay's button above the game's own).
  pf::ObjectPtr topmost(const std::string& name) { return apptest::play::topmost(*this, name); }
  void tapTop(const std::string& name) { apptest::play::tapTop(*this, name); }

  // Taps the game's shelf button and waits until the menu has gone (a game at a tiles step goes on to
  // the tiles level at once).
  void tapShelf(const std::string& key) {
    ASSERT_NO_FATAL_FAILURE(tapGameButton(key));
    ASSERT_TRUE(waitFor([&] { return scene() != "SceneMainMenu" && !pf::scenes().busy(); }, 3000));
  }

  void fillPicture() { apptest::play::fillPicture(*this); }
  void joinTiles() { apptest::play::joinPuzzleTiles(*this); }

  void expectStored(const std::string& key, int lvl, double completed, const std::string& where) {
    nlohmann::json p = storedProgress(key);
    // An absent place is the first.
    EXPECT_EQ(p["lvl"].is_null() ? nlohmann::json(1) : p["lvl"], lvl) << where;
    double got = p["completed"].is_number() ? p["completed"].get<double>() : 0;
    EXPECT_NEAR(got, completed, 1e-9) << where;
  }
};

}  // namespace picturetest
