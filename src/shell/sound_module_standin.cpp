/*
 * Records each start-up sound call by name in standInCalls() and plays nothing, though loading
 * still reserves channel 1 when there is an engine with an audio service.
 */
#include "shell/sound_module_standin.h"

#include "platform/engine.h"
#include "platform/services.h"
#include "shell/stand_in_calls.h"

namespace shell {

SoundModule& loadSoundModule() {
  static SoundModule module;
  // Recorded at every load, although the module is made once.
  standInCalls().push_back("SoundModule.load");
  pf::Engine* e = pf::Engine::current();
  if (e && e->services() && e->services()->audio) e->services()->audio->reserveChannels(1);
  return module;
}

void SoundModule::MainTheme::load() { standInCalls().push_back("mainTheme.load"); }
void SoundModule::MainTheme::play() { standInCalls().push_back("mainTheme.play"); }
void SoundModule::Common::load() { standInCalls().push_back("common.load"); }

}  // namespace shell
