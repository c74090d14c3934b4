#include "views/scene_letters.h"

#include <algorithm>
#include <cmath>

#include "pieces/puzzle.h"
#include "platform/display.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/scene_manager.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/sound/sound_module.h"

namespace views {

namespace {

constexpr const char* kTileSheet = "puzzle";
constexpr double kFadeMs = 200;

double W() { return pf::display().contentWidth(); }
double H() { return pf::display().contentHeight(); }

shell::SoundModule& sound() { return shell::loadSoundModule(); }

// A random order of 1..n (n = 2 or 3), drawn as the game draws it.
std::vector<int> rowOrder(int n) {
  auto& rng = pf::random();
  if (n == 2) {
    const int r1 = rng.range(1, 2);
    return {r1, 3 - r1};
  }
  const int r1 = rng.range(1, 3);
  int r2;
  do r2 = rng.range(1, 3);
  while (r2 == r1);
  return {r1, r2, 6 - r1 - r2};
}

}  // namespace

SceneLetters::SceneLetters() : GameScene(shell::GameKey::letters) {
  bannerOnOverlayClosed = true;
  appearMs = kFadeMs;
  disappearMs = kFadeMs;
  table_ = LettersTable::load();
  for (const auto& [letter, entry] : table_.letters) {
    const std::string l = letter;
    letterBuilders_[l] = [this, l] {
      const LetterEntry& e = table_.letters.at(l);
      if (!letterSheets_.count(l)) loadLetterSheet(l);
      const pieces::LetterPicture half{e.picture.name, e.picture.width / 2, e.picture.height / 2};
      auto puzzle = pieces::LetterPuzzle::create(letterSheets_[l], e.pieces, l, l, [this] { onLetterAssembled(); }, half,
                                                 e.word, e.initialColor);
      puzzle->setPosition(W() / 2, H() / 2);
      puzzle->scatterWithin(shell::playAreaBeside(homeButton().get()));
      view()->insert(puzzle);
      if (homeButton()) homeButton()->toFront();
      levelObjects_ = {puzzle};
    };
  }
}

SceneLetters::Kind SceneLetters::kindOf(const std::string& step) {
  if (step.size() == 1) return Kind::Letter;
  if (step.size() == 5) return Kind::Random;
  return Kind::Review;
}

std::string SceneLetters::stepAt(int position) const {
  if (position < 1 || position > static_cast<int>(table_.levelSequence.size())) return "a";
  return table_.levelSequence[position - 1];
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
  if (lvl && lvl->is_number() && std::floor(lvl->get<double>()) == lvl->get<double>() && lvl->get<double>() >= 1 &&
      lvl->get<double>() <= kSteps)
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
  if (kindOf(currentStep_) == Kind::Letter) activateLetter();
  sound().letters.matchLetterToPict.load();
}

void SceneLetters::onExit() {
  GameScene::onExit();
  record().lvl = positionOf(currentStep_);
  shell::app().saveUserData();
  sound().letters.matchLetterToPict.dispose();
  sound().letters.dispose();
}

void SceneLetters::onDidExit() {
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
  if (homeButton()) homeButton()->isVisible = true;
}

// ---- Letter sheets: a window of three letters ----

void SceneLetters::loadLetterSheet(const std::string& letter) {
  letterSheets_[letter] = shell::SheetPair::load("gfx.letters." + letter + "Sheet");
}

void SceneLetters::dropLetterSheets() {
  std::erase_if(letterSheets_, [](const auto& kv) { return kv.first != kTileSheet; });
}

// Holds the current letter and the two after it.
void SceneLetters::loadLetterWindow() {
  const char c = currentStep_.empty() ? 'a' : currentStep_[0];
  for (int i = 1; i <= 3; ++i) {
    if (c - i >= 'a') letterSheets_.erase(std::string(1, static_cast<char>(c - i)));
    if (c + i - 1 <= 'z') {
      const std::string next(1, static_cast<char>(c + i - 1));
      if (!letterSheets_.count(next)) loadLetterSheet(next);
    }
  }
}

void SceneLetters::buildStep() {
  switch (kindOf(currentStep_)) {
    case Kind::Letter:
      loadLetterWindow();
      if (letterBuilders_.count(currentStep_)) letterBuilders_[currentStep_]();
      break;
    case Kind::Review: {
      std::vector<std::string> letters;
      for (char ch : currentStep_) letters.emplace_back(1, ch);
      buildReview(letters);
      break;
    }
    case Kind::Random:
      buildReview(randomLetters());
      break;
  }
}

// ---- Letter step ----

void SceneLetters::activateLetter() {
  if (levelObjects_.empty()) return;
  if (auto puzzle = std::dynamic_pointer_cast<pieces::LetterPuzzle>(levelObjects_.front())) puzzle->activate();
}

// The next letter's puzzle 2000 ms on, active at 3000 ms.
void SceneLetters::startLetterLater(bool slideWindow) {
  if (slideWindow) later(1500, [this] { loadLetterWindow(); });
  later(2000, [this] {
    if (letterBuilders_.count(currentStep_)) letterBuilders_[currentStep_]();
  });
  later(3000, [this] { activateLetter(); });
}

// The rebuilt letter gives way to its tile: the letter half arrives where the letter stood, the
// picture half where its picture stood.
void SceneLetters::onLetterAssembled() {
  pairsLeft_ = 1;
  if (!levelObjects_.empty()) disappear(levelObjects_.front(), 1000);
  levelObjects_.clear();
  removeShadows();
  auto left = makeShadow("puzzle_left_shadow"), right = makeShadow("puzzle_right_shadow");
  const std::string l = currentStep_;
  const LetterEntry& e = table_.letters.at(l);
  const shell::SheetPair& sheet = letterSheets_[l];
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
  left->transition = appear(left, 2000);
  right->transition = appear(right, 2000);
  tile->transition = appear(tile, 2000);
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
  dropLetterSheets();
  for (const auto& l : letters) loadLetterSheet(l);
  const int n = static_cast<int>(letters.size());
  pairsLeft_ = n;
  levelObjects_.clear();
  removeShadows();
  std::vector<std::pair<pieces::TileShadowPtr, pieces::TileShadowPtr>> shadows;
  for (int k = 0; k < n; ++k) shadows.push_back({makeShadow("puzzle_left_shadow"), makeShadow("puzzle_right_shadow")});

  // Three letters stand in rows of H/3, two in rows of H/2; left and right rows are shuffled apart.
  const auto leftRows = rowOrder(n), rightRows = rowOrder(n);
  const double rowStep = n == 3 ? H() / 6 * 2 : H() / 4 * 2;
  auto pairs = std::make_shared<std::vector<pieces::TilePair>>();
  for (int k = 0; k < n; ++k) {
    const double lx = 90 + pf::random().range(1, 50), rx = W() - 90 - pf::random().range(1, 50);
    pairs->push_back({{lx, rowStep * leftRows[k] - 50}, {rx, rowStep * rightRows[k] - 50}, true});
  }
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

void SceneLetters::onPairJoined() {
  if (--pairsLeft_ > 0) return;
  const std::string finished = currentStep_;
  const int p = positionOf(finished);
  const bool review = kindOf(finished) != Kind::Letter;

  if (review) {
    later(1000, [] { sound().common.fanfare.play(); });
    later(3000, [] { sound().common.praise.play(); });
    for (auto& s : tileShadows_) disappear(s, 3000);
    later(5000, [] { sound().letters.dispose(); });
  } else {
    for (auto& s : tileShadows_) disappear(s, 1000);
  }
  tileShadows_.clear();

  auto& rec = record();
  const double share = static_cast<double>(p) / kSteps * 100;
  if (!rec.completed || *rec.completed < share) rec.completed = share;

  const std::string next = stepAt(p % kSteps + 1);
  if (!review) {
    for (auto& obj : levelObjects_) disappear(obj, 1000);
    levelObjects_.clear();
    currentStep_ = next;
    if (kindOf(next) == Kind::Letter) {
      startLetterLater(false);
    } else {
      std::vector<std::string> letters;
      for (char ch : next) letters.emplace_back(1, ch);
      buildReview(letters);
    }
  } else {
    for (auto& obj : levelObjects_) disappear(obj, 3000);
    levelObjects_.clear();
    currentStep_ = next;
    later(5000, [this, finished] { openCheckpoint(finished); });
  }
  rec.lvl = positionOf(currentStep_);
  shell::app().saveUserData();
}

void SceneLetters::openCheckpoint(const std::string& finished) {
  shell::OverlayParams params;
  if (kindOf(finished) == Kind::Review) {
    const std::string first(1, finished[0]);
    params.resetFunc = [this, first] {
      cancelPendingTimers();
      currentStep_ = first;
      startLetterLater(false);
    };
    if (finished.size() == 3)
      params.nextFunc = [this] {
        cancelPendingTimers();
        startLetterLater(true);
      };
    else
      params.nextFunc = [this] {
        cancelPendingTimers();
        buildReview(randomLetters());
      };
  } else {
    params.resetFunc = [this, finished] {
      cancelPendingTimers();
      currentStep_ = finished;
      buildReview(randomLetters());
    };
    if (finished != "rand3")
      params.nextFunc = [this] {
        cancelPendingTimers();
        buildReview(randomLetters());
      };
  }
  openMidGame(params);
}

// ---- Objects of a step ----

pieces::TileShadowPtr SceneLetters::makeShadow(const std::string& frame) {
  auto s = pieces::TileShadow::create(letterSheets_[kTileSheet], frame);
  s->alpha = 0;
  view()->insert(s);
  tileShadows_.push_back(s);
  return s;
}

void SceneLetters::removeObject(const pf::ObjectPtr& obj) {
  if (auto t = std::dynamic_pointer_cast<pieces::MatchingTile>(obj)) {
    pf::transitions().cancel(t->transition);
    t->remove();
  } else if (auto p = std::dynamic_pointer_cast<pieces::LetterPuzzle>(obj)) {
    p->remove();
  } else if (obj) {
    obj->removeSelf();
  }
}

void SceneLetters::removeLevelObjects() {
  auto objects = std::move(levelObjects_);
  levelObjects_.clear();
  for (auto& obj : objects) removeObject(obj);
}

void SceneLetters::removeShadows() {
  auto shadows = std::move(tileShadows_);
  tileShadows_.clear();
  for (auto& s : shadows) {
    pf::transitions().cancel(s->transition);
    s->removeSelf();
  }
}

}  // namespace views
