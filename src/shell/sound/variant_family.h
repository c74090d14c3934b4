#pragma once
#include <string>
#include <vector>

namespace shell {
inline namespace sound {

class SoundContext;

// Items with numbered clips (variant 1..count), kept in the store as one list per item; the common
// form of the numbers, colours and letters groups.
class VariantFamily {
 public:
  VariantFamily(SoundContext& ctx, int count) : ctx_(ctx), count_(count) {}

  // Every named variant of every named item that is not loaded yet.
  void load(const std::vector<std::string>& items, const std::vector<int>& variants);
  void play(const std::string& item, int variant);
  // Silences everything but the theme, then frees what of the named clips is loaded.
  void dispose(const std::vector<std::string>& items, const std::vector<int>& variants);

  // 1..count.
  std::vector<int> allVariants() const;

 private:
  SoundContext& ctx_;
  int count_;
};

}  // namespace sound
}  // namespace shell
