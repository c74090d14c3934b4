#pragma once
// The app started in this process as the headless program starts it, for the benchmarks.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/image.h"
#include "platform/services.h"
#include "launch/app_launch.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/game_progress.h"
#include "shell/game_scene_names.h"
#include "shell/placeholder_game_scene.h"
#include "shell/scene_main_menu.h"
#include "shell/scene_more_apps.h"
#include "shell/scene_parent_zone.h"
#include "shell/scene_mid_game.h"

namespace benchapp {

// 1136 x 640 pixels: the phone whose content area is 568 x 320 at twice the scale.
inline shell::CommandLine commandLine(const std::string& device = "iphone5") {
  shell::CommandLine cl = shell::parseCommandLine({"--headless", "--device", device, "--seed", "1"});
  cl.host.resourceDir = shell::defaultResourceDir();
  return cl;
}

struct App {
  explicit App(const shell::CommandLine& cl = commandLine()) {
    shell::app().reset();
    host = std::make_unique<pf::HeadlessHost>(shell::screenSetupFor(cl.host));
    host->attachServices(pf::makeRecordingServices(cl.host));
    shell::launch(cl, 0);
  }
  ~App() {
    host.reset();
    shell::app().reset();
  }
  pf::SceneManager& scenes() { return host->engine().scenes(); }
  // Runs frames until the scene is current and no change is under way (at most ten seconds).
  void until(const std::string& scene) {
    for (int i = 0; i < 600 && (scenes().currentSceneName() != scene || scenes().busy()); ++i) host->frames(1);
  }
  void enter(const std::string& scene) {
    scenes().changeScene(scene, pf::Effect::Fade, 200);
    until(scene);
  }
  std::unique_ptr<pf::HeadlessHost> host;
};

// Every screen the menu leads to, then every game scene registered (each "views.Scene..." name, the
// shelf's games in its order first), so that a game is measured as soon as it is registered; a game
// that is still a stand-in is marked so.
struct Screen {
  std::string label, scene;
  bool overlay = false;
};
inline std::vector<Screen> screens(App& app) {
  std::vector<Screen> out{{"main menu", shell::SceneMainMenu::kName},
                          {"parent zone", shell::SceneParentZone::kName},
                          {"more-apps page", shell::SceneMoreApps::kName}};
  std::vector<std::string> games;
  for (shell::GameKey k : shell::kShelfOrder) games.push_back(shell::gameSceneName(shell::keyName(k)));
  for (const std::string& name : app.scenes().sceneNames())
    if (name.rfind("views.Scene", 0) == 0 && std::find(games.begin(), games.end(), name) == games.end())
      games.push_back(name);
  for (const std::string& name : games) {
    if (!app.scenes().hasScene(name)) continue;
    bool standIn = dynamic_cast<shell::PlaceholderGameScene*>(app.scenes().scene(name).get()) != nullptr;
    out.push_back({"game " + name.substr(std::string("views.Scene").size()) + (standIn ? " (stand-in)" : ""), name});
  }
  std::string first = shell::gameSceneName(shell::keyName(shell::kShelfOrder[0]));
  out.push_back({"mid-game overlay over " + std::string(shell::keyName(shell::kShelfOrder[0])), first, true});
  return out;
}

// Enters the screen; an overlay opens over its game.
inline void show(App& app, const Screen& s) {
  app.enter(s.scene);
  if (!s.overlay) return;
  app.scenes().openOverlay(shell::SceneMidGame::kName, pf::Effect::Fade, 200, false,
                           shell::OverlayParams{[] {}, [] {}});
  for (int i = 0; i < 600 && (app.scenes().overlayName().empty() || app.scenes().busy()); ++i) app.host->frames(1);
}

}  // namespace benchapp
