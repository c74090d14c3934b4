#pragma once
#include <nlohmann/json.hpp>

namespace shell {

// The app-wide state as the control protocol's `state` answers it: the four flags, every game's `lvl`
// and `completed` (null when absent), whether adverts are active, the current scene and overlay.
nlohmann::json appStateJson();

}  // namespace shell
