#pragma once
// A child playing the ten games through the real app, by the names of the display tree: one way of
// playing each game, shared by the per-game tests and the whole-app child.
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "pieces/letter_puzzle.h"
#include "pieces/matching_tile.h"
#include "pieces/number.h"
#include "pieces/tree.h"
#include "support/app_fixture.h"
#include "views/colors_levels.h"
#include "views/tracing_levels.h"

namespace apptest {

// The game keys as the menu's shelf shows them on screen, left to right.
std::vector<std::string> shelfOrder(const AppFixture& f);

// From the menu, opens the game and plays every step to its end overlay (up, without next).
void playToEnd(AppFixture& f, const std::string& game);
// From the menu, opens the game and plays its first block, the block's tiles step where it has one,
// up to its first checkpoint: the overlay is up with its next button.
void playShort(AppFixture& f, const std::string& game);

// A game's record at its end overlay: what its last save stored, and what it holds from then on (and
// what the next save of any game stores for it).
struct GameEnd {
  nlohmann::json savedLvl, liveLvl;
  double completed = 100;
};
GameEnd endOf(const std::string& game);

namespace play {

// The shown object of the name that is drawn last (an overlay's button above the game's own).
pf::ObjectPtr topmost(const AppFixture& f, const std::string& name);
void tapTop(AppFixture& f, const std::string& name);
bool overlayUp(const AppFixture& f);
// The overlay's next, then the overlay gone.
void pressNext(AppFixture& f);
// The overlay's home, then the menu.
void overlayHome(AppFixture& f);
// The content position of an object's reference point.
pf::Point contentOf(const pf::ObjectPtr& o);

// The picture games (animals, music, vehicles, sports, shapes2) and the shapes game.
std::vector<std::string> pictureSequence(const std::string& sceneName);
// A game's steps that are not checkpoints, from the same data: the tracing game's levels in order.
std::vector<std::string> placesOf(const std::string& sceneName);
// The colours game's levels, from its sequence and its picture table.
const views::ColorLevels& colorLevels();
bool isPictureGame(const std::string& game);
// Waits until the pieces listen, then drops every piece on the slot it rose from.
void fillPicture(AppFixture& f);
// Drags every left half of the tiles level onto its partner once the tiles listen.
void joinPuzzleTiles(AppFixture& f);
// Dismisses the shapes game's intro of the kind once it is up.
void passShapesIntro(AppFixture& f, const std::string& kind);

// The letters game.
std::shared_ptr<pieces::LetterPuzzle> letterPuzzle(const AppFixture& f);
// The tiles shown whole.
std::vector<pf::ObjectPtr> letterTiles(const AppFixture& f);
// A letter tile's half of the name ("tileLeft", "tileRight").
pf::ObjectPtr tileHalf(const pf::ObjectPtr& tile, const char* which);
// The letter of the step on screen, from its puzzle coming up to its tile joined.
void playLetter(AppFixture& f, const std::string& letter);
// Waits for the step's tiles and their intro, then joins each one.
void joinLetterTiles(AppFixture& f, size_t count);

// The numbers game.
constexpr double kNumbersWaitMs = 20000;
std::shared_ptr<pieces::Number> presentation(const AppFixture& f);
// Tiles shown and listening, whose intro glide is over.
std::vector<std::shared_ptr<pieces::MatchingTile>> numberTilesReady(const AppFixture& f, const std::string& prefix);
std::shared_ptr<pieces::Tree> treeReady(const AppFixture& f);
// The child touches the screen while the numeral pulses.
void watchPresentation(AppFixture& f, int n);
// Joins every tile of a screen, waiting for them first; shown gets the numbers on them.
void joinNumberTiles(AppFixture& f, const std::string& prefix, size_t count, std::multiset<std::string>* shown = nullptr);
// Taps every apple off the tree, then waits for the tree to go.
void emptyTree(AppFixture& f, int n);
// Presentation, numeral pair and tree of n.
void playNumber(AppFixture& f, int n);
// The numeral match and the apple match of a review.
void playNumbersReview(AppFixture& f, std::multiset<std::string>* numerals = nullptr,
                       std::multiset<std::string>* apples = nullptr);

// The colours game.
std::vector<pieces::MatchingTilePtr> colourTiles(const AppFixture& f);
// Plays the level on screen to its end: a single colour from its introduction on (touch, wait for the
// pair, join it), a level of three pairs from its build on.
void finishColourLevel(AppFixture& f, bool singleColour);

// A finger on the tracing game, following each stroke's own points in content units.
class TracingFinger {
 public:
  TracingFinger();
  const views::tracing::LevelTable& levels() const { return levels_; }
  // The stroke's course in content units, a few units apart, from its start to its end.
  std::vector<pf::Point> course(const AppFixture& f, const std::string& level, int stroke) const;
  static pf::Point pointer(const AppFixture& f);
  // Stroke k can be traced once its ink caps are made.
  static bool waitForStroke(AppFixture& f, int k);
  // Down on the pointer, along the course, on past the end until the pointer gets there, then up.
  void traceStroke(AppFixture& f, const std::string& level, int k) const;
  void traceLevel(AppFixture& f, const std::string& level) const;
  // The level on screen, by its faint picture.
  std::string levelShown(const AppFixture& f) const;

 private:
  views::tracing::LevelTable levels_;
};

}  // namespace play
}  // namespace apptest
