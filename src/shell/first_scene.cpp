#include "shell/first_scene.h"

namespace shell {

// The demo scene until the main menu exists.
std::string firstSceneName() { return "SceneDemo"; }

}  // namespace shell
