/*
 * Keeps loaded clips in three maps: single clips by key, numbered clips as one list per item, and
 * tracing clips as a pair per item. The const reads give an empty handle for what is absent and
 * add no entry, while the slot calls create the entry they return a reference to. Erasing an entry
 * or clearing the store only drops handles, so a clip to be freed has to be freed first.
 */
#include "shell/sound/sound_store.h"

namespace shell {
inline namespace sound {

pf::Clip SoundStore::single(const std::string& key) const {
  auto it = singles_.find(key);
  return it == singles_.end() ? nullptr : it->second;
}

// Takes back the entry that slot() made when it ended up empty; a key that holds a clip stays.
void SoundStore::forgetEmpty(const std::string& key) {
  auto it = singles_.find(key);
  if (it != singles_.end() && !it->second) singles_.erase(it);
}

pf::Clip& SoundStore::variantSlot(const std::string& item, int v, int count) {
  auto& list = variants_[item];
  // The list only grows, and growing it can move its slots, so a reference from an earlier call
  // must not be kept. The variant must lie in 1..count: variant 3 is index 2.
  if (static_cast<int>(list.size()) < count) list.resize(static_cast<size_t>(count));
  return list[static_cast<size_t>(v - 1)];
}

pf::Clip SoundStore::variant(const std::string& item, int v) const {
  auto it = variants_.find(item);
  if (it == variants_.end() || v < 1 || v > static_cast<int>(it->second.size())) return nullptr;
  return it->second[static_cast<size_t>(v - 1)];
}

pf::Clip SoundStore::tracing(const std::string& item, int v) const {
  auto it = tracing_.find(item);
  if (it == tracing_.end() || v < 1 || v > 2) return nullptr;
  return it->second[static_cast<size_t>(v - 1)];
}

bool SoundStore::holdsTracing(const std::string& item) const {
  auto it = tracing_.find(item);
  return it != tracing_.end() && (it->second[0] || it->second[1]);
}

std::vector<pf::Clip> SoundStore::clips() const {
  std::vector<pf::Clip> out;
  for (const auto& [k, c] : singles_)
    if (c) out.push_back(c);
  for (const auto& [k, list] : variants_)
    for (const auto& c : list)
      if (c) out.push_back(c);
  for (const auto& [k, pair] : tracing_)
    for (const auto& c : pair)
      if (c) out.push_back(c);
  return out;
}

void SoundStore::clear() {
  singles_.clear();
  variants_.clear();
  tracing_.clear();
  theme = nullptr;
}

}  // namespace sound
}  // namespace shell
