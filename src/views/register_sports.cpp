/*
 * Registers the sports scene, a picture game made from the sports member, together with the puzzle
 * scene.
 */
#include <memory>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "views/picture_game_scene.h"
#include "views/views.h"

namespace views {

void registerSportsScene() {
  pf::scenes().registerScene("views.SceneSports", [] { return std::make_shared<PictureGameScene>(sportsMember()); });
  pieces::registerPuzzleScene();
}

}  // namespace views
