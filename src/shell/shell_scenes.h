#pragma once

namespace shell {

// Registers every screen of the shell and a placeholder for each game not yet registered. Call once,
// before start-up enters the first scene.
void registerShellScenes();

}  // namespace shell
