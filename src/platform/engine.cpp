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
  input_ = std::make_unique<Input>([this] { return stage_; },
                                   [this](const DisplayObject& o) { return scenes_->scopeOf(o); });
  scenes_ = std::make_unique<SceneManager>(
      sceneLayer_, [this](const std::weak_ptr<DisplayObject>& layer) { input_->setModalLayer(layer); },
      [this](ScopeId scope) { endScope(scope); });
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
  rc.screenOverdrawn();
  SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
  SDL_RenderClear(r);
  rc.frameBegin();
  stage_->draw(rc, stage_->localTransform(), stage_->alpha);
  rc.flush();
}

namespace {
// Draws what a plan asks: its backdrop and layer when they are to be made, then the screen.
class PlanDrawing {
 public:
  PlanDrawing(RenderContext& rc, const DrawPlan& plan) : rc_(rc), plan_(plan) {
    SDL_GetRendererOutputSize(rc.renderer(), &all_.w, &all_.h);
  }

  bool makeBackdrop() {
    if (!rc_.beginBackdrop()) return false;
    draw(0, plan_.split);
    rc_.endBackdrop();
    return true;
  }
  bool makeLayer() {
    if (!rc_.beginLayer()) return false;
    plan_.layerRoot->draw(rc_, plan_.layerTransform, 1.0);
    rc_.endLayer();
    return true;
  }
  // A fading group: the layer over the backdrop, blended with the group's alpha, and what lies over
  // the group drawn whole.
  void overLayer() {
    rc_.copyBackdrop(all_);
    rc_.blendLayer(plan_.topAlpha);
    draw(plan_.layerEnd, plan_.leaves.size());
    keep(plan_.layerEnd);
    rc_.flush();
  }
  // The whole screen or each of the plan's rectangles under a clip, over the backdrop when there is one.
  void screen(bool overBackdrop) {
    if (overBackdrop) keep(plan_.split);
    if (plan_.full) {
      part(nullptr, overBackdrop);
      return;
    }
    for (const SDL_Rect& box : plan_.rects) {
      rc_.setClip(&box);
      part(&box, overBackdrop);
    }
    rc_.setClip(nullptr);
  }

 private:
  void draw(size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) plan_.leaves[i].obj->draw(rc_, plan_.leaves[i].m, plan_.leaves[i].alpha);
  }
  // What lies in the backdrop or the layer is shown without being drawn; its pictures stay loaded.
  void keep(size_t to) {
    for (size_t i = 0; i < to; ++i) plan_.leaves[i].obj->keepResources(rc_);
  }
  // Black where a part is drawn again, or everywhere.
  void clear(const SDL_Rect* box) {
    SDL_Renderer* r = rc_.renderer();
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    if (box) SDL_RenderFillRect(r, box);
    else SDL_RenderClear(r);
  }
  void part(const SDL_Rect* box, bool overBackdrop) {
    if (overBackdrop) {
      rc_.copyBackdrop(box ? *box : all_);
      draw(plan_.split, plan_.leaves.size());
    } else {
      clear(box);
      draw(0, plan_.leaves.size());
    }
    rc_.flush();
  }

  RenderContext& rc_;
  const DrawPlan& plan_;
  SDL_Rect all_{0, 0, 0, 0};
};
}  // namespace

DrawMade Engine::render(RenderContext& rc, const DrawPlan& plan) {
  rc.frameBegin();
  PlanDrawing drawing(rc, plan);
  DrawMade made;
  bool backdrop = plan.backdrop != DrawPlan::Backdrop::None && plan.root;
  if (backdrop && plan.backdrop == DrawPlan::Backdrop::Make) backdrop = made.backdrop = drawing.makeBackdrop();
  bool layer = backdrop && plan.layer != DrawPlan::Layer::None && plan.layerRoot;
  if (layer && plan.layer == DrawPlan::Layer::Make) layer = made.layer = drawing.makeLayer();
  if (layer) drawing.overLayer();
  else drawing.screen(backdrop);
  return made;
}

void Engine::endScope(ScopeId scope) {
  if (scope == kAppScope) return;
  closeScope(scope);
  timers_.cancelScope(scope);
  transitions_.cancelScope(scope);
  frameListeners_.dropScope(scope);
  input_->dropScope(scope);
}

void Engine::objectRemoved(DisplayObject* obj) {
  transitions_.cancelAll(obj);
  timers_.cancelOwnedBy(obj);
  if (input_) input_->objectRemoved(obj);
}

}  // namespace pf
