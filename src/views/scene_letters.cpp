/*
 * Runs the letters game, whose steps are single letters, reviews that name several letters, and
 * random reviews. A letter step first shows a puzzle of the letter; once assembled, it gives way
 * to one tile that joins the letter to its picture, while a review goes straight to one tile for
 * each letter. Both end in onPairJoined, which saves the progress, moves currentStep_ on and
 * starts the next step or opens the checkpoint's overlay. The timers read currentStep_ when they
 * fire, so it has to be set before they are started. The sheets of the letters and of the tiles
 * share one map, which is trimmed as the game moves along.
 */
#include "views/scene_letters.h"

#include <algorithm>
#include <cmath>

#include "pieces/puzzle.h"
#include "pieces/tile_rows.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/sound/sound_module.h"
#include "views/picture_steps.h"

namespace views {

namespace {

// The key of the tile sheet in letterSheets_. The letters use keys of one character, so it cannot
// clash with them, and the clean-up of letter sheets skips it.
constexpr const char* kTileSheet = "puzzle";
constexpr double kFadeMs = 200;
// The end of a step, from its last join.
constexpr double kFanfareAtMs = 1000, kPraiseAtMs = 3000, kOverlayAtMs = 5000;
// A review's tiles start to fade 2000 ms before the overlay opens, so they are gone by then.
constexpr double kReviewFadeAfterMs = 3000, kStepFadeAfterMs = 1000;

double W() { return pf::display().contentWidth(); }
double H() { return pf::display().contentHeight(); }

shell::SoundModule& sound() { return shell::loadSoundModule(); }

}  // namespace

// Loads the table and then makes one builder for each of its letters. A builder does its work only
// when called, so it uses the sheets and the home button that exist at that time.
SceneLetters::SceneLetters() : GameScene(shell::GameKey::letters) {
  bannerOnOverlayClosed = true;
  appearMs = kFadeMs;
  disappearMs = kFadeMs;
  table_ = LettersTable::load();
  for (const auto& [letter, entry] : table_.letters) {
    // Each builder keeps its own copy of the letter, as it is called long after this loop.
    const std::string l = letter;
    letterBuilders_[l] = [this, l] {
      const LetterEntry& e = table_.letters.at(l);
      // Covers a letter reached without the window having been moved, such as the start of a
      // replay.
      if (!letterSheets_.count(l)) loadLetterSheet(l);
      const pieces::LetterPicture half{e.picture.name, e.picture.width / 2, e.picture.height / 2};
      auto puzzle = pieces::LetterPuzzle::create({.letterSheet = letterSheets_[l],
                                                  .pieces = e.pieces,
                                                  .letter = l,
                                                  .onAssembled = [this] { onLetterAssembled(); },
                                                  .picture = half,
                                                  .word = e.word,
                                                  .initialColor = e.initialColor});
      puzzle->setPosition(W() / 2, H() / 2);
      // Comes after the position is set and needs the home button to exist, since the pieces are
      // kept beside it.
      puzzle->scatterWithin(shell::playAreaBeside(homeButton().get()));
      view()->insert(puzzle);
      if (homeButton()) homeButton()->toFront();
      // The puzzle becomes the only object of the step, at the front, where activateLetter looks
      // for it.
      levelObjects_ = {puzzle};
    };
  }
}

// A step that is itself a key of the table is a letter. A longer one made up of such keys is a
// review, so "abc" reviews a, b and c. Anything else, the empty name included, counts as random.
SceneLetters::Kind SceneLetters::kindOf(const std::string& step) const {
  if (table_.letters.count(step)) return Kind::Letter;
  const bool review = step.size() > 1 && std::all_of(step.begin(), step.end(), [this](char c) {
                        return table_.letters.count(std::string(1, c)) > 0;
                      });
  return review ? Kind::Review : Kind::Random;
}

// Places count from 1. One outside the sequence gives the first step, and an empty sequence gives
// an empty name, which buildStep ignores.
std::string SceneLetters::stepAt(int position) const {
  if (table_.levelSequence.empty()) return {};
  if (position < 1 || position > placeCount()) position = 1;
  return table_.levelSequence[size_t(position - 1)];
}

std::vector<std::string> SceneLetters::loadedLetterSheets() const {
  std::vector<std::string> out;
  for (const auto& [key, pair] : letterSheets_)
    if (key != kTileSheet) out.push_back(key);
  return out;
}

// ---- Scene handlers ----

void SceneLetters::onCreate() {
  letterSheets_.clear();
  // Loaded before any step is built, as every shadow and tile is cut from this sheet.
  letterSheets_[kTileSheet] = shell::SheetPair::load("gfx.puzzleSheet");
  // Stretched over the whole screen, margins included.
  background_ = pf::ImageObject::fromFile("gfx/colors/colorsBG.jpg", pf::display().visibleWidth(),
                                          pf::display().visibleHeight());
  background_->name = "background";
  background_->setPosition(W() / 2, H() / 2);
  view()->insert(background_);

  // A stored place outside the sequence (never written by the game) starts it from its first step.
  int position = 1;
  const auto& lvl = record().lvl;
  // Accepts whole numbers within the sequence only: 3 and 3.0 pass, while 3.5, 0 and text are
  // logged and start at the first step. A missing or null value starts there too, without a log
  // line.
  if (lvl && lvl->is_number() && std::floor(lvl->get<double>()) == lvl->get<double>() && lvl->get<double>() >= 1 &&
      lvl->get<double>() <= placeCount())
    position = static_cast<int>(lvl->get<double>());
  else if (lvl && !lvl->is_null())
    pf::log("letters: stored place " + lvl->dump() + " is not a step; starting at the first");
  currentStep_ = stepAt(position);
  // Made before the step, whose pieces keep clear of it, and drawn above it.
  makeHomeButton(W() - 30, H() - 30, kHomeAtHalf);
  buildStep();
  homeButton()->toFront();
}

void SceneLetters::onEnter() {
  GameScene::onEnter();
  // The puzzle built in onCreate waits until the scene has entered. A review needs no such call,
  // because its tiles are activated by their own timer.
  if (kindOf(currentStep_) == Kind::Letter) activateLetter();
  sound().letters.matchLetterToPict.load();
}

void SceneLetters::onExit() {
  GameScene::onExit();
  // Stores the place of the step and not its name, which is the form onCreate reads back.
  record().lvl = positionOf(currentStep_);
  shell::app().saveUserData();
  sound().letters.matchLetterToPict.dispose();
  sound().letters.dispose();
}

void SceneLetters::onDidExit() {
  // The timers go first: one that fired after the removal would build or activate objects for a
  // scene that has left.
  cancelPendingTimers();
  removeLevelObjects();
  removeShadows();
  GameScene::onDidExit();
}

void SceneLetters::onDestroy() {
  if (background_) background_->removeSelf();
  background_.reset();
  letterSheets_.clear();
  tileShadows_.clear();
  levelObjects_.clear();
  GameScene::onDestroy();
}

void SceneLetters::onOverlayClosed() {
  GameScene::onOverlayClosed();
  // The button is shown again here, once the overlay no longer covers the game.
  if (homeButton()) homeButton()->isVisible = true;
}

// ---- Letter sheets: a window of three letters ----

void SceneLetters::loadLetterSheet(const std::string& letter) {
  letterSheets_[letter] = shell::SheetPair::load("gfx.letters." + letter + "Sheet");
}

void SceneLetters::dropLetterSheets() {
  // Drops every letter sheet, however far from the current letter, and keeps the tile sheet.
  std::erase_if(letterSheets_, [](const auto& kv) { return kv.first != kTileSheet; });
}

// Holds the current letter and the two after it.
void SceneLetters::loadLetterWindow() {
  const char c = currentStep_.empty() ? 'a' : currentStep_[0];
  // At "e" the three rounds drop d, c and b and make sure of e, f and g; sheets already held are
  // not loaded again. At "a" nothing is dropped, and at "y" only y and z are loaded. An empty step
  // counts as "a".
  for (int i = 1; i <= 3; ++i) {
    if (c - i >= 'a') letterSheets_.erase(std::string(1, static_cast<char>(c - i)));
    if (c + i - 1 <= 'z') {
      const std::string next(1, static_cast<char>(c + i - 1));
      if (!letterSheets_.count(next)) loadLetterSheet(next);
    }
  }
}

// Builds the step the scene opens with. A letter puzzle is left inactive here until onEnter.
void SceneLetters::buildStep() {
  if (currentStep_.empty()) return;  // no sequence: said so when the data was read
  switch (kindOf(currentStep_)) {
    case Kind::Letter:
      loadLetterWindow();
      if (letterBuilders_.count(currentStep_)) letterBuilders_[currentStep_]();
      break;
    case Kind::Review:
    case Kind::Random:
      buildReviewOf(currentStep_);
      break;
  }
}

void SceneLetters::buildReviewOf(const std::string& step) {
  // Draws new letters on each call, so a replayed random review usually shows others.
  if (kindOf(step) == Kind::Random) return buildReview(randomLetters());
  std::vector<std::string> letters;
  for (char ch : step) letters.emplace_back(1, ch);
  buildReview(letters);
}

// ---- Letter step ----

void SceneLetters::activateLetter() {
  if (levelObjects_.empty()) return;
  // The cast makes a late call harmless: if the front object is already a tile, there is no puzzle
  // to activate.
  if (auto puzzle = std::dynamic_pointer_cast<pieces::LetterPuzzle>(levelObjects_.front())) puzzle->activate();
}

// The next letter's puzzle 2000 ms on, active at 3000 ms.
void SceneLetters::startLetterLater(bool slideWindow) {
  // The window moves 500 ms before the puzzle is built, so the letter's sheet is ready by then.
  // Without the move, the builder loads the sheet itself if it is missing.
  if (slideWindow) later(1500, [this] { loadLetterWindow(); });
  later(2000, [this] {
    if (letterBuilders_.count(currentStep_)) letterBuilders_[currentStep_]();
  });
  later(3000, [this] { activateLetter(); });
}

// The rebuilt letter gives way to its tile: the letter half arrives where the letter stood, the
// picture half where its picture stood.
void SceneLetters::onLetterAssembled() {
  // The single tile built below is the only pair of a letter step, so one join ends the step.
  pairsLeft_ = 1;
  if (!levelObjects_.empty()) disappear(levelObjects_.front(), 1000);
  // The puzzle is already fading, and the list must be free to take the tile in its place.
  levelObjects_.clear();
  removeShadows();
  auto left = makeShadow("puzzle_left_shadow"), right = makeShadow("puzzle_right_shadow");
  const std::string l = currentStep_;
  const LetterEntry& e = table_.letters.at(l);
  const shell::SheetPair& sheet = letterSheets_[l];
  // Falls back to frame 0 when the sheet has no frame information or does not know the letter.
  pieces::FrameRef frame{sheet.img, sheet.info ? sheet.info->getFrameIndex(l).value_or(0) : 0};
  auto tile = pieces::Puzzle::create({.tile = {.left = {{W() * 0.25, H() * 0.5}, left},
                                               .right = {{W() * 0.75, H() * 0.5}, right},
                                               .onJoined = [this] { onPairJoined(); },
                                               .scale = 0.85,
                                               .tileSheet = letterSheets_[kTileSheet],
                                               .area = shell::playAreaBeside(homeButton().get())},
                                      .leftFrame = frame,
                                      .rightPicture = {e.picture.name, e.picture.width / 3, e.picture.height / 3}});
  tile->name = "tile " + l;
  tile->alpha = 0;
  tile->isVisible = false;
  view()->insert(tile);
  if (homeButton()) homeButton()->toFront();
  levelObjects_ = {tile};
  // The tile and its shadows appear at 2000 ms, well after the puzzle's fade, which starts at 1000
  // ms and lasts 200.
  left->transition = appear(left, 2000);
  right->transition = appear(right, 2000);
  tile->transition = appear(tile, 2000);
  // Held weakly, so that a timer firing after the tile is gone does nothing.
  std::weak_ptr<pieces::MatchingTile> weak = tile;
  later(2000, [weak] {
    if (auto t = weak.lock()) t->activateTrans();
  });
  later(2000, [weak] {
    if (auto t = weak.lock()) t->activate();
  });
}

// ---- Reviews ----

std::vector<std::string> SceneLetters::randomLetters() const {
  // Draws three different letters, where 0 stands for "a" and 25 for "z". A repeat is drawn again:
  // the draws k, k, c, k, f give k, c and f. Each letter needs an entry in the table, because
  // buildReview looks it up there.
  auto& rng = pf::random();
  auto draw = [&] { return std::string(1, static_cast<char>('a' + rng.range(0, 25))); };
  std::string l1 = draw(), l2, l3;
  do l2 = draw();
  while (l2 == l1);
  do l3 = draw();
  while (l3 == l1 || l3 == l2);
  return {l1, l2, l3};
}

void SceneLetters::buildReview(const std::vector<std::string>& letters) {
  // Reviews may take letters from anywhere in the alphabet, so the window is given up and only the
  // sheets needed here are loaded.
  dropLetterSheets();
  for (const auto& l : letters) loadLetterSheet(l);
  const int n = static_cast<int>(letters.size());
  // One join is expected for each letter; onPairJoined ends the step when the count reaches 0.
  pairsLeft_ = n;
  levelObjects_.clear();
  removeShadows();
  std::vector<std::pair<pieces::TileShadowPtr, pieces::TileShadowPtr>> shadows;
  // All the shadows are made before the first tile, so that they enter the view ahead of every
  // tile.
  for (int k = 0; k < n; ++k) shadows.push_back({makeShadow("puzzle_left_shadow"), makeShadow("puzzle_right_shadow")});

  pieces::TilePairs pairs = pieces::layTileRows({.count = n, .width = W(), .height = H()});
  // Three tiles use 0.34, as in the colours game; another number uses the larger 17 / 30, about
  // 0.57.
  const double scale = n == 3 ? 0.34 : 17.0 / 30;
  for (int k = 0; k < n; ++k) {
    const std::string& l = letters[k];
    const LetterEntry& e = table_.letters.at(l);
    const shell::SheetPair& sheet = letterSheets_[l];
    pieces::FrameRef frame{sheet.img, sheet.info ? sheet.info->getFrameIndex(l).value_or(0) : 0};
    auto tile = pieces::Puzzle::create({.tile = {.left = {(*pairs)[k].l, shadows[k].first},
                                                 .right = {(*pairs)[k].r, shadows[k].second},
                                                 .onJoined = [this] { onPairJoined(); },
                                                 .scale = scale,
                                                 .tileSheet = letterSheets_[kTileSheet],
                                                 .tilePairs = pairs,
                                                 .area = shell::playAreaBeside(homeButton().get())},
                                        .leftFrame = frame,
                                        .rightPicture = {e.picture.name, e.picture.width / 3, e.picture.height / 3},
                                        .voice = pieces::TileVoice::ofLetter(l, {1, 3})});
    tile->name = "tile " + l;
    tile->alpha = 0;
    view()->insert(tile);
    levelObjects_.push_back(tile);
    tile->transition = appear(tile, 3000);
  }
  if (homeButton()) homeButton()->toFront();
  // Goes through the objects held when the timer fires and skips those that are not tiles. The
  // call to match plays at the same moment as the tiles start to listen.
  later(3000, [this] {
    for (auto& obj : levelObjects_)
      if (auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(obj)) {
        t->activate();
        t->activateTrans();
      }
    sound().letters.matchLetterToPict.play();
  });
  for (auto& s : tileShadows_) s->transition = appear(s, 3000);
}

// ---- Step end ----

// From the last join of a step followed by a checkpoint (a review): fanfare, praise, the tiles fade
// out, the overlay. Of any other step: its tiles fade out and the next step follows.
void SceneLetters::onPairJoined() {
  if (--pairsLeft_ > 0) return;
  // Copied, because currentStep_ moves on below while the overlay still needs the finished step.
  const std::string finished = currentStep_;
  const int p = positionOf(finished);
  // Two counts meet here: p leaves the checkpoints out, while following is a place in the full
  // sequence. In a, b, c, pause, d the step c has place 3 and is step 3, so following is 4, the
  // checkpoint. After the last step it lies past the end, and the size test comes first to prevent
  // reading there.
  const int following = stepOfPlace(table_.sequence, p) + 1;
  const bool checkpoint = following <= static_cast<int>(table_.sequence.size()) &&
                          stepKind(table_.sequence[size_t(following - 1)]) == StepKind::Checkpoint;

  if (checkpoint) {
    later(kFanfareAtMs, [] { sound().common.fanfare.play(); });
    later(kPraiseAtMs, [] { sound().common.praise.play(); });
    for (auto& s : tileShadows_) disappear(s, kReviewFadeAfterMs);
    later(kOverlayAtMs, [] { sound().letters.dispose(); });
  } else {
    for (auto& s : tileShadows_) disappear(s, kStepFadeAfterMs);
  }
  // Only the list is emptied, the shadows fade on. Otherwise removeShadows in the next review
  // would take them away at once.
  tileShadows_.clear();

  auto& rec = record();
  // Place 13 of 52 gives 25. The stored share only ever rises, so replaying a block does not lower
  // it.
  const double share = static_cast<double>(p) / placeCount() * 100;
  if (!rec.completed || *rec.completed < share) rec.completed = share;

  // The remainder wraps the last place to the first: with 30 places, 29 gives 29 + 1 = 30, and 30
  // gives 0 + 1 = 1.
  const std::string next = stepAt(p % placeCount() + 1);
  if (!checkpoint) {
    for (auto& obj : levelObjects_) disappear(obj, kStepFadeAfterMs);
    levelObjects_.clear();
    // Must come before startLetterLater, whose timers look up the builder by this name.
    currentStep_ = next;
    if (kindOf(next) == Kind::Letter) {
      startLetterLater(false);
    } else {
      buildReviewOf(next);
    }
  } else {
    for (auto& obj : levelObjects_) disappear(obj, kReviewFadeAfterMs);
    levelObjects_.clear();
    currentStep_ = next;
    // Both values are passed as copies, as this call has long ended when the overlay opens.
    later(kOverlayAtMs, [this, finished, following] { openCheckpoint(finished, following); });
  }
  // Saved at the join, so leaving before or during the overlay continues with the next step.
  rec.lvl = positionOf(currentStep_);
  shell::app().saveUserData();
}

// The replay starts where the checkpoint says; the next goes on to the step after it, unless the
// finished step was the last.
void SceneLetters::openCheckpoint(const std::string& finished, int checkpoint) {
  shell::OverlayParams params;
  // The replay's start counts from 1, hence the - 1. In a, b, pause, c, pause the checkpoint at 5
  // starts after the one at 3, at step 4, which is index 3, the step c.
  const std::string from = table_.sequence[size_t(replayStart(table_.sequence, checkpoint) - 1)];
  params.resetFunc = [this, from] {
    cancelPendingTimers();
    // Goes back from the next step, already set at the join, to the start of the replay.
    currentStep_ = from;
    if (kindOf(from) == Kind::Letter)
      startLetterLater(false);
    else
      buildReviewOf(from);
  };
  // At the last place currentStep_ has already wrapped to the first step, but no next function is
  // given, so the overlay does not lead there.
  if (positionOf(finished) < placeCount())
    params.nextFunc = [this] {
      // Clears timers still waiting before new ones are set, so that two steps cannot be built
      // over each other.
      cancelPendingTimers();
      if (kindOf(currentStep_) == Kind::Letter)
        startLetterLater(true);
      else
        buildReviewOf(currentStep_);
    };
  openMidGame(params);
}

// ---- Objects of a step ----

pieces::TileShadowPtr SceneLetters::makeShadow(const std::string& frame) {
  auto s = pieces::TileShadow::create(letterSheets_[kTileSheet], frame);
  // Invisible at first; the step that asked for it sets the time at which it appears.
  s->alpha = 0;
  view()->insert(s);
  tileShadows_.push_back(s);
  return s;
}

// Tiles and puzzles have a remove of their own, which is used instead of the plain removeSelf. A
// tile's appearance is stopped first, so that it does not run on for a removed object. Null is
// ignored.
void SceneLetters::removeObject(const pf::ObjectPtr& obj) {
  if (auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(obj)) {
    stopAnimation(t->transition);
    t->remove();
  } else if (auto p = std::dynamic_pointer_cast<pieces::LetterPuzzle>(obj)) {
    p->remove();
  } else if (obj) {
    obj->removeSelf();
  }
}

void SceneLetters::removeLevelObjects() {
  // The list is moved out and cleared before anything is removed, so code that runs during a
  // removal sees an empty list and not half-removed objects.
  auto objects = std::move(levelObjects_);
  levelObjects_.clear();
  for (auto& obj : objects) removeObject(obj);
}

void SceneLetters::removeShadows() {
  auto shadows = std::move(tileShadows_);
  tileShadows_.clear();
  for (auto& s : shadows) {
    // Stops a fade-in that may still be waiting, as a shadow can be removed before its 2000 or
    // 3000 ms are over.
    stopAnimation(s->transition);
    s->removeSelf();
  }
}

}  // namespace views
