#pragma once
#include <cstdint>
#include <functional>
#include <map>

namespace pf {

using TimerHandle = uint64_t;

// Timers run on frames: a timer fires in the first frame at or after its due time, and a period shorter
// than a frame fires several times in one frame.
class Timers {
 public:
  // iterations: how many times it fires; 0 or less means forever.
  TimerHandle performWithDelay(double delayMs, std::function<void()> fn, int iterations = 1);
  // Cancelling a finished or unknown handle does nothing; returns whether a timer was stopped.
  bool cancel(TimerHandle h);
  bool active(TimerHandle h) const { return timers_.count(h) != 0; }
  size_t count() const { return timers_.size(); }
  void cancelAll() { timers_.clear(); }

  void setNow(double nowMs) { now_ = nowMs; }
  void update(double nowMs);
  // When the first timer is due; infinity when none runs.
  double nextDueMs() const;

 private:
  struct Timer {
    double period, due;
    int remaining;  // <= 0: forever
    std::function<void()> fn;
  };
  std::map<TimerHandle, Timer> timers_;
  TimerHandle next_ = 1;
  double now_ = 0;
};

}  // namespace pf
