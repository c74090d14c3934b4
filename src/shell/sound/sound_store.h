#pragma once
#include <array>
#include <map>
#include <string>
#include <vector>

#include "platform/audio_service.h"

namespace shell {
inline namespace sound {

// soundHandles: the loaded clips of every group. A slot that holds nothing is an empty handle.
class SoundStore {
 public:
  // The slots are made when asked for, to be filled or freed; the reads below make nothing.
  // A single clip, a slot of the shapes game, a picture or a prompt.
  pf::Clip& slot(const std::string& key) { return singles_[key]; }
  pf::Clip single(const std::string& key) const;
  void forgetEmpty(const std::string& key);

  // A colour, number or letter; variant 1..count.
  pf::Clip& variantSlot(const std::string& item, int variant, int count);
  pf::Clip variant(const std::string& item, int variant) const;

  // Under "tracing": item to its clips 1 and 2.
  pf::Clip& tracingSlot(const std::string& item, int variant) { return tracing_[item][static_cast<size_t>(variant - 1)]; }
  pf::Clip tracing(const std::string& item, int variant) const;
  bool holdsTracing(const std::string& item) const;
  void forgetTracing(const std::string& item) { tracing_.erase(item); }

  pf::Clip theme;

  // Every clip held, the theme's stream apart.
  std::vector<pf::Clip> clips() const;
  void clear();

 private:
  std::map<std::string, pf::Clip> singles_;
  std::map<std::string, std::vector<pf::Clip>> variants_;
  std::map<std::string, std::array<pf::Clip, 2>> tracing_;
};

}  // namespace sound
}  // namespace shell
