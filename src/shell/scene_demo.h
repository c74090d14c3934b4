#pragma once
#include "platform/scene.h"

namespace shell {

// A small scene that shows the engine working: a button that pulses and spins a star, and a line that
// grows along a wave.
void registerDemoScene();
inline constexpr const char* kDemoScene = "SceneDemo";

}  // namespace shell
