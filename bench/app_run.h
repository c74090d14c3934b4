#pragma once
// The app started in this process as the headless program starts it, for the benchmarks.
#include <SDL.h>

#include <algorithm>
#include <any>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "pieces/puzzle_scene.h"
#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/image.h"
#include "platform/services.h"
#include "launch/app_launch.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/game_progress.h"
#include "shell/game_scene_names.h"
#include "shell/parental_popup.h"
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

// Every screen of the app: the menu and what it leads to, the parental gate, every game scene registered
// under its own name (each "views.Scene..." name, the shelf's games in its order first, so that a game is
// measured as soon as it is registered), the picture games' tiles level and the mid-game overlay.
struct Screen {
  std::string label, scene;
  std::string overlay{};  // opened over the scene, when set
  std::any params{};
};
inline std::vector<Screen> screens(pf::SceneManager& scenes) {
  std::vector<Screen> out{{"main menu", shell::SceneMainMenu::kName},
                          {"parental gate over the menu", shell::SceneMainMenu::kName, shell::ParentalPopup::kName},
                          {"parent zone", shell::SceneParentZone::kName},
                          {"more-apps page", shell::SceneMoreApps::kName}};
  std::vector<std::string> games;
  for (shell::GameKey k : shell::kShelfOrder) games.push_back(shell::gameSceneName(shell::keyName(k)));
  for (const std::string& name : scenes.sceneNames())
    if (name.rfind("views.Scene", 0) == 0 && std::find(games.begin(), games.end(), name) == games.end())
      games.push_back(name);
  for (const std::string& name : games)
    if (scenes.hasScene(name)) out.push_back({name, name});
  if (scenes.hasScene(pieces::PuzzleScene::kName))
    out.push_back({std::string(pieces::PuzzleScene::kName) + " (tiles level, set animal1)", pieces::PuzzleScene::kName,
                   "", std::any(pieces::PuzzleParams{"animal1"})});
  std::string first = shell::gameSceneName(shell::keyName(shell::kShelfOrder[0]));
  out.push_back({"mid-game overlay over " + first, first, shell::SceneMidGame::kName});
  return out;
}
inline std::vector<Screen> screens(App& app) { return screens(app.scenes()); }

// Opens the screen's overlay over the current scene, as the app does.
inline void openOverlay(pf::SceneManager& scenes, const Screen& s) {
  if (s.overlay == shell::ParentalPopup::kName)
    scenes.openOverlay(s.overlay, pf::Effect::Fade, 250, true);
  else
    scenes.openOverlay(s.overlay, pf::Effect::Fade, 200, false, shell::OverlayParams{[] {}, [] {}});
}
inline void openOverlay(App& app, const Screen& s) { openOverlay(app.scenes(), s); }

// Asks for the screen with a fade, as the app does; an overlay opens over its scene, which is entered
// first.
inline void request(App& app, const Screen& s) {
  if (s.overlay.empty()) {
    app.scenes().changeScene(s.scene, pf::Effect::Fade, 200, s.params);
    return;
  }
  app.enter(s.scene);
  openOverlay(app, s);
}

// Enters the screen and waits until it is up.
inline void show(App& app, const Screen& s) {
  request(app, s);
  for (int i = 0; i < 600 && (app.scenes().currentSceneName() != s.scene || app.scenes().overlayName() != s.overlay ||
                              app.scenes().busy());
       ++i)
    app.host->frames(1);
}

}  // namespace benchapp
