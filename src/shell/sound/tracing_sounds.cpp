/*
 * Loads, plays and frees two numbered lines per item, plus a pair of keep-going clips kept among
 * the store's single clips. Loaded handles live in the context's store, so playing and measuring
 * look them up there by item and number. An item keeps its store entry only while it holds a clip.
 */
#include "shell/sound/tracing_sounds.h"

#include "platform/random.h"
#include "shell/sound/sound_context.h"

namespace shell {
inline namespace sound {

namespace {
const char* const kKeepGoingKeys[] = {"keepgoing", "dontstop"};
}  // namespace

TracingSounds::TracingSounds(SoundContext& ctx) : ctx_(ctx) {
  keepgoing.ctx_ = &ctx;
  // Captures the context, not this object; the switch and the key are read at each play, not when
  // the action is made.
  keepgoing.play = PlayAction([&ctx] {
    if (!ctx.voiceOn()) return;
    const char* key = kKeepGoingKeys[pf::random().range(0, 1)];
    ctx.play(ctx.held(key), key);
  });
}

void TracingSounds::load(const std::string& item) {
  for (int v = 1; v <= 2; ++v) {
    auto path = ctx_.catalogue().single(item + std::to_string(v));
    // Both tests come before tracingSlot(), which would create an entry. Item "a" looks up "a1"
    // and "a2".
    if (path && !ctx_.store().tracing(item, v)) ctx_.load(ctx_.store().tracingSlot(item, v), path);
  }
  // A load may leave both slots empty; the entry then goes.
  if (!ctx_.store().holdsTracing(item)) ctx_.store().forgetTracing(item);
}

void TracingSounds::play(const std::string& item, int variant) {
  if (!ctx_.voiceOn()) return;
  ctx_.play(ctx_.store().tracing(item, variant), item + std::to_string(variant));
}

std::optional<double> TracingSounds::getLen(const std::string& item, int variant) const {
  pf::Clip clip = ctx_.store().tracing(item, variant);
  if (!clip) return std::nullopt;
  return ctx_.durationMs(clip);
}

void TracingSounds::dispose(const std::string& item) {
  if (!ctx_.store().holdsTracing(item)) return;
  // Must come before the frees, because a playing clip cannot be freed.
  ctx_.stopAllButTheme();
  for (int v = 1; v <= 2; ++v) ctx_.free(ctx_.store().tracingSlot(item, v));
  ctx_.store().forgetTracing(item);
}

void TracingSounds::KeepGoing::load() {
  for (const char* key : kKeepGoingKeys) ctx_->load(ctx_->store().slot(key), ctx_->catalogue().single(key));
}

void TracingSounds::KeepGoing::dispose() {
  ctx_->stopAllButTheme();
  for (const char* key : kKeepGoingKeys) {
    ctx_->free(ctx_->store().slot(key));
    // slot() makes an entry even for a key never loaded, so it is erased again here.
    ctx_->store().forgetEmpty(key);
  }
}

}  // namespace sound
}  // namespace shell
