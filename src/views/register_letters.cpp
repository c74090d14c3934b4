/*
 * Registers the letters scene under its own name, with a factory creating it.
 */
#include "platform/engine.h"
#include "views/scene_letters.h"
#include "views/views.h"

namespace views {

void registerLettersScene() {
  pf::scenes().registerScene(SceneLetters::kName, [] { return std::make_shared<SceneLetters>(); });
}

}  // namespace views
