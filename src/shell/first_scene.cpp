#include "shell/first_scene.h"

namespace shell {

std::string firstSceneName() { return "SceneMainMenu"; }

}  // namespace shell
