#pragma once
#include <optional>
#include <string>

#include "shell/sound/play_action.h"

namespace shell {
inline namespace sound {

class SoundContext;

// The tracing game: two lines per item (1 at the level's start, 2 after the zoom-out) and the
// keep-going pair.
class TracingSounds {
 public:
  explicit TracingSounds(SoundContext& ctx);
  TracingSounds(const TracingSounds&) = delete;
  TracingSounds& operator=(const TracingSounds&) = delete;

  // The item's catalogued lines that are not loaded yet; an uncatalogued line is skipped.
  void load(const std::string& item);
  void play(const std::string& item, int variant);
  // The loaded clip's length in ms; nothing when it is not loaded.
  std::optional<double> getLen(const std::string& item, int variant) const;
  // Silences everything but the theme and frees the item's clips, only when it holds any.
  void dispose(const std::string& item);

  class KeepGoing {
   public:
    void load();
    // "keepgoing" or "dontstop", even odds.
    PlayAction play;
    // Silences everything but the theme, loaded or not.
    void dispose();

   private:
    friend class TracingSounds;
    SoundContext* ctx_ = nullptr;
  } keepgoing;

 private:
  SoundContext& ctx_;
};

}  // namespace sound
}  // namespace shell
