#include "shell/go_home.h"

#include "platform/engine.h"

namespace shell {

void goHome() { pf::scenes().changeScene("SceneMainMenu", pf::Effect::Fade, 200); }

}  // namespace shell
