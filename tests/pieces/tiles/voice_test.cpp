/*
 * Checks when the tiles speak, and which clips, by reading the start times from the recording
 * audio log. Each test writes the tones it needs before it creates a tile, lets the intro finish,
 * then grabs halves and advances the virtual clock. Picture and number tiles need a still hold of
 * 500 ms, while Puzzle2 speaks 200 ms after a grab whatever the finger does next.
 */
#include <gtest/gtest.h>

#include "pieces/tiles/tile_fixture.h"

namespace tiletest {
namespace {

class TileVoiceTest : public TileTest {
 protected:
  // The lookup result is dereferenced unchecked, so item and variant must be ones the sound paths
  // know; the same goes for the table lookup below.
  std::string variantPath(const std::string& item, int v) { return *shell::soundPaths().variant(item, v); }
  std::string itemPath(const std::string& table, const std::string& name) {
    return *shell::soundPaths().inTable(table, name);
  }
  // Starts the tile, then clears the log so that only what the touches cause is left in it.
  void ready(const pieces::MatchingTilePtr& tile) {
    start(tile);
    audio().clearLog();
  }
  // Turns clock times into times since t0, so that expected values can be written as delays after
  // the grab.
  std::vector<double> since(const std::vector<double>& times, double t0) {
    std::vector<double> out;
    for (double t : times) out.push_back(t - t0);
    return out;
  }
};

// What a finger does after the grab: hold still for a while, move at a moment, or let go at a moment.
struct Gesture {
  const char* name;
  double moveAtMs;     // < 0: never
  double releaseAtMs;  // < 0: keeps holding
};

// The voice is given variants 2 and 3: the left half speaks the first, the right half the second.
// Each gesture is tried on both halves, and the other half's clip must stay silent too.
TEST_F(TileVoiceTest, PuzzleHalfSpeaksOnlyWhenHeldStillFor500Ms) {
  res.putTone(variantPath("red", 2), 300);
  res.putTone(variantPath("red", 3), 300);
  struct Case {
    Gesture g;
    bool speaks;
  };
  const Case cases[] = {
      {{"held still", -1, -1}, true},
      {{"released at 450 ms", -1, 450}, false},
      {{"moved at 300 ms", 300, -1}, false},
      {{"released at once", -1, 0}, false},
  };
  for (bool left : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (left ? "left " : "right ") << c.g.name);
      auto tile = puzzle({120, 160}, {360, 160}, 0.85, nullptr, pieces::TileVoice::ofColor("red", {2, 3}));
      ready(tile);
      auto half = left ? tile->leftHalf() : tile->rightHalf();
      std::string clip = variantPath("red", left ? 2 : 3);
      double t0 = host->now();
      down(1, half->position());
      // Events fire at the start of a 50 ms step, so the times in the table must be multiples of
      // 50 below 1000. A time of 0 releases right after the grab, and -1 matches no step.
      for (double t = 0; t < 1000; t += 50) {
        // A single unit of movement is enough to cancel the pending voice.
        if (t == c.g.moveAtMs) move(1, {half->x + 1, half->y});
        if (t == c.g.releaseAtMs) up(1, half->position());
        host->advance(50);
      }
      if (c.speaks)
        EXPECT_EQ(since(playTimes(clip), t0), (std::vector<double>{500}));
      else
        EXPECT_EQ(plays(clip), 0);
      EXPECT_EQ(plays(variantPath("red", left ? 3 : 2)), 0);
      // Lifts the finger in the cases that still hold; after an earlier release this is just a
      // second one.
      up(1, half->position());
      clearView();
    }
  }
}

TEST_F(TileVoiceTest, LetterVoiceSpeaksItsTwoClipsThroughTheLettersGroup) {
  res.putTone(variantPath("a", 1), 300);
  res.putTone(variantPath("a", 3), 300);
  auto tile = puzzle({120, 160}, {360, 160}, 0.85, nullptr, pieces::TileVoice::ofLetter("a", {1, 3}));
  ready(tile);
  down(1, tile->leftHalf()->position());
  // 600 ms passes the 500 ms hold. The 1000 ms after the release then cover both the flight home
  // and the 300 ms clip before the other half is grabbed.
  host->advance(600);
  up(1, tile->leftHalf()->position());
  host->advance(1000);
  down(2, tile->rightHalf()->position());
  host->advance(600);
  EXPECT_EQ(plays(variantPath("a", 1)), 1);
  EXPECT_EQ(plays(variantPath("a", 3)), 1);
}

// Neither an early release nor constant movement cancels this voice, unlike the voice of a picture
// tile.
TEST_F(TileVoiceTest, Puzzle2SpeaksTheItem200MsAfterEveryGrab) {
  res.putTone(itemPath("animal", "bear"), 150);
  pieces::PuzzleItem bear{"gfx/animals/bear.png", "bear"};
  auto tile = place(pieces::Puzzle2::create({.tile = tileAt({120, 160}, {360, 160}, 0.85),
                                             .leftItem = bear,
                                             .rightItem = bear,
                                             .voice = pieces::TileVoice::ofItem("animal", "bear")}));
  ready(tile);
  auto left = tile->leftHalf(), right = tile->rightHalf();
  // A grab let go at once, a drag that never stops, and a grab of the other half.
  double t0 = host->now();
  down(1, left->position());
  up(1, left->position());
  host->advance(1000);
  down(2, left->position());
  // Twenty steps of 50 ms keep the finger moving for a full second, across the moment at which the
  // clip is due.
  for (int i = 0; i < 20; ++i) {
    move(2, {left->x + 3, left->y + 2});
    host->advance(50);
  }
  up(2, left->position());
  host->advance(1000);
  down(3, right->position());
  host->advance(500);
  // The grabs come at 0, 1000 and 3000 ms: the second after a wait of 1000, the third after a drag
  // and a wait of 1000 each. Each clip starts 200 ms later.
  EXPECT_EQ(since(playTimes(itemPath("animal", "bear")), t0), (std::vector<double>{200, 1200, 3200}));
}

TEST_F(TileVoiceTest, Puzzle2ShapesCategorySpeaksThroughShapes2) {
  res.putTone(itemPath("shapes", "kite"), 150);
  pieces::PuzzleItem kite{"gfx/shapes2/kite_DIAMOND.png", "kite"};
  auto tile = place(pieces::Puzzle2::create({.tile = tileAt({120, 160}, {360, 160}, 0.34),
                                             .leftItem = kite,
                                             .rightItem = kite,
                                             .voice = pieces::TileVoice::ofItem("shapes", "kite")}));
  // The clip is already loaded once the tile exists, before it is started or touched, and under
  // the item's bare name.
  EXPECT_EQ(shell::loadSoundModule().shapes2.loaded().count("kite"), 1u);
  ready(tile);
  down(1, tile->rightHalf()->position());
  host->advance(300);
  EXPECT_EQ(plays(itemPath("shapes", "kite")), 1);
}

TEST_F(TileVoiceTest, PuzzleNumbersLoadsItsNumberAlwaysAndSpeaksOnlyWithSpeak) {
  for (int v : {1, 2}) res.putTone(variantPath("4", v), 300);
  for (bool speak : {false, true}) {
    SCOPED_TRACE(speak);
    // Clips left from the first round would not be loaded again, and the count below would miss
    // them. Clearing the log afterwards leaves just what creating the tile causes.
    shell::loadSoundModule().numbers.dispose();
    audio().clearLog();
    auto tile = place(pieces::PuzzleNumbers::create({.tile = tileAt({120, 160}, {360, 160}, 0.85),
                                                     .showNumeral = false,
                                                     .count = 4,
                                                     .numerals = sheet,
                                                     .speak = speak}));
    // Must be counted before ready, which clears the log. Both variants are loaded even when speak
    // is false.
    int loads = 0;
    for (const auto& e : audio().log())
      if (e.op == "load" && (e.path == variantPath("4", 1) || e.path == variantPath("4", 2))) ++loads;
    EXPECT_EQ(loads, 2);
    ready(tile);
    down(1, tile->leftHalf()->position());
    host->advance(600);
    up(1, tile->leftHalf()->position());
    host->advance(1000);
    down(2, tile->rightHalf()->position());
    host->advance(600);
    up(2, tile->rightHalf()->position());
    // Variant 1 belongs to the left half and variant 2 to the right, so one hold of each gives one
    // play of each.
    EXPECT_EQ(plays(variantPath("4", 1)), speak ? 1 : 0);
    EXPECT_EQ(plays(variantPath("4", 2)), speak ? 1 : 0);
    clearView();
  }
}

TEST_F(TileVoiceTest, VoiceSwitchedOffStaysSilent) {
  res.putTone(variantPath("red", 2), 300);
  // SetUp switched the voice on, so it is switched off here, before the tile is made.
  shell::app().isLector = false;
  auto tile = puzzle({120, 160}, {360, 160}, 0.85, nullptr, pieces::TileVoice::ofColor("red", {2, 3}));
  ready(tile);
  down(1, tile->leftHalf()->position());
  // Twice the hold that would otherwise make the half speak.
  host->advance(1000);
  EXPECT_EQ(plays(variantPath("red", 2)), 0);
}

}  // namespace
}  // namespace tiletest
