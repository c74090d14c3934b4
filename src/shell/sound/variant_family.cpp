/*
 * Loads, plays and frees numbered clips by looping over each pairing of the given items and
 * variants. The loaded handles sit in the context's shared store, one list per item, sized by the
 * family's count.
 */
#include "shell/sound/variant_family.h"

#include "shell/sound/sound_context.h"

namespace shell {
inline namespace sound {

void VariantFamily::load(const std::vector<std::string>& items, const std::vector<int>& variants) {
  for (const auto& item : items)
    for (int v : variants) {
      auto path = ctx_.catalogue().variant(item, v);
      // Without a path no slot is made, so an uncatalogued item adds no list to the store.
      if (path) ctx_.load(ctx_.store().variantSlot(item, v, count_), path);
    }
}

void VariantFamily::play(const std::string& item, int variant) {
  if (!ctx_.voiceOn()) return;
  ctx_.play(ctx_.store().variant(item, variant), item + " " + std::to_string(variant));
}

void VariantFamily::dispose(const std::vector<std::string>& items, const std::vector<int>& variants) {
  ctx_.stopAllButTheme();
  // Reading first keeps variantSlot() from making lists for items never loaded.
  for (const auto& item : items)
    for (int v : variants)
      if (ctx_.store().variant(item, v)) ctx_.free(ctx_.store().variantSlot(item, v, count_));
}

std::vector<int> VariantFamily::allVariants() const {
  std::vector<int> out;
  for (int v = 1; v <= count_; ++v) out.push_back(v);
  return out;
}

}  // namespace sound
}  // namespace shell
