/*
 * Registers the numbers scene under its own name, with a factory that creates it.
 */
#include <memory>

#include "platform/engine.h"
#include "views/scene_numbers.h"
#include "views/views.h"

namespace views {

void registerNumbersScene() {
  pf::scenes().registerScene(SceneNumbers::kName, [] { return std::make_shared<SceneNumbers>(); });
}

}  // namespace views
