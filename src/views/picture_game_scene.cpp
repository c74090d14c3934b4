/*
 * Plays a picture game as a saved list of steps. startStep looks at step i_ and opens a checkpoint
 * overlay, leaves for the tiles scene, passes over an intro or builds a picture. The pieces report
 * to onPieceFilled; once the last slot is filled, completePicture shows the whole picture, and
 * touch-to-hear or auto-advance moves i_ on and comes back to startStep. The level data is shared
 * with the pieces and outlives the scene, so its filled marks are cleared before a replay and on
 * destruction. Sounds and timers can end late, which is what the counter flow_ is for: it goes up
 * whenever a picture is built, cleared or left.
 */
#include "views/picture_game_scene.h"

#include <algorithm>
#include <any>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"
#include "shell/app_state.h"
#include "shell/play_area.h"
#include "shell/scene_mid_game.h"
#include "pieces/puzzle_scene.h"
#include "views/picture_steps.h"

namespace views {

namespace {

constexpr const char* kTilesScene = pieces::PuzzleScene::kName;
// The base and per-picture backgrounds, centred; larger only where the screen is wider or taller.
constexpr double kBackgroundWidth = 683, kBackgroundHeight = 384;

// The scene's name yields three others: "SceneAnimals" gives "views.SceneAnimals",
// "SceneAnimalsConfig" and the sequence name "SceneAnimals". The flags keep the defaults of
// PictureMember, so each game below sets only what differs.
PictureMember member(shell::GameKey key, const char* scene, const char* folder, const char* background,
                     const char* defaultBg, const char* bgSuffix) {
  PictureMember m;
  m.key = key;
  m.sceneName = std::string("views.") + scene;
  m.configName = std::string(scene) + "Config";
  m.sequenceName = scene;
  m.folder = folder;
  m.baseBackground = std::string("gfx/") + folder + "/" + background;
  m.defaultBg = defaultBg;
  m.bgSuffix = bgSuffix;
  return m;
}

}  // namespace

PictureMember animalsMember() {
  return member(shell::GameKey::animals, "SceneAnimals", "animals", "grass_background.png", "animal",
                "_background.png");
}

PictureMember musicMember() {
  PictureMember m =
      member(shell::GameKey::music, "SceneMusic", "music", "music_background.png", "music", "_background.jpg");
  m.burstOnTouch = false;
  return m;
}

PictureMember vehiclesMember() {
  PictureMember m = member(shell::GameKey::vehicles, "SceneVehicles", "vehicles", "sky_background.jpg", "vehicle",
                           "_background.jpg");
  // buildPicture then passes the default ScaleXY to the pieces, even where the data gives a kind a
  // scale.
  m.kindScale = false;
  return m;
}

PictureMember sportsMember() {
  PictureMember m =
      member(shell::GameKey::sports, "SceneSports", "sports", "field_background.jpg", "field", "_background.jpg");
  m.touchToHear = false;
  m.burstOnTouch = false;
  return m;
}

PictureMember shapes2Member() {
  PictureMember m =
      member(shell::GameKey::shapes2, "SceneShapes2", "shapes2", "shapesBG.jpg", "shapes", "_background.jpg");
  m.touchToHear = false;
  m.kindScale = false;
  m.prompts = false;
  m.burstOnTouch = false;
  // A step number counted from 1 that onEnter uses as it is, so it is tied to the length and order
  // of this game's step list.
  m.resumePastEnd = 38;
  return m;
}

// The base is initialised before member_, so member.key is read before the move empties the
// parameter.
PictureGameScene::PictureGameScene(PictureMember member) : GameScene(member.key), member_(std::move(member)) {
  appearMs = kPictureFadeMs;
  loadData();
}

// Runs from the constructor and again from onCreate. Each half loads only what is still absent, so
// a failed read is tried again, while data already held is neither fetched nor cleared a second
// time.
void PictureGameScene::loadData() {
  if (!config_) {
    // The data outlives an app run within one process (tests start the app many times): a new run
    // starts with every slot empty.
    config_ = loadPictureConfig(member_.configName);
    if (config_) clearFilled(*config_);
  }
  if (sequence_.empty()) {
    if (auto seq = loadLevelSequence(member_.sequenceName)) sequence_ = *seq;
    n_ = static_cast<int>(sequence_.size());
  }
}

shell::PictureSounds& PictureGameScene::group() const {
  auto& sounds = shell::loadSoundModule();
  switch (member_.key) {
    case shell::GameKey::animals: return sounds.animal;
    case shell::GameKey::music: return sounds.music;
    case shell::GameKey::vehicles: return sounds.vehicle;
    case shell::GameKey::sports: return sounds.sports;
    default: return sounds.shapes2;
  }
}

// Null when the game's sound group has no prompts; callers test for it. touchGroup works the same
// way for the touch sounds.
shell::PromptedPictureSounds* PictureGameScene::promptedGroup() const {
  return dynamic_cast<shell::PromptedPictureSounds*>(&group());
}

shell::TouchPictureSounds* PictureGameScene::touchGroup() const {
  return dynamic_cast<shell::TouchPictureSounds*>(&group());
}

// ---- View -------------------------------------------------------------------------------------------

void PictureGameScene::onCreate() {
  loadData();
  auto& d = pf::display();
  double w = d.contentWidth(), h = d.contentHeight();
  background_ = pf::ImageObject::fromFile(member_.baseBackground, kBackgroundWidth, kBackgroundHeight);
  background_->name = "background";
  background_->setPosition(w / 2, h / 2);
  background_->setScale(shell::scaleToCover(kBackgroundWidth, kBackgroundHeight));
  // Insertion order is drawing order: the base background lies lowest and the board above it.
  // setPictureBackground later slips its image between the two.
  view()->insert(background_);
  board_ = pf::Group::create("board");
  view()->insert(board_);
  makeHomeButton(w - 30, h - 30, kHomeAtQuarter);
  // In the auto-advance games next_ stays null, so every use of it elsewhere is guarded.
  if (member_.touchToHear) {
    next_ = shell::ButtonBuy::create("gfx/main_menu/next.png", 132, 138, [this] { onNextPressed(); }, 0.5);
    next_->setPosition(w - 60, h - 60);
    next_->isVisible = false;
    view()->insert(next_);
  }
}

// ---- Entry ------------------------------------------------------------------------------------------

void PictureGameScene::setStep(int i) {
  // Steps count from 1, and n_ + 1 is a legal value meaning past the end. Each change is saved at
  // once, so the game resumes here even if the app is closed without leaving the scene.
  i_ = i;
  record().lvl = i;
  shell::app().saveUserData();
}

void PictureGameScene::onEnter() {
  setMultitouch(true);
  auto& rec = record();
  int i = 1;
  if (rec.lvl && rec.lvl->is_number()) {
    // The finite test comes before the cast, since converting NaN or infinity to int is undefined.
    // With 30 steps, a stored 45.7 is floored to 45 and clamped to 31, which means past the end.
    double v = rec.lvl->get<double>();
    // A stored place outside the sequence (a damaged record) resumes at its nearest end.
    if (std::isfinite(v)) i = static_cast<int>(std::clamp(std::floor(v), 1.0, double(n_ + 1)));
  }
  bool fromTiles = pf::scenes().previousSceneName() == kTilesScene;
  // Back from the tiles, the steps before i count as done. The share is only ever raised, so
  // replaying an early block takes nothing away.
  if (fromTiles && rec.completed.value_or(0) < shareDone(i - 1, n_)) rec.completed = shareDone(i - 1, n_);
  // A checkpoint is shown when the child comes straight from the tiles but stepped over on any
  // other entry. This must precede the next test: if step 30 of 30 is a checkpoint, i becomes 31
  // here and then resumePastEnd.
  if (i <= n_ && stepKind(stepName(i)) == StepKind::Checkpoint && !fromTiles) ++i;
  if (i > n_ && !fromTiles) i = member_.resumePastEnd;
  setStep(i);
  if (member_.prompts)
    if (auto* g = promptedGroup()) g->loadPrompts();
  startStep();
  GameScene::onEnter();
}

// ---- Steps ------------------------------------------------------------------------------------------

void PictureGameScene::startStep() {
  if (n_ == 0) return;  // no sequence: said so on the console when the data was read
  if (i_ > n_) {
    // The saved step returns to 1 before the overlay opens, so leaving from the overlay starts the
    // game afresh next time. The overlay waits for a timer because startStep may be running inside
    // onEnter.
    setStep(1);
    later(1, [this] { openCheckpoint(true); });
    return;
  }
  const std::string& step = stepName(i_);
  StepKind kind = stepKind(step);
  if (kind == StepKind::Checkpoint) {
    later(1, [this] { openCheckpoint(false); });
    return;
  }
  if (member_.touchToHear) showNextButton(false);
  // Undoes onHeard, which switches the home button off and hides it while the next button is
  // shown.
  if (auto& home = homeButton()) {
    home->isVisible = true;
    if (member_.touchToHear) home->activate();
  }
  if (kind == StepKind::Tiles) {
    // i_ stays on the tiles step while the other scene runs; onEnter picks the game up again from
    // the record.
    pf::scenes().changeScene(kTilesScene, pf::Effect::None, 0, std::any(pieces::PuzzleParams{tilesSet(step)}));
    return;
  }
  if (kind == StepKind::Intro) {
    showShapeIntro(step.substr(6));
    return;
  }
  // Points into the map held by config_. Map entries do not move, so the pointer stays good for
  // entry_ and the prompt's timer as long as config_ is held.
  PictureConfig* e = nullptr;
  if (config_)
    if (auto it = config_->find(step); it != config_->end()) e = &it->second;
  if (!e) {
    pf::log(member_.sceneName + ": no picture \"" + step + "\"");
    return;
  }
  auto& g = group();
  // Disposing comes first, so that it clears the last picture's sounds and not the ones loaded
  // next. The name with "P" added is the sound that a touch on the finished picture plays.
  g.dispose();
  g.load(step);
  if (member_.touchToHear) g.load(step + "P");
  loadPictureVoices(step, *e);
  later(kPromptAtMs, [this, e] { playPicturePrompt(*e); });
  buildPicture(step, *e);
}

// Calls startStep again for the following step. Several intros in a row nest, but i_ grows each
// time, so the chain ends at n_ + 1 at the latest.
void PictureGameScene::showShapeIntro(const std::string&) {
  setStep(i_ + 1);
  startStep();
}

void PictureGameScene::playPicturePrompt(const PictureConfig&) {
  if (auto* g = promptedGroup()) g->prompt();
}

// At the end nextFunc stays unset, as there is no step to continue to.
void PictureGameScene::openCheckpoint(bool atEnd) {
  shell::OverlayParams params;
  if (atEnd) {
    params.resetFunc = [this] { replayFromStart(); };
  } else {
    params.resetFunc = [this] { replayBlock(); };
    params.nextFunc = [this] { continueAfterCheckpoint(); };
  }
  openMidGame(params);
}

void PictureGameScene::replayBlock() {
  // Marks set in earlier play are still in the shared data; left there, the slots would count as
  // filled when the picture is built again. All pictures are cleared, not just the block's.
  // replayStart needs i_ to be still on the checkpoint.
  if (config_) clearFilled(*config_);
  setStep(replayStart(sequence_, i_));
  startStep();
}

void PictureGameScene::continueAfterCheckpoint() {
  // After a checkpoint that is the last step this gives n_ + 1, and startStep then opens the end
  // overlay.
  setStep(i_ + 1);
  startStep();
}

void PictureGameScene::replayFromStart() {
  if (config_) clearFilled(*config_);
  setStep(1);
  startStep();
}

// ---- Building the picture ---------------------------------------------------------------------------

void PictureGameScene::setPictureBackground(const PictureConfig& e) {
  // Removing comes before the early return, so a picture without a background of its own shows the
  // base one and not its predecessor's.
  removePictureBackground();
  if (!e.bg || *e.bg == member_.defaultBg) return;
  auto& d = pf::display();
  pictureBackground_ = pf::ImageObject::fromFile("gfx/" + member_.folder + "/" + *e.bg + member_.bgSuffix,
                                                 kBackgroundWidth, kBackgroundHeight);
  pictureBackground_->name = "background " + *e.bg;
  pictureBackground_->setPosition(d.contentWidth() / 2, d.contentHeight() / 2);
  pictureBackground_->setScale(shell::scaleToCover(kBackgroundWidth, kBackgroundHeight));
  // One above the base background and therefore below the board. A negative index counts as 0.
  view()->insertAt(size_t(std::max(view()->indexOf(background_.get()), 0) + 1), pictureBackground_);
}

void PictureGameScene::removePictureBackground() {
  if (pictureBackground_) pictureBackground_->removeSelf();
  pictureBackground_.reset();
}

void PictureGameScene::buildPicture(const std::string& p, PictureConfig& e) {
  // Makes callbacks left from the previous picture stale. The flags below are reset here too,
  // because a replay sound cut off by the change never clears replaying_ itself.
  ++flow_;
  p_ = p;
  entry_ = &e;
  complete_ = false;
  replaying_ = false;
  s_ = e.pictureScale();
  sheet_ = shell::SheetPair::load("gfx." + member_.folder + "." + e.sheet);
  setPictureBackground(e);

  picture_ = sheet_.frame(e.main.image);
  // picture_ must not be null from here on: the lines below and completePicture use it unchecked.
  if (!picture_) picture_ = pf::ImageObject::fromFile("", 1, 1);
  picture_->name = "outline " + e.main.image;
  picture_->setPosition(e.main.x, e.main.y);
  // 0.75 is the resting scale, multiplied by the picture's own: a picture scale of 1.2 gives 0.9.
  // onHeard returns to the same value after the pulse.
  picture_->setScale(0.75 * s_);
  picture_->alpha = 0;
  board_->insert(picture_);

  targetMarks_ = addSlotMarks(board_, e.shapes);

  auto& shapes = e.shapes;
  for (size_t k = 0; k < shapes.size(); ++k) {
    ShapeKind& kind = shapes[k];
    pieces::TargetList own = targetsOfKind(shapes, k), other = targetsOfOtherKinds(shapes, k);
    pieces::ScaleXY kindScale = member_.kindScale && kind.scale ? *kind.scale : pieces::ScaleXY{};
    // Piece j needs both a start place and a target, since it first appears on target j. A kind
    // may have more targets than pieces; the surplus gets no piece here but is still in the target
    // lists.
    for (size_t j = 0; j < kind.coords.size() && j < kind.targets.size(); ++j) {
      auto piece = pieces::Shape2::create({.piece = {.sheet = sheet_,
                                                     .frame = kind.shape,
                                                     .targets = own,
                                                     .onFilled = [this] { onPieceFilled(); },
                                                     .start = kind.coords[j],
                                                     .otherTargets = other},
                                           .pictureScale = s_,
                                           .kindScale = kindScale});
      piece->name = "piece " + std::to_string(k + 1) + "." + std::to_string(j + 1) + " " + kind.shape;
      board_->insert(piece);
      piece->setPosition(kind.targets[j].x, kind.targets[j].y);
      pieces_.push_back(piece);
    }
  }
  auto& d = pf::display();
  // The top left corner of a 512 x 384 board centred on the screen: 683 x 384 content gives (85.5,
  // 0). board_ itself moves there only at the end, so keepStartIn is told the place.
  const pf::Point board{d.contentWidth() / 2 - 256, d.contentHeight() / 2 - 192};
  shell::PlayArea area = shell::playAreaBeside(homeButton().get());
  // Start places are settled for all pieces before the first one enters the board.
  for (auto& piece : pieces_) pieces::keepStartIn(*piece, board, area);
  for (auto& piece : pieces_) piece->enterBoard();

  appear(picture_, 0);
  board_->setPosition(board.x, board.y);
}

// ---- Completion -------------------------------------------------------------------------------------

void PictureGameScene::onPieceFilled() {
  shell::loadSoundModule().common.beep.play();
  // complete_ lets the completion run once, and entry_ is null after clearPicture, so a late
  // report from a piece ends here.
  if (!entry_ || complete_ || !allFilled(entry_->shapes)) return;
  completePicture();
}

void PictureGameScene::completePicture() {
  complete_ = true;
  const PictureConfig& e = *entry_;
  // Without a "full" frame the outline itself stays on as the finished picture, which is why scale
  // and alpha are set again below for either case.
  auto full = sheet_.frame("full");
  if (full) {
    full->name = "picture " + p_;
    full->setPosition(e.main.x, e.main.y);
    // The outline may still be fading in when the last slot is filled. Its fade is stopped before
    // it goes, and the full picture takes over its index on the board.
    pf::transitions().cancelAll(picture_.get());
    board_->insertAt(size_t(std::max(board_->indexOf(picture_.get()), 0)), full);
    picture_->removeSelf();
    picture_ = full;
  }
  // Only hidden: the pieces stay in pieces_ until clearPicture or removeView.
  for (auto& piece : pieces_) piece->hide();
  picture_->setScale(0.75 * s_);
  picture_->alpha = 1;

  caption_ = pf::TextObject::create(e.text, kCaptionFont, 30);
  caption_->name = "caption";
  caption_->setColor({0, 0, 0, 255});
  caption_->setReferencePoint(pf::RefPoint::CenterLeft);
  caption_->setPosition(20, pf::display().contentHeight() / 2);
  caption_->isVisible = false;
  board_->insert(caption_);

  if (member_.touchToHear)
    touchToHear();
  else
    autoAdvance();
}

void PictureGameScene::raiseCompleted() {
  auto& rec = record();
  // Works from i_, so it has to run before setStep moves on.
  double share = shareDone(i_, n_);
  if (rec.completed.value_or(0) < share) rec.completed = share;
}

// Touch-to-hear, times from T, the moment the last slot is filled:
//   T          save; the picture pulses
//   T + 500    the caption shows
//   T + 600    the picture's name
//   T + 2600   encouragement; from now on the picture answers a touch
//   1st touch  its own sound over the paused theme, with a burst (or the notes); then onHeard
void PictureGameScene::touchToHear() {
  // i_ still names this picture; it moves on only when the next button is pressed, so a game left
  // before that resumes here.
  shell::app().saveUserData();
  pulse();
  unsigned token = flow_;
  later(kCaptionAtMs, [this, token] {
    if (token == flow_ && caption_) caption_->isVisible = true;
  });
  later(kNameAtMs, [this, token] {
    if (token != flow_) return;
    group().play(p_);
    later(kEncourageAfterMs, [this, token] {
      if (token != flow_) return;
      if (auto* g = touchGroup()) g->encourage();
      answerTouches(true);
    });
  });
}

// From its resting 0.75 up to 0.8 easing out, then between 0.73 and 0.8.
void PictureGameScene::pulse() {
  if (!picture_) return;
  pulse_ = animate(picture_, pf::Props().scale(0.8 * s_),
                   {.time = kPulseHalfMs,
                    .easing = pf::Easing::OutQuad,
                    .repeat = pf::kForever,
                    .yoyo = true,
                    .repeatFrom = pf::Props().scale(0.73 * s_)});
}

void PictureGameScene::stopPulse() {
  stopAnimation(pulse_);
}

void PictureGameScene::answerTouches(bool first) {
  if (!picture_) return;
  picture_->setTouchListener([this, first](const pf::TouchEvent& e) {
    // Only the start of a touch acts, so one press counts once; the other phases are swallowed.
    if (e.phase != pf::TouchPhase::Began) return true;
    if (first) {
      // Further touches go unanswered while the sound plays. onHeard puts a listener back, this
      // time in the replay form.
      picture_->clearTouchListener();
      onPictureTouched();
      unsigned token = flow_;
      if (auto* g = touchGroup()) {
        g->playInterrupt(p_ + "P", [this, token] {
          if (token == flow_) onHeard();
        });
      }
    } else {
      replayPictureSound();
    }
    return true;
  });
}

void PictureGameScene::onPictureTouched() {
  if (!member_.burstOnTouch || !picture_) return;
  if (pictureBurst_) pictureBurst_->remove();
  // Local bounds times the current scale give the size as drawn, even in the middle of a pulse.
  // The burst sits on the stage, so the board position is converted to content coordinates.
  pf::Bounds b = picture_->localBounds();
  pictureBurst_ = shell::Sparkles::create(b.width() * picture_->xScale, b.height() * picture_->yScale,
                                          kTouchBurstStars, kTouchBurstStarScale, kTouchBurstMs);
  pictureBurst_->name = "picture burst";
  pf::Point at = board_->localToContent({picture_->x, picture_->y});
  pictureBurst_->setPosition(at.x, at.y);
  pf::engine().stage()->insert(pictureBurst_);
  pictureBurst_->animate();
  // The timer does not keep the burst alive, and it resets pictureBurst_ only if that is still the
  // same burst, not a newer one.
  std::weak_ptr<shell::Sparkles> weak = pictureBurst_;
  later(kTouchBurstMs, [this, weak] {
    auto burst = weak.lock();
    if (!burst) return;
    burst->remove();
    if (pictureBurst_ == burst) pictureBurst_.reset();
  });
}

void PictureGameScene::onHeard() {
  // The pulse has to stop before the scale is set back, or it would go on changing it.
  stopPulse();
  onHeardExtras();
  if (picture_) picture_->setScale(0.75 * s_);
  if (auto& home = homeButton()) {
    home->deactivate();
    home->isVisible = false;
  }
  showNextButton(true);
  answerTouches(false);
}

void PictureGameScene::replayPictureSound() {
  // Touches during a replay are ignored. The flag is set only after the group is known to exist,
  // since nothing would clear it otherwise.
  if (replaying_) return;
  auto* g = touchGroup();
  if (!g) return;
  replaying_ = true;
  onPictureReplayed();
  unsigned token = flow_;
  g->playInterrupt(p_ + "P", [this, token] {
    if (token != flow_) return;
    replaying_ = false;
    onReplayEnded();
  });
}

void PictureGameScene::showNextButton(bool on) {
  if (!next_) return;
  next_->isVisible = on;
  if (on)
    next_->activate();
  else
    next_->deactivate();
}

void PictureGameScene::onNextPressed() {
  if (picture_) picture_->clearTouchListener();
  // The order matters: the share is taken from the old i_, and onNextExtras runs while the picture
  // is still there. clearPicture leaves the caption alone, so it is faded separately.
  raiseCompleted();
  setStep(i_ + 1);
  onNextExtras();
  clearPicture();
  if (caption_) disappear(caption_);
  caption_.reset();
  showNextButton(false);
  later(kNextStepAfterMs, [this] { startStep(); });
}

// Auto-advance, times from T:
//   T          the step is done and saved
//   T + 500    the caption shows, and fades out from T + 4000
//   T + 1000   the picture's name
//   T + 4000   the picture goes
//   T + 5000   the next step
void PictureGameScene::autoAdvance() {
  // Saved at once, unlike in touch-to-hear: leaving during the closing show resumes at the next
  // step.
  raiseCompleted();
  setStep(i_ + 1);
  unsigned token = flow_;
  later(kAutoCaptionAtMs, [this, token] {
    if (token != flow_ || !caption_) return;
    caption_->isVisible = true;
    disappear(caption_, kAutoCaptionStaysMs);
  });
  later(kAutoNameAtMs, [this, token] {
    if (token == flow_) group().play(p_);
  });
  later(kAutoClearAtMs, [this, token] {
    if (token == flow_) clearPicture();
  });
  // No token here: clearPicture has already raised flow_ at T + 4000, so the comparison would
  // always fail.
  later(kAutoNextAtMs, [this] { startStep(); });
}

void PictureGameScene::clearPicture() {
  // Pictures and pieces fade out on their own while the members let go of them at once, leaving
  // room for the next picture. The filled marks stay set.
  ++flow_;
  stopPulse();
  if (picture_) {
    picture_->clearTouchListener();
    disappear(picture_);
  }
  for (auto& piece : pieces_) disappear(piece);
  for (auto& mark : targetMarks_) mark->removeSelf();
  targetMarks_.clear();
  picture_.reset();
  pieces_.clear();
  sheet_ = {};
  entry_ = nullptr;
}

// ---- Lifecycle --------------------------------------------------------------------------------------

void PictureGameScene::onExit() {
  // Raised before anything is torn down, so that a sound or timer ending during the exit finds its
  // token out of date.
  ++flow_;
  GameScene::onExit();
  record().lvl = i_;
  if (next_) next_->deactivate();
  if (member_.prompts)
    if (auto* g = promptedGroup()) g->disposePrompts();
  group().dispose();
  onExitExtras();
}

// Takes things away at once where clearPicture fades them. The base background, board and next
// button stay for another entry; onDestroy drops those.
void PictureGameScene::removeView() {
  for (auto& piece : pieces_) piece->remove();
  pieces_.clear();
  for (auto& mark : targetMarks_) mark->removeSelf();
  targetMarks_.clear();
  stopPulse();
  if (picture_) picture_->removeSelf();
  picture_.reset();
  if (caption_) caption_->removeSelf();
  caption_.reset();
  removePictureBackground();
  if (pictureBurst_) pictureBurst_->remove();
  pictureBurst_.reset();
  entry_ = nullptr;
}

void PictureGameScene::onDidExit() {
  ++flow_;
  GameScene::onDidExit();
  removeView();
  onDidExitExtras();
}

void PictureGameScene::onDestroy() {
  if (background_) background_->removeSelf();
  background_.reset();
  removePictureBackground();
  // config_ is kept, and loadData does not clear data it already holds, so a view created again
  // relies on this for empty slots.
  if (config_) clearFilled(*config_);
  if (next_) next_->remove();
  next_.reset();
  board_.reset();
  sheet_ = {};
  GameScene::onDestroy();
}

void PictureGameScene::onOverlayOpened() {
  GameScene::onOverlayOpened();
  if (next_) next_->deactivate();
}

}  // namespace views
