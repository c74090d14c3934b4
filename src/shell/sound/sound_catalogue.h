#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shell {
inline namespace sound {

// Every sound the app makes, by key, as packaged files relative to the resources.
struct SoundCatalogue {
  // One clip per key.
  std::map<std::string, std::string> singles;
  // Clips by variant: paths[0] is variant 1. Keys: the colours in lower case, the numbers "1".."9",
  // the letters "a".."z".
  std::map<std::string, std::vector<std::string>> families;
  // Name to path, read only by the picture groups: "sports", "vehicle", "animal", "music", "shapes".
  std::map<std::string, std::map<std::string, std::string>> tables;
  // Streamed, never a clip.
  std::string theme;

  std::optional<std::string> single(std::string_view key) const;
  // Nothing for a variant out of range or a key that has no family.
  std::optional<std::string> variant(std::string_view key, int variant) const;
  std::optional<std::string> inTable(std::string_view table, std::string_view name) const;
};

// Built on first use and never changed afterwards.
const SoundCatalogue& soundPaths();

// The items of the families, in the games' order.
extern const std::vector<std::string> kColourKeys;      // "yellow" .. "white"
extern const std::vector<std::string> kLetterKeys;      // "a" .. "z"

}  // namespace sound
}  // namespace shell
