#pragma once
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

#include "platform/json.h"
#include "shell/ads_controller.h"
#include "shell/game_progress.h"
#include "shell/l10n_module.h"
#include "shell/serialization.h"

namespace shell {

// The state every screen reads, built once by start-up and changed in place afterwards.
struct App {
  L10nModule l10n;
  pf::Json userData = pf::Json::object();
  bool isMusic = false, isSound = false, isLector = false, isAds = false;
  std::unique_ptr<shell::AdsController> AdsController;
  // The back key's action; empty for none.
  std::function<void()> backButtonCallback;
  // The parental gate's answer.
  bool adult = false;
  // The instance the save routine writes through.
  std::optional<Serialization> userDataFile;

  // The records live as long as the process: callers may keep references.
  GameProgress& progress(GameKey key) { return progress_[static_cast<size_t>(key)]; }
  GameProgress* findProgress(std::string_view keyName);

  // The four flags and the ten records from userData; an absent or mistyped key reads as off, first
  // place or nothing done.
  void readUserData();
  // The four flags and the ten records into userData (an absent field removes its key), then the
  // whole record to the file; whether it was written.
  bool saveUserData();

  // Back to the state before start-up, keeping the records where they are.
  void reset();

 private:
  std::array<GameProgress, kGameKeys.size()> progress_;
};

App& app();

}  // namespace shell
