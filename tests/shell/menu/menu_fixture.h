#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_host.h"
#include "platform/headless/recording_advert_service.h"
#include "platform/headless/recording_native_services.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/text_input.h"
#include "shell/app_state.h"
#include "shell/game_progress.h"
#include "shell/game_scene.h"
#include "shell/game_scene_names.h"
#include "shell/settings.h"
#include "shell/shell_scenes.h"
#include "shell/startup.h"
#include "shell/startup/shell_fixture.h"

namespace menutest {

// The screen a test runs on: content size and the screen's pixels (landscape).
struct Screen {
  double contentWidth = 480, contentHeight = 320;
  int pixelWidth = 960, pixelHeight = 640;
};

// Records its handlers, to stand in for screens that are not the shell's.
struct RecordingScene : pf::Scene {
  void onCreate() override { calls.push_back("create"); }
  void onEnter() override { calls.push_back("enter"); }
  std::vector<std::string> calls;
};

// Stands in for a game: its home button and back key, as every game has them.
struct TestGame : shell::GameScene {
  explicit TestGame(shell::GameKey key) : GameScene(key) {}
  void onCreate() override {
    makeHomeButton(pf::display().contentWidth() - 30, pf::display().contentHeight() - 30, kHomeAtHalf);
  }
};

// The real app shell over the generated resource tree on a headless host: the shell's scenes, a
// stand-in parent zone and stand-in games (unless withGames is false), and start-up run until the menu
// is up.
class MenuShellTest : public ::testing::Test {
 protected:
  void SetUp() override {
    shell::app().reset();
    const char* dir = std::getenv("LL_RESOURCES");
    ASSERT_TRUE(dir) << "LL_RESOURCES is not set";
    resources = dir;
  }
  void TearDown() override {
    host.reset();
    shell::app().reset();
    shell::settings() = shell::Settings{};
  }

  // Models beginning with "iP" go through the parental gate and have no more-apps button.
  void start(const std::string& model, Screen screen = {}, shell::Settings settings = {}) {
    pf::ScreenSetup s;
    s.contentWidth = screen.contentWidth;
    s.contentHeight = screen.contentHeight;
    s.pixelWidth = screen.pixelWidth;
    s.pixelHeight = screen.pixelHeight;
    s.resources = resources;
    host.reset();
    host = std::make_unique<pf::HeadlessHost>(s);
    pf::HostConfig config;
    config.resourceDir = resources;
    config.documentsDir = docs.path();
    config.model = model;
    config.isApple = model.rfind("iP", 0) == 0;
    config.isAndroid = !config.isApple;
    config.language = "en";
    host->attachServices(pf::makeRecordingServices(config));
    shell::registerShellScenes();
    pf::scenes().registerScene("SceneParentZone", [this] { return parentZone; });
    for (shell::GameKey key : shell::kShelfOrder)
      if (withGames)
        pf::scenes().registerScene(shell::gameSceneName(shell::keyName(key)), [key] { return std::make_shared<TestGame>(key); });
    shell::startUp({settings, [] { return 1000.0; }});
    host->advance(600);
  }

  std::string current() const { return pf::scenes().currentSceneName(); }
  std::string overlay() const { return pf::scenes().overlayName(); }

  pf::ObjectPtr find(const std::string& name) const { return host->find(name); }
  pf::Point centreOf(const std::string& name) const {
    pf::ObjectPtr o = find(name);
    EXPECT_TRUE(o) << "no object " << name;
    if (!o) return {};
    pf::Bounds b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tapOn(const std::string& name) {
    pf::Point c = centreOf(name);
    host->tap(c.x, c.y);
  }

  pf::RecordingNativeServices& native() {
    return dynamic_cast<pf::RecordingNativeServices&>(*host->services().native);
  }
  int quitRequests() {
    int n = 0;
    for (const auto& c : native().calls()) n += c.op == "requestQuit";
    return n;
  }

  std::string resources;
  shelltest::TempFolder docs;
  std::shared_ptr<RecordingScene> parentZone = std::make_shared<RecordingScene>();
  std::unique_ptr<pf::HeadlessHost> host;
  bool withGames = true;
};

}  // namespace menutest
