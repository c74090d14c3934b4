#pragma once
#include <functional>
#include <memory>

#include "platform/display_object.h"
#include "platform/easing.h"
#include "platform/input.h"

namespace pf {

class Engine;

struct ValueTweenOptions {
  double time = 1;  // seconds
  Easing easing = Easing::Linear;
  std::function<void()> onComplete = nullptr;
};

// Moves one numeric value a frame at a time from where it is now to a target, on the engine's
// per-frame listeners. Unlike a transition it can be paused; it stops, without its onComplete, as soon
// as the object it works on is removed.
class ValueTween : public std::enable_shared_from_this<ValueTween> {
 public:
  using Getter = std::function<double()>;
  using Setter = std::function<void(double)>;

  // Tweens a property of the object.
  static std::shared_ptr<ValueTween> to(const ObjectPtr& obj, Prop prop, double target, ValueTweenOptions opt);
  // Tweens whatever the getter and setter reach; when owner is given, its removal stops the tween.
  static std::shared_ptr<ValueTween> to(const ObjectPtr& owner, Getter get, Setter set, double target,
                                        ValueTweenOptions opt);

  // While paused the value holds and the tween's time does not run.
  void pause();
  void resume();
  // Leaves the value where it is; onComplete is not called. Safe on a finished tween.
  void cancel();

  bool paused() const { return paused_; }
  bool running() const { return listener_ != 0; }
  // Time the tween has run, in seconds, pauses not counted.
  double elapsed() const { return elapsedMs_ / 1000; }

  ValueTween(const ValueTween&) = delete;
  ValueTween& operator=(const ValueTween&) = delete;

 private:
  ValueTween() = default;
  void begin(ValueTweenOptions opt, double target);
  void frame(double nowMs);
  void stop();

  std::weak_ptr<DisplayObject> owner_;
  bool hasOwner_ = false;
  Getter get_;
  Setter set_;
  double from_ = 0, to_ = 0, durationMs_ = 0;
  Easing easing_ = Easing::Linear;
  std::function<void()> onComplete_;
  double elapsedMs_ = 0, lastMs_ = 0;
  bool paused_ = false;
  Engine* engine_ = nullptr;
  ListenerId listener_ = 0;
};

}  // namespace pf
