#pragma once
#include <limits>

namespace pf {

// A platform service that the engine pumps once a frame, on the main loop, before timers run.
// Callbacks of a service (completion notices, advert responses, text input) are delivered from update().
class Service {
 public:
  virtual ~Service() = default;
  virtual void update(double nowMs) {}
  // When update() next has something to deliver: a service that overrides update() says when, or
  // leaves this, which asks for every frame. Infinity: only a call or an event from another thread
  // (which wakes the host) can bring news.
  virtual double nextDueMs(double nowMs) const { return nowMs; }
};

}  // namespace pf
