/*
 * Turns numbers into the decimal text keys of the catalogue, 7 into "7", and lets a VariantFamily
 * do the loading, playing and freeing.
 */
#include "shell/sound/numbers_sounds.h"

#include <string>

namespace shell {
inline namespace sound {

namespace {
std::vector<std::string> keys(const std::vector<int>& numbers) {
  std::vector<std::string> out;
  for (int n : numbers) out.push_back(std::to_string(n));
  return out;
}
}  // namespace

NumbersSounds::NumbersSounds(SoundContext& ctx)
    : matchNumbToPict(ctx, "matchNumbToPict", SingleLine::Gate::Voice),
      matchPict(ctx, "matchPict", SingleLine::Gate::Voice),
      family_(ctx, 3) {}

void NumbersSounds::load(const std::vector<int>& numbers, const std::vector<int>& variants) {
  family_.load(keys(numbers), variants);
}

void NumbersSounds::loadTo(int n) {
  std::vector<int> upTo;
  for (int i = 1; i <= n; ++i) upTo.push_back(i);
  // For n = 3 this asks for variant 1 of "1", "2" and "3", and the next call adds variants 2 and 3
  // of "3" alone. The catalogue has families for 1 to 9.
  family_.load(keys(upTo), {1});
  family_.load(keys({n}), {2, 3});
}

void NumbersSounds::play(int number, int variant) { family_.play(std::to_string(number), variant); }

void NumbersSounds::dispose(const std::vector<int>& numbers, const std::vector<int>& variants) {
  family_.dispose(keys(numbers), variants);
}

}  // namespace sound
}  // namespace shell
