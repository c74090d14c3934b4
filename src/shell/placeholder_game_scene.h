#pragma once
#include <memory>
#include <string>

#include "platform/text.h"
#include "shell/game_scene.h"

namespace shell {

// Stands in for a game whose scene is not written yet: the game's name and the home button, with the
// back key and home button working as in every game.
class PlaceholderGameScene : public GameScene {
 public:
  explicit PlaceholderGameScene(GameKey key) : GameScene(key) {}

  void onCreate() override;
  void onDestroy() override;

  // "Shapes 2" for "shapes2".
  static std::string title(GameKey key);

 private:
  std::shared_ptr<pf::TextObject> shadow_, title_;
};

// Registers a placeholder under the scene name of every game that has no scene registered yet, so that
// each game's own registration, before or after this, wins.
void registerPlaceholderGames();

}  // namespace shell
