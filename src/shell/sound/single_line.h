#pragma once
#include <string>

#include "shell/sound/play_action.h"

namespace shell {
inline namespace sound {

class SoundContext;

// One clip of a group with its own load, play and dispose (the match prompts, the splash).
class SingleLine {
 public:
  enum class Gate { Effect, Voice };
  SingleLine(SoundContext& ctx, std::string key, Gate gate);
  SingleLine(const SingleLine&) = delete;
  SingleLine& operator=(const SingleLine&) = delete;

  void load();
  PlayAction play;
  // Silences everything but the theme, and only when the clip is loaded.
  void dispose();

 private:
  SoundContext& ctx_;
  std::string key_;
};

}  // namespace sound
}  // namespace shell
