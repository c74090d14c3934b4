/*
 * Reads the packaged picture configurations, level sequences, template shapes and sprite sheets
 * with the loaders the views use, and checks the data without opening a scene. The services are
 * attached first, so that the resource directory is set before a loader runs. One test ties the
 * picture steps of each sequence to configuration entries; the others pin particular scales, image
 * names and frame indices, so an edit to the data alone can fail them.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/services.h"
#include "shell/sheet_description.h"
#include "support/host_fixture.h"
#include "views/picture_config.h"

using namespace views;

namespace {

// The packaged data and sheets through the app's own loaders, on the generated resource tree.
class PictureFiles : public HostTest {
 protected:
  void SetUp() override {
    HostTest::SetUp();
    pf::HostConfig config;
    // With LL_RESOURCES unset, getenv gives null and the config keeps its own default directory.
    if (const char* r = std::getenv("LL_RESOURCES")) config.resourceDir = r;
    host->attachServices(pf::makeRecordingServices(config));
  }
};

TEST_F(PictureFiles, EveryConfigurationTemplateAndSequenceLoads) {
  for (const char* name : {"SceneAnimalsConfig", "SceneMusicConfig", "SceneVehiclesConfig", "SceneSportsConfig", "SceneShapes2Config"}) {
    auto c = loadPictureConfig(name);
    ASSERT_TRUE(c) << name;
    // The sequence has the configuration's name without its last six letters, "Config":
    // SceneMusicConfig is 16 letters long, so the first 10 give SceneMusic.
    auto seq = loadLevelSequence(std::string(name).substr(0, std::string(name).size() - 6));
    ASSERT_TRUE(seq) << name;
    // rfind(prefix, 0) == 0 means "starts with". A step that is neither the exact word "pause" nor
    // prefixed puz_ or intro_ is taken as a picture and needs an entry.
    for (const auto& step : *seq)
      if (step != "pause" && step.rfind("puz_", 0) != 0 && step.rfind("intro_", 0) != 0) { EXPECT_TRUE(c->count(step)) << step; }
  }
  auto t = loadTemplateShapes();
  ASSERT_TRUE(t);
  EXPECT_EQ(t->size(), 12u);
}

TEST_F(PictureFiles, ScalesReachThePiecesAsGiven) {
  auto animals = loadPictureConfig("SceneAnimalsConfig");
  ASSERT_TRUE(animals);
  const ShapeKind& bearOval = animals->at("bear").shapes[1];
  EXPECT_EQ(bearOval.scale, (ScaleXY{3.1, 2.8}));
  EXPECT_EQ(bearOval.targets[0].scale, (ScaleXY{1.01, 1.01}));
  auto music = loadPictureConfig("SceneMusicConfig");
  const ShapeKind& valves = music->at("trumpet").shapes[1];
  ASSERT_EQ(valves.targets.size(), 3u);
  for (const auto& t : valves.targets) {
    EXPECT_EQ(t.image, "trumpet_rectangle_left");
    EXPECT_EQ(t.scale, (ScaleXY{1, 0.9}));
  }
  auto shapes2 = loadPictureConfig("SceneShapes2Config");
  const auto& train = shapes2->at("train").shapes[0].targets;
  // Two targets may share one image, so an image name does not identify a target.
  EXPECT_EQ(train[0].image, train[1].image);
  EXPECT_EQ(loadPictureConfig("SceneVehiclesConfig")->at("boat").bg, "ocean");
  EXPECT_EQ(loadPictureConfig("SceneSportsConfig")->at("icehockey").pictureScale(), 0.7);
}

// Frame names are compared exactly: case, spaces and odd spellings are part of the name.
TEST_F(PictureFiles, FrameNamesAreExactWithTheirSpacesAndCase) {
  struct Lookup {
    const char* sheet;
    const char* frame;
    bool found;
  };
  const std::vector<Lookup> lookups = {
      {"gfx.shapes2.fishSheet", "fish_OVAL", true},          {"gfx.shapes2.fishSheet", "Fish_dashed", true},
      {"gfx.shapes2.fishSheet", "fish_oval", false},         {"gfx.shapes2.fishSheet", "fish_dashed", false},
      {"gfx.animals.monkeySheet", "monkey_circle_right shape", true},
      {"gfx.animals.monkeySheet", "monkey_circle_right_shape", false},
      {"gfx.sports.footballSheet", "American Football_small_ rectangle", true},
      {"gfx.sports.cricketSheet", "cricket_circlle", true},  {"gfx.sports.badmintonSheet", "Baminton_dashed", true},
      {"gfx.music.xylophoneSheet", "full", true},            {"gfx.sports.cricketSheet", "full", true},
      {"gfx.sports.icehockeySheet", "full", true},           {"gfx.shapes.flowerSheet", "flowersDashed", true},
      {"gfx.shapes.icecreamSheet", "iceCreamCircle", true},  {"gfx.shapes.icecreamSheet", "icecreamCircle", false},
  };
  for (const auto& l : lookups) {
    auto d = shell::SheetDescription::load(l.sheet);
    ASSERT_TRUE(d) << l.sheet;
    EXPECT_EQ(d->getFrameIndex(l.frame).has_value(), l.found) << l.sheet << " " << l.frame;
  }
  auto notes = shell::SheetDescription::load("gfx.music.notesSheet");
  ASSERT_TRUE(notes);
  // The index follows the names sorted as text, not as numbers: "1" is 1, "10" comes right after
  // it as 2, and "9" is the last of the 33.
  EXPECT_EQ(notes->getFrameIndex("10"), 2);
  EXPECT_EQ(notes->getFrameIndex("9"), 33);
  EXPECT_EQ(notes->getFrameIndex("1"), 1);
  EXPECT_FALSE(notes->getFrameIndex("34"));
}

}  // namespace
