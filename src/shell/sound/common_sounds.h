#pragma once
#include "platform/timers.h"
#include "shell/sound/play_action.h"

namespace shell {
inline namespace sound {

class SoundContext;

// The clips every game shares; loaded once at start-up and never freed.
class CommonSounds {
 public:
  explicit CommonSounds(SoundContext& ctx);
  CommonSounds(const CommonSounds&) = delete;
  CommonSounds& operator=(const CommonSounds&) = delete;

  struct Member {
    PlayAction play;
  };
  Member beep, tryAgain, notThisOne, praise, fanfare, puzzleMatch;

  // tryAgain or notThisOne, at most one every 500 ms from the start of the last one spoken.
  PlayAction wrongAnswer;
  bool wrongAnswerPlayed() const;

  void load();

  void forget();

 private:
  void speakWrongAnswer();

  SoundContext& ctx_;
  bool wrongAnswerPlayed_ = false;
  pf::TimerHandle guard_ = 0;
};

}  // namespace sound
}  // namespace shell
