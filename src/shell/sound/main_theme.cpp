#include "shell/sound/main_theme.h"

#include "shell/sound/sound_context.h"
#include "shell/sound/theme_channel.h"

namespace shell {
inline namespace sound {

namespace {
constexpr double kVolume = 0.5;
constexpr double kFadeInMs = 5000;
}  // namespace

void MainTheme::load() { ctx_.loadStream(ctx_.store().theme, ctx_.catalogue().theme); }

void MainTheme::play() {
  // Marked even when the stream is missing, so that stop, pause and resume keep working on the channel.
  channel_ = kThemeChannel;
  ctx_.audio().setVolume(kThemeChannel, kVolume);
  pf::PlayOptions o;
  o.channel = kThemeChannel;
  o.loops = -1;
  o.fadeInMs = kFadeInMs;
  ctx_.play(ctx_.store().theme, "theme", o);
}

void MainTheme::stop() {
  pf::AudioService& audio = ctx_.audio();
  if (!holdsChannel() || !audio.isActive(*channel_)) return;
  audio.stop(*channel_);
  channel_ = 0;
}

void MainTheme::pause() {
  if (!holdsChannel()) return;
  ctx_.audio().pause(*channel_);
}

void MainTheme::resume() {
  if (!holdsChannel()) return;
  ctx_.audio().resume(*channel_);
}

}  // namespace sound
}  // namespace shell
