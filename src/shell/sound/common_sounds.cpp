/*
 * Plays the shared clips through actions built once in the constructor, each of which checks its
 * setting and looks up its clip at the moment it is called. Because of that late lookup the
 * actions can exist before load has filled the slots. A wrong answer also passes a timed guard,
 * which keeps quick repeated mistakes from piling up speech.
 */
#include "shell/sound/common_sounds.h"

#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/random.h"
#include "shell/sound/sound_context.h"

namespace shell {
inline namespace sound {

namespace {

constexpr double kWrongAnswerGuardMs = 500;

std::vector<std::string> commonKeys() {
  std::vector<std::string> keys{"beep", "notThisOne", "tryAgain"};
  for (int i = 1; i <= 9; ++i) keys.push_back("praise" + std::to_string(i));
  keys.insert(keys.end(), {"fanfare", "tracingPositive", "puzzleMatch"});
  return keys;
}

}  // namespace

CommonSounds::CommonSounds(SoundContext& ctx) : ctx_(ctx) {
  auto effect = [this](const char* key) {
    // Keeps the bare pointer, so the key must outlive the action; the string literals passed below
    // do.
    return PlayAction([this, key] {
      if (ctx_.effectsOn()) ctx_.play(ctx_.held(key), key);
    });
  };
  auto voice = [this](const char* key) {
    return PlayAction([this, key] {
      if (ctx_.voiceOn()) ctx_.play(ctx_.held(key), key);
    });
  };
  beep.play = effect("beep");
  fanfare.play = effect("fanfare");
  puzzleMatch.play = effect("puzzleMatch");
  tryAgain.play = voice("tryAgain");
  notThisOne.play = voice("notThisOne");
  // Only the first six of the nine praise lines are ever spoken.
  praise.play = PlayAction([this] {
    if (!ctx_.voiceOn()) return;
    std::string key = "praise" + std::to_string(pf::random().range(1, 6));
    ctx_.play(ctx_.held(key), key);
  });
  wrongAnswer = PlayAction([this] { speakWrongAnswer(); });
}

void CommonSounds::load() {
  for (const auto& key : commonKeys()) ctx_.load(ctx_.store().slot(key), ctx_.catalogue().single(key));
}

bool CommonSounds::wrongAnswerPlayed() const {
  // The guard is the module's own timer; should anything cancel it, the guard must not stay up for good.
  pf::Engine* e = pf::Engine::current();
  // All three must hold: a raised flag whose timer is no longer active counts as no guard, and so
  // does having no engine.
  return wrongAnswerPlayed_ && e && e->timers().active(guard_);
}

void CommonSounds::speakWrongAnswer() {
  if (!ctx_.voiceOn() || wrongAnswerPlayed()) return;
  if (pf::Engine* e = pf::Engine::current()) {
    // Raised before the line is chosen, so a second mistake 200 ms later is silent and one after
    // the timer has run speaks again. Without an engine no guard is raised.
    wrongAnswerPlayed_ = true;
    std::weak_ptr<bool> alive = ctx_.lifetime();
    guard_ = e->timers().performWithDelay(kWrongAnswerGuardMs, [this, alive] {
      // The token is tested before the member is touched, since the timer can outlast the sound
      // context.
      if (alive.lock()) wrongAnswerPlayed_ = false;
    });
  }
  if (pf::random().range(0, 1) == 0)
    tryAgain.play();
  else
    notThisOne.play();
}

void CommonSounds::forget() {
  wrongAnswerPlayed_ = false;
  guard_ = 0;
}

}  // namespace sound
}  // namespace shell
