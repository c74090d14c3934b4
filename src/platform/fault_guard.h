#pragma once
#include <exception>
#include <functional>
#include <string>
#include <type_traits>

namespace pf {

// Every call from the engine into app code goes through guard(): an exception stops there as one
// console line naming the kind of callback and the scene, and the app goes on. A callback that
// returns a value yields its default (a touch listener: not consumed).
void reportFault(const char* kind, const char* what) noexcept;
// How many callbacks have failed in this process.
unsigned long faultCount();
// Called after every reported fault with its console line (tests turn it into a failure).
void setFaultHook(std::function<void(const std::string&)> hook);

template <class F>
auto guard(const char* kind, F&& f) noexcept -> std::invoke_result_t<F&> {
  using R = std::invoke_result_t<F&>;
  try {
    return f();
  } catch (const std::exception& e) {
    reportFault(kind, e.what());
  } catch (...) {
    reportFault(kind, nullptr);
  }
  if constexpr (!std::is_void_v<R>) return R{};
}

}  // namespace pf
