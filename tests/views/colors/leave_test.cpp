#include <gtest/gtest.h>

#include "colors_fixture.h"

namespace colorstest {
namespace {

class ColorsLeaving : public ColorsTest {};

// Leaving at any moment stops everything the level started and stores the level in play, or the next
// one once a level is finished; the next entry starts there.
TEST_F(ColorsLeaving, ResumesAtTheLevelInPlayOrTheNextOneOnceFinished) {
  enum class Moment {
    Introduction,  // the splash pulsing
    Objects,       // the objects coming up
    PairWaiting,   // the pair shown, not joined
    Finished,      // just joined, the next level built
    AtOverlay,     // the overlay up after a triple or random level
    Replaying,     // the end overlay's replay started
  };
  enum class Way { Home, BackKey, OverlayHome };
  struct Case {
    const char* level;
    Moment moment;
    Way way;
    const char* stored;
  };
  const Case cases[] = {
      {"yellow", Moment::Introduction, Way::Home, "yellow"}, {"yellow", Moment::Objects, Way::BackKey, "yellow"},
      {"purple", Moment::PairWaiting, Way::Home, "purple"},  {"yellow", Moment::Finished, Way::Home, "blue"},
      {"red", Moment::Finished, Way::BackKey, "ybr"},        {"ybr", Moment::Introduction, Way::Home, "ybr"},
      {"ybr", Moment::Finished, Way::Home, "orange"},        {"ogp", Moment::AtOverlay, Way::BackKey, "brown"},
      {"bbw", Moment::AtOverlay, Way::OverlayHome, "rand1"}, {"rand2", Moment::AtOverlay, Way::OverlayHome, "rand3"},
      {"rand3", Moment::AtOverlay, Way::OverlayHome, "yellow"}, {"rand3", Moment::Replaying, Way::Home, "rand3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + std::to_string(int(c.moment)) + " " + std::to_string(int(c.way)));
    enterAt(c.level);
    const bool single = apptest::play::colorLevels().kind(c.level) == views::ColorLevelKind::SingleColour;
    switch (c.moment) {
      case Moment::Introduction:
        advance(1000);
        break;
      case Moment::Objects:
        advance(500);
        tap(emptySpot());
        advance(3500);
        break;
      case Moment::PairWaiting:
        advance(500);
        tap(emptySpot());
        advance(9500);
        ASSERT_EQ(tiles().size(), 1u);
        break;
      case Moment::Finished:
        finishLevel(single);
        break;
      case Moment::AtOverlay:
      case Moment::Replaying:
        finishLevel(single);
        ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }, 6000));
        EXPECT_EQ(isShown(find("ButtonBuy:next.png")), std::string(c.level) != "rand3");
        if (c.moment == Moment::Replaying) {
          tapOn("ButtonBuy:replay.png");
          ASSERT_TRUE(waitFor([&] { return overlay().empty() && tiles().size() == 3; }, 1000));
          advance(1000);
        }
        break;
    }
    if (HasFatalFailure()) return;
    if (c.way == Way::BackKey) {
      back();
    } else {
      // The game's home button, or the overlay's while the game's is hidden.
      pf::ObjectPtr home;
      for (auto& b : findAllNamed("ButtonBuy:home.png"))
        if (isShown(b) && b->isVisible) home = b;
      ASSERT_TRUE(home);
      tap(centreOf(home));
    }
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    EXPECT_EQ(storedProgress("colors")["lvl"], c.stored);
    auto left = leftoversAtHome();
    EXPECT_TRUE(left.empty()) << left.front();

    openGame("colors");
    if (apptest::play::colorLevels().kind(c.stored) == views::ColorLevelKind::SingleColour) {
      advance(300);
      EXPECT_TRUE(isShown(find(std::string(c.stored) + "Splash.png")));
    } else {
      advance(3300);
      EXPECT_EQ(tiles().size(), 3u);
    }
  }
}

// The share of the game done only grows: a finished level raises it to the level's share at least.
TEST_F(ColorsLeaving, CompletedOnlyGrows) {
  struct Case {
    const char* level;
    nlohmann::json stored;
    double after;
  };
  const Case cases[] = {{"yellow", 80, 80}, {"white", nullptr, 1100.0 / 15}, {"white", 20, 1100.0 / 15}, {"bbw", 10, 80}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    nlohmann::json record = {{"dataVersion", "2.0"}, {"isSound", true}, {"isLector", true}, {"isMusic", true}, {"isAds", true}};
    if (!c.stored.is_null()) record["colorsCompleted"] = c.stored;
    enterAt(c.level, record);
    finishLevel(apptest::play::colorLevels().kind(c.level) == views::ColorLevelKind::SingleColour);
    if (HasFatalFailure()) return;
    EXPECT_NEAR(storedCompleted(), c.after, 1e-6);
  }
}

}  // namespace
}  // namespace colorstest
