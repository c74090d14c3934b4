/*
 * Exercises the groups whose clips are keyed by an item and a variant number: numbers, letters and
 * colours. Calls without a variant list take every variant, and dispose() without arguments covers
 * the whole group. Single lines such as splash and matchPict hang on a group but are loaded and
 * freed on their own. The tests count loads, frees and stops in the audio record, and those counts
 * run on through a test.
 */
#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class VariantGroupsTest : public SoundTest {};

TEST_F(VariantGroupsTest, LoadToLoadsWhatACountUpToNSpeaksOnce) {
  // All twelve files exist, so what gets loaded is loadTo's choice and not the result of missing
  // files.
  for (int n = 1; n <= 4; ++n)
    for (int v = 1; v <= 3; ++v) variant(std::to_string(n), v);
  sound->numbers.loadTo(3);
  // Numbers below the last need only variant 1, the last needs all three: for 3 that is 1 + 1 + 3
  // = 5 clips.
  std::vector<std::string> expected{variantPath("1", 1), variantPath("2", 1), variantPath("3", 1),
                                    variantPath("3", 2), variantPath("3", 3)};
  EXPECT_EQ(paths("load"), expected);
  sound->numbers.loadTo(3);
  EXPECT_EQ(count("load"), 5) << "a second loadTo(3) loads nothing";
  // Only the three variants of 4 are new, since variant 1 of each lower number is already held: 5
  // + 3 = 8.
  sound->numbers.loadTo(4);
  EXPECT_EQ(count("load"), 8);
  EXPECT_EQ(count("load", variantPath("4", 1)), 1);
  EXPECT_EQ(count("load", variantPath("1", 1)), 1);
}

TEST_F(VariantGroupsTest, NumbersPlayAndFreeByNumberAndVariant) {
  for (int v = 1; v <= 3; ++v) variant("5", v);
  sound->numbers.load({5}, {2});
  sound->numbers.play(5, 1);
  EXPECT_EQ(count("play"), 0) << "not loaded";
  sound->numbers.play(5, 2);
  EXPECT_EQ(count("play", variantPath("5", 2)), 1);
  // Adds variants 1 and 3 to the loaded 2. One is then freed by name and the other two by the
  // plain dispose(), which makes 3.
  sound->numbers.load({5});
  sound->numbers.dispose({5}, {3});
  EXPECT_EQ(paths("free"), std::vector<std::string>{variantPath("5", 3)});
  sound->numbers.dispose();
  EXPECT_EQ(count("free"), 3);
}

TEST_F(VariantGroupsTest, LettersDisposeWithoutArgumentsReachesZ) {
  for (const char* l : {"a", "y", "z"})
    for (int v = 1; v <= 3; ++v) variant(l, v);
  sound->letters.load({"a", "y", "z"});
  EXPECT_EQ(count("load"), 9);
  sound->letters.play("z", 3);
  EXPECT_EQ(count("play", variantPath("z", 3)), 1);
  // The default range has to include its last letter; stopping at y would free 6 clips instead of
  // 9.
  sound->letters.dispose();
  for (int v = 1; v <= 3; ++v) EXPECT_EQ(count("free", variantPath("z", v)), 1) << v;
  EXPECT_EQ(count("free"), 9);
  sound->letters.play("z", 1);
  EXPECT_EQ(count("play"), 1);
}

TEST_F(VariantGroupsTest, ColoursLoadOneKeyAndDisposeNamesInAnyCase) {
  for (int v = 1; v <= 4; ++v) variant("yellow", v);
  sound->colors.load("yellow", {1, 2});
  sound->colors.play("yellow", 2);
  sound->colors.play("yellow", 4);
  EXPECT_EQ(paths("play"), std::vector<std::string>{variantPath("yellow", 2)});
  // The name is matched to the key "yellow" whatever its case; the two loaded variants are freed.
  sound->colors.dispose({"Yellow"});
  EXPECT_EQ(count("free"), 2);
  EXPECT_EQ(count("stop"), 1) << "the playing line is stopped first";
  // The counts carry on from above: 2 + 4 = 6 loads, and later 2 + 4 = 6 frees.
  sound->colors.load("yellow");
  EXPECT_EQ(count("load"), 6) << "every variant by default";
  sound->colors.dispose();
  EXPECT_EQ(count("free"), 6);
}

TEST_F(VariantGroupsTest, SingleLinesHaveTheirOwnGatesAndDisposeOnlyWhenLoaded) {
  single("splash");
  single("matchColors");
  for (int v = 1; v <= 4; ++v) variant("red", v);
  sound->colors.load("red");
  sound->colors.play("red", 1);
  sound->colors.splash.dispose();
  EXPECT_EQ(count("stop"), 0) << "nothing loaded: the voice line plays on";

  sound->colors.splash.load();
  sound->colors.matchColors.load();
  // The two lines obey different flags: isLector silences matchColors and isSound silences splash.
  // Each is switched off in turn while the other plays.
  shell::app().isLector = false;
  sound->colors.splash.play();
  sound->colors.matchColors.play();
  EXPECT_EQ(count("play", path("splash")), 1) << "the splash is an effect";
  EXPECT_EQ(count("play", path("matchColors")), 0);
  shell::app().isSound = false;
  shell::app().isLector = true;
  sound->colors.splash.play();
  sound->colors.matchColors.play();
  EXPECT_EQ(count("play", path("splash")), 1);
  EXPECT_EQ(count("play", path("matchColors")), 1);

  // Silences the matchColors line as well, but frees only the splash.
  sound->colors.splash.dispose();
  EXPECT_EQ(playingButTheme(), std::vector<std::string>{}) << "a loaded line's disposal stops everything";
  EXPECT_EQ(paths("free"), std::vector<std::string>{path("splash")});
  sound->colors.splash.play();
  EXPECT_EQ(count("play", path("splash")), 1);
}

TEST_F(VariantGroupsTest, AGroupDisposalStopsEvenWhenNothingOfItIsLoaded) {
  single("matchPict");
  sound->numbers.matchPict.load();
  sound->numbers.matchPict.play();
  sound->numbers.dispose();
  EXPECT_EQ(count("stop"), 1);
  EXPECT_EQ(count("free"), 0) << "a single line is not an item of the group";
}

}  // namespace
