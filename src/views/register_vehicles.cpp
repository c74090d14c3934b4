/*
 * Registers the vehicles scene, a picture game made from the vehicles member, together with the
 * puzzle scene.
 */
#include <memory>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "views/picture_game_scene.h"
#include "views/views.h"

namespace views {

void registerVehiclesScene() {
  pf::scenes().registerScene("views.SceneVehicles", [] { return std::make_shared<PictureGameScene>(vehiclesMember()); });
  pieces::registerPuzzleScene();
}

}  // namespace views
