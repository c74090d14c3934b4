/*
 * Ties one catalogue key to one slot, with a play action that checks the effects or voice setting
 * on each call.
 */
#include "shell/sound/single_line.h"

#include "shell/sound/sound_context.h"

namespace shell {
inline namespace sound {

SingleLine::SingleLine(SoundContext& ctx, std::string key, Gate gate) : ctx_(ctx), key_(std::move(key)) {
  play = PlayAction([this, gate] {
    if (gate == Gate::Effect ? !ctx_.effectsOn() : !ctx_.voiceOn()) return;
    ctx_.play(ctx_.held(key_), key_);
  });
}

void SingleLine::load() { ctx_.load(ctx_.store().slot(key_), ctx_.catalogue().single(key_)); }

void SingleLine::dispose() {
  // Without this test, disposing a line that was not loaded would still cut off other sounds.
  if (!ctx_.held(key_)) return;
  ctx_.stopAllButTheme();
  ctx_.free(ctx_.store().slot(key_));
  ctx_.store().forgetEmpty(key_);
}

}  // namespace sound
}  // namespace shell
