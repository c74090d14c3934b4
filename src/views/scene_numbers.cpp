/*
 * Runs the numbers game as a chain in which each step's callback starts the next: a presentation,
 * one pair to join, a tree, then the next number or a review. A review is two rounds of three
 * pairs, numerals and then apples, and ends at a checkpoint whose overlay leads back into begin().
 * The steps read the place from current_, so it is set before a step is built. tiles_ and shadows_
 * list what is on the screen, and for a while they can hold the pieces of two rounds.
 */
#include "views/scene_numbers.h"

#include <optional>

#include "pieces/apple_layouts.h"
#include "pieces/puzzle_numbers.h"
#include "pieces/tile_rows.h"
#include "platform/engine.h"
#include "platform/image.h"
#include "platform/scene_manager.h"
#include "shell/app_state.h"
#include "shell/play_area.h"
#include "shell/sound/sound_module.h"

namespace views {

namespace {

constexpr const char* kBackground = "gfx/numbers/countingBG.jpg";
constexpr double kBackgroundWidth = 1400, kBackgroundHeight = 768;

constexpr double kStartAfterMs = 1000;
constexpr double kPairShowAtMs = 1000, kPairScale = 0.85;
// Counted from the join: the pair fades from 2000 to 2200 ms while the tree fades in from 2000 to
// 2500.
constexpr double kPairLeaveAfterMs = 2000, kTreeShowAfterMs = 2000, kTreeFadeInMs = 500;
// The tree is gone 700 ms after it is done, before the next number's presentation is activated at
// 1000.
constexpr double kTreeLeaveAfterMs = 500, kTreeFadeOutMs = 200;
constexpr double kMatchShowAtMs = 2000, kMatchScale = 0.34;
// Counted from the third join of a round: the apple round is set up at 3000 and shows its tiles
// 2000 later, at 5000, when the old tiles have faded from 4000 to 4200.
constexpr double kMatchLeaveAfterMs = 4000, kFanfareAtMs = 1000, kPraiseAtMs = 3000, kApplesAtMs = 3000;
constexpr double kOverlayAtMs = 5000;
constexpr double kAppearMs = 200, kTileFadeOutMs = 200;

double W() { return pf::display().contentWidth(); }
double H() { return pf::display().contentHeight(); }
shell::SoundModule& sound() { return shell::loadSoundModule(); }

}  // namespace

SceneNumbers::SceneNumbers() : shell::GameScene(shell::GameKey::numbers) {
  bannerOnOverlayClosed = true;
  appearMs = kAppearMs;
}

void SceneNumbers::onCreate() {
  sheets_ = std::make_unique<Sheets>(Sheets{pieces::NumberSheetPair::load(), shell::SheetPair::load("gfx.puzzleSheet")});
  // onDestroy leaves the sequence in place, so a scene created again does not load it twice.
  if (sequence_.count() == 0) sequence_ = numbers::Sequence::load();
  current_ = sequence_.startingPlace(record().lvl);
  background_ = pf::ImageObject::fromFile(kBackground, kBackgroundWidth, kBackgroundHeight);
  background_->name = "countingBG";
  background_->setScale(shell::scaleToCover(kBackgroundWidth, kBackgroundHeight, H() / kBackgroundHeight));
  background_->setPosition(W() / 2, H() / 2);
  view()->insert(background_);
  // Made before the first step, whose tiles keep clear of it, and drawn above it.
  makeHomeButton(W() - 30, H() - 30, kHomeAtHalf);
  // Without its sequence (said so when the data was read) the game shows nothing to play.
  if (sequence_.count() > 0) {
    // A presentation is only made here and is activated in onEnter. A random review needs no such
    // start, as its tiles are activated by their own timers.
    if (!sequence_.isRandom(current_)) makePresentation();
    else startRandomReview();
  }
  homeButton()->toFront();
}

void SceneNumbers::onEnter() {
  shell::GameScene::onEnter();
  sound().numbers.matchNumbToPict.load();
  sound().numbers.matchPict.load();
  // The stage check keeps a presentation that is already under way from being activated a second
  // time.
  if (presentation_ && presentation_->stage() == pieces::Number::Stage::Made) presentation_->activate();
}

void SceneNumbers::onExit() {
  shell::GameScene::onExit();
  sound().numbers.matchNumbToPict.dispose();
  sound().numbers.matchPict.dispose();
  sound().numbers.dispose();
  storePlace();
}

void SceneNumbers::onDidExit() {
  shell::GameScene::onDidExit();
  if (presentation_) {
    // A presentation made by startNumber may still be waiting for its activation, so the timer is
    // stopped before the piece goes.
    cancelTimer(presentation_->timer);
    presentation_->remove();
    presentation_.reset();
  }
  clearTiles();
  if (tree_) {
    // Stopped first, because the end of the fade-in would hide the background and activate the
    // tree.
    stopAnimation(tree_->transition);
    tree_->remove();
    tree_.reset();
  }
}

void SceneNumbers::onOverlayClosed() {
  shell::GameScene::onOverlayClosed();
  if (homeButton()) homeButton()->isVisible = true;
}

void SceneNumbers::onDestroy() {
  shell::GameScene::onDestroy();
  if (background_) background_->removeSelf();
  background_.reset();
  sheets_.reset();
}

void SceneNumbers::startNumber(int n) {
  // Set first, since makePresentation and the steps after it take their number from current_.
  current_ = n;
  makePresentation();
  std::weak_ptr<pieces::Number> p = presentation_;
  presentation_->timer = later(kStartAfterMs, [p] {
    if (auto presentation = p.lock()) presentation->activate();
  });
}

void SceneNumbers::makePresentation() {
  presentation_ = pieces::Number::create(sheets_->number, current_, [this] { presentationDone(); }, pieces::appleLayouts());
  presentation_->setPosition(W() / 2, H() / 2);
  view()->insert(presentation_);
}

void SceneNumbers::presentationDone() {
  if (presentation_) presentation_->remove();
  presentation_.reset();
  pairsLeft_ = 1;
  auto [left, right] = makeShadows();
  auto tile = pieces::PuzzleNumbers::create({.tile = {.left = {{0.25 * W(), H() / 2}, left},
                                                     .right = {{0.75 * W(), H() / 2}, right},
                                                     .onJoined = [this] { pairJoined(); },
                                                     .scale = kPairScale,
                                                     .tileSheet = sheets_->puzzle,
                                                     .area = shell::playAreaBeside(homeButton().get())},
                                            .showNumeral = true,
                                            .count = current_,
                                            .numerals = sheets_->number});
  tile->name = "numeral pair " + pieces::NumberSheetPair::numeralFrame(current_);
  tile->alpha = 0;
  view()->insert(tile);
  tiles_.push_back(tile);
  // A shadow shares its fade with its tile, whose grab stops it where it is.
  for (const auto& s : {left, right}) s->transition = appear(s, kPairShowAtMs);
  tile->transition = appear(tile, kPairShowAtMs);
  std::weak_ptr<pieces::MatchingTile> t = tile;
  // Both activations wait until the pair begins to show. The weak pointer turns them into nothing
  // if the tile has been removed by then.
  later(kPairShowAtMs, [t] {
    if (auto tile = t.lock()) tile->activateTrans();
  });
  later(kPairShowAtMs, [t] {
    if (auto tile = t.lock()) tile->activate();
  });
}

void SceneNumbers::pairJoined() {
  --pairsLeft_;
  // This only schedules the fade: the joined pair stays in view for two seconds while the tree is
  // built at alpha 0.
  clearTiles(kPairLeaveAfterMs);
  tree_ = pieces::Tree::create(sheets_->number, current_, [this] { treeDone(); });
  if (!tree_) return;
  tree_->setPosition(W() / 2, H() / 2);
  tree_->alpha = 0;
  view()->insert(tree_);
  std::weak_ptr<pieces::Tree> t = tree_;
  tree_->transition = animate(tree_, pf::Props().alpha(1),
                              {kTreeFadeInMs, kTreeShowAfterMs, pf::Easing::Linear, [this, t] {
                                 auto tree = t.lock();
                                 if (!tree) return;
                                 // The tree's own background covers the screen: the one below need not be
                                 // drawn meanwhile.
                                 if (background_) background_->isVisible = false;
                                 tree->activate();
                               }});
  // The tree has just been inserted over the home button, which must stay on top.
  if (homeButton()) homeButton()->toFront();
}

void SceneNumbers::treeDone() {
  // Undoes the hiding done once the tree had faded in; otherwise its fade-out would uncover an
  // empty screen.
  if (background_) background_->isVisible = true;
  if (tree_) {
    // The callback's copy keeps the tree alive until the fade ends, whatever happens to tree_. The
    // comparison then clears tree_ only if it still holds this tree and not a newer one.
    pieces::TreePtr tree = tree_;
    tree->transition = animate(tree, pf::Props().alpha(0),
                               {kTreeFadeOutMs, kTreeLeaveAfterMs, pf::Easing::Linear, [this, tree] {
                                  tree->remove();
                                  if (tree_ == tree) tree_.reset();
                                }});
  }
  int n = current_;
  raiseCompleted(n);
  // startNumber moves current_ on, so the storePlace below keeps the next number: 4 finished
  // inside a block stores 5. A review leaves current_ at n, because both the review and its
  // checkpoint are looked up by the number that closed the block.
  if (sequence_.closesBlock(n)) startReview();
  else startNumber(n + 1);
  // Each number done is kept at once: a visit cut short later resumes after it.
  storePlace();
}

void SceneNumbers::startReview() {
  startMatch(Match::Numerals, sequence_.review(current_));
}

void SceneNumbers::startRandomReview() {
  startMatch(Match::Numerals, std::nullopt);
}

void SceneNumbers::startMatch(Match kind, std::optional<std::array<int, 3>> review) {
  // Counts the joins still to come in this round; matchPairJoined goes on when it reaches 0.
  pairsLeft_ = 3;
  std::vector<pieces::TileShadowPtr> shadows;
  // Pair k owns the shadows 2k and 2k + 1, so the last pair takes entries 4 and 5. The tiles below
  // depend on this order.
  for (int k = 0; k < 3; ++k) {
    auto [left, right] = makeShadows();
    shadows.push_back(left);
    shadows.push_back(right);
  }
  pieces::TilePairs pairs = pieces::layTileRows({.width = W(), .height = H()});
  // With no review given the numbers are drawn here. The callback passes the empty review on, so
  // the apple round comes through this line again and makes its own draw.
  std::array<int, 3> shown = review ? *review : numbers::drawNumbers();
  std::vector<pieces::MatchingTilePtr> made;
  for (size_t k = 0; k < 3; ++k) {
    auto tile = pieces::PuzzleNumbers::create({.tile = {.left = {(*pairs)[k].l, shadows[2 * k]},
                                                       .right = {(*pairs)[k].r, shadows[2 * k + 1]},
                                                       .onJoined = [this, kind, review] { matchPairJoined(kind, review); },
                                                       .scale = kMatchScale,
                                                       .tileSheet = sheets_->puzzle,
                                                       .tilePairs = pairs,
                                                       .area = shell::playAreaBeside(homeButton().get())},
                                              .showNumeral = kind == Match::Numerals,
                                              .count = shown[k],
                                              .numerals = sheets_->number,
                                              .speak = true});
    tile->name = std::string(kind == Match::Numerals ? "numeral" : "apple") + " match tile " +
                 pieces::NumberSheetPair::numeralFrame(shown[k]);
    tile->alpha = 0;
    view()->insert(tile);
    tiles_.push_back(tile);
    made.push_back(tile);
  }
  for (const auto& s : shadows) s->transition = appear(s, kMatchShowAtMs);
  for (const auto& t : made) {
    t->transition = appear(t, kMatchShowAtMs);
    std::weak_ptr<pieces::MatchingTile> w = t;
    later(kMatchShowAtMs, [w] {
      if (auto tile = w.lock()) tile->activate();
    });
    later(kMatchShowAtMs, [w] {
      if (auto tile = w.lock()) tile->activateTrans();
    });
  }
  later(kMatchShowAtMs, kind == Match::Numerals ? sound().numbers.matchNumbToPict.play : sound().numbers.matchPict.play);
}

void SceneNumbers::matchPairJoined(Match kind, std::optional<std::array<int, 3>> review) {
  // The first two joins of a round stop here.
  if (--pairsLeft_ > 0) return;
  // The fade is given only to the tiles listed now. The apple round adds its own at 3000 ms, while
  // these stay listed until 4200.
  clearTiles(kMatchLeaveAfterMs);
  later(kFanfareAtMs, sound().common.fanfare.play);
  later(kPraiseAtMs, sound().common.praise.play);
  if (kind == Match::Numerals)
    // A review shows its three numbers again; a random review draws anew.
    later(kApplesAtMs, [this, review] { startMatch(Match::Apples, review); });
  else
    checkpoint();
}

void SceneNumbers::checkpoint() {
  // Must come before current_ is changed, as the share belongs to the place just finished.
  raiseCompleted(current_);
  numbers::Checkpoint cp = sequence_.checkpointAfter(current_);
  current_ = cp.becomes;
  // The starts are captured by value, since the overlay's buttons are used long after this
  // function has returned and current_ has moved.
  checkpointParams_ = {[this, s = cp.replay] { begin(s); }, nullptr};
  // With no next start nextFunc stays empty, and the overlay is given only the replay.
  if (cp.next) checkpointParams_.nextFunc = [this, s = *cp.next] { begin(s); };
  // Late enough for the last tiles to be gone, which happens at 4200 ms.
  later(kOverlayAtMs, [this] { openMidGame(checkpointParams_); });
  // Stored now and not when the overlay opens, so leaving during the wait keeps the new place.
  storePlace();
}

void SceneNumbers::begin(numbers::Start start) {
  if (start.randomReview) {
    // startNumber sets current_ itself, but a random review does not, and its checkpoint will read
    // it.
    current_ = start.number;
    startRandomReview();
  } else {
    startNumber(start.number);
  }
}

void SceneNumbers::raiseCompleted(int n) {
  shell::GameProgress& r = record();
  double share = sequence_.shareAfter(n);
  // The share only rises, so replaying an earlier block does not lower it.
  if (!r.completed || share > *r.completed) r.completed = share;
}

// Saves the whole user data, so a share raised just before is written along with the place.
void SceneNumbers::storePlace() {
  record().lvl = current_;
  shell::app().saveUserData();
}

void SceneNumbers::clearTiles(std::optional<double> afterMs) {
  // Leaving the scene uses this branch, where no fade could be waited for.
  if (!afterMs) {
    for (auto& t : tiles_) t->remove();
    for (auto& s : shadows_) s->removeSelf();
    tiles_.clear();
    shadows_.clear();
    return;
  }
  auto fadeOut = [this, delay = *afterMs](const pf::ObjectPtr& obj, std::function<void()> then) {
    animate(obj, pf::Props().alpha(0), {kTileFadeOutMs, delay, pf::Easing::Linear, std::move(then)});
  };
  // Each fade erases its own tile when it ends instead of clearing the list, because a newer round
  // may have added tiles meanwhile. The weak pointer skips a tile that is already gone.
  for (const auto& t : tiles_) {
    std::weak_ptr<pieces::MatchingTile> w = t;
    fadeOut(t, [this, w] {
      auto tile = w.lock();
      if (!tile) return;
      tile->remove();
      std::erase(tiles_, tile);
    });
  }
  for (const auto& s : shadows_) {
    std::weak_ptr<pieces::TileShadow> w = s;
    fadeOut(s, [this, w] {
      auto shadow = w.lock();
      if (!shadow) return;
      shadow->removeSelf();
      std::erase(shadows_, shadow);
    });
  }
}

std::pair<pieces::TileShadowPtr, pieces::TileShadowPtr> SceneNumbers::makeShadows() {
  auto left = pieces::TileShadow::create(sheets_->puzzle, "puzzle_left_shadow");
  auto right = pieces::TileShadow::create(sheets_->puzzle, "puzzle_right_shadow");
  left->alpha = right->alpha = 0;
  // Below every tile, above the background.
  size_t at = background_ ? size_t(view()->indexOf(background_.get()) + 1) : 0;
  // Both go in at the same index, so the second pushes the first up: with the background at 0,
  // left ends at 1 and right at 2.
  view()->insertAt(at, right);
  view()->insertAt(at, left);
  shadows_.push_back(left);
  shadows_.push_back(right);
  return {left, right};
}

}  // namespace views
