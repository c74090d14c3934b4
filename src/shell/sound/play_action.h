#pragma once
#include <functional>
#include <utility>

namespace shell {
inline namespace sound {

// A play that takes nothing and ignores whatever it is called with, so that it can be handed as it
// stands to a timer, a transition's end or any other callback.
class PlayAction {
 public:
  PlayAction() = default;
  explicit PlayAction(std::function<void()> fn) : fn_(std::move(fn)) {}

  template <class... Args>
  void operator()(Args&&...) const {
    if (fn_) fn_();
  }

 private:
  std::function<void()> fn_;
};

}  // namespace sound
}  // namespace shell
