#include "shell/back_key.h"

#include <exception>

#include "platform/log.h"
#include "shell/app_state.h"

namespace shell {

bool onBackKey(const pf::KeyEvent& event) {
  if (event.keyName != "back" || event.phase != "up") return false;
  // A copy runs, so that an action that clears or refills the slot does not destroy itself mid-call.
  std::function<void()> action = app().backButtonCallback;
  if (!action) return true;
  try {
    action();
  } catch (const std::exception& e) {
    pf::log(std::string("back key: the action failed: ") + e.what());
  } catch (...) {
    pf::log("back key: the action failed");
  }
  // Emptied after the call, so a filling made by the action itself is lost.
  app().backButtonCallback = nullptr;
  return true;
}

}  // namespace shell
