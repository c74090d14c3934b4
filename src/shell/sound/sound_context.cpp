/*
 * Gives the sound groups one place for the settings, the audio service and the handling of clip
 * slots. A slot is either null or holds a clip, and load, free and play all test for that, so
 * repeated loads and frees do no harm.
 */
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

pf::AudioService& SoundContext::audio() const { return *pf::services().audio; }

void SoundContext::load(pf::Clip& slot, const std::optional<std::string>& path) {
  // A full slot is kept, so loading twice neither replaces nor leaks the clip; a key unknown to
  // the catalogue leaves the slot empty.
  if (slot || !path) return;
  slot = audio().loadClip(*path);
}

void SoundContext::loadStream(pf::Clip& slot, const std::string& path) {
  if (slot) return;
  slot = audio().loadStream(path);
}

void SoundContext::free(pf::Clip& slot) {
  if (!slot) return;
  audio().free(slot);
  // Cleared so that a second free does nothing and a later load can fill the slot again.
  slot = nullptr;
}

int SoundContext::play(const pf::Clip& clip, const std::string& key, pf::PlayOptions options) {
  if (!clip) {
    pf::log("sound: \"" + key + "\" is not loaded, nothing played");
    // Zero stands for both a missing clip and a refused play, so a caller needs one test for
    // "nothing is playing".
    return 0;
  }
  int channel = audio().play(clip, options);
  if (channel == 0) pf::log("sound: the play of \"" + key + "\" was refused");
  return channel;
}

double SoundContext::durationMs(const pf::Clip& clip) const {
  return clip ? audio().durationMs(clip) : 0;
}

void SoundContext::stopAllButTheme() {
  pf::AudioService& a = audio();
  // Counts from just above the theme's channel through kChannels inclusive, leaving the music
  // running.
  for (int ch = kThemeChannel + 1; ch <= pf::AudioService::kChannels; ++ch)
    if (a.isActive(ch)) a.stop(ch);
}

}  // namespace sound
}  // namespace shell
