#pragma once
#include <array>
#include <string>
#include <string_view>

#include "shell/game_progress.h"

namespace shell {

// The menu's shelf, left to right.
inline constexpr std::array<GameKey, 10> kShelfOrder{GameKey::tracing, GameKey::letters, GameKey::numbers,
                                                     GameKey::colors,  GameKey::shapes,  GameKey::sports,
                                                     GameKey::vehicles, GameKey::shapes2, GameKey::music,
                                                     GameKey::animals};

// The scene a game runs in: "views.Scene" and the key with its first letter in capitals
// ("views.SceneShapes2"). The menu knows the games by these names only.
std::string gameSceneName(std::string_view key);

}  // namespace shell
