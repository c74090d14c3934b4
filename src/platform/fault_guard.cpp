/*
 * Counts, logs and passes on failures of app callbacks, keeping the counter and the hook in
 * function-local statics that exist from first use.
 */
#include "platform/fault_guard.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace pf {

namespace {
unsigned long& count() {
  static unsigned long n = 0;
  return n;
}
std::function<void(const std::string&)>& hook() {
  static std::function<void(const std::string&)> h;
  return h;
}
}  // namespace

void reportFault(const char* kind, const char* what) noexcept {
  // An exception leaving a noexcept function would terminate the program, so a throwing hook or
  // log is swallowed here.
  try {
    ++count();
    std::string line = std::string(kind) + " failed";
    if (Engine* e = Engine::current()) {
      const std::string& scene = e->scenes().currentSceneName();
      if (!scene.empty()) line += " in " + scene;
    }
    if (what) line += std::string(": ") + what;
    log(line);
    // Calls a copy, so a hook may replace itself while running.
    if (auto h = hook()) h(line);
  } catch (...) {
  }
}

unsigned long faultCount() { return count(); }

void setFaultHook(std::function<void(const std::string&)> h) { hook() = std::move(h); }

}  // namespace pf
