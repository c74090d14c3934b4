#include "platform/engine.h"

#include <algorithm>

#include "platform/damage.h"
#include "platform/render_context.h"
#include "platform/services.h"

namespace pf {

namespace {
Engine*& currentEngine() {
  static Engine* e = nullptr;
  return e;
}
}  // namespace

Engine* Engine::current() { return currentEngine(); }

Engine::Engine() {
  previous_ = currentEngine();
  currentEngine() = this;
  stage_ = Group::create("stage");
  sceneLayer_ = Group::create("scenes");
  stage_->insert(sceneLayer_);
  input_ = std::make_unique<Input>([this] { return stage_; });
  scenes_ = std::make_unique<SceneManager>(
      sceneLayer_, [this](const std::weak_ptr<DisplayObject>& layer) { input_->setModalLayer(layer); });
}

Engine::~Engine() {
  // Tear the tree down while this engine is still current so removals find it.
  stage_->removeSelf();
  if (currentEngine() == this) currentEngine() = previous_;
}

ListenerId Engine::addEnterFrame(FrameListener l) { return frameListeners_.add(std::move(l)); }

void Engine::removeEnterFrame(ListenerId id) { frameListeners_.remove(id); }

void Engine::addService(Service* s) {
  if (s && std::find(services_.begin(), services_.end(), s) == services_.end()) services_.push_back(s);
}

void Engine::removeService(Service* s) { std::erase(services_, s); }

void Engine::frame(double nowMs) {
  now_ = nowMs;
  ++frames_;
  timers_.setNow(nowMs);
  transitions_.setNow(nowMs);
  scenes_->update(nowMs);
  if (servicesSet_) servicesSet_->update(nowMs);
  auto services = services_;
  for (Service* s : services)
    if (std::find(services_.begin(), services_.end(), s) != services_.end()) s->update(nowMs);
  timers_.update(nowMs);
  transitions_.update(nowMs);
  frameListeners_.dispatch(nowMs);
}

double Engine::nextWorkMs() const {
  if (scenes_->busy() || frameListeners_.size() > 0) return now_;
  double first = std::min(timers_.nextDueMs(), transitions_.nextDueMs());
  if (servicesSet_) first = std::min(first, servicesSet_->nextDueMs(now_));
  for (Service* s : services_) first = std::min(first, s->nextDueMs(now_));
  return first;
}

void Engine::render(RenderContext& rc) {
  SDL_Renderer* r = rc.renderer();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  rc.frameBegin(now_);
  stage_->draw(rc, stage_->localTransform(), stage_->alpha);
  rc.flush();
}

void Engine::render(RenderContext& rc, const DrawPlan& plan) {
  SDL_Renderer* r = rc.renderer();
  rc.frameBegin(now_);
  auto drawRoot = [&] {
    if (plan.root) plan.root->draw(rc, plan.rootTransform, 1.0);
    rc.flush();
  };
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  if (plan.full) {
    SDL_RenderClear(r);
    drawRoot();
    return;
  }
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
  for (const SDL_Rect& box : plan.rects) {
    rc.setClip(&box);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_RenderFillRect(r, &box);
    drawRoot();
  }
  rc.setClip(nullptr);
}

void Engine::objectRemoved(DisplayObject* obj) {
  transitions_.cancelAll(obj);
  timers_.cancelOwnedBy(obj);
  if (input_) input_->objectRemoved(obj);
}

}  // namespace pf
