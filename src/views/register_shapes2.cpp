/*
 * Registers the second shapes scene with a factory that creates it, and then the puzzle scene.
 */
#include <memory>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "views/scene_shapes2.h"
#include "views/views.h"

namespace views {

void registerShapes2Scene() {
  pf::scenes().registerScene("views.SceneShapes2", [] { return std::make_shared<SceneShapes2>(); });
  pieces::registerPuzzleScene();
}

}  // namespace views
