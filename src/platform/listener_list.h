#pragma once
#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/fault_guard.h"
#include "platform/scope.h"

namespace pf {

using ListenerId = uint64_t;

// Listeners in the order they were added. Dispatch walks a snapshot and skips any listener removed on
// the way, so a listener may add or remove listeners, itself included. Each listener belongs to the scope
// current when it was added (platform/scope.h) and runs in it; one added in an ended scope is dropped.
template <class Fn>
class ListenerList {
 public:
  // kind names the listeners in the console line of a failure ("frame listener").
  explicit ListenerList(const char* kind) : kind_(kind) {}
  ListenerId add(Fn f) {
    ListenerId id = next_++;
    const ScopeId scope = currentScope();
    if (scopeLive(scope)) items_.push_back({id, scope, std::move(f)});
    return id;
  }
  void remove(ListenerId id) {
    std::erase_if(items_, [id](const Item& i) { return i.id == id; });
  }
  void dropScope(ScopeId scope) {
    std::erase_if(items_, [scope](const Item& i) { return i.scope == scope; });
  }
  size_t size() const { return items_.size(); }

  // Listeners that return bool consume the event: dispatch stops at the first that returns true.
  template <class... Args>
  bool dispatch(Args&&... args) {
    auto snapshot = items_;
    for (auto& item : snapshot) {
      if (!live(item.id)) continue;
      InScope in(item.scope);
      if constexpr (std::is_same_v<std::invoke_result_t<Fn&, Args...>, bool>) {
        if (guard(kind_, [&] { return item.fn(args...); })) return true;
      } else {
        guard(kind_, [&] { item.fn(args...); });
      }
    }
    return false;
  }

 private:
  struct Item {
    ListenerId id;
    ScopeId scope;
    Fn fn;
  };
  bool live(ListenerId id) const {
    return std::any_of(items_.begin(), items_.end(), [id](const Item& i) { return i.id == id; });
  }
  const char* kind_;
  std::vector<Item> items_;
  ListenerId next_ = 1;
};

}  // namespace pf
