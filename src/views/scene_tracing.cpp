#include "views/scene_tracing.h"

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/json.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/ads_controller.h"
#include "shell/app_state.h"
#include "shell/go_home.h"
#include "shell/play_area.h"
#include "shell/scene_mid_game.h"
#include "shell/sound/sound_module.h"
#include "views/picture_config.h"
#include "views/picture_steps.h"

namespace views {

namespace tr = views::tracing;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr const char* kLevelsFile = "data/tracingLevels.json";

// The reveal, from the end of the last stroke.
constexpr double kInkShrinkMs = 700, kOpaqueMs = 1000, kSwapAtMs = 1200, kZoomMs = 1500, kSecondLineAtMs = 2700;
constexpr double kNoLineMs = 2000, kFadeAfterLineMs = 400, kFadeMs = 500;
constexpr double kBurstMs = 1400;
// A level done: the next level, or the overlay at the end, this long after.
constexpr double kNextAfterMs = 500;

double degreesFrom(tr::Vec a, tr::Vec b) { return std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi; }

double dist2(double ax, double ay, double bx, double by) { return (ax - bx) * (ax - bx) + (ay - by) * (ay - by); }

shell::TracingSounds& sounds() { return shell::loadSoundModule().tracing; }

void removeObject(std::shared_ptr<pf::CircleObject>& o) {
  if (o) {
    pf::transitions().cancelAll(o.get());
    o->removeSelf();
  }
  o.reset();
}

// The faint picture at 683 x 384: the frame "clip" of the sheet of its path, which stores only what it
// shows, or the picture file itself when it has no description.
std::shared_ptr<pf::ImageObject> fadedPicture(const std::string& path) {
  std::string name = path;
  if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) name.resize(name.size() - 4);
  std::replace(name.begin(), name.end(), '/', '.');
  shell::SheetPair pair = shell::SheetPair::load(name);
  if (std::shared_ptr<pf::ImageObject> frame = pair ? pair.frame("clip") : nullptr) return frame;
  return pf::ImageObject::fromFile(path, tr::kCanvasWidth, tr::kCanvasHeight);
}

}  // namespace

// Levels are read once: a spline's points become content positions on its first start and stay so.
void SceneTracing::loadLevels() {
  if (levelsLoaded_) return;
  levelsLoaded_ = true;
  if (auto seq = loadLevelSequence(kSequenceName)) sequence_ = *seq;
  std::optional<std::string> text = pf::services().files->read(pf::Folder::Resources, kLevelsFile);
  std::optional<pf::Json> doc = text ? pf::decodeJson(*text) : std::nullopt;
  if (!doc) {
    pf::log(std::string("tracing: cannot read ") + kLevelsFile);
    return;
  }
  std::vector<std::string> errors;
  levels_ = tr::parseTracingLevels(*doc, &errors);
  for (const auto& e : errors) pf::log("tracing: level refused: " + e);
}

SceneTracing::SceneTracing() : GameScene(shell::GameKey::tracing) {
  usesMultitouch = false;
  bannerOnOverlayClosed = true;
}

int SceneTracing::levelCount() const { return placeCount(sequence_); }

void SceneTracing::onCreate() {
  loadLevels();
  const pf::Display& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();
  canvasScale_ = tr::canvasScale(w, h);

  touchRect_ = pf::RectObject::create(w + 200, h + 200, pf::Color{0, 0, 0, 0});
  touchRect_->name = "touchRect";
  touchRect_->setReferencePoint(pf::RefPoint::TopLeft);
  touchRect_->setPosition(-100, -100);
  view()->insert(touchRect_);

  background_ = pf::ImageObject::fromFile("gfx/tracing/tracingBackground.jpg", tr::kCanvasWidth, tr::kCanvasHeight);
  background_->name = "tracingBackground";
  background_->setPosition(w / 2, h / 2);
  background_->setScale(shell::scaleToCover(tr::kCanvasWidth, tr::kCanvasHeight,
                                            std::max(w / tr::kCanvasWidth, h / tr::kCanvasHeight)));
  view()->insert(background_);

  pointerSheet_ = shell::SheetPair::load("gfx.tracing.pointerSheet");

  makeHomeButton(w - 30, h - 30, kHomeAtHalf);
}

void SceneTracing::onEnter() {
  // One finger only: several-finger touch stays off in this game.
  setMultitouch(false);
  touchRect_->setTouchListener([this](const pf::TouchEvent& e) { return onTraceTouch(e); });
  onEachFrame([this](double) { onTraceFrame(); });
  listening_ = true;

  std::optional<nlohmann::json>& lvl = record().lvl;
  levelIndex_ = 1;
  if (lvl && lvl->is_number() && lvl->get<double>() == std::floor(lvl->get<double>()) && lvl->get<double>() >= 1 &&
      lvl->get<double>() <= levelCount()) {
    levelIndex_ = static_cast<int>(lvl->get<double>());
  } else if (lvl && !lvl->is_null()) {
    // A stored place outside the game (never written by it) starts it from its first level, and the
    // next save stores that.
    pf::log("tracing: stored place " + lvl->dump() + " is not a level; starting at the first");
    lvl = 1;
  }
  startAt(levelIndex_);
  sounds().keepgoing.load();
  GameScene::onEnter();
}

void SceneTracing::onExit() {
  if (listening_) {
    touchRect_->clearTouchListener();
    listening_ = false;
  }
  sounds().keepgoing.dispose();
  GameScene::onExit();
}

void SceneTracing::onDidExit() {
  GameScene::onDidExit();
  clearLevel();
}

void SceneTracing::onDestroy() {
  if (background_) background_->removeSelf();
  background_.reset();
  touchRect_.reset();
  pointerSheet_ = {};
  GameScene::onDestroy();
}

void SceneTracing::onOverlayClosed() {
  GameScene::onOverlayClosed();
  if (homeButton()) homeButton()->isVisible = true;
}

void SceneTracing::startAt(int index) {
  if (int step = stepOfPlace(sequence_, index)) startLevel(sequence_[size_t(step - 1)]);
}

// Level start, from now:
//   0                the first voice line; faint picture, strokes, pointer off screen
//   200 + 800 i      guide i shows its caps and grows for about 1400 ms
//   2000 + 800 n     next_line: the pointer comes to the first stroke (n strokes)
void SceneTracing::startLevel(const std::string& name) {
  auto it = levels_.find(name);
  if (it == levels_.end()) return;
  tr::TracingLevel& desc = it->second;
  const pf::Display& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();

  sounds().load(name);
  voiceItem_ = name;
  sounds().play(name, 1);

  LevelState& ls = levelState_;
  ls.clip_bg = fadedPicture(desc.clip_bg);
  ls.clip_bg->name = "clip_bg";
  ls.clip_bg->setPosition(w / 2, h / 2);
  ls.clip_bg->setScale(canvasScale_);
  ls.clip_bg->alpha = desc.alpha.value_or(tr::kDefaultAlpha);

  ls.fit_bg = pf::ImageObject::fromFile(desc.fit_bg, desc.fit_w, desc.fit_h);
  ls.fit_bg->name = "fit_bg";
  ls.fit_bg->setReferencePoint(pf::RefPoint::TopLeft);
  tr::Vec corner = tr::designToContent({desc.fit_x, desc.fit_y}, w, h, canvasScale_);
  ls.fit_bg->setPosition(corner.x, corner.y);
  ls.fit_bg->setScale(desc.fit_scale * canvasScale_);
  ls.fit_bg->isVisible = false;
  view()->insert(ls.fit_bg);
  view()->insert(ls.clip_bg);

  strokeRadius_ = tr::kStrokeRadius * canvasScale_;
  ls.lines = tr::buildStrokes(desc, *view(), w, h, canvasScale_, strokeRadius_);
  buildPointer();
  ls.cur_line = 0;
  ls.desc = &desc;
  ls.progress = 0;
  tr::startGuides(ls.lines, *view());
  later(2000 + 800.0 * static_cast<double>(ls.lines.size()), [this] { nextStroke(); });
  homeButton()->toFront();
}

void SceneTracing::buildPointer() {
  Pointer& p = levelState_.pointer;
  p.group = pf::Group::create("pointer");
  p.sh = pointerSheet_.frame("pointer_shadow");
  p.bg = pointerSheet_.frame("pointer_bg");
  p.arrow = pointerSheet_.frame("pointer_tip");
  if (p.sh) {
    p.sh->setPosition(2, 2);
    p.group->insert(p.sh);
  }
  if (p.bg) p.group->insert(p.bg);
  if (p.arrow) p.group->insert(p.arrow);
  p.group->setPosition(-500, -500);
  view()->insert(p.group);
}

pf::Point SceneTracing::pointerPosition() const {
  const auto& g = levelState_.pointer.group;
  return g ? pf::Point{g->x, g->y} : pf::Point{-500, -500};
}

void SceneTracing::stopPointerAnimations() {
  stopAnimation(levelState_.pointer.trans);
  stopAnimation(levelState_.pointer.arrowTrans);
}

// Breathing: the pointer shrinks to 0.8 and back in 2 s halves; each half stretches the tip once.
void SceneTracing::breathe(bool shrink) {
  Pointer& p = levelState_.pointer;
  if (!p.group) return;
  pf::TweenOptions o;
  o.time = 2000;
  o.onComplete = [this, shrink] { breathe(!shrink); };
  p.trans = animate(p.group, pf::Props().scale(shrink ? 0.8 : 1), std::move(o));
  if (p.arrow) {
    pf::TweenOptions stretch;
    stretch.time = 1000;
    stretch.onComplete = [this] {
      Pointer& q = levelState_.pointer;
      if (!q.arrow) return;
      pf::TweenOptions back;
      back.time = 1000;
      q.arrowTrans = animate(q.arrow, pf::Props().xScale(1), std::move(back));
    };
    p.arrowTrans = animate(p.arrow, pf::Props().xScale(1.2), std::move(stretch));
  }
}

void SceneTracing::startBreathing() { breathe(true); }

// From the old stroke to the next, each phase when the one before it ends:
//   shrink     50 ms (first stroke) or 600 ms
//   placePointer  at the next stroke's start, turned along it
//   grow       after 100 ms, 600 ms
//   showStroke the stroke is live: its caps, and the pointer breathes
void SceneTracing::nextStroke() {
  LevelState& ls = levelState_;
  const int old = ls.cur_line.value_or(0);
  ls.cur_line.reset();
  ls.next_line = old + 1;
  ls.progress = 0;
  if (ls.next_line > static_cast<int>(ls.lines.size())) {
    finishLevel();
    return;
  }
  stopPointerAnimations();
  Pointer& p = ls.pointer;
  if (!p.group) return;
  pf::TweenOptions shrink;
  shrink.time = old == 0 ? 50 : 600;
  shrink.easing = pf::Easing::InQuad;
  shrink.onComplete = [this] { placePointer(); };
  p.trans = animate(p.group, pf::Props().scale(0.01), std::move(shrink));
}

void SceneTracing::placePointer() {
  LevelState& s = levelState_;
  if (s.lines.empty() || !s.pointer.group) return;  // the level was cleared meanwhile
  const auto& ink = s.lines[s.next_line - 1];
  ink->toFront();
  s.pointer.group->toFront();
  tr::Vec start = ink->point(0);
  s.pointer.group->setPosition(start.x, start.y);
  s.pointer.group->rotation = degreesFrom(start, ink->point(0.05 * 0.5));
  if (s.pointer.arrow) s.pointer.arrow->xScale = 1;
  pf::TweenOptions grow;
  grow.delay = 100;
  grow.time = 600;
  grow.easing = pf::Easing::OutQuad;
  grow.onComplete = [this] { showStroke(); };
  s.pointer.trans = animate(s.pointer.group, pf::Props().scale(1), std::move(grow));
}

void SceneTracing::showStroke() {
  LevelState& t = levelState_;
  if (t.lines.empty() || !t.pointer.group) return;
  t.cur_line = t.next_line;
  const auto& line = t.lines[t.next_line - 1];
  line->isVisible = true;
  tr::Vec at = line->point(0);
  const std::string n = std::to_string(t.next_line);
  line->c_b = tr::makeCap(*line, line->getcolor, at, "inkCap_b_" + n);
  line->c_e = tr::makeCap(*line, line->getcolor, at, "inkCap_e_" + n);
  view()->insert(line->c_b);
  view()->insert(line->c_e);
  t.pointer.group->toFront();
  startBreathing();
}

bool SceneTracing::onTraceTouch(const pf::TouchEvent& e) {
  LevelState& ls = levelState_;
  const bool down = e.phase == pf::TouchPhase::Began || e.phase == pf::TouchPhase::Moved;
  if (down && ls.cur_line && *ls.cur_line >= 1 && *ls.cur_line <= static_cast<int>(ls.lines.size())) {
    const pf::Point at = pointerPosition();
    const double d = dist2(e.x, e.y, at.x, at.y);
    if (d <= 900) holding_ = true;
    if (d > 3600) {
      if (holding_) sounds().keepgoing.play();
      holding_ = false;
    }
    if (holding_) {
      tr::InkLine& line = *ls.lines[*ls.cur_line - 1];
      const double s = line.step;
      const double k = tr::followFraction(line, ls.progress, e.x, e.y, d);
      if (k > 0) {
        for (int j = 1; j / 20.0 <= k + 1e-9; ++j) {
          tr::Vec q = line.point(ls.progress + s * (j / 20.0));
          line.append({q.x, q.y});
        }
        ls.progress = std::min(1.0, ls.progress + s * k);
        tr::Vec p = line.point(ls.progress);
        ls.pointer.group->setPosition(p.x, p.y);
        if (line.c_e) line.c_e->setPosition(p.x, p.y);
        ls.pointer.group->rotation = degreesFrom(p, line.point(ls.progress + 0.05 * 0.2));
        if (ls.progress >= 1) nextStroke();
      }
    }
  } else if (e.phase == pf::TouchPhase::Ended || e.phase == pf::TouchPhase::Cancelled) {
    if (ls.cur_line && holding_) sounds().keepgoing.play();
    holding_ = false;
  }
  return true;
}

// Both shadow coordinates take the cosine, so the shadow sways along the diagonal as the pointer turns.
void SceneTracing::onTraceFrame() {
  const Pointer& p = levelState_.pointer;
  if (!p.group || !p.sh) return;
  const double r = p.group->rotation * kPi / 180;
  p.sh->setPosition(2 * std::cos(-r), 2 * std::cos(-r));
}

// From the end of the last stroke, T:
//   T             burst, beep; the ink shrinks for 700 ms; the faint picture turns opaque over 1000 ms
//   T + 1200      the finished picture replaces the faint one and zooms out for 1500 ms
//   T + 2700      the second voice line (length L, or 2000 ms when it has none)
//   T + 3100 + L  the finished picture fades out in 500 ms, then the level ends
void SceneTracing::finishLevel() {
  LevelState& ls = levelState_;
  const pf::Display& d = pf::display();
  const double w = d.contentWidth(), h = d.contentHeight();

  sparkles_ = shell::Sparkles::create(w, h, 100, 0.14, kBurstMs);
  sparkles_->name = "sparkles";
  sparkles_->setPosition(w / 2, h / 2);
  view()->insert(sparkles_);
  sparkles_->animate();
  later(kBurstMs, [this] {
    if (sparkles_) sparkles_->remove();
    sparkles_.reset();
  });
  shell::loadSoundModule().common.beep.play();

  for (const auto& line : ls.lines) {
    std::weak_ptr<tr::InkLine> ref = line;
    pf::TweenOptions o;
    o.time = kInkShrinkMs;
    o.onComplete = [ref] {
      if (auto l = ref.lock()) l->isVisible = false;
    };
    line->trans = animate(line, pf::Props().width(0.01), std::move(o));
    for (auto* cap : {&line->c_b, &line->c_e}) {
      if (!*cap) continue;
      std::weak_ptr<pf::CircleObject> capRef = *cap;
      pf::TweenOptions c;
      c.time = kInkShrinkMs;
      c.onComplete = [capRef] {
        if (auto k = capRef.lock()) k->isVisible = false;
      };
      animate(*cap, pf::Props().width(0.01).height(0.01), std::move(c));
    }
    line->bg->isVisible = false;
    if (line->bg->c_b) line->bg->c_b->isVisible = false;
    if (line->bg->c_e) line->bg->c_e->isVisible = false;
  }
  stopPointerAnimations();
  if (ls.pointer.group) ls.pointer.group->isVisible = false;

  pf::TweenOptions opaque;
  opaque.time = kOpaqueMs;
  animate(ls.clip_bg, pf::Props().alpha(1), std::move(opaque));
  revealPicture();
}

void SceneTracing::revealPicture() {
  later(kSwapAtMs, [this] {
    LevelState& s = levelState_;
    if (s.fit_bg) s.fit_bg->isVisible = true;
    if (s.clip_bg) s.clip_bg->isVisible = false;
  });
  LevelState& ls = levelState_;
  if (!ls.fit_bg) return;
  const pf::Display& d = pf::display();
  const tr::TracingLevel& desc = *ls.desc;
  const std::string name = voiceItem_.value_or("");
  pf::TweenOptions zoom;
  zoom.delay = kSwapAtMs;
  zoom.time = kZoomMs;
  zoom.easing = pf::Easing::OutQuad;
  animate(ls.fit_bg,
                       pf::Props()
                           .x(d.contentWidth() / 2 - desc.fit_w * canvasScale_ / 2)
                           .y(d.contentHeight() / 2 - desc.fit_h * canvasScale_ / 2)
                           .scale(canvasScale_),
                       std::move(zoom));
  later(kSecondLineAtMs, [name] { sounds().play(name, 2); });
  pf::TweenOptions fade;
  fade.delay = kSecondLineAtMs + sounds().getLen(name, 2).value_or(kNoLineMs) + kFadeAfterLineMs;
  fade.time = kFadeMs;
  fade.easing = pf::Easing::InQuad;
  fade.onComplete = [this] { levelEnd(); };
  animate(ls.fit_bg, pf::Props().alpha(0), std::move(fade));
}

// A level done: the checkpoint that follows it opens at once; the next level, or the overlay at the
// end, comes 500 ms on. Past the last level the game's place is its first again.
void SceneTracing::levelEnd() {
  clearLevel();
  const int step = stepOfPlace(sequence_, levelIndex_);
  const bool checkpointNext = step < static_cast<int>(sequence_.size()) &&
                              stepKind(sequence_[size_t(step)]) == StepKind::Checkpoint;
  ++levelIndex_;
  shell::GameProgress& progress = record();
  if (levelIndex_ <= levelCount()) {
    progress.completed =
        std::max(progress.completed.value_or(0), (levelIndex_ - 1) / static_cast<double>(levelCount()) * 100);
    progress.lvl = levelIndex_;
    if (checkpointNext) {
      openOverlay(step + 1);
    } else {
      later(kNextAfterMs, [this] { startAt(levelIndex_); });
    }
  } else {
    progress.completed = 100;
    levelIndex_ = 1;
    progress.lvl = 1;
    later(kNextAfterMs, [this, checkpoint = checkpointNext ? step + 1 : 0] { openOverlay(checkpoint); });
  }
  shell::app().saveUserData();
}

// The replay starts where the checkpoint says; the next goes on to the level after it, unless none does.
void SceneTracing::openOverlay(int checkpoint) {
  shell::OverlayParams params;
  const int from = checkpoint > 0 ? replayStart(sequence_, checkpoint) : 1;
  params.resetFunc = [this, from] {
    levelIndex_ = placeOf(sequence_, from);
    record().lvl = levelIndex_;
    startAt(levelIndex_);
  };
  if (checkpoint > 0 && placeOf(sequence_, checkpoint) < levelCount())
    params.nextFunc = [this] { startAt(levelIndex_); };
  openMidGame(params);
}

void SceneTracing::clearLevel() {
  LevelState& ls = levelState_;
  cancelPendingTimers();
  if (ls.clip_bg) ls.clip_bg->removeSelf();
  if (ls.fit_bg) ls.fit_bg->removeSelf();
  ls.clip_bg.reset();
  ls.fit_bg.reset();

  stopPointerAnimations();
  Pointer& p = ls.pointer;
  for (auto* part : {&p.sh, &p.bg, &p.arrow}) {
    if (*part) (*part)->removeSelf();
    part->reset();
  }
  if (p.group) p.group->removeSelf();
  p.group.reset();

  for (auto& line : ls.lines) {
    stopAnimation(line->trans);
    removeObject(line->bg->c_b);
    removeObject(line->bg->c_e);
    line->bg->removeSelf();
    removeObject(line->c_b);
    removeObject(line->c_e);
    line->removeSelf();
  }
  ls.lines.clear();
  if (sparkles_) sparkles_->remove();
  sparkles_.reset();
  ls.cur_line.reset();
  if (voiceItem_) sounds().dispose(*voiceItem_);
  voiceItem_.reset();
}

}  // namespace views
