#include "platform/engine.h"

#include <algorithm>
#include <limits>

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
  rc.frameBegin(now_);
  stage_->draw(rc, stage_->localTransform(), stage_->alpha);
  rc.flush();
}

DrawMade Engine::render(RenderContext& rc, const DrawPlan& plan) {
  SDL_Renderer* r = rc.renderer();
  rc.frameBegin(now_);
  DrawMade made;
  SDL_Rect all{0, 0, 0, 0};
  SDL_GetRendererOutputSize(r, &all.w, &all.h);
  constexpr size_t kEnd = std::numeric_limits<size_t>::max();
  auto draw = [&](size_t from, size_t to) {
    if (plan.root)
      forDrawnLeaves(*plan.root, plan.rootTransform, from, to,
                     [&](DisplayObject& o, const Affine& m, double a) { o.draw(rc, m, a); });
  };
  // What lies in the backdrop or the layer is shown without being drawn; its pictures stay loaded.
  auto keep = [&](size_t to) {
    if (plan.root)
      forDrawnLeaves(*plan.root, plan.rootTransform, 0, to,
                     [&](DisplayObject& o, const Affine&, double) { o.keepResources(rc); });
  };
  // Black where a part is drawn again, or everywhere.
  auto clear = [&](const SDL_Rect* box) {
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    if (box) SDL_RenderFillRect(r, box);
    else SDL_RenderClear(r);
  };
  bool backdrop = plan.backdrop != DrawPlan::Backdrop::None && plan.root;
  if (backdrop && plan.backdrop == DrawPlan::Backdrop::Make) {
    made.backdrop = rc.beginBackdrop(plan.backdropStart);
    if (made.backdrop) {
      if (plan.backdropStart == DrawPlan::BackdropStart::Clear) draw(0, plan.split);
      for (const SDL_Rect& box : plan.backdropRedraw) {
        rc.setClip(&box);
        clear(&box);
        draw(0, plan.split);
        rc.flush();
      }
      rc.setClip(nullptr);
      rc.endBackdrop();
    }
    backdrop = made.backdrop;
  }
  // A fading group: the layer over the backdrop, blended with the group's alpha, and what lies over
  // the group drawn whole.
  bool layer = backdrop && plan.layer != DrawPlan::Layer::None && plan.layerRoot;
  if (layer && plan.layer == DrawPlan::Layer::Make) {
    made.layer = rc.beginLayer();
    if (made.layer) {
      plan.layerRoot->draw(rc, plan.layerTransform, 1.0);
      rc.endLayer();
    }
    layer = made.layer;
  }
  if (layer) {
    rc.copyBackdrop(all);
    rc.blendLayer(plan.topAlpha);
    draw(plan.layerEnd, kEnd);
    keep(plan.layerEnd);
    rc.flush();
    return made;
  }
  if (backdrop) keep(plan.split);
  auto drawPart = [&](const SDL_Rect* box) {
    if (backdrop) {
      rc.copyBackdrop(box ? *box : all);
      draw(plan.split, kEnd);
    } else {
      clear(box);
      if (plan.root) plan.root->draw(rc, plan.rootTransform, 1.0);
    }
    rc.flush();
  };
  if (plan.full) {
    drawPart(nullptr);
    return made;
  }
  for (const SDL_Rect& box : plan.rects) {
    rc.setClip(&box);
    drawPart(&box);
  }
  rc.setClip(nullptr);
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
