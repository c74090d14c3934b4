#pragma once
#include <string>
#include <vector>

#include "shell/sound/single_line.h"
#include "shell/sound/sound_catalogue.h"
#include "shell/sound/variant_family.h"

namespace shell {
inline namespace sound {

class SoundContext;

// The letters game, "a" to "z". Variant 1 names the letter, 2 follows each piece put back, 3 says
// the letter's word.
class LettersSounds {
 public:
  explicit LettersSounds(SoundContext& ctx);

  void load(const std::vector<std::string>& letters, const std::vector<int>& variants = {1, 2, 3});
  void play(const std::string& letter, int variant);
  void dispose(const std::vector<std::string>& letters = kLetterKeys, const std::vector<int>& variants = {1, 2, 3});

  SingleLine matchLetterToPict;

 private:
  VariantFamily family_;
};

}  // namespace sound
}  // namespace shell
