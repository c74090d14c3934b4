#pragma once
#include <string>
#include <vector>

namespace shell {

// What the stand-ins for modules not built yet were asked to do, in order ("SoundModule.load",
// "mainTheme.play", ...), so that start-up's order can be checked before the real modules exist.
std::vector<std::string>& standInCalls();

}  // namespace shell
