/*
 * Moves object properties along eased runs, computing each value from the frame's time and not
 * from the previous value. add() records a transition, start() captures its end points once the
 * delay is over, and update() picks the run and progress that apply() turns into property values.
 * Objects are held weakly, and entries whose object is gone are dropped at the next update.
 */
#include "platform/transitions.h"

#include <cmath>
#include <limits>
#include <vector>

#include "platform/fault_guard.h"

namespace pf {

namespace {
constexpr double kEpsilon = 1e-6;
}

TransitionHandle Transitions::to(const ObjectPtr& obj, const Props& target, TweenOptions opt) {
  return add(obj, target, std::move(opt), false);
}

TransitionHandle Transitions::from(const ObjectPtr& obj, const Props& startValues, TweenOptions opt) {
  return add(obj, startValues, std::move(opt), true);
}

TransitionHandle Transitions::add(const ObjectPtr& obj, const Props& p, TweenOptions opt, bool isFrom) {
  if (!obj || obj->removed() || !scopeLive(currentScope())) return 0;
  TransitionHandle h = next_++;
  Running r{obj, obj.get(), p, isFrom, std::move(opt), 0};
  r.scope = currentScope();
  r.begin = now_ + std::max(0.0, r.opt.delay);
  // Without a delay the end points are read now, and from() moves the object to its start values
  // at once. Otherwise the first update after the delay does both.
  if (r.opt.delay <= 0) start(r, *obj);
  running_.emplace(h, std::move(r));
  return h;
}

void Transitions::start(Running& r, DisplayObject& o) {
  r.started = true;
  for (size_t i = 0; i < r.given.v.size(); ++i) {
    if (!r.given.v[i]) continue;
    Prop p = static_cast<Prop>(i);
    // Read before setProp() below, because for from() the object's present value is the end point.
    double current = o.getProp(p);
    if (r.isFrom) {
      r.a[i] = *r.given.v[i];
      r.b[i] = current;
      o.setProp(p, r.a[i]);
    } else {
      r.a[i] = current;
      r.b[i] = *r.given.v[i];
    }
    r.low[i] = r.opt.repeatFrom.v[i] ? *r.opt.repeatFrom.v[i] : r.a[i];
  }
}

void Transitions::apply(const Running& r, DisplayObject& o, int64_t run, double p) {
  const bool back = r.opt.yoyo && run % 2 == 1;
  // Near the end the exact end value is set, so easing and rounding leave no remainder.
  const bool atEnd = p >= 1 - kEpsilon;
  for (size_t i = 0; i < r.given.v.size(); ++i) {
    if (!r.given.v[i]) continue;
    const double from = run == 0 ? r.a[i] : r.low[i];
    double v;
    // With b = 2, low = 1.5 and linear easing, run 1 at p = 0.25 gives 1.5 + 0.5 * 0.75 = 1.875.
    if (back) v = atEnd ? from : from + (r.b[i] - from) * ease(r.opt.easing, 1 - p);
    else v = atEnd ? r.b[i] : from + (r.b[i] - from) * ease(r.opt.easing, p);
    o.setProp(static_cast<Prop>(i), v);
  }
}

double Transitions::nextDueMs() const {
  double first = std::numeric_limits<double>::infinity();
  for (auto& [h, r] : running_) first = std::min(first, r.started ? now_ : r.begin);
  return first;
}

bool Transitions::cancel(TransitionHandle h) { return running_.erase(h) != 0; }

void Transitions::cancelAll(const DisplayObject* obj) {
  for (auto it = running_.begin(); it != running_.end();) {
    // The raw pointer is only compared, never followed, so it may belong to an object already
    // destroyed.
    if (it->second.raw == obj) it = running_.erase(it);
    else ++it;
  }
}

void Transitions::cancelScope(ScopeId scope) {
  std::erase_if(running_, [scope](const auto& entry) { return entry.second.scope == scope; });
}

size_t Transitions::countFor(const DisplayObject* obj) const {
  size_t n = 0;
  for (auto& [h, r] : running_)
    if (r.raw == obj) ++n;
  return n;
}

void Transitions::update(double nowMs) {
  now_ = nowMs;
  // A completion callback may add or cancel transitions, so the walk uses a copy of the handles
  // and looks each one up again.
  std::vector<TransitionHandle> handles;
  handles.reserve(running_.size());
  for (auto& [h, r] : running_) handles.push_back(h);
  for (TransitionHandle h : handles) {
    auto it = running_.find(h);
    if (it == running_.end()) continue;
    Running& r = it->second;
    auto obj = r.obj.lock();
    if (!obj || obj->removed()) {
      running_.erase(it);
      continue;
    }
    if (nowMs + kEpsilon < r.begin) continue;
    if (!r.started) start(r, *obj);
    // Index of the last run, counted from 0: repeat 2 gives 2, so three runs. Negative values
    // other than kForever count as 0.
    const int64_t lastRun = r.opt.time <= 0 || r.opt.repeat == 0 ? 0
                            : r.opt.repeat == kForever  ? std::numeric_limits<int64_t>::max()
                                                        : std::max(0, r.opt.repeat);
    // The run the moment falls in, the run before on a boundary.
    const double runs = r.opt.time <= 0 ? 1 : (nowMs - r.begin) / r.opt.time;
    // With time 500, 1000 ms after the delay gives runs = 2, so run 1 at p = 1; 1100 ms gives 2.2,
    // so run 2 at p = 0.2. The outer max keeps the very start, where runs is 0, in run 0.
    int64_t run = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(runs - kEpsilon)) - 1);
    double p = runs - static_cast<double>(run);
    // A late frame can land past the end; it shows the end of the last run.
    if (run > lastRun) {
      run = lastRun;
      p = 1;
    }
    apply(r, *obj, run, p);
    if (run == lastRun && p >= 1 - kEpsilon) {
      // The callback and scope are taken before the erase destroys r. Erasing first also means the
      // callback finds this transition no longer active.
      auto cb = std::move(r.opt.onComplete);
      InScope in(r.scope);
      running_.erase(it);
      if (cb) guard("transition end", cb);
    }
  }
}

}  // namespace pf
