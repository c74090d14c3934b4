/*
 * Hands the loading, playing and freeing of colour clips to one VariantFamily keyed by colour
 * name, beside two single lines that keep their own load, play and dispose.
 */
#include "shell/sound/colors_sounds.h"

#include <cctype>

namespace shell {
inline namespace sound {

ColorsSounds::ColorsSounds(SoundContext& ctx)
    : splash(ctx, "splash", SingleLine::Gate::Effect),
      matchColors(ctx, "matchColors", SingleLine::Gate::Voice),
      family_(ctx, 4) {}

void ColorsSounds::load(const std::string& colour, const std::vector<int>& variants) {
  family_.load({colour}, variants);
}

void ColorsSounds::play(const std::string& colour, int variant) { family_.play(colour, variant); }

void ColorsSounds::dispose(const std::vector<std::string>& colourNames) {
  std::vector<std::string> keys;
  for (std::string name : colourNames) {
    // Works on a copy of the name; the cast to unsigned char is needed because tolower is
    // undefined for negative char values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    keys.push_back(name);
  }
  family_.dispose(keys, family_.allVariants());
}

}  // namespace sound
}  // namespace shell
