/*
 * Keeps one listener per provider and a queue of answers with due times. post() only queues;
 * deliver() takes out what is due and calls the listeners, each under guard().
 */
#include "platform/advert_networks.h"

#include <limits>

#include <algorithm>
#include <exception>

#include "platform/fault_guard.h"
#include "platform/log.h"

namespace pf {

bool AdvertNetworks::init(const std::string& provider, AdvertListener listener) {
  if (!AdvertService::knownProvider(provider)) {
    log("adverts: unknown provider \"" + provider + "\"");
    return false;
  }
  // A second init for the same provider replaces its listener.
  listeners_[provider] = std::move(listener);
  return true;
}

bool AdvertNetworks::setCurrent(const std::string& provider) {
  if (!initialised(provider)) {
    log("adverts: provider \"" + provider + "\" is not initialised");
    return false;
  }
  current_ = provider;
  return true;
}

void AdvertNetworks::post(AdvertEvent event, double dueMs) {
  pending_.push_back({std::move(event), dueMs, nextOrder_++});
}

double AdvertNetworks::nextDueMs() const {
  double first = std::numeric_limits<double>::infinity();
  for (const Pending& p : pending_) first = std::min(first, p.dueMs);
  return first;
}

void AdvertNetworks::deliver(double nowMs) {
  std::vector<Pending> due;
  // At 100, answers due at 50 and 100 move out and one due at 150 stays. They leave pending_
  // before any listener runs, so a listener may post() without disturbing the loop.
  auto split = std::stable_partition(pending_.begin(), pending_.end(),
                                     [&](const Pending& p) { return p.dueMs > nowMs; });
  due.assign(std::make_move_iterator(split), std::make_move_iterator(pending_.end()));
  pending_.erase(split, pending_.end());
  // Earliest first; equal times keep the order of posting.
  std::sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
    return a.dueMs != b.dueMs ? a.dueMs < b.dueMs : a.order < b.order;
  });
  for (auto& p : due) {
    auto it = listeners_.find(p.event.provider);
    // An answer without a listener is dropped, not kept.
    if (it == listeners_.end() || !it->second) continue;
    // A copy: the listener may init its provider again and replace itself.
    AdvertListener listener = it->second;
    guard("advert listener", [&] { listener(p.event); });
  }
}

}  // namespace pf
