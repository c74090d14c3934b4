/*
 * Fills six fixed slots from whichever set is asked for, so a game can play "first" or "shape"
 * without knowing the current shape. Slots are shared by the four sets, which is why loading one
 * set first empties the slots of another and clears its flag.
 */
#include "shell/sound/shapes_sounds.h"

#include "platform/log.h"
#include "shell/sound/sound_context.h"

namespace shell {
inline namespace sound {

namespace {
// The order must match the key lists in the constructor: slot i takes the clip of key i.
const char* const kSlots[6] = {"shapeGo", "shapesGo", "shape", "first", "second", "third"};
}  // namespace

ShapesSounds::ShapesSounds(SoundContext& ctx) : ctx_(ctx) {
  auto set = [this](Set& s, std::array<const char*, 6> keys) {
    s.group_ = this;
    s.keys_ = keys;
  };
  set(circle, {"circleGo", "circlesGo", "circle", "sunny", "bicycle", "sunflower"});
  set(triangle, {"triangleGo", "trianglesGo", "triangle", "mountain", "pumpkin", "crown"});
  set(square, {"squareGo", "squaresGo", "square", "bread", "house", "schoolBus"});
  // The mixed block has no shape to name.
  set(mix, {"shapeGo", "shapesGo", nullptr, "icecream", "snowman", "car"});
}

void ShapesSounds::Set::load() { group_->loadSet(*this); }

bool ShapesSounds::anySlotHolds() const {
  for (const char* slot : kSlots)
    if (ctx_.held(slot)) return true;
  return false;
}

void ShapesSounds::loadSet(Set& set) {
  if (set.loaded) return;
  // The context leaves a full slot alone, so without this dispose the old clips would stay. After
  // circle, loading square frees circle's clips and clears its flag, then puts "bread" in "first".
  if (anySlotHolds()) {
    pf::log("content not unloaded!");
    dispose();
  }
  for (size_t i = 0; i < 6; ++i)
    if (set.keys_[i]) ctx_.load(ctx_.store().slot(kSlots[i]), ctx_.catalogue().single(set.keys_[i]));
  set.loaded = true;
}

void ShapesSounds::play(const std::string& slot) {
  if (!ctx_.voiceOn()) return;
  ctx_.play(ctx_.held(slot), slot);
}

void ShapesSounds::dispose() {
  ctx_.stopAllButTheme();
  // All flags fall together because the slots are common; a flag left up would make the next load
  // of that set return early.
  for (Set* s : {&circle, &triangle, &square, &mix}) s->loaded = false;
  for (const char* slot : kSlots) {
    ctx_.free(ctx_.store().slot(slot));
    ctx_.store().forgetEmpty(slot);
  }
}

}  // namespace sound
}  // namespace shell
