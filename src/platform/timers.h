#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/scope.h"

namespace pf {

class DisplayObject;
using TimerHandle = uint64_t;

// Timers run on frames: a timer fires in the first frame at or after its due time, and a period shorter
// than a frame fires several times in one frame.
class Timers {
 public:
  // iterations: how many times it fires; 0 or less means forever. A timer with an owner dies with it:
  // it is cancelled when the owner is removed. A timer also belongs to the scope current when it is
  // made (platform/scope.h): it fires in that scope, dies when the scope ends, and none is made in an
  // ended scope (0).
  TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1,
                               const std::shared_ptr<DisplayObject>& owner = nullptr);
  // Cancelling a finished or unknown handle does nothing; returns whether a timer was stopped.
  bool cancel(TimerHandle h);
  bool active(TimerHandle h) const { return timers_.count(h) != 0; }
  size_t count() const { return timers_.size(); }
  size_t countOwnedBy(const DisplayObject* owner) const;
  void cancelOwnedBy(const DisplayObject* owner);
  void cancelScope(ScopeId scope);
  void cancelAll();

  void setNow(double nowMs) { now_ = nowMs; }
  void update(double nowMs);
  // When the first timer is due; infinity when none runs.
  double nextDueMs() const;

 private:
  struct Timer {
    double period, due;
    int remaining;  // <= 0: forever
    std::function<void()> fn;
    const DisplayObject* owner = nullptr;
    std::weak_ptr<DisplayObject> ownerRef{};
    ScopeId scope = kAppScope;
  };
  void erase(std::map<TimerHandle, Timer>::iterator it);
  bool ownerGone(const Timer& t) const;

  std::map<TimerHandle, Timer> timers_;
  std::unordered_map<const DisplayObject*, std::vector<TimerHandle>> byOwner_;
  TimerHandle next_ = 1;
  double now_ = 0;
};

}  // namespace pf
