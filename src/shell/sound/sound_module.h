#pragma once
#include <string_view>

#include "shell/sound/colors_sounds.h"
#include "shell/sound/common_sounds.h"
#include "shell/sound/letters_sounds.h"
#include "shell/sound/main_theme.h"
#include "shell/sound/numbers_sounds.h"
#include "shell/sound/picture_sounds.h"
#include "shell/sound/shapes_sounds.h"
#include "shell/sound/sound_context.h"
#include "shell/sound/tracing_sounds.h"

namespace shell {
inline namespace sound {

// Every sound of the app goes through here: the theme, the shared clips and one group per game, over
// one store of loaded clips. Loading reserves the theme's channel.
class SoundModule {
 public:
  SoundModule();
  SoundModule(const SoundModule&) = delete;
  SoundModule& operator=(const SoundModule&) = delete;

 private:
  SoundContext ctx_;

 public:
  MainTheme mainTheme;
  CommonSounds common;
  ShapesSounds shapes;
  NumbersSounds numbers;
  ColorsSounds colors;
  LettersSounds letters;
  TracingSounds tracing;
  PromptedPictureSounds sports;
  TouchPictureSounds vehicle, animal, music;
  PictureSounds shapes2;

  // The group that speaks a tiles category: "sports", "vehicle", "animal", "music"; "shapes" is
  // shapes2. nullptr for any other.
  PictureSounds* groupForCategory(std::string_view category);

 private:
  friend SoundModule& loadSoundModule();
  friend void unloadSoundModule();
  void bind(pf::AudioService* audio);
  void forget();

  pf::AudioService* boundTo_ = nullptr;
  bool bound_ = false;
};

// The app's one module; every call gives the same instance. The first load on a host's audio service
// reserves the theme's channel there; a new service (a new host) finds the module as if just loaded.
SoundModule& loadSoundModule();
// Back to not loaded: the next load starts from an empty store. For runs that make a new host.
void unloadSoundModule();

}  // namespace sound
}  // namespace shell
