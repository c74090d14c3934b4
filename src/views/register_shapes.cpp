/*
 * Registers the shapes scene under its own name, with a factory that creates it.
 */
#include <memory>

#include "platform/engine.h"
#include "views/scene_shapes.h"
#include "views/views.h"

namespace views {

void registerShapesScene() {
  pf::scenes().registerScene(SceneShapes::kName, [] { return std::make_shared<SceneShapes>(); });
}

}  // namespace views
