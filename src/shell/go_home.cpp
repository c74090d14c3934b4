/*
 * Takes no arguments, so buttons and the back-key slot can hold it directly.
 */
#include "shell/go_home.h"

#include "platform/engine.h"
#include "shell/scene_main_menu.h"

namespace shell {

void goHome() { pf::scenes().changeScene(SceneMainMenu::kName, pf::Effect::Fade, 200); }

}  // namespace shell
