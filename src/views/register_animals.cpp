/*
 * Registers the animals scene, a picture game made from the animals member, together with the
 * puzzle scene.
 */
#include <memory>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "views/picture_game_scene.h"
#include "views/views.h"

namespace views {

void registerAnimalsScene() {
  pf::scenes().registerScene("views.SceneAnimals", [] { return std::make_shared<PictureGameScene>(animalsMember()); });
  pieces::registerPuzzleScene();
}

}  // namespace views
