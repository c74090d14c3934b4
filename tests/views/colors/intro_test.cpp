#include <gtest/gtest.h>

#include "colors_fixture.h"

namespace colorstest {
namespace {

class ColorsIntro : public ColorsTest {};

// From the introduction's start the splash sound comes at 500 ms and the colour's name at 800 ms,
// whenever the first touch comes; from that touch the objects come at 1, 3 and 5 s with their clips,
// the pair at 9 s. Touches after the first change nothing.
TEST_F(ColorsIntro, TheFirstTouchStartsTheObjectsWhenItComes) {
  struct Case {
    double touchAfterMs;        // after the introduction began
    double secondTouchAfterMs;  // after the first touch; 0: none
  };
  const Case cases[] = {{100, 0}, {1500, 0}, {600, 2000}, {4000, 4500}};
  for (const auto& c : cases) {
    SCOPED_TRACE("touch at " + std::to_string(c.touchAfterMs));
    enterAt(nullptr);
    const double intro = host().now();
    advance(c.touchAfterMs);
    EXPECT_FALSE(isShown(find("rubberDuck.png")));
    const double touch = host().now();
    tap(emptySpot());
    if (c.secondTouchAfterMs > 0) {
      advance(c.secondTouchAfterMs - 50);
      tap(emptySpot());
    }
    advance(touch + 8950 - host().now());
    EXPECT_FALSE(isShown(tiles().empty() ? nullptr : tiles()[0])) << "the pair waits for 9 s";
    EXPECT_FALSE(find("yellowSplash_glow.png")) << "the glow goes at the touch";
    advance(300);
    ASSERT_EQ(tiles().size(), 1u);
    EXPECT_TRUE(isShown(tiles()[0]));
    EXPECT_EQ(tiles()[0]->name, "tile yellowSplash banana");

    expectAt(playsOf("audio/colors/Splash.mp3"), intro + 500, "splash sound");
    expectAt(playsOf(clip("yellow", 1)), intro + 800, "clip 1");
    expectAt(playsOf(clip("yellow", 2)), touch + 1000, "clip 2");
    expectAt(playsOf(clip("yellow", 3)), touch + 3000, "clip 3");
    expectAt(playsOf(clip("yellow", 4)), touch + 5000, "clip 4");
    EXPECT_FALSE(find("rubberDuck.png")) << "the objects are gone by the pair's entry";
  }
}

// The objects come up one by one: each is hidden until its moment.
TEST_F(ColorsIntro, ObjectsAppearOneByOne) {
  enterAt("orange");
  advance(500);
  const double touch = host().now();
  tap(emptySpot());
  struct Moment {
    double at;
    bool pumpkin, crayon, cone;
  };
  const Moment moments[] = {{900, false, false, false}, {1300, true, false, false}, {2900, true, false, false},
                            {3300, true, true, false},  {5300, true, true, true},   {7900, true, true, true}};
  for (const auto& m : moments) {
    advance(touch + m.at - host().now());
    SCOPED_TRACE(m.at);
    EXPECT_EQ(isShown(find("pumpkin.png")), m.pumpkin);
    EXPECT_EQ(isShown(find("orangeCrayon.png")), m.crayon);
    EXPECT_EQ(isShown(find("trafficCone.png")), m.cone);
    EXPECT_TRUE(isShown(find("orangeSplash.png")));
  }
}

// A finger on the home button is not the first touch: the objects wait until a touch elsewhere.
TEST_F(ColorsIntro, ATouchOnTheHomeButtonIsNotTheFirstTouch) {
  enterAt("red");
  advance(1000);
  pf::Point home = centreOf("ButtonBuy:home.png");
  host().touch(1, pf::TouchPhase::Began, home.x, home.y);
  advance(1500);
  host().touch(1, pf::TouchPhase::Moved, emptySpot().x, emptySpot().y);
  host().touch(1, pf::TouchPhase::Ended, emptySpot().x, emptySpot().y);
  advance(2000);
  EXPECT_EQ(scene(), "views.SceneColors");
  EXPECT_TRUE(playsOf(clip("red", 2)).empty());
  EXPECT_FALSE(isShown(find("apple.png")));

  const double touch = host().now();
  tap(emptySpot());
  advance(1300);
  expectAt(playsOf(clip("red", 2)), touch + 1000, "clip 2");
  EXPECT_TRUE(isShown(find("apple.png")));
}

// With the voice off the introduction keeps its timing: the splash sound and the pair still come.
TEST_F(ColorsIntro, VoiceOffKeepsTheTimeline) {
  enterAt("green", {{"dataVersion", "2.0"}, {"isSound", true}, {"isLector", false}, {"isMusic", true}, {"isAds", true}});
  const double intro = host().now();
  advance(300);
  const double touch = host().now();
  tap(emptySpot());
  advance(1300);
  EXPECT_TRUE(isShown(find("limes.png"))) << "the first object comes at 1 s";
  advance(touch + 8950 - host().now());
  ASSERT_EQ(tiles().size(), 1u);
  EXPECT_FALSE(isShown(tiles()[0]));
  advance(300);
  EXPECT_TRUE(isShown(tiles()[0])) << "the pair comes at 9 s";
  EXPECT_EQ(tiles()[0]->name, "tile greenSplash limes");
  for (int n = 1; n <= 4; ++n) EXPECT_TRUE(playsOf(clip("green", n)).empty()) << n;
  expectAt(playsOf("audio/colors/Splash.mp3"), intro + 500, "splash sound");
}

}  // namespace
}  // namespace colorstest
