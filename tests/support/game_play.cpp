/*
 * Plays the app's games through AppFixture as a child would, by touches and waiting, and checks on
 * the way that each step completes. playGame opens a game and hands it to the player for its kind,
 * which walks through the game's steps in order and calls the helpers in play for each one.
 * Several players read their steps from the app's own resource files, others from the running
 * scene or from fixed counts. A short visit returns at the first checkpoint with the overlay still
 * up; a full one ends at the overlay that offers no next. A fatal failure only leaves the function
 * it occurs in, so calls to helpers are wrapped to pass it on.
 */
#include "support/game_play.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/engine.h"
#include "platform/image.h"
#include "views/colors_levels.h"
#include "views/numbers_sequence.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"
#include "views/scene_letters.h"
#include "views/scene_shapes.h"

namespace apptest {

namespace tr = views::tracing;
using pieces::LetterPuzzle;

namespace {

constexpr double kFrame = 1000.0 / 60;
const char* const kNext = "ButtonBuy:next.png";

std::string resources() {
  const char* res = std::getenv("LL_RESOURCES");
  return res ? res : "";
}

// The letter after "views.Scene" is made upper case: animals gives views.SceneAnimals.
std::string sceneOf(const std::string& game) {
  std::string s = "views.Scene" + game;
  s[11] = static_cast<char>(std::toupper(static_cast<unsigned char>(s[11])));
  return s;
}

// Where a shortened visit stops: the first checkpoint, or the end.
enum class Until { FirstCheckpoint, End };

void expectEndOverlay(AppFixture& f, double maxMs) {
  ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, maxMs)) << "no end overlay; on " << f.scene();
  // The missing next button is what tells the end from a checkpoint, as both show the same
  // overlay.
  EXPECT_FALSE(play::topmost(f, kNext)) << "the end overlay offers next";
}

void playPictureGame(AppFixture& f, const std::string& game, Until until) {
  // The sequences are stored under the scene's name without "views.", which is six characters
  // long.
  const std::string scene = sceneOf(game);
  const auto seq = play::pictureSequence(scene.substr(6));
  ASSERT_FALSE(seq.empty()) << "no sequence of " << scene;
  // The touch-to-hear games wait for a touch on the finished picture and for next.
  const bool touchToHear = game == "animals" || game == "music" || game == "vehicles";
  for (size_t i = 1; i <= seq.size(); ++i) {
    const std::string& step = seq[i - 1];
    SCOPED_TRACE(game + " step " + std::to_string(i) + " " + step);
    switch (views::stepKind(step)) {
      case views::StepKind::Picture:
        // After a tiles level this also waits for the way back from the puzzle's own scene.
        ASSERT_TRUE(f.waitForScene(scene)) << f.scene();
        ASSERT_NO_FATAL_FAILURE(play::fillPicture(f));
        ASSERT_TRUE(f.find("picture " + step)) << "the picture did not complete";
        if (touchToHear) {
          f.advance(2700);
          f.tapOn("picture " + step);
          // topmost gives null until a next button is shown, and isShown takes null as not shown.
          ASSERT_TRUE(f.waitFor([&] { return f.isShown(play::topmost(f, kNext)); }, 15000)) << "no next button";
          play::tapTop(f, kNext);
          f.advance(1100);
        } else {
          // No touch is given here: the game goes on by itself while the time runs.
          f.advance(5100);
        }
        break;
      case views::StepKind::Tiles:
        ASSERT_NO_FATAL_FAILURE(play::joinPuzzleTiles(f));
        // Back to the game 4000 ms after the last join.
        f.advance(4200);
        break;
      case views::StepKind::Checkpoint:
        ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, 3000)) << "no overlay";
        if (until == Until::FirstCheckpoint) return;
        ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
        break;
      case views::StepKind::Intro: {
        // The family's card waits for a touch anywhere.
        const std::string card = "intro card " + step.substr(6);
        // The name is the step without its first six characters, so a step of this kind must be at
        // least that long.
        ASSERT_TRUE(f.waitFor([&] { return f.isShown(f.find(card)); }, 3000)) << "no " << card;
        f.advance(1000);
        f.tap({f.contentWidth() / 2, f.contentHeight() / 2});
        f.advance(1100);
        break;
      }
    }
  }
  // Also reached by a short visit when the sequence holds no checkpoint.
  expectEndOverlay(f, 3000);
}

void playShapes(AppFixture& f, Until until) {
  const auto steps = views::SceneShapes::stepsOf(play::pictureSequence(views::SceneShapes::kSequenceName));
  // Pins the length of the sequence, so that a changed resource file fails here and not somewhere
  // in the middle of play.
  ASSERT_EQ(steps.size(), 15u);
  for (int p = 1; p <= int(steps.size()); ++p) {
    const auto& step = steps[size_t(p - 1)];
    SCOPED_TRACE("shapes position " + std::to_string(p) + " " + step.name);
    if (step.intro) {
      ASSERT_NO_FATAL_FAILURE(play::passShapesIntro(f, step.name));
      continue;
    }
    ASSERT_NO_FATAL_FAILURE(play::fillPicture(f));
    ASSERT_TRUE(f.find(std::string("picture ") + step.name)) << "the picture did not complete";
    // A block closes with its third picture.
    if (!step.endsBlock) {
      f.advance(5100);
      continue;
    }
    // The last block closes with the end overlay, so this has to come before the wait for a
    // checkpoint.
    if (p == int(steps.size())) return expectEndOverlay(f, 6000);
    ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, 6000)) << "no overlay";
    if (until == Until::FirstCheckpoint) return;
    ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  }
}

void playLetters(AppFixture& f, Until until) {
  auto* game = dynamic_cast<views::SceneLetters*>(pf::scenes().currentScene().get());
  ASSERT_TRUE(game);
  // A copy, so the loop does not depend on the scene staying alive while it is played.
  const auto sequence = game->table().levelSequence;
  for (size_t p = 1; p <= sequence.size(); ++p) {
    const std::string& step = sequence[p - 1];
    SCOPED_TRACE("letters step " + std::to_string(p) + " " + step);
    // A single character is a letter to play. Anything longer is a review, where the length gives
    // the number of tiles: "ab" has 2, "abc" has 3, and a step of five characters stands for a
    // random one with 3.
    if (step.size() == 1) {
      ASSERT_NO_FATAL_FAILURE(play::playLetter(f, step));
      continue;
    }
    // A review of two or three letters, or a random one of three.
    ASSERT_NO_FATAL_FAILURE(play::joinLetterTiles(f, step.size() == 5 ? 3 : step.size()));
    if (p == sequence.size()) return expectEndOverlay(f, 5500);
    ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, 5500)) << "no checkpoint";
    if (until == Until::FirstCheckpoint) return;
    ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  }
}

void playNumbers(AppFixture& f, Until until) {
  // At 1 and 2 only the number is played; at 3 a review and a checkpoint follow. 10, 11 and 12 are
  // reviews alone, which makes six reviews in all, the last one leading to the end.
  for (int n = 1; n <= 12; ++n) {
    SCOPED_TRACE("numbers at " + std::to_string(n));
    // Nine numbers, a review after each three; then three random reviews.
    if (n <= 9) {
      ASSERT_NO_FATAL_FAILURE(play::playNumber(f, n));
      if (n % 3 != 0) continue;
    }
    ASSERT_NO_FATAL_FAILURE(play::playNumbersReview(f));
    if (n == 12) return expectEndOverlay(f, play::kNumbersWaitMs);
    ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, play::kNumbersWaitMs)) << "no checkpoint";
    if (until == Until::FirstCheckpoint) return;
    ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  }
}

void playColors(AppFixture& f, Until until) {
  const views::ColorLevels& levels = play::colorLevels();
  ASSERT_EQ(levels.count(), 15);
  for (const auto& level : levels.names()) {
    SCOPED_TRACE("colors level " + level);
    const bool single = levels.kind(level) == views::ColorLevelKind::SingleColour;
    if (single) {
      // The splash belongs to levels of a single colour; the others start straight with their
      // tiles.
      ASSERT_TRUE(f.waitFor([&] { return f.isShown(f.find(level + "Splash.png")); }, 3000));
    }
    ASSERT_NO_FATAL_FAILURE(play::finishColourLevel(f, single));
    // What follows is asked of the level data: a checkpoint or not, and whether there is a level
    // after it. Without a next level the overlay is the end.
    const auto end = levels.after(level);
    if (!end.checkpoint) continue;
    // After the fanfare and the praise.
    if (!end.hasNext) return expectEndOverlay(f, 8000);
    ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f); }, 8000)) << "no checkpoint";
    if (until == Until::FirstCheckpoint) return;
    ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  }
}

void playTracing(AppFixture& f, Until until) {
  // Reads the level file once and serves all fifteen levels.
  const play::TracingFinger finger;
  const std::vector<std::string> levels = play::placesOf("SceneTracing");
  ASSERT_EQ(levels.size(), 15u);
  for (size_t i = 1; i <= levels.size(); ++i) {
    const std::string& level = levels[i - 1];
    SCOPED_TRACE("tracing level " + level);
    // The reveal of the level before plays out first.
    ASSERT_TRUE(f.waitFor([&] { return finger.levelShown(f) == level; }, 20000)) << "showing " << finger.levelShown(f);
    ASSERT_NO_FATAL_FAILURE(finger.traceLevel(f, level));
    if (i == levels.size()) return expectEndOverlay(f, 20000);
    // Checkpoints come after levels 4, 7 and 10; the fifteenth has already returned through the
    // end overlay.
    if (i != 4 && i != 7 && i != 10) continue;
    ASSERT_TRUE(f.waitFor([&] { return play::overlayUp(f) && f.isShown(f.find(kNext)); }, 20000)) << "no checkpoint";
    // The next button grows in first.
    f.advance(400);
    if (until == Until::FirstCheckpoint) return;
    ASSERT_NO_FATAL_FAILURE(play::pressNext(f));
  }
}

void playGame(AppFixture& f, const std::string& game, Until until) {
  ASSERT_NO_FATAL_FAILURE(f.openGame(game));
  // shapes2 is played as a picture game, while shapes has a player of its own below.
  if (play::isPictureGame(game)) return playPictureGame(f, game, until);
  if (game == "shapes") return playShapes(f, until);
  if (game == "letters") return playLetters(f, until);
  if (game == "numbers") return playNumbers(f, until);
  if (game == "colors") return playColors(f, until);
  if (game == "tracing") return playTracing(f, until);
  FAIL() << "no way to play " << game;
}

}  // namespace

// Sorts by where the buttons stand, since the order on the stage is the drawing order. Buttons
// scrolled out of sight are included, because findAllNamed does not ask whether an object is in
// view.
std::vector<std::string> shelfOrder(const AppFixture& f) {
  auto buttons = f.findAllNamed("ButtonMenu:");
  std::stable_sort(buttons.begin(), buttons.end(),
                   [&](const pf::ObjectPtr& a, const pf::ObjectPtr& b) { return f.centreOf(a).x < f.centreOf(b).x; });
  std::vector<std::string> keys;
  for (const auto& b : buttons) keys.push_back(b->name.substr(std::string("ButtonMenu:").size()));
  return keys;
}

void playToEnd(AppFixture& f, const std::string& game) { playGame(f, game, Until::End); }
void playShort(AppFixture& f, const std::string& game) { playGame(f, game, Until::FirstCheckpoint); }

GameEnd endOf(const std::string& game) {
  if (game == "colors") return {"yellow", "yellow"};
  return {1, 1};
}

namespace play {

// findAllNamed matches prefixes and goes from back to front, so the name is compared in full and
// the last match wins. This matters when an overlay and the game beneath it both have a button of
// that name.
pf::ObjectPtr topmost(const AppFixture& f, const std::string& name) {
  pf::ObjectPtr found;
  for (auto& o : f.findAllNamed(name))
    if (o->name == name && f.isShown(o)) found = o;
  return found;
}

void tapTop(AppFixture& f, const std::string& name) {
  auto o = topmost(f, name);
  ASSERT_TRUE(o) << "nothing shown named " << name;
  f.tap(f.centreOf(o));
}

// A fade still running counts as not up, so that a tap doesn't come too early.
bool overlayUp(const AppFixture& f) { return f.overlay() == "SceneMidGame" && !pf::scenes().busy(); }

void pressNext(AppFixture& f) {
  ASSERT_NO_FATAL_FAILURE(tapTop(f, kNext));
  // Waits until the overlay is gone and the fade is over, so the caller may touch the game at
  // once.
  ASSERT_TRUE(f.waitFor([&] { return f.overlay().empty() && !pf::scenes().busy(); }, 3000)) << "the overlay stayed";
}

void overlayHome(AppFixture& f) {
  ASSERT_NO_FATAL_FAILURE(tapTop(f, "ButtonBuy:home.png"));
  ASSERT_TRUE(f.waitForScene("SceneMainMenu")) << "the overlay's home did not lead to the menu";
}

// The object's own origin in content coordinates, where centreOf gives the middle of its bounds;
// the two differ when the object is not drawn evenly around its origin. x and y count in the
// parent's space and have to be converted.
pf::Point contentOf(const pf::ObjectPtr& o) {
  return o->parent() ? o->parent()->localToContent({o->x, o->y}) : pf::Point{o->x, o->y};
}

std::vector<std::string> pictureSequence(const std::string& sceneName) {
  std::ifstream in(resources() + "/data/levelSequences.json");
  auto all = views::parseLevelSequences(nlohmann::json::parse(in, nullptr, false));
  // A file that can't be parsed or a scene that isn't in it gives an empty list; the players check
  // the list's size before they start.
  return all && all->count(sceneName) ? all->at(sceneName) : std::vector<std::string>{};
}

std::vector<std::string> placesOf(const std::string& sceneName) {
  return views::placeNames(pictureSequence(sceneName));
}

const views::ColorLevels& colorLevels() {
  // Read on first use and kept for the whole test program, so LL_RESOURCES must be set by then.
  static const views::ColorLevels levels = [] {
    std::ifstream sequences(resources() + "/data/levelSequences.json"), pictures(resources() + "/data/colorPictures.json");
    return views::ColorLevels::fromJson(nlohmann::json::parse(sequences, nullptr, false),
                                        nlohmann::json::parse(pictures, nullptr, false));
  }();
  return levels;
}

bool isPictureGame(const std::string& game) {
  static const std::set<std::string> games = {"animals", "music", "vehicles", "sports", "shapes2"};
  return games.count(game) > 0;
}

void fillPicture(AppFixture& f) {
  ASSERT_TRUE(f.waitFor([&] { return !f.findAllNamed("piece ").empty(); }, 2000)) << "no pieces";
  // The pieces exist before they can be relied on to stand still; they are given time to arrive.
  f.advance(1100);
  int finger = 1;
  // The list is made once, before the first drag, so pieces that change on the way don't disturb
  // the loop.
  for (auto& piece : f.findAllNamed("piece ")) {
    // Pieces and slots are paired by the rest of their names: "piece x" belongs to "slot x".
    auto slot = f.find("slot " + piece->name.substr(6));
    ASSERT_TRUE(slot) << "no slot for " << piece->name;
    // Each piece gets a finger number of its own, and its middle is carried to the slot's origin.
    f.dragTo(piece, contentOf(slot), 200, finger++);
    f.advance(600);
  }
}

void joinPuzzleTiles(AppFixture& f) {
  ASSERT_TRUE(f.waitForScene("PuzzleScene", 3000)) << "not in the tiles level: " << f.scene();
  f.advance(2100);
  auto tiles = f.findAllNamed("tile ");
  ASSERT_EQ(tiles.size(), 3u);
  // Three tiles take fingers 10 to 12.
  int finger = 10;
  for (auto& t : tiles) {
    auto tile = std::dynamic_pointer_cast<pieces::MatchingTile>(t);
    ASSERT_TRUE(tile);
    // The left half is let go with its middle 35 short of the right half's middle, which has to be
    // close enough to join.
    pf::Point r = f.centreOf(tile->rightHalf());
    f.dragTo(tile->leftHalf(), {r.x - 35, r.y}, 300, finger++);
    f.advance(700);
    ASSERT_TRUE(tile->joined()) << tile->name;
  }
}

void passShapesIntro(AppFixture& f, const std::string& kind) {
  ASSERT_TRUE(f.waitFor([&] { return f.isShown(f.find("intro " + kind)); }, 3000)) << "no " << kind << " intro";
  f.tap({f.contentWidth() / 2, f.contentHeight() / 2});
  f.advance(1100);
}

std::shared_ptr<LetterPuzzle> letterPuzzle(const AppFixture& f) {
  // Names alone don't settle it: an object may share the prefix, and a removed puzzle may still be
  // found, so both are passed over.
  for (auto& o : f.findAllNamed("LetterPuzzle "))
    if (auto p = std::dynamic_pointer_cast<LetterPuzzle>(o); p && !p->removed()) return p;
  return nullptr;
}

std::vector<pf::ObjectPtr> letterTiles(const AppFixture& f) {
  std::vector<pf::ObjectPtr> out;
  for (auto& o : f.findAllNamed("tile "))
    if (f.isShown(o) && o->alpha == 1) out.push_back(o);
  return out;
}

// Looks among the tile's direct children only and gives null when none has the name.
pf::ObjectPtr tileHalf(const pf::ObjectPtr& tile, const char* which) {
  auto g = std::dynamic_pointer_cast<pf::Group>(tile);
  for (auto& c : g->children())
    if (c->name == which) return c;
  return nullptr;
}

void playLetter(AppFixture& f, const std::string& l) {
  // The puzzle is looked up anew at each poll, since it may not exist yet when the wait begins.
  ASSERT_TRUE(f.waitFor([&] { return letterPuzzle(f) && letterPuzzle(f)->stage() == LetterPuzzle::Stage::Active; }, 4000))
      << l;
  auto p = letterPuzzle(f);
  EXPECT_EQ(p->name, "LetterPuzzle " + l);
  // A touch on the empty screen breaks the letter.
  f.tap({15, 15});
  // The puzzle has to be Broken before its pieces can be put back.
  f.advance(100 + 2000);
  ASSERT_EQ(p->stage(), LetterPuzzle::Stage::Broken) << l;
  // Taken after the break. Each piece's dest is added to this point, so it is an offset in content
  // units from the puzzle's origin.
  const pf::Point centre = p->localToContent({0, 0});
  for (const auto& piece : p->pieces())
    f.drag(f.centreOf(piece.img), {centre.x + piece.dest.x, centre.y + piece.dest.y}, 200);
  ASSERT_TRUE(f.waitFor([&] { return p->stage() == LetterPuzzle::Stage::Done; }, 3500)) << l << ": not rebuilt";
  // A rebuilt letter is followed by one tile. This comes last, so a failure in it reaches the
  // caller's check without a wrapper here.
  joinLetterTiles(f, 1);
}

void joinLetterTiles(AppFixture& f, size_t count) {
  ASSERT_TRUE(f.waitFor([&] { return letterTiles(f).size() == count; }, 4000)) << "tiles did not come";
  f.advance(1100);
  for (auto& tile : letterTiles(f)) {
    auto left = tileHalf(tile, "tileLeft"), right = tileHalf(tile, "tileRight");
    // The right half goes to 100 units right of the left one, scaled with the tile: 50 at a scale
    // of 0.5. The halves' own x and y serve as content coordinates, which holds as long as the
    // tile itself sits unscaled at the origin.
    const double s = right->xScale;
    f.drag({right->x, right->y}, {left->x + 100 * s, left->y}, 200);
    f.advance(500);
  }
}

std::shared_ptr<pieces::Number> presentation(const AppFixture& f) {
  for (const auto& o : f.findAllNamed("number nb_"))
    if (!o->removed()) return std::dynamic_pointer_cast<pieces::Number>(o);
  return nullptr;
}

std::vector<std::shared_ptr<pieces::MatchingTile>> numberTilesReady(const AppFixture& f, const std::string& prefix) {
  std::vector<std::shared_ptr<pieces::MatchingTile>> out;
  for (const auto& o : f.findAllNamed(prefix)) {
    auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(o);
    // Ready means fully shown, not joining, listening to touches and no longer moving. A half
    // still under a transition would slip away from the point where the drag begins.
    if (t && f.isShown(t) && t->alpha >= 1 && !t->joining() && t->leftHalf()->hasTouchListener() &&
        pf::transitions().countFor(t->leftHalf().get()) == 0)
      out.push_back(t);
  }
  return out;
}

std::shared_ptr<pieces::Tree> treeReady(const AppFixture& f) {
  auto t = std::dynamic_pointer_cast<pieces::Tree>(f.find("tree"));
  // The first apple stands for all: once it listens to touches, the tree is taken as ready. The
  // check for an empty list has to come before front().
  if (!t || t->alpha < 1 || t->apples().empty() || !t->apples().front().picture->hasTouchListener()) return nullptr;
  return t;
}

void watchPresentation(AppFixture& f, int n) {
  ASSERT_TRUE(f.waitFor(
      [&] {
        auto p = presentation(f);
        // Waiting is the stage in which the tap below is given; an earlier one would come before
        // the presentation is ready for it.
        return p && p->number() == n && p->stage() == pieces::Number::Stage::Waiting;
      },
      kNumbersWaitMs))
      << "no presentation of " << n;
  ASSERT_TRUE(f.isShown(f.find("countingBG"))) << "the presentation of " << n << " has no background";
  f.tap({f.contentWidth() / 2, 30});
  // Over as soon as no number is left on the stage, whichever number it was.
  ASSERT_TRUE(f.waitFor([&] { return !presentation(f); }, kNumbersWaitMs)) << "the presentation of " << n << " did not end";
}

void joinNumberTiles(AppFixture& f, const std::string& prefix, size_t count, std::multiset<std::string>* shown) {
  std::vector<std::shared_ptr<pieces::MatchingTile>> tiles;
  // The condition also fills tiles, so after a successful wait it holds exactly the tiles that
  // were counted.
  ASSERT_TRUE(f.waitFor([&] { return (tiles = numberTilesReady(f, prefix)).size() == count; }, kNumbersWaitMs))
      << "no " << count << " tiles " << prefix;
  for (const auto& t : tiles) {
    // Keeps the part of the name after its last space, so a tile whose name ends in " nb_3" adds
    // nb_3. The multiset keeps repeated numbers.
    if (shown) shown->insert(t->name.substr(t->name.rfind(' ') + 1));
    // The left half stops just left of its right half, inside the join window.
    pf::Point l = t->leftHalf()->localToContent({0, 0}), r = t->rightHalf()->localToContent({0, 0});
    // The gap grows with the tile: at a scale of 0.8 the left half stops 100 short of the right
    // one.
    f.drag(l, {r.x - 125 * t->scale(), r.y}, 300);
    f.advance(500);
    ASSERT_TRUE(t->joined()) << t->name << " did not join";
  }
}

void emptyTree(AppFixture& f, int n) {
  std::shared_ptr<pieces::Tree> tree;
  ASSERT_TRUE(f.waitFor([&] { return bool(tree = treeReady(f)); }, kNumbersWaitMs)) << "no tree of " << n;
  ASSERT_EQ(tree->number(), n);
  for (const auto& a : tree->apples()) {
    f.tap(a.picture->localToContent({0, 0}), 30);
    f.advance(100);
  }
  // Each apple counts once, so after one tap on each the count must equal the number.
  ASSERT_EQ(tree->count(), n);
  // The tree is held by a shared pointer, so it can still be asked after it has left the stage.
  ASSERT_TRUE(f.waitFor([&] { return tree->removed(); }, kNumbersWaitMs)) << "the tree of " << n << " stayed";
}

// The three parts come in this order in the game; each waits for its own objects, so no fixed
// pause is needed between them.
void playNumber(AppFixture& f, int n) {
  ASSERT_NO_FATAL_FAILURE(watchPresentation(f, n));
  ASSERT_NO_FATAL_FAILURE(joinNumberTiles(f, "numeral pair nb_" + std::to_string(n), 1));
  ASSERT_NO_FATAL_FAILURE(emptyTree(f, n));
}

// The numerals' tiles come first, then the apples'. Either set may be null when the caller doesn't
// want to know what was shown.
void playNumbersReview(AppFixture& f, std::multiset<std::string>* numerals, std::multiset<std::string>* apples) {
  ASSERT_NO_FATAL_FAILURE(joinNumberTiles(f, "numeral match tile", 3, numerals));
  ASSERT_NO_FATAL_FAILURE(joinNumberTiles(f, "apple match tile", 3, apples));
}

std::vector<pieces::MatchingTilePtr> colourTiles(const AppFixture& f) {
  std::vector<pieces::MatchingTilePtr> out;
  for (auto& o : f.findAllNamed("tile "))
    if (auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(o); t && !t->joined() && !t->joining()) out.push_back(t);
  return out;
}

void finishColourLevel(AppFixture& f, bool singleColour) {
  if (singleColour) {
    // The bursts show that the introduction is under way; only then does the tap below have
    // something to act on.
    ASSERT_TRUE(f.waitFor([&] { return !f.findAllNamed("burst ").empty(); }, 3000)) << "no introduction";
    f.advance(300);
    // Somewhere no picture, tile or button of the game lies.
    f.tap({f.contentWidth() / 2, 12});
    ASSERT_TRUE(f.waitFor([&] { return colourTiles(f).size() == 1 && f.isShown(colourTiles(f)[0]); }, 10000));
  } else {
    // A level that isn't of a single colour brings three tiles and no introduction.
    ASSERT_TRUE(f.waitFor([&] { return colourTiles(f).size() == 3 && f.isShown(colourTiles(f)[0]); }, 4000));
  }
  f.advance(1100);  // the halves' glide home
  // Kept from before the first join, as colourTiles would no longer return the joined ones for the
  // check at the end.
  auto pairs = colourTiles(f);
  for (auto& t : pairs) {
    // Into the join window of its right half.
    auto& l = *t->leftHalf();
    auto& r = *t->rightHalf();
    f.drag({l.x, l.y}, {r.x - 100 * t->scale(), r.y}, 300, 2);
    f.advance(500);
  }
  for (auto& t : pairs) ASSERT_TRUE(t->joined()) << t->name << " did not join";
}

TracingFinger::TracingFinger() {
  std::ifstream in(resources() + "/data/tracingLevels.json");
  std::stringstream text;
  text << in.rdbuf();
  // Parsed without exceptions; what the parser makes of a broken file shows later, when a level is
  // looked up by name.
  levels_ = tr::parseTracingLevels(nlohmann::json::parse(text.str(), nullptr, false));
}

std::vector<pf::Point> TracingFinger::course(const AppFixture& f, const std::string& level, int stroke) const {
  // Strokes count from 1, and at() throws for a level or stroke that isn't there. It is a copy,
  // because completeSpline fills in the stroke for this content size.
  tr::TracingStroke s = levels_.at(level).lines.at(size_t(stroke - 1));
  const double w = f.contentWidth(), h = f.contentHeight(), k = tr::canvasScale(w, h);
  std::vector<pf::Point> out;
  if (s.type == tr::TracingStroke::Type::Straight) {
    tr::Vec b = tr::designToContent({s.beg_x, s.beg_y}, w, h, k), e = tr::designToContent({s.end_x, s.end_y}, w, h, k);
    const int n = static_cast<int>(std::ceil(std::hypot(e.x - b.x, e.y - b.y) / 4));
    for (int i = 0; i <= n; ++i) {
      tr::Vec p = tr::linePoint(b.x, b.y, e.x, e.y, static_cast<double>(i) / n);
      out.push_back({p.x, p.y});
    }
  } else {
    tr::completeSpline(s, w, h, k);
    // Curves are sampled more closely, about every 3 units of their length.
    const int n = static_cast<int>(std::ceil(s.len / 3));
    for (int i = 0; i <= n; ++i) {
      tr::Vec p = tr::splinePoint(s.pts, static_cast<double>(i) / n);
      out.push_back({p.x, p.y});
    }
  }
  return out;
}

pf::Point TracingFinger::pointer(const AppFixture& f) {
  pf::ObjectPtr p = f.find("pointer");
  // Without a pointer the point is so far off that no comparison of distances can take it for
  // arrived.
  return p ? pf::Point{p->x, p->y} : pf::Point{-1e9, -1e9};
}

bool TracingFinger::waitForStroke(AppFixture& f, int k) {
  // The stroke's ink cap being shown is the sign that the stroke can be traced.
  return f.waitFor([&] { return f.isShown(f.find("inkCap_b_" + std::to_string(k))); }, 15000);
}

void TracingFinger::traceStroke(AppFixture& f, const std::string& level, int k) const {
  ASSERT_TRUE(waitForStroke(f, k)) << level << " stroke " << k << " never became ready";
  std::vector<pf::Point> c = course(f, level, k);
  pf::Point start = pointer(f);
  // Compares the computed course with the screen: if the two disagreed about scale or place, the
  // moves after this would miss the stroke.
  ASSERT_LT(std::hypot(start.x - c.front().x, start.y - c.front().y), 1e-6) << "the pointer waits at the start";
  f.touch(1, pf::TouchPhase::Began, start);
  // Each touch runs a frame, so a course of 26 points takes 26 frames, and the pointer can follow.
  for (const pf::Point& p : c) f.touch(1, pf::TouchPhase::Moved, p);
  // Held a little beyond the end, the pointer arrives over a few events as it slows down.
  pf::Point a = c[c.size() - 2], e = c.back();
  double len = std::hypot(e.x - a.x, e.y - a.y);
  // Fifteen units on in the direction of the last piece of the course: from (96, 0) to (100, 0) it
  // gives (115, 0). The course needs at least two different points at its end for this.
  pf::Point beyond{e.x + (e.x - a.x) / len * 15, e.y + (e.y - a.y) / len * 15};
  auto away = [&] { return std::hypot(pointer(f).x - e.x, pointer(f).y - e.y); };
  // Up to 40 more frames, ending early once the pointer is at the end.
  for (int i = 0; i < 40 && away() > 1e-6; ++i) f.touch(1, pf::TouchPhase::Moved, beyond);
  EXPECT_LT(away(), 1e-6) << level << " stroke " << k << " not finished";
  f.touch(1, pf::TouchPhase::Ended, beyond);
}

void TracingFinger::traceLevel(AppFixture& f, const std::string& level) const {
  // The strokes must be traced in order, as each one waits for its own cap to show.
  for (int k = 1; k <= static_cast<int>(levels_.at(level).lines.size()); ++k)
    ASSERT_NO_FATAL_FAILURE(traceStroke(f, level, k));
}

std::string TracingFinger::levelShown(const AppFixture& f) const {
  auto clip = std::dynamic_pointer_cast<pf::ImageObject>(f.find("clip_bg"));
  if (!clip) return "";
  // The level is recognised by its background picture. The answer is empty without a picture and
  // "?" for one that fits no level, so the wait in playTracing goes on in both cases.
  for (const auto& [name, l] : levels_)
    if (l.clip_bg == clip->path()) return name;
  return "?";
}

}  // namespace play
}  // namespace apptest
