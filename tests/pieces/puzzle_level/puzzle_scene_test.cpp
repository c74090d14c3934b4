#include <gtest/gtest.h>

#include <algorithm>

#include "pieces/puzzle_scene.h"
#include "views/picture_play.h"

namespace picturetest {
namespace {

class PuzzleSceneTest : public PictureGameTest {
 protected:
  // Starts the app with the game stored at the step and taps it on the shelf.
  void startAt(const std::string& key, int lvl) {
    writeUserData({{"isMusic", true}, {"isSound", true}, {"isLector", true}, {"isAds", false},
                   {"dataVersion", "2.0"}, {key + "Progress", lvl}});
    start();
    tapShelf(key);
    ASSERT_EQ(scene(), "PuzzleScene");
  }
  pieces::PuzzleScene& level() { return dynamic_cast<pieces::PuzzleScene&>(*pf::scenes().currentScene()); }
  std::vector<double> playTimes(const std::string& path) {
    std::vector<double> out;
    for (const auto& e : audioLog())
      if (e.op == "play" && e.path == path) out.push_back(e.timeMs);
    return out;
  }
  int plays(const std::string& prefix) {
    return int(std::count_if(audioLog().begin(), audioLog().end(),
                             [&](const pf::AudioLogEntry& e) { return e.op == "play" && e.path.rfind(prefix, 0) == 0; }));
  }
};

// Rows and columns of the halves, the fade-in and match sound at 1000 ms, praise and the advanced step at
// the third join, the shadows going at J + 3000 and the way back at J + 4000.
TEST_F(PuzzleSceneTest, OneVisitFollowsItsTimeline) {
  startAt("sports", 4);
  double entered = host().now();
  const double w = contentWidth(), h = contentHeight();
  auto& tiles = level().tiles();
  ASSERT_EQ(tiles.size(), 3u);
  std::vector<double> leftRows, rightRows;
  for (auto& t : tiles) {
    EXPECT_DOUBLE_EQ(t->alpha, 0);
    EXPECT_FALSE(t->leftHalf()->hasTouchListener());
    pf::Point l = t->leftHalf()->position(), r = t->rightHalf()->position();
    EXPECT_TRUE(l.x >= 101 && l.x <= 150) << l.x;
    EXPECT_TRUE(r.x >= w - 150 && r.x <= w - 101) << r.x;
    leftRows.push_back(l.y);
    rightRows.push_back(r.y);
  }
  for (auto* rows : {&leftRows, &rightRows}) {
    std::sort(rows->begin(), rows->end());
    EXPECT_EQ(*rows, (std::vector<double>{h / 3 - 54, 2 * h / 3 - 54, h - 54}));
  }
  EXPECT_EQ(level().currentSet()->a.name, "baseball");
  EXPECT_EQ(level().currentSet()->c.img, "gfx/sports/ice hockey.png");

  advance(1300);
  auto match = playTimes("audio/common/Puzzle_Match.mp3");
  ASSERT_EQ(match.size(), 1u);
  EXPECT_NEAR(match[0] - entered, 1000, 17);
  for (auto& t : tiles) {
    EXPECT_DOUBLE_EQ(t->alpha, 1);
    EXPECT_TRUE(t->leftHalf()->hasTouchListener());
  }
  ASSERT_NO_FATAL_FAILURE(joinTiles());
  double joined = host().now() - 300;  // the last join ended within the 700 ms joinTiles waits after it
  EXPECT_EQ(plays("audio/common/Praise"), 1);
  expectStored("sports", 5, 0, "at the join");
  EXPECT_EQ(liveProgress("sports")["completed"], nullptr);
  ASSERT_TRUE(waitFor([&] { return host().now() - joined >= 3300; }, 4000));
  EXPECT_EQ(findAllNamed("puzzle_left_shadow").size(), 0u);
  EXPECT_EQ(scene(), "PuzzleScene");
  ASSERT_TRUE(waitForScene("views.SceneSports", 1500));
  // Back in the game: the share of the steps done is raised now.
  EXPECT_NEAR(storedProgress("sports")["completed"].get<double>(), 12.5, 1e-9);
}

// Leaving by home or back at each moment of a visit.
TEST_F(PuzzleSceneTest, LeavingKeepsOrAdvancesTheStepAndLeavesNothingRunning) {
  struct Case {
    const char* what;
    int joins;      // pairs joined before leaving
    double waitMs;  // then this long
    bool backKey;
    int storedLvl;
    const char* nextVisit;  // where tapping the game again leads
  };
  const Case cases[] = {
      {"within the first second", 0, 500, false, 4, "PuzzleScene"},
      {"before the third join", 2, 0, true, 4, "PuzzleScene"},
      {"in the 4000 ms after the third join", 3, 2000, false, 5, "views.SceneVehicles"},
      // The way back falls due during the fade of leaving in one of these: it is not made.
      {"as the way back comes due, 3200", 3, 3200, false, 5, "views.SceneVehicles"},
      {"as the way back comes due, 3300", 3, 3300, false, 5, "views.SceneVehicles"},
      {"as the way back comes due, 3400", 3, 3400, false, 5, "views.SceneVehicles"},
      {"as the way back comes due, 3500", 3, 3500, false, 5, "views.SceneVehicles"},
      {"as the way back comes due, 3600", 3, 3600, true, 5, "views.SceneVehicles"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAt("vehicles", 4);
    if (c.joins > 0) {
      advance(2100);
      auto tiles = findAllNamed("tile ");
      for (int i = 0; i < c.joins; ++i) {
        auto tile = std::dynamic_pointer_cast<pieces::MatchingTile>(tiles[size_t(i)]);
        pf::Point r = centreOf(tile->rightHalf());
        dragTo(tile->leftHalf(), {r.x - 35, r.y}, 300, 20 + i);
        advance(700);
      }
    }
    advance(c.waitMs);
    int matchesBefore = plays("audio/common/Puzzle_Match");
    if (c.backKey)
      back();
    else
      tapTop("ButtonBuy:home.png");
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    advance(5000);
    EXPECT_EQ(scene(), "SceneMainMenu");
    EXPECT_EQ(plays("audio/common/Puzzle_Match"), matchesBefore);
    expectStored("vehicles", c.storedLvl, 0, c.what);
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
    tapShelf("vehicles");
    EXPECT_EQ(scene(), c.nextVisit);
  }
}

// The shapes tiles speak through the shapes2 group and free its clips on leaving.
TEST_F(PuzzleSceneTest, ShapeTilesSpeakThroughTheShapes2Group) {
  startAt("shapes2", 13);
  advance(2100);
  auto tile = std::dynamic_pointer_cast<pieces::MatchingTile>(findAllNamed("tile 1 ").front());
  ASSERT_TRUE(tile);
  EXPECT_EQ(tile->name, "tile 1 OvalIntro");
  host().touch(1, pf::TouchPhase::Began, centreOf(tile->leftHalf()).x, centreOf(tile->leftHalf()).y);
  advance(600);
  host().touch(1, pf::TouchPhase::Ended, centreOf(tile->leftHalf()).x, centreOf(tile->leftHalf()).y);
  EXPECT_EQ(plays("audio/shapes2/OvalIntro"), 1);
  tapTop("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  bool freed = std::any_of(audioLog().begin(), audioLog().end(), [](const pf::AudioLogEntry& e) {
    return e.op == "free" && e.path.rfind("audio/shapes2/OvalIntro", 0) == 0;
  });
  EXPECT_TRUE(freed);
}

}  // namespace
}  // namespace picturetest
