/*
 * Applies queued scene changes and overlays one at a time, carried along by calls to update.
 * Requests only join the queue; when no fade is running, update takes the front one and passes it
 * to a begin step, which starts a phase for a fade or calls the finish step at once without one.
 * During a phase update sets the view's alpha from the clock, then calls the finish step when the
 * time is up. The steps share current_, leaving_ and overlay_, and handlers run in their scene's
 * scope.
 */
#include "platform/scene_manager.h"

#include <algorithm>
#include <set>

#include "platform/fault_guard.h"
#include "platform/log.h"

namespace pf {

namespace {
constexpr double kEpsilon = 1e-6;
// Counts turns of update's loop, ended phases as well as requests, so handlers that keep queueing
// changes cannot hold up a frame; the rest waits for the next update.
constexpr int kMaxOpsPerFrame = 16;
}  // namespace

SceneManager::SceneManager(GroupPtr layer, std::function<void(const std::weak_ptr<DisplayObject>&)> setModal,
                           std::function<void(ScopeId)> endScope)
    : layer_(std::move(layer)), setModal_(std::move(setModal)), endScope_(std::move(endScope)) {}

void SceneManager::registerScene(const std::string& name, Factory f) {
  factories_[name] = std::move(f);
  // Forgets the instance an earlier factory made, so the next lookup builds one with f.
  scenes_.erase(name);
}

std::shared_ptr<Scene> SceneManager::scene(const std::string& name) {
  if (auto it = scenes_.find(name); it != scenes_.end()) return it->second;
  auto f = factories_.find(name);
  if (f == factories_.end()) return nullptr;
  auto s = f->second();
  // A null result is not remembered: the next lookup calls the factory again.
  if (!s) return nullptr;
  s->name_ = name;
  scenes_[name] = s;
  return s;
}

// A scene asking while a change away from it is already on its way asks too late: remember when.
uint64_t SceneManager::askedAt() const {
  bool changePending = std::any_of(queue_.begin(), queue_.end(), [](const Op& o) { return o.kind == Op::Change; });
  return current_ && changePending ? epoch_ : kNoScene;
}

void SceneManager::changeScene(const std::string& name, Effect effect, double timeMs, std::any params) {
  queue_.push_back(Op{Op::Change, name, effect, timeMs, false, std::move(params), askedAt()});
}

void SceneManager::openOverlay(const std::string& name, Effect effect, double timeMs, bool isModal, std::any params) {
  queue_.push_back(Op{Op::Open, name, effect, timeMs, isModal, std::move(params), askedAt()});
}

void SceneManager::closeOverlay(Effect effect, double timeMs) {
  queue_.push_back(Op{Op::Close, "", effect, timeMs, false, {}, epoch_});
}

void SceneManager::startPhase(Phase p, double now, double time) {
  phase_ = p;
  phaseStart_ = now;
  phaseTime_ = time;
}

std::vector<std::string> SceneManager::sceneNames() const {
  std::set<std::string> names;
  for (const auto& [name, f] : factories_) names.insert(name);
  for (const auto& [name, sc] : scenes_) names.insert(name);
  return {names.begin(), names.end()};
}

void SceneManager::update(double now) {
  for (int n = 0; n < kMaxOpsPerFrame; ++n) {
    if (phase_ != Phase::Idle) {
      double p = phaseTime_ <= 0 ? 1 : std::clamp((now - phaseStart_) / phaseTime_, 0.0, 1.0);
      bool done = p >= 1 - kEpsilon;
      switch (phase_) {
        case Phase::ChangeOut:
          if (leaving_ && leaving_->view_) leaving_->view_->alpha = 1 - p;
          if (done) {
            if (leaving_ && leaving_->view_) leaving_->view_->isVisible = false;
            // Counted from when the fade-out was due to end, not from now, so a late frame does
            // not stretch the fade: for 400 ms begun at 1000, a frame at 1250 shows the new view
            // at (1250 - 1200) / 200 = 0.25.
            startPhase(Phase::ChangeIn, phaseStart_ + phaseTime_, phaseTime_);
            continue;  // the fade-in may already be under way at this frame's time
          }
          return;
        case Phase::ChangeIn:
          if (current_ && current_->view_) current_->view_->alpha = p;
          if (!done) return;
          phase_ = Phase::Idle;
          finishChange();
          break;
        case Phase::OverlayIn:
          if (overlay_ && overlay_->view_) overlay_->view_->alpha = p;
          if (!done) return;
          phase_ = Phase::Idle;
          finishOpen();
          break;
        case Phase::OverlayOut:
          if (overlay_ && overlay_->view_) overlay_->view_->alpha = 1 - p;
          if (!done) return;
          phase_ = Phase::Idle;
          finishClose();
          break;
        case Phase::Idle: break;
      }
      continue;
    }
    if (queue_.empty()) return;
    Op op = std::move(queue_.front());
    queue_.pop_front();
    // With epoch_ at 3 and a change to A waiting, a request for B is stamped 3; applying A makes
    // epoch_ 4, so B is dropped. Had A been unknown, epoch_ would still be 3 and B would run.
    if (op.kind != Op::Close && op.epoch != kNoScene && op.epoch != epoch_) {
      log("scenes: dropped " + op.name + ", asked for by a scene that has been left");
      continue;
    }
    begin(op, now);
  }
}

void SceneManager::begin(Op& op, double now) {
  switch (op.kind) {
    case Op::Change: beginChange(op, now); break;
    case Op::Open: beginOpen(op, now); break;
    case Op::Close: beginClose(op, now); break;
  }
}

ScopeId SceneManager::scopeOf(const DisplayObject& obj) const {
  for (const DisplayObject* o = &obj; o; o = o->parent())
    for (const auto& [name, s] : scenes_)
      if (s->view_.get() == o) return s->scope_;
  return kAppScope;
}

void SceneManager::handle(Scene& s, const char* kind, void (Scene::*handler)()) {
  InScope in(s.scope_);
  guard(kind, [&] { (s.*handler)(); });
}

void SceneManager::exit(Scene& s) {
  // The scope is still live during onExit; onDidExit and onDestroy run later under the same
  // number, once it has ended.
  handle(s, "scene onExit", &Scene::onExit);
  if (endScope_) endScope_(s.scope_);
}

void SceneManager::makeView(Scene& s) {
  s.view_ = Group::create(s.name_);
  layer_->insert(s.view_);
  handle(s, "scene onCreate", &Scene::onCreate);
}

void SceneManager::destroyView(Scene& s) {
  // Runs before the view is taken away, so the handler can still reach it.
  handle(s, "scene onDestroy", &Scene::onDestroy);
  if (s.view_) s.view_->removeSelf();
  ++viewsLeft_;
  s.view_.reset();
}

void SceneManager::dropOverlayNow() {
  if (!overlay_) return;
  auto ov = overlay_;
  if (phase_ == Phase::OverlayIn || phase_ == Phase::OverlayOut) phase_ = Phase::Idle;
  exit(*ov);
  handle(*ov, "scene onDidExit", &Scene::onDidExit);
  destroyView(*ov);
  overlay_.reset();
  setModal_({});
}

void SceneManager::beginChange(Op& op, double now) {
  auto target = scene(op.name);
  // Checked before anything is touched: an unknown name leaves the scene, its overlay and epoch_
  // as they were.
  if (!target) {
    log("changeScene: no scene named " + op.name);
    return;
  }
  dropOverlayNow();
  auto old = current_;
  if (old) exit(*old);
  ++epoch_;
  // One view cannot fade out and in at once, so re-entering the current scene destroys it here,
  // whatever purgePreviousOnChange says. Clearing old leaves leaving_ empty, which keeps
  // finishChange from sending onDidExit twice.
  if (old == target) {
    handle(*old, "scene onDidExit", &Scene::onDidExit);
    destroyView(*old);
    old.reset();
  }
  previous_ = current_ ? current_->name_ : previous_;
  leaving_ = old;
  current_ = target;
  target->params_ = std::move(op.params);
  // Set before makeView, so onCreate already sees the new params and registers in the new scope.
  target->scope_ = openScope();
  if (!target->view_) {
    makeView(*target);
  } else {
    target->view_->isVisible = true;
    target->view_->toFront();
  }
  if (!target->view_) return;  // onCreate may have asked for nothing but removed its own view
  handle(*target, "scene onWillEnter", &Scene::onWillEnter);
  if (op.effect == Effect::Fade && op.time > 0) {
    if (target->view_) target->view_->alpha = 0;
    // Each half gets op.time / 2, even with no old scene: the first screen then stays at alpha 0
    // for the first half.
    startPhase(Phase::ChangeOut, now, op.time / 2);
  } else {
    if (leaving_ && leaving_->view_) leaving_->view_->isVisible = false;
    finishChange();
  }
}

void SceneManager::finishChange() {
  if (auto old = leaving_) {
    leaving_.reset();
    handle(*old, "scene onDidExit", &Scene::onDidExit);
    if (purgePreviousOnChange) destroyView(*old);
    else if (old->view_) old->view_->isVisible = false, ++viewsLeft_;
  }
  if (current_) {
    // A kept view still has alpha 0 from its last fade-out, so a change without a fade needs this
    // too.
    if (current_->view_) current_->view_->alpha = 1;
    handle(*current_, "scene onEnter", &Scene::onEnter);
  }
}

void SceneManager::beginOpen(Op& op, double now) {
  if (!current_) {
    log("openOverlay: no scene is current");
    return;
  }
  auto ov = scene(op.name);
  if (!ov) {
    log("openOverlay: no scene named " + op.name);
    return;
  }
  // Only now that the new overlay is known to exist does the open one go. The scene below hears
  // onOverlayClosed for it before onOverlayOpened for the next.
  if (overlay_) {
    dropOverlayNow();
    handle(*current_, "scene onOverlayClosed", &Scene::onOverlayClosed);
  }
  overlay_ = ov;
  ov->params_ = std::move(op.params);
  // An overlay starts from a new view, even if the scene kept one from an earlier change.
  if (ov->view_) destroyView(*ov);
  ov->scope_ = openScope();
  makeView(*ov);
  if (!ov->view_) return;
  if (op.modal) setModal_(ov->view_);
  handle(*ov, "scene onWillEnter", &Scene::onWillEnter);
  handle(*current_, "scene onOverlayOpened", &Scene::onOverlayOpened);
  if (op.effect == Effect::Fade && op.time > 0) {
    ov->view_->alpha = 0;
    startPhase(Phase::OverlayIn, now, op.time);
  } else {
    finishOpen();
  }
}

void SceneManager::finishOpen() {
  if (!overlay_) return;
  if (overlay_->view_) overlay_->view_->alpha = 1;
  handle(*overlay_, "scene onEnter", &Scene::onEnter);
}

void SceneManager::beginClose(Op& op, double now) {
  if (!overlay_) return;
  exit(*overlay_);
  if (op.effect == Effect::Fade && op.time > 0) startPhase(Phase::OverlayOut, now, op.time);
  else finishClose();
}

void SceneManager::finishClose() {
  auto ov = overlay_;
  if (!ov) return;
  handle(*ov, "scene onDidExit", &Scene::onDidExit);
  destroyView(*ov);
  // Cleared after the overlay's own handlers, which can still find it through overlayScene, and
  // before onOverlayClosed, where the scene finds none.
  overlay_.reset();
  setModal_({});
  if (current_) handle(*current_, "scene onOverlayClosed", &Scene::onOverlayClosed);
}

}  // namespace pf
