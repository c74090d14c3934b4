#pragma once
#include "views/picture_game_scene.h"

namespace views {

// The music game: the notes that rise over a touched instrument come in through the hooks of the form.
class SceneMusic : public PictureGameScene {
 public:
  SceneMusic() : PictureGameScene(musicMember()) {}
};

}  // namespace views
