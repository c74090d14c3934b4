/*
 * Plays the animals game at one picture and checks what the finished picture does as time passes.
 * complete() fills the slots and returns T, the time of the last beep in the audio log; until()
 * then moves the clock to offsets from T, so they have to be asked for in rising order. With the
 * voice on, a touch plays the picture's own sound and the next button follows it; pressing that
 * button is what moves the stored place on. The last test leaves at four moments and checks what
 * was kept and what the next visit builds.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "views/picture_play.h"

namespace picturetest {
namespace {

// The animals game at the bear (step 17 of 32).
class TouchToHearTest : public PictureGameTest {
 protected:
  static constexpr int kBear = 17;
  void startAtBear(bool voice = true) {
    writeUserData({{"isMusic", true}, {"isSound", true}, {"isLector", voice}, {"isAds", false},
                   {"dataVersion", "2.0"}, {"animalsProgress", kBear}});
    start();
    tapShelf("animals");
    ASSERT_EQ(scene(), "views.SceneAnimals");
  }
  std::vector<double> playTimes(const std::string& path) {
    std::vector<double> out;
    for (const auto& e : audioLog())
      if (e.op == "play" && e.path == path) out.push_back(e.timeMs);
    return out;
  }
  // Fills the bear and returns T, the moment the last slot was filled (its beep).
  double complete() {
    // The bear has three slots, so three beeps are expected. The count holds only if the log
    // begins with this start of the app, so call this once after startAtBear(). With no beep it
    // returns 0, as back() on an empty vector is undefined.
    fillPicture();
    auto beeps = playTimes("audio/common/PuzzlePositive.mp3");
    EXPECT_EQ(beeps.size(), 3u);
    return beeps.empty() ? 0 : beeps.back();
  }
  // A time already past advances by 0 and does not fail, so a late call checks a later moment than
  // the one written.
  void until(double t) { advance(std::max(0.0, t - host().now())); }
  void touchPicture() { tap(centreOf("picture bear")); }
  bool nextShown() { return isShown(topmost("ButtonBuy:next.png")); }
  bool homeShown() { return isShown(find("ButtonBuy:home.png")); }
  static constexpr const char* kOwnSound = "audio/animals/bearP.mp3";
};

TEST_F(TouchToHearTest, FinishedPictureAnswersOnlyFromTwoSecondsSixOnAndOnceAtATimeWhileHeard) {
  startAtBear();
  double t = complete();
  ASSERT_TRUE(find("picture bear"));
  expectStored("animals", kBear, 0, "saved at T with nothing more done");
  auto caption = find("caption");
  ASSERT_TRUE(caption);
  until(t + 480);
  EXPECT_FALSE(caption->isVisible);
  until(t + 520);
  EXPECT_TRUE(caption->isVisible);
  until(t + 700);
  auto name = playTimes("audio/animals/bear.mp3");
  ASSERT_EQ(name.size(), 1u);
  // 17 ms is one frame at 60 per second, rounded up: a sound can start only as a frame runs.
  EXPECT_NEAR(name[0] - t, 600, 17);
  // The pulse swings between 0.73 and 0.8 of the picture's scale.
  double lo = 1, hi = 0;
  // Ninety frames are 1.5 s, from T + 700 to about T + 2200, which is long enough to meet both
  // ends of the swing and still short of the first touch below.
  for (int f = 0; f < 90; ++f) {
    advance(1000.0 / 60);
    double sc = find("picture bear")->xScale;
    lo = std::min(lo, sc);
    hi = std::max(hi, sc);
  }
  EXPECT_NEAR(hi, 0.8, 1e-3);
  EXPECT_NEAR(lo, 0.73, 1e-3);
  until(t + 2500);
  touchPicture();
  EXPECT_TRUE(playTimes(kOwnSound).empty()) << "a touch before T + 2600";
  until(t + 2700);
  touchPicture();
  ASSERT_EQ(playTimes(kOwnSound).size(), 1u);
  EXPECT_TRUE(find("picture burst"));
  advance(100);
  touchPicture();
  EXPECT_EQ(playTimes(kOwnSound).size(), 1u) << "a touch during the first hearing";
  EXPECT_FALSE(nextShown());
  ASSERT_TRUE(waitFor([&] { return nextShown(); }, 15000));
  EXPECT_FALSE(homeShown());
  EXPECT_NEAR(find("picture bear")->xScale, 0.75, 1e-9);
  expectStored("animals", kBear, 0, "nothing done before next");
  // Replays, one at a time.
  touchPicture();
  advance(50);
  touchPicture();
  EXPECT_EQ(playTimes(kOwnSound).size(), 2u);
  tapTop("ButtonBuy:next.png");
  // Next finishes step 17, so the share is 100 * 17 / 32 = 53.125 and the place becomes 18.
  expectStored("animals", kBear + 1, 100.0 * kBear / 32, "after next");
  advance(1100);
  EXPECT_TRUE(find("piece 1.1 Lion_circle_shape") || !findAllNamed("piece ").empty());
  EXPECT_EQ(liveProgress("animals")["lvl"], kBear + 1);
}

TEST_F(TouchToHearTest, WithTheVoiceOffTheFirstTouchBringsTheNextButtonAtOnce) {
  startAtBear(false);
  double t = complete();
  until(t + 2700);
  touchPicture();
  advance(50);
  EXPECT_TRUE(nextShown());
  EXPECT_FALSE(homeShown());
}

// Leaving at each moment of the flow, by the home button or the back key, and where the game resumes.
TEST_F(TouchToHearTest, LeavingAtEachMomentResumesWhereTheStepStands) {
  struct Case {
    const char* what;
    int stage;  // 0 building, 1 complete, 2 heard (next shown), 3 after next
    int resumeLvl;
    double completed;
  };
  const Case cases[] = {{"while building", 0, kBear, 0},
                        {"after T, before the first touch", 1, kBear, 0},
                        {"with the next button up (back key)", 2, kBear, 0},
                        {"after next", 3, kBear + 1, 100.0 * kBear / 32}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    startAtBear();
    if (c.stage == 0) {
      advance(500);
    } else {
      double t = complete();
      if (c.stage >= 2) {
        until(t + 2700);
        touchPicture();
        ASSERT_TRUE(waitFor([&] { return nextShown(); }, 15000));
      }
      if (c.stage == 3) {
        tapTop("ButtonBuy:next.png");
        advance(1100);
      }
    }
    // While the next button is up the home button is hidden, so only the back key can leave at
    // stage 2.
    if (c.stage == 2)
      back();
    else
      tapTop("ButtonBuy:home.png");
    ASSERT_TRUE(waitForScene("SceneMainMenu"));
    expectStored("animals", c.stage == 3 ? kBear + 1 : kBear, c.completed, c.what);
    EXPECT_EQ(leftoversAtHome(), std::vector<std::string>{});
    EXPECT_EQ(liveProgress("animals")["lvl"], c.resumeLvl);
    tapShelf("animals");
    // A picture left unfinished starts empty.
    if (c.resumeLvl == kBear) {
      // The pieces and the outline are looked for 1100 ms after the entry, the same wait as after
      // next.
      advance(1100);
      EXPECT_TRUE(find("outline Bear_dashed"));
      EXPECT_FALSE(find("picture bear"));
    }
  }
}

}  // namespace
}  // namespace picturetest
