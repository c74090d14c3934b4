#include "shell/sound/sound_context.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/services.h"
#include "shell/app_state.h"
#include "shell/sound/theme_channel.h"

namespace shell {
inline namespace sound {

SoundContext::SoundContext() = default;

bool SoundContext::effectsOn() const { return app().isSound; }
bool SoundContext::voiceOn() const { return app().isLector; }
bool SoundContext::musicOn() const { return app().isMusic; }

pf::AudioService* SoundContext::audio() const {
  pf::Engine* e = pf::Engine::current();
  if (!e || !e->services()) return nullptr;
  return e->services()->audio.get();
}

void SoundContext::load(pf::Clip& slot, const std::optional<std::string>& path) {
  if (slot || !path) return;
  if (pf::AudioService* a = audio()) slot = a->loadClip(*path);
}

void SoundContext::loadStream(pf::Clip& slot, const std::string& path) {
  if (slot) return;
  if (pf::AudioService* a = audio()) slot = a->loadStream(path);
}

void SoundContext::free(pf::Clip& slot) {
  if (!slot) return;
  if (pf::AudioService* a = audio()) a->free(slot);
  slot = nullptr;
}

int SoundContext::play(const pf::Clip& clip, const std::string& key, pf::PlayOptions options) {
  if (!clip) {
    pf::log("sound: \"" + key + "\" is not loaded, nothing played");
    return 0;
  }
  pf::AudioService* a = audio();
  int channel = a ? a->play(clip, options) : 0;
  if (channel == 0) pf::log("sound: the play of \"" + key + "\" was refused");
  return channel;
}

double SoundContext::durationMs(const pf::Clip& clip) const {
  pf::AudioService* a = audio();
  return clip && a ? a->durationMs(clip) : 0;
}

void SoundContext::stopAllButTheme() {
  pf::AudioService* a = audio();
  if (!a) return;
  for (int ch = kThemeChannel + 1; ch <= pf::AudioService::kChannels; ++ch)
    if (a->isActive(ch)) a->stop(ch);
}

}  // namespace sound
}  // namespace shell
