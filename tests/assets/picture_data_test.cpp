/*
 * Compares the games' data files in the resource tree with fixed tables and with each other. An
 * entry's name in a scene's config doubles as a step in that scene's sequence, so the tests join
 * the two files by name and expect both sides to match exactly. The kGames table drives the loops
 * and holds the expected sequence lengths, so a sequence that grows or shrinks needs its count
 * changed there too.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "assets/picture_tables.h"
#include "assets/resource_tree.h"

namespace assets_test {
namespace {

using nlohmann::json;

struct Game {
  const char* scene;
  const char* folder;
  size_t steps;
};
const std::vector<Game> kGames = {{"SceneAnimals", "animals", 32},
                                  {"SceneMusic", "music", 32},
                                  {"SceneVehicles", "vehicles", 32},
                                  {"SceneSports", "sports", 32},
                                  {"SceneShapes2", "shapes2", 43}};

json config(const Game& g) { return readJson(resources() / "data" / (std::string(g.scene) + "Config.json")); }
json sequences() { return readJson(resources() / "data/levelSequences.json"); }

// Searching backwards from position 0 can match only at the very start, so "puz_1" is dropped
// while a name with "puz_" further in still counts as a picture.
bool isPictureStep(const std::string& s) {
  return s != "pause" && s.rfind("puz_", 0) != 0 && s.rfind("intro_", 0) != 0;
}

TEST(PictureData, FixedEntriesTemplatesAndSequencesAreExactlyTheGivenOnes) {
  REQUIRE_RESOURCES();
  json fixed = json::parse(kFixedEntries);
  for (const auto& g : kGames) {
    json c = config(g);
    // Walks the fixed entries, not the config's, so further entries in the config are no fault
    // here. A fixed name the config lacks reads as null and fails the comparison.
    for (auto& [name, entry] : fixed[std::string(g.scene) + "Config"].items())
      EXPECT_EQ(c[name], entry) << g.scene << " " << name;
  }
  EXPECT_EQ(readJson(resources() / "data/TemplateShapes.json"), json::parse(kFixedTemplates));
  EXPECT_EQ(sequences(), json::parse(kFixedSequences));
}

// Every picture step has an entry and every entry is played: a config entry nobody reaches is dead data,
// a step without an entry a game that stops.
TEST(PictureData, EveryPictureStepHasAnEntryOfTheRecordsForm) {
  REQUIRE_RESOURCES();
  json seq = sequences();
  for (const auto& g : kGames) {
    SCOPED_TRACE(g.scene);
    ASSERT_EQ(seq[g.scene].size(), g.steps);
    json c = config(g);
    // A set, because a step may be played more than once yet has a single entry.
    std::set<std::string> pictures;
    for (const auto& s : seq[g.scene])
      if (isPictureStep(s)) pictures.insert(s.get<std::string>());
    std::set<std::string> entries;
    for (auto& [name, e] : c.items()) {
      entries.insert(name);
      EXPECT_EQ(e["sheet"], name + "Sheet") << name;
      EXPECT_FALSE(e["text"].get<std::string>().empty()) << name;
      EXPECT_EQ(e.contains("category"), std::string(g.scene) == "SceneShapes2") << name;
      for (const auto& kind : e["shapes"]) EXPECT_EQ(kind["coords"].size(), kind["targets"].size()) << name;
    }
    EXPECT_EQ(entries, pictures);
  }
}

// The category names the prompt clip "<category>Prompt": singular for one target, plural for more.
TEST(PictureData, Shapes2CategoriesAgreeWithTheirTargetCounts) {
  REQUIRE_RESOURCES();
  const std::set<std::string> shapes{"oval", "rectangle", "circle", "square", "triangle", "diamond", "shape"};
  // Index 4 is SceneShapes2; reordering kGames breaks this.
  json c = config(kGames[4]);
  for (auto& [name, e] : c.items()) {
    size_t targets = 0;
    for (const auto& kind : e["shapes"]) targets += kind["targets"].size();
    std::string cat = e["category"];
    // With two targets "circles" becomes "circle" and is found; with one target it stays "circles"
    // and is not.
    std::string one = targets > 1 && cat.back() == 's' ? cat.substr(0, cat.size() - 1) : cat;
    EXPECT_TRUE(shapes.count(one)) << name << " " << cat;
    EXPECT_EQ(cat.back() == 's', targets > 1) << name << " " << cat;
  }
}

}  // namespace
}  // namespace assets_test
