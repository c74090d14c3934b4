/*
 * Registers the music scene with a factory creating it, and then the puzzle scene.
 */
#include <memory>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "views/scene_music.h"
#include "views/views.h"

namespace views {

void registerMusicScene() {
  pf::scenes().registerScene("views.SceneMusic", [] { return std::make_shared<SceneMusic>(); });
  pieces::registerPuzzleScene();
}

}  // namespace views
