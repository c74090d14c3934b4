/*
 * Loads, plays and disposes the tracing lines, which are stored per item under the item's name and
 * a line number, and the keepgoing pair, which speaks one of two phrases. The two differ in
 * disposal: an item that holds nothing leaves other sounds alone, while keepgoing stops them in
 * any case.
 */
#include <set>

#include "sound_fixture.h"

namespace {

using soundtest::SoundTest;

class TracingSoundsTest : public SoundTest {};

TEST_F(TracingSoundsTest, AnItemNeverLoadedHasNoLengthAndIsSilent) {
  single("waves2", 1234);
  EXPECT_FALSE(sound->tracing.getLen("waves", 2));
  sound->tracing.play("waves", 2);
  EXPECT_EQ(count("play"), 0);
  sound->tracing.load("waves");
  EXPECT_NEAR(sound->tracing.getLen("waves", 2).value_or(0), 1234, 0.1);
  EXPECT_FALSE(sound->tracing.getLen("waves", 1)) << "its file is missing";
}

TEST_F(TracingSoundsTest, LoadsBothLinesOnceAndFreesThemOnDispose) {
  single("horizontal1");
  single("horizontal2");
  sound->tracing.load("horizontal");
  sound->tracing.load("horizontal");
  EXPECT_EQ(count("load"), 2);
  sound->tracing.play("horizontal", 1);
  EXPECT_EQ(count("play", path("horizontal1")), 1);
  sound->tracing.dispose("horizontal");
  EXPECT_EQ(count("stop"), 1);
  EXPECT_EQ(count("free"), 2);
  EXPECT_FALSE(sound->tracing.getLen("horizontal", 1));
}

TEST_F(TracingSoundsTest, DisposingAnItemThatHoldsNothingLeavesOtherSoundsPlaying) {
  single("horizontal1");
  sound->tracing.load("horizontal");
  sound->tracing.play("horizontal", 1);
  // Neither an unknown item nor one never loaded may cause a stop, so the horizontal line plays
  // on.
  sound->tracing.load("noSuchItem");
  sound->tracing.dispose("noSuchItem");
  sound->tracing.dispose("vertical");
  EXPECT_EQ(count("stop"), 0);
  EXPECT_EQ(count("load"), 1);
}

TEST_F(TracingSoundsTest, KeepGoingSpeaksEitherLineAndItsDisposalAlwaysSilences) {
  single("keepgoing");
  single("dontstop");
  single("horizontal1");
  sound->tracing.keepgoing.load();
  std::set<std::string> heard;
  // The line changes from play to play, so many plays are needed: with an even choice, 40 plays
  // miss one of the two with a chance of 2 in 2^40.
  for (int i = 0; i < 40; ++i) {
    sound->tracing.keepgoing.play();
    host->advance(500);
  }
  for (const auto& p : paths("play")) heard.insert(p);
  EXPECT_EQ(heard, (std::set<std::string>{path("keepgoing"), path("dontstop")}));

  sound->tracing.keepgoing.dispose();
  EXPECT_EQ(count("free"), 2);
  sound->tracing.load("horizontal");
  sound->tracing.play("horizontal", 1);
  // Both phrases were freed above, so this call frees nothing more, yet it still silences the
  // horizontal line.
  sound->tracing.keepgoing.dispose();
  EXPECT_EQ(playingButTheme(), std::vector<std::string>{}) << "stops also with nothing loaded";
  EXPECT_EQ(count("free"), 2);
}

}  // namespace
