#include <gtest/gtest.h>

#include <algorithm>

#include "views/picture_play.h"

namespace picturetest {
namespace {

class AutoAdvanceTest : public PictureGameTest {
 protected:
  void startAt(const std::string& key, int lvl) {
    writeUserData({{"isMusic", true}, {"isSound", true}, {"isLector", true}, {"isAds", false},
                   {"dataVersion", "2.0"}, {key + "Progress", lvl}});
    start();
    tapShelf(key);
  }
  double lastPlay(const std::string& path) {
    double t = -1;
    for (const auto& e : audioLog())
      if (e.op == "play" && e.path == path) t = e.timeMs;
    return t;
  }
  double complete() {
    fillPicture();
    return lastPlay("audio/common/PuzzlePositive.mp3");
  }
  void until(double t) { advance(std::max(0.0, t - host().now())); }
};

// The sports game at the baseball (step 1 of 32): done and saved at T, its caption from T + 500 to
// T + 4500, its name at T + 1000, gone at T + 4000 and the ice hockey at T + 5000, drawn at 0.7.
TEST_F(AutoAdvanceTest, FinishedPictureShowsItsNameAndGivesWayToTheNextOnItsOwn) {
  startAt("sports", 1);
  double t = complete();
  ASSERT_GT(t, 0);
  expectStored("sports", 2, 100.0 / 32, "at T");
  auto picture = find("picture baseball");
  ASSERT_TRUE(picture);
  auto caption = find("caption");
  ASSERT_TRUE(caption);
  until(t + 480);
  EXPECT_FALSE(caption->isVisible);
  tap(centreOf(picture));  // the finished picture answers no touch here
  until(t + 1100);
  EXPECT_TRUE(caption->isVisible);
  EXPECT_NEAR(lastPlay("audio/sports/baseball.mp3") - t, 1000, 17);
  EXPECT_EQ(lastPlay("audio/sports/baseballP.mp3"), -1);
  EXPECT_DOUBLE_EQ(picture->xScale, 0.75);
  until(t + 3950);
  EXPECT_DOUBLE_EQ(caption->alpha, 1);
  EXPECT_DOUBLE_EQ(picture->alpha, 1);
  until(t + 4250);
  EXPECT_LT(caption->alpha, 1);
  EXPECT_LT(picture->alpha, 1);
  until(t + 4600);
  EXPECT_TRUE(caption->removed());
  EXPECT_TRUE(picture->removed());
  EXPECT_TRUE(findAllNamed("piece ").empty());
  until(t + 5050);
  auto outline = find("outline ice hockey_dashed");
  ASSERT_TRUE(outline);
  EXPECT_DOUBLE_EQ(outline->xScale, 0.75 * 0.7);
  auto oval = find("piece 1.1 ice hockey_oval_shape");
  ASSERT_TRUE(oval);
  EXPECT_NEAR(oval->xScale, 0.75 * 0.7 * 0.8, 1e-12);
  EXPECT_NEAR(oval->yScale, 0.75 * 0.7 * 0.85, 1e-12);
  EXPECT_EQ(liveProgress("sports")["lvl"], 2);
}

TEST_F(AutoAdvanceTest, LeavingBetweenTAndTheNextStepResumesAtTheNextStep) {
  for (double after : {200.0, 2000.0, 4500.0}) {
    SCOPED_TRACE(after);
    startAt("sports", 1);
    double t = complete();
    until(t + after);
    back();
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
    expectStored("sports", 2, 100.0 / 32, "left");
    tapShelf("sports");
    advance(100);
    EXPECT_TRUE(find("outline ice hockey_dashed"));
    EXPECT_FALSE(find("piece 1.1 baseball_circle_shape"));
  }
}

// A picture's own background stays after it is complete until the next picture starts, and goes with a
// tiles step; the vehicles' backgrounds are ".jpg" files, the animals' ".png".
TEST_F(AutoAdvanceTest, PicturesOwnBackgroundLastsUntilTheNextPictureOrTheTilesStep) {
  startAt("vehicles", 3);
  auto ocean = std::dynamic_pointer_cast<pf::ImageObject>(find("background ocean"));
  ASSERT_TRUE(ocean);
  EXPECT_EQ(ocean->path(), "gfx/vehicles/ocean_background.jpg");
  double t = complete();
  until(t + 2700);
  EXPECT_FALSE(ocean->removed());
  tap(centreOf("picture boat"));
  ASSERT_TRUE(waitFor([&] { return isShown(topmost("ButtonBuy:next.png")); }, 15000));
  EXPECT_FALSE(ocean->removed());
  tapTop("ButtonBuy:next.png");
  ASSERT_TRUE(waitForScene("PuzzleScene", 3000));
  EXPECT_TRUE(ocean->removed());

  startAt("animals", 2);
  auto jungle = std::dynamic_pointer_cast<pf::ImageObject>(find("background jungle"));
  ASSERT_TRUE(jungle);
  EXPECT_EQ(jungle->path(), "gfx/animals/jungle_background.png");
  t = complete();
  until(t + 2700);
  tap(centreOf("picture monkey"));
  ASSERT_TRUE(waitFor([&] { return isShown(topmost("ButtonBuy:next.png")); }, 15000));
  tapTop("ButtonBuy:next.png");
  advance(900);
  EXPECT_FALSE(jungle->removed());
  advance(200);
  EXPECT_TRUE(jungle->removed());
  EXPECT_TRUE(find("background jungle"));  // the leopard's own
}

}  // namespace
}  // namespace picturetest
