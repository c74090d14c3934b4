/*
 * Drives one value from its current reading to a target through a getter and a setter. begin()
 * reads the start value and registers a frame listener, frame() adds up unpaused time and sets the
 * eased value, and stop() ends every running tween, whether finished, cancelled or orphaned. A
 * nonzero listener_ is what marks a tween as running.
 */
#include "platform/value_tween.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/fault_guard.h"

namespace pf {

namespace {
constexpr double kEpsilon = 1e-9;
}

std::shared_ptr<ValueTween> ValueTween::to(const ObjectPtr& obj, Prop prop, double target, ValueTweenOptions opt) {
  std::weak_ptr<DisplayObject> weak = obj;
  // Both closures hold the object weakly, so the tween does not prolong its life.
  auto get = [weak, prop] {
    auto o = weak.lock();
    return o ? o->getProp(prop) : 0.0;
  };
  auto set = [weak, prop](double v) {
    if (auto o = weak.lock()) o->setProp(prop, v);
  };
  if (!obj) return std::shared_ptr<ValueTween>(new ValueTween());  // never runs
  return to(obj, get, set, target, std::move(opt));
}

std::shared_ptr<ValueTween> ValueTween::to(const ObjectPtr& owner, Getter get, Setter set, double target,
                                           ValueTweenOptions opt) {
  auto t = std::shared_ptr<ValueTween>(new ValueTween());
  t->owner_ = owner;
  // An expired owner_ looks the same as one never given; this flag tells them apart.
  t->hasOwner_ = static_cast<bool>(owner);
  t->get_ = std::move(get);
  t->set_ = std::move(set);
  // Not done in the constructor, because shared_from_this() needs a shared pointer that already
  // owns the tween.
  t->begin(std::move(opt), target);
  return t;
}

void ValueTween::begin(ValueTweenOptions opt, double target) {
  Engine* e = Engine::current();
  if (!e || !get_ || !set_) return;
  if (hasOwner_) {
    auto o = owner_.lock();
    if (!o || o->removed()) return;
  }
  to_ = target;
  durationMs_ = std::max(0.0, opt.time) * 1000;
  easing_ = opt.easing;
  onComplete_ = std::move(opt.onComplete);
  guard("value tween", [&] { from_ = get_(); });
  engine_ = e;
  lastMs_ = e->now();
  // The engine's listener keeps the tween alive until it ends, whether or not the caller keeps it.
  auto self = shared_from_this();
  listener_ = e->addEnterFrame([self](double nowMs) { self->frame(nowMs); });
}

void ValueTween::frame(double nowMs) {
  if (!running()) return;
  auto keep = shared_from_this();  // stop() drops the engine's reference
  if (hasOwner_) {
    auto o = owner_.lock();
    if (!o || o->removed()) {
      stop();
      return;
    }
  }
  double dt = nowMs - lastMs_;
  // Updated even while paused, so that the paused time is not added in one jump after resume().
  lastMs_ = nowMs;
  if (paused_) return;
  elapsedMs_ += std::max(0.0, dt);
  double p = durationMs_ <= 0 ? 1 : elapsedMs_ / durationMs_;
  if (p < 1 - kEpsilon) {
    double k = ease(easing_, p);
    guard("value tween", [&] { set_(from_ + (to_ - from_) * k); });
    return;
  }
  guard("value tween", [&] { set_(to_); });
  // Taken out first because stop() clears onComplete_. If the setter has just cancelled the tween,
  // it is already empty and no completion runs.
  auto done = std::move(onComplete_);
  stop();
  if (done) guard("value tween completion", done);
}

void ValueTween::pause() {
  if (running()) paused_ = true;
}

void ValueTween::resume() { paused_ = false; }

void ValueTween::cancel() { stop(); }

void ValueTween::stop() {
  if (listener_ == 0) return;
  ListenerId id = listener_;
  listener_ = 0;
  onComplete_ = nullptr;
  // Compared before use, so an engine that is no longer current is not touched.
  if (Engine::current() == engine_) engine_->removeEnterFrame(id);
  engine_ = nullptr;
}

}  // namespace pf
