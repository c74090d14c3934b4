#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "pieces/matching_tile.h"
#include "pieces/number.h"
#include "pieces/tree.h"
#include "platform/engine.h"
#include "support/app_fixture.h"
#include "support/game_play.h"
#include "views/scene_numbers.h"

namespace numbersgame {

// A child playing the numbers game through the real app: each step waits for what the game shows,
// then does what a child does with it.
class NumbersGameTest : public apptest::AppFixture {
 public:
  static constexpr double kWaitMs = apptest::play::kNumbersWaitMs;

  views::SceneNumbers& game() {
    auto s = std::dynamic_pointer_cast<views::SceneNumbers>(pf::scenes().scene(views::SceneNumbers::kName));
    EXPECT_TRUE(s);
    return *s;
  }
  // Starts on the menu with the stored place (none: a fresh start) and opens the game.
  void openAt(std::optional<nlohmann::json> lvl, const apptest::StartOptions& options = {}) {
    if (lvl) writeUserData({{"dataVersion", "2.0"}, {"numbersProgress", *lvl}});
    start(options);
    openGame("numbers");
  }

  std::shared_ptr<pieces::Number> presentation() { return apptest::play::presentation(*this); }
  // The presentation of n, once it waits for its touch.
  bool presentationWaits(int n) {
    auto p = presentation();
    return p && p->number() == n && p->stage() == pieces::Number::Stage::Waiting;
  }
  std::vector<std::shared_ptr<pieces::MatchingTile>> tilesReady(const std::string& prefix) {
    return apptest::play::numberTilesReady(*this, prefix);
  }
  std::shared_ptr<pieces::Tree> treeReady() { return apptest::play::treeReady(*this); }

  void watchPresentation(int n) { apptest::play::watchPresentation(*this, n); }
  void joinAll(const std::string& prefix, size_t count, std::multiset<std::string>* shown = nullptr) {
    apptest::play::joinNumberTiles(*this, prefix, count, shown);
  }
  void playNumber(int n) { apptest::play::playNumber(*this, n); }
  void playReview(std::multiset<std::string>* numerals = nullptr, std::multiset<std::string>* apples = nullptr) {
    apptest::play::playNumbersReview(*this, numerals, apples);
  }
  bool overlayUp() { return apptest::play::overlayUp(*this); }
  void waitForOverlay() { ASSERT_TRUE(waitFor([&] { return overlayUp(); }, kWaitMs)) << "no checkpoint overlay"; }
  void press(const std::string& button) {
    auto b = overlayButton(button);
    ASSERT_TRUE(b && isShown(b)) << "no button " << button;
    tap(centreOf(b));
    ASSERT_TRUE(waitFor([&] { return overlay().empty() && !pf::scenes().busy(); }, 3000));
  }
  // The overlay's own buttons (the game's home button lies below it).
  pf::ObjectPtr overlayButton(const std::string& name) {
    auto overlay = pf::scenes().overlayScene();
    return overlay && overlay->view() ? pf::findByName(overlay->view(), name) : nullptr;
  }
};

}  // namespace numbersgame
