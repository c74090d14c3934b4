/*
 * Turns a named sequence into steps and plays them one by one: intros that wait for a touch, and
 * pictures finished by filling their slots with pieces. position_ counts the steps from 1, is
 * copied to the record when it moves, and tells startStep what to show. Finishing a picture moves
 * it on at once; timers then clear the board and open the next step or the checkpoint overlay.
 * Which slots are filled is kept in templates_, which stays loaded between visits, so replay and
 * onDestroy clear those marks.
 */
#include "views/scene_shapes.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/engine.h"
#include "platform/log.h"
#include "shell/app_state.h"
#include "shell/play_area.h"
#include "shell/scene_mid_game.h"
#include "shell/sound/sound_module.h"
#include "views/picture_steps.h"

namespace views {

// A block opens with its shape's intro (none for the mixed block, whose set is "mix"); its first
// picture after an intro asks for "shapeGo", the others for "shapesGo"; each picture is named by its
// place in the block.
std::vector<SceneShapes::Step> SceneShapes::stepsOf(const std::vector<std::string>& sequence) {
  static const char* const kNaming[] = {"first", "second", "third"};
  std::vector<Step> steps;
  std::string blockShape;
  int blockStart = 1, pictures = 0;
  for (size_t k = 0; k < sequence.size(); ++k) {
    const std::string& name = sequence[k];
    // A checkpoint makes no step of its own but marks the step before it. From an intro, two
    // pictures, a checkpoint and one more picture come four steps; the last has place 4 and is the
    // start of its own block.
    if (stepKind(name) == StepKind::Checkpoint) {
      if (!steps.empty()) {
        steps.back().endsBlock = true;
        // k counts from 0 and positions in the sequence from 1, hence k + 1. The result is turned
        // into a place among the steps, because replay uses it as position_.
        steps.back().replayFrom = placeOf(sequence, replayStart(sequence, int(k) + 1));
      }
      blockShape.clear();
      blockStart = int(steps.size()) + 1;
      pictures = 0;
      continue;
    }
    Step step;
    step.blockStart = blockStart;
    if (stepKind(name) == StepKind::Intro) {
      step.intro = true;
      // Drops the six characters in front of the shape's name, so an intro's name must be at least
      // that long.
      step.name = step.set = blockShape = name.substr(6);
    } else {
      step.name = name;
      step.set = blockShape.empty() ? "mix" : blockShape;
      step.prompt = pictures == 0 && !blockShape.empty() ? "shapeGo" : "shapesGo";
      // A fourth or later picture of a block keeps the last entry, "third".
      step.naming = kNaming[std::min<size_t>(size_t(pictures), std::size(kNaming) - 1)];
      ++pictures;
    }
    steps.push_back(std::move(step));
  }
  return steps;
}

namespace {
struct IntroPictures {
  const char* glow;
  double glowW, glowH;
  const char* shape;
  double shapeW, shapeH;
};
// Shown at half these sizes.
IntroPictures introPictures(const std::string& kind) {
  if (kind == "triangle") return {"gfx/shapes/triangle_glow.png", 721, 551, "gfx/shapes/triangle.png", 453, 283};
  if (kind == "square") return {"gfx/shapes/square_glow.png", 635, 635, "gfx/shapes/square.png", 367, 367};
  // Any other kind gets the circle's pictures.
  return {"gfx/shapes/circle_glow.png", 539, 539, "gfx/shapes/circle.png", 271, 271};
}

shell::ShapesSounds& group() { return shell::loadSoundModule().shapes; }
}  // namespace

// Places count from 1 and the vector from 0. A place outside the steps is simply no intro, so
// callers need not check the range first.
bool SceneShapes::isIntro(int p) const { return p >= 1 && p <= stepCount() && steps_[size_t(p - 1)].intro; }

// Changes the record in memory only; completePicture is where it is saved.
void SceneShapes::setPosition(int p) {
  position_ = p;
  record().lvl = p;
}

void SceneShapes::loadSet(const std::string& set) {
  auto& g = group();
  if (set == "circle") g.circle.load();
  else if (set == "triangle") g.triangle.load();
  else if (set == "square") g.square.load();
  else g.mix.load();
}

// ---- Lifecycle --------------------------------------------------------------------------------------

void SceneShapes::onCreate() {
  const pf::Display& d = pf::display();
  // onDestroy keeps the templates and the steps, so they are loaded only on the first creation.
  if (!templates_) templates_ = loadTemplateShapes();
  // Without data the list stays empty and stepCount() is 0, and then neither onEnter nor startStep
  // shows a step.
  if (steps_.empty()) steps_ = stepsOf(loadLevelSequence(kSequenceName).value_or(LevelSequence{}));
  background_ = pf::ImageObject::fromFile("gfx/shapes/shapesBG.jpg", 1366, 768);
  if (background_) {
    background_->name = "shapesBG";
    background_->setPosition(d.contentWidth() / 2, d.contentHeight() / 2);
    background_->setScale(shell::scaleToCover(1366, 768));
    view()->insert(background_);
  }
  board_ = pf::Group::create("board");
  view()->insert(board_);
  makeHomeButton(d.contentWidth() - 30, d.contentHeight() - 30, kHomeAtQuarter);
}

void SceneShapes::onEnter() {
  const std::optional<nlohmann::json>& lvl = record().lvl;
  int p = 1;
  if (lvl && lvl->is_number()) {
    double v = lvl->get<double>();
    // Takes whole places within range only: with 5 steps, 3 is accepted, while 0, 6 and 2.5 all
    // fall back to 1.
    if (v >= 1 && v <= stepCount() && v == std::floor(v)) p = int(v);
  }
  // An intro ends by calling startStep, which must then find the picture after it, so the place
  // moves past the intro. Were the intro the last step, p would now lie beyond the end, which the
  // check below catches.
  if (isIntro(p)) ++p;
  setPosition(p);
  // A visit opens with the intro of its block, where the block has one.
  if (p <= stepCount()) {
    // With an intro at 1 and the place at 3, the intro is shown again and its touch leads to step
    // 3.
    const Step& first = steps_[size_t(steps_[size_t(p - 1)].blockStart - 1)];
    if (first.intro) {
      loadSet(first.set);
      showShapeIntro(first.name);
    } else {
      // startStep loads the set only for the first step of a block, so a visit resumed further in
      // depends on this load.
      loadSet(steps_[size_t(p - 1)].set);
      startStep();
    }
  }
  GameScene::onEnter();
}

void SceneShapes::onExit() {
  GameScene::onExit();
  stopListening(introListener_);
  record().lvl = position_;
}

void SceneShapes::onDidExit() {
  removeIntro();
  GameScene::onDidExit();
  removePicture();
  group().dispose();
}

void SceneShapes::onDestroy() {
  if (background_) background_->removeSelf();
  background_.reset();
  // The templates are used again by the next visit, which must not find the slots of a half-done
  // picture filled.
  if (templates_) clearFilled(*templates_);
  board_.reset();
  sheet_ = {};
  GameScene::onDestroy();
}

void SceneShapes::onOverlayClosed() {
  GameScene::onOverlayClosed();
  if (auto& home = homeButton()) home->isVisible = true;
}

// ---- Steps ------------------------------------------------------------------------------------------

void SceneShapes::startStep() {
  if (position_ < 1 || position_ > stepCount()) return;  // no sequence: said so when the data was read
  const Step& step = steps_[size_t(position_ - 1)];
  // The place moves on while the intro is still on the screen, so the touch that ends it can call
  // startStep again and get the picture.
  if (isIntro(position_)) {
    group().dispose();
    loadSet(step.set);
    showShapeIntro(step.name);
    setPosition(position_ + 1);
    return;
  }
  // The first step of a block without an intro loads the block's set.
  if (step.blockStart == position_) {
    group().dispose();
    loadSet(step.set);
  }
  PictureTemplate* t = nullptr;
  if (templates_)
    if (auto it = templates_->find(step.name); it != templates_->end()) t = &it->second;
  if (!t) {
    pf::log("shapes: no template \"" + step.name + "\"");
    return;
  }
  buildPicture(*t);
  group().play(step.prompt);
}

void SceneShapes::buildPicture(PictureTemplate& t) {
  removePicture();
  // Points into templates_, so that map must not be reloaded while a picture is up.
  current_ = &t;
  complete_ = false;
  sheet_ = shell::SheetPair::load("gfx.shapes." + t.sheet);
  picture_ = sheet_.frame(t.main.image);
  if (!picture_) picture_ = pf::ImageObject::fromFile("", 1, 1);
  picture_->name = "outline " + t.main.image;
  picture_->setPosition(t.main.x, t.main.y);
  picture_->setScale(0.75);
  picture_->alpha = 0;
  board_->insert(picture_);

  slotMarks_ = addSlotMarks(board_, t.shapes);
  for (size_t k = 0; k < t.shapes.size(); ++k) {
    ShapeKind& kind = t.shapes[k];
    pieces::TargetList own = targetsOfKind(t.shapes, k), other = targetsOfOtherKinds(t.shapes, k);
    // Stops at the shorter list: three starts and two targets make two pieces. Each piece gets the
    // slots of its own kind and, apart from them, those of the other kinds.
    for (size_t j = 0; j < kind.coords.size() && j < kind.targets.size(); ++j) {
      auto piece = pieces::Shape::create({.sheet = sheet_,
                                          .frame = kind.shape,
                                          .targets = own,
                                          .onFilled = [this] { onPieceFilled(); },
                                          .start = kind.coords[j],
                                          .otherTargets = other});
      piece->name = "piece " + std::to_string(k + 1) + "." + std::to_string(j + 1) + " " + kind.shape;
      board_->insert(piece);
      piece->setPosition(kind.targets[j].x, kind.targets[j].y);
      pieces_.push_back(piece);
    }
  }
  const pf::Display& d = pf::display();
  // board_ itself is moved only at the end of this function, so the place it will have is passed
  // on here. On a 1024 by 768 screen that is (256, 192).
  const pf::Point board{d.contentWidth() / 2 - 256, d.contentHeight() / 2 - 192};
  shell::PlayArea area = shell::playAreaBeside(homeButton().get());
  for (auto& piece : pieces_) pieces::keepStartIn(*piece, board, area);
  // A second loop, so that every start has been adjusted before the first piece enters.
  for (auto& piece : pieces_) piece->enterBoard();

  outlineFade_ = appear(picture_, 0);
  board_->setPosition(board.x, board.y);
}

void SceneShapes::onPieceFilled() {
  shell::loadSoundModule().common.beep.play();
  // complete_ keeps the ending below from being scheduled twice for one picture.
  if (!current_ || complete_ || !allFilled(current_->shapes)) return;
  completePicture();
}

// The last slot filled at T:
//   T          the finished picture, the pieces hidden, progress saved
//   T + 1500   the voice names the picture
//   T + 3300   praise, after the last picture of a block
//   T + 4000   the picture and the pieces fade out
//   T + 5000   the next picture, or the overlay after the last of a block
void SceneShapes::completePicture() {
  complete_ = true;
  // Kept apart because position_ moves on below, while the name, the share and the step still
  // belong to this picture.
  int done = position_;
  if (auto full = sheet_.frame("full")) {
    full->name = "picture " + steps_[size_t(done - 1)].name;
    full->setPosition(current_->main.x, current_->main.y);
    full->setScale(0.75);
    stopAnimation(outlineFade_);
    // The full picture takes the outline's depth, so the index is read before the outline is
    // removed. An outline that is not found gives the bottom.
    board_->insertAt(size_t(std::max(board_->indexOf(picture_.get()), 0)), full);
    picture_->removeSelf();
    picture_ = full;
  }
  for (auto& piece : pieces_) piece->hide();
  later(kClearAtMs, [this] { clearPicture(); });

  const Step& step = steps_[size_t(done - 1)];
  // Intros count as steps too: with 5 steps, finishing the third gives 60. The stored share is
  // only ever raised, so a replay does not lower it.
  double share = done * 100.0 / stepCount();
  if (!record().completed || *record().completed < share) record().completed = share;
  std::string naming = step.naming;
  later(kNameAtMs, [naming] { group().play(naming); });
  const bool atEnd = done == stepCount();
  // After the last step the place goes back to 1. It is saved before the pause that follows, so
  // leaving early does not bring this picture up again.
  setPosition(atEnd ? 1 : done + 1);
  shell::app().saveUserData();

  if (step.endsBlock || atEnd) {
    later(kPraiseAtMs, [] { shell::loadSoundModule().common.praise.play(); });
    // Both values are captured now, because position_ no longer tells which picture was finished.
    later(kNextAtMs, [this, from = step.replayFrom, atEnd] { openCheckpoint(from, atEnd); });
  } else {
    later(kNextAtMs, [this] { startStep(); });
  }
}

void SceneShapes::clearPicture() {
  stopAnimation(outlineFade_);
  // The members let go of the picture and pieces at once while these are still fading. The next
  // buildPicture calls removePicture, which then finds nothing to cut short.
  if (picture_) disappear(picture_);
  picture_.reset();
  for (auto& piece : pieces_) disappear(piece);
  pieces_.clear();
  for (auto& mark : slotMarks_) mark->removeSelf();
  slotMarks_.clear();
  current_ = nullptr;
  sheet_ = {};
}

// Unlike clearPicture, this removes everything without a fade, for leaving the scene or building a
// new picture. It may be called with no picture up.
void SceneShapes::removePicture() {
  for (auto& piece : pieces_) piece->remove();
  pieces_.clear();
  for (auto& mark : slotMarks_) mark->removeSelf();
  slotMarks_.clear();
  if (picture_) picture_->removeSelf();  // its fade goes with it
  picture_.reset();
  outlineFade_ = 0;
  current_ = nullptr;
}

// ---- Checkpoints ------------------------------------------------------------------------------------

void SceneShapes::openCheckpoint(int replayFrom, bool atEnd) {
  shell::OverlayParams params;
  params.resetFunc = [this, replayFrom] { replay(replayFrom); };
  // At the end of the sequence position_ is already back at 1, so only the replay is offered.
  if (!atEnd) params.nextFunc = [this] { startStep(); };
  openMidGame(params);
}

void SceneShapes::replay(int from) {
  // The slots of the finished pictures are still marked as filled. Left so, the first piece placed
  // in the replay would meet allFilled and end the picture at once.
  if (templates_) clearFilled(*templates_);
  setPosition(from);
  startStep();
}

// ---- The intro --------------------------------------------------------------------------------------

// From the call S: the glow and the shape fade in from S + 500 (the glow to half), the voice names
// the shape at S + 1000, the two pulse against each other until a touch that begins anywhere.
void SceneShapes::showShapeIntro(const std::string& kind) {
  removeIntro();
  const pf::Display& d = pf::display();
  IntroPictures pics = introPictures(kind);
  introGlow_ = pf::ImageObject::fromFile(pics.glow, pics.glowW / 2, pics.glowH / 2);
  introShape_ = pf::ImageObject::fromFile(pics.shape, pics.shapeW / 2, pics.shapeH / 2);
  if (!introGlow_ || !introShape_) {
    removeIntro();
    return;
  }
  introGlow_->name = "intro glow " + kind;
  introShape_->name = "intro " + kind;
  for (auto& pic : {introGlow_, introShape_}) {
    pic->setPosition(d.contentWidth() / 2, d.contentHeight() / 2);
    pic->alpha = 0;
    view()->insert(pic);
  }
  appear(introGlow_, kIntroFadeAfterMs, 0.5);
  appear(introShape_, kIntroFadeAfterMs);
  later(kIntroVoiceAtMs, [] { group().play("shape"); });
  pulseIntro();
  stopListening(introListener_);
  introListener_ = listenToScreen([this](const pf::TouchEvent& e) { return onIntroTouch(e); });
}

// Both between 0.95 and 1.05 from their full size, the glow growing as the shape shrinks.
void SceneShapes::pulseIntro() {
  if (!introGlow_ || !introShape_) return;
  pf::TweenOptions half{.time = kPulseHalfMs, .easing = pf::Easing::InQuad, .repeat = pf::kForever, .yoyo = true};
  half.repeatFrom = pf::Props().scale(0.95);
  // Both images share duration and easing and only swap their ends, which keeps one growing while
  // the other shrinks.
  animate(introGlow_, pf::Props().scale(1.05), half);
  half.repeatFrom = pf::Props().scale(1.05);
  animate(introShape_, pf::Props().scale(0.95), half);
}

bool SceneShapes::onIntroTouch(const pf::TouchEvent& e) {
  if (e.phase != pf::TouchPhase::Began) return false;
  // Comes first, so that a second touch cannot schedule startStep again.
  stopListening(introListener_);
  for (auto& pic : {introGlow_, introShape_}) {
    if (!pic) continue;
    // The pulse repeats for ever and the fade-in may still be running, so both are stopped before
    // the fade-out begins.
    pf::transitions().cancelAll(pic.get());
    disappear(pic, kIntroGoesAfterMs);
  }
  // Once let go, the fading images are out of reach of removeIntro, which would take them away at
  // once.
  introGlow_.reset();
  introShape_.reset();
  later(kIntroNextAfterMs, [this] { startStep(); });
  return true;
}

void SceneShapes::removeIntro() {
  stopListening(introListener_);
  if (introGlow_) introGlow_->removeSelf();
  if (introShape_) introShape_->removeSelf();
  introGlow_.reset();
  introShape_.reset();
}

}  // namespace views
