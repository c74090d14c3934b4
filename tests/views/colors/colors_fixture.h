#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "pieces/matching_tile.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "views/colors_levels.h"

namespace colorstest {

// The colours game through the real app: entered from the menu, played by touches.
class ColorsTest : public apptest::AppFixture {
 protected:
  // A fresh start at the given stored level (none: a first start), then the game from the menu.
  void enterAt(const nlohmann::json& lvl, nlohmann::json record = {}) {
    if (!record.is_object()) record = {{"dataVersion", "2.0"}, {"isSound", true}, {"isLector", true}, {"isMusic", true}, {"isAds", true}};
    if (!lvl.is_null()) record["colorsProgress"] = lvl;
    writeUserData(record);
    start({.device = "iphone5"});
    openGame("colors");
  }

  // Somewhere no picture, tile or button of the game lies.
  pf::Point emptySpot() const { return {contentWidth() / 2, 12}; }

  std::vector<pieces::MatchingTilePtr> tiles() const { return apptest::play::colourTiles(*this); }

  void finishLevel(bool singleColour) { apptest::play::finishColourLevel(*this, singleColour); }

  // When each play of the clip began, in host time.
  std::vector<double> playsOf(const std::string& path, double since = 0) const {
    std::vector<double> at;
    for (const auto& e : audioLog())
      if (e.op == "play" && e.path == path && e.timeMs >= since) at.push_back(e.timeMs);
    return at;
  }

  static std::string clip(const std::string& colour, int n) {
    std::string c = colour;
    c[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(c[0])));
    return "audio/colors/" + c + std::to_string(n) + ".mp3";
  }

  double storedCompleted() const {
    auto c = storedProgress("colors")["completed"];
    return c.is_number() ? c.get<double>() : -1;
  }
};

// Moments fall on frames: within one frame of the given one.
inline void expectAt(const std::vector<double>& plays, double expected, const std::string& what) {
  ASSERT_EQ(plays.size(), 1u) << what << " plays once";
  EXPECT_NEAR(plays[0], expected, 1000.0 / 60 + 0.01) << what;
}

}  // namespace colorstest
