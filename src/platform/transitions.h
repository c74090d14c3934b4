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

// TweenOptions::repeat for a transition that runs until it is cancelled, its object removed or its
// scope ended.
constexpr int kForever = -1;

struct TweenOptions {
  double time = 500;
  double delay = 0;
  Easing easing = Easing::Linear;
  // Runs once, after the last run.
  std::function<void()> onComplete{};
  // How many more runs follow the first (kForever: no end). Run k spans [k time, (k + 1) time] from the
  // end of the delay on the clock, whatever the frames, so that runs never drift; a frame on a boundary
  // shows the end of the run before it. A transition of no time runs once.
  int repeat = 0;
  // Every second run goes back, along the easing reversed in time.
  bool yoyo = false;
  // Where the runs after the first start (or, with yoyo, go back to) for the properties it sets,
  // instead of the start values: a pulse that leaves its resting size for a band beside it.
  Props repeatFrom{};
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
  bool active(TransitionHandle h) const { return running_.count(h) != 0; }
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
    // a: start values, b: end values, low: where the runs after the first start.
    std::array<double, static_cast<size_t>(Prop::Count)> a{}, b{}, low{};
  };
  TransitionHandle add(const ObjectPtr& obj, const Props& p, TweenOptions opt, bool isFrom);
  static void start(Running& r, DisplayObject& o);
  // Sets the values of run `run` at progress p in [0, 1].
  static void apply(const Running& r, DisplayObject& o, int64_t run, double p);
  std::map<TransitionHandle, Running> running_;
  TransitionHandle next_ = 1;
  double now_ = 0;
};

}  // namespace pf
