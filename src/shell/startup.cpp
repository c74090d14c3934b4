/*
 * Brings the app from an attached engine to its first scene in one pass. The order matters: state
 * is reset before anything fills it, user data is read before the music switch is consulted, and
 * the theme is loaded before it is played. Without an engine it logs and changes nothing.
 */
#include "shell/startup.h"

#include <cmath>
#include <cstdint>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/back_key.h"
#include "shell/first_scene.h"
#include "shell/sound/sound_module.h"
#include "shell/user_data_template.h"
#include "shell/wallpaper.h"

namespace shell {

void startUp(const StartupOptions& options) {
  if (!pf::Engine::current()) {
    pf::log("start-up: no engine to start in, nothing started");
    return;
  }
  pf::Services& services = pf::services();
  App& state = app();
  state.reset();

  settings() = options.settings;
  // Has to follow the copy of the options, which would overwrite it.
  settings().ParentalPopupCheck = parentalPopupCheck(services.device->model());

  services.native->hideStatusBar();
  services.native->disableIdleTimer();

  double now = options.clockSeconds ? options.clockSeconds() : 0;
  // Converting NaN or infinity to an integer is undefined, so such a clock counts as 0.
  if (!std::isfinite(now)) now = 0;
  // A clock of 12.9 seeds with 12. Going through 64 bits keeps the low 32 bits of a large or
  // negative time.
  pf::random().seed(static_cast<std::uint32_t>(static_cast<std::int64_t>(std::floor(now))));
  // The results are dropped, but each draw advances the generator, so changing their number
  // changes every later draw for a given seed.
  for (int i = 0; i < 3; ++i) pf::random().range(1, 6);

  state.l10n.load(*services.device, *services.files);

  SoundModule& sound = loadSoundModule();
  pf::scenes().purgePreviousOnChange = true;

  state.userDataFile.emplace(*services.files);
  if (std::optional<pf::Json> record = state.userDataFile->loadUserData()) {
    state.userData = std::move(*record);
  } else {
    // A broken install still starts as a new user would: the switches and adverts of the template.
    pf::log("user data: nothing readable, starting from the built-in template");
    state.userData = builtInUserDataTemplate();
  }
  state.readUserData();

  state.AdsController = std::make_unique<AdsController>();

  sound.mainTheme.load();
  sound.common.load();
  if (state.isMusic) sound.mainTheme.play();

  layWallpaper();

  pf::input().addKeyListener(onBackKey);

  pf::scenes().changeScene(firstSceneName(), pf::Effect::Fade, 500);
}

}  // namespace shell
