#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "assets/resource_tree.h"
#include "platform/engine.h"
#include "platform/headless/recording_audio_service.h"
#include "platform/headless/recording_native_services.h"
#include "platform/json.h"
#include "launch/app_launch.h"
#include "shell/app_state.h"
#include "shell/command_line.h"
#include "shell/scene_parent_zone.h"
#include "shell/settings.h"
#include "shell/shell_scenes.h"
#include "shell/sound/sound_module.h"
#include "shell/startup.h"
#include "shell/startup/shell_fixture.h"

namespace pztest {

// Where goHome lands: a menu that builds nothing, so only the parent zone's own assets matter.
struct MenuStub : pf::Scene {
  void onEnter() override { ++enters; }
  int enters = 0;
};

// The app started on a device of the window host's presets, over a resource folder with the parent
// zone's generated pictures and the theme, and then taken to the parent zone.
class ParentZoneTest : public shelltest::ShellHostTest {
 protected:
  void SetUp() override {
    ShellHostTest::SetUp();
    REQUIRE_RESOURCES();
    namespace fs = std::filesystem;
    fs::create_directories(res / "gfx");
    fs::copy(assets_test::resources() / "gfx" / "parent_zone", res / "gfx/parent_zone", fs::copy_options::recursive);
    fs::create_directories(res / "audio/common");
    fs::copy_file(assets_test::resources() / "audio/common/Music.mp3", res / "audio/common/Music.mp3");
    res.put("data/lang_en.json", R"({"SoundsOn": "Sounds On", "SoundsOff": "Sounds Off", "VoiceOn": "Voice On",
      "VoiceOff": "Voice Off", "MusicOn": "Music On", "MusicOff": "Music Off"})");
    res.put("data/userData.json",
            R"({"dataVersion": "2.0", "isMusic": true, "isSound": true, "isLector": true, "isAds": true})");
    device("android");
  }
  void TearDown() override {
    shell::unloadSoundModule();
    shell::settings() = shell::Settings{};
    ShellHostTest::TearDown();
  }

  void device(const std::string& preset) { ASSERT_TRUE(shell::applyDevicePreset(preset, config)) << preset; }

  // Starts the app with the edition and goes to the parent zone; returns once its buttons listen.
  void enter(const std::string& edition = "ADS") {
    host.reset();
    host = std::make_unique<pf::HeadlessHost>(shell::screenSetupFor(hostConfig()));
    host->attachServices(pf::makeRecordingServices(hostConfig()));
    shell::registerShellScenes();
    pf::scenes().registerScene("SceneMainMenu", [this] { return menu; });
    shell::startUp({shell::settingsForEdition(edition), [] { return 1.0; }});
    // As a real start leaves it: the theme playing when music is on.
    shell::MainTheme& theme = shell::loadSoundModule().mainTheme;
    theme.load();
    if (shell::app().isMusic && !audio().isActive(1)) theme.play();
    host->advance(600);
    pf::scenes().changeScene(shell::SceneParentZone::kName, pf::Effect::Fade, 200);
    host->advance(300);
    ASSERT_EQ(pf::scenes().currentSceneName(), shell::SceneParentZone::kName);
    zone = std::dynamic_pointer_cast<shell::SceneParentZone>(pf::scenes().currentScene());
    ASSERT_TRUE(zone);
  }

  pf::RecordingAudioService& audio() { return dynamic_cast<pf::RecordingAudioService&>(*host->services().audio); }
  pf::RecordingNativeServices& native() {
    return dynamic_cast<pf::RecordingNativeServices&>(*host->services().native);
  }
  std::vector<pf::AudioLogEntry> audioOps(const std::string& op) {
    std::vector<pf::AudioLogEntry> out;
    for (const auto& e : audio().log())
      if (e.op == op) out.push_back(e);
    return out;
  }
  pf::Json savedRecord() { return pf::Json::parse(docs.get("userData.json")); }

  pf::ObjectPtr find(const std::string& name) { return host->find(name); }
  pf::Point centre(const std::string& name) {
    pf::ObjectPtr o = find(name);
    EXPECT_TRUE(o) << name;
    if (!o) return {};
    pf::Bounds b = o->contentBounds();
    return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2};
  }
  void tapOn(const std::string& name) {
    pf::Point p = centre(name);
    host->tap(p.x, p.y);
    host->frames(1);
  }
  std::string desc(int n) { return zone->row(n)->desc()->text(); }
  double W() { return pf::display().contentWidth(); }
  double H() { return pf::display().contentHeight(); }

  std::shared_ptr<MenuStub> menu = std::make_shared<MenuStub>();
  std::shared_ptr<shell::SceneParentZone> zone;
};

}  // namespace pztest
