/*
 * Ties the names of the shell's screens to functions that make them, for the scene manager to
 * call. Each call of such a function returns a new scene object; the mid-game screen is registered
 * through a function of its own.
 */
#include "shell/shell_scenes.h"

#include <memory>

#include "platform/engine.h"
#include "shell/parental_popup.h"
#include "shell/scene_main_menu.h"
#include "shell/scene_mid_game.h"
#include "shell/scene_more_apps.h"
#include "shell/scene_parent_zone.h"

namespace shell {

void registerShellScenes() {
  pf::SceneManager& scenes = pf::scenes();
  scenes.registerScene(SceneMainMenu::kName, [] { return std::make_shared<SceneMainMenu>(); });
  scenes.registerScene(ParentalPopup::kName, [] { return std::make_shared<ParentalPopup>(); });
  scenes.registerScene(SceneMoreApps::kName, [] { return std::make_shared<SceneMoreApps>(); });
  scenes.registerScene(SceneParentZone::kName, [] { return std::make_shared<SceneParentZone>(); });
  registerMidGameScene();
}

}  // namespace shell
