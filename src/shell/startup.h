#pragma once
#include <functional>

#include "shell/settings.h"

namespace shell {

struct StartupOptions {
  Settings settings;
  // The wall clock in seconds, from the host (only hosts read the clock); its whole seconds seed the
  // generator.
  std::function<double()> clockSeconds;
};

// Runs once, before the first event, in the current engine with the host's services attached:
// settings, platform, generator, texts, sound, user data, adverts, theme, wallpaper, back key, and
// then the first scene with a 500 ms fade.
void startUp(const StartupOptions& options);

}  // namespace shell
