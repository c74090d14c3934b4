/*
 * Registers the colours scene under its own name, with a factory creating it.
 */
#include "platform/engine.h"
#include "views/scene_colors.h"
#include "views/views.h"

namespace views {

void registerColorsScene() {
  pf::scenes().registerScene(SceneColors::kName, [] { return std::make_shared<SceneColors>(); });
}

}  // namespace views
