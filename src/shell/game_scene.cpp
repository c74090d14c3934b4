/*
 * Records a handle for each timer, transition, fade and listener started through its helpers, so
 * that leaving the scene can stop them. onExit drops the listeners and marks the scene as leaving,
 * onDidExit cancels timers, animations and fades, and onDestroy takes the home button away. Work
 * started directly on the platform services is not in these lists. An override that does not call
 * the base handler loses that part of the clean-up.
 */
#include "shell/game_scene.h"

#include <algorithm>
#include <utility>

#include "platform/engine.h"
#include "shell/app_state.h"
#include "shell/go_home.h"

namespace shell {

// Throws std::bad_optional_access for a scene built without a key.
GameProgress& GameScene::record() const { return app().progress(key_.value()); }

void GameScene::onWillEnter() {
  leaving_ = false;
  if (app().AdsController) app().AdsController->showBanner();
}

void GameScene::onEnter() {
  leaving_ = false;
  if (usesMultitouch) setMultitouch(true);
  if (homeButton_) homeButton_->activate();
  app().backButtonCallback = goHome;
}

void GameScene::onExit() {
  leaving_ = true;
  setMultitouch(false);
  if (homeButton_) homeButton_->deactivate();
  app().backButtonCallback = nullptr;
  // stopListening erases from screenListeners_, so the loop walks a list already taken out of the
  // member; erasing from the one being walked would break the iteration.
  for (pf::ListenerId id : std::exchange(screenListeners_, {})) stopListening(id);
  if (pf::Engine* e = pf::Engine::current())
    for (pf::ListenerId id : std::exchange(frameListeners_, {})) e->removeEnterFrame(id);
}

void GameScene::onDidExit() {
  cancelPendingTimers();
  for (pf::TransitionHandle h : std::exchange(animations_, {})) pf::transitions().cancel(h);
  cancelFading();
}

void GameScene::onDestroy() {
  if (homeButton_) homeButton_->remove();
  homeButton_.reset();
}

void GameScene::onOverlayOpened() {
  setMultitouch(false);
  if (homeButton_) {
    homeButton_->deactivate();
    homeButton_->isVisible = false;
  }
}

void GameScene::onOverlayClosed() {
  if (usesMultitouch) setMultitouch(true);
  if (homeButton_) {
    homeButton_->activate();
    homeButton_->isVisible = true;
  }
  if (bannerOnOverlayClosed && app().AdsController) app().AdsController->showBanner();
}

void GameScene::openMidGame(OverlayParams params) {
  if (leaving_) return;
  pf::scenes().openOverlay(SceneMidGame::kName, pf::Effect::Fade, 200, false, std::any(std::move(params)));
}

size_t GameScene::pendingTimerCount() const {
  return std::count_if(pendingTimers_.begin(), pendingTimers_.end(),
                       [](pf::TimerHandle h) { return pf::timers().active(h); });
}

size_t GameScene::fadingCount() const {
  // Finished fades leave empty slots behind, so the size of the vector would count too many.
  return std::count_if(fadingObjects_.begin(), fadingObjects_.end(), [](const Fading& f) { return f.obj != nullptr; });
}

void GameScene::makeHomeButton(double x, double y, HomeButtonSize size) {
  // A second call replaces the button instead of stacking another on top.
  if (homeButton_) homeButton_->remove();
  homeButton_ = ButtonBuy::create("gfx/main_menu/home.png", size.width, size.height, goHome, size.scale);
  homeButton_->setPosition(x, y);
  if (view()) view()->insert(homeButton_);
}

pf::TimerHandle GameScene::later(double ms, std::function<void()> fn, int iterations) {
  // Finished timers are dropped only when a new one is added, which is why pendingTimerCount asks
  // about each handle instead of taking the size.
  std::erase_if(pendingTimers_, [](pf::TimerHandle h) { return !pf::timers().active(h); });
  pf::TimerHandle h = pf::timers().performWithDelay(ms, std::move(fn), iterations, view());
  if (h) pendingTimers_.push_back(h);
  return h;
}

// The handle comes by value, so the caller's copy keeps its number, unlike with stopAnimation and
// stopListening, which zero it.
void GameScene::cancelTimer(pf::TimerHandle h) {
  pf::timers().cancel(h);
  std::erase(pendingTimers_, h);
}

void GameScene::cancelPendingTimers() {
  auto timers = std::move(pendingTimers_);
  pendingTimers_.clear();
  for (pf::TimerHandle h : timers) pf::timers().cancel(h);
}

pf::TransitionHandle GameScene::animate(const pf::ObjectPtr& obj, const pf::Props& target, pf::TweenOptions opt) {
  std::erase_if(animations_, [](pf::TransitionHandle h) { return !pf::transitions().active(h); });
  pf::TransitionHandle h = pf::transitions().to(obj, target, std::move(opt));
  if (h) animations_.push_back(h);
  return h;
}

void GameScene::stopAnimation(pf::TransitionHandle& h) {
  if (h) pf::transitions().cancel(h);
  std::erase(animations_, h);
  h = 0;
}

// Sets no starting alpha: for a fade from nothing the caller puts it at 0 first. The object must
// not be null, whereas disappear accepts null.
pf::TransitionHandle GameScene::appear(const pf::ObjectPtr& obj, double delayMs, double alpha) {
  obj->isVisible = true;
  return animate(obj, pf::Props{}.alpha(alpha), {.time = appearMs, .delay = delayMs});
}

void GameScene::disappear(const pf::ObjectPtr& obj, double delayMs) {
  if (!obj || obj->removed()) return;
  // Slots are emptied and reused, not erased, because running fades hold their index. With fades
  // in 0, 1 and 2, once 1 ends the next object takes slot 1 and the others keep theirs.
  auto slot = std::find_if(fadingObjects_.begin(), fadingObjects_.end(), [](const Fading& f) { return !f.obj; });
  if (slot == fadingObjects_.end()) slot = fadingObjects_.insert(fadingObjects_.end(), Fading{});
  size_t index = static_cast<size_t>(slot - fadingObjects_.begin());
  // An appear still running would otherwise work on the same alpha as the fade.
  pf::transitions().cancelAll(obj.get());
  pf::TweenOptions opt;
  opt.time = disappearMs;
  opt.delay = delayMs;
  // The slot owns the object during the fade; the callback holds it weakly so as not to prolong
  // its life.
  std::weak_ptr<pf::DisplayObject> weak = obj;
  opt.onComplete = [this, index, weak] {
    auto o = weak.lock();
    // The slot may be gone after cancelFading or belong to another object by now, so both the
    // index and the object are checked.
    if (index < fadingObjects_.size() && fadingObjects_[index].obj == o) fadingObjects_[index] = {};
    if (o) removeFaded(o);
  };
  slot->obj = obj;
  slot->fade = pf::transitions().to(obj, pf::Props{}.alpha(0), std::move(opt));
}

void GameScene::cancelFading() {
  auto fading = std::move(fadingObjects_);
  fadingObjects_.clear();
  for (auto& f : fading) {
    if (!f.obj) continue;
    pf::transitions().cancel(f.fade);
    removeFaded(f.obj);
  }
}

pf::ListenerId GameScene::listenToScreen(pf::TouchListener fn) {
  pf::ListenerId id = pf::input().addScreenListener(std::move(fn));
  if (id) screenListeners_.push_back(id);
  return id;
}

void GameScene::stopListening(pf::ListenerId& id) {
  // With no engine left there is nothing to unregister from, but the scene's own list and the
  // caller's id are still cleared.
  if (id && pf::Engine::current()) pf::input().removeScreenListener(id);
  std::erase(screenListeners_, id);
  id = 0;
}

pf::ListenerId GameScene::onEachFrame(pf::FrameListener fn) {
  pf::ListenerId id = pf::engine().addEnterFrame(std::move(fn));
  frameListeners_.push_back(id);
  return id;
}

void GameScene::setMultitouch(bool on) {
  if (pf::Engine* e = pf::Engine::current()) e->input().setMultitouch(on);
}

}  // namespace shell
