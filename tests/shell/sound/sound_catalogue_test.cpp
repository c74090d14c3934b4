/*
 * Checks the catalogue that turns sound keys into file paths, first by its keys and then against
 * the files in the resource tree. Single clips have one path per key, families have numbered
 * variants, and sub-tables hold the pictures and prompts of a group; an unknown key gives an empty
 * optional in each. The expected names and counts are written out here, so a change to the sounds
 * has to be made in both places. The last two tests gather every path with everyPath and look at
 * the names and at the clips themselves.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>

#include "platform/headless/sound_length.h"
#include "assets/resource_tree.h"
#include "shell/sound/sound_catalogue.h"
#include "support/game_play.h"

namespace {

using shell::soundPaths;

// The clips come from one table, "data/soundClips.json": each of its files is in the generated tree.
TEST(SoundCatalogue, SingleClipsHaveTheirListedFiles) {
  REQUIRE_RESOURCES();
  const auto table = assets_test::readJson(assets_test::resources() / "data/soundClips.json");
  // The count catches an entry that was added or dropped; the loop alone would accept a table that
  // had lost some.
  ASSERT_EQ(table.at("clips").size(), 36u);
  // A key the catalogue lacks shows up as "(none)" in the failure message.
  for (const auto& [key, file] : table.at("clips").items())
    EXPECT_EQ(soundPaths().single(key).value_or("(none)"), file) << key;
  EXPECT_EQ(soundPaths().theme, table.at("theme"));
  // Those of the table, the praise and the tracing lines: each a file the generator made.
  for (const auto& [key, file] : soundPaths().singles)
    EXPECT_TRUE(std::filesystem::is_regular_file(assets_test::resources() / file)) << key << ": " << file;
  EXPECT_TRUE(std::filesystem::is_regular_file(assets_test::resources() / soundPaths().theme));
  for (const char* key : {"circle", "sunny", "bicycle", "sunflower", "circleGo", "triangle", "mountain", "pumpkin",
                          "triangleGo", "trianglesGo", "square", "bread", "house", "squareGo", "squaresGo",
                          "snowman", "car", "shapeGo"})
    EXPECT_TRUE(soundPaths().single(key)) << key;
  EXPECT_FALSE(soundPaths().single("shape")) << "the mixed block names no shape";
  EXPECT_FALSE(soundPaths().single("Mix1"));
  EXPECT_EQ(soundPaths().theme, "audio/common/Music.mp3");
  // The theme has a field of its own and is not to be found among the single clips.
  EXPECT_FALSE(soundPaths().single("theme"));
}

TEST(SoundCatalogue, FamiliesRunOverTheirWholeRange) {
  const auto& c = soundPaths();
  ASSERT_EQ(shell::kLetterKeys.size(), 26u);
  for (const auto& letter : shell::kLetterKeys) {
    // Letters have three variants, such as audio/letters/a2.mp3 for "a" and 2; the fourth must be
    // absent, which fixes the end of the range.
    for (int v = 1; v <= 3; ++v)
      EXPECT_EQ(c.variant(letter, v).value_or(""), "audio/letters/" + letter + std::to_string(v) + ".mp3");
    EXPECT_FALSE(c.variant(letter, 4));
  }
  EXPECT_EQ(c.variant("z", 3).value_or(""), "audio/letters/z3.mp3");
  // Numbers are asked for by digit while their files spell the word, so "5" with 2 gives Five2.
  // Only 1 to 9 have a family.
  EXPECT_EQ(c.variant("5", 2).value_or(""), "audio/numbers/Five2.mp3");
  EXPECT_EQ(c.variant("9", 3).value_or(""), "audio/numbers/Nine3.mp3");
  for (int n = 1; n <= 9; ++n) EXPECT_TRUE(c.variant(std::to_string(n), 3)) << n;
  for (const char* none : {"0", "10", "11", "12"}) EXPECT_FALSE(c.variant(none, 1)) << none;
  EXPECT_EQ(c.variant("yellow", 1).value_or(""), "audio/colors/Yellow1.mp3");
  EXPECT_EQ(c.variant("white", 4).value_or(""), "audio/colors/White4.mp3");
  EXPECT_FALSE(c.variant("Yellow", 1)) << "colour keys are lower case";
  EXPECT_FALSE(c.variant("yellow", 5));
  for (const auto& colour : shell::kColourKeys) EXPECT_TRUE(c.variant(colour, 4)) << colour;
  // Letters, numbers and colours, 44 in all, so a family outside these three kinds would be
  // noticed.
  EXPECT_EQ(c.families.size(), 26u + 9u + 9u);
}

// The colours the game plays, from its data, in its order, each with its four lines.
TEST(SoundCatalogue, EveryColourOfTheGameHasItsLines) {
  REQUIRE_RESOURCES();
  const auto& colours = apptest::play::colorLevels().colours();
  ASSERT_EQ(colours.size(), 9u);
  // Compares whole vectors, so the order has to agree as well as the names.
  EXPECT_EQ(colours, shell::kColourKeys);
  for (const auto& colour : colours) EXPECT_TRUE(soundPaths().variant(colour, 4)) << colour;
}

// Every level of the tracing game's data.
TEST(SoundCatalogue, EveryTracingItemHasItsTwoLines) {
  REQUIRE_RESOURCES();
  const std::vector<std::string> levels = apptest::play::placesOf("SceneTracing");
  ASSERT_EQ(levels.size(), 15u);
  std::set<std::string> files;
  for (const auto& item : levels)
    for (int v = 1; v <= 2; ++v) {
      // The item and the line number are joined into one key, so tracing lines are single clips
      // and not a family.
      auto p = soundPaths().single(item + std::to_string(v));
      ASSERT_TRUE(p) << item << v;
      EXPECT_EQ(p->rfind("audio/tracing/", 0), 0u) << *p;
      files.insert(*p);
    }
  // 15 items with two lines each; the set drops repeats, so two lines sharing a file would leave
  // fewer than 30.
  EXPECT_EQ(files.size(), 30u) << "each line is its own file";
}

TEST(SoundCatalogue, SubTablesHoldEveryPictureAndLine) {
  // One group with what it should hold: ownSounds means that each picture has a second entry under
  // its name plus P, invitations that play1 and play2 exist.
  struct Table {
    const char* name;
    std::vector<std::string> pictures;
    bool ownSounds, invitations;
  };
  const Table tables[] = {
      {"sports",
       {"baseball", "icehockey", "cricket", "beachvolleyball", "football", "tennis", "swimming", "gymnastics",
        "pingpong", "basketball", "soccer", "iceskating", "skiing", "badminton", "surfing", "volleyball"},
       false, false},
      {"vehicle",
       {"helicopter", "schoolbus", "boat", "submarine", "rocket", "bike", "airplane", "minivan", "motorcycle", "car",
        "hotairballoon", "scooter", "ship", "tractor", "truck"},
       true, true},
      {"animal",
       {"rhino", "monkey", "leopard", "hippo", "tiger", "giraffe", "jaguar", "elephant", "orangutan", "zebra", "bear",
        "lion", "crocodile", "chimp", "cheetah"},
       true, true},
      {"music",
       {"trumpet", "bagpipes", "bongo", "sitar", "banjo", "piano", "keyboard", "drums", "guitar", "frenchhorn",
        "xylophone", "violin", "cello", "flute", "tabla"},
       true, true},
  };
  for (const auto& t : tables) {
    for (const auto& p : t.pictures) {
      EXPECT_TRUE(soundPaths().inTable(t.name, p)) << t.name << " " << p;
      // Comparing with the flag tests absence too: "bearP" must be found in animal, while
      // "tennisP" must not be found in sports.
      EXPECT_EQ(soundPaths().inTable(t.name, p + "P").has_value(), t.ownSounds) << t.name << " " << p;
    }
    for (const char* k : {"prompt1", "prompt2"}) EXPECT_TRUE(soundPaths().inTable(t.name, k)) << t.name << k;
    for (const char* k : {"play1", "play2"})
      EXPECT_EQ(soundPaths().inTable(t.name, k).has_value(), t.invitations) << t.name << k;
  }
  // The shapes pictures stand apart from the tables above because this group has no prompt1 or
  // prompt2, which that loop demands.
  for (const char* p : {"fish", "panda", "balloon", "house", "train", "robot", "sun", "bike", "flower", "bread",
                        "house_old", "bus", "mountain", "pumpkin", "crown_old", "kite", "earrings", "crown",
                        "icecream", "snowman", "car", "rocket", "caterpillar", "cake"}) {
    EXPECT_TRUE(soundPaths().inTable("shapes", p)) << p;
    EXPECT_TRUE(soundPaths().inTable("shapes", std::string(p) + "P")) << p;
  }
  for (const char* k : {"ovalPrompt", "ovalsPrompt", "rectanglePrompt", "rectanglesPrompt", "OvalIntro",
                        "RectangleIntro", "CircleIntro", "SquareIntro", "TriangleIntro", "DiamondIntro"})
    EXPECT_TRUE(soundPaths().inTable("shapes", k)) << k;
  EXPECT_FALSE(soundPaths().inTable("shapes", "prompt1")) << "the shapes2 game has no group prompts";
  // The same key may appear in several tables, so a lookup needs the table's name: each "car" has
  // its own file.
  EXPECT_NE(soundPaths().inTable("vehicle", "car"), soundPaths().inTable("shapes", "car"));
  EXPECT_NE(soundPaths().inTable("shapes", "house"), soundPaths().single("house")) << "shapes2 and the shapes game";
}

// Collects the theme, the single clips, the family variants and the sub-table entries into one
// list. A path that several keys share would appear more than once.
std::vector<std::string> everyPath() {
  const auto& c = soundPaths();
  std::vector<std::string> out{c.theme};
  for (const auto& [k, p] : c.singles) out.push_back(p);
  for (const auto& [k, list] : c.families) out.insert(out.end(), list.begin(), list.end());
  for (const auto& [name, table] : c.tables)
    for (const auto& [k, p] : table) out.push_back(p);
  return out;
}

TEST(SoundCatalogue, EveryPathIsAnMp3UnderAudio) {
  for (const auto& p : everyPath()) {
    EXPECT_EQ(p.rfind("audio/", 0), 0u) << p;
    EXPECT_EQ(std::filesystem::path(p).extension(), ".mp3") << p;
  }
}

// The generated resource tree: every file the catalogue names is there, decodes and is short enough
// for its moment. The theme is a loop and lasts as long as it likes.
TEST(SoundCatalogue, TheResourcesHoldAPlayableClipForEveryKey) {
  const char* res = std::getenv("LL_RESOURCES");
  if (!res) GTEST_SKIP() << "LL_RESOURCES names no resource tree";
  std::set<std::string> unique;
  // The set makes sure that each file is decoded once, however many keys lead to it.
  for (const auto& p : everyPath()) unique.insert(p);
  for (const auto& p : unique) {
    std::string full = std::string(res) + "/" + p;
    if (!std::filesystem::exists(full)) {
      // A missing file is noted and the loop goes on, so one run names them all. A file that does
      // not decode ends the test instead, because the length is read right after.
      ADD_FAILURE() << "missing " << p;
      continue;
    }
    bool stream = p == soundPaths().theme;
    auto ms = pf::soundLengthMs(full, stream);
    ASSERT_TRUE(ms) << p << " does not decode";
    EXPECT_GT(*ms, 100) << p;
    // The upper limit of 5000 ms is for clips played whole; the lower one of 100 ms holds for the
    // theme too.
    if (!stream) {
      EXPECT_LT(*ms, 5000) << p;
    }
  }
}

}  // namespace
