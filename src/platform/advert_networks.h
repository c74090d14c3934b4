#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/advert_service.h"

namespace pf {

// The part both advert backends share: the listener of each initialised provider, the current one,
// and answers waiting for their time.
class AdvertNetworks {
 public:
  // False (and a console line) for a provider other than "iads" and "admob".
  bool init(const std::string& provider, AdvertListener listener);
  // False (and a console line) for a provider that was not initialised.
  bool setCurrent(const std::string& provider);
  const std::string& current() const { return current_; }
  bool initialised(const std::string& provider) const { return listeners_.count(provider) > 0; }

  // The answer reaches the provider's listener at the first deliver() whose time is dueMs or later,
  // but never at a deliver() that is already running.
  void post(AdvertEvent event, double dueMs);
  void deliver(double nowMs);
  // When the first answer is due; infinity when none waits.
  double nextDueMs() const;

 private:
  struct Pending {
    AdvertEvent event;
    double dueMs;
    uint64_t order;
  };
  std::map<std::string, AdvertListener> listeners_;
  std::string current_;
  std::vector<Pending> pending_;
  uint64_t nextOrder_ = 0;
};

}  // namespace pf
