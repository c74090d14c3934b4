#include <gtest/gtest.h>

#include "views/picture_play.h"
#include "views/scene_shapes.h"

namespace picturetest {
namespace {

class ShapesGameTest : public PictureGameTest {
 protected:
  static constexpr const char* kScene = "views.SceneShapes";
  void passIntro(const std::string& kind) { apptest::play::passShapesIntro(*this, kind); }
  std::shared_ptr<views::SceneShapes> game() {
    return std::dynamic_pointer_cast<views::SceneShapes>(pf::scenes().currentScene());
  }
};

// From a fresh start a child plays all fifteen steps: the three intros, twelve pictures, next at the
// three checkpoints, and the end overlay without next. The stored record after every picture holds the
// next place and the share done.
TEST_F(ShapesGameTest, AChildPlaysTheWholeGameFromTheMenu) {
  start();
  openGame("shapes");
  const auto steps = views::SceneShapes::stepsOf(apptest::play::pictureSequence(views::SceneShapes::kSequenceName));
  ASSERT_EQ(steps.size(), 15u);
  for (int p = 1; p <= 15; ++p) {
    std::string name = steps[size_t(p - 1)].name;
    SCOPED_TRACE("position " + std::to_string(p) + " " + name);
    if (p == 1 || p == 5 || p == 9) {
      ASSERT_NO_FATAL_FAILURE(passIntro(name));
      EXPECT_EQ(liveProgress("shapes")["lvl"], p + 1);
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(fillPicture());
    ASSERT_TRUE(find("picture " + name)) << "the picture did not complete";
    expectStored("shapes", p == 15 ? 1 : p + 1, p * 100.0 / 15, "after " + name);
    if (p == 4 || p == 8 || p == 12 || p == 15) {
      ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }, 6000)) << "no overlay";
      if (p == 15) {
        EXPECT_FALSE(topmost("ButtonBuy:next.png")) << "the end has no next";
        break;
      }
      tapTop("ButtonBuy:next.png");
      ASSERT_TRUE(waitFor([&] { return overlay().empty() && !pf::scenes().busy(); }, 3000));
    } else {
      advance(5100);
    }
  }
  tapTop("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  expectStored("shapes", 1, 100, "at the end");
  EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
}

// Where a visit begins for every stored place: a shape block's intro first, then the stored picture;
// the mix block at once; anything else from the start.
TEST_F(ShapesGameTest, EveryStoredPlaceResumesWhereItShould) {
  struct Case {
    nlohmann::json lvl;
    const char* intro;    // "" for none
    const char* outline;  // the picture built next
  };
  const Case cases[] = {
      {nullptr, "circle", "sunDashed"},  {3, "circle", "bikeDashed"},       {4, "circle", "flowersDashed"},
      {5, "triangle", "TmountainDashed"}, {8, "triangle", "crownDashed"},   {9, "square", "breadDashed"},
      {12, "square", "busDashed"},       {13, "", "icecreamDashed"},       {15, "", "carDashed"},
      {0, "circle", "sunDashed"},        {16, "circle", "sunDashed"},        {2.5, "circle", "sunDashed"},
      {"sun", "circle", "sunDashed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stored " + c.lvl.dump());
    nlohmann::json record = {{"dataVersion", "2.0"}, {"isLector", true}, {"isSound", true}};
    if (!c.lvl.is_null()) record["shapesProgress"] = c.lvl;
    writeUserData(record);
    start();
    openGame("shapes");
    if (*c.intro) {
      EXPECT_FALSE(find(std::string("outline ") + c.outline)) << "the picture came before its intro";
      ASSERT_NO_FATAL_FAILURE(passIntro(c.intro));
    }
    ASSERT_TRUE(waitFor([&] { return find(std::string("outline ") + c.outline) != nullptr; }, 1500))
        << "not the expected picture";
  }
}

// The intro waits for a touch that begins while it is up; the picture comes 1000 ms after it.
TEST_F(ShapesGameTest, TheIntroTakesOnlyATouchThatBeginsWhileItIsUp) {
  start();
  tapOn("ButtonMenu:shapes");
  advance(100);
  host().touch(7, pf::TouchPhase::Began, 100, 100);  // down during the entry fade
  ASSERT_TRUE(waitForScene(kScene));
  advance(1200);
  host().touch(7, pf::TouchPhase::Moved, 120, 110);
  host().touch(7, pf::TouchPhase::Ended, 120, 110);
  advance(500);
  ASSERT_TRUE(game());
  EXPECT_TRUE(game()->introUp()) << "a touch begun before the intro dismissed it";
  host().touch(8, pf::TouchPhase::Began, 60, 60);
  advance(900);
  EXPECT_TRUE(findAllNamed("piece ").empty()) << "the picture came before 1000 ms";
  host().touch(8, pf::TouchPhase::Ended, 60, 60);
  advance(200);
  EXPECT_FALSE(findAllNamed("piece ").empty()) << "no picture 1000 ms after the touch";
  EXPECT_FALSE(find("intro circle")) << "the intro is still there";
}

// Leaving at any moment after the last slot is filled keeps the next place: after the sun the bike,
// after the flower the triangle block.
TEST_F(ShapesGameTest, LeavingDuringTheCompletionResumesAtTheNextPlace) {
  struct Case {
    int stored;
    double leaveAfterMs;
    const char* intro;
    const char* nextOutline;
  };
  const Case cases[] = {{2, 100, "circle", "bikeDashed"}, {2, 2000, "circle", "bikeDashed"},
                        {2, 4600, "circle", "bikeDashed"}, {4, 3400, "triangle", "TmountainDashed"},
                        {4, 5200, "triangle", "TmountainDashed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.stored) + " left after " + std::to_string(c.leaveAfterMs) + " ms");
    writeUserData({{"dataVersion", "2.0"}, {"shapesProgress", c.stored}});
    start();
    openGame("shapes");
    ASSERT_NO_FATAL_FAILURE(passIntro(c.stored <= 4 ? "circle" : "triangle"));
    ASSERT_NO_FATAL_FAILURE(fillPicture());
    advance(c.leaveAfterMs);
    back();
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
    openGame("shapes");
    ASSERT_NO_FATAL_FAILURE(passIntro(c.intro));
    ASSERT_TRUE(waitFor([&] { return find(std::string("outline ") + c.nextOutline) != nullptr; }, 1500));
  }
}

// A checkpoint that falls due while the game fades out on its way home opens nothing over the menu (its
// actions are the left game's: next would build the game's intro into a view that is gone).
TEST_F(ShapesGameTest, LeavingAsTheCheckpointComesOpensNoOverlayOverTheMenu) {
  for (double leaveAfterMs = 4400; leaveAfterMs <= 5000; leaveAfterMs += 100) {
    SCOPED_TRACE("left after " + std::to_string(leaveAfterMs) + " ms");
    writeUserData({{"dataVersion", "2.0"}, {"shapesProgress", 4}});
    start();
    openGame("shapes");
    ASSERT_NO_FATAL_FAILURE(passIntro("circle"));
    ASSERT_NO_FATAL_FAILURE(fillPicture());
    advance(leaveAfterMs);
    back();
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    advance(1000);
    EXPECT_EQ(overlay(), "");
    EXPECT_EQ(scene(), "SceneMainMenu");
  }
}

// Replay at a checkpoint goes back to the block's intro; at the end, to the ice cream; neither lowers
// the share done.
TEST_F(ShapesGameTest, ReplayGoesBackToTheBlockOrTheMixBlock) {
  struct Case {
    int stored;
    const char* intro;
    const char* outline;
  };
  const Case cases[] = {{8, "triangle", "TmountainDashed"}, {15, "", "icecreamDashed"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    writeUserData({{"dataVersion", "2.0"}, {"shapesProgress", c.stored}, {"shapesCompleted", 90}});
    start();
    openGame("shapes");
    if (c.stored < 13) { ASSERT_NO_FATAL_FAILURE(passIntro("triangle")); }
    ASSERT_NO_FATAL_FAILURE(fillPicture());
    ASSERT_TRUE(waitFor([&] { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }, 6000));
    tapTop("ButtonBuy:replay.png");
    ASSERT_TRUE(waitFor([&] { return overlay().empty() && !pf::scenes().busy(); }, 3000));
    if (*c.intro) { ASSERT_NO_FATAL_FAILURE(passIntro(c.intro)); }
    ASSERT_TRUE(waitFor([&] { return find(std::string("outline ") + c.outline) != nullptr; }, 1500));
    EXPECT_GE(liveProgress("shapes")["completed"].get<double>(), 90);
  }
}

}  // namespace
}  // namespace picturetest
