/*
 * Passes letter keys to a VariantFamily unchanged, so they must match the catalogue's lower-case
 * keys: "b" has a family there, "B" has none.
 */
#include "shell/sound/letters_sounds.h"

namespace shell {
inline namespace sound {

LettersSounds::LettersSounds(SoundContext& ctx)
    : matchLetterToPict(ctx, "matchLetterToPict", SingleLine::Gate::Voice), family_(ctx, 3) {}

void LettersSounds::load(const std::vector<std::string>& letters, const std::vector<int>& variants) {
  family_.load(letters, variants);
}

void LettersSounds::play(const std::string& letter, int variant) { family_.play(letter, variant); }

void LettersSounds::dispose(const std::vector<std::string>& letters, const std::vector<int>& variants) {
  family_.dispose(letters, variants);
}

}  // namespace sound
}  // namespace shell
