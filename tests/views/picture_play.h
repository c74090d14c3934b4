#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "pieces/matching_tile.h"
#include "support/app_fixture.h"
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
  static std::vector<std::string> sequenceOf(const std::string& scene) {
    std::ifstream in(std::string(std::getenv("LL_RESOURCES")) + "/data/levelSequences.json");
    auto all = views::parseLevelSequences(nlohmann::json::parse(in, nullptr, false));
    return all && all->count(scene) ? all->at(scene) : std::vector<std::string>{};
  }

  // The record the app keeps in memory (not the stored one).
  nlohmann::json liveProgress(const std::string& key) { return state()["progress"][key]; }

  static pf::Point contentOf(const pf::ObjectPtr& o) {
    return o->parent() ? o->parent()->localToContent({o->x, o->y}) : pf::Point{o->x, o->y};
  }

  // The shown object of the name that is drawn last (an overlay's button above the game's own).
  pf::ObjectPtr topmost(const std::string& name) {
    pf::ObjectPtr found;
    for (auto& o : findAllNamed(name))
      if (o->name == name && isShown(o)) found = o;
    return found;
  }
  void tapTop(const std::string& name) {
    auto o = topmost(name);
    ASSERT_TRUE(o) << "nothing shown named " << name;
    tap(centreOf(o));
  }

  // Taps the game's shelf button and waits until the menu has gone (a game at a tiles step goes on to
  // the tiles level at once).
  void tapShelf(const std::string& key) {
    ASSERT_TRUE(waitForScene("SceneMainMenu")) << "not on the menu";
    std::string name = "ButtonMenu:" + key;
    double w = contentWidth();
    for (int tries = 0; tries < 12; ++tries) {
      pf::ObjectPtr button = find(name);
      ASSERT_TRUE(button) << "no shelf button " << name;
      pf::Point c = centreOf(button);
      if (c.x > 40 && c.x < w - 40) break;
      drag(c, {c.x + (c.x >= w - 40 ? -w / 2 : w / 2), c.y}, 800);
      advance(1500);
    }
    tapOn(name);
    ASSERT_TRUE(waitFor([&] { return scene() != "SceneMainMenu" && !pf::scenes().busy(); }, 3000));
  }

  // Waits until the pieces listen, then drops every piece on the slot it rose from.
  void fillPicture() {
    ASSERT_TRUE(waitFor([&] { return !findAllNamed("piece ").empty(); }, 2000)) << "no pieces";
    advance(1100);
    int finger = 1;
    for (auto& piece : findAllNamed("piece ")) {
      auto slot = find("slot " + piece->name.substr(6));
      ASSERT_TRUE(slot) << "no slot for " << piece->name;
      dragTo(piece, contentOf(slot), 200, finger++);
      advance(600);
    }
  }

  // Drags every left half onto its partner once the tiles listen.
  void joinTiles() {
    ASSERT_TRUE(waitForScene("PuzzleScene", 3000)) << "not in the tiles level: " << scene();
    advance(2100);
    auto tiles = findAllNamed("tile ");
    ASSERT_EQ(tiles.size(), 3u);
    int finger = 10;
    for (auto& t : tiles) {
      auto tile = std::dynamic_pointer_cast<pieces::MatchingTile>(t);
      ASSERT_TRUE(tile);
      pf::Point r = centreOf(tile->rightHalf());
      dragTo(tile->leftHalf(), {r.x - 35, r.y}, 300, finger++);
      advance(700);
      ASSERT_TRUE(tile->joined()) << tile->name;
    }
  }

  void expectStored(const std::string& key, int lvl, double completed, const std::string& where) {
    nlohmann::json p = storedProgress(key);
    // An absent place is the first.
    EXPECT_EQ(p["lvl"].is_null() ? nlohmann::json(1) : p["lvl"], lvl) << where;
    double got = p["completed"].is_number() ? p["completed"].get<double>() : 0;
    EXPECT_NEAR(got, completed, 1e-9) << where;
  }
};

}  // namespace picturetest
