#include "shell/back_key.h"

#include "platform/engine.h"
#include "shell/app_state.h"

namespace shell {

bool onBackKey(const pf::KeyEvent& event) {
  if (event.keyName != "back" || event.phase != "up") return false;
  // A copy runs, so that an action that clears or refills the slot does not destroy itself mid-call.
  std::function<void()> action = app().backButtonCallback;
  if (!action) return true;
  // Emptied after the call (also when it fails), so a filling made by the action itself is lost.
  struct EmptySlot {
    ~EmptySlot() { app().backButtonCallback = nullptr; }
  } emptyAfter;
  // The slot is filled by the screen on show: its action is that screen's code.
  auto shown = pf::scenes().currentScene();
  pf::InScope in(shown ? shown->scope() : pf::kAppScope);
  action();
  return true;
}

}  // namespace shell
