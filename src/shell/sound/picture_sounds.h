#pragma once
#include <functional>
#include <map>
#include <string>

#include "shell/sound/play_action.h"

namespace shell {
inline namespace sound {

class MainTheme;
class SoundContext;

// A picture game's clips by picture name, one playing at a time (the shapes2 game's form).
class PictureSounds {
 public:
  PictureSounds(SoundContext& ctx, std::string table);
  PictureSounds(const PictureSounds&) = delete;
  PictureSounds& operator=(const PictureSounds&) = delete;
  virtual ~PictureSounds() = default;

  // A name that is recorded, or that the group's table lacks, loads nothing.
  void load(const std::string& name);
  // Stops whatever of the group plays, then plays the name once. onDone runs once for every call:
  // when the clip ends or is stopped, and at once when nothing can play (voice off, no clip, refused),
  // so that a game waiting on it always goes on.
  void play(const std::string& name, std::function<void()> onDone = {});
  // Silences everything but the theme and frees every recorded clip; prompts stay.
  void dispose();

  // Picture name to channel: 0 while its clip is loaded and silent, the channel while it plays.
  const std::map<std::string, int>& loaded() const { return loaded_; }

  void forget();

 protected:
  SoundContext& ctx_;
  const std::string table_;

 private:
  std::map<std::string, int> loaded_;
  // The latest play of each name, so that the late notice of an earlier one changes nothing.
  std::map<std::string, unsigned> lastPlay_;
  unsigned plays_ = 0;
};

// The sports game's form: prompts that ask the child to build the picture.
class PromptedPictureSounds : public PictureSounds {
 public:
  PromptedPictureSounds(SoundContext& ctx, std::string table, bool invitations = false);

  // prompt1 and prompt2 (and play1 and play2 where the game has them), under keys of the group's own.
  void loadPrompts();
  // prompt1 or prompt2, even odds; not recorded in loaded(), so no play stops it.
  PlayAction prompt;
  // Silences everything but the theme and frees the prompts; nothing when they are not loaded.
  void disposePrompts();
  bool prompts_loaded() const { return promptsLoaded_; }

  void forgetPrompts() { promptsLoaded_ = false; }

 protected:
  std::string promptKey(const std::string& name) const { return table_ + "/" + name; }
  void playOneOf(const char* first, const char* second);

 private:
  bool invitations_;
  bool promptsLoaded_ = false;
};

// The vehicles, animals and music games' form: the finished picture invites a touch and answers it
// with its own sound over the paused theme.
class TouchPictureSounds : public PromptedPictureSounds {
 public:
  TouchPictureSounds(SoundContext& ctx, MainTheme& theme, std::string table);

  // play1 or play2, even odds.
  PlayAction encourage;
  // Pauses the theme while the name plays; it comes back when the clip ends or is stopped (music on).
  void playInterrupt(const std::string& name, std::function<void()> onDone);

 private:
  MainTheme& theme_;
};

}  // namespace sound
}  // namespace shell
