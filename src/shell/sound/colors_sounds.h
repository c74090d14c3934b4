#pragma once
#include <string>
#include <vector>

#include "shell/sound/single_line.h"
#include "shell/sound/sound_catalogue.h"
#include "shell/sound/variant_family.h"

namespace shell {
inline namespace sound {

class SoundContext;

// The colours game. Variant 1 introduces the colour, 2 to 4 name its three objects.
class ColorsSounds {
 public:
  explicit ColorsSounds(SoundContext& ctx);

  // One colour key in lower case ("yellow").
  void load(const std::string& colour, const std::vector<int>& variants = {1, 2, 3, 4});
  void play(const std::string& colour, int variant);
  // Names in any case ("Yellow" frees "yellow"); every loaded variant of each.
  void dispose(const std::vector<std::string>& colourNames = kColourKeys);

  SingleLine splash, matchColors;

 private:
  VariantFamily family_;
};

}  // namespace sound
}  // namespace shell
