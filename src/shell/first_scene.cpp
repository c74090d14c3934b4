/*
 * Takes the name from SceneMainMenu itself, so the two cannot differ.
 */
#include "shell/first_scene.h"

#include "shell/scene_main_menu.h"

namespace shell {

std::string firstSceneName() { return SceneMainMenu::kName; }

}  // namespace shell
