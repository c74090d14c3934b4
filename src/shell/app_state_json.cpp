/*
 * Takes a snapshot of the App singleton and the running engine as one JSON object. Without an
 * advert controller adsActive is false, and without an engine the scene and overlay names are
 * empty.
 */
#include "shell/app_state_json.h"

#include <string>

#include "platform/engine.h"
#include "shell/app_state.h"
#include "shell/game_scene_names.h"

namespace shell {

nlohmann::json appStateJson() {
  App& a = app();
  nlohmann::json progress = nlohmann::json::object();
  // A default nlohmann object sorts its keys, so the shelf order of this loop does not show in the
  // output.
  for (GameKey key : kShelfOrder) {
    const GameProgress& p = a.progress(key);
    progress[std::string(keyName(key))] = {{"lvl", p.lvl ? *p.lvl : nlohmann::json()},
                                           {"completed", p.completed ? nlohmann::json(*p.completed) : nlohmann::json()}};
  }
  nlohmann::json out = {{"isSound", a.isSound},
                        {"isLector", a.isLector},
                        {"isMusic", a.isMusic},
                        {"isAds", a.isAds},
                        {"adsActive", a.AdsController && a.AdsController->isActivated},
                        {"progress", progress}};
  pf::Engine* e = pf::Engine::current();
  out["scene"] = e ? e->scenes().currentSceneName() : "";
  out["overlay"] = e ? e->scenes().overlayName() : "";
  return out;
}

}  // namespace shell
