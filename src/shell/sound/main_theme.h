#pragma once
#include <optional>

namespace shell {
inline namespace sound {

class SoundContext;

// The background theme: a stream, looped on the reserved channel. Callers test isMusic before play().
class MainTheme {
 public:
  explicit MainTheme(SoundContext& ctx) : ctx_(ctx) {}

  void load();
  // From the start, at half volume, fading in over 5 s.
  void play();
  // While playing or paused; the theme is then stopped until the next play().
  void stop();
  void pause();
  void resume();

  // Absent before the first play, 1 from a play on, 0 (false) after a stop.
  std::optional<int> channel() const { return channel_; }

  void forget() { channel_.reset(); }

 private:
  bool holdsChannel() const { return channel_ && *channel_ != 0; }

  SoundContext& ctx_;
  std::optional<int> channel_;
};

}  // namespace sound
}  // namespace shell
