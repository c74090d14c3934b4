#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/audio_service.h"
#include "shell/sound/sound_catalogue.h"
#include "shell/sound/sound_store.h"

namespace shell {
inline namespace sound {

// What every group shares: the catalogue, the store, the switches and the rules for loading, playing
// and freeing. The groups reach the audio service only through it.
class SoundContext {
 public:
  SoundContext();

  const SoundCatalogue& catalogue() const { return soundPaths(); }
  SoundStore& store() { return store_; }
  const SoundStore& store() const { return store_; }
  // What a single-clip key holds, without making a slot for it.
  pf::Clip held(const std::string& key) const { return store_.single(key); }

  // The switches, read at the moment of each play.
  bool effectsOn() const;
  bool voiceOn() const;
  bool musicOn() const;

  // nullptr when the host has no audio.
  pf::AudioService& audio() const;

  // Fills the slot from the path unless it holds a clip already; nothing without a path.
  void load(pf::Clip& slot, const std::optional<std::string>& path);
  void loadStream(pf::Clip& slot, const std::string& path);
  // Frees what the slot holds and empties it; an empty slot is skipped.
  void free(pf::Clip& slot);
  // The channel, or 0 with a console line when there is no clip or the service refuses.
  int play(const pf::Clip& clip, const std::string& key, pf::PlayOptions options = {});
  double durationMs(const pf::Clip& clip) const;
  // A clip cannot be freed while it plays, so every disposal silences everything but the theme.
  void stopAllButTheme();

  // Completion notices and timers outlive nothing: they check this before touching their group.
  std::weak_ptr<bool> lifetime() const { return alive_; }

  // Back to nothing loaded, without freeing: for a new audio service, whose clips these are not.
  // Notices and timers of what was played before find their group gone.
  void forget() {
    store_.clear();
    alive_ = std::make_shared<bool>(true);
  }

 private:
  SoundStore store_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace sound
}  // namespace shell
