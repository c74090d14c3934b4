#pragma once
#include "views/picture_game_scene.h"

namespace views {

// The shapes2 game: its intro cards and shape prompts come in through the hooks of the form.
class SceneShapes2 : public PictureGameScene {
 public:
  SceneShapes2() : PictureGameScene(shapes2Member()) {}
};

}  // namespace views
