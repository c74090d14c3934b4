#pragma once

namespace shell {

// Stands in for the sound catalogue until it is built: the operations start-up calls, recorded in
// standInCalls(). Loading reserves the theme's channel, which start-up relies on.
class SoundModule {
 public:
  struct MainTheme {
    void load();
    void play();
  } mainTheme;
  struct Common {
    void load();
  } common;
};

// Loading the module; every load gives the same instance.
SoundModule& loadSoundModule();

}  // namespace shell
