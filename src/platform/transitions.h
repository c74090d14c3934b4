#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/display_object.h"
#include "platform/easing.h"
#include "platform/scope.h"

namespace pf {

using TransitionHandle = uint64_t;

// The properties a transition moves; unset ones are left alone.
struct Props {
  std::array<std::optional<double>, static_cast<size_t>(Prop::Count)> v;
  Props& set(Prop p, double value) {
    v[static_cast<size_t>(p)] = value;
    return *this;
  }
  Props& x(double a) { return set(Prop::X, a); }
  Props& y(double a) { return set(Prop::Y, a); }
  Props& xScale(double a) { return set(Prop::XScale, a); }
  Props& yScale(double a) { return set(Prop::YScale, a); }
  Props& scale(double a) { return set(Prop::XScale, a).set(Prop::YScale, a); }
  Props& rotation(double a) { return set(Prop::Rotation, a); }
  Props& alpha(double a) { return set(Prop::Alpha, a); }
  Props& width(double a) { return set(Prop::Width, a); }
  Props& height(double a) { return set(Prop::Height, a); }
  Props& strokeWidth(double a) { return set(Prop::StrokeWidth, a); }
};

struct TweenOptions {
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  std::function<void()> onComplete;
};

// A transition belongs to the scope current when it starts (platform/scope.h): its onComplete runs in
// that scope, it stops where it is when the scope ends, and none starts in an ended scope (0).
class Transitions {
 public:
  // Animates from the object's values (taken when the delay ends) to the given ones.
  TransitionHandle to(const ObjectPtr& obj, const Props& target, TweenOptions opt);
  // Animates from the given values to the object's values (taken when the delay ends).
  TransitionHandle from(const ObjectPtr& obj, const Props& start, TweenOptions opt);
  // Leaves the properties where they are; a finished or unknown handle does nothing.
  bool cancel(TransitionHandle h);
  void cancelAll(const DisplayObject* obj);
  void cancelScope(ScopeId scope);
  size_t count() const { return running_.size(); }
  size_t countFor(const DisplayObject* obj) const;

  void setNow(double nowMs) { now_ = nowMs; }
  void update(double nowMs);
  // When update() next moves something: the current time while one runs, the end of the first delay
  // while all wait, infinity when none is left.
  double nextDueMs() const;

 private:
  struct Running {
    std::weak_ptr<DisplayObject> obj;
    const DisplayObject* raw;
    Props given;
    bool isFrom;
    TweenOptions opt;
    double begin;  // when the delay ends
    bool started = false;
    ScopeId scope = kAppScope;
    std::array<double, static_cast<size_t>(Prop::Count)> a{}, b{};
  };
  TransitionHandle add(const ObjectPtr& obj, const Props& p, TweenOptions opt, bool isFrom);
  static void start(Running& r, DisplayObject& o);
  std::map<TransitionHandle, Running> running_;
  TransitionHandle next_ = 1;
  double now_ = 0;
};

}  // namespace pf
