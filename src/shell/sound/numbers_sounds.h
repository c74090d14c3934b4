#pragma once
#include <vector>

#include "shell/sound/single_line.h"
#include "shell/sound/variant_family.h"

namespace shell {
inline namespace sound {

class SoundContext;

// The numbers game. Variant 1 names the number, 2 closes a count of it, 3 is the apple tree's question.
class NumbersSounds {
 public:
  explicit NumbersSounds(SoundContext& ctx);

  void load(const std::vector<int>& numbers, const std::vector<int>& variants = {1, 2, 3});
  // Variant 1 of each number 1..n and variants 2 and 3 of n: what a count up to n speaks.
  void loadTo(int n);
  void play(int number, int variant);
  void dispose(const std::vector<int>& numbers = {1, 2, 3, 4, 5, 6, 7, 8, 9},
               const std::vector<int>& variants = {1, 2, 3});

  SingleLine matchNumbToPict, matchPict;

 private:
  VariantFamily family_;
};

}  // namespace sound
}  // namespace shell
