/*
 * Keeps timers in a map by handle and fires the due ones when update() brings the frame's time.
 * Handles grow from 1, so 0 can mean that no timer was made. The index byOwner_ lists each owner's
 * handles and has to change together with the map, which is why single removals go through
 * erase(). Time is whatever update() or setNow() last stored.
 */
#include "platform/timers.h"

#include <algorithm>
#include <limits>

#include "platform/display_object.h"
#include "platform/fault_guard.h"

namespace pf {

namespace {
constexpr double kEpsilon = 1e-6;
}

TimerHandle Timers::performWithDelay(double delayMs, std::function<void()> fn, int iterations,
                                     const std::shared_ptr<DisplayObject>& owner) {
  // A removed owner would never cancel its timer: nothing starts.
  if (owner && owner->removed()) return 0;
  // Nor would an ended scope.
  if (!scopeLive(currentScope())) return 0;
  TimerHandle h = next_++;
  double period = delayMs < 0 ? 0 : delayMs;
  // The first firing counts from the stored frame time. Any count of 0 or less becomes 0, which
  // never reaches the last-firing test in update().
  Timer t{period, now_ + period, iterations <= 0 ? 0 : iterations, std::move(fn)};
  t.scope = currentScope();
  if (owner) {
    t.owner = owner.get();
    t.ownerRef = owner;
    byOwner_[t.owner].push_back(h);
  }
  timers_.emplace(h, std::move(t));
  return h;
}

double Timers::nextDueMs() const {
  double first = std::numeric_limits<double>::infinity();
  for (auto& [h, t] : timers_) first = std::min(first, t.due);
  return first;
}

void Timers::erase(std::map<TimerHandle, Timer>::iterator it) {
  if (const DisplayObject* o = it->second.owner) {
    auto owned = byOwner_.find(o);
    if (owned != byOwner_.end()) {
      std::erase(owned->second, it->first);
      if (owned->second.empty()) byOwner_.erase(owned);
    }
  }
  timers_.erase(it);
}

bool Timers::cancel(TimerHandle h) {
  auto it = timers_.find(h);
  if (it == timers_.end()) return false;
  erase(it);
  return true;
}

size_t Timers::countOwnedBy(const DisplayObject* owner) const {
  auto it = byOwner_.find(owner);
  return it == byOwner_.end() ? 0 : it->second.size();
}

void Timers::cancelOwnedBy(const DisplayObject* owner) {
  auto it = byOwner_.find(owner);
  if (it == byOwner_.end()) return;
  // The list is moved out and its entry dropped first; going through erase() would edit the list
  // during the walk.
  std::vector<TimerHandle> handles = std::move(it->second);
  byOwner_.erase(it);
  for (TimerHandle h : handles) timers_.erase(h);
}

void Timers::cancelScope(ScopeId scope) {
  for (auto it = timers_.begin(); it != timers_.end();) {
    // Taken before the erase, which invalidates only the erased iterator.
    auto next = std::next(it);
    if (it->second.scope == scope) erase(it);
    it = next;
  }
}

void Timers::cancelAll() {
  timers_.clear();
  byOwner_.clear();
}

bool Timers::ownerGone(const Timer& t) const {
  if (!t.owner) return false;
  auto o = t.ownerRef.lock();
  return !o || o->removed();
}

void Timers::update(double nowMs) {
  now_ = nowMs;
  // Handles are collected first because callbacks may change the map. A timer made by a callback
  // waits for the next update, even with no delay.
  std::vector<TimerHandle> due;
  for (auto& [h, t] : timers_)
    if (t.due <= nowMs + kEpsilon) due.push_back(h);
  for (TimerHandle h : due) {
    // A callback may cancel this timer or any other, so look it up again before every firing.
    for (;;) {
      auto it = timers_.find(h);
      if (it == timers_.end() || it->second.due > nowMs + kEpsilon) break;
      Timer& t = it->second;
      if (ownerGone(t)) {
        erase(it);
        break;
      }
      bool last = t.remaining == 1;
      // A copy, since erasing or cancelling the timer destroys the original, possibly while it
      // runs.
      auto fn = t.fn;
      InScope in(t.scope);
      if (last) erase(it);
      else {
        if (t.remaining > 1) --t.remaining;
        // A zero period fires once a frame.
        t.due = t.period > 0 ? t.due + t.period : nowMs + kEpsilon * 2 + 1;
      }
      if (fn) guard("timer", fn);
      if (last) break;
    }
  }
}

}  // namespace pf
