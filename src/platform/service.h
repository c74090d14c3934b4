#pragma once

namespace pf {

// A platform service that the engine pumps once a frame, on the main loop, before timers run.
// Callbacks of a service (completion notices, advert responses, text input) are delivered from update().
class Service {
 public:
  virtual ~Service() = default;
  virtual void update(double nowMs) {}
};

}  // namespace pf
