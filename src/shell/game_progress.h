#pragma once
#include <array>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace shell {

// The ten games, in the order in which their records are built and saved.
enum class GameKey { colors, letters, numbers, tracing, shapes, sports, animals, music, vehicles, shapes2 };

inline constexpr std::array<GameKey, 10> kGameKeys{GameKey::colors, GameKey::letters, GameKey::numbers,
                                                   GameKey::tracing, GameKey::shapes,  GameKey::sports,
                                                   GameKey::animals, GameKey::music,   GameKey::vehicles,
                                                   GameKey::shapes2};

// "colors", "letters", ...: the name that makes the game's user-data keys, scene and button names.
std::string_view keyName(GameKey key);
std::optional<GameKey> gameKeyNamed(std::string_view name);
// The user-data keys: name + "Progress" and name + "Completed".
std::string progressKey(GameKey key);
std::string completedKey(GameKey key);

// Where a game resumes and how much of it is done. Absent means the first place, or nothing done;
// lvl keeps its JSON form, so the colours game's level name stays text.
struct GameProgress {
  std::optional<nlohmann::json> lvl;
  std::optional<double> completed;
};

}  // namespace shell
