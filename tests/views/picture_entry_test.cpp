#include <gtest/gtest.h>

#include "views/picture_play.h"

namespace picturetest {
namespace {

class PictureEntryTest : public PictureGameTest {
 protected:
  // A stored record with the animals game at the step, for the next start.
  void startAt(int lvl, double completed = 0) {
    nlohmann::json record = {{"isMusic", true},         {"isSound", true},        {"isLector", true},
                             {"isAds", false},          {"dataVersion", "2.0"},   {"animalsProgress", lvl},
                             {"animalsCompleted", completed}};
    writeUserData(record);
    start();
    tapShelf("animals");
  }
  bool overlayUp() { return overlay() == "SceneMidGame" && !pf::scenes().busy(); }
};

// Where the animals game stands on entry, from the menu and back from the tiles level: a checkpoint
// entered from the menu goes on with the next step, entered from the tiles level it shows its overlay;
// past the end the menu resumes at the first random tiles step and the tiles level brings the end.
TEST_F(PictureEntryTest, EntryStepFromTheMenuAndFromTheTilesLevel) {
  struct Case {
    const char* what;
    int stored;
    bool viaTiles;         // the stored step is a tiles step the child finishes first
    int liveLvl;           // where the game stands once entered
    const char* sceneNow;  // the scene then
    bool overlay, nextShown;
    double completed;
  };
  const Case cases[] = {
      {"a checkpoint from the menu", 5, false, 6, "views.SceneAnimals", false, false, 0},
      {"past the end from the menu", 33, false, 27, "PuzzleScene", false, false, 0},
      {"a checkpoint from the tiles level", 4, true, 5, "views.SceneAnimals", true, true, 12.5},
      {"past the end from the tiles level", 32, true, 1, "views.SceneAnimals", true, false, 100},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAt(c.stored);
    if (c.viaTiles) {
      ASSERT_NO_FATAL_FAILURE(joinTiles());
      ASSERT_TRUE(waitForScene("views.SceneAnimals", 6000));
    }
    advance(300);
    EXPECT_EQ(scene(), c.sceneNow);
    EXPECT_EQ(liveProgress("animals")["lvl"], c.liveLvl);
    EXPECT_EQ(overlayUp(), c.overlay);
    if (c.overlay) {
      EXPECT_EQ(bool(topmost("ButtonBuy:next.png")), c.nextShown);
      // The game below gives its fingers and its home button up while the overlay is on.
      EXPECT_FALSE(host().engine().input().multitouch());
      EXPECT_FALSE(isShown(find("ButtonBuy:home.png")) && find("ButtonBuy:home.png")->hasTouchListener());
    }
    EXPECT_NEAR(storedProgress("animals")["completed"].get<double>(), c.completed, 1e-9);
  }
}

// A stored place that is no step of the sequence (a damaged record) resumes at the nearest end.
TEST_F(PictureEntryTest, AStoredPlaceOutsideTheSequenceResumesAtItsNearestEnd) {
  struct Case {
    nlohmann::json stored;
    int liveLvl;
  };
  const Case cases[] = {{"seven", 1}, {0, 1}, {-3, 1}, {1e9, 27}, {2.5, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored.dump());
    writeUserData({{"isMusic", true}, {"isSound", true}, {"isLector", true}, {"isAds", false},
                   {"dataVersion", "2.0"}, {"animalsProgress", c.stored}});
    start();
    tapShelf("animals");
    EXPECT_EQ(liveProgress("animals")["lvl"], c.liveLvl);
  }
}

// Leaving the end overlay through its home button: the game starts again at its first step.
TEST_F(PictureEntryTest, AfterTheEndOverlayTheGameResumesAtItsFirstStep) {
  startAt(32);
  ASSERT_NO_FATAL_FAILURE(joinTiles());
  ASSERT_TRUE(waitFor([&] { return overlayUp(); }, 6000));
  tapTop("ButtonBuy:home.png");
  ASSERT_TRUE(waitForScene("SceneMainMenu"));
  tapShelf("animals");
  advance(300);
  EXPECT_EQ(liveProgress("animals")["lvl"], 1);
  EXPECT_TRUE(find("piece 1.1 Rhino_circle_shape"));
}

// The end overlay puts a finished game back to its first step, and stores that: after the app is closed
// and started again, each picture game begins at its first step, not at its last tiles step.
TEST_F(PictureEntryTest, AFinishedGameBeginsAgainAfterARestart) {
  for (const Game& g : games()) {
    SCOPED_TRACE(g.key);
    const int last = int(sequenceOf(g.scene).size());
    writeUserData({{"isMusic", true}, {"isSound", true}, {"isLector", true}, {"isAds", false},
                   {"dataVersion", "2.0"}, {g.key + "Progress", last}});
    start();
    ASSERT_NO_FATAL_FAILURE(tapShelf(g.key));
    ASSERT_NO_FATAL_FAILURE(joinTiles());
    ASSERT_TRUE(waitFor([&] { return overlayUp(); }, 6000));
    EXPECT_EQ(storedProgress(g.key)["lvl"], 1);
    restart();
    ASSERT_NO_FATAL_FAILURE(tapShelf(g.key));
    EXPECT_EQ(scene(), "views." + g.scene);
    EXPECT_EQ(liveProgress(g.key)["lvl"], 1);
  }
}

// Replay at the checkpoint of step 29 restarts the block at step 26, a tiles step, which leaves for the
// tiles level at once.
TEST_F(PictureEntryTest, ReplayAtTheLastCheckpointGoesStraightToTheTilesLevel) {
  startAt(28);
  ASSERT_NO_FATAL_FAILURE(joinTiles());
  ASSERT_TRUE(waitFor([&] { return overlayUp(); }, 6000));
  tapTop("ButtonBuy:replay.png");
  ASSERT_TRUE(waitForScene("PuzzleScene", 3000)) << scene();
  EXPECT_EQ(liveProgress("animals")["lvl"], 26);
}

}  // namespace
}  // namespace picturetest
