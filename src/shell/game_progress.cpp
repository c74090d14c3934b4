/*
 * Maps each GameKey to its name and back, and builds the user-data keys from that name. The enum
 * value is the index into kNames, so both must keep the same order.
 */
#include "shell/game_progress.h"

namespace shell {

namespace {
constexpr std::array<std::string_view, 10> kNames{"colors", "letters", "numbers", "tracing",  "shapes",
                                                  "sports", "animals", "music",   "vehicles", "shapes2"};
}

std::string_view keyName(GameKey key) { return kNames[static_cast<size_t>(key)]; }

// The match is exact, capitals included: "shapes2" is found, "Shapes2" is not.
std::optional<GameKey> gameKeyNamed(std::string_view name) {
  for (GameKey k : kGameKeys)
    if (keyName(k) == name) return k;
  return std::nullopt;
}

std::string progressKey(GameKey key) { return std::string(keyName(key)) + "Progress"; }
std::string completedKey(GameKey key) { return std::string(keyName(key)) + "Completed"; }

}  // namespace shell
