#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/fault_guard.h"

namespace pf {

using ListenerId = uint64_t;

// Listeners in the order they were added. Dispatch walks a snapshot and skips any listener removed on
// the way, so a listener may add or remove listeners, itself included.
template <class Fn>
class ListenerList {
 public:
  // kind names the listeners in the console line of a failure ("frame listener").
  explicit ListenerList(const char* kind) : kind_(kind) {}
  ListenerId add(Fn f) {
    ListenerId id = next_++;
    items_.emplace_back(id, std::move(f));
    return id;
  }
  void remove(ListenerId id) {
    std::erase_if(items_, [id](const auto& p) { return p.first == id; });
  }
  size_t size() const { return items_.size(); }

  // Listeners that return bool consume the event: dispatch stops at the first that returns true.
  template <class... Args>
  bool dispatch(Args&&... args) {
    auto snapshot = items_;
    for (auto& [id, fn] : snapshot) {
      if (!live(id)) continue;
      if constexpr (std::is_same_v<std::invoke_result_t<Fn&, Args...>, bool>) {
        if (guard(kind_, [&] { return fn(args...); })) return true;
      } else {
        guard(kind_, [&] { fn(args...); });
      }
    }
    return false;
  }

 private:
  bool live(ListenerId id) const {
    return std::any_of(items_.begin(), items_.end(), [id](const auto& p) { return p.first == id; });
  }
  const char* kind_;
  std::vector<std::pair<ListenerId, Fn>> items_;
  ListenerId next_ = 1;
};

}  // namespace pf
