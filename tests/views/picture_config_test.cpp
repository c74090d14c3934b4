/*
 * Checks the parsers and loaders of picture data: level configurations, picture templates and step
 * sequences. The refusal tests for pictures take a record that parses, break one thing in a copy
 * and expect nothing back; goodConfig, kind and Malformed serve that pattern. The
 * PictureConfigFiles tests put files into the fixture's resources instead and go through the load
 * functions, which share one copy per name and write to the console when a picture file fails.
 */
#include "views/picture_config.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/components/components_fixture.h"

using namespace views;
using components::ComponentsTest;

namespace {

// Two pictures: one kind of two pieces with a kind scale and a landing scale, one plain kind.
pf::Json goodConfig() {
  // The bear leaves out bg, scale and category and the boat sets them, so one record covers these
  // optional fields both ways. Only the bear's first target has a landing scale.
  return pf::Json::parse(R"({
    "bear": {"sheet": "bearSheet", "text": "bear", "shapes": [
      {"shape": "bear_oval_shape", "coords": [{"x": 100, "y": 220}, {"x": 100, "y": 300}], "scale": {"x": 3.1, "y": 2.8},
       "targets": [{"image": "bear_oval", "x": 330, "y": 250, "scale": {"x": 1.01, "y": 1.01}}, {"image": "bear_oval", "x": 300, "y": 250}]}],
     "main": {"image": "Bear_dashed", "x": 340, "y": 200}},
    "boat": {"sheet": "boatSheet", "text": "sailboat", "bg": "ocean", "scale": 0.7, "category": "rectangle",
     "shapes": [{"shape": "s", "coords": [{"x": 1, "y": 2}], "targets": [{"image": "t", "x": 3.5, "y": 4}]}],
     "main": {"image": "boat_dashed", "x": 330, "y": 200}}
  })");
}

// Returns a reference into d, so an edit through it changes the caller's record. The picture and
// the kind should exist already, because the non-const operator[] adds what it does not find.
pf::Json& kind(pf::Json& d, const char* pic, int k) { return d[pic]["shapes"][k]; }

struct Malformed {
  const char* label;
  std::function<void(pf::Json&)> change;
};

TEST(PictureConfig, DecodesEveryFieldOfTheRecord) {
  std::string why;
  auto c = parseLevelConfiguration(goodConfig(), &why);
  ASSERT_TRUE(c) << why;
  const PictureConfig& bear = c->at("bear");
  EXPECT_EQ(bear.sheet, "bearSheet");
  EXPECT_FALSE(bear.bg || bear.scale || bear.category);
  // An absent scale reads as 1.
  EXPECT_EQ(bear.pictureScale(), 1.0);
  ASSERT_EQ(bear.shapes.size(), 1u);
  const ShapeKind& ovals = bear.shapes[0];
  ASSERT_EQ(ovals.coords.size(), 2u);
  EXPECT_EQ(ovals.coords[1].y, 300);
  EXPECT_EQ(ovals.scale, (ScaleXY{3.1, 2.8}));
  EXPECT_EQ(ovals.targets[0].scale, (ScaleXY{1.01, 1.01}));
  EXPECT_FALSE(ovals.targets[1].scale);
  EXPECT_FALSE(ovals.targets[0].filled);
  const PictureConfig& boat = c->at("boat");
  EXPECT_EQ(boat.bg, "ocean");
  EXPECT_EQ(boat.pictureScale(), 0.7);
  EXPECT_EQ(boat.category, "rectangle");
  EXPECT_EQ(boat.shapes[0].targets[0].x, 3.5);
  EXPECT_EQ(boat.main.image, "boat_dashed");
}

TEST(PictureConfig, RefusesDataThatBreaksTheRecord) {
  // Each change breaks one rule, so a refusal can be put down to it. The extra start place, for
  // example, makes three for the bear's two targets, which leaves a piece without a slot. Filled
  // marks are state set after loading, so the data may not carry one.
  const std::vector<Malformed> cases = {
      {"a list", [](pf::Json& d) { d = pf::Json::array(); }},
      {"no pictures", [](pf::Json& d) { d = pf::Json::object(); }},
      {"no sheet", [](pf::Json& d) { d["bear"].erase("sheet"); }},
      {"text not a string", [](pf::Json& d) { d["bear"]["text"] = 5; }},
      {"unknown field", [](pf::Json& d) { d["bear"]["scal"] = 1; }},
      {"a filled mark in the data", [](pf::Json& d) { kind(d, "bear", 0)["targets"][0]["filled"] = true; }},
      {"scale zero", [](pf::Json& d) { d["boat"]["scale"] = 0; }},
      {"no shapes", [](pf::Json& d) { d["bear"]["shapes"] = pf::Json::array(); }},
      {"kind without targets", [](pf::Json& d) { kind(d, "bear", 0)["targets"] = pf::Json::array(); }},
      {"kind without start places", [](pf::Json& d) { kind(d, "bear", 0)["coords"] = pf::Json::array(); }},
      {"more start places than targets",
       [](pf::Json& d) { kind(d, "bear", 0)["coords"].push_back(pf::Json{{"x", 1}, {"y", 1}}); }},
      {"start place without y", [](pf::Json& d) { kind(d, "bear", 0)["coords"][0].erase("y"); }},
      {"target x a string", [](pf::Json& d) { kind(d, "bear", 0)["targets"][0]["x"] = "330"; }},
      {"kind scale not a point", [](pf::Json& d) { kind(d, "bear", 0)["scale"] = 2; }},
      {"main without image", [](pf::Json& d) { d["bear"]["main"].erase("image"); }},
  };
  for (const auto& c : cases) {
    pf::Json d = goodConfig();
    c.change(d);
    std::string why;
    EXPECT_FALSE(parseLevelConfiguration(d, &why)) << c.label;
    EXPECT_FALSE(why.empty()) << c.label;
  }
}

TEST(PictureConfig, TemplatesHaveNoScalesAndOneStartPlacePerSlot) {
  pf::Json good = pf::Json::parse(R"({"sun": {"sheet": "sunSheet", "main": {"image": "sunDashed", "x": 350, "y": 200},
    "shapes": [{"shape": "sunCircle", "coords": [{"x": 150, "y": 200}], "targets": [{"image": "sunCenter", "x": 351, "y": 200}]}]}})");
  // Has to parse as it stands, or the refusals below would prove nothing about the changes.
  ASSERT_TRUE(parsePictureTemplates(good));
  // The last case repeats the only target, giving two slots for one start place.
  const std::vector<Malformed> cases = {
      {"a kind scale", [](pf::Json& d) { d["sun"]["shapes"][0]["scale"] = {{"x", 1}, {"y", 1}}; }},
      {"a landing scale", [](pf::Json& d) { d["sun"]["shapes"][0]["targets"][0]["scale"] = {{"x", 1}, {"y", 1}}; }},
      {"a caption", [](pf::Json& d) { d["sun"]["text"] = "sun"; }},
      {"a slot without a piece", [](pf::Json& d) { d["sun"]["shapes"][0]["targets"].push_back(d["sun"]["shapes"][0]["targets"][0]); }},
  };
  for (const auto& c : cases) {
    pf::Json d = good;
    c.change(d);
    EXPECT_FALSE(parsePictureTemplates(d)) << c.label;
  }
}

TEST(PictureConfig, SequencesAreListsOfStepNames) {
  // Uses three checkpoint names: pause, pause_previousBlock and pause_fromStart. They stay in the
  // list as steps, which makes six.
  auto good = parseLevelSequences(
      pf::Json::parse(R"({"SceneA": ["x", "pause", "y", "pause_previousBlock", "z", "pause_fromStart"], "SceneB": ["w"]})"));
  ASSERT_TRUE(good);
  EXPECT_EQ(good->at("SceneA").size(), 6u);
  // Each refusal names what is wrong, so that the console line at load points at the fault.
  struct Case {
    const char* data;
    // Part of the expected reason, or null where the list must parse.
    const char* says;
  };
  // Step numbers in a reason count from 1. Case matters: "Pause" is an ordinary step, whereas
  // "pause_later" is taken for a checkpoint and refused. A checkpoint at the start, or straight
  // after another, has no steps of its own to end.
  const Case cases[] = {
      {R"([])", "an object of scenes"},
      {R"({"SceneA": []})", "\"SceneA\" is not a list of steps"},
      {R"({"SceneA": "x"})", "\"SceneA\" is not a list of steps"},
      {R"({"SceneA": ["x", 3]})", "a step that is not a name"},
      {R"({"SceneA": [""]})", "a step that is not a name"},
      {R"({"SceneA": ["x", "pause_later"]})", "the unknown checkpoint \"pause_later\""},
      {R"({"SceneA": ["x", "Pause"]})", nullptr},
      {R"({"SceneA": ["pause", "x"]})", "a checkpoint that ends no block at step 1"},
      {R"({"SceneA": ["x", "pause", "pause_fromStart"]})", "a checkpoint that ends no block at step 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    std::string why;
    auto parsed = parseLevelSequences(pf::Json::parse(c.data), &why);
    // Has to come before the search below, as std::string::find must not be given a null pointer.
    if (!c.says) {
      EXPECT_TRUE(parsed) << "a step of another name plays as a picture";
      continue;
    }
    EXPECT_FALSE(parsed);
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
  }
}

class PictureConfigFiles : public ComponentsTest {};

// The scene and every piece of a picture must see one set of marks: a second load gives the same copy.
TEST_F(PictureConfigFiles, OneSharedCopyPerNameWhoseMarksClearTogether) {
  res.put("data/SceneTestConfig.json", goodConfig().dump());
  auto a = loadPictureConfig("SceneTestConfig");
  ASSERT_TRUE(a);
  // Compares addresses, not contents: two equal copies would each keep their own marks.
  EXPECT_EQ(loadPictureConfig("SceneTestConfig").get(), a.get());
  auto& bear = a->at("bear");
  bear.shapes[0].targets[0].filled = true;
  EXPECT_FALSE(allFilled(bear.shapes));
  bear.shapes[0].targets[1].filled = true;
  EXPECT_TRUE(allFilled(bear.shapes));
  // The boat is marked as well, so clearFilled has to reach every picture and not just the first.
  a->at("boat").shapes[0].targets[0].filled = true;
  clearFilled(*a);
  EXPECT_FALSE(bear.shapes[0].targets[0].filled || bear.shapes[0].targets[1].filled ||
               a->at("boat").shapes[0].targets[0].filled);
}

TEST_F(PictureConfigFiles, MissingOrBrokenFilesGiveNothingAndSaySo) {
  // Cut off in the middle, so it is not JSON at all. The bad file below is valid JSON that breaks
  // the record, and the missing one is never put.
  res.put("data/SceneBrokenConfig.json", "{\"bear\": ");
  pf::Json bad = goodConfig();
  bad["bear"]["shapes"][0]["targets"] = pf::Json::array();
  res.put("data/SceneBadConfig.json", bad.dump());
  for (const char* name : {"SceneMissingConfig", "SceneBrokenConfig", "SceneBadConfig"}) {
    // Taken anew for each name, so that every failure has to write a line of its own.
    size_t before = consoleLines();
    EXPECT_FALSE(loadPictureConfig(name)) << name;
    EXPECT_GT(consoleLines(), before) << name;
  }
  res.put("data/levelSequences.json", R"({"SceneA": ["a", "pause"]})");
  EXPECT_EQ(loadLevelSequence("SceneA"), (LevelSequence{"a", "pause"}));
  // The file is there but has no such scene, which also gives nothing.
  EXPECT_FALSE(loadLevelSequence("SceneB"));
}

}  // namespace
