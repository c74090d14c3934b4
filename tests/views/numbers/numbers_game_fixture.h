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
#include "views/scene_numbers.h"

namespace numbersgame {

// A child playing the numbers game through the real app: each step waits for what the game shows,
// then does what a child does with it.
class NumbersGameTest : public apptest::AppFixture {
 public:
  static constexpr double kWaitMs = 20000;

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

  std::shared_ptr<pieces::Number> presentation() {
    for (const auto& o : findAllNamed("number nb_"))
      if (!o->removed()) return std::dynamic_pointer_cast<pieces::Number>(o);
    return nullptr;
  }
  // The presentation of n, once it waits for its touch.
  bool presentationWaits(int n) {
    auto p = presentation();
    return p && p->number() == n && p->stage() == pieces::Number::Stage::Waiting;
  }
  // Tiles shown and listening, whose intro glide is over.
  std::vector<std::shared_ptr<pieces::MatchingTile>> tilesReady(const std::string& prefix) {
    std::vector<std::shared_ptr<pieces::MatchingTile>> out;
    for (const auto& o : findAllNamed(prefix)) {
      auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(o);
      if (t && isShown(t) && t->alpha >= 1 && !t->joining() && t->leftHalf()->hasTouchListener() &&
          pf::transitions().countFor(t->leftHalf().get()) == 0)
        out.push_back(t);
    }
    return out;
  }
  std::shared_ptr<pieces::Tree> treeReady() {
    auto t = std::dynamic_pointer_cast<pieces::Tree>(find("tree"));
    if (!t || t->alpha < 1 || t->apples().empty() || !t->apples().front().picture->hasTouchListener()) return nullptr;
    return t;
  }

  // The child touches the screen while the numeral pulses.
  void watchPresentation(int n) {
    ASSERT_TRUE(waitFor([&] { return presentationWaits(n); }, kWaitMs)) << "no presentation of " << n;
    ASSERT_TRUE(isShown(find("countingBG"))) << "the presentation of " << n << " has no background";
    tap({contentWidth() / 2, 30});
    ASSERT_TRUE(waitFor([&] { return !presentation(); }, kWaitMs)) << "the presentation of " << n << " did not end";
  }
  // Drags the left half so that it stops just left of its right half, inside the join window.
  void join(const std::shared_ptr<pieces::MatchingTile>& tile) {
    pf::Point l = tile->leftHalf()->localToContent({0, 0}), r = tile->rightHalf()->localToContent({0, 0});
    drag(l, {r.x - 125 * tile->scale(), r.y}, 300);
    advance(500);
  }
  // Joins every tile of a screen, waiting for them first; shown gets the numbers on them.
  void joinAll(const std::string& prefix, size_t count, std::multiset<std::string>* shown = nullptr) {
    std::vector<std::shared_ptr<pieces::MatchingTile>> tiles;
    ASSERT_TRUE(waitFor([&] { return (tiles = tilesReady(prefix)).size() == count; }, kWaitMs))
        << "no " << count << " tiles " << prefix;
    for (const auto& t : tiles) {
      if (shown) shown->insert(t->name.substr(t->name.rfind(' ') + 1));
      join(t);
      ASSERT_TRUE(t->joined()) << t->name << " did not join";
    }
  }
  // Taps every apple off the tree, then waits for the tree to go.
  void emptyTree(int n) {
    std::shared_ptr<pieces::Tree> tree;
    ASSERT_TRUE(waitFor([&] { return bool(tree = treeReady()); }, kWaitMs)) << "no tree of " << n;
    ASSERT_EQ(tree->number(), n);
    for (const auto& a : tree->apples()) {
      tap(a.picture->localToContent({0, 0}), 30);
      advance(100);
    }
    ASSERT_EQ(tree->count(), n);
    ASSERT_TRUE(waitFor([&] { return tree->removed(); }, kWaitMs)) << "the tree of " << n << " stayed";
  }
  // Presentation, numeral pair and tree of n.
  void playNumber(int n) {
    watchPresentation(n);
    joinAll("numeral pair nb_" + std::to_string(n), 1);
    emptyTree(n);
  }
  // The numeral match and the apple match of a review.
  void playReview(std::multiset<std::string>* numerals = nullptr, std::multiset<std::string>* apples = nullptr) {
    joinAll("numeral match tile", 3, numerals);
    joinAll("apple match tile", 3, apples);
  }
  bool overlayUp() { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }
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
