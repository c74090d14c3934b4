/*
 * Builds a scene name from a game key, changing only the first letter: "music" gives
 * "views.SceneMusic".
 */
#include "shell/game_scene_names.h"

#include <cctype>

namespace shell {

std::string gameSceneName(std::string_view key) {
  std::string name(key);
  if (!name.empty()) name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return "views.Scene" + name;
}

}  // namespace shell
