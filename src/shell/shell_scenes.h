#pragma once

namespace shell {

// Registers every screen of the shell (the games register their own scenes). Call once, before start-up
// enters the first scene.
void registerShellScenes();

}  // namespace shell
