/*
 * Plays picture clips one at a time within a group and tells the caller when each play is over.
 * The map of loaded names holds the channel of the playing clip, and a play number per name tells
 * a current completion notice from an outdated one. Prompts build on this but stay out of that
 * map, with a flag of their own. The touch form wraps a play in a pause and resume of the theme.
 */
#include "shell/sound/picture_sounds.h"

#include <memory>
#include <utility>
#include <vector>

#include "platform/random.h"
#include "platform/scope.h"
#include "shell/sound/main_theme.h"
#include "shell/sound/sound_context.h"

namespace shell {
inline namespace sound {

PictureSounds::PictureSounds(SoundContext& ctx, std::string table) : ctx_(ctx), table_(std::move(table)) {}

void PictureSounds::load(const std::string& name) {
  if (loaded_.count(name)) return;
  auto path = ctx_.catalogue().inTable(table_, name);
  if (!path) return;
  // The slot goes by the bare name, while tables can share names: "bike" is in both "vehicle" and
  // "shapes". A slot that is still full keeps its clip, so one group must be disposed before the
  // other loads.
  ctx_.load(ctx_.store().slot(name), path);
  loaded_[name] = 0;
}

void PictureSounds::play(const std::string& name, std::function<void()> onDone) {
  if (!ctx_.voiceOn()) {
    if (onDone) onDone();
    return;
  }
  // Marked silent before any stop, so that a notice that comes inside a stop finds the record settled.
  std::vector<int> playing;
  for (auto& [n, channel] : loaded_)
    if (channel != 0) playing.push_back(std::exchange(channel, 0));
  for (int channel : playing) ctx_.audio().stop(channel);
  // A name this group has not recorded gives no clip, even if another group holds one under the
  // same key.
  pf::Clip clip = loaded_.count(name) ? ctx_.held(name) : nullptr;
  unsigned id = ++plays_;
  lastPlay_[name] = id;
  // The group's own bookkeeping is the app's; onDone is the asker's, and goes with the asker's screen.
  pf::PlayOptions o;
  o.onComplete = [this, alive = ctx_.lifetime(), name, id, done = pf::inCurrentScope(onDone)](const pf::AudioDone&) {
    if (!alive.lock()) return;
    auto it = loaded_.find(name);
    auto last = lastPlay_.find(name);
    // If "car" is play 4 and is then played again as play 5, a late notice for 4 finds 5 here and
    // leaves the new channel in place.
    if (it != loaded_.end() && last != lastPlay_.end() && last->second == id) it->second = 0;
    // Comes last, when the iterators are no longer used, so the callback can start another play or
    // dispose the group.
    if (done) done();
  };
  int channel = 0;
  {
    pf::InScope appWide(pf::kAppScope);
    channel = ctx_.play(clip, name, o);
  }
  // A missing clip never reaches the audio service, so no completion notice would come and the
  // caller has to be answered here.
  if (channel == 0) {
    if (onDone) onDone();
    return;
  }
  if (auto it = loaded_.find(name); it != loaded_.end()) it->second = channel;
}

void PictureSounds::dispose() {
  // Playback stops before any clip is freed, and the records are cleared last because the loop
  // takes its names from them.
  ctx_.stopAllButTheme();
  for (auto& [name, channel] : loaded_) {
    ctx_.free(ctx_.store().slot(name));
    ctx_.store().forgetEmpty(name);
  }
  loaded_.clear();
  lastPlay_.clear();
}

void PictureSounds::forget() {
  loaded_.clear();
  lastPlay_.clear();
}

PromptedPictureSounds::PromptedPictureSounds(SoundContext& ctx, std::string table, bool invitations)
    : PictureSounds(ctx, std::move(table)), invitations_(invitations) {
  prompt = PlayAction([this] { playOneOf("prompt1", "prompt2"); });
}

void PromptedPictureSounds::loadPrompts() {
  if (promptsLoaded_) return;
  std::vector<const char*> names{"prompt1", "prompt2"};
  if (invitations_) names.insert(names.end(), {"play1", "play2"});
  // The table name goes into the slot key, as in "vehicle/prompt1", because several tables have a
  // "prompt1" of their own.
  for (const char* n : names) ctx_.load(ctx_.store().slot(promptKey(n)), ctx_.catalogue().inTable(table_, n));
  promptsLoaded_ = true;
}

void PromptedPictureSounds::disposePrompts() {
  if (!promptsLoaded_) return;
  ctx_.stopAllButTheme();
  // Goes through all four names whatever was loaded; freeing an empty slot does nothing.
  for (const char* n : {"prompt1", "prompt2", "play1", "play2"}) {
    ctx_.free(ctx_.store().slot(promptKey(n)));
    ctx_.store().forgetEmpty(promptKey(n));
  }
  promptsLoaded_ = false;
}

void PromptedPictureSounds::playOneOf(const char* first, const char* second) {
  if (!ctx_.voiceOn()) return;
  std::string key = promptKey(pf::random().range(1, 2) == 1 ? first : second);
  ctx_.play(ctx_.held(key), key);
}

TouchPictureSounds::TouchPictureSounds(SoundContext& ctx, MainTheme& theme, std::string table)
    : PromptedPictureSounds(ctx, std::move(table), true), theme_(theme) {
  encourage = PlayAction([this] { playOneOf("play1", "play2"); });
}

void TouchPictureSounds::playInterrupt(const std::string& name, std::function<void()> onDone) {
  theme_.pause();
  // The theme comes back even when the screen that paused it has gone.
  std::function<void()> done = pf::inCurrentScope(std::move(onDone));
  pf::InScope appWide(pf::kAppScope);
  play(name, [this, done] {
    if (done) done();
    // The setting is read when the clip ends, so music switched off meanwhile stays paused. With
    // voice off, play calls this at once and the pause is undone straight away.
    if (ctx_.musicOn()) theme_.resume();
  });
}

}  // namespace sound
}  // namespace shell
