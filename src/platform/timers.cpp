#include "platform/timers.h"

#include <limits>
#include <vector>

namespace pf {

namespace {
constexpr double kEpsilon = 1e-6;
}

TimerHandle Timers::performWithDelay(double delayMs, std::function<void()> fn, int iterations) {
  TimerHandle h = next_++;
  double period = delayMs < 0 ? 0 : delayMs;
  timers_[h] = Timer{period, now_ + period, iterations <= 0 ? 0 : iterations, std::move(fn)};
  return h;
}

double Timers::nextDueMs() const {
  double first = std::numeric_limits<double>::infinity();
  for (auto& [h, t] : timers_) first = std::min(first, t.due);
  return first;
}

bool Timers::cancel(TimerHandle h) { return timers_.erase(h) != 0; }

void Timers::update(double nowMs) {
  now_ = nowMs;
  std::vector<TimerHandle> due;
  for (auto& [h, t] : timers_)
    if (t.due <= nowMs + kEpsilon) due.push_back(h);
  for (TimerHandle h : due) {
    // A callback may cancel this timer or any other, so look it up again before every firing.
    for (;;) {
      auto it = timers_.find(h);
      if (it == timers_.end() || it->second.due > nowMs + kEpsilon) break;
      Timer& t = it->second;
      bool last = t.remaining == 1;
      auto fn = t.fn;
      if (last) timers_.erase(it);
      else {
        if (t.remaining > 1) --t.remaining;
        // A zero period fires once a frame.
        t.due = t.period > 0 ? t.due + t.period : nowMs + kEpsilon * 2 + 1;
      }
      if (fn) fn();
      if (last) break;
    }
  }
}

}  // namespace pf
