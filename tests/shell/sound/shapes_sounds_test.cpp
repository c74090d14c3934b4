/*
 * Tests the shapes sounds, where several sets share one group of slots and a game plays by slot
 * name, not by clip. Loading a set fills the slots with its clips and raises its loaded flag;
 * loading another first empties them, so two sets are never held together. Loads, frees and stops
 * are counted in the recording service's log to show that nothing is loaded twice or left behind.
 */
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class ShapesSoundsTest : public SoundTest {
 protected:
  void SetUp() override {
    SoundTest::SetUp();
    for (const char* k : {"circleGo", "circlesGo", "circle", "sunny", "bicycle", "sunflower", "triangleGo",
                          "trianglesGo", "triangle", "mountain", "pumpkin", "crown", "shapeGo", "shapesGo",
                          "icecream", "snowman", "car"})
      single(k);
  }
  // Gives an empty string when nothing has played, since back() on an empty list is undefined.
  std::string lastPlayed() { return paths("play").empty() ? "" : paths("play").back(); }
};

TEST_F(ShapesSoundsTest, EachSetFillsTheSixSlots) {
  auto& s = sound->shapes;
  s.circle.load();
  // Each slot beside the clip the circle set puts in it: playing "first" must sound sunny.
  const std::pair<const char*, const char*> circle[] = {{"shapeGo", "circleGo"}, {"shapesGo", "circlesGo"},
                                                         {"shape", "circle"},     {"first", "sunny"},
                                                         {"second", "bicycle"},   {"third", "sunflower"}};
  for (const auto& [slot, key] : circle) {
    s.play(slot);
    EXPECT_EQ(lastPlayed(), path(key)) << slot;
  }
  EXPECT_TRUE(s.circle.loaded);
}

TEST_F(ShapesSoundsTest, LoadingAnotherSetDisposesTheOneInTheSlotsFirst) {
  auto& s = sound->shapes;
  s.circle.load();
  s.circle.load();
  EXPECT_EQ(count("load"), 6) << "a set already loaded loads nothing";
  EXPECT_FALSE(host->consoleHas("content not unloaded!"));
  s.play("first");
  // No time has passed since sunny began, so it is still playing. The triangle's load has to
  // complain, stop that one clip, free all six and only then fill the slots, after which "third"
  // is the crown.
  s.triangle.load();
  EXPECT_TRUE(host->consoleHas("content not unloaded!"));
  EXPECT_EQ(count("free"), 6);
  EXPECT_EQ(count("free", path("sunny")), 1);
  EXPECT_EQ(count("stop"), 1) << "the playing circle line is stopped";
  EXPECT_FALSE(s.circle.loaded);
  EXPECT_TRUE(s.triangle.loaded);
  s.play("third");
  EXPECT_EQ(lastPlayed(), path("crown"));
}

TEST_F(ShapesSoundsTest, TheMixedSetHasNoShapeToName) {
  auto& s = sound->shapes;
  s.mix.load();
  // Five, not six: the "shape" slot stays empty in this set, and playing it logs a message instead
  // of a sound.
  EXPECT_EQ(count("load"), 5);
  s.play("shape");
  EXPECT_EQ(count("play"), 0);
  EXPECT_TRUE(host->consoleHas("sound: \"shape\" is not loaded"));
  s.play("first");
  EXPECT_EQ(lastPlayed(), path("icecream"));
}

TEST_F(ShapesSoundsTest, DisposeEmptiesTheSlotsAndClearsEveryFlag) {
  auto& s = sound->shapes;
  s.mix.load();
  // Disposal goes through the group, not the set, and still has to lower the flag of mix. A flag
  // left up would make the load below do nothing, and the count would stay at 5 instead of 10.
  s.dispose();
  EXPECT_FALSE(s.mix.loaded);
  s.play("first");
  EXPECT_EQ(count("play"), 0);
  s.dispose();
  EXPECT_EQ(count("free"), 5) << "a second disposal frees nothing";
  s.mix.load();
  EXPECT_EQ(count("load"), 10) << "loads again after a disposal, without complaint";
  EXPECT_FALSE(host->consoleHas("content not unloaded!"));
}

TEST_F(ShapesSoundsTest, SlotsAreSilentWithTheVoiceOff) {
  sound->shapes.circle.load();
  shell::app().isLector = false;
  sound->shapes.play("shape");
  EXPECT_EQ(count("play"), 0);
}

}  // namespace
